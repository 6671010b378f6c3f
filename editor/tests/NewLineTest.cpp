// Breaking lines: the break in the document's format, the indent of the new line, the
// closing texts of open blocks, and the commands (Enter, the soft break, the break that
// leaves the caret).
#include "editor/tests/EditRig.h"
#include "editor/tests/FoldRig.h"

#include <gtest/gtest.h>

namespace {

// The brace lexer whose blocks close with "}" when Enter is pressed inside them.
struct CloseRig : FoldRig {
    explicit CloseRig(const QString& text, TAutoCloseMode mode = acmCloseOpened) : FoldRig(text, false)
    {
        lexer.open->SetAutoCloseMode(mode);
        lexer.open->SetAutoCloseText(QStringLiteral("}"));
        core->SetSyntaxAnalyzer(lexer.lexer);
        Analyse();
    }
};

}  // namespace

TEST(NewLine, BreaksFollowTheDocumentsFormat)
{
    struct Case {
        TTextFormat format;
        int command;
        const char* after;
    } cases[] = {
        {tfDefault, 339, "ab\r\ncd"}, {tfDefault, 343, "ab\ncd"}, {tfCR_NL, 339, "ab\r\ncd"},
        {tfNL, 339, "ab\ncd"},        {tfNL, 343, "ab\ncd"},      {tfCR, 339, "ab\rcd"},
    };
    for (const Case& c : cases) {
        EditRig rig(QStringLiteral("abcd"));
        rig->Lines()->TextFormat = c.format;
        rig.Caret(2);
        rig->ExecCommand(c.command);
        EXPECT_EQ(rig.Text(), QString::fromUtf8(c.after)) << int(c.format) << " " << c.command;
        EXPECT_EQ(rig->CaretPos(), (TCaretPos{0, 1}));
    }
}

TEST(NewLine, EnterIndentsLikeTheNearestLineTheCaretIsNotLeftOf)
{
    struct Case {
        const char* text;
        TCaretPos caret;
        const char* after;
        TCaretPos caretAfter;
    } cases[] = {
        {"    ab", {6, 0}, "    ab\r\n    ", {4, 1}},
        // Left of the indent of its own line: the line above decides.
        {"  a\r\n      b", {4, 1}, "  a\r\n    \r\n    b", {2, 2}},
        {"\r\n  x", {0, 1}, "\r\n\r\n  x", {0, 2}},
    };
    for (const Case& c : cases) {
        EditRig rig(QString::fromUtf8(c.text));
        rig->SetOptions(rig->Options() | soAutoIndentMode);
        rig->SetCaretPos(c.caret);
        rig->ExecCommand(339);
        EXPECT_EQ(rig.Text(), QString::fromUtf8(c.after)) << c.text;
        EXPECT_EQ(rig->CaretPos(), c.caretAfter) << c.text;
    }
    // Without automatic indent the new line starts at column 0.
    EditRig plain(QStringLiteral("    ab"));
    plain->SetOptions(plain->Options() & ~TSyntaxMemoOptions(soAutoIndentMode));
    plain.Caret(6);
    plain->ExecCommand(339);
    EXPECT_EQ(plain.Text(), QStringLiteral("    ab\r\n"));
}

TEST(NewLine, BreakThatLeavesTheCaretAndReadOnlyText)
{
    EditRig rig(QStringLiteral("abcd"));
    rig.Caret(2);
    rig->ExecCommand(340);
    EXPECT_EQ(rig.Text(), QStringLiteral("ab\r\ncd"));
    EXPECT_EQ(rig.CaretPos(), 2);
    rig->Undo();
    EXPECT_EQ(rig.Text(), QStringLiteral("abcd"));

    rig->SetReadOnly(true);
    rig->InsertNewLine(0, false, false);
    EXPECT_EQ(rig.Text(), QStringLiteral("abcd"));
    EditRig single(QStringLiteral("ab"));
    single->SetMultiLine(false);
    single->InsertNewLine(0, false, false);
    EXPECT_EQ(single.Text(), QStringLiteral("ab"));
}

TEST(NewLine, EnterInAnOpenBlockAddsItsClosingText)
{
    CloseRig rig(QStringLiteral("  f {"));
    rig->SetCaretPos(TCaretPos{5, 0});
    rig->ExecCommand(339);
    EXPECT_EQ(rig->Text(), QStringLiteral("  f {\r\n    \r\n  }"));
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{4, 1}));
    // One undo step takes it all back.
    rig->Undo();
    EXPECT_EQ(rig->Text(), QStringLiteral("  f {"));
}

TEST(NewLine, NoClosingTextInsideATokenOrWithoutOpenBlocks)
{
    struct Case {
        QString text;
        TCaretPos caret;
        QString after;
    } cases[] = {
        {QStringLiteral("{ abcd"), {4, 0}, QStringLiteral("{ ab\r\ncd")},        // inside "abcd"
        {QStringLiteral("{ x }"), {5, 0}, QStringLiteral("{ x }\r\n")},          // closed already
        {QStringLiteral("a {"), {0, 0}, QStringLiteral("\r\na {")},              // before the block
    };
    for (const Case& c : cases) {
        CloseRig rig(c.text);
        rig->SetCaretPos(c.caret);
        rig->InsertNewLine(0, false, false);
        EXPECT_EQ(rig->Text(), c.after) << c.text.toStdString();
    }
    CloseRig disabled(QStringLiteral("{"), acmDisabled);
    disabled->SetCaretPos(TCaretPos{1, 0});
    disabled->InsertNewLine(0, false, false);
    EXPECT_EQ(disabled->Text(), QStringLiteral("{\r\n"));

    CloseRig off(QStringLiteral("{"));
    off->SetOptionsEx(off->OptionsEx() | soDisableAutoClose);
    off->SetCaretPos(TCaretPos{1, 0});
    off->InsertNewLine(0, false, false);
    EXPECT_EQ(off->Text(), QStringLiteral("{\r\n"));
}

TEST(NewLine, NestedBlocksCloseOneOrAll)
{
    // Only blocks opened on the caret's line are closed: one, or with the option all of
    // them; a block left open on an earlier line stays open either way.
    struct Case {
        QString text;
        TCaretPos caret;
        bool multi;
        QString after;
    } cases[] = {
        {QStringLiteral("{\n  {"), {3, 1}, false, QStringLiteral("{\n  {\n    \n  }")},
        {QStringLiteral("{\n  {"), {3, 1}, true, QStringLiteral("{\n  {\n    \n  }")},
        {QStringLiteral("{ {"), {3, 0}, false, QStringLiteral("{ {\n  \n}")},
        {QStringLiteral("{ {"), {3, 0}, true, QStringLiteral("{ {\n  \n}\n}")},
    };
    for (const Case& c : cases) {
        CloseRig rig(c.text);
        rig->Lines()->TextFormat = tfNL;
        if (c.multi)
            rig->SetOptionsEx(rig->OptionsEx() | soMultiAutoClose);
        rig->SetCaretPos(c.caret);
        rig->InsertNewLine(0, false, false);
        EXPECT_EQ(rig->Text(), c.after) << c.text.toStdString() << " " << c.multi;
    }
}

TEST(NewLine, AnUnfinishedAnalysisIsCompletedFirst)
{
    CloseRig rig(QStringLiteral("x"));
    rig->SetCaretPos(TCaretPos{1, 0});
    rig->InsertText(QStringLiteral(" {"));  // the analysis is not finished after the edit
    ASSERT_FALSE(rig->SyntObj()->IsFinished());
    rig->InsertNewLine(0, false, false);
    EXPECT_EQ(rig->Text(), QStringLiteral("x {\r\n  \r\n}"));
}
