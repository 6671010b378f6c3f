// Keys in the editor control: what the key map binds runs a command and types nothing,
// everything else types its text as commands 341 and 342; plug-ins and the incremental
// search take keys first; window shortcuts win except Delete; Tab follows the tab mode;
// the mouse cursor hides while typing.

#include "editing/commands/KeyQueue.h"
#include "editor/tests/InputRig.h"
#include "platform/ExceptionReport.h"
#include "platform/Exception.h"
#include "platform/ShortCut.h"

#include <QAction>
#include <QCursor>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Key code and text are passed separately, so a test can send text that belongs to no key (key 0)
// or a key whose text differs from what it would normally type. sendEvent delivers before it
// returns, so the events can live on the stack and the caller can check the result at once.
void Press(QWidget* Target, int Key, Qt::KeyboardModifiers Mods, const QString& Text)
{
    QKeyEvent press(QEvent::KeyPress, Key, Mods, Text);
    QApplication::sendEvent(Target, &press);
    QKeyEvent release(QEvent::KeyRelease, Key, Mods, Text);
    QApplication::sendEvent(Target, &release);
}

// One key press and the commands it must run, in order and in the form RecordingCore writes them.
// An empty list means that the key neither ran a command nor typed.
struct KeyCase {
    const char* what;
    int key;
    Qt::KeyboardModifiers mods;
    QString text;
    QStringList calls;
};

// A client that answers every key as the test says, counting what it was offered.
class KeyPlugIn : public QObject, public IecSyntMemoPlugIn {
public:
    // Must be set before the first key arrives, since calling an empty std::function throws.
    std::function<bool(quint16)> answer;
    QList<quint16> offered;
    bool KeyDownHook(quint16 ShortCut) override
    {
        // Noted before the answer is asked for, so a key whose answer throws still counts as
        // offered.
        offered << ShortCut;
        return answer(ShortCut);
    }
    bool MouseDownHook(Qt::MouseButton, Qt::KeyboardModifiers, int, int) override { return false; }
    void CursorHook(int, int, Qt::KeyboardModifiers, Qt::CursorShape&) override {}
};

}  // namespace

TEST(KeyboardInput, BoundKeysRunTheirCommandAndTypeNothingOtherKeysTypeTheirText)
{
    const QString lWithStroke = QStringLiteral("ł");
    // One character, but two UTF-16 units in the QString. Command 341 carries a single QChar and
    // could not hold both, so the table expects 342 with the whole string.
    const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80");
    const KeyCase cases[] = {
        {"a letter", Qt::Key_A, Qt::NoModifier, "a", {"341:a"}},
        {"a capital", Qt::Key_A, Qt::ShiftModifier, "A", {"341:A"}},
        {"Left is command 1", Qt::Key_Left, Qt::NoModifier, "", {"1"}},
        {"Ctrl+A selects all, no character", Qt::Key_A, Qt::ControlModifier, "\x01", {"306"}},
        {"Enter breaks the line and types no CR", Qt::Key_Return, Qt::NoModifier, "\r", {"339"}},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", {"331"}},
        {"Tab is the editor's", Qt::Key_Tab, Qt::NoModifier, "\t", {"352"}},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, "", {"332"}},
        // Keys without a shortcut value of their own still type.
        {"l with stroke from AltGr", 0, Qt::NoModifier, lWithStroke, {"341:" + lWithStroke}},
        {"an unknown key", Qt::Key_unknown, Qt::NoModifier, lWithStroke, {"341:" + lWithStroke}},
        {"a dead key types nothing yet", Qt::Key_Dead_Acute, Qt::NoModifier, "", {}},
        {"a character of two units goes in whole", 0, Qt::NoModifier, grin, {"342:" + grin}},
        {"several characters at once", 0, Qt::NoModifier, "ab", {"341:a", "341:b"}},
        // With Ctrl or Alt a key never types, whatever text the platform gives it.
        {"an unbound Ctrl key, control code", Qt::Key_Q, Qt::ControlModifier, "\x11", {}},
        {"an unbound Ctrl key, plain letter", Qt::Key_Q, Qt::ControlModifier, "q", {}},
        {"an unbound Alt key", Qt::Key_Q, Qt::AltModifier, "q", {}},
        {"a bare control character", 0, Qt::NoModifier, "\x07", {}},
    };
    for (const KeyCase& c : cases) {
        // Each row gets an editor of its own, so its list of calls starts empty and no pending
        // first stroke or text is left over from the row before.
        RecordingMemo memo;
        Press(&memo, c.key, c.mods, c.text);
        EXPECT_EQ(memo.core->calls, c.calls) << c.what;
    }
}

TEST(KeyboardInput, TwoKeyStrokesCompleteOnTheSecondKey)
{
    RecordingMemo memo;
    memo.core->KeyQueue()->SetMaxInterval(0);  // no clock in the test
    QTest::keyClick(&memo, Qt::Key_O, Qt::ControlModifier);
    // The first stroke has to be remembered between the two clicks. If it were lost, this K would
    // be an ordinary letter and the list would hold "341:k" instead of 374.
    QTest::keyClick(&memo, Qt::Key_K);
    // Ctrl+O alone is nothing; with K after it, normal selection mode. K types nothing.
    EXPECT_EQ(memo.core->calls, QStringList{"374"});
}

TEST(KeyboardInput, PlugInsAreOfferedTheKeyInTurnAndOneThatTakesItEndsIt)
{
    RecordingMemo memo;
    KeyPlugIn first;
    KeyPlugIn second;
    // Takes B alone. The value compared is that of the key, not of the character: a plain B is
    // offered as 'B' although its text is the lower-case "b".
    first.answer = [](quint16 sc) { return sc == MakeShortCut('B'); };
    second.answer = [](quint16) { return false; };
    // Clients are asked in the order they were added. A is refused by both, so both record it and
    // it is typed; B is taken by the first, so the second never sees it.
    memo.core->AddClient(&first);
    memo.core->AddClient(&second);

    QTest::keyClick(&memo, Qt::Key_A, Qt::NoModifier);
    QTest::keyClick(&memo, Qt::Key_B, Qt::NoModifier);
    EXPECT_EQ(memo.core->calls, QStringList{"341:a"});  // b taken: neither typed nor run
    EXPECT_EQ(first.offered, (QList<quint16>{'A', 'B'}));
    EXPECT_EQ(second.offered, QList<quint16>{'A'});

    // A hook that fails is reported, and its key is not typed behind its back.
    QStringList reports;
    // The handler is global and captures a local list by reference, so the previous one must be
    // put back before the test ends.
    const auto previous = SetExceptionReportHandler([&](const QString& m) { reports << m; });
    // The exception must not come out of keyClick: its message goes to the report handler, and the
    // key counts as dealt with, so no "341:c" joins the list.
    first.answer = [](quint16) -> bool { throw Exception(QStringLiteral("plug-in broke")); };
    QTest::keyClick(&memo, Qt::Key_C, Qt::NoModifier);
    SetExceptionReportHandler(previous);
    EXPECT_EQ(reports, QStringList{"plug-in broke"});
    EXPECT_EQ(memo.core->calls, QStringList{"341:a"});
    EXPECT_EQ(memo.Text(), QStringLiteral("a"));
}

TEST(KeyboardInput, KeyHandlersCanSwallowAKeyOrItsCharacter)
{
    RecordingMemo memo;
    // The key comes by reference, and setting it to 0 drops it before the key map is asked.
    // Without that, Left would add "1" to the calls.
    memo.OnKeyDown = [](TCustomSyntaxMemo*, quint16& key, Qt::KeyboardModifiers) {
        if (key == VirtualKey::Left)
            key = 0;
    };
    // Runs on the character about to be typed, also by reference. A null QChar drops it and any
    // other value replaces it: x gives nothing, y becomes Y and arrives as "341:Y".
    memo.OnKeyPress = [](TCustomSyntaxMemo*, QChar& c) {
        if (c == QLatin1Char('x'))
            c = QChar();
        else
            c = c.toUpper();
    };
    QTest::keyClick(&memo, Qt::Key_Left);
    QTest::keyClick(&memo, Qt::Key_X);
    QTest::keyClick(&memo, Qt::Key_Y);
    EXPECT_EQ(memo.core->calls, QStringList{"341:Y"});
}

TEST(KeyboardInput, IncrementalSearchTakesTheTypedCharactersAndBackspace)
{
    RecordingMemo memo;
    memo.SetText(QStringLiteral("abc abd"));
    memo.show();
    memo.core->IncSearchStart(0);
    // Without a running search the keys below would be typed into the text, and the later checks
    // would say nothing about searching.
    ASSERT_TRUE(memo.core->IncSearching());
    QTest::keyClicks(&memo, QStringLiteral("abd"));
    EXPECT_EQ(memo.core->IncSearchStr(), QStringLiteral("abd"));
    // "ab" already matches at offset 0, but the d fits only the second word, at offsets 4 to 6, so
    // the caret ends up behind it at 7.
    EXPECT_EQ(memo.core->CaretStrPos(), 7);
    // Shortens the search string by its last character instead of running command 331 on the text.
    QTest::keyClick(&memo, Qt::Key_Backspace);
    EXPECT_EQ(memo.core->IncSearchStr(), QStringLiteral("ab"));
    // Shift and the blank keep the search going; Escape ends it and does nothing else.
    QTest::keyClick(&memo, Qt::Key_Shift);
    EXPECT_TRUE(memo.core->IncSearching());
    QTest::keyClick(&memo, Qt::Key_Escape);
    EXPECT_FALSE(memo.core->IncSearching());
    // Covers all the keys since the search began: letters, Backspace, Shift and Escape were used
    // up before any command could run.
    EXPECT_TRUE(memo.core->calls.isEmpty());
    EXPECT_EQ(memo.Text(), QStringLiteral("abc abd"));
}

TEST(KeyboardInput, WindowShortcutsWinOverTheKeyMapExceptDelete)
{
    QWidget window;
    // The layout, both fields and the actions have the window as parent, which deletes them; none
    // may be deleted here.
    auto* layout = new QVBoxLayout(&window);
    auto* memo = new RecordingMemo(&window);
    auto* field = new QLineEdit(&window);
    layout->addWidget(memo);
    layout->addWidget(field);
    int deletes = 0;
    int selects = 0;
    auto* remove = new QAction(&window);
    remove->setShortcut(QKeySequence(Qt::Key_Delete));
    QObject::connect(remove, &QAction::triggered, [&] { ++deletes; });
    auto* selectAll = new QAction(&window);
    selectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    QObject::connect(selectAll, &QAction::triggered, [&] { ++selects; });
    window.addAction(remove);
    window.addAction(selectAll);
    window.show();
    window.activateWindow();
    // Qt matches shortcuts against the active window, so without this wait Ctrl+A might miss its
    // action and reach the key map.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    memo->setFocus();

    // keyClick offers the key to Qt's shortcuts before delivering it, which the plain sendEvent in
    // Press does not, so this test has to use keyClick.
    QTest::keyClick(memo, Qt::Key_Delete);
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    // Delete ran 332 in the editor although an action claims it. Ctrl+A, which is 306 in the key
    // map, is absent because its action took it.
    EXPECT_EQ(memo->core->calls, QStringList{"332"});
    EXPECT_EQ(deletes, 0);
    EXPECT_EQ(selects, 1);

    // Tab moves on only in dialog mode.
    QTest::keyClick(memo, Qt::Key_Tab);
    EXPECT_TRUE(memo->hasFocus());
    EXPECT_EQ(memo->core->calls, (QStringList{"332", "352"}));
    // From here Tab must leave the editor without running 352, so the list stays as it was and the
    // focus goes to the line edit.
    memo->SetTabMode(tmDialog);
    QTest::keyClick(memo, Qt::Key_Tab);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(memo->core->calls, (QStringList{"332", "352"}));
}

TEST(KeyboardInput, TypingHidesTheMouseCursorOverTheTextUntilTheMouseMoves)
{
    RecordingMemo memo;
    memo.resize(300, 200);
    memo.show();
    QWidget* view = memo.viewport();
    const Qt::CursorShape normal = view->cursor().shape();
    const QPoint inText(150, 50);
    QCursor::setPos(view->mapToGlobal(inText));
    // Some platforms refuse to move the pointer. The checks below depend on it being over the
    // text, so the test stops here instead of failing misleadingly later.
    ASSERT_EQ(view->mapFromGlobal(QCursor::pos()), inText) << "the platform cannot place the mouse";

    QTest::keyClick(&memo, Qt::Key_A);
    EXPECT_EQ(view->cursor().shape(), normal) << "only with soHideCursorOnType";

    memo.SetOptions(memo.Options() | soHideCursorOnType);
    QTest::keyClick(&memo, Qt::Key_B);
    EXPECT_EQ(view->cursor().shape(), Qt::BlankCursor);
    // Shift alone asks the mouse code again; that is not a move of the mouse.
    QTest::keyClick(&memo, Qt::Key_Shift);
    EXPECT_EQ(view->cursor().shape(), Qt::BlankCursor);
    // The local position is 3 pixels from where the pointer was put, so this counts as a real
    // move, unlike the repeated query after Shift.
    QMouseEvent move(QEvent::MouseMove, QPointF(inText + QPoint(3, 0)), QPointF(view->mapToGlobal(inText)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    EXPECT_EQ(view->cursor().shape(), normal);

    // Over the gutter the cursor stays.
    QCursor::setPos(view->mapToGlobal(QPoint(memo.core->Margin().left() - 1, 50)));
    QTest::keyClick(&memo, Qt::Key_C);
    EXPECT_EQ(view->cursor().shape(), normal);
}

TEST(KeyboardInput, FocusSelectsAllWithAutoSelectAndLosingItEndsTheIncrementalSearch)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* memo = new RecordingMemo(&window);
    auto* field = new QLineEdit(&window);
    layout->addWidget(memo);
    layout->addWidget(field);
    memo->SetText(QStringLiteral("abc"));
    memo->SetOptions(memo->Options() | soAutoSelect);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Showing the window may already have focused the editor, and setFocus on a focused widget
    // does nothing. Going through the line edit first makes the next call a real gain of focus.
    field->setFocus();
    memo->setFocus();
    EXPECT_EQ(memo->core->SelLength(), 3);

    memo->core->IncSearchStart(0);
    ASSERT_TRUE(memo->core->IncSearching());
    field->setFocus();
    EXPECT_FALSE(memo->core->IncSearching());
}

TEST(KeyboardInput, KeysEditTheTextThroughTheCommandTable)
{
    // The plain editor with its own core, so the commands really edit instead of being recorded.
    TSyntaxMemo memo;
    memo.resize(300, 150);
    memo.show();
    const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80");
    // The line break at the end gives a second, empty line for Down to reach.
    memo.SetText(QStringLiteral("ab\r\n"));
    QTest::keyClick(&memo, Qt::Key_Down);
    QTest::keyClicks(&memo, QStringLiteral("cd"));
    QTest::keyClick(&memo, Qt::Key_Backspace);
    Press(&memo, 0, Qt::NoModifier, QStringLiteral("ł"));
    Press(&memo, 0, Qt::NoModifier, grin);
    QTest::keyClick(&memo, Qt::Key_Home);
    QTest::keyClick(&memo, Qt::Key_X);
    // Typing "cd" and Backspace leave "c", the two presses add their characters behind it, and
    // Home puts the x in front.
    EXPECT_EQ(memo.LinesStrings(), (QStringList{"ab", "xcł" + grin}));

    memo.SetReadOnly(true);
    QTest::keyClick(&memo, Qt::Key_Y);
    // The caret stands after the x, so in a writable editor this would remove the c.
    QTest::keyClick(&memo, Qt::Key_Delete);
    EXPECT_EQ(memo.LinesStrings(), (QStringList{"ab", "xcł" + grin}));
}
