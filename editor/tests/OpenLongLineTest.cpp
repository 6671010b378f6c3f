// A file of one long line, as a minified script is, opened the way the program opens a
// file: the text first, then the lexer, then the caret. The window shows the line's start;
// what the analysis and the layout do on the spot is counted, not timed.
#include "editor/tests/FoldRig.h"
#include "engine/ecSyntAnal_textsource.h"

#include <gtest/gtest.h>

namespace {

// How far the analysis has parsed the text.
int AnalysedUpTo(const TClientSyntAnalyzer& analysis)
{
    return analysis.TagCount() > 0 ? analysis.Tags(analysis.TagCount() - 1).EndPos() : 0;
}

}  // namespace

TEST(EditorOpen, OpenAnalysesOnlyShownPartOfALongLine)
{
    GTEST_SKIP() << "Placing the caret lays the whole line out (the walk over shown lines, the caret's "
                    "pixel position and its line's height each ask GetLineInfo, which analyses to the "
                    "line's end and measures every run of it); a long line is not yet laid out in "
                    "windows around what is shown.";
    // Half a million characters; the window shows 50 columns of them.
    const QString line = QStringLiteral("{ a = b; } ").repeated(50000);
    constexpr int shownReach = 2000;  // a few windows' worth, far below the line
    const struct {
        const char* what;
        TCaretPos caret;
        TCaretPos expected;
    } cases[] = {
        {"the caret left at the start", {0, 0}, {0, 0}},
        {"the caret placed in the shown part", {30, 0}, {30, 0}},
        {"the caret placed below the text", {5, 3}, {5, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FoldRig rig(QString(), false);
        TSyntTextSource source;
        source.Lines()->SetTextStr(line);
        rig->SetTextSource(&source);
        source.SetSyntaxAnalyzer(rig.lexer.lexer);
        rig->SetCaretPos(c.caret);
        EXPECT_EQ(rig->CaretPos(), c.expected);
        ASSERT_NE(source.SyntObj(), nullptr);
        EXPECT_LE(AnalysedUpTo(*source.SyntObj()), shownReach);
        const TLineInfo* li = rig->LineDesc(0);
        EXPECT_TRUE(!li || li->Invalid()) << "the whole line was laid out";
        rig->SetTextSource(nullptr);
    }
}
