// Rows and the gutter at the edges of their settings, on a fixed-cell canvas (8 x 16): line
// spacing far below zero and very large, and the numbers beside wrapped and zoomed lines.
#include "MetricsRig.h"

#include "editor/ecGutter.h"
#include "editor/ecGutterLineNumbers.h"

#include <gtest/gtest.h>

namespace {

// A gutter of 40 pixels showing the line numbers, and a text area of 12 columns.
struct NumbersRig : MetricsRig {
    explicit NumbersRig(const QString& text) : MetricsRig(text, QSize(40 + 2 + 12 * 8, 600))
    {
        core->Gutter()->SetShowSeparator(false);
        core->Gutter()->SetWidth(40);
        core->Gutter()->SetVisible(true);
        core->LineNumbers()->SetVisible(true);
        core->UpdateMargins();
    }
    void Paint()
    {
        canvas.calls.clear();
        core->Paint(QRect(QPoint(0, 0), host.clientSize));
    }
    // The gutter's text call showing Number; none when it was not drawn.
    std::optional<FixedCellCanvas::Call> Number(const QString& number) const
    {
        for (const auto& call : canvas.Calls(FixedCellCanvas::Call::Text))
            if (call.rect.x() < 40 && call.text == number)
                return call;
        return std::nullopt;
    }
};

const QString kWrapped = QStringLiteral("one\r\nword word word word word\r\nend");

}  // namespace

TEST(ViewEdges, LineSpacingBelowZeroFloorsRowsAtTheTextHeight)
{
    struct Case {
        int spacing;
        int row;
    };
    for (const Case c : {Case{-100, 16}, Case{-1, 16}, Case{0, 16}, Case{1, 17}, Case{1000, 1016}}) {
        SCOPED_TRACE(c.spacing);
        MetricsRig rig(kWrapped, QSize(2 + 12 * 8, 4000));
        rig->SetWordWrap(true);
        rig->SetLineSpacing(c.spacing);
        EXPECT_EQ(rig->DefLineHeight(), c.row);
        const TLineInfo* wrapped = rig->GetLineInfo(1);
        ASSERT_GE(wrapped->LineCount(), 2);
        for (int k = 0; k < wrapped->LineCount(); ++k)
            EXPECT_EQ(wrapped->GetHeights(k), c.row) << "row " << k;
        EXPECT_EQ(rig->LineTop(2, true), (1 + wrapped->LineCount()) * c.row);
        // Every place of the text is where the mouse finds it.
        for (int line = 0; line < rig->LineCount(); ++line)
            for (int x = 0; x <= rig->Lines()->LineLength(line); ++x) {
                const QPoint p = rig->CaretToMouse(x, line);
                ASSERT_EQ(rig->MouseToCaret(p.x(), p.y()), (TCaretPos{x, line})) << "line " << line << " x " << x;
            }
    }
}

TEST(ViewEdges, AWrappedLinesNumberStandsOnItsFirstRow)
{
    NumbersRig rig(kWrapped);
    rig->SetWordWrap(true);
    ASSERT_GE(rig->GetLineInfo(1)->LineCount(), 3);
    rig.Paint();
    // Rows of 17 pixels, the 16-pixel digits one pixel from the row's top (centred, rounded down).
    for (const auto& [number, top] : {std::pair{"1", 0}, std::pair{"2", 17}, std::pair{"3", 17 * (1 + rig->GetLineInfo(1)->LineCount())}}) {
        const auto call = rig.Number(QString::fromLatin1(number));
        ASSERT_TRUE(call) << number;
        EXPECT_EQ(call->rect.y(), top) << number;
    }

    // Scrolled into its second row, the line's number stands on the first row shown.
    rig->SetTop(1, 1);
    rig.Paint();
    const auto call = rig.Number(QStringLiteral("2"));
    ASSERT_TRUE(call);
    EXPECT_EQ(call->rect.y(), 0);
}

TEST(ViewEdges, GutterNumbersAreZoomedAsTheirBand)
{
    NumbersRig rig(kWrapped);
    rig->SetWordWrap(true);
    rig.Paint();
    const auto plain = rig.Number(QStringLiteral("2"));
    ASSERT_TRUE(plain);
    const int plainSize = plain->font.pixelSize();
    ASSERT_GT(plainSize, 0);

    struct Case {
        int zoom;
        int effective;  // outside 11..999 the zoom stays
    };
    for (const Case c : {Case{-10, 100}, Case{20, 20}, Case{200, 200}, Case{100, 100}}) {
        SCOPED_TRACE(c.zoom);
        rig->SetZoom(c.zoom);
        ASSERT_EQ(rig->Zoom(), c.effective);
        rig.Paint();
        const auto drawn = rig.Number(QStringLiteral("2"));
        ASSERT_TRUE(drawn);
        EXPECT_EQ(drawn->font, rig->LineNumbers()->ZoomedFont(rig.canvas)) << "the font the band is sized for";
        EXPECT_NEAR(drawn->font.pixelSize(), plainSize * c.effective / 100.0, 1.0);
    }
}
