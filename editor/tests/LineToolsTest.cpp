// The line tools: line comments, sorting, moving and duplicating lines, token columns,
// aligning at a token and tabs to blanks, with the line-break format of the document kept,
// and the commands that reach them.
#include "editor/tests/EditRig.h"
#include "editor/tests/FoldRig.h"
#include "engine/ecStrUtils_text.h"

#include <gtest/gtest.h>

namespace {

// Puts the break between the lines and none after the last, so a text that ends in a break needs
// an empty last entry. The default break counts as two characters in the selection offsets used
// below.
QString Join(std::initializer_list<const char*> Lines, const char* Break = "\r\n")
{
    QStringList out;
    for (const char* l : Lines)
        out << QString::fromUtf8(l);
    return out.join(QString::fromUtf8(Break));
}

// The brace lexer with "//" as its line comment, analysed.
struct CommentRig : FoldRig {
    explicit CommentRig(const QString& text) : FoldRig(text, false)
    {
        // The line comment is set before the lexer is attached and the text analysed, so that the
        // comment commands and the analysis see the same lexer.
        lexer.lexer->SetLineComment(QStringLiteral("//"));
        core->SetSyntaxAnalyzer(lexer.lexer);
        Analyse();
    }
};

}  // namespace

TEST(LineTools, CommentingTwiceAndUncommentingOnce)
{
    CommentRig rig(Join({"a", "", "  b", "c"}));
    rig->SetCaretPos(TCaretPos{1, 2});
    // The mark goes in at column 0, before the indent of "  b" and on the empty line too. The
    // second call adds another mark instead of skipping lines that already have one.
    rig->LineComments(true, 0, 2);
    rig->LineComments(true, 0, 2);
    EXPECT_EQ(rig->Text(), Join({"////a", "////", "////  b", "c"}));
    // The caret keeps its column although four characters were inserted to the left of it on its
    // line.
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{1, 2}));
    // A last line of -1 runs to the end of the text. Line "c" is then in range without a mark and
    // must stay as it is, while the other lines lose one of their two marks.
    rig->LineComments(false, 0, -1);
    EXPECT_EQ(rig->Text(), Join({"//a", "//", "//  b", "c"}));
}

TEST(LineTools, UncommentingTakesOnlyAMarkThatOpensTheLine)
{
    // Only the two characters of the mark go; the blanks around it stay. In "   // y" the three
    // blanks before the mark and the one after it add up to the four of the result.
    struct Case {
        const char* line;
        const char* after;
    } cases[] = {
        {"x = \"http://a\"", "x = \"http://a\""},  // after some code: left alone
        {"x; // note", "x; // note"},
        {"   // y", "    y"},
        {"\t//z // w", "\tz // w"},
        {"plain", "plain"},
    };
    for (const Case& c : cases) {
        CommentRig rig(QString::fromUtf8(c.line));
        rig->LineComments(false, 0, 0);
        EXPECT_EQ(rig->Text(), QString::fromUtf8(c.after)) << c.line;
    }
}

TEST(LineTools, CommentThenUncommentGivesTheSpanBack)
{
    // The texts hold lines that are comments already: "////x" has to gain a third mark and lose
    // just that one. An indented comment, a mark inside a string, an empty line and a final break
    // are covered too.
    const QString texts[] = {
        Join({"a", "  // b", "", "x = \"//\"", "last"}),
        Join({"one", "two", ""}, "\n"),
        Join({"//", "////x"}, "\r"),
    };
    for (const QString& text : texts) {
        CommentRig rig(text);
        rig->SelectAll();
        rig->ExecCommand(560);
        // Without this check, two commands that both did nothing would pass the round trip.
        EXPECT_NE(rig->Text(), text);
        rig->SelectAll();
        rig->ExecCommand(561);
        EXPECT_EQ(rig->Text(), text) << text.toStdString();
    }
}

TEST(LineTools, SortNeedsTwoLinesAndKeepsTheTextsEnd)
{
    EditRig one(Join({"b", "a", "c"}));
    one->SetSelection(0, 1, false);  // "b": one line
    EXPECT_FALSE(one->CanSortSelection());
    EXPECT_FALSE(one->IsCommandEnabled(562));

    EditRig two(Join({"b", "a", "c"}));
    // With a two-character break, "b" is at 0 and "a" at 3, so a length of 4 ends right after "a".
    // Line "c" is outside the selection and keeps its place.
    two->SetSelection(0, 4, false);  // "b\r\na": two lines
    EXPECT_TRUE(two->CanSortSelection());
    two->ExecCommand(562);
    EXPECT_EQ(two.Text(), Join({"a", "b", "c"}));

    // The last line, which has no break, has to come first. It must gain a break and the new last
    // line must go without one, or the text would grow or two lines would run together.
    EditRig rig(Join({"b", "c", "a"}));
    rig->SelectAll();
    EXPECT_TRUE(rig->CanSortSelection());
    rig->ExecCommand(562);
    EXPECT_EQ(rig.Text(), Join({"a", "b", "c"}));
    EXPECT_EQ(rig->SelStart(), 0);
    EXPECT_EQ(rig->SelLength(), rig->TextLength());
    rig->SelectAll();
    rig->ExecCommand(563);
    EXPECT_EQ(rig.Text(), Join({"c", "b", "a"}));

    rig->SetReadOnly(true);
    EXPECT_FALSE(rig->CanSortSelection());
}

TEST(LineTools, SortIsAPermutationInCollatorOrder)
{
    // Letters with diacritics, pairs that differ only in case, an empty line and numbers: sorting
    // by character code would order several of these differently from the collator.
    const QStringList lines = {QStringLiteral("żaba"), QStringLiteral("Zebra"), QStringLiteral("zebra"),
                               QStringLiteral("ćma"),  QStringLiteral("abc"),   QStringLiteral("Abc"),
                               QStringLiteral(""),     QStringLiteral("10"),    QStringLiteral("9"),
                               QStringLiteral("łoś"),  QStringLiteral("lis")};
    for (bool caseSensitive : {false, true}) {
        for (bool ascending : {true, false}) {
            // The final break makes a twelfth, empty line that lies outside the sorted range 0 to
            // 10. It has to stay last, and is taken off the result before the comparison.
            EditRig rig(lines.join(QStringLiteral("\n")) + QStringLiteral("\n"));
            rig->Lines()->TextFormat = tfNL;
            rig->SortLines(ascending, caseSensitive, 0, int(lines.size()) - 1, 0);
            QStringList sorted = rig.Text().split(QLatin1Char('\n'));
            ASSERT_EQ(sorted.takeLast(), QString());
            QStringList expected = lines;
            // This plain sort is applied to both lists only to compare their contents, so a lost,
            // doubled or altered line shows up. The collator's order is checked separately, pair
            // by pair.
            expected.sort();
            QStringList got = sorted;
            got.sort();
            EXPECT_EQ(got, expected);
            for (int i = 1; i < sorted.size(); ++i) {
                // Neighbours may compare equal: with case ignored, "Zebra" and "zebra" can stand
                // in either order, hence <= and >= instead of strict tests.
                const int order = LocaleCompareStr(sorted[i - 1], sorted[i], !caseSensitive);
                EXPECT_TRUE(ascending ? order <= 0 : order >= 0) << sorted[i - 1].toStdString() << " / "
                                                                 << sorted[i].toStdString();
            }
        }
    }
}

TEST(LineTools, SortInColumnModeUsesTheBlocksColumnAndKeepsTheBlock)
{
    EditRig rig(Join({"1 c", "2 a", "3 b", "4"}));
    rig->SetOptions(rig->Options() | soEnableBlockSel);
    rig->SetSelRect(QRect(QPoint(2, 0), QPoint(3, 2)));
    const QRect block = rig->SelRect();
    rig->SortSelection(true, false);
    EXPECT_EQ(rig.Text(), Join({"2 a", "3 b", "1 c", "4"}));
    EXPECT_EQ(rig->SelRect(), block);
}

TEST(LineTools, MovingLinesAndTheirLimits)
{
    EditRig rig(Join({"a", "b", "c"}));
    rig.Caret(0);
    EXPECT_FALSE(rig->CanMoveSelLines(true));
    EXPECT_FALSE(rig->IsCommandEnabled(566));
    rig->SetCaretPos(TCaretPos{0, 2});
    EXPECT_FALSE(rig->CanMoveSelLines(false));

    rig->SetCaretPos(TCaretPos{1, 1});
    rig->ExecCommand(566);
    EXPECT_EQ(rig.Text(), Join({"b", "a", "c"}));
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{1, 0}));
    rig->ExecCommand(567);
    rig->ExecCommand(567);
    EXPECT_EQ(rig.Text(), Join({"a", "c", "b"}));
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{1, 2}));

    // A selection of two lines moves whole and keeps covering them.
    EditRig sel(Join({"a", "b", "c", "d"}));
    // "a" and its break take offsets 0 to 2, so the selection starts at 3; "b", the break and "c"
    // make its length of 4.
    sel->SetSelection(3, 4, true);  // "b\r\nc"
    sel->MoveSelLines(true);
    EXPECT_EQ(sel.Text(), Join({"b", "c", "a", "d"}));
    EXPECT_EQ(sel->SelText(), QStringLiteral("b\r\nc"));
    // The first move down brings back a, b, c, d; the second takes the pair past "d" to the end of
    // the text.
    sel->MoveSelLines(false);
    sel->MoveSelLines(false);
    EXPECT_EQ(sel.Text(), Join({"a", "d", "b", "c"}));
    EXPECT_EQ(sel->SelText(), QStringLiteral("b\r\nc"));
}

TEST(LineTools, DuplicatingPutsTheCopyAboveOnALineOfItsOwn)
{
    EditRig rig(Join({"a", "b"}));
    rig->DuplicateLine(1);
    EXPECT_EQ(rig.Text(), Join({"a", "b", "b"}));
    rig->SetCaretPos(TCaretPos{0, 0});
    rig->ExecCommand(568);
    EXPECT_EQ(rig.Text(), Join({"a", "a", "b", "b"}));
    // A line number past the end changes nothing.
    rig->DuplicateLine(9);
    EXPECT_EQ(rig.Text(), Join({"a", "a", "b", "b"}));
}

TEST(LineTools, EveryToolKeepsTheLineBreakFormat)
{
    struct Tool {
        const char* name;
        std::function<void(TSyntMemoCore*)> run;
    } tools[] = {
        {"sort", [](TSyntMemoCore* c) { c->SortLines(true, false, 0, -1, 0); }},
        {"move up", [](TSyntMemoCore* c) { c->SetCaretPos(TCaretPos{0, 3}); c->MoveSelLines(true); }},
        {"move down", [](TSyntMemoCore* c) { c->SetCaretPos(TCaretPos{0, 2}); c->MoveSelLines(false); }},
        {"duplicate", [](TSyntMemoCore* c) { c->DuplicateLine(3); }},
        {"comment", [](TSyntMemoCore* c) { c->LineComments(true, 0, -1); }},
        {"align", [](TSyntMemoCore* c) { c->AlignTokens(0, 3); }},
        {"align at", [](TSyntMemoCore* c) { c->AlignLines({QStringLiteral("=")}, false, 0, 3); }},
        {"untab", [](TSyntMemoCore* c) { c->UnTabText(0, -1); }},
        {"trailing", [](TSyntMemoCore* c) { c->RemoveTrailingBlanks(true); }},
        {"indent", [](TSyntMemoCore* c) { c->IndentLines(0, 3, 2, 0, false); }},
        {"new line", [](TSyntMemoCore* c) { c->SetCaretPos(TCaretPos{1, 0}); c->InsertNewLine(0, false, false); }},
    };
    for (const char* lineBreak : {"\n", "\r"}) {
        const TTextFormat format = QString::fromUtf8(lineBreak) == QLatin1String("\n") ? tfNL : tfCR;
        for (const Tool& tool : tools) {
            // Each tool gets a fresh rig, so a wrong break is blamed on the tool that wrote it.
            // The text has a trailing blank, a tab, uneven columns and a last line without a
            // break, to give the tools something to change.
            CommentRig rig(Join({"c = 1 ", "a\t= 22", "bb = 3", "d"}, lineBreak));
            rig->Lines()->TextFormat = format;
            tool.run(rig.core.get());
            const QString text = rig->Text();
            // Looking for the foreign character is enough: in an LF text a stray CR shows up
            // whether it came alone or as part of a CRLF pair, and likewise the other way round.
            const QChar other = format == tfNL ? QLatin1Char('\r') : QLatin1Char('\n');
            EXPECT_FALSE(text.contains(other)) << tool.name << " " << (format == tfNL ? "LF" : "CR");
        }
    }
}

TEST(LineTools, TokenColumnsKeepEveryCharacter)
{
    // Each column is padded to its widest token, with one blank between columns. In the second
    // case "a" is padded to the width of "bb" and "1" to that of "22", longer runs of blanks
    // shrink to one, and both lines take the first line's indent of two.
    struct Case {
        QString text;
        QString after;
    } cases[] = {
        {Join({"a = 1", "bb = 22"}), Join({"a  = 1", "bb = 22"})},
        {Join({"  a=1;", "bb   =  22 ; x"}), Join({"  a  = 1  ; ", "  bb = 22 ; x"})},
        // "@" and "#" are no tokens of the lexer: they stay with the token before them.
        {Join({"a @= 1", "bbb = 2#"}), Join({"a @ = 1", "bbb = 2#"})},
    };
    for (const Case& c : cases) {
        FoldRig rig(c.text);
        rig->AlignTokens(0, 1);
        EXPECT_EQ(rig->Text(), c.after) << c.text.toStdString();
    }
}

TEST(LineTools, TokenColumnsStopAtATokenRunningInFromTheLineAbove)
{
    FoldRig rig(QString(), false);
    rig.lexer.AddToken(4, QStringLiteral("/\\*[\\s\\S]*?\\*/"), nullptr);
    const QString text = Join({"a = /* one", "two */ b = 1", "cc = 2"});
    rig->SetText(text);
    rig->SetSyntaxAnalyzer(rig.lexer.lexer);
    rig.Analyse();
    rig->AlignTokens(0, 2);
    EXPECT_EQ(rig->Text(), text);
    // Leaving the text alone also means leaving no undo step, which comparing the texts alone
    // would not reveal.
    EXPECT_TRUE(rig->Lines()->UndoList().isEmpty());

    rig->SetReadOnly(true);
    rig->AlignTokens(1, 2);
    EXPECT_EQ(rig->Text(), text);
}

TEST(LineTools, AligningAtAToken)
{
    // With byFirst off, each "=" moves to the rightmost column found, 5 in "bbbb = 2", so "a" gets
    // three more blanks. With it on, the first line's column 2 is the goal; the others are past it
    // already and nothing moves. A line without the token is left alone in both.
    struct Case {
        bool byFirst;
        QString after;
    } cases[] = {
        {false, Join({"a    = 1", "bbbb = 2", "none", "cc:  = 3"})},
        {true, Join({"a = 1", "bbbb = 2", "none", "cc:= 3"})},
    };
    for (const Case& c : cases) {
        EditRig rig(Join({"a = 1", "bbbb = 2", "none", "cc:= 3"}));
        rig->AlignLines({QStringLiteral("="), QStringLiteral(":=")}, c.byFirst, 0, 3);
        EXPECT_EQ(rig.Text(), c.after) << c.byFirst;
    }
    EditRig sel(Join({"x = 1", "yyy = 2"}));
    sel->SelectAll();
    // The tokens come as text, one to a line. The break after "=" must not spoil the match: "="
    // still moves from column 2 to column 4.
    sel->AlignSelectedLines(QStringLiteral("=\r\n"), false);
    EXPECT_EQ(sel.Text(), Join({"x   = 1", "yyy = 2"}));
}

TEST(LineTools, TabsBecomeTheBlanksTheyShowAsAndColumnsStay)
{
    // The tab starts at column 2 and reaches to column 4, so it becomes two blanks. The result of
    // the call is the number of tabs replaced.
    EditRig stop(QStringLiteral("ab\tc"));
    EXPECT_EQ(stop->UnTabText(0, -1), 1);
    EXPECT_EQ(stop.Text(), QStringLiteral("ab  c"));

    const QString texts[] = {QStringLiteral("\ta\tbc\td\r\n\t\tx"), QStringLiteral("abcd\te\tf"),
                             QStringLiteral("a\r\n x\t\ty\tz")};
    for (bool zeroTabs : {false, true}) {
        for (const QString& text : texts) {
            EditRig rig(text);
            if (zeroTabs)
                rig->SetOptionsEx(rig->OptionsEx() | soAllowZeroTab);
            // Where every other character stands before and after.
            auto columns = [&] {
                // Tabs and blanks are left out because the conversion changes their number. Every
                // other character is noted with its line and visible column, which must be equal
                // before and after even though its index in the string shifts.
                QStringList out;
                for (int line = 0; line < rig->LineCount(); ++line) {
                    const QString s = rig->Lines()->Get(line);
                    for (int i = 0; i < s.size(); ++i)
                        if (s[i] != QLatin1Char('\t') && s[i] != QLatin1Char(' '))
                            out << QStringLiteral("%1@%2,%3").arg(s[i]).arg(line).arg(rig->LinesPosToLogX(s, i));
                }
                return out;
            };
            const QStringList before = columns();
            const int tabs = int(text.count(QLatin1Char('\t')));
            EXPECT_EQ(rig->UnTabText(1, -1), tabs);
            EXPECT_FALSE(rig.Text().contains(QLatin1Char('\t')));
            EXPECT_EQ(columns(), before) << text.toStdString() << " zero " << zeroTabs;
        }
    }
}

TEST(LineTools, CommandRowsFollowTheirTests)
{
    CommentRig rig(Join({"a", "b", "c"}));
    // With no selection and the caret on the first line, sorting (562) has no two lines to work on
    // and moving up (566) has nowhere to go, while moving down (567) is possible.
    struct Case {
        int command;
        bool enabled;
    } cases[] = {{339, true}, {340, true}, {350, true}, {351, true}, {360, true},  {365, true},
                 {560, true}, {561, true}, {562, false}, {565, false}, {566, false}, {567, true},
                 {568, true}};
    for (const Case& c : cases)
        EXPECT_EQ(rig->IsCommandEnabled(c.command), c.enabled) << c.command;
    rig->SetReadOnly(true);
    // Only commands that were enabled above are listed, so each one shows that read-only turned it
    // off. 562, 565 and 566 were off before and would prove nothing.
    for (int command : {339, 340, 350, 351, 360, 365, 560, 561, 567})
        EXPECT_FALSE(rig->IsCommandEnabled(command)) << command;

    // Without a line comment, and on a line with no word at the caret.
    EditRig plain(QStringLiteral("a  b"));
    // Column 2 lies between the two blanks and touches neither word; at column 1 or 3 the caret
    // would be next to one.
    plain.Caret(2);
    EXPECT_FALSE(plain->IsCommandEnabled(560));
    EXPECT_FALSE(plain->IsCommandEnabled(360));
}

TEST(LineTools, CaseAndIndentCommands)
{
    EditRig rig(QStringLiteral("foo bar"));
    // Column 5 is the "a" of "bar": the first command changes that whole word and leaves "foo"
    // alone, the next one flips just this letter back.
    rig.Caret(5);
    rig->ExecCommand(360);  // the word at the caret
    EXPECT_EQ(rig.Text(), QStringLiteral("foo BAR"));
    rig->ExecCommand(368);  // the character at the caret
    EXPECT_EQ(rig.Text(), QStringLiteral("foo BaR"));
    rig->SelectAll();
    // Capitalising also lowers the rest of each word: the "R" left in "BaR" becomes small.
    rig->ExecCommand(363);
    EXPECT_EQ(rig.Text(), QStringLiteral("Foo Bar"));

    rig->SetBlockIndent(3);
    rig->ExecCommand(350);
    EXPECT_EQ(rig.Text(), QStringLiteral("   Foo Bar"));
    rig->ExecCommand(351);
    EXPECT_EQ(rig.Text(), QStringLiteral("Foo Bar"));
}

TEST(LineTools, ARefusedDeletionLeavesTheLinesAsTheyWere)
{
    // The host refuses every deletion: the new lines must not land beside the old ones.
    struct Tool {
        const char* name;
        std::function<void(TSyntMemoCore*)> run;
    } tools[] = {
        {"sort", [](TSyntMemoCore* c) { c->SortLines(true, false, 0, -1, 0); }},
        {"move", [](TSyntMemoCore* c) { c->SetCaretPos(TCaretPos{0, 1}); c->MoveSelLines(true); }},
        {"align", [](TSyntMemoCore* c) { c->AlignTokens(0, 2); }},
    };
    for (const Tool& tool : tools) {
        // Each tool would change this text if allowed: sorting puts "cc = 1" last, the move swaps
        // the first two lines, and aligning pads "a" and "b" to the width of "cc".
        const QString text = Join({"cc = 1", "a = 22", "b = 3"});
        FoldRig rig(text);
        // Accept is passed by reference, and setting it to false vetoes the deletion. A tool that
        // replaces lines has to notice this and skip its insertion as well.
        rig->OnBeforeDelete = [](TSyntMemoCore*, int&, int&, bool& Accept) { Accept = false; };
        tool.run(rig.core.get());
        EXPECT_EQ(rig->Text(), text) << tool.name;
    }
}
