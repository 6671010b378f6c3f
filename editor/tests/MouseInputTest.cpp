// The mouse in the editor control (offscreen Qt events on its viewport): clicks, double,
// triple and fourth clicks, drags in the three selection modes, the gutter (fold buttons,
// objects, menus, line selection), staple and margin drags, the folded-text mark, the
// middle button, the drag scroll, cursors, cancelling, and points outside the text.

#include "editor/ecCollapsedRanges.h"
#include "editor/ecGutter.h"
#include "editor/ecGutterObjects.h"
#include "editor/ecHorzRuler.h"
#include "editor/ecOleDrag.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecTextMargins.h"
#include "engine/testing/AnalysisDoc.h"
#include "engine/testing/BraceLexer.h"
#include "platform/ImageList.h"
#include "platform/MenuItem.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Drives a real editor widget with mouse events sent to its viewport, then reads caret, selection,
// folds and cursor back from its core. Time comes from a clock the tests move by hand, so whether
// two clicks form a double click does not depend on the machine. Drags of text end in a replaced
// drag loop that only notes the text. Points come from the current layout, so a test takes them
// after it has scrolled or folded. Tests on folds, staples or tokens ask for an analysed text,
// which the constructor finishes before they start.
struct MouseRig {
    BraceLexer lexer;
    TSyntaxMemo memo;
    // Milliseconds. Only Click moves it on; Press, Release, Move and Drag leave it alone, so tests
    // add 1000 where the next press must not join an earlier click.
    quint32 now = 100000;
    // The texts of the drags that started; none was dropped anywhere.
    QStringList dragged;
    // The loop that was in place before this rig; the destructor puts it back.
    TDragLoop systemLoop;

    explicit MouseRig(const QString& text, bool analysed = false)
    {
        // The lambda holds this rig, so it must not stay installed after the rig is gone. It
        // returns at once with IgnoreAction, which tells the editor that nothing was dropped.
        systemLoop = SetDragLoop([this](std::unique_ptr<QMimeData> Data) {
            dragged << Data->text();
            return Qt::IgnoreAction;
        });
        memo.resize(420, 300);
        // Both hooks are set before the first event: with a limit of 400, clicks 50 apart belong
        // together and a step of 1000 separates them.
        core()->MouseClock = [this] { return now; };
        core()->DoubleClickTime = [] { return 400; };
        memo.SetText(text);
        if (analysed) {
            // The staple and the fold label belong to the lexer's block rule, so they are set
            // before the lexer is attached and the text analysed.
            lexer.open->SetDrawStaple(true);
            lexer.open->SetCollapseFmt(QStringLiteral("{...}"));
            memo.SetSyntaxAnalyzer(lexer.lexer);
            Analyse();
        }
    }
    ~MouseRig() { SetDragLoop(systemLoop); }
    // Kept apart from the constructor because ASSERT_TRUE returns from the function it stands in
    // and needs one that returns void. A failure here leaves only Analyse; the test itself goes
    // on.
    void Analyse()
    {
        TClientSyntAnalyzer* analysis = core()->SyntObj();
        analysis->CompleteAnalysis();
        ASSERT_TRUE(WaitFinishing(*analysis));
    }
    TSyntMemoCore* core() const { return memo.Core(); }
    QWidget* vp() const { return memo.viewport(); }
    int CharWidth() const { return core()->DefTextExt().width(); }
    // Inside the cell of a column, at mid height of its line.
    QPoint At(int column, int line) const
    {
        // One pixel right of the cell's edge and half a line down, so that rounding at a border
        // cannot turn the point into a neighbouring column or line.
        const QPoint p = core()->CaretToMouse(column, line);
        return p + QPoint(1, core()->LineHeight(line) / 2);
    }
    void Press(QPoint p, Qt::KeyboardModifiers mods = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(vp(), button, mods, p);
    }
    void Release(QPoint p, Qt::KeyboardModifiers mods = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(vp(), button, mods, p);
    }
    // Clicks follow each other 50 ms apart on the rig's clock.
    void Click(QPoint p, Qt::KeyboardModifiers mods = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        // Press and release share one time; the clock moves on afterwards, so two Click calls in a
        // row are a double click.
        QTest::mouseClick(vp(), button, mods, p);
        now += 50;
    }
    void Move(QPoint p, Qt::MouseButtons held = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        // Built by hand because QTest::mouseMove takes neither held buttons nor modifiers, and the
        // drags depend on both.
        QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(vp()->mapToGlobal(p)), Qt::NoButton, held, mods);
        QApplication::sendEvent(vp(), &move);
    }
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = {})
    {
        Press(from, mods);
        Move(to, Qt::LeftButton, mods);
        Release(to, mods);
    }
    int Offset(int column, int line) const { return core()->CaretPosToStrPos(TCaretPos{column, line}).Value(); }
};

// Four lines of 16, 16, 9 and 4 characters.
const QString kWords = QStringLiteral("alpha beta gamma\r\nsecond line here\r\nthird row\r\nlast");

// Notes each press offered to it and answers with take, so a test can let it claim the press. It
// changes the cursor only when a test has set one.
class RecordingPlugIn : public QObject, public IecSyntMemoPlugIn {
public:
    QStringList offered;
    bool take = false;
    // -1 is no Qt shape and stands for "leave the cursor as it is".
    Qt::CursorShape cursor = Qt::CursorShape(-1);
    bool KeyDownHook(quint16) override { return false; }
    bool MouseDownHook(Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y) override
    {
        // Qt numbers the left button 1 and the right 2, so a left press at 40,8 is noted as
        // "1@40,8".
        offered << QStringLiteral("%1@%2,%3").arg(int(Button)).arg(X).arg(Y);
        return take;
    }
    void CursorHook(int, int, Qt::KeyboardModifiers, Qt::CursorShape& Cursor) override
    {
        if (cursor != Qt::CursorShape(-1))
            Cursor = cursor;
    }
};

}  // namespace

// ---- clicks -----------------------------------------------------------------------------------

TEST(MouseInput, ClickPlacesCaretDoubleSelectsWordThirdSelectsLineFourthStartsOver)
{
    MouseRig rig(kWords);
    const QPoint inBeta = rig.At(7, 0);
    rig.Click(inBeta);
    EXPECT_EQ(rig.core()->CaretPos(), (TCaretPos{7, 0}));
    EXPECT_FALSE(rig.core()->HaveSelection());
    rig.Click(inBeta);
    EXPECT_EQ(rig.core()->SelText(), QStringLiteral("beta"));
    rig.Click(inBeta);
    EXPECT_EQ(rig.core()->SelText(), QStringLiteral("alpha beta gamma\r\n"));
    // The fourth click within the time drops the line selection and places the caret as the first
    // did.
    rig.Click(inBeta);
    EXPECT_FALSE(rig.core()->HaveSelection());
    EXPECT_EQ(rig.core()->CaretPos(), (TCaretPos{7, 0}));

    // A third click after the double-click time is a click of its own.
    rig.Click(inBeta);
    // This sixth click has to act as a double click, so the new series begins with the fifth; the
    // fourth is not counted as its first.
    rig.Click(inBeta);
    ASSERT_EQ(rig.core()->SelText(), QStringLiteral("beta"));
    // 1000 is beyond the limit of 400, so the next click cannot become the third of the series.
    rig.now += 1000;
    rig.Click(rig.At(2, 1));
    EXPECT_FALSE(rig.core()->HaveSelection());
    EXPECT_EQ(rig.core()->CaretPos(), (TCaretPos{2, 1}));
}

TEST(MouseInput, DoubleClickSelectsTheLineWithDoubleClickLine)
{
    MouseRig rig(kWords);
    rig.core()->SetOptions(rig.core()->Options() | soDoubleClickLine);
    rig.Click(rig.At(3, 1));
    rig.Click(rig.At(3, 1));
    // The line break belongs to the selected line, as it does with a triple click.
    EXPECT_EQ(rig.core()->SelText(), QStringLiteral("second line here\r\n"));
}

TEST(MouseInput, ShiftClickExtendsFromTheAnchorAndClickBelowTheTextGoesToItsEnd)
{
    MouseRig rig(kWords);
    rig.Click(rig.At(6, 0));
    // The first click left the anchor at offset 6; the shifted one moves only the other end, to
    // 24, which selects 18 characters.
    rig.Click(rig.At(6, 1), Qt::ShiftModifier);
    EXPECT_EQ(rig.core()->SelStart(), rig.Offset(6, 0));
    EXPECT_EQ(rig.core()->SelLength(), rig.Offset(6, 1) - rig.Offset(6, 0));

    rig.now += 1000;
    rig.Click(QPoint(rig.core()->Margin().left() + 30, 290));
    EXPECT_EQ(rig.core()->CaretPos(), (TCaretPos{4, 3}));
    EXPECT_FALSE(rig.core()->HaveSelection());
}

// ---- drags and selection modes ------------------------------------------------------------------

TEST(MouseInput, DragsSelectInTheModeTheModifiersChoose)
{
    struct Case {
        const char* what;
        Qt::KeyboardModifiers mods;
        bool keepSelMode;
        TSyntSelectionMode before;
        TSyntSelectionMode mode;
        QString text;  // SelText; empty for a column block
    };
    const Case cases[] = {
        {"plain drag: stream", {}, false, msNone, msNone, QStringLiteral("lpha beta gamma\r\nsecond line here\r\nthi")},
        {"Alt: column", Qt::AltModifier, false, msNone, msColumn, QString()},
        {"Ctrl+Alt: lines", Qt::AltModifier | Qt::ControlModifier, false, msNone, msLine,
         QStringLiteral("alpha beta gamma\r\nsecond line here\r\n")},
        {"KeepSelMode keeps the mode", {}, true, msLine, msLine, QStringLiteral("alpha beta gamma\r\nsecond line here\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig for each case, so neither the mode nor the selection of one case reaches the
        // next.
        MouseRig rig(kWords);
        TSyntaxMemoOptions options = rig.core()->Options();
        options.setFlag(soKeepSelMode, c.keepSelMode);
        rig.core()->SetOptions(options);
        // Set before the drag to show what becomes of an earlier mode: the last case must still be
        // in msLine afterwards, though no modifier is held.
        rig.core()->SetSelectMode(c.before);
        rig.Drag(rig.At(1, 0), rig.At(3, 2), c.mods);
        EXPECT_EQ(rig.core()->SelectMode(), c.mode);
        EXPECT_FALSE(rig.core()->Dragging());
        if (c.mode == msColumn)
            EXPECT_EQ(rig.core()->SelRect(), QRect(QPoint(1, 0), QPoint(3, 2)));
        else
            EXPECT_EQ(rig.core()->SelText(), c.text);
    }
}

TEST(MouseInput, MouseSelectionModeFollowsShiftAltCtrlAndKeepSelMode)
{
    struct Case {
        Qt::KeyboardModifiers mods;
        bool keep;
        TSyntSelectionMode expected;
    };
    // Alt decides first, and Ctrl with it turns columns into lines. soKeepSelMode matters only
    // with no modifier held: Shift alone gives msNone even then.
    const Case cases[] = {
        {{}, false, msNone},
        {Qt::ShiftModifier, false, msNone},
        {Qt::ControlModifier, false, msNone},
        {Qt::AltModifier, false, msColumn},
        {Qt::AltModifier | Qt::ShiftModifier, false, msColumn},
        {Qt::AltModifier | Qt::ControlModifier, false, msLine},
        {{}, true, msNormal},
        {Qt::ShiftModifier, true, msNone},
        {Qt::AltModifier, true, msColumn},
    };
    MouseRig rig(kWords);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mods) << " keep " << c.keep);
        TSyntaxMemoOptions options = rig.core()->Options();
        options.setFlag(soKeepSelMode, c.keep);
        rig.core()->SetOptions(options);
        // The current mode is msNormal, not msNone, so a kept mode can be told from the default
        // one.
        rig.core()->SetSelectMode(msNormal);
        EXPECT_EQ(rig.core()->GetMouseSelMode(c.mods), c.expected);
    }
    // The handler has the last word: Alt alone would give msColumn, and the handler's msLine is
    // what comes back.
    rig.core()->OnGetMouseSelMode = [](TSyntMemoCore*, Qt::KeyboardModifiers, TSyntSelectionMode& Mode) {
        Mode = msLine;
    };
    EXPECT_EQ(rig.core()->GetMouseSelMode(Qt::AltModifier), msLine);
}

TEST(MouseInput, DragLeavingTheWindowScrollsOnTimerTicksAndEndsOnRelease)
{
    QStringList lines;
    for (int i = 0; i < 60; ++i)
        lines << QStringLiteral("line %1").arg(i);
    MouseRig rig(lines.join(QStringLiteral("\r\n")));
    // Starting in the middle of 60 lines leaves room to scroll both ways.
    rig.core()->SetTopLine(20);
    rig.Press(rig.At(2, 22));
    ASSERT_TRUE(rig.core()->Dragging());
    // The timer runs from the press on, not only once the mouse has left the window.
    EXPECT_TRUE(rig.core()->ScrollTimer()->isActive());

    // Above the window: nothing moves until the timer ticks, then the caret climbs.
    rig.Move(QPoint(60, -20));
    EXPECT_EQ(rig.core()->CaretPos().Y, 22);
    rig.core()->ScrollTimerTick();
    rig.core()->ScrollTimerTick();
    EXPECT_LT(rig.core()->CaretPos().Y, 20);
    EXPECT_LT(rig.core()->TopLine(), 20);
    // Dragging upwards moves the start of the selection; its end stays at the anchor where the
    // button went down.
    EXPECT_EQ(rig.core()->SelStart() + rig.core()->SelLength(), rig.Offset(2, 22));

    // Below it, the caret runs down past the view.
    const QPoint below(60, rig.vp()->height() + 20);
    rig.Move(below);
    const int top = rig.core()->TopLine();
    for (int i = 0; i < 30; ++i)
        rig.core()->ScrollTimerTick();
    EXPECT_GT(rig.core()->TopLine(), top);
    EXPECT_GT(rig.core()->CaretPos().Y, 22);

    rig.Release(below);
    EXPECT_FALSE(rig.core()->Dragging());
    EXPECT_FALSE(rig.core()->ScrollTimer()->isActive());
    const TCaretPos caret = rig.core()->CaretPos();
    // A tick that arrives after the release must find no drag and leave the caret alone.
    rig.core()->ScrollTimerTick();
    EXPECT_EQ(rig.core()->CaretPos(), caret);
}

TEST(MouseInput, ALostReleaseOrEscapeEndsTheSelectionDrag)
{
    MouseRig rig(kWords);
    rig.Press(rig.At(1, 0));
    // A move with no button held means the release went elsewhere, for instance to another window.
    // The editor ends the drag on this move instead of selecting on.
    rig.Move(rig.At(3, 1), Qt::NoButton);
    EXPECT_FALSE(rig.core()->Dragging());
    const int length = rig.core()->SelLength();
    // Without a drag a further move must not stretch the selection, so the length noted above has
    // to hold.
    rig.Move(rig.At(3, 2), Qt::NoButton);
    EXPECT_EQ(rig.core()->SelLength(), length);

    rig.now += 1000;
    rig.Press(rig.At(1, 0));
    // Keys go to the memo itself, whereas the mouse events go to its viewport.
    QTest::keyClick(&rig.memo, Qt::Key_Escape);
    EXPECT_FALSE(rig.core()->Dragging());
    EXPECT_FALSE(rig.core()->ScrollTimer()->isActive());
}

TEST(MouseInput, RightClickMovesTheCaretOnlyOutsideTheSelection)
{
    MouseRig rig(kWords);
    rig.core()->SetSelection(rig.Offset(0, 0), 10, false);
    const TCaretPos caret = rig.core()->CaretPos();
    rig.Click(rig.At(3, 0), {}, Qt::RightButton);
    EXPECT_EQ(rig.core()->CaretPos(), caret);
    EXPECT_EQ(rig.core()->SelLength(), 10);

    rig.Click(rig.At(4, 2), {}, Qt::RightButton);
    EXPECT_EQ(rig.core()->CaretPos(), (TCaretPos{4, 2}));
    EXPECT_FALSE(rig.core()->HaveSelection());

    // With the option off, a right click outside a selection leaves the caret where the previous
    // one put it.
    rig.core()->SetOptionsEx(rig.core()->OptionsEx() & ~TSyntaxMemoOptionsEx(soRightClickMoveCaret));
    rig.Click(rig.At(1, 1), {}, Qt::RightButton);
    EXPECT_EQ(rig.core()->CaretPos(), (TCaretPos{4, 2}));
}

TEST(MouseInput, APressItsHandlerTookMovesNothingAndSelectsNothing)
{
    MouseRig rig(kWords);
    rig.core()->SetSelection(rig.Offset(0, 0), 5, false);
    const TCaretPos caret = rig.core()->CaretPos();
    QStringList told;
    // The handler holds take by reference, so clearing it further down switches the same handler
    // to letting presses through.
    bool take = true;
    rig.core()->OnMouseDown = [&](TSyntMemoCore*, Qt::MouseButton, Qt::KeyboardModifiers, int, int, bool& Handled) {
        told << QStringLiteral("down");
        Handled = take;
    };
    rig.core()->OnMouseUp = [&](TSyntMemoCore*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        told << QStringLiteral("up");
    };
    // A press inside the selection would start a drag, one outside it a new selection.
    rig.Press(rig.At(2, 0));
    // The move is needed: a press that was wrongly remembered would only now turn into a drag or a
    // selection.
    rig.Move(rig.At(4, 1));
    rig.Release(rig.At(4, 1));
    rig.now += 1000;
    rig.Drag(rig.At(3, 2), rig.At(6, 2));
    // The release is still reported for a press the handler took, so downs and ups stay paired.
    EXPECT_EQ(told, (QStringList{"down", "up", "down", "up"}));
    EXPECT_TRUE(rig.dragged.isEmpty());
    EXPECT_EQ(rig.core()->CaretPos(), caret);
    EXPECT_EQ(rig.core()->SelStart(), 0);
    EXPECT_EQ(rig.core()->SelLength(), 5);

    // Left alone, the same press selects as always.
    take = false;
    rig.now += 1000;
    // Columns 3 to 5 of "third row" are "rd ", the end column being left out.
    rig.Drag(rig.At(3, 2), rig.At(6, 2));
    EXPECT_EQ(rig.core()->SelText(), QStringLiteral("rd "));
}

TEST(MouseInput, PressInsideTheSelectionDragsItAndAClickThatDroppedNothingPlacesTheCaret)
{
    MouseRig rig(kWords);
    rig.core()->SetSelection(rig.Offset(0, 0), 10, false);
    // The press inside the selection enters the drag loop, which returns at once with nothing
    // dropped. The editor then treats it as a plain click: the selection goes and the caret lands
    // at column 3.
    rig.Click(rig.At(3, 0));
    EXPECT_EQ(rig.dragged, QStringList{QStringLiteral("alpha beta")});
    EXPECT_FALSE(rig.core()->DragText());
    EXPECT_FALSE(rig.core()->HaveSelection());
    EXPECT_EQ(rig.core()->CaretPos(), (TCaretPos{3, 0}));

    // Shift extends instead, and without soDragText the press selects.
    rig.core()->SetSelection(rig.Offset(0, 0), 10, false);
    rig.now += 1000;
    rig.Click(rig.At(3, 0), Qt::ShiftModifier);
    rig.core()->SetOptions(rig.core()->Options() & ~TSyntaxMemoOptions(soDragText));
    rig.core()->SetSelection(rig.Offset(0, 0), 10, false);
    rig.now += 1000;
    rig.Click(rig.At(3, 0));
    // Still the one drag from the start: this single count covers both the shifted click and the
    // click without soDragText.
    EXPECT_EQ(rig.dragged.size(), 1);
}

// ---- the middle button -----------------------------------------------------------------------------

TEST(MouseInput, MiddleClickScrollsUntilTheNextPressAMiddleDragOnlyWhileHeld)
{
    MouseRig rig(kWords);
    const QPoint at = rig.At(2, 1);
    // Press and release at one spot: the scrolling has to outlast the release.
    rig.Click(at, {}, Qt::MiddleButton);
    EXPECT_TRUE(rig.core()->AutoScrolling());
    EXPECT_TRUE(rig.core()->TimerScroll()->isActive());
    EXPECT_EQ(rig.vp()->cursor().shape(), Qt::SizeVerCursor);

    // The next press only stops it: the caret stays.
    const TCaretPos caret = rig.core()->CaretPos();
    // This click is in another line, so a caret that moved would show.
    rig.Click(rig.At(4, 2));
    EXPECT_FALSE(rig.core()->AutoScrolling());
    EXPECT_FALSE(rig.core()->TimerScroll()->isActive());
    EXPECT_EQ(rig.core()->CaretPos(), caret);
    EXPECT_EQ(rig.vp()->cursor().shape(), Qt::IBeamCursor);

    rig.Press(at, {}, Qt::MiddleButton);
    // A move of 4 pixels still counts as a click, so scrolling goes on after the release. The
    // later one, 3 across and 4 down, counts as a drag and its scrolling ends with the button.
    rig.Move(at + QPoint(0, 4), Qt::MiddleButton);
    rig.Release(at + QPoint(0, 4), {}, Qt::MiddleButton);
    EXPECT_TRUE(rig.core()->AutoScrolling()) << "4 pixels is no drag";
    // Stops the scrolling left over from the step before; otherwise the next middle press would be
    // used up by stopping it.
    rig.Click(at);
    rig.Press(at, {}, Qt::MiddleButton);
    rig.Move(at + QPoint(3, 4), Qt::MiddleButton);
    rig.Release(at + QPoint(3, 4), {}, Qt::MiddleButton);
    EXPECT_FALSE(rig.core()->AutoScrolling());

    rig.core()->SetOptionsEx(rig.core()->OptionsEx() & ~TSyntaxMemoOptionsEx(soMiddleAutoScroll));
    rig.Click(at, {}, Qt::MiddleButton);
    EXPECT_FALSE(rig.core()->AutoScrolling());
}

// ---- the gutter -----------------------------------------------------------------------------------

TEST(MouseInput, FoldButtonTogglesAndAButtonNoLongerFoldableIsAGutterClick)
{
    // Needs the analysed rig: the foldable lines, 0 and 1, come from the lexer's brace blocks.
    MouseRig rig(QStringLiteral("a {\r\n  b {\r\n    c\r\n  }\r\n}\r\nz"), true);
    TSyntMemoCore* core = rig.core();
    QStringList clicks;
    core->OnGutterClick = [&](TSyntMemoCore*, int Line, Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {
        clicks << QString::number(Line);
    };
    // Works out the place on each call from the line's current top and height.
    const auto button = [&](int line) {
        const int top = core->LineTop(line);
        return core->Gutter()->ExpBtnRect(top, top + core->LineHeight(line)).center();
    };
    rig.Click(button(0));
    // IsLineCollapsed gives 1 for a folded line and 0 for one that is open.
    EXPECT_EQ(core->IsLineCollapsed(0), 1);
    rig.now += 1000;
    rig.Click(button(0));
    EXPECT_EQ(core->IsLineCollapsed(0), 0);
    // Clicks the fold button used must not be reported as gutter clicks too.
    EXPECT_TRUE(clicks.isEmpty());

    // Ctrl folds what lies inside and leaves the line's own block open.
    rig.now += 1000;
    rig.Click(button(0), Qt::ControlModifier);
    EXPECT_EQ(core->IsLineCollapsed(0), 0);
    EXPECT_EQ(core->IsLineCollapsed(1), 1);
    core->FullExpand();

    // The brace is gone: the button's place is an ordinary gutter click.
    core->SetText(QStringLiteral("a\r\n  b\r\n    c\r\n\r\n\r\nz"));
    rig.Analyse();
    rig.now += 1000;
    rig.Click(button(0));
    EXPECT_EQ(clicks, QStringList{QStringLiteral("0")});
    EXPECT_EQ(core->Collapsed()->Count(), 0);
}

TEST(MouseInput, CtrlClickOrDoubleClickOnTheFoldedTextMarkUnfolds)
{
    MouseRig rig(QStringLiteral("a {\r\n  b\r\n}\r\nz"), true);
    TSyntMemoCore* core = rig.core();
    // One click with Ctrl is enough; without it the mark needs a double click. Each round unfolds
    // the line again, so the next can start by folding it.
    for (Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers()}) {
        SCOPED_TRACE(int(mods));
        ASSERT_TRUE(core->ToggleCollapse(0));
        const int y = core->LineTop(0) + core->LineHeight(0) / 2;
        int x = core->Margin().left();
        // The mark's place depends on the font's widths, so it is searched for pixel by pixel from
        // the text margin.
        while (x < 400 && !core->IsOverCollapsedTextIcon(x, y))
            ++x;
        ASSERT_LT(x, 400);
        EXPECT_EQ(core->GetCursorAt(x + 1, y, {}), crHandPoint);
        // Keeps the plain round's first click from pairing with the Ctrl click of the round
        // before.
        rig.now += 1000;
        rig.Click(QPoint(x + 1, y), mods);
        if (!mods) {
            EXPECT_EQ(core->IsLineCollapsed(0), 1) << "a plain click leaves the fold";
            // 50 ms after the first click at the same point, so this is the second half of a
            // double click.
            rig.Click(QPoint(x + 1, y), mods);
        }
        EXPECT_EQ(core->IsLineCollapsed(0), 0);
    }
}

TEST(MouseInput, DragDownTheGutterSelectsWholeLinesWhereTheGutterMovesTheCaret)
{
    MouseRig rig(kWords);
    TGutter* gutter = rig.core()->Gutter();
    gutter->Bands()->Add()->SetWidth(gutter->Width());
    rig.Drag(QPoint(5, rig.At(0, 1).y()), QPoint(5, rig.At(0, 3).y()));
    EXPECT_EQ(rig.core()->SelText(), QString()) << "without MouseMoveCaret the gutter selects nothing";

    gutter->SetMouseMoveCaret(true);
    rig.now += 1000;
    rig.Drag(QPoint(5, rig.At(0, 1).y()), QPoint(5, rig.At(0, 3).y()));
    EXPECT_EQ(rig.core()->SelText(), QStringLiteral("second line here\r\nthird row\r\n"));
}

TEST(MouseInput, GutterObjectsTakeClicksAndMenusAnEmptyBandIsAGutterClick)
{
    MouseRig rig(kWords);
    TSyntMemoCore* core = rig.core();
    TGutter* gutter = core->Gutter();
    // The object sits in the first band, 18 pixels wide; x 22 further down falls in the second,
    // which holds none.
    gutter->Bands()->Add()->SetWidth(18);
    gutter->Bands()->Add()->SetWidth(gutter->Width() - 18);
    TImageList images;
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    images.Add(image);
    TGutterObject* object = gutter->Objects()->Add();
    object->SetImageList(&images);
    object->SetImageIndex(0);
    object->SetLine(TextLine(1));
    object->SetBand(0);
    object->SetCursor(crHandPoint);
    QStringList told;
    object->OnClick = [&](TCustomGutterObject*, TextLine Line, Qt::KeyboardModifiers) {
        told << QStringLiteral("object %1").arg(Line.Value());
    };
    core->OnGutterClick = [&](TSyntMemoCore*, int Line, Qt::MouseButton Button, Qt::KeyboardModifiers, QPoint) {
        told << QStringLiteral("gutter %1 %2").arg(Line).arg(int(Button));
    };
    std::vector<std::pair<TMenuItem*, QPoint>> menus;
    // Notes the menu and its place instead of opening it, so no popup takes the events that
    // follow.
    core->ShowPopupMenu = [&](TMenuItem* Menu, QPoint At) { menus.emplace_back(Menu, At); };

    core->CollectGutterObjects(1);
    const QPoint onObject = object->Bounds().center();
    core->ClearGutterObjects();
    ASSERT_FALSE(onObject.isNull());
    EXPECT_EQ(core->GutterObjectAt(onObject), object);
    EXPECT_EQ(core->GutterObjectAt(QPoint(onObject.x(), rig.At(0, 2).y())), nullptr);

    rig.Click(onObject);
    rig.now += 1000;
    const QPoint emptyBand(22, rig.At(0, 2).y());
    rig.Click(emptyBand);
    rig.now += 1000;
    rig.Click(emptyBand, {}, Qt::RightButton);
    EXPECT_EQ(told, (QStringList{QStringLiteral("object 1"), QStringLiteral("gutter 2 1"), QStringLiteral("gutter 2 2")}));
    EXPECT_EQ(core->CaretPos(), (TCaretPos{0, 0}));

    TMenuItem objectMenu;
    TMenuItem gutterMenu;
    object->SetPopupMenu(&objectMenu);
    gutter->SetPopupMenu(&gutterMenu);
    rig.Click(onObject, {}, Qt::RightButton);
    rig.Click(emptyBand, {}, Qt::RightButton);
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0].first, &objectMenu);
    // Menus take screen coordinates, hence the mapping from the viewport.
    EXPECT_EQ(menus[0].second, rig.vp()->mapToGlobal(onObject));
    EXPECT_EQ(menus[1].first, &gutterMenu);
    // With a menu set, a right click opens it and is reported neither to the object nor as a
    // gutter click, so the three earlier entries remain.
    EXPECT_EQ(told.size(), 3);

    // The cursor over the gutter: the object's, else the gutter's.
    rig.Move(onObject, Qt::NoButton);
    EXPECT_EQ(rig.vp()->cursor().shape(), Qt::PointingHandCursor);
    rig.Move(emptyBand, Qt::NoButton);
    EXPECT_EQ(rig.vp()->cursor().shape(), Qt::ArrowCursor);
    rig.Move(rig.At(2, 2), Qt::NoButton);
    EXPECT_EQ(rig.vp()->cursor().shape(), Qt::IBeamCursor);
}

TEST(MouseInput, TheWidgetShowsAGutterMenuAndNoTextMenuAfterIt)
{
    MouseRig rig(kWords);
    TMenuItem menu;
    menu.AddNew(QStringLiteral("Zakładka"));
    rig.core()->Gutter()->SetPopupMenu(&menu);
    // ShowPopupMenu is left as the widget set it, so a real QMenu opens and can be found as the
    // active popup.
    rig.Click(QPoint(5, rig.At(0, 1).y()), {}, Qt::RightButton);
    auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->actions().size(), 1);
    EXPECT_EQ(shown->actions()[0]->text(), QStringLiteral("Zakładka"));
    // The request a system sends along with a right click. The text's own menu must not be created
    // for it, as the gutter's is already up.
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 20), rig.memo.mapToGlobal(QPoint(5, 20)));
    QApplication::sendEvent(rig.vp(), &request);
    EXPECT_EQ(rig.memo.DefaultPopupMenu(), nullptr);
    // An open popup would take the mouse events of later tests.
    shown->close();
}

// ---- staples and margin lines ------------------------------------------------------------------------

TEST(MouseInput, CtrlDragOfAStapleThreeColumnsRightIndentsItsBlock)
{
    const QString text = QStringLiteral("  x {\r\n    a\r\n    b\r\n  }\r\nz");
    MouseRig rig(text, true);
    TSyntMemoCore* core = rig.core();
    rig.memo.grab();  // painting places the staples
    const QList<TBlockStaple*> staples = core->GetLineStaples(1);
    ASSERT_FALSE(staples.isEmpty());
    // -1 is the mark of a staple that has not been placed; the point below would be meaningless
    // with it.
    ASSERT_NE(staples[0]->FXPos, -1);
    // Turns the staple's position in the text into a viewport x: the margin is added and the
    // staple offset taken off. Three pixels to the right already misses it.
    const QPoint on(core->Margin().left() + staples[0]->FXPos - core->StapleOffset(), rig.At(0, 1).y());
    EXPECT_EQ(core->StapleAt(on.x(), on.y()), staples[0]);
    EXPECT_EQ(core->StapleAt(on.x() + 3, on.y()), nullptr);

    rig.Move(on, Qt::NoButton, Qt::ControlModifier);
    EXPECT_EQ(rig.vp()->cursor().shape(), Qt::SplitHCursor);
    rig.Press(on, Qt::ControlModifier);
    EXPECT_TRUE(core->DraggingStaple());
    // Three cell widths make three columns, so each of the block's four lines gains three spaces:
    // "x {" goes from column 2 to 5, "a" from 4 to 7. The line "z" outside the block stays.
    const QPoint to = on + QPoint(3 * rig.CharWidth(), 0);
    rig.Move(to, Qt::LeftButton, Qt::ControlModifier);
    rig.Release(to, Qt::ControlModifier);
    EXPECT_FALSE(core->DraggingStaple());
    EXPECT_EQ(core->Text(), QStringLiteral("     x {\r\n       a\r\n       b\r\n     }\r\nz"));
}

TEST(MouseInput, MarginLinesDragWithCtrlOrFromTheRuler)
{
    MouseRig rig(kWords);
    TSyntMemoCore* core = rig.core();
    ASSERT_GT(core->TextMargins()->Count(), 0);
    TecTextMargin* margin = core->TextMargins()->Items(0);
    margin->SetPosition(10);
    const int w = rig.CharWidth();
    const int lineX = core->Margin().left() + 10 * w;
    QList<int> told;
    // The handler gets the new position before it is applied and may change it; here it allows 20
    // at most.
    core->OnDragTextMargin = [&](TSyntMemoCore*, TecTextMargin*, int& Pos) {
        told << Pos;
        Pos = std::min(Pos, 20);
    };
    // The line can be caught up to 2 pixels away from its x.
    EXPECT_EQ(core->TextMarginAt(lineX + 2, true), margin);
    EXPECT_EQ(core->TextMarginAt(lineX + 3, true), nullptr);

    // Without Ctrl a press on the line selects as anywhere else.
    rig.Press(QPoint(lineX, rig.At(0, 1).y()));
    // -1 means that no margin is being dragged; otherwise it is the margin's index, 0 below.
    EXPECT_EQ(core->DraggedTextMargin(), -1);
    EXPECT_TRUE(core->Dragging());
    rig.Release(QPoint(lineX, rig.At(0, 1).y()));

    rig.now += 1000;
    rig.Press(QPoint(lineX, rig.At(0, 1).y()), Qt::ControlModifier);
    EXPECT_EQ(core->DraggedTextMargin(), 0);
    rig.Move(QPoint(lineX + 5 * w, 40), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(margin->Position(), 15);
    // 10 + 30 columns gives 40, which the handler cuts to 20.
    rig.Move(QPoint(lineX + 30 * w, 40), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(margin->Position(), 20);
    rig.Move(QPoint(0, 40), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(margin->Position(), 0) << "never left of the text";
    rig.Release(QPoint(0, 40), Qt::ControlModifier);
    EXPECT_EQ(core->DraggedTextMargin(), -1);
    // The positions as the handler received them: 40 before its own cut, and 0 because the limit
    // at the text's left edge is applied earlier.
    EXPECT_EQ(told, (QList<int>{15, 40, 0}));

    // On the ruler a margin with a ruler mark drags without Ctrl.
    margin->SetPosition(10);
    margin->SetRulerMark(true);
    core->HorzRuler()->SetVisible(true);
    rig.now += 1000;
    // A height of 3 pixels lies on the ruler, which is at the top of the control once visible.
    rig.Move(QPoint(lineX, 3), Qt::NoButton);
    EXPECT_EQ(rig.vp()->cursor().shape(), Qt::SplitHCursor);
    rig.Press(QPoint(lineX, 3));
    EXPECT_EQ(core->DraggedTextMargin(), 0);
    EXPECT_FALSE(core->Dragging());
    rig.Release(QPoint(lineX, 3));
}

// ---- cursors, tokens, plug-ins, entering and leaving ----------------------------------------------------

TEST(MouseInput, CursorOverTheTextFollowsTheSelectionAndThePlugIns)
{
    MouseRig rig(kWords);
    TSyntMemoCore* core = rig.core();
    core->SetSelection(rig.Offset(0, 0), 10, false);
    const QPoint inside = rig.At(3, 0);
    const QPoint outside = rig.At(3, 2);
    // The arrow shows that the selection can be dragged. Read-only text or soDragText switched off
    // takes that away, and the text cursor returns.
    EXPECT_EQ(core->GetCursorAt(inside.x(), inside.y(), {}), crArrow);
    EXPECT_EQ(core->GetCursorAt(outside.x(), outside.y(), {}), crIBeam);
    core->SetReadOnly(true);
    EXPECT_EQ(core->GetCursorAt(inside.x(), inside.y(), {}), crIBeam);
    core->SetReadOnly(false);
    core->SetOptions(core->Options() & ~TSyntaxMemoOptions(soDragText));
    EXPECT_EQ(core->GetCursorAt(inside.x(), inside.y(), {}), crIBeam);
    // Replaces the text cursor outside the selection; the plug-in below still overrides it.
    core->SetCursor(crArrow);
    EXPECT_EQ(core->GetCursorAt(outside.x(), outside.y(), {}), crArrow);

    RecordingPlugIn plugIn;
    plugIn.cursor = Qt::PointingHandCursor;
    core->AddClient(&plugIn);
    EXPECT_EQ(core->GetCursorAt(outside.x(), outside.y(), {}), crHandPoint);
    rig.Move(outside, Qt::NoButton);
    EXPECT_EQ(rig.vp()->cursor().shape(), Qt::PointingHandCursor);
    // The plug-in is declared after the rig and so destroyed before it; the core must not keep a
    // pointer to it.
    core->RemoveClient(&plugIn);
}

TEST(MouseInput, PressesReachTheTokenRuleAndThePlugIns)
{
    MouseRig rig(QStringLiteral("one two\r\nthree"), true);
    TSyntMemoCore* core = rig.core();
    QStringList tokens;
    rig.lexer.lexer->TokenRules()->Items(1)->OnMouseClick = [&](QObject* Editor, int TokenIndex, int Button, int) {
        tokens << QStringLiteral("%1 %2 %3").arg(Editor == core).arg(TokenIndex).arg(Button);
    };
    RecordingPlugIn first;
    RecordingPlugIn second;
    // Plug-ins are asked in the order they were added, and the first to return true ends the
    // round.
    first.take = true;
    core->AddClient(&first);
    core->AddClient(&second);
    const QPoint onTwo = rig.At(5, 0);
    rig.Click(onTwo);
    // Editor is the core, the token is number 1 ("two", after "one" at 0) and the button is the
    // left one.
    EXPECT_EQ(tokens, QStringList{QStringLiteral("1 1 1")});
    EXPECT_EQ(first.offered, QStringList{QStringLiteral("1@%1,%2").arg(onTwo.x()).arg(onTwo.y())});
    EXPECT_TRUE(second.offered.isEmpty()) << "the first plug-in took it";
    // A plug-in that takes the press keeps it only from the other plug-ins; the caret still moves,
    // unlike with a press that OnMouseDown has handled.
    EXPECT_EQ(core->CaretPos(), (TCaretPos{5, 0}));
    core->RemoveClient(&first);
    core->RemoveClient(&second);
}

TEST(MouseInput, EnteringAndLeavingTheControlAreReported)
{
    MouseRig rig(kWords);
    QStringList told;
    rig.core()->OnMouseEnter = [&](TSyntMemoCore*) { told << QStringLiteral("enter"); };
    rig.core()->OnMouseLeave = [&](TSyntMemoCore*) { told << QStringLiteral("leave"); };
    // The three points are the position in the widget, in its window and on the screen. Both
    // events go to the memo, not to its viewport.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&rig.memo, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&rig.memo, &leave);
    EXPECT_EQ(told, (QStringList{QStringLiteral("enter"), QStringLiteral("leave")}));
}
