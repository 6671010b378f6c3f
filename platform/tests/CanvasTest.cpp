// The canvases: the painter-backed one against real pixels, and the drawing state and clip
// that every canvas keeps alike.

#include "platform/MetricsCanvas.h"
#include "platform/PainterCanvas.h"
#include "platform/testing/FixedCellCanvas.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QtMath>
#include <functional>

namespace {

QFont TestFont(int pixelSize)
{
    static const int id = QFontDatabase::addApplicationFont(QStringLiteral(TALDRIX_TEST_FONT));
    QFont font(QFontDatabase::applicationFontFamilies(id).value(0));
    font.setPixelSize(pixelSize);
    return font;
}

// The bounding box of the dark pixels; null when there are none.
QRect DarkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

}  // namespace

TEST(PainterCanvas, TextIsOneLineHangingFromItsTopLeftCorner)
{
    const QFont font = TestFont(20);
    QImage image(200, 80, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetricsF fm(font, &image);
    const double advance = fm.horizontalAdvance(QLatin1Char('M'));
    {
        PainterCanvas canvas(painter);
        EXPECT_EQ(canvas.TextExtent(u"abcdef"), QSize(qCeil(advance * 6), qCeil(fm.height())));
        EXPECT_EQ(canvas.TextExtent(u"&a&b").width(), qCeil(advance * 4));  // no mnemonics
        EXPECT_EQ(canvas.TextExtent(u""), QSize(0, qCeil(fm.height())));
        // Measuring without painting gives the same sizes on the same device.
        EXPECT_EQ(MetricsCanvas(font, &image).TextExtent(u"abcdef"), canvas.TextExtent(u"abcdef"));
        canvas.TextOut(30, 20, QStringLiteral("ÉjM"));
    }
    painter.end();
    // The accent starts near the top of the line box, the "j" descends below the
    // baseline, and nothing leaves the box.
    const QRect box = DarkBox(image);
    EXPECT_GE(box.top(), 20);
    EXPECT_LT(box.top(), 20 + qCeil(fm.ascent()) / 2);
    EXPECT_GT(box.bottom(), 20 + qFloor(fm.ascent()));
    EXPECT_LE(box.bottom(), 20 + qCeil(fm.height()));
    EXPECT_GE(box.left(), 30);
    EXPECT_LT(box.left(), 30 + qCeil(advance));
}

TEST(PainterCanvas, ClipLimitsDrawingAndRestoreWidensIt)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    {
        PainterCanvas canvas(painter);
        canvas.Save();
        canvas.IntersectClip(QRect(10, 10, 10, 10));
        canvas.FillRect(QRect(0, 0, 40, 20), Qt::black);
        canvas.Restore();
        canvas.SetPen(QPen(Qt::black));
        canvas.DrawLine(QPoint(0, 30), QPoint(39, 30));
        canvas.Save();  // left open: the canvas hands the painter back restored
        canvas.SetBrush(Qt::red);
    }
    EXPECT_EQ(painter.brush().style(), Qt::NoBrush);
    EXPECT_FALSE(painter.hasClipping());
    painter.end();
    EXPECT_EQ(DarkBox(image.copy(0, 0, 40, 25)), QRect(10, 10, 10, 10));
    EXPECT_EQ(DarkBox(image.copy(0, 25, 40, 15)), QRect(0, 5, 40, 1));
}

// Save, Restore and the clip behave alike whatever stands behind the canvas.
TEST(Canvas, EveryCanvasKeepsStateAndClipAlike)
{
    QImage image(100, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    PainterCanvas onPainter(painter);
    MetricsCanvas metricsOnly;
    FixedCellCanvas fixedCells;
    for (TCanvas* canvas : std::initializer_list<TCanvas*>{&onPainter, &metricsOnly, &fixedCells}) {
        const QFont plain = TestFont(12);
        canvas->SetFont(plain);
        canvas->SetPen(QPen(Qt::blue));
        canvas->Restore();  // nothing saved: nothing happens
        EXPECT_EQ(canvas->Font(), plain);
        EXPECT_FALSE(canvas->ClipBounds().has_value());

        canvas->Save();
        QFont bold = plain;
        bold.setBold(true);
        canvas->SetFont(bold);
        canvas->SetPen(QPen(Qt::red, 3));
        canvas->SetBrush(Qt::green);
        canvas->IntersectClip(QRect(10, 10, 50, 50));
        canvas->Save();
        canvas->IntersectClip(QRect(40, 0, 50, 30));
        EXPECT_EQ(canvas->ClipBounds(), QRect(40, 10, 20, 20));
        canvas->Restore();
        EXPECT_EQ(canvas->ClipBounds(), QRect(10, 10, 50, 50));
        EXPECT_EQ(canvas->Font(), bold);
        canvas->Restore();
        EXPECT_FALSE(canvas->ClipBounds().has_value());
        EXPECT_EQ(canvas->Font(), plain);
        EXPECT_EQ(canvas->Pen(), QPen(Qt::blue));
        EXPECT_EQ(canvas->Brush().style(), Qt::NoBrush);
    }
}

TEST(MetricsCanvas, MeasuresInTheFontItHoldsNow)
{
    const QFont small = TestFont(10);
    const QFont large = TestFont(30);
    MetricsCanvas canvas(small);
    const QSize smallSize = canvas.TextExtent(u"Zażółć");
    canvas.Save();
    canvas.SetFont(large);
    EXPECT_GT(canvas.TextExtent(u"Zażółć").width(), 2 * smallSize.width());
    canvas.Restore();
    EXPECT_EQ(canvas.TextExtent(u"Zażółć"), smallSize);
}

TEST(FixedCellCanvas, RecordsEveryCallWithItsStateInWholeCells)
{
    FixedCellCanvas canvas(8, 16);
    EXPECT_EQ(canvas.TextExtent(u"a😀b"), QSize(24, 16));  // a code point is one cell
    canvas.SetPen(QPen(Qt::red));
    canvas.IntersectClip(QRect(0, 0, 100, 20));
    canvas.TextOut(4, 2, QStringLiteral("ab"));
    canvas.SetBrush(Qt::yellow);
    canvas.FillRect(QRect(0, 0, 5, 5));
    canvas.DrawLine(QPoint(1, 2), QPoint(3, 4));
    ASSERT_EQ(canvas.calls.size(), 3u);
    EXPECT_EQ(canvas.calls[0].kind, FixedCellCanvas::Call::Text);
    EXPECT_EQ(canvas.calls[0].rect, QRect(4, 2, 16, 16));
    EXPECT_EQ(canvas.calls[0].pen.color(), QColor(Qt::red));
    EXPECT_EQ(canvas.calls[0].clip, QRect(0, 0, 100, 20));
    EXPECT_EQ(canvas.calls[1].brush.color(), QColor(Qt::yellow));
    EXPECT_EQ(canvas.calls[2].from, QPoint(1, 2));
    EXPECT_EQ(canvas.calls[2].to, QPoint(3, 4));
}
