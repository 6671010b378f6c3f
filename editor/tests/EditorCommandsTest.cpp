// Running commands: who sees a command and in which order, the enabled test, the plain
// commands (typing, deleting, tabs, modes, the one-off RTF copy, go to line) and the
// services the find and print commands drive.
#include "editing/commands/KeyMapping.h"
#include "editor/tests/EditRig.h"
#include "editor/testing/FakeEditorDialogs.h"
#include "editor/testing/FakeEditorServices.h"
#include "engine/ecSyntAnal_clients.h"
#include "platform/Exception.h"
#include "platform/testing/FakeClipboard.h"

#include <gtest/gtest.h>

namespace {

// A client taking part in commands; every call lands in the shared log with its name.
class RecordingHook : public QObject, public IecCommandHook {
public:
    // The log is held by reference, so the list must outlive the hook.
    RecordingHook(QString name, QStringList& log) : FName(std::move(name)), FLog(log) {}
    bool handleBefore = false;
    bool handleAfter = false;
    bool throwBefore = false;
    std::optional<bool> enable;

    void BeforeExecute(int Command, void*, bool& Handled) override
    {
        FLog << QStringLiteral("%1.Before(%2)").arg(FName).arg(Command);
        if (throwBefore)
            throw Exception(QStringLiteral("hook failed"));
        if (handleBefore)
            Handled = true;
    }
    void AfterExecute(int Command, void*, bool& Handled) override
    {
        FLog << QStringLiteral("%1.After(%2)").arg(FName).arg(Command);
        if (handleAfter)
            Handled = true;
    }
    void QueryEnabled(int Command, void*, bool& Enabled) override
    {
        FLog << QStringLiteral("%1.Query(%2)").arg(FName).arg(Command);
        if (enable)
            Enabled = *enable;
    }

private:
    QString FName;
    QStringList& FLog;
};

// The editor with two hooks, an event and a key map, all writing one log.
struct CommandRig : EditRig {
    // Declared ahead of the hooks, which bind a reference to it when they are built and are
    // destroyed before it.
    QStringList log;
    RecordingHook first{QStringLiteral("A"), log};
    RecordingHook second{QStringLiteral("B"), log};
    TSyntKeyMapping keys;

    explicit CommandRig(const QString& text = QStringLiteral("abc")) : EditRig(text)
    {
        core->AddClient(&first);
        core->AddClient(&second);
        core->SetKeyMapping(&keys);
        // Neither of the two handlers touches the handled flag, so a command goes on past them; a
        // test that wants a takeover puts its own handler in their place.
        core->OnExecuteCommand = [this](QObject*, int Command, void*, bool&) {
            log << QStringLiteral("Event(%1)").arg(Command);
        };
        keys.OnExecuteCommand = [this](QObject*, int Command, void*, bool&) {
            log << QStringLiteral("Keys(%1)").arg(Command);
        };
    }
    // The key map is a member here and dies before the EditRig base that has the core, so the core
    // has to let go of it first.
    ~CommandRig() { core->SetKeyMapping(nullptr); }
    // Runs a command and answers the log of what it passed through, queries left out.
    QStringList Run(int Command, void* Data = nullptr)
    {
        // Drops what was logged before this command. Running it also asks the hooks whether it is
        // enabled, hence the filter below.
        log.clear();
        core->ExecCommand(Command, Data);
        QStringList out;
        for (const QString& line : std::as_const(log))
            if (!line.contains(QStringLiteral("Query")))
                out << line;
        return out;
    }
};

// Command 341 takes a pointer to one character. It points at the parameter, which lives until the
// call returns.
void Type(EditRig& rig, QChar c) { rig->ExecCommand(341, &c); }

void TypeString(EditRig& rig, const QString& s)
{
    // The command takes a writable pointer, so the text is copied into a zero-terminated buffer of
    // its own. The size counts UTF-16 units, so a surrogate pair counts as two.
    std::u16string text(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()));
    rig->ExecCommand(342, text.data());
}

}  // namespace

// ---- who sees a command ------------------------------------------------------------------

TEST(EditorCommands, CommandPassesEventKeyMapBeforeAndAfterHooksInOrder)
{
    CommandRig rig;
    EXPECT_EQ(rig.Run(306), (QStringList{QStringLiteral("Event(306)"), QStringLiteral("Keys(306)"),
                                          QStringLiteral("A.Before(306)"), QStringLiteral("B.Before(306)"),
                                          QStringLiteral("A.After(306)"), QStringLiteral("B.After(306)")}));
    EXPECT_EQ(rig->SelLength(), 3);
}

TEST(EditorCommands, EachTakeoverStopsWhatFollowsIt)
{
    {
        CommandRig rig;
        rig->OnExecuteCommand = [&](QObject*, int, void*, bool& handled) {
            rig.log << QStringLiteral("Event");
            handled = true;
        };
        EXPECT_EQ(rig.Run(306), QStringList{QStringLiteral("Event")});
        EXPECT_EQ(rig->SelLength(), 0);
    }
    {
        CommandRig rig;
        rig.keys.OnExecuteCommand = [&](QObject*, int, void*, bool& handled) { handled = true; };
        EXPECT_EQ(rig.Run(306), QStringList{QStringLiteral("Event(306)")});
        EXPECT_EQ(rig->SelLength(), 0);
    }
    {
        // A hook taking the command over keeps every after notice away as well.
        CommandRig rig;
        rig.first.handleBefore = true;
        EXPECT_EQ(rig.Run(306), (QStringList{QStringLiteral("Event(306)"), QStringLiteral("Keys(306)"),
                                              QStringLiteral("A.Before(306)")}));
        EXPECT_EQ(rig->SelLength(), 0);
    }
    {
        CommandRig rig;
        // By the time of the after notices the command has run, so the selection is made all the
        // same; the flag just keeps the notice from B.
        rig.first.handleAfter = true;
        const QStringList seen = rig.Run(306);
        EXPECT_TRUE(seen.contains(QStringLiteral("A.After(306)")));
        EXPECT_FALSE(seen.contains(QStringLiteral("B.After(306)")));
        EXPECT_EQ(rig->SelLength(), 3);
    }
}

TEST(EditorCommands, DisabledCommandReachesNobody)
{
    CommandRig rig;
    // B alone says no, and that is enough: neither the event nor the key map hears of the command.
    // The queries do take place, but Run leaves them out.
    rig.second.enable = false;
    EXPECT_TRUE(rig.Run(306).isEmpty());
    // Every hook is asked, in list order, and the event has the last word.
    rig.log.clear();
    rig->OnEnableCommand = [&](QObject*, int, void*, bool& enabled) {
        rig.log << QStringLiteral("OnEnable");
        enabled = true;
    };
    EXPECT_TRUE(rig->IsCommandEnabled(306));
    EXPECT_EQ(rig.log,
              (QStringList{QStringLiteral("A.Query(306)"), QStringLiteral("B.Query(306)"), QStringLiteral("OnEnable")}));
}

TEST(EditorCommands, NavigationNumbersAreAskedByTheirBase)
{
    CommandRig rig;
    rig.log.clear();
    // 203 belongs to the base command 3, and the hooks are asked about 3, so a hook that disables
    // 3 covers 203 too.
    rig->IsCommandEnabled(203);
    EXPECT_EQ(rig.log.first(), QStringLiteral("A.Query(3)"));
}

TEST(EditorCommands, UnknownNumberIsEnabledPassesEveryoneAndChangesNothing)
{
    CommandRig rig;
    EXPECT_TRUE(rig->IsCommandEnabled(9999));
    EXPECT_EQ(rig.Run(9999).size(), 6);
    EXPECT_EQ(rig.Text(), QStringLiteral("abc"));
    EXPECT_TRUE(rig.Records().isEmpty());
    // Numbers outside the rows are asked once more, with no data, before their row runs.
    rig.log.clear();
    rig->ExecCommand(640);
    EXPECT_EQ(rig.log.count(QStringLiteral("A.Query(640)")), 1);  // disabled: no marks, asked once
    // One mark is enough to enable 640. It is then asked about twice, by the general check and
    // again right before it runs, and removes the mark.
    rig->SetSearchMark(0, 1, false);
    rig.log.clear();
    rig->ExecCommand(640);
    EXPECT_EQ(rig.log.count(QStringLiteral("A.Query(640)")), 2);
    EXPECT_EQ(rig->SearchMarks()->Count(), 0);
}

TEST(EditorCommands, RaisingHookPropagatesAndLeavesEditorUsable)
{
    CommandRig rig;
    rig.first.throwBefore = true;
    EXPECT_THROW(rig->ExecCommand(306), Exception);
    EXPECT_EQ(rig->SelLength(), 0);
    rig.first.throwBefore = false;
    rig.Run(306);
    EXPECT_EQ(rig->SelLength(), 3);
}

TEST(EditorCommands, CommandsNeedingDataDoNothingWithout)
{
    CommandRig rig;
    // Without data these count as disabled, so they stop before the event and Run answers an empty
    // list.
    for (int command : {17, 117, 217, 341, 342}) {
        SCOPED_TRACE(command);
        EXPECT_FALSE(rig->IsCommandEnabled(command, nullptr));
        EXPECT_TRUE(rig.Run(command).isEmpty());
    }
    EXPECT_EQ(rig.Text(), QStringLiteral("abc"));
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{0, 0}));
}

// ---- typing -------------------------------------------------------------------------------

TEST(EditorCommands, TypedCharactersInsertReplaceAndReport)
{
    EditRig rig(QStringLiteral("abc"));
    QStringList seen;
    // The position is the one the character goes to, so the entries run from 1 to 5 here, with
    // none for the ignored character 9.
    rig->OnInsertChar = [&](TSyntMemoCore*, QChar c, int pos) { seen << QStringLiteral("%1@%2").arg(c).arg(pos); };
    rig.Caret(1);
    Type(rig, QLatin1Char('X'));
    EXPECT_EQ(rig.Text(), QStringLiteral("aXbc"));
    Type(rig, QChar(9));  // below 32: ignored, and not reported
    Type(rig, QChar(0x142));  // "ł"
    EXPECT_EQ(rig.Text(), QStringLiteral("aXłbc"));
    // From here a character replaces the one at the caret: Y takes the place of b at 3, Z that of
    // c at 4. That leaves the caret at 5, with nothing to replace.
    rig->SetReplaceMode(true);
    Type(rig, QLatin1Char('Y'));
    EXPECT_EQ(rig.Text(), QStringLiteral("aXłYc"));
    EXPECT_EQ(rig.CaretPos(), 4);
    Type(rig, QLatin1Char('Z'));
    Type(rig, QLatin1Char('!'));  // at the line end overwrite mode inserts
    EXPECT_EQ(rig.Text(), QStringLiteral("aXłYZ!"));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("X@1"), QStringLiteral("ł@2"), QStringLiteral("Y@3"),
                                 QStringLiteral("Z@4"), QStringLiteral("!@5")}));
}

TEST(EditorCommands, TypedStringGoesInAsOneUndoStep)
{
    EditRig rig(QStringLiteral("ab"));
    rig.Caret(1);
    TypeString(rig, QStringLiteral("x😀y"));  // a surrogate pair inside
    EXPECT_EQ(rig.Text(), QStringLiteral("ax😀yb"));
    // The pair counts as two units, so four went in after position 1: 1 + 4 = 5.
    EXPECT_EQ(rig.CaretPos(), 5);
    rig->ExecCommand(304);
    EXPECT_EQ(rig.Text(), QStringLiteral("ab"));
    rig->ExecCommand(305);
    EXPECT_EQ(rig.Text(), QStringLiteral("ax😀yb"));
}

TEST(EditorCommands, ReadOnlyTextRefusesTyping)
{
    EditRig rig(QStringLiteral("abc"));
    rig->SetReadOnly(true);
    // 341 is disabled without data anyway, so a real character is passed to make read-only the one
    // reason for the refusal.
    QChar c = QLatin1Char('x');
    for (int command : {341, 331, 332, 333, 352})
        EXPECT_FALSE(rig->IsCommandEnabled(command, &c)) << command;
    rig->ExecCommand(341, &c);
    EXPECT_EQ(rig.Text(), QStringLiteral("abc"));
}

// ---- deleting -----------------------------------------------------------------------------

TEST(EditorCommands, BackDeleteByPlace)
{
    struct Case {
        const char* name;
        const char* text;
        // Positions are column first, then line: {6, 1} is behind the six blanks of the second
        // line. Unindenting looks upwards for the nearest line indented less than the caret
        // column, so from 8 it stops at 4, the indent of the line above, and does not go on to 0.
        TCaretPos caret;
        bool unindent;
        const char* after;
        TCaretPos caretAfter;
    } cases[] = {
        {"joins the previous line", "ab\r\ncd", {0, 1}, true, "abcd", {2, 0}},
        {"one character", "abcd", {2, 0}, true, "acd", {1, 0}},
        {"unindents to the line above", "  a\r\n      b", {6, 1}, true, "  a\r\n  b", {2, 1}},
        {"past lines indented deeper", "a\r\n    b\r\n        c", {8, 2}, true, "a\r\n    b\r\n    c", {4, 2}},
        {"blank line counts as indented", "  a\r\n    ", {4, 1}, true, "  a\r\n  ", {2, 1}},
        {"to the margin without a lesser indent", "    a", {4, 0}, true, "a", {0, 0}},
        {"inside the blanks: one character", "  a\r\n      b", {4, 1}, true, "  a\r\n     b", {3, 1}},
        {"without the option: one character", "  a\r\n      b", {6, 1}, false, "  a\r\n     b", {5, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditRig rig(QString::fromUtf8(c.text));
        TSyntaxMemoOptions options = rig->Options();
        options.setFlag(soBackUnindent, c.unindent);
        rig->SetOptions(options);
        rig->SetCaretPos(c.caret);
        rig->ExecCommand(331);
        EXPECT_EQ(rig.Text(), QString::fromUtf8(c.after));
        EXPECT_EQ(rig->CaretPos(), c.caretAfter);
    }
}

TEST(EditorCommands, BackDeleteInVirtualSpaceOnlyMovesAndAtStartIsDisabled)
{
    EditRig rig(QStringLiteral("ab"));
    // Column 5 lies three columns past the end of "ab". The command steps back to 4 and neither
    // deletes a character nor fills the gap with blanks.
    rig->SetCaretPos({5, 0});
    rig->ExecCommand(331);
    EXPECT_EQ(rig.Text(), QStringLiteral("ab"));
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{4, 0}));
    rig->SetCaretPos({0, 0});
    EXPECT_FALSE(rig->IsCommandEnabled(331));
}

TEST(EditorCommands, WordRunDeletes)
{
    struct Case {
        int command;
        const char* text;
        // An offset into the text, in which a line break counts as two: in the last row 5 is the
        // start of "bar". 333 deletes forwards from there, 334 backwards.
        int caret;
        const char* after;
    } cases[] = {
        {333, "foo bar", 0, "bar"},        // the word and the blanks after it
        {333, "foo  \r\nbar", 3, "foobar"},  // blanks and line breaks together
        {333, "a+-b", 1, "ab"},            // a run of other characters
        {333, "abc", 2, "ab"},             // right before the last character
        {333, "abc", 3, "abc"},            // at the end: nothing
        {334, "foo bar", 7, "foo "},
        {334, "foo bar  ", 9, "foo "},     // blanks, then the word before them
        {334, "foo\r\nbar", 5, "foo\r\nbar"},  // a line break ends the run at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2@%3").arg(c.command).arg(QString::fromUtf8(c.text)).arg(c.caret).toStdString());
        EditRig rig(QString::fromUtf8(c.text));
        rig.Caret(c.caret);
        rig->ExecCommand(c.command);
        EXPECT_EQ(rig.Text(), QString::fromUtf8(c.after));
    }
}

TEST(EditorCommands, WordRunsFollowTheWordTest)
{
    EditRig rig(QStringLiteral("ab-cd ef"));
    // The handler changes the answer for the hyphen alone. With it "ab-cd" is one word and goes
    // with the blank after it; without it the run would end at the hyphen.
    rig->OnCheckChar = [](TSyntMemoCore*, char16_t c, bool& isWord) {
        if (c == u'-')
            isWord = true;
    };
    rig->ExecCommand(333);
    EXPECT_EQ(rig.Text(), QStringLiteral("ef"));
}

TEST(EditorCommands, LineDeletes)
{
    // 335 deletes from the line start to the caret, 336 from the caret to the line end, 337 the
    // line with its break and 338 the whole text. With one character right of the caret, 332 and
    // 336 come to the same result.
    struct Case {
        int command;
        TCaretPos caret;
        const char* after;
    } cases[] = {
        {332, {1, 0}, "a\r\ncd"},
        {332, {4, 0}, "ab  cd"},  // past the end: blanks up to the caret, then the join
        {335, {1, 1}, "ab\r\nd"},
        {336, {1, 0}, "a\r\ncd"},
        {337, {1, 0}, "cd"},
        {338, {1, 1}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EditRig rig(QStringLiteral("ab\r\ncd"));
        rig->SetCaretPos(c.caret);
        rig->ExecCommand(c.command);
        EXPECT_EQ(rig.Text(), QString::fromUtf8(c.after));
    }
}

// ---- tabs ---------------------------------------------------------------------------------

TEST(EditorCommands, TabByMode)
{
    // A smart tab goes to the next word start in a line above: "value" begins at 5, so from column
    // 1 four blanks go in. With no such start it falls back to the tab stop: from 1 to 4 is three
    // blanks. The dialog mode leaves the text alone.
    struct Case {
        TTabMode mode;
        const char* text;
        TCaretPos caret;
        const char* after;
    } cases[] = {
        {tmTabChar, "ab", {1, 0}, "a\tb"},
        {tmSpaces, "ab", {1, 0}, "a   b"},  // to the stop at 4
        {tmSmartTab, "int  value\r\nx", {1, 1}, "int  value\r\nx    "},  // under "value"
        {tmSmartTab, "a b\r\n\r\nx", {0, 2}, "a b\r\n\r\n  x"},  // skips the short line
        {tmSmartTab, "ab\r\nx", {1, 1}, "ab\r\nx   "},  // nothing above: the tab stop
        {tmDialog, "ab", {1, 0}, "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        EditRig rig(QString::fromUtf8(c.text));
        rig->SetTabMode(c.mode);
        rig->SetCaretPos(c.caret);
        rig->ExecCommand(352);
        EXPECT_EQ(rig.Text(), QString::fromUtf8(c.after));
    }
    EditRig rig(QStringLiteral("ab"));
    rig->ExecCommand(353);
    EXPECT_EQ(rig.Text(), QStringLiteral("\tab"));
}

// ---- modes and marks ----------------------------------------------------------------------

TEST(EditorCommands, OverwriteAndSelectionModes)
{
    EditRig rig(QStringLiteral("ab\r\ncd"));
    EXPECT_FALSE(rig->IsCommandEnabled(371));
    rig->ExecCommand(373);
    EXPECT_TRUE(rig->ReplaceMode());
    rig->ExecCommand(371);
    EXPECT_FALSE(rig->ReplaceMode());

    rig->SetCaretPos({1, 1});
    rig->ExecCommand(376);
    EXPECT_EQ(rig->SelectMode(), msLine);
    rig->ExecCommand(374);
    EXPECT_EQ(rig->SelectMode(), msNormal);
    rig->SetOptions(rig->Options() & ~TSyntaxMemoOptions(soEnableBlockSel));
    EXPECT_FALSE(rig->IsCommandEnabled(375));
}

TEST(EditorCommands, MarkedSelectionSpansMarkAndCaret)
{
    EditRig rig(QStringLiteral("abcdef"));
    rig->ExecCommand(378);  // nothing marked yet
    EXPECT_EQ(rig->SelLength(), 0);
    rig.Caret(4);
    // 377 keeps the caret position 4 as the mark. 378 then selects from the caret at 1 up to the
    // mark, a length of 4 - 1 = 3. The caret moves to the end of the selection, and the mark stays
    // set.
    rig->ExecCommand(377);
    rig.Caret(1);
    rig->ExecCommand(378);
    EXPECT_EQ(rig->SelStart(), 1);
    EXPECT_EQ(rig->SelLength(), 3);
    EXPECT_EQ(rig.CaretPos(), 4);
    EXPECT_EQ(rig->MarkedSelStart(), 4);
}

// ---- the one-off RTF copy -----------------------------------------------------------------

TEST(EditorCommands, RtfCopyLeavesOptionsAsTheyWereOnEveryPath)
{
    FakeClipboard clip;
    FakeEditorServices services;
    EditRig rig(QStringLiteral("abc"));
    rig->SetSelection(0, 2, false);
    const TSyntaxMemoOptions before = rig->Options();
    // 308 is an RTF copy for this one time, so it must not leave a trace in the options, which
    // decide how later copies are made.
    rig->ExecCommand(308);
    EXPECT_TRUE(services.calls.contains(QStringLiteral("Rtf: SaveToClipboard")));
    EXPECT_EQ(rig->Options(), before);

    // An exception on the way to the clipboard skips whatever comes after it, so the options have
    // to be put back on that path too.
    services.failClipboard = true;
    EXPECT_THROW(rig->ExecCommand(308), Exception);
    EXPECT_EQ(rig->Options(), before);

    // With the flag on from the start, simply clearing it after the copy would be wrong: the
    // former state must return.
    rig->SetOptions(before | soCopyAsRTF);
    EXPECT_THROW(rig->ExecCommand(308), Exception);
    EXPECT_TRUE(rig->Options().testFlag(soCopyAsRTF));
}

// ---- go to line and the services among the clients -----------------------------------------

TEST(EditorCommands, GotoLineMovesOnOkAndScrollsHomeEitherWay)
{
    FakeEditorDialogs dialogs;
    // Five lines, the last 200 characters wide so that there is something to scroll sideways.
    EditRig rig(EditRig::NumberedLines(4) + QStringLiteral("\r\n") + QString(200, QLatin1Char('x')));
    rig->SetCaretPos({0, 1});
    rig->SetScrollPosX(3);
    // If the scroll had not been taken, the 0 expected further down would prove nothing.
    ASSERT_EQ(rig->ScrollPosX(), 3);
    rig->ExecCommand(564);
    // The dialog is given line and column counted from 1: the caret {0, 1} arrives as 2:1. Its
    // preset answer leaves the caret alone, yet the view still scrolls back to 0.
    EXPECT_EQ(dialogs.calls, QStringList{QStringLiteral("GotoLine(2:1 of 5)")});
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{0, 1}));
    EXPECT_EQ(rig->ScrollPosX(), 0);
    EXPECT_TRUE(rig.host.calls.contains(QStringLiteral("SetFocus")));

    // The answer is line, then column, both from 1, so (4, 1) ends up as the caret {0, 3}.
    dialogs.gotoAnswer = std::make_pair(4, 1);
    rig->ExecCommand(564);
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{0, 3}));

    EditRig single(QStringLiteral("one line"));
    EXPECT_FALSE(single->IsCommandEnabled(564));
}

TEST(EditorCommands, FindCommandsRunOnTheListedDialog)
{
    EditRig rig(QStringLiteral("alpha beta"));
    EXPECT_FALSE(rig->IsCommandEnabled(600));
    FakeFindDialog find(false, QString());
    FakeFindDialog replace(true, QStringLiteral("x"));
    // The replace dialog is listed first, so a plain find that went to the first dialog in the
    // list would land on the wrong one.
    rig->AddClient(&replace);
    rig->AddClient(&find);
    EXPECT_TRUE(rig->IsCommandEnabled(600));
    EXPECT_FALSE(rig->IsCommandEnabled(601));  // the find dialog's text is empty
    rig->ExecCommand(600);
    rig->ExecCommand(611);
    rig->SetReadOnly(true);
    EXPECT_FALSE(rig->IsCommandEnabled(611));
    rig->SetReadOnly(false);
    EXPECT_EQ(find.calls, QStringList{QStringLiteral("Execute")});
    EXPECT_EQ(replace.calls, QStringList{QStringLiteral("FindNext")});

    // "beta" covers 6 to 10. 607 makes the word at the caret the text to find and puts the caret
    // behind it, at 10, so the search forward starts after this occurrence.
    rig.Caret(7);  // inside "beta"
    rig->ExecCommand(607);
    EXPECT_EQ(find.FindText(), QStringLiteral("beta"));
    EXPECT_EQ(rig.CaretPos(), 10);
    EXPECT_EQ(find.calls.last(), QStringLiteral("FindNext"));
    // With a selection, 608 takes the selected text, not the word around it, and moves to its
    // start, so the search backward begins before it.
    rig->SetSelection(0, 3, false);
    rig->ExecCommand(608);
    EXPECT_EQ(find.FindText(), QStringLiteral("alp"));
    EXPECT_EQ(rig.CaretPos(), 0);
    EXPECT_EQ(find.calls.last(), QStringLiteral("FindPrev"));
    rig->ExecCommand(603);
    EXPECT_EQ(find.calls.last(), QStringLiteral("FindAll"));
}

TEST(EditorCommands, PrintCommandsRunOnTheListedPrinter)
{
    FakeEditorDialogs dialogs;
    EditRig rig(QStringLiteral("abc"));
    EXPECT_FALSE(rig->IsCommandEnabled(632));
    FakePrinterClient printer;
    rig->AddClient(&printer);
    EXPECT_FALSE(rig->IsCommandEnabled(631));  // no selection
    // 630 turns PrintSelection off before it prints, so a setting left from an earlier selection
    // print can't cut the output short.
    rig->ExecCommand(630);
    // The preview is opened through the dialogs with the printer as its subject, which is why 632
    // is missing from the printer's calls.
    rig->ExecCommand(632);
    rig->ExecCommand(633);
    EXPECT_EQ(printer.calls,
              (QStringList{QStringLiteral("PrintSelection=false"), QStringLiteral("Print"), QStringLiteral("PageSetup")}));
    EXPECT_EQ(dialogs.calls, QStringList{QStringLiteral("Preview(printer)")});
}

TEST(EditorCommands, StandardEditActionsRunAndReportTheirCommands)
{
    EditRig rig(QStringLiteral("abc"));
    bool enabled = true;
    // The return value tells whether the editor takes the action up, the last argument whether it
    // can run now. With false as second argument even Copy is declined.
    EXPECT_FALSE(rig->UpdateAction(TStandardEditAction::Copy, false, enabled));
    EXPECT_TRUE(rig->UpdateAction(TStandardEditAction::Copy, true, enabled));
    EXPECT_FALSE(enabled);  // nothing selected
    EXPECT_FALSE(rig->ExecuteAction(TStandardEditAction::Other));
    EXPECT_TRUE(rig->ExecuteAction(TStandardEditAction::SelectAll));
    EXPECT_EQ(rig->SelLength(), 3);
    EXPECT_TRUE(rig->UpdateAction(TStandardEditAction::Copy, true, enabled));
    EXPECT_TRUE(enabled);
}

TEST(EditorCommands, SearchMarkJumpsWrapRound)
{
    EditRig rig(QStringLiteral("ab ab ab"));
    rig->SetOptionsEx(rig->OptionsEx() | soKeepSearchMarks);
    // The marks cover 0 to 2, 3 to 5 and 6 to 8. From 7 there is no later mark, so 641 wraps to 0.
    // From 1, 642 passes over the start of the mark the caret is in and wraps to 6.
    for (int at : {0, 3, 6})
        rig->SetSearchMark(at, 2, true);
    rig.Caret(7);  // inside the last mark
    rig->ExecCommand(641);
    EXPECT_EQ(rig.CaretPos(), 0);
    rig.Caret(1);  // inside the first mark
    rig->ExecCommand(642);
    EXPECT_EQ(rig.CaretPos(), 6);
    rig->ExecCommand(640);
    EXPECT_FALSE(rig->IsCommandEnabled(641));
}
