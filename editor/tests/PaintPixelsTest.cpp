// Painted pixels: the editor widget grabbed offscreen, and the core painting an image, with
// a font loaded from a fixed file.
#include "editor/ecCollapsedRanges.h"
#include "editor/ecGutter.h"
#include "editor/ecGutterLineNumbers.h"
#include "editor/ecLineInfo.h"
#include "editor/ecMarker.h"
#include "editor/ecSyntMemo.h"
#include "editor/testing/FakeEditorHost.h"
#include "editor/tests/TestFontFamily.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/PainterCanvas.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

void UseTestFont(TSyntMemoCore* core)
{
    TFont font;
    font.SetName(TestFamily());
    font.SetSize(12);
    core->SetFont(&font);
}

bool IsColor(const QImage& image, QPoint p, Qt::GlobalColor c)
{
    return QColor(image.pixel(p)) == QColor(c);
}

bool AnyDark(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 96)
                return true;
    return false;
}

}  // namespace

TEST(Painting, WidgetShowsTextAndTheSeparatorOfAFoldWithoutLabel)
{
    TSyntaxMemo memo;
    memo.resize(320, 200);
    memo.show();
    TSyntMemoCore* core = memo.Core();
    UseTestFont(core);
    core->SetColor(clWhite);
    core->SetText(QStringLiteral("abc\nfold\nhidden\nlast"));
    core->SetCollapseStyle(csLineSeparator);
    core->SetCollapseBreakColor(clRed);
    const int start = core->Lines()->LineIndex(1) - 1 + 4;
    core->Collapsed()->Add(new TCollapsedRange(TextLine(1), TextPos(start), TextPos(core->Lines()->LineIndex(2) - 1), 2));
    core->ResetLineHeights(false, TextLine(0), TextLine(-1));

    const QImage image = memo.viewport()->grab().toImage();
    const int left = core->Margin().left();
    const int line1 = core->LineTop(1);
    const int line3 = core->LineTop(3);
    ASSERT_GT(line3, line1);
    // Text in the first line, none right of it.
    EXPECT_TRUE(AnyDark(image, QRect(left, 0, 40, line1)));
    EXPECT_FALSE(AnyDark(image, QRect(200, 0, 100, line3 - 1)));
    // The folded line ends in a red row across the text area; the row above is background.
    for (int x : {left, 150, 300})
        EXPECT_TRUE(IsColor(image, QPoint(x, line3 - 1), Qt::red)) << x;
    EXPECT_TRUE(IsColor(image, QPoint(300, line3 - 2), Qt::white));
    // The next shown line is the last one.
    EXPECT_TRUE(AnyDark(image, QRect(left, line3, 40, line3 - line1)));
}

TEST(Painting, WidgetDrawsAMultiLineBorderOnBothSubLines)
{
    TSyntaxMemo memo;
    memo.resize(200, 120);
    memo.show();
    TSyntMemoCore* core = memo.Core();
    UseTestFont(core);
    core->SetColor(clWhite);
    core->SetWordWrap(true);
    core->SetText(QStringLiteral("aaaa bbbb cccc dddd eeee ffff gggg hhhh"));
    TSyntaxFormat boxed;
    boxed.SetBorderType(1, blSolid);
    boxed.SetBorderColor(1, clBlue);
    boxed.SetMultiLineBorder(true);
    // From the second word to the end of the text: it spans the wrap.
    core->OnGetStyleEntry = [&](TSyntMemoCore*, int pos, TStyleEntries& list, int& next) {
        if (pos >= 5)
            list.Add(&boxed, 5, 39, false);
        else
            next = 5;
    };
    ASSERT_GE(core->GetLineInfo(0)->LineCount(), 2);

    const QImage image = memo.viewport()->grab().toImage();
    const QPoint start = core->CaretToMouse(5, 0);
    const int left = core->Margin().left();
    const int secondTop = core->GetLineInfo(0)->GetHeights(0);
    // On its own sub-line the top edge starts at the token, not before it.
    EXPECT_TRUE(IsColor(image, QPoint(start.x() + 3, start.y()), Qt::blue));
    EXPECT_FALSE(IsColor(image, QPoint(left + 3, start.y()), Qt::blue));
    // On the next sub-line it runs from the text area's left up to the token's x.
    EXPECT_TRUE(IsColor(image, QPoint(left + 3, secondTop), Qt::blue));
    EXPECT_FALSE(IsColor(image, QPoint(start.x() + 8, secondTop), Qt::blue));
}

namespace {

class MarkedCore : public TSyntMemoCore {
public:
    void AddMarker(TCaretPos At) { FMarkers.push_back(std::make_unique<TMarker>(TextPos(0), At, QPoint())); }
};

}  // namespace

TEST(Painting, MarkerPastTheLineEndOnPaintedPixels)
{
    QImage image(300, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PainterCanvas canvas(painter);
    FakeEditorHost host;
    host.clientSize = image.size();
    MarkedCore core;
    core.SetHost(&host);
    core.SetCanvas(&canvas);
    UseTestFont(&core);
    core.SetColor(clWhite);
    core.SetText(QStringLiteral("abcd\nnext"));
    core.AddMarker(TCaretPos{9, 0});
    core.Paint(QRect(QPoint(0, 0), image.size()));
    // Five cells past "abcd", its tip pointing up from the line's bottom.
    const int x = core.CaretToMouse(4, 0).x() + 5 * core.DefTextExt().width();
    const int bottom = core.LineTop(1);
    const int cell = core.DefTextExt().width();
    core.SetCanvas(nullptr);
    painter.end();

    EXPECT_TRUE(IsColor(image, QPoint(x, bottom - 2), Qt::red));
    EXPECT_FALSE(IsColor(image, QPoint(x - 2 * cell, bottom - 2), Qt::red));
}

namespace {

// The painter canvas drawing digits as it draws any text, every text shaped as it is
// drawn.
class ShapingCanvas : public PainterCanvas {
public:
    using PainterCanvas::PainterCanvas;
    void TextOut(int X, int Y, const QString& Text) override { TextOutShaped(X, Y, Text); }
    QSize DigitsExtent(QStringView Digits) const override { return TextExtent(Digits); }
    void TextOutDigits(int X, int Y, QStringView Digits) override { TextOut(X, Y, Digits.toString()); }
};

// The core's first 140 x 300 pixels, its gutter showing lines from 95 on (two and three
// digits), drawn through a canvas of type `Canvas`.
template <class Canvas>
QImage PaintNumbers(const QString& family, int points, TAlignment alignment)
{
    QImage image(140, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    Canvas canvas(painter);
    FakeEditorHost host;
    host.clientSize = image.size();
    TSyntMemoCore core;
    core.SetHost(&host);
    core.SetCanvas(&canvas);
    UseTestFont(&core);
    core.SetColor(clWhite);
    core.SetText(QStringLiteral("x\n").repeated(200));
    core.Gutter()->SetVisible(true);
    core.Gutter()->SetWidth(56);
    core.LineNumbers()->SetVisible(true);
    core.LineNumbers()->SetAlignment(alignment);
    core.LineNumbers()->Font()->SetName(family);
    core.LineNumbers()->Font()->SetSize(points);
    core.UpdateMargins();
    core.SetTopLine(94);
    core.Paint(QRect(QPoint(0, 0), image.size()));
    core.SetCanvas(nullptr);
    return image;
}

}  // namespace

// Line numbers drawn from digit glyphs laid out once are the very pixels of the numbers
// shaped as text, in the test font and in proportional ones, however aligned.
TEST(Painting, GutterNumbersFromLaidOutDigitsMatchShapedNumbers)
{
    const struct {
        QString family;
        int points;
        TAlignment alignment;
    } cases[] = {
        {TestFamily(), 12, taRightJustify},
        {TestFamily(), 9, taCenter},
        {QStringLiteral("DejaVu Sans"), 10, taLeftJustify},
        {QStringLiteral("DejaVu Serif"), 15, taRightJustify},
        {QStringLiteral("Liberation Sans"), 11, taCenter},  // kerned digits: shaped both ways
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2pt").arg(c.family).arg(c.points).toStdString());
        const QImage placed = PaintNumbers<PainterCanvas>(c.family, c.points, c.alignment);
        const QImage shaped = PaintNumbers<ShapingCanvas>(c.family, c.points, c.alignment);
        EXPECT_TRUE(AnyDark(placed, QRect(0, 0, 50, 300)));
        EXPECT_TRUE(placed == shaped);
    }
}

namespace {

// Highlighted lines painted through a canvas of type `Canvas`: keywords bold, comments
// italic, strings on a background, one underlined name, in `family` at `points`, with the
// gutter's numbers and a selection across two lines.
template <class Canvas>
QImage PaintHighlighted(const QString& family, int points)
{
    QImage image(420, 260, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    Canvas canvas(painter);
    FakeEditorHost host;
    host.clientSize = image.size();
    host.focused = true;
    TSyntMemoCore core;
    core.SetHost(&host);
    core.SetCanvas(&canvas);
    TFont font;
    font.SetName(family);
    font.SetSize(points);
    core.SetFont(&font);
    core.SetColor(clWhite);
    core.Gutter()->SetVisible(true);
    core.LineNumbers()->SetVisible(true);
    const QString text = QStringLiteral(
        "<?php\n"
        "function zażółć($gęślą, $jaźń) {\n"
        "\treturn $gęślą->AVATAR . \"Łódź, Wrocław\"; // To już koniec\n"
        "}\n"
        "$office = ffi_fl(1111, 0.5) ?? null;\n"
        "echo 'Wąż' . PHP_EOL; /* \u05E9\u05DC\u05D5\u05DD e\u0301 */\n"
        "  $x = [1, 2, 3]; $y = array_map(fn($v) => $v * 2, $x); $z = count($y) + strlen('abcdefghij');\n");
    TSyntaxFormat keyword, comment, string, underlined;
    keyword.SetFormatFlags(ffBold);
    keyword.Font()->SetStyle(TFont::fsBold);
    keyword.Font()->SetColor(clNavy);
    comment.SetFormatFlags(ffItalic);
    comment.Font()->SetStyle(TFont::fsItalic);
    comment.Font()->SetColor(clGreen);
    string.SetFormatFlags(TFormatFlags());
    string.Font()->SetColor(clMaroon);
    string.SetBgColor(clYellow);
    underlined.SetFormatFlags(ffUnderline);
    underlined.Font()->SetStyle(TFont::fsUnderline);
    underlined.Font()->SetColor(clNone);
    // Entries found by searching the text for each token of a style.
    const struct {
        QString token;
        TSyntaxFormat* style;
    } marks[] = {
        {QStringLiteral("function"), &keyword}, {QStringLiteral("return"), &keyword}, {QStringLiteral("echo"), &keyword},
        {QStringLiteral("fn"), &keyword},       {QStringLiteral("// To już koniec"), &comment},
        {QStringLiteral("/* \u05E9\u05DC\u05D5\u05DD e\u0301 */"), &comment},
        {QStringLiteral("\"Łódź, Wrocław\""), &string}, {QStringLiteral("'Wąż'"), &string},
        {QStringLiteral("'abcdefghij'"), &string},  {QStringLiteral("ffi_fl"), &underlined},
    };
    std::vector<std::tuple<int, int, TSyntaxFormat*>> entries;
    for (const auto& m : marks)
        for (qsizetype at = text.indexOf(m.token); at >= 0; at = text.indexOf(m.token, at + 1))
            entries.emplace_back(int(at), int(at + m.token.size()), m.style);
    std::sort(entries.begin(), entries.end());
    core.OnGetStyleEntry = [&](TSyntMemoCore*, int pos, TStyleEntries& list, int& next) {
        for (const auto& [start, end, style] : entries) {
            if (pos >= start && pos < end) {
                list.Add(style, start, end, false);
                next = end;
                return;
            }
            if (start > pos) {
                next = start;
                return;
            }
        }
    };
    core.SetText(text);
    core.SetSelStart(text.indexOf(QStringLiteral("AVATAR")));
    core.SetSelLength(int(text.indexOf(QStringLiteral("ffi_")) - text.indexOf(QStringLiteral("AVATAR"))));
    core.Paint(QRect(QPoint(0, 0), image.size()));
    core.SetCanvas(nullptr);
    core.SetHost(nullptr);
    return image;
}

}  // namespace

// Highlighted lines drawn from runs shaped once are the very pixels of the lines shaped
// as they are drawn, in a monospaced, a proportional and a serif font.
TEST(Painting, HighlightedLinesFromKeptRunsMatchShapedLines)
{
    const struct {
        QString family;
        int points;
    } cases[] = {
        {TestFamily(), 12},
        {QStringLiteral("DejaVu Sans"), 10},
        {QStringLiteral("Liberation Serif"), 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2pt").arg(c.family).arg(c.points).toStdString());
        const QImage kept = PaintHighlighted<PainterCanvas>(c.family, c.points);
        const QImage shaped = PaintHighlighted<ShapingCanvas>(c.family, c.points);
        EXPECT_TRUE(AnyDark(kept, QRect(60, 0, 300, 100)));
        EXPECT_TRUE(kept == shaped);
    }
}
