// The gutter painted beside each line, on a fixed-cell canvas (8 x 16, lines 17 high).
#include "MetricsRig.h"

#include "editor/ecGutter.h"
#include "editor/ecGutterLineNumbers.h"

#include <gtest/gtest.h>

namespace {

// A rig whose gutter shows: 30 pixels and no separator, so the text starts at 32.
struct GutterRig : MetricsRig {
    explicit GutterRig(const QString& text) : MetricsRig(text)
    {
        core->Gutter()->SetShowSeparator(false);
        core->Gutter()->SetWidth(30);
        core->Gutter()->SetVisible(true);
        core->UpdateMargins();
    }
    void Paint()
    {
        canvas.calls.clear();
        core->Paint(QRect(QPoint(0, 0), host.clientSize));
    }
    // The fills of the first line's gutter, "x+width colour".
    QStringList GutterFills() const
    {
        QStringList out;
        for (const auto& call : canvas.Calls(FixedCellCanvas::Call::Fill))
            if (call.rect.y() == 0 && call.rect.height() == 17 && call.rect.right() < 30)
                out << QStringLiteral("%1+%2 %3").arg(call.rect.x()).arg(call.rect.width()).arg(call.brush.color().name());
        return out;
    }
    // Texts drawn in the gutter, "text@y".
    QStringList GutterTexts() const
    {
        QStringList out;
        for (const auto& call : canvas.Calls(FixedCellCanvas::Call::Text))
            if (call.rect.x() < 30)
                out << QStringLiteral("%1@%2").arg(call.text).arg(call.rect.y());
        return out;
    }
};

}  // namespace

TEST(GutterPaint, BandsAreCutAtTheGutterWidthAndLaterOnesLeftOut)
{
    GutterRig rig(QStringLiteral("a"));
    rig->LineNumbers()->SetVisible(false);
    for (TColor color : {clRed, clBlue, clLime}) {
        TGutterBand* band = rig->Gutter()->Bands()->Add();
        band->SetWidth(20);
        band->SetColor(color);
    }
    rig.Paint();
    EXPECT_EQ(rig.GutterFills(), QStringList({QStringLiteral("0+20 #ff0000"), QStringLiteral("20+10 #0000ff")}));
}

TEST(GutterPaint, LineStateColoursTheirBand)
{
    GutterRig rig(QStringLiteral("a\nb"));
    rig->LineNumbers()->SetVisible(false);
    TGutterBand* band = rig->Gutter()->Bands()->Add();
    band->SetWidth(30);
    band->SetColor(clWhite);
    rig->LineStateDisplay()->SetBand(0);
    rig->Lines()->SetLineState(0, lsModified);
    rig.Paint();
    EXPECT_EQ(rig.GutterFills(), QStringList({QStringLiteral("0+30 #ffff00")}));
    // Below the text the band has no line, so no state.
    const auto fills = rig.canvas.Calls(FixedCellCanvas::Call::Fill);
    const bool below = std::any_of(fills.begin(), fills.end(), [](const FixedCellCanvas::Call& f) {
        return f.rect.x() == 0 && f.rect.y() == 34 && f.brush.color() == QColor(Qt::white);
    });
    EXPECT_TRUE(below);
}

TEST(GutterPaint, LineNumberBesideAFoldButtonOnlyInItsUnderColour)
{
    GutterRig rig(QStringLiteral("a\nb\nc\nd"));
    rig.Fold(0, 3);
    rig->ResetLineHeights(false, TextLine(0), TextLine(-1));
    rig->LineNumbers()->SetAlignment(taLeftJustify);
    rig->LineNumbers()->SetMargin(0);
    rig.Paint();
    // Line 1 carries the fold button ("+", no button images): no number without UnderColor.
    QStringList texts = rig.GutterTexts();
    EXPECT_FALSE(texts.contains(QStringLiteral("1@0")));
    EXPECT_TRUE(texts.contains(QStringLiteral("4@17")));

    rig->LineNumbers()->SetUnderColor(clRed);
    rig.Paint();
    bool redOne = false;
    for (const auto& call : rig.canvas.Calls(FixedCellCanvas::Call::Text))
        if (call.text == QStringLiteral("1") && call.rect.y() == 0)
            redOne = call.pen.color() == QColor(Qt::red);
    EXPECT_TRUE(redOne);
}

// Numbers of six and more digits: a band of their own sized by the widest number, as a
// document's gutter is laid out, shows each whole, also once an edit adds a digit.
TEST(GutterWideNumbers, EveryDigitFitsItsBandAlsoAfterAnEditAddsLines)
{
    GutterRig rig(QStringLiteral("\n").repeated(999998));  // 999 999 lines
    TGutter* gutter = rig->Gutter();
    gutter->Bands()->Add();
    gutter->Bands()->Add()->SetWidth(14);
    gutter->SetAutoSize(true);
    rig->LineNumbers()->SetBand(0);
    rig->LineNumbers()->SetAutoSize(true);
    rig->LineNumbers()->SetUnderColor(clBlack);

    // Where a number lands and how wide it is, by its text.
    auto drawn = [&](const QString& number) -> std::pair<int, int> {
        for (const auto& call : rig.canvas.Calls(FixedCellCanvas::Call::Text))
            if (call.text == number)
                return {call.rect.x(), call.rect.x() + 8 * int(number.size())};
        return {-1, -1};
    };
    const struct {
        int line;  // 1-based, shown at the top
        const char* number;
    } cases[] = {{1, "1"}, {870177, "870177"}, {999990, "999990"}};
    for (const auto& c : cases) {
        rig->SetTop(c.line - 1);
        rig.Paint();
        const auto [left, right] = drawn(QString::fromLatin1(c.number));
        const int band = gutter->Bands()->Items(0)->Width();
        EXPECT_EQ(band, 8 * 6 + 2 + 2);
        EXPECT_GE(left, 0) << c.number;
        EXPECT_LE(right, band) << c.number;
    }

    // Two more lines make the count seven digits long: the band grows with it.
    rig->SetCaretPos(TCaretPos{0, 999998});
    rig->InsertText(QStringLiteral("\r\n\r\n"));
    EXPECT_EQ(rig->LineCount(), 1000001);
    EXPECT_EQ(gutter->Bands()->Items(0)->Width(), 8 * 7 + 2 + 2);
    EXPECT_EQ(gutter->Width(), 8 * 7 + 2 + 2 + 14);
    rig->SetTop(999999);
    rig.Paint();
    const auto [left, right] = drawn(QStringLiteral("1000000"));
    EXPECT_GE(left, 0);
    EXPECT_LE(right, gutter->Bands()->Items(0)->Width());
}
