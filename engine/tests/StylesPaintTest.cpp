/*
 * Checks how syntax styles change a painter and how border lines come out. Styles are applied to a
 * small prepared image, and the painter's pen, brush and font are then compared with what the
 * style's type and flags allow. Lines are checked in two ways: by counting dark pixels in the
 * finished image, and by reading the pen and end points of each call recorded by a canvas that
 * stands in for a real one. The pixel tests end the painter before they look at the image.
 */
#include "engine/ecSyntAnal_styles.h"
#include "platform/testing/FixedCellCanvas.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A white canvas with a black pen, a grey brush and a plain 12-pixel font.
struct PaintedImage {
    // Declared before the painter so that it is destroyed after it: a QPainter must not outlive
    // the device it is painting on.
    QImage image{40, 40, QImage::Format_RGB32};
    QPainter painter;

    PaintedImage()
    {
        // A new QImage has undefined contents, so without the fill the pixel counts would be
        // random.
        image.fill(Qt::white);
        painter.begin(&image);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::gray);
        QFont f(QStringLiteral("DejaVu Sans Mono"));
        f.setPixelSize(12);
        painter.setFont(f);
    }

    // White is far above the threshold and black far below it. Pure red has a grey value of 87, so
    // red lines count as dark too.
    bool Dark(int x, int y) const { return qGray(image.pixel(x, y)) < 128; }
    // Counts down one column, which for a horizontal line gives its thickness.
    int DarkInColumn(int x) const
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            n += Dark(x, y);
        return n;
    }
    int DarkInRow(int y) const
    {
        int n = 0;
        for (int x = 0; x < image.width(); ++x)
            n += Dark(x, y);
        return n;
    }
};

}  // namespace

TEST(StylesPaint, DisabledOrColourlessStylesLeaveTheCanvasAlone)
{
    // Two separate reasons to do nothing: a disabled style ignores the colours it holds, and an
    // enabled style of the colour type has no font colour to apply.
    PaintedImage c;
    const QFont font = c.painter.font();
    TSyntaxFormat disabled;
    disabled.SetBgColor(clRed);
    disabled.Font()->SetColor(clBlue);
    disabled.SetEnabled(false);
    disabled.ApplyTo(c.painter);
    TSyntaxFormat colourless;
    colourless.SetFormatType(ftColor);
    colourless.Font()->SetColor(clNone);
    colourless.ApplyTo(c.painter);
    EXPECT_EQ(c.painter.brush().color(), QColor(Qt::gray));
    EXPECT_EQ(c.painter.pen().color(), QColor(Qt::black));
    EXPECT_EQ(c.painter.font(), font);
}

TEST(StylesPaint, FormatTypeDecidesHowFarAStyleReaches)
{
    TSyntaxFormat s;
    s.SetBgColor(clYellow);
    s.Font()->SetColor(clBlue);
    // The style is bold and underlined but not italic, while the flags below name bold and italic
    // but not underline. Each attribute thus tests a different pairing of value and flag.
    s.Font()->SetStyle(TFontStyles(fsBold) | fsUnderline);
    s.Font()->SetName(QStringLiteral("Liberation Mono"));
    s.Font()->SetHeight(-20);
    s.SetFormatFlags(TFormatFlags(ffBold) | ffItalic | ffFontName | ffFontSize);

    s.SetFormatType(ftBackGround);
    {
        PaintedImage c;
        s.ApplyTo(c.painter);
        EXPECT_EQ(c.painter.brush().color(), QColor(Qt::yellow));
        EXPECT_EQ(c.painter.pen().color(), QColor(Qt::black));
    }
    s.SetFormatType(ftFontAttr);
    {
        PaintedImage c;
        // The painter starts out italic so that switching it off can be seen; from a plain font
        // the check would pass even if the flag were ignored.
        QFont italic = c.painter.font();
        italic.setItalic(true);
        c.painter.setFont(italic);
        s.ApplyTo(c.painter);
        EXPECT_EQ(c.painter.pen().color(), QColor(Qt::blue));
        EXPECT_TRUE(c.painter.font().bold());
        EXPECT_FALSE(c.painter.font().italic());    // its flag is set: switched off as the style has it
        EXPECT_FALSE(c.painter.font().underline());  // its flag is clear: left as it was
        // The size flag is set, yet this type changes only colour and attributes, so the painter's
        // 12 pixels stay.
        EXPECT_EQ(c.painter.font().pixelSize(), 12);
    }
    s.SetFormatType(ftCustomFont);
    {
        PaintedImage c;
        // False as the second argument holds back the font's name and size, while bold still gets
        // through. The later call without it applies both, and the height of -20 becomes 20
        // pixels.
        s.ApplyTo(c.painter, false);
        EXPECT_TRUE(c.painter.font().bold());
        EXPECT_EQ(c.painter.font().family(), QStringLiteral("DejaVu Sans Mono"));
        EXPECT_EQ(c.painter.font().pixelSize(), 12);
        s.ApplyTo(c.painter);
        EXPECT_EQ(c.painter.font().family(), QStringLiteral("Liberation Mono"));
        EXPECT_EQ(c.painter.font().pixelSize(), 20);
    }
}

TEST(StylesPaint, BorderLinesOfEachWidth)
{
    // The double line has two dark rows like the line of width 2, so the count alone cannot tell
    // them apart. The checks after the loop do: rows 19 and 21 are dark and 20 between them is
    // not.
    const std::pair<TBorderLineType, int> rows[] = {{blSolid, 1}, {blSolid2, 2}, {blSolid3, 3}, {blDouble, 2}};
    for (const auto& [type, dark] : rows) {
        PaintedImage c;
        DrawBorderLine(c.painter, type, QPoint(5, 20), QPoint(30, 20));
        c.painter.end();
        EXPECT_EQ(c.DarkInColumn(15), dark) << int(type);
    }
    PaintedImage d;
    DrawBorderLine(d.painter, blDouble, QPoint(5, 20), QPoint(30, 20));
    d.painter.end();
    EXPECT_TRUE(d.Dark(15, 19));
    EXPECT_FALSE(d.Dark(15, 20));
    EXPECT_TRUE(d.Dark(15, 21));
}

TEST(StylesPaint, DottedLinesLeaveGapsAndNoneDrawsNothing)
{
    PaintedImage dotted;
    DrawBorderLine(dotted.painter, blDot, QPoint(0, 10), QPoint(39, 10));
    dotted.painter.end();
    // The limits are loose because the exact dot pattern depends on Qt: the line needs some dark
    // pixels among the 40, but not a full row.
    EXPECT_GT(dotted.DarkInRow(10), 5);
    EXPECT_LT(dotted.DarkInRow(10), 35);

    PaintedImage none;
    // A deep copy, so that painting cannot change the picture used for comparison.
    const QImage before = none.image.copy();
    DrawBorderLine(none.painter, blNone, QPoint(0, 10), QPoint(39, 10));
    none.painter.end();
    EXPECT_EQ(none.image, before);
}

TEST(StylesPaint, WavyLineZigZagsAboveTheLineInThePenColour)
{
    PaintedImage c;
    c.painter.setPen(Qt::red);
    DrawBorderLine(c.painter, blWavyLine, QPoint(10, 20), QPoint(20, 20));
    c.painter.end();
    // The wave moves 2 pixels sideways for each step and swings between row 20 and row 18. Nothing
    // may reach row 21 below it or row 16 above.
    for (const QPoint p : {QPoint(10, 20), QPoint(12, 18), QPoint(14, 20), QPoint(16, 18), QPoint(18, 20)})
        EXPECT_EQ(QColor(c.image.pixel(p)), QColor(Qt::red)) << p.x() << "," << p.y();
    for (int x = 0; x < 40; ++x) {
        EXPECT_FALSE(c.Dark(x, 21)) << x;
        EXPECT_FALSE(c.Dark(x, 16)) << x;
    }
}

TEST(StylesPaint, BorderLinesSetThePenOfTheirType)
{
    struct Case {
        TBorderLineType type;
        int width;
        Qt::PenStyle style;
        size_t lines;
    };
    const Case cases[] = {
        {blSolid, 1, Qt::SolidLine, 1},   {blDash, 1, Qt::DashLine, 1},       {blDot, 1, Qt::DotLine, 1},
        {blDashDot, 1, Qt::DashDotLine, 1}, {blDashDotDot, 1, Qt::DashDotDotLine, 1},
        {blSolid2, 2, Qt::SolidLine, 1},  {blSolid3, 3, Qt::SolidLine, 1},    {blDouble, 1, Qt::SolidLine, 2},
        {blWavyLine, 1, Qt::SolidLine, 4}, {blNone, 0, Qt::SolidLine, 0},
    };
    for (const Case& c : cases) {
        FixedCellCanvas canvas;
        // The width of 5 and the dots are there to be overridden: the line type decides width and
        // style, and only the colour may come from the current pen.
        canvas.SetPen(QPen(QColor(Qt::red), 5, Qt::DotLine));
        DrawBorderLine(canvas, c.type, QPoint(0, 10), QPoint(8, 10));
        // Stops the test on a wrong count, since the loop below indexes the recorded calls. The
        // wave over 8 pixels has four strokes of 2 pixels; the row for no line expects zero calls,
        // so its width and style are never compared.
        ASSERT_EQ(canvas.calls.size(), c.lines) << int(c.type);
        // The end points are compared with the helper's own result, so this shows that each
        // segment is drawn in order; where the lines really fall is settled by the pixel tests.
        const auto expected = BorderLineSegments(c.type, QPoint(0, 10), QPoint(8, 10));
        for (size_t i = 0; i < c.lines; ++i) {
            const QPen pen = canvas.calls[i].pen;
            EXPECT_EQ(pen.width(), c.width) << int(c.type);
            EXPECT_EQ(pen.style(), c.style) << int(c.type);
            EXPECT_EQ(pen.color(), QColor(Qt::red)) << int(c.type);
            EXPECT_EQ(pen.capStyle(), Qt::FlatCap) << int(c.type);
            EXPECT_EQ(std::make_pair(canvas.calls[i].from, canvas.calls[i].to), expected[i]) << int(c.type);
        }
    }
}
