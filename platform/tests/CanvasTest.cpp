// The canvases: the painter-backed one against real pixels, and the drawing state and clip
// that every canvas keeps alike.

#include "platform/DigitGlyphs.h"
#include "platform/MetricsCanvas.h"
#include "platform/PainterCanvas.h"
#include "platform/ShapedRuns.h"
#include "platform/TextStyle.h"
#include "platform/testing/FixedCellCanvas.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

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

// A style leaves on the canvas the pen and brush it asks for, whatever the canvas held:
// one that already holds them is left alone, and only an equal brush counts as held.
TEST(TextStyle, PutsItsColoursOverWhateverTheCanvasHeld)
{
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    PainterCanvas canvas(painter);
    QBrush moved(QColor(0, 0x80, 0));
    moved.setTransform(QTransform::fromTranslate(3, 0));
    struct Held {
        QPen pen;
        QBrush brush;
    };
    const std::vector<Held> held = {
        {QPen(Qt::NoPen), QBrush()},
        {QPen(Qt::blue, 3, Qt::DashLine), QBrush(Qt::blue)},
        {QPen(QColor(0xFF, 0, 0)), QBrush(QColor(0, 0x80, 0))},
        {QPen(QColor(0xFF, 0, 0), 2, Qt::DotLine), QBrush(QColor(0, 0x80, 0), Qt::Dense4Pattern)},
        {QPen(QColor(0xFF, 0, 0)), moved},
        {QPen(QBrush(QColor(0xFF, 0, 0), Qt::Dense4Pattern), 2), QBrush()},
    };
    for (const TColor background : {clGreen, clNone}) {
        for (size_t i = 0; i < held.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "held " << i << ", background " << background.Value());
            canvas.SetPen(held[i].pen);
            canvas.SetBrush(held[i].brush);
            TTextStyle style;
            style.FontColor = clRed;
            style.BgColor = background;
            style.ApplyTo(canvas);
            const QPen pen = canvas.Pen();
            EXPECT_EQ(pen.color(), QColor(0xFF, 0, 0));
            EXPECT_EQ(pen.style(), held[i].pen.style() == Qt::NoPen ? Qt::SolidLine : held[i].pen.style());
            EXPECT_EQ(pen.width(), held[i].pen.width());
            EXPECT_EQ(pen.brush(), QBrush(QColor(0xFF, 0, 0)));
            EXPECT_EQ(canvas.Brush(), background == clNone ? QBrush() : QBrush(QColor(0, 0x80, 0)));
        }
    }
}

// A solid fill gives the pixels of a fill with that colour's brush, also translucent, under
// XOR, and on a scaled painter.
TEST(PainterCanvas, SolidFillIsTheFillWithASolidBrush)
{
    struct Case {
        QColor colour;
        TComposition mode;
        qreal scale;
    };
    const std::vector<Case> cases = {
        {QColor(0x20, 0x80, 0xC0), TComposition::Copy, 1},
        {QColor(0x20, 0x80, 0xC0, 0x60), TComposition::Copy, 1},
        {QColor(0x20, 0x80, 0xC0), TComposition::Xor, 1},
        {QColor(0x20, 0x80, 0xC0, 0x60), TComposition::Copy, 1.5},
    };
    const QRect rect(3, 4, 17, 9);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "case " << i);
        auto fill = [&](bool solid) {
            QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor(0x90, 0x40, 0x10));
            QPainter painter(&image);
            painter.scale(cases[i].scale, cases[i].scale);
            PainterCanvas canvas(painter);
            canvas.SetComposition(cases[i].mode);
            if (solid)
                canvas.FillSolid(rect, cases[i].colour);
            else
                canvas.FillRect(rect, QBrush(cases[i].colour));
            painter.end();
            return image;
        };
        const QImage solid = fill(true);
        EXPECT_EQ(solid, fill(false));
        EXPECT_NE(solid.pixel(10, 8), QColor(0x90, 0x40, 0x10).rgb());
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

// Composition and a clip put back on its own travel with the state on every canvas.
TEST(Canvas, CompositionAndClipRestoreAlike)
{
    QImage image(100, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    PainterCanvas onPainter(painter);
    MetricsCanvas metricsOnly(TestFont(12), &image);
    FixedCellCanvas fixedCells;
    for (TCanvas* canvas : std::initializer_list<TCanvas*>{&onPainter, &metricsOnly, &fixedCells}) {
        EXPECT_EQ(canvas->PixelsPerInch(), 96);
        EXPECT_EQ(canvas->Composition(), TComposition::Copy);
        canvas->Save();
        canvas->SetComposition(TComposition::NotXor);
        EXPECT_EQ(canvas->Composition(), TComposition::NotXor);
        canvas->Restore();
        EXPECT_EQ(canvas->Composition(), TComposition::Copy);

        canvas->IntersectClip(QRect(0, 0, 50, 50));
        const TCanvas::TClipState kept = canvas->SaveClip();
        canvas->SetPen(QPen(Qt::red));
        canvas->IntersectClip(QRect(40, 40, 30, 30));
        EXPECT_EQ(canvas->ClipBounds(), QRect(40, 40, 10, 10));
        canvas->RestoreClip(kept);
        EXPECT_EQ(canvas->ClipBounds(), QRect(0, 0, 50, 50));
        EXPECT_EQ(canvas->Pen(), QPen(Qt::red));  // only the clip came back
        canvas->RestoreClip(std::nullopt);
        EXPECT_FALSE(canvas->ClipBounds().has_value());
    }
}

// The painter and the metrics canvas measure through one path: same device, same numbers.
TEST(Canvas, PainterAndMetricsCanvasMeasureAlike)
{
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    PainterCanvas onPainter(painter);
    for (int size : {9, 13, 27}) {
        const QFont font = TestFont(size);
        onPainter.SetFont(font);
        const MetricsCanvas metrics(font, &image);
        const TTextMetric m = metrics.TextMetrics();
        EXPECT_EQ(onPainter.TextMetrics(), m);
        EXPECT_EQ(m.Ascent + m.Descent, m.Height);
        EXPECT_EQ(m.Height, metrics.TextExtent(u"").height());
        EXPECT_GT(m.AveCharWidth, 0);
        EXPECT_GE(m.MaxCharWidth, m.AveCharWidth);
        EXPECT_GE(m.InternalLeading, 0);
        EXPECT_EQ(onPainter.TextExtent(u"Zażółć gęślą"), metrics.TextExtent(u"Zażółć gęślą"));
        EXPECT_EQ(onPainter.CaretPlacement(u"ab بتث"), metrics.CaretPlacement(u"ab بتث"));
    }
}

// Carets in a line that reads left to right with a right-to-left run inside: the run
// "بتث 12" shows as "12 ثتب", digits in reading order. The fixed cells give the
// positions exactly; a monospaced font gives the same ones in its own advance.
TEST(Canvas, RightToLeftRunsPlaceTheCaretAlikeOnEveryCanvas)
{
    const QString text = QStringLiteral("ab بتث 12 cd");
    //                                  0123 4 5 6789...
    // The caret entering the Arabic run stays after the blank before it (3, not 9).
    const std::vector<int> cells = {0, 1, 2, 3, 8, 7, 6, 3, 4, 9, 10, 11, 12};
    FixedCellCanvas fixed(10, 20);
    std::vector<int> expected;
    for (int c : cells)
        expected.push_back(c * 10);
    EXPECT_EQ(fixed.CaretPlacement(text), expected);
    EXPECT_EQ(fixed.CaretPlacement(u"بتث"), (std::vector<int>{30, 20, 10, 0}));
    EXPECT_EQ(fixed.CaretPlacement(u"a😀b"), (std::vector<int>{0, 10, 10, 20, 30}));
    EXPECT_EQ(fixed.CaretPlacement(u"a بت 1"), (std::vector<int>{0, 10, 20, 50, 40, 20, 30}));
    EXPECT_EQ(fixed.CaretPlacement(u""), std::vector<int>{0});

    const QFont font = TestFont(16);
    const MetricsCanvas metrics(font);
    const QFontMetricsF fm(font);
    const double advance = fm.horizontalAdvance(QLatin1Char('M'));
    ASSERT_NEAR(fm.horizontalAdvance(QStringLiteral("بتث")), 3 * advance, 0.5)
        << "the test font must be monospaced for Arabic";
    std::vector<int> inCells;
    for (int x : metrics.CaretPlacement(text))
        inCells.push_back(qRound(x / advance));
    EXPECT_EQ(inCells, cells);
}

TEST(PainterCanvas, XorDrawingTwiceLeavesThePixelsAsTheyWere)
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(QColor(0x20, 0x80, 0xC0));
    const QImage before = image.copy();
    QPainter painter(&image);
    {
        PainterCanvas canvas(painter);
        canvas.SetComposition(TComposition::NotXor);
        canvas.FillRect(QRect(5, 5, 4, 4), Qt::black);  // black inverts
    }
    EXPECT_EQ(QColor(image.pixel(6, 6)), QColor(0xDF, 0x7F, 0x3F));
    EXPECT_EQ(image.pixel(0, 0), before.pixel(0, 0));
    {
        PainterCanvas canvas(painter);
        canvas.SetComposition(TComposition::NotXor);
        canvas.FillRect(QRect(5, 5, 4, 4), Qt::black);
        canvas.SetComposition(TComposition::Xor);
        canvas.FillRect(QRect(0, 0, 3, 3), QColor(0x0F, 0x0F, 0x0F));
        canvas.FillRect(QRect(0, 0, 3, 3), QColor(0x0F, 0x0F, 0x0F));
    }
    painter.end();
    EXPECT_EQ(image, before);
}

TEST(PainterCanvas, ShapesAreOutlinedWithThePenAndFilledWithTheBrush)
{
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    {
        PainterCanvas canvas(painter);
        canvas.SetPen(Qt::NoPen);
        canvas.SetBrush(Qt::black);
        canvas.Ellipse(QRect(0, 0, 20, 20));
        canvas.RoundRect(QRect(30, 0, 20, 20), 10, 10);
        canvas.Polygon({QPoint(0, 30), QPoint(20, 30), QPoint(0, 50)});
        QImage mark(4, 4, QImage::Format_ARGB32);
        mark.fill(Qt::transparent);
        mark.setPixelColor(1, 1, Qt::black);
        canvas.DrawImage(QPoint(40, 40), mark);
        canvas.DrawImage(QRect(30, 30, 8, 8), mark, QRect(0, 0, 2, 2));  // scaled
    }
    painter.end();
    auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    EXPECT_TRUE(dark(10, 10));
    EXPECT_FALSE(dark(1, 1));    // outside the ellipse, inside its box
    EXPECT_TRUE(dark(40, 10));
    EXPECT_TRUE(dark(40, 1));    // a straight edge between the corners
    EXPECT_FALSE(dark(30, 0));   // a rounded corner
    EXPECT_TRUE(dark(3, 33));
    EXPECT_FALSE(dark(18, 48));  // beyond the diagonal
    EXPECT_TRUE(dark(41, 41));
    EXPECT_FALSE(dark(40, 40));  // transparent: the white below shows
    EXPECT_TRUE(dark(35, 35));
    EXPECT_FALSE(dark(31, 31));
}

TEST(FixedCellCanvas, RecordsShapesAndImagesWithTheirState)
{
    FixedCellCanvas canvas(8, 16);
    EXPECT_EQ(canvas.TextMetrics().Height, 16);
    EXPECT_EQ(canvas.TextMetrics().Ascent + canvas.TextMetrics().Descent, 16);
    canvas.SetBrush(Qt::red);
    canvas.SetComposition(TComposition::NotXor);
    canvas.Ellipse(QRect(0, 0, 4, 4));
    canvas.RoundRect(QRect(1, 1, 9, 9), 4, 2);
    canvas.Polygon({QPoint(0, 0), QPoint(4, 0), QPoint(0, 4)});
    QImage image(3, 2, QImage::Format_ARGB32);
    canvas.DrawImage(QPoint(5, 6), image);
    ASSERT_EQ(canvas.calls.size(), 4u);
    EXPECT_EQ(canvas.calls[0].kind, FixedCellCanvas::Call::Ellipse);
    EXPECT_EQ(canvas.calls[0].composition, TComposition::NotXor);
    EXPECT_EQ(canvas.calls[0].brush.color(), QColor(Qt::red));
    EXPECT_EQ(canvas.calls[1].corner, QSize(4, 2));
    EXPECT_EQ(canvas.calls[2].points.size(), 3);
    EXPECT_EQ(canvas.Calls(FixedCellCanvas::Call::Image).at(0).rect, QRect(5, 6, 3, 2));
    EXPECT_EQ(canvas.calls[3].source, QRect(0, 0, 3, 2));
}

TEST(MetricsCanvas, CachedAsciiAdvancesMeasureAsShapedText)
{
    // A fixed-pitch font sums cached advances for ASCII; the sizes must not move by a pixel.
    for (int size : {11, 13, 20}) {
        const QFont font = TestFont(size);
        MetricsCanvas canvas(font);
        const TTextMeasure shaped(font, nullptr);
        for (const char16_t* text : {u"", u"W", u"int main() { return 0; }", u"a\tb", u"\u00e9t\u00e9 x", u"~!@#$%^&*"}) {
            EXPECT_EQ(canvas.TextExtent(text), shaped.TextExtent(text)) << size;
            EXPECT_EQ(canvas.TextExtent(text), shaped.TextExtent(text)) << size;  // from the cache
        }
        QFont bold = font;
        bold.setBold(true);
        canvas.SetFont(bold);
        EXPECT_EQ(canvas.TextExtent(u"abcdef"), TTextMeasure(bold, nullptr).TextExtent(u"abcdef"));
    }
}

TEST(MetricsCanvas, FontsTakenInTurnMeasureAsOnAFreshCanvas)
{
    // More fonts than the canvas keeps, in an order that brings back kept and dropped ones.
    std::vector<QFont> fonts;
    for (int size : {9, 12, 15, 18, 21, 24}) {
        QFont font = TestFont(size);
        font.setBold(size % 2 == 1);
        fonts.push_back(font);
    }
    MetricsCanvas canvas(fonts[0]);
    for (int i : {1, 0, 1, 2, 3, 4, 1, 5, 0, 3, 3, 2, 0}) {
        canvas.SetFont(fonts[size_t(i)]);
        MetricsCanvas fresh(fonts[size_t(i)]);
        for (const char16_t* text : {u"Wiii", u"int x;", u"Zażółć"})
            ASSERT_EQ(canvas.TextExtent(text), fresh.TextExtent(text)) << i;
        ASSERT_EQ(canvas.TextMetrics().Height, fresh.TextMetrics().Height) << i;
    }
}

namespace {

// A missing face says which packages bring the faces these tests draw with.
constexpr const char* FontPackages = "fonts-dejavu-core, fonts-dejavu-extra, fonts-liberation2 (scripts/deps/base.txt)";

QFont FontFromFile(const QString& path, int pixelSize)
{
    const int id = QFontDatabase::addApplicationFont(path);
    QFont font(QFontDatabase::applicationFontFamilies(id).value(0));
    font.setPixelSize(pixelSize);
    return font;
}

// The painter canvas shaping every text as it is drawn, kept runs aside.
class ShapingCanvas : public PainterCanvas {
public:
    using PainterCanvas::PainterCanvas;
    void TextOut(int X, int Y, const QString& Text) override { TextOutShaped(X, Y, Text); }
};

}  // namespace

// Line numbers placed from digit glyphs laid out once must be the shaped text's pixels, and
// wherever that cannot be promised (kerned digits, decorations, a scaled painter, text that
// is not plain ASCII digits) they are shaped as before.
TEST(PainterCanvas, DigitsGiveTheShapedTextsPixelsAndSizes)
{
    const QString dejavu = QStringLiteral("/usr/share/fonts/truetype/dejavu/");
    const QString liberation = QStringLiteral("/usr/share/fonts/truetype/liberation2/");
    enum Variant { Plain, Moved, Scaled, Rotated, Underlined };
    const struct {
        QString file;
        int size;
        Variant variant;
        bool placed;  // whether the glyphs laid out once may be used for this font
    } cases[] = {
        {QStringLiteral(TALDRIX_TEST_FONT), 9, Plain, true},
        {QStringLiteral(TALDRIX_TEST_FONT), 13, Plain, true},
        {QStringLiteral(TALDRIX_TEST_FONT), 20, Moved, true},
        {dejavu + QStringLiteral("DejaVuSans.ttf"), 11, Plain, true},
        {dejavu + QStringLiteral("DejaVuSans.ttf"), 15, Moved, true},
        {dejavu + QStringLiteral("DejaVuSerif.ttf"), 13, Plain, true},
        {dejavu + QStringLiteral("DejaVuSans.ttf"), 13, Scaled, true},
        {dejavu + QStringLiteral("DejaVuSans.ttf"), 13, Rotated, true},
        {dejavu + QStringLiteral("DejaVuSans.ttf"), 13, Underlined, false},
        // Its "11" kerns: placed singly the two ones would stand apart.
        {liberation + QStringLiteral("LiberationSans-Regular.ttf"), 13, Plain, false},
        {liberation + QStringLiteral("LiberationSans-Regular.ttf"), 20, Plain, false},
    };
    const QString texts[] = {
        QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("10"), QStringLiteral("11"),
        QStringLiteral("111"), QStringLiteral("1011"), QStringLiteral("99999"),
        QStringLiteral("1234567890"), QStringLiteral("2147483647"),
        QString(40, u'1'),  // longer than digits are placed
        QStringLiteral("12a"), QStringLiteral("1 2"), QStringLiteral("\u0663\u0664"),  // Arabic-Indic digits
        QString(),
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2px variant %3").arg(c.file).arg(c.size).arg(int(c.variant)).toStdString());
        QFont font = FontFromFile(c.file, c.size);
        ASSERT_FALSE(font.family().isEmpty()) << "no font in " << qPrintable(c.file) << ": " << FontPackages;
        font.setUnderline(c.variant == Underlined);
        QImage shaped(460, 40 * int(std::size(texts)), QImage::Format_RGB32);
        QImage placed = shaped;
        EXPECT_EQ(TDigitGlyphs::For(font, &shaped)->Usable(), c.placed);
        if (c.file.startsWith(liberation)) {
            const QFontMetricsF fm(font, &shaped);
            EXPECT_NE(fm.horizontalAdvance(QStringLiteral("11")), 2 * fm.horizontalAdvance(QStringLiteral("1")));
        }
        for (QImage* image : {&shaped, &placed}) {
            image->fill(Qt::white);
            QPainter painter(image);
            painter.setFont(font);
            painter.setPen(Qt::black);
            if (c.variant == Moved)
                painter.translate(0.5, 3);
            else if (c.variant == Scaled)
                painter.scale(1.5, 1.5);
            else if (c.variant == Rotated)
                painter.rotate(7);
            ShapingCanvas canvas(painter);
            int y = 0;
            for (const QString& text : texts) {
                if (image == &shaped) {
                    canvas.TextOut(3, y, text);
                } else {
                    EXPECT_EQ(canvas.DigitsExtent(text), canvas.TextExtent(text)) << text.toStdString();
                    canvas.TextOutDigits(3, y, text);
                }
                y += 25;
            }
        }
        EXPECT_TRUE(shaped == placed);
    }
}

// Texts drawn from runs shaped once are the very pixels of the texts shaped as they are
// drawn: in a monospaced, proportional, bold, italic and kerning font, with Polish
// letters, ligatures and blanks, from whole and fractional origins, a second time from
// what was kept. Decorations, spacing, scaled and rotated painters, tabs, right-to-left
// and combining text and long text are shaped as before.
TEST(PainterCanvas, KeptRunsGiveTheShapedTextsPixels)
{
    const QString dejavu = QStringLiteral("/usr/share/fonts/truetype/dejavu/");
    const QString liberation = QStringLiteral("/usr/share/fonts/truetype/liberation2/");
    enum Variant { Plain, Moved, Scaled, Rotated, Underlined, Spaced, Capitals, Aliased, Translucent, Unsmoothed };
    const struct {
        QString file;
        int size;
        Variant variant;
        bool usable;  // whether the font's runs may be kept at all
    } cases[] = {
        {QStringLiteral(TALDRIX_TEST_FONT), 9, Plain, true},
        {QStringLiteral(TALDRIX_TEST_FONT), 13, Moved, true},
        {dejavu + QStringLiteral("DejaVuSans.ttf"), 11, Plain, true},
        {dejavu + QStringLiteral("DejaVuSans-Bold.ttf"), 13, Moved, true},
        {dejavu + QStringLiteral("DejaVuSerif-Italic.ttf"), 15, Plain, true},
        {dejavu + QStringLiteral("DejaVuSans.ttf"), 12, Translucent, true},
        {dejavu + QStringLiteral("DejaVuSans.ttf"), 12, Aliased, true},
        {dejavu + QStringLiteral("DejaVuSerif.ttf"), 14, Unsmoothed, true},
        {liberation + QStringLiteral("LiberationSans-Regular.ttf"), 13, Plain, true},  // kerns "AV", "To", "11"
        {liberation + QStringLiteral("LiberationSerif-Bold.ttf"), 20, Moved, true},
        {dejavu + QStringLiteral("DejaVuSans.ttf"), 13, Scaled, true},
        {dejavu + QStringLiteral("DejaVuSans.ttf"), 13, Rotated, true},
        {dejavu + QStringLiteral("DejaVuSans.ttf"), 13, Underlined, false},
        {liberation + QStringLiteral("LiberationSans-Regular.ttf"), 13, Spaced, false},
        {dejavu + QStringLiteral("DejaVuSans.ttf"), 13, Capitals, false},
    };
    const QString texts[] = {
        QStringLiteral("function"), QStringLiteral("$zmienna->pole"), QStringLiteral("AVATAR To Wo 1111"),
        QStringLiteral("Zażółć gęślą jaźń ŁŚŻ"), QStringLiteral("fi ffl office"), QStringLiteral("    "),
        QStringLiteral("<?php echo \"x\"; ?>"), QStringLiteral("ǅ ĳ ɐ ˚"),
        // Shaped as they are drawn, whatever the font.
        QStringLiteral("a\tb"), QStringLiteral("\u05E9\u05DC\u05D5\u05DD"), QStringLiteral("ab \u05E9\u05DC cd"),
        QStringLiteral("e\u0301 o\u0308"), QStringLiteral("\u03B1\u03B2\u03B3"), QStringLiteral("co\u00ADop"),
        QString(100, u'w'), QString(),
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2px variant %3").arg(c.file).arg(c.size).arg(int(c.variant)).toStdString());
        QFont font = FontFromFile(c.file, c.size);
        ASSERT_FALSE(font.family().isEmpty()) << "no font in " << qPrintable(c.file) << ": " << FontPackages;
        font.setBold(c.file.contains(QStringLiteral("Bold")));
        font.setItalic(c.file.contains(QStringLiteral("Italic")));
        font.setUnderline(c.variant == Underlined);
        if (c.variant == Spaced)
            font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
        if (c.variant == Capitals)
            font.setCapitalization(QFont::SmallCaps);
        if (c.variant == Unsmoothed)
            font.setStyleStrategy(QFont::NoAntialias);
        QImage shaped(560, 24 * int(std::size(texts)), QImage::Format_RGB32);
        QImage kept = shaped;
        EXPECT_EQ(TShapedRuns::For(font, &shaped)->Usable(), c.usable);
        for (QImage* image : {&shaped, &kept}) {
            image->fill(c.variant == Translucent ? Qt::yellow : Qt::white);
            QPainter painter(image);
            painter.setFont(font);
            painter.setPen(c.variant == Translucent ? QColor(0, 0, 255, 140) : QColor(Qt::black));
            if (c.variant == Moved)
                painter.translate(0.375, 2.5);
            else if (c.variant == Scaled)
                painter.scale(1.25, 1.25);
            else if (c.variant == Rotated)
                painter.rotate(5);
            else if (c.variant == Aliased)
                painter.setRenderHint(QPainter::TextAntialiasing, false);
            std::unique_ptr<PainterCanvas> canvas = image == &shaped ? std::make_unique<ShapingCanvas>(painter)
                                                                     : std::make_unique<PainterCanvas>(painter);
            // Twice on every row: shaped and kept, then drawn from what was kept.
            int y = 0;
            for (const QString& text : texts) {
                canvas->TextOut(2, y, text);
                canvas->TextOut(281, y, text);
                y += 24;
            }
        }
        EXPECT_TRUE(shaped == kept);
    }
}

// A font's kept runs are let go when full; texts kept before and shaped again after that
// still come out right.
TEST(PainterCanvas, KeptRunsStartOverWhenFull)
{
    const QFont font = FontFromFile(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), 12);
    const QString texts[] = {QStringLiteral("Zażółć"), QStringLiteral("while"), QStringLiteral("AVTo")};
    QImage shaped(300, 30, QImage::Format_RGB32);
    QImage kept = shaped;
    QImage scratch = shaped;
    for (QImage* image : {&shaped, &kept}) {
        image->fill(Qt::white);
        QPainter painter(image);
        painter.setFont(font);
        std::unique_ptr<PainterCanvas> canvas = image == &shaped ? std::make_unique<ShapingCanvas>(painter)
                                                                 : std::make_unique<PainterCanvas>(painter);
        int x = 0;
        for (const QString& text : texts) {
            canvas->TextOut(x, 0, text);
            x += 80;
        }
        if (image == &kept) {
            // More texts than are kept for a font, drawn elsewhere.
            QPainter other(&scratch);
            other.setFont(font);
            PainterCanvas filler(other);
            for (int i = 0; i <= int(TShapedRuns::kMaxTexts); ++i)
                filler.TextOut(0, 0, QString::number(i, 36));
        }
        x = 0;
        for (const QString& text : texts) {
            canvas->TextOut(x, 15, text);
            x += 80;
        }
    }
    EXPECT_TRUE(shaped == kept);
}

// A run is mostly drawn from characters borrowed from its line: what is kept of it must
// not read them once the line has changed. The changed text is one that a hash table
// looks for where the first was kept (hashes alike in their low bits under a fixed seed),
// so a key still reading the line's characters would be found for it.
TEST(PainterCanvas, KeptRunsDoNotReadTheCharactersTheyWereDrawnFrom)
{
    QHashSeed::setDeterministicGlobalSeed();
    const QString first = QStringLiteral("Żółwi");
    QString second;
    for (int i = 0; second.isEmpty(); ++i) {
        const QString candidate = QStringLiteral("w%1").arg(i, 4, 36, QChar(u'0'));
        if ((qHash(candidate, 0) & 0xFFFF) == (qHash(first, 0) & 0xFFFF))
            second = candidate;
    }
    // A size no other test uses: its runs are kept in a table made under that seed.
    const QFont font = FontFromFile(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), 17);
    QImage shaped(200, 50, QImage::Format_RGB32);
    QImage kept = shaped;
    for (QImage* image : {&shaped, &kept}) {
        image->fill(Qt::white);
        QPainter painter(image);
        painter.setFont(font);
        std::unique_ptr<PainterCanvas> canvas = image == &shaped ? std::make_unique<ShapingCanvas>(painter)
                                                                 : std::make_unique<PainterCanvas>(painter);
        QString line(first.constData(), first.size());  // its own characters, edited below in place
        canvas->TextOut(0, 0, QString::fromRawData(line.constData(), line.size()));
        std::copy(second.begin(), second.end(), line.data());
        canvas->TextOut(0, 25, second);
    }
    QHashSeed::resetRandomGlobalSeed();
    EXPECT_TRUE(shaped == kept);
}

// Text drawn from kept glyphs needs no font on the painter, so the canvas puts a font set
// on it only when it is needed: where the painter shapes text, at a Save, when it is
// handed out and when the canvas ends.
TEST(PainterCanvas, ThePainterGetsTheFontLastSetWhereItNeedsIt)
{
    const QFont small = TestFont(12);
    QFont big = TestFont(20);
    big.setBold(true);
    QImage drawn(200, 40, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QImage expected = drawn;
    {
        QPainter painter(&expected);
        painter.setFont(small);
        painter.drawText(QPointF(2, 2 + qCeil(QFontMetricsF(small, &expected).ascent())), QStringLiteral("a\tb"));
    }
    QPainter painter(&drawn);
    {
        PainterCanvas canvas(painter);
        canvas.SetFont(small);
        canvas.SetFont(big);
        canvas.SetFont(small);  // known, not yet on the painter
        canvas.TextOut(2, 2, QStringLiteral("a\tb"));  // a tab: shaped by the painter
        EXPECT_TRUE(drawn == expected);

        canvas.SetFont(big);
        EXPECT_EQ(canvas.Painter().font().pixelSize(), 20);
        canvas.SetFont(small);
        canvas.Save();
        EXPECT_EQ(painter.font().pixelSize(), 12);
        canvas.SetFont(big);
        canvas.Restore();
        EXPECT_EQ(canvas.Font().pixelSize(), 12);
        EXPECT_EQ(canvas.TextMetrics(), PainterCanvas(painter).TextMetrics());
        canvas.SetFont(big);
    }
    EXPECT_EQ(painter.font().pixelSize(), 20);
    EXPECT_TRUE(painter.font().bold());
}
