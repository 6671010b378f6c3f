// Indenting and unindenting lines, indent strings and widths, letter case of spans and of
// the selection, and stripping trailing blanks; each through the editing primitives.
#include "editor/tests/EditRig.h"

#include <gtest/gtest.h>

namespace {

// Joins the lines with CR LF and puts no break after the last. Each break counts as two characters
// in the positions used below, so after "ab" the next line starts at 4.
QString Crlf(std::initializer_list<const char*> Lines)
{
    QStringList out;
    for (const char* l : Lines)
        out << QString::fromUtf8(l);
    return out.join(QStringLiteral("\r\n"));
}

}  // namespace

TEST(IndentTest, IndentAddsColumnsBeforeTheFirstLetterAndLeavesEmptyLines)
{
    // An empty line and a line of blanks are treated differently: the first stays empty, the
    // second grows from 4 to 6 spaces.
    EditRig rig(Crlf({"ab", "", "    ", "  cd"}));
    rig->SetTabMode(tmSpaces);
    rig->IndentLines(0, 3, 2, 0, false);
    EXPECT_EQ(rig.Text(), Crlf({"  ab", "", "      ", "    cd"}));
    // The whole indent is one undo step.
    rig->Undo();
    EXPECT_EQ(rig.Text(), Crlf({"ab", "", "    ", "  cd"}));
}

TEST(IndentTest, UnindentKeepsAlignmentUnlessBreakAlign)
{
    // The lines start at columns 2, 6 and 8 and are to move left by 4. Keeping alignment, all move
    // by the 2 that the shallowest line can give, ending at 0, 4 and 6. Breaking it, each gives
    // what it has up to 4, ending at 0, 2 and 4.
    struct Case {
        bool breakAlign;
        QString after;
    } cases[] = {
        {false, Crlf({"x", "    y", "      z"})},
        {true, Crlf({"x", "  y", "    z"})},
    };
    for (const Case& c : cases) {
        EditRig rig(Crlf({"  x", "      y", "        z"}));
        rig->IndentLines(0, 2, -4, 0, c.breakAlign);
        EXPECT_EQ(rig.Text(), c.after) << c.breakAlign;
    }
}

TEST(IndentTest, UnindentWithAnUnindentedLineChangesNothing)
{
    EditRig rig(Crlf({"    a", "b", "    c"}));
    // "b" starts at column 0 and so limits the shift of the whole span to nothing, although the
    // other lines could give 2.
    rig->IndentLines(0, 2, -2, 0, false);
    EXPECT_EQ(rig.Text(), Crlf({"    a", "b", "    c"}));
    // Nothing may be recorded either; an edit that left the text equal would still fail here.
    EXPECT_TRUE(rig.Records().isEmpty());
    // A span of blank lines has nothing to unindent either.
    EditRig blanks(Crlf({"  ", "   "}));
    blanks->IndentLines(0, 1, -2, 0, false);
    EXPECT_EQ(blanks.Text(), Crlf({"  ", "   "}));
}

TEST(IndentTest, ShiftSelectionMovesTheSelectionWithTheText)
{
    EditRig rig(Crlf({"ab", "cd", "ef"}));
    // "b\r\nc" selected: lines 0 and 1 shift, line 2 stays.
    rig->SetSelection(1, 4, false);
    rig->ShiftSelection(2, true);
    EXPECT_EQ(rig.Text(), Crlf({"  ab", "  cd", "ef"}));
    // The selection still starts at "b" and ends after "c", so it takes in the two spaces added
    // before "c" and grows from 4 characters to 6.
    EXPECT_EQ(rig->SelText(), QStringLiteral("b\r\n  c"));

    // In a read-only editor the same call leaves the text as the first shift made it.
    rig->SetReadOnly(true);
    rig->ShiftSelection(2, true);
    EXPECT_EQ(rig.Text(), Crlf({"  ab", "  cd", "ef"}));
}

TEST(IndentTest, SelectionEndingAtALineStartLeavesThatLine)
{
    EditRig rig(Crlf({"ab", "cd", "ef"}));
    rig->SetSelection(0, 4, false);  // "ab\r\n": up to the start of line 1
    // Starting at -1, a line number that no call can mean, shows that both are really written. The
    // return value is the number of lines.
    int first = -1;
    int last = -1;
    EXPECT_EQ(rig->GetSelectedLines(first, last), 1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
}

TEST(IndentTest, IndentStringsAndWidths)
{
    EditRig rig;
    rig->SetOptions(rig->Options() | soOptimalFill);
    rig->SetTabMode(tmTabChar);
    // With tabs 4 wide, 10 columns are two tabs and two spaces. Three columns do not reach a tab
    // stop and stay spaces.
    EXPECT_EQ(rig->GetIndentString(10, false), QStringLiteral("\t\t  "));
    EXPECT_EQ(rig->GetIndentString(3, false), QStringLiteral("   "));
    // True as the second argument asks for spaces even in tab mode.
    EXPECT_EQ(rig->GetIndentString(10, true), QString(10, QLatin1Char(' ')));
    rig->SetTabMode(tmSpaces);
    EXPECT_EQ(rig->GetIndentString(8, false), QString(8, QLatin1Char(' ')));

    // The indent is the display column of the first character that is not blank: in " \tx" the
    // space takes column 0 and the tab runs on to column 4. A string without such a character
    // answers -1, which keeps it apart from "x" with its indent of 0.
    struct Case {
        const char* s;
        int indent;
    } cases[] = {{" \tx", 4}, {"", -1}, {" \t ", -1}, {"x", 0}, {"   x y", 3}, {"\t\tx", 8}};
    for (const Case& c : cases)
        EXPECT_EQ(rig->StringIndent(QString::fromUtf8(c.s)), c.indent) << c.s;
}

TEST(IndentTest, IndentWithTabsUsesOptimalFill)
{
    EditRig rig(Crlf({"\tx", "  y"}));
    rig->SetOptions(rig->Options() | soOptimalFill);
    rig->SetTabMode(tmTabChar);
    rig->IndentLines(0, 1, 4, 0, false);
    // The first line goes from 4 columns to 8, two tabs. The second goes from 2 to 6, one tab and
    // two spaces.
    EXPECT_EQ(rig.Text(), Crlf({"\t\tx", "\t  y"}));
}

TEST(ChangeCaseTest, CasesOfASpan)
{
    // Positions and counts are in characters, not UTF-8 bytes: "Dzień" counts 5. Title case raises
    // a letter only where a word begins, and it looks at the text before the span to decide that.
    struct Case {
        const char* text;
        int pos;
        int count;
        TChangeCase oper;
        const char* after;
    } cases[] = {
        {"abc Dzień", 0, 9, ccUpper, "ABC DZIEŃ"},
        {"ABC DZIEŃ", 0, 9, ccLower, "abc dzień"},
        {"aBc", 0, 3, ccToggle, "AbC"},
        {"two words", 0, 9, ccTitle, "Two Words"},
        {"fooBAR", 3, 3, ccTitle, "foobar"},     // the word began before the span
        {"x ąb", 2, 2, ccTitle, "x Ąb"},
        {"aBC", 1, 2, ccNone, "aBC"},
    };
    for (const Case& c : cases) {
        EditRig rig(QString::fromUtf8(c.text));
        const bool changed = rig->ChangeCase(c.pos, c.count, c.oper);
        EXPECT_EQ(rig.Text(), QString::fromUtf8(c.after)) << c.text << " " << int(c.oper);
        // The answer must agree with the text, so a case that changes nothing, such as ccNone, has
        // to return false.
        EXPECT_EQ(changed, rig.Text() != QString::fromUtf8(c.text)) << c.text;
    }
}

TEST(ChangeCaseTest, NoChangeAnswersFalseAndRecordsNothing)
{
    EditRig rig(QStringLiteral("foobar"));
    EXPECT_FALSE(rig->ChangeCase(3, 3, ccTitle));  // "bar" stays lower inside the word
    EXPECT_FALSE(rig->ChangeCase(0, 6, ccLower));
    EXPECT_TRUE(rig.Records().isEmpty());
    EXPECT_TRUE(rig->ChangeCase(0, 3, ccUpper));
    // The single record also shows that the two refused calls above left none behind.
    EXPECT_EQ(rig.Records(), QStringList{QStringLiteral("foo>FOO@0")});
}

TEST(ChangeCaseTest, SelectionCaretAndColumnBlock)
{
    EditRig rig(QStringLiteral("abcd"));
    rig.Caret(1);
    rig->SelChangeCase(ccUpper);  // the character at the caret
    EXPECT_EQ(rig.Text(), QStringLiteral("aBcd"));
    EXPECT_EQ(rig.CaretPos(), 1);

    // The selection covers "cd" while the caret remains at 1, outside it. Changing the case must
    // then follow the selection and not the character at the caret, and leave both where they
    // were.
    rig->SetSelection(2, 2, true);
    rig->SelChangeCase(ccUpper);
    EXPECT_EQ(rig.Text(), QStringLiteral("aBCD"));
    EXPECT_EQ(rig->SelStart(), 2);
    EXPECT_EQ(rig->SelLength(), 2);
    EXPECT_EQ(rig.CaretPos(), 1);

    EditRig column(Crlf({"abcd", "e", "fghi"}));
    column->SetOptions(column->Options() | soEnableBlockSel);
    column->SetSelRect(QRect(QPoint(1, 0), QPoint(3, 2)));  // columns 1 and 2 of lines 0..2
    const QRect block = column->SelRect();
    column->SelChangeCase(ccUpper);
    EXPECT_EQ(column.Text(), Crlf({"aBCd", "e", "fGHi"}));
    EXPECT_EQ(column->SelRect(), block);
    column->Undo();
    EXPECT_EQ(column.Text(), Crlf({"abcd", "e", "fghi"}));
}

TEST(TrailingBlanksTest, StripsEveryLineAndKeepsTheLineBreaks)
{
    // CR LF, LF and a lone CR each come through unchanged, a line of one blank becomes empty, and
    // a blank between letters stays.
    struct Case {
        QString text;
        QString after;
    } cases[] = {
        {QStringLiteral("a  \r\nb\t\r\n \r\nc"), QStringLiteral("a\r\nb\r\n\r\nc")},
        {QStringLiteral("a \nb \n"), QStringLiteral("a\nb\n")},
        {QStringLiteral("a \rb"), QStringLiteral("a\rb")},
        {QStringLiteral("a b"), QStringLiteral("a b")},
    };
    for (const Case& c : cases) {
        EditRig rig(c.text);
        rig->RemoveTrailingBlanks(true);
        EXPECT_EQ(rig.Text(), c.after) << c.text.toStdString();
        // One undo brings back the blanks of all lines. For "a b", where nothing was stripped, it
        // must leave the text as it is.
        rig->Undo();
        EXPECT_EQ(rig.Text(), c.text);
    }
}

TEST(TrailingBlanksTest, WithoutUndoNothingIsLeftToUndo)
{
    EditRig rig(QStringLiteral("a  \r\nb "));
    rig.Caret(0);
    rig->InsertText(QStringLiteral("x"));
    // Makes sure there is a step to lose; otherwise the last check would hold without the strip
    // having done anything.
    ASSERT_TRUE(rig->CanUndo());
    // The earlier insertion stays in the text but its undo step goes as well, not only that of the
    // strip.
    rig->RemoveTrailingBlanks(false);
    EXPECT_EQ(rig.Text(), QStringLiteral("xa\r\nb"));
    EXPECT_FALSE(rig->CanUndo());
}

TEST(TrailingBlanksTest, ProtectedBlanksAndTheHostsVetoStay)
{
    // "a  |b  |" with the blanks of the first line protected.
    EditRig rig(QStringLiteral("a  \r\nb  "));
    rig.Protect(1, 3);
    rig->RemoveTrailingBlanks(true);
    // A refusal on one line does not stop the others from being stripped.
    EXPECT_EQ(rig.Text(), QStringLiteral("a  \r\nb"));

    EditRig vetoed(QStringLiteral("a  \r\nb  "));
    vetoed->OnBeforeDelete = [](TSyntMemoCore*, int& Pos, int&, bool& Accept) { Accept = Pos > 3; };
    vetoed->RemoveTrailingBlanks(true);
    EXPECT_EQ(vetoed.Text(), QStringLiteral("a  \r\nb"));

    EditRig readOnly(QStringLiteral("a  "));
    readOnly->SetReadOnly(true);
    readOnly->RemoveTrailingBlanks(true);
    EXPECT_EQ(readOnly.Text(), QStringLiteral("a  "));
}
