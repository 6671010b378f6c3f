// The keys a user presses in a document's editor inside the main window: a menu key that
// also starts the editor's key sequences, Tab and Ctrl+Tab, keyboard macros given keys in
// the key map, and the automatic parameter hint under its setting.

#include "app/tests/DocumentAreaRig.h"
#include "editing/commands/KeyMapping.h"
#include "editing/popups/ecParamCompletion.h"
#include "editor/ecSyntMemo.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_library.h"
#include "platform/Action.h"
#include "platform/SettingsStore.h"
#include "platform/testing/FileBytes.h"
#include "storage/database/LumConfig.h"

#include <QFileDialog>
#include <QTest>
#include <QTimer>

namespace {

// Sends synthetic key presses to documents open in a shown, active main window and checks what the
// editor or the window makes of them. Tests get each document from document(), which writes a
// file, opens it and passes it to focus(), so that the keys have a focused editor and the actions
// are current; both return nullptr on failure, which the tests check before going on. Nothing
// waits for real time: the key sequence wait and the hint timers are fired by hand. One derived
// rig adds macro keys to the shared key map and takes them out again, another runs the pending
// hint timers.
struct EditorKeysRig : DocumentAreaRig {
    void SetUp() override
    {
        // The base set-up has to come first: the lines below already use its window and services.
        DocumentAreaRig::SetUp();
        // The settings the documents read are the window's, as in the program.
        services.config = window->Config();
        window->SyntaxManager->LoadFromFile(QStringLiteral(TALDRIX_SOURCE_DATA "/LexLib.lxl"));
        window->TrybZakladkowy = true;
        window->resize(900, 600);
        window->show();
        window->activateWindow();
        // An editor can hold the focus only in an active window. A fatal failure in SetUp makes
        // GoogleTest skip the test body, so no test runs without this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // A document holding `text`, its editor focused and the window's actions up to date.
    TfOkno* document(const QString& name, const QByteArray& text)
    {
        const QString path = dir.filePath(name);
        writeBytes(path, text);
        window->OtworzPliki({path});
        // Relies on the file just opened becoming the active document. With no active document the
        // cast gives nullptr, which focus() hands on to the test.
        return focus(qobject_cast<TfOkno*>(window->ActiveOkno()));
    }
    TfOkno* focus(TfOkno* okno)
    {
        if (!okno)
            return nullptr;
        // The document comes to the front before its editor is focused, since an editor on a
        // hidden page cannot hold the focus.
        window->SetActiveDocument(okno);
        okno->Edytor->setFocus();
        if (!QTest::qWaitFor([okno] { return okno->Edytor->hasFocus(); }, 5000))
            return nullptr;
        // Done after the focus has moved, so that the actions are worked out for this document and
        // not for the one before.
        window->ActionList->UpdateActions();
        return okno;
    }
    // How many times the open-file dialog was shown.
    int openDialogs()
    {
        // A dialog is recognised by its window title in the rig's record of what was asked. The
        // count covers the whole test, so a test that opens several compares two readings.
        const QString title = host().OpenDialog()->windowTitle();
        return int(std::count_if(asked.begin(), asked.end(), [&](const Asked& a) { return a.heading == title; }));
    }
    static QString text(TfOkno* okno) { return okno->Edytor->Text(); }
    // The editor's wait for the key after the first key of a key sequence.
    static QTimer* sequenceTimer(TCustomSyntaxMemo* memo) { return memo->findChild<QTimer*>(QStringLiteral("SequenceTimer")); }
    // The wait runs out.
    static void runOut(QTimer* timer)
    {
        // Stopping a timer does not fire it, and timeout is a private signal, so it is raised by
        // name. The stop comes first, which leaves the timer inactive and unable to fire a second
        // time.
        timer->stop();
        QMetaObject::invokeMethod(timer, "timeout");
    }
};

// ---- a menu key that starts key sequences ----

using MenuKeysReachEditor = EditorKeysRig;

// Ctrl+O is both a menu shortcut and the first key of three sequences, so the press is held back
// until the next key decides. A key that completes a sequence sets the selection mode and opens no
// dialog; any other key, or none, opens the dialog, and such a key still has its own effect.
TEST_F(MenuKeysReachEditor, CtrlOWaitsForTheSelectionKeysAndOtherwiseOpensAFile)
{
    struct Case {
        const char* name;
        int next;  // 0: the wait runs out
        Qt::KeyboardModifiers modifiers;
        TSyntSelectionMode mode;  // after the keys
        int dialogs;
        const char* text;  // afterwards
        int caretColumn;
    };
    const Case cases[] = {
        {"then K: normal selection", Qt::Key_K, Qt::NoModifier, msNormal, 0, "abc", 1},
        {"then C: column selection", Qt::Key_C, Qt::NoModifier, msColumn, 0, "abc", 1},
        {"then L: line selection", Qt::Key_L, Qt::NoModifier, msLine, 0, "abc", 1},
        {"then nothing for a second", 0, Qt::NoModifier, msNone, 1, "abc", 1},
        {"then x: the file dialog, and x is typed", Qt::Key_X, Qt::NoModifier, msNone, 1, "axbc", 2},
        {"then Right: the file dialog, and the caret moves", Qt::Key_Right, Qt::NoModifier, msNone, 1, "abc", 2},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own file, ctrl-o-1.txt to ctrl-o-6.txt, so a selection mode set by
        // one case is not carried into the next.
        TfOkno* okno = document(QStringLiteral("ctrl-o-%1.txt").arg(++n), "abc");
        ASSERT_NE(okno, nullptr);
        TCustomSyntaxMemo* memo = okno->Edytor;
        // The caret stands between a and b. Typing x there gives "axbc" with the caret on 2, Right
        // alone also moves it to 2, and a completed sequence leaves it on 1.
        memo->Core()->SetCaretPos(TCaretPos{1, 0});
        const int before = openDialogs();

        QTest::keyClick(memo, Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(openDialogs(), before) << "the key waits for the next one";
        QTimer* wait = sequenceTimer(memo);
        ASSERT_TRUE(wait && wait->isActive());
        EXPECT_EQ(wait->interval(), 1000);
        if (c.next)
            QTest::keyClick(memo, Qt::Key(c.next), c.modifiers);
        else
            runOut(wait);
        // However the wait ended, it must be over; a wait still running could open the dialog
        // later.
        EXPECT_FALSE(wait->isActive());
        EXPECT_EQ(openDialogs() - before, c.dialogs);
        EXPECT_EQ(memo->Core()->SelectMode(), c.mode);
        EXPECT_EQ(text(okno), QString::fromLatin1(c.text));
        EXPECT_EQ(memo->Core()->CaretPos().X, c.caretColumn);
    }
}

// Ctrl+O followed by K in time would set a selection mode. Once the wait has run out the sequence
// is forgotten, so the same K is plain typing: the caret was not moved, and "abc" becomes "kabc".
TEST_F(MenuKeysReachEditor, AfterTheWaitRanOutALateKeyIsAKeyOfItsOwn)
{
    TfOkno* okno = document(QStringLiteral("late.txt"), "abc");
    ASSERT_NE(okno, nullptr);
    QTest::keyClick(okno->Edytor, Qt::Key_O, Qt::ControlModifier);
    ASSERT_NE(sequenceTimer(okno->Edytor), nullptr);
    runOut(sequenceTimer(okno->Edytor));
    EXPECT_EQ(openDialogs(), 1);
    QTest::keyClick(okno->Edytor, Qt::Key_K);
    EXPECT_EQ(okno->Edytor->Core()->SelectMode(), msNone);
    EXPECT_EQ(text(okno), QStringLiteral("kabc"));
}

TEST_F(MenuKeysReachEditor, TabIndentsShiftTabUnindentsCtrlTabSwitchesDocuments)
{
    // a.txt is opened last and so is the active one. With two documents, Ctrl+Tab leads from it
    // round to b.txt.
    TfOkno* other = document(QStringLiteral("b.txt"), "other");
    TfOkno* okno = document(QStringLiteral("a.txt"), "one\ntwo");
    ASSERT_NE(other, nullptr);
    ASSERT_NE(okno, nullptr);
    TCustomSyntaxMemo* memo = okno->Edytor;
    // With both lines selected, Tab has to indent each of them and not replace the selection.
    memo->Core()->SelectAll();

    QTest::keyClick(memo, Qt::Key_Tab);
    // The width and kind of the indentation are left open: each line must still end with its word,
    // and the first must have gained something in front.
    const QStringList indented = text(okno).split(u'\n');
    ASSERT_EQ(indented.size(), 2);
    EXPECT_NE(indented[0], QStringLiteral("one"));
    EXPECT_TRUE(indented[0].endsWith(QStringLiteral("one")) && indented[1].endsWith(QStringLiteral("two")))
        << qPrintable(text(okno));
    EXPECT_TRUE(memo->hasFocus());
    EXPECT_EQ(window->ActiveOkno(), okno);

    // Qt reports Shift+Tab as Key_Backtab, so that is the key to send, here and with Ctrl below.
    QTest::keyClick(memo, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(text(okno), QStringLiteral("one\ntwo")) << "Shift+Tab unindents";
    EXPECT_TRUE(memo->hasFocus()) << "the focus stays in the editor";
    EXPECT_EQ(window->ActiveOkno(), okno);

    QTest::keyClick(memo, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window->ActiveOkno(), other) << "Ctrl+Tab: the next document";
    ASSERT_NE(focus(other), nullptr);
    QTest::keyClick(other->Edytor, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->ActiveOkno(), okno) << "Ctrl+Shift+Tab: the previous document";
    // Switching documents must not leave a tab character in either text.
    EXPECT_EQ(text(okno), QStringLiteral("one\ntwo"));
    EXPECT_EQ(text(other), QStringLiteral("other"));
}

TEST_F(MenuKeysReachEditor, CtrlTabPressedAgainAndAgainWalksEveryDocumentInTurn)
{
    // Each press goes to whatever has the focus after the one before, as the keyboard does;
    // documents in windows (the program's default) and in tabs alike.
    for (const bool tabs : {false, true}) {
        SCOPED_TRACE(tabs ? "tabs" : "windows");
        window->TrybZakladkowy = tabs;
        // The two rounds use different names, wa.txt and ta.txt for example, so a document of the
        // first round cannot pass for one of the second.
        const QString prefix = tabs ? QStringLiteral("t") : QStringLiteral("w");
        QStringList names, seen;
        for (const char* name : {"a", "b", "c"}) {
            names << prefix + QString::fromLatin1(name) + QStringLiteral(".txt");
            ASSERT_NE(document(names.back(), name), nullptr);
        }
        // The third document is active at the start, so the first press wraps round to the first
        // one. Six presses make two full rounds: a, b, c, a, b, c.
        for (int i = 0; i < 6; ++i) {
            QWidget* target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr);
            QTest::keyClick(target, Qt::Key_Tab, Qt::ControlModifier);
            // Lets the focus change settle before the next turn asks which widget has it.
            QCoreApplication::processEvents();
            auto* active = qobject_cast<TfOkno*>(window->ActiveOkno());
            seen << (active ? QFileInfo(active->FileName()).fileName() : QStringLiteral("-"));
        }
        EXPECT_EQ(seen, (QStringList{names[0], names[1], names[2], names[0], names[1], names[2]}));
        // Leaves no documents behind, so the next round walks through its own three only.
        window->acZamknijWszystkieExecute();
    }
}

// ---- keyboard macros ----

struct MacroPlays : EditorKeysRig {
    // A copy of the default key map, which is shared by whatever runs in this process.
    TSyntKeyMapping saved;
    void SetUp() override
    {
        EditorKeysRig::SetUp();
        // What the user sets in "Customize Key Mapping".
        saved.Assign(DefaultKeyMapping());
        // The copy is taken before this loop; taken after it, the restored map would keep these
        // keys. As the test uses them, 570 records, 571 stops, 572 cancels and 573 plays.
        for (const auto& [command, key] : {std::pair{570, u"Shift+Ctrl+F10"}, std::pair{571, u"Shift+Ctrl+F11"},
                                           std::pair{572, u"Shift+Ctrl+F12"}, std::pair{573, u"Shift+Ctrl+F9"}})
            DefaultKeyMapping()->CommandByID(command)->KeyStrokes()->AddDbl(TextToShortCut(key));
    }
    void TearDown() override
    {
        // Puts the shared map back, so that later tests do not see the macro keys.
        DefaultKeyMapping()->Assign(&saved);
        EditorKeysRig::TearDown();
    }
    void press(TfOkno* okno, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(okno->Edytor, key, modifiers);
    }
    static constexpr Qt::KeyboardModifiers kShiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;
};

TEST_F(MacroPlays, RecordedKeysPlayAgainAndACancelledRecordingKeepsTheMacro)
{
    TfOkno* okno = document(QStringLiteral("macro.txt"), "a\nb\nc\nd\ne");
    ASSERT_NE(okno, nullptr);
    // Column 1 and not 0, so that the recorded Home has work to do: it brings the text to the
    // start of the line.
    okno->Edytor->Core()->SetCaretPos(TCaretPos{1, 0});

    press(okno, Qt::Key_F10, kShiftCtrl);  // record
    press(okno, Qt::Key_Home);
    QTest::keyClicks(okno->Edytor, QStringLiteral("# "));
    press(okno, Qt::Key_Down);
    press(okno, Qt::Key_F11, kShiftCtrl);  // stop
    ASSERT_EQ(text(okno), QStringLiteral("# a\nb\nc\nd\ne"));

    press(okno, Qt::Key_F9, kShiftCtrl);  // play
    press(okno, Qt::Key_F9, kShiftCtrl);
    EXPECT_EQ(text(okno), QStringLiteral("# a\n# b\n# c\nd\ne"));
    EXPECT_EQ(okno->Edytor->Core()->CaretPos().Y, 3);

    // A recording cancelled halfway leaves the last macro as it was.
    press(okno, Qt::Key_F10, kShiftCtrl);
    QTest::keyClicks(okno->Edytor, QStringLiteral("x"));
    press(okno, Qt::Key_F12, kShiftCtrl);  // cancel
    // The column in which the x landed is not assumed. The expected text is built from the line as
    // it now is, with only the macro's "# " put in front.
    QStringList lines = text(okno).split(u'\n');
    ASSERT_TRUE(lines[3].contains(u'x'));
    press(okno, Qt::Key_F9, kShiftCtrl);
    lines[3].prepend(QStringLiteral("# "));
    EXPECT_EQ(text(okno), lines.join(u'\n')) << "the x is not played";
}

// ---- the parameter hint ----

struct AutoHintsSetting : EditorKeysRig {
    // Runs whatever the typing has set off.
    static void runTimers(TfOkno* okno)
    {
        // The order matters: the second timer is looked at after the first handler has run, so a
        // wait started by that handler is run out too.
        if (okno->RunAutoHint->isActive())
            okno->Completion().RunAutoHintTimer();
        if (okno->ParamCompletion()->Timer()->isActive())
            okno->ParamCompletion()->TimerExpired();
    }
};

TEST_F(AutoHintsSetting, TheBracketOpensTheHintOnlyWhenTheSettingIsOn)
{
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        // Written before the document is opened, so the setting already holds when its editor is
        // created.
        window->Config()->SetValueBool(QStringLiteral("Automat"), QStringLiteral("ShowAutoHints"), on);
        TfOkno* okno = document(on ? QStringLiteral("on.php") : QStringLiteral("off.php"),
                                "<?php\nfunction policz($ile, $razy) {}\n\n");
        ASSERT_NE(okno, nullptr);
        okno->Edytor->Core()->SetCaretPos(TCaretPos{0, 2});
        // Finishes the analysis before any typing, so the result does not depend on how far it had
        // got by itself.
        if (TClientSyntAnalyzer* analysis = okno->Edytor->Core()->SyntObj())
            analysis->CompleteAnalysis();
        // The language at the caret is known once the caret rested for a moment.
        okno->TimerRefreshTag = 17;
        okno->TimerRefreshTimer();
        // Without PHP recognised at the caret, a missing hint would say nothing about the setting,
        // so the test stops here.
        ASSERT_EQ(okno->fSyntaxLocal, QStringLiteral("php"));
        QTest::keyClicks(okno->Edytor, QStringLiteral("policz("));
        runTimers(okno);
        EXPECT_EQ(okno->ParamCompletion()->Visible(), on);

        // Asked for, the hint opens whatever the setting says.
        okno->ParamCompletion()->CloseUp(false);
        QTest::keyClick(okno->Edytor, Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
        runTimers(okno);
        EXPECT_TRUE(okno->ParamCompletion()->Visible());
        okno->ParamCompletion()->CloseUp(false);
    }
}

}  // namespace
