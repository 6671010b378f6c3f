// A finished pass of the analysis and the line layouts laid out before it: kept when the
// pass laid the same styles on the text, made again when it did not.
#include "editor/tests/FoldRig.h"

#include <gtest/gtest.h>

namespace {

// The brace blocks' text is hidden (a static range style), so a layout that missed a
// change of the blocks shows in the line's width.
void HideBlocks(BraceLexer& lexer)
{
    lexer.open->SetDynHighlight(dhRange);
    lexer.braceStyle->SetFormatFlags(lexer.braceStyle->FormatFlags() | ffHidden);
    lexer.braceStyle->SetHidden(true);
}

int LaidWidth(const QString& text)
{
    FoldRig fresh(QString(), false);
    HideBlocks(fresh.lexer);
    fresh->SetText(text);
    fresh->SetSyntaxAnalyzer(fresh.lexer.lexer);
    fresh.Analyse();
    return fresh->GetLineInfo(0)->GetWidths(0);
}

}  // namespace

TEST(LayoutAfterPass, LineIsLaidOutAgainOnlyWhenThePassChangedItsStyles)
{
    const QString text = QStringLiteral("aa { bb } cc dd");
    const struct {
        const char* name;
        int at;
        QString typed;
        bool laidAgain;
    } cases[] = {
        {"a letter after the block", 12, QStringLiteral("x"), false},
        {"a letter inside the block", 6, QStringLiteral("x"), false},
        {"a letter before the block", 1, QStringLiteral("x"), false},
        {"a new block", 13, QStringLiteral("{ y }"), true},
        {"a brace that closes the block earlier", 6, QStringLiteral("}"), true},
        {"a separator line", 10, QStringLiteral(";"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FoldRig rig(QString(), false);
        HideBlocks(rig.lexer);
        rig->SetText(text);
        rig->SetSyntaxAnalyzer(rig.lexer.lexer);
        rig.Analyse();
        rig->GetLineInfo(0);
        int layouts = 0;
        rig->OnAfterCalcLineInfo = [&](TSyntMemoCore*, TLineInfo*, int line) { layouts += line == 0; };

        rig->SetCaretPos(TCaretPos{c.at, 0});
        rig->InsertText(c.typed);
        rig->GetLineInfo(0);
        EXPECT_EQ(layouts, 1);  // the edit's own
        rig.Analyse();
        const int width = rig->GetLineInfo(0)->GetWidths(0);
        EXPECT_EQ(layouts, c.laidAgain ? 2 : 1);
        EXPECT_EQ(width, LaidWidth(rig->Lines()->GetTextStr()));
    }
}
