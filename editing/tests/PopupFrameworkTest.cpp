// Placement of popups, and opening, closing, keys, wheel and clicks of a list popup over
// an editor on the offscreen platform.

#include "editing/popups/ecPopupBounds.h"
#include "editing/popups/ecPopupControl.h"
#include "editing/tests/PopupTestSupport.h"
#include "platform/Exception.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// ---- placement -------------------------------------------------------------------------

struct PlacementCase {
    const char* name;
    TLayoutSide side;
    // Screen rectangle the popup opens beside. `wanted` is the size the request callback returns,
    // and `expected` is the popup rectangle in the same coordinates.
    QRect around;
    QSize wanted;
    QRect expected;
};

// Runs one table of cases through `CalcPopupBounds`, with no constraints and a least limit of 0,
// so only the side, the size and the monitors decide the result.
TEST(PopupFrameworkPlacement, FlipsAndShiftsOnTheMonitorOfTheRectangle)
{
    // Two monitors side by side, the second one shorter and starting lower.
    const QList<QRect> monitors = {QRect(0, 0, 1000, 800), QRect(1000, 100, 600, 500)};
    // Flips: 700 + 16 + 150 = 866 passes the bottom at 800, so the popup opens at 700 - 150 = 550.
    // With a height of 500 neither 916 below nor -100 above fits, so the asked side stays. Shifts:
    // 900 + 300 passes 1000, so x becomes 1000 - 300 = 700. The second monitor ends at x 1600 and
    // y 600, which gives 1600 - 300 = 1300 and 500 - 150 = 350. Sideways, 950 + 10 + 200 passes
    // 1000, so x is 950 - 200 = 750.
    const PlacementCase cases[] = {
        {"below when it fits", lsBottom, QRect(100, 100, 10, 16), QSize(200, 150), QRect(100, 116, 200, 150)},
        {"last lines: opens above", lsBottom, QRect(100, 700, 10, 16), QSize(200, 150), QRect(100, 550, 200, 150)},
        {"no room on either side: stays below", lsBottom, QRect(100, 400, 10, 16), QSize(200, 500),
         QRect(100, 416, 200, 500)},
        {"above flips below when short above", lsTop, QRect(100, 50, 10, 16), QSize(200, 150),
         QRect(100, 66, 200, 150)},
        {"right edge: shifted left to end there", lsBottom, QRect(900, 100, 10, 16), QSize(300, 150),
         QRect(700, 116, 300, 150)},
        {"wider than the monitor: starts at its left", lsBottom, QRect(900, 100, 10, 16), QSize(1200, 150),
         QRect(0, 116, 1200, 150)},
        {"second monitor: its bottom and right edge", lsBottom, QRect(1500, 500, 10, 16), QSize(300, 150),
         QRect(1300, 350, 300, 150)},
        {"right side flips left", lsRight, QRect(950, 100, 10, 16), QSize(200, 150), QRect(750, 100, 200, 150)},
        {"left side flips right", lsLeft, QRect(50, 100, 10, 16), QSize(200, 150), QRect(60, 100, 200, 150)},
    };
    for (const PlacementCase& c : cases) {
        QRect result;
        int askedLimit = -1;
        // The callback returns the wanted size whatever limit it is given. That is how the case
        // wider than the monitor can arise at all.
        const bool placed = CalcPopupBounds(
            TPopupConstraints(), c.side, 0,
            [&](int limit) {
                askedLimit = limit;
                return c.wanted;
            },
            c.around, monitors, QSize(1600, 800), result);
        ASSERT_TRUE(placed) << c.name;
        EXPECT_EQ(result, c.expected) << c.name;
    }
}

// Checks the width limit handed to the request callback, which is settled before the popup's size
// is known.
TEST(PopupFrameworkPlacement, WidthLimitAndConstraints)
{
    const QList<QRect> monitors = {QRect(0, 0, 1000, 800), QRect(1000, 0, 600, 800)};
    int limit = 0;
    // Returns the limit itself as the width, so the width of the result shows which limit was
    // applied.
    auto request = [&](int l) {
        limit = l;
        return QSize(l, 100);
    };
    QRect result;
    // Below: the room right of the corner, measured on the monitor holding it.
    ASSERT_TRUE(CalcPopupBounds({}, lsBottom, 0, request, QRect(1400, 10, 10, 16), monitors, {}, result));
    // The second monitor spans x 1000 to 1600, so 1600 - 1400 leaves 200.
    EXPECT_EQ(limit, 200);
    // Raised to the least limit, then capped by the maximum, then raised to the minimum.
    CalcPopupBounds({}, lsBottom, 300, request, QRect(1400, 10, 10, 16), monitors, {}, result);
    EXPECT_EQ(limit, 300);
    // The first two constraints are the least and the greatest width. A zero sets no bound, as the
    // calls with empty constraints show. Here 200 is raised to 300 by the least limit and then cut
    // to 250.
    CalcPopupBounds({0, 250, 0, 0}, lsBottom, 300, request, QRect(1400, 10, 10, 16), monitors, {}, result);
    EXPECT_EQ(limit, 250);
    EXPECT_EQ(result.width(), 250);
    // The minimum is applied last and wins over a smaller maximum: 200, 300, 250, then 260.
    CalcPopupBounds({260, 250, 0, 0}, lsBottom, 300, request, QRect(1400, 10, 10, 16), monitors, {}, result);
    EXPECT_EQ(limit, 260);
    // Sideways: the wider of the two sides.
    CalcPopupBounds({}, lsRight, 0, request, QRect(300, 10, 10, 16), monitors, {}, result);
    // Right of the rectangle there is 1000 - (300 + 10) = 690, left of it only 300.
    EXPECT_EQ(limit, 690);
    // Nothing to show: no placement.
    EXPECT_FALSE(CalcPopupBounds({}, lsBottom, 0, [](int) { return QSize(0, 10); }, QRect(10, 10, 1, 1),
                                 monitors, {}, result));
    // A point on no monitor keeps its coordinates against the screen's size.
    ASSERT_TRUE(CalcPopupBounds({}, lsBottom, 0, [](int) { return QSize(100, 50); }, QRect(-500, 10, 10, 16),
                                monitors, QSize(1600, 800), result));
    // The popup still goes below, at y = 10 + 16, and x stays at -500 instead of being shifted
    // onto the nearest monitor.
    EXPECT_EQ(result, QRect(-500, 26, 100, 50));
}

// ---- a list popup over an editor -----------------------------------------------------

class TestList : public TSyntMemoPopupList {
public:
    // Fills the list and selects row 0, from which the key tests count. At a height of 120 the 300
    // rows do not fit, so paging and wheel scrolling have something to move.
    explicit TestList(int rows)
    {
        ListBox()->SetFixedItemHeight(true);
        ListBox()->SetCount(rows);
        ListBox()->SetItemIndex(0);
        SetWidth(200);
        SetHeight(120);
    }
    // Selected index at each acceptance, in order. A popup that closes without adding to it was
    // cancelled.
    std::vector<int> accepted;
    bool execute = true;
    // Opens at the editor's current caret. `SyntMemo()` is dereferenced, so an editor must be
    // attached first.
    bool Execute() override
    {
        ShowPopup(SyntMemo()->Core()->CaretPos());
        return execute;
    }

protected:
    void AcceptItem() override { accepted.push_back(ListBox()->ItemIndex()); }
};

// Each test starts with the list already open at the start of the text. `editor` is declared
// before `list`, so the list is destroyed first, while its editor still exists. The editor's
// constructor has installed the recorder by the time the popup opens. Qt runs the filter installed
// last first, so the popup's filter comes before the recorder.
struct PopupFramework : ::testing::Test {
    ShownEditor editor;
    TestList list{300};

    PopupFramework()
    {
        list.SetSyntMemo(editor.memo);
        list.ShowPopup(TCaretPos{0, 0});
    }
    // Sends the key to the editor, which keeps the focus. The list can get it only through the
    // popup's hook.
    void Key(int key) { QTest::keyClick(editor.memo, Qt::Key(key)); }
};

TEST_F(PopupFramework, OpensBesideTheCaretWithoutTakingTheFocus)
{
    ASSERT_TRUE(list.Visible());
    EXPECT_TRUE(editor.EditorHasFocus());
    // The popup's position is compared in screen coordinates, so the caret point is mapped from
    // the viewport.
    const QPoint caret = editor.memo->viewport()->mapToGlobal(editor.memo->Core()->CaretToMouse(0, 0));
    EXPECT_EQ(list.Container()->geometry().topLeft(), caret + QPoint(0, editor.memo->Core()->LineHeight(TCaretPos{})));
    EXPECT_EQ(TPopupControl::HookOf(editor.memo), &list);
    EXPECT_TRUE(list.Container()->windowFlags() & Qt::ToolTip);
    // At the end of the text, and past it, the list opens as well.
    for (TCaretPos at : {TCaretPos{11, 1}, TCaretPos{40, 1}}) {
        // The second line, "second line", has 11 characters: column 11 is just after its last one,
        // and column 40 lies in empty space. Closing first makes each pass a fresh opening.
        list.CloseUp(false);
        list.ShowPopup(at);
        EXPECT_TRUE(list.Visible()) << at.X;
        EXPECT_TRUE(editor.EditorHasFocus());
    }
}

TEST_F(PopupFramework, MovingKeysGoToTheListOthersToTheEditor)
{
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    EXPECT_EQ(list.ListBox()->ItemIndex(), 2);
    Key(Qt::Key_Up);
    EXPECT_EQ(list.ListBox()->ItemIndex(), 1);
    Key(Qt::Key_End);
    // Last of 300 rows, counted from 0.
    EXPECT_EQ(list.ListBox()->ItemIndex(), 299);
    Key(Qt::Key_Home);
    EXPECT_EQ(list.ListBox()->ItemIndex(), 0);
    Key(Qt::Key_PageDown);
    // How far a page goes depends on the row height, so only a move of more than one row is
    // checked.
    EXPECT_GT(list.ListBox()->ItemIndex(), 1);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(list.ListBox()->ItemIndex(), 0);
    // None of the moving keys got past the popup to the recorder.
    EXPECT_TRUE(editor.recorder.keys.empty());
    Key(Qt::Key_Left);
    Key(Qt::Key_Right);
    EXPECT_EQ(editor.recorder.keys, (std::vector<int>{Qt::Key_Left, Qt::Key_Right}));
    EXPECT_TRUE(list.Visible());
    EXPECT_TRUE(editor.EditorHasFocus());
}

TEST_F(PopupFramework, EnterAcceptsEscCancelsAndNeitherReachesTheEditor)
{
    // Moves off row 0 first, so the accepted index 1 cannot be mistaken for the initial selection.
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    EXPECT_FALSE(list.Visible());
    EXPECT_EQ(list.accepted, (std::vector<int>{1}));
    list.ShowPopup(TCaretPos{0, 0});
    ASSERT_TRUE(list.Visible());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(list.Visible());
    // Still the one entry from Enter: Escape closes without accepting.
    EXPECT_EQ(list.accepted.size(), 1u);
    EXPECT_TRUE(editor.recorder.keys.empty());
    EXPECT_TRUE(editor.EditorHasFocus());
    // Closed, the popup lets every key through and marks nothing.
    Key(Qt::Key_Down);
    EXPECT_EQ(editor.recorder.keys.size(), 1u);
    EXPECT_EQ(TPopupControl::HookOf(editor.memo), nullptr);
}

TEST_F(PopupFramework, ClickIntoTheEditorClosesAndStillReachesIt)
{
    QTest::mouseClick(editor.memo->viewport(), Qt::LeftButton, {}, QPoint(50, 40));
    EXPECT_FALSE(list.Visible());
    EXPECT_TRUE(list.accepted.empty());
    // The press that closes the popup is not swallowed.
    EXPECT_TRUE(editor.recorder.Saw(QEvent::MouseButtonPress));
}

TEST_F(PopupFramework, OneWheelNotchScrollsTheListByOneEntry)
{
    // Qt counts 120 units to a wheel notch. The event goes to the editor's viewport, not the list,
    // and `sendEvent` delivers it before returning, so the list can be checked at once.
    auto wheel = [&](int delta) {
        QWheelEvent e(QPointF(20, 20), editor.memo->viewport()->mapToGlobal(QPointF(20, 20)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(editor.memo->viewport(), &e);
    };
    // Starts far from both ends, so no step is cut short. One notch down gives 101, two up give
    // 99, and the half notch of -60 leaves 99.
    list.ListBox()->SetTopIndex(100);
    wheel(-120);
    EXPECT_EQ(list.ListBox()->TopIndex(), 101);
    wheel(240);
    EXPECT_EQ(list.ListBox()->TopIndex(), 99);
    wheel(-60);
    EXPECT_EQ(list.ListBox()->TopIndex(), 99);
    EXPECT_TRUE(list.Visible());
    // The editor sees none of the wheel events, not even the half notch that scrolled nothing.
    EXPECT_FALSE(editor.recorder.Saw(QEvent::Wheel));
}

TEST_F(PopupFramework, ClicksOnTheListAcceptOrWaitForADoubleClick)
{
    QWidget* rows = list.ListBox()->viewport();
    // Centre of row index 2. The point is used again after reopening, so the list must show the
    // same rows then.
    const QPoint third = list.ListBox()->visualRect(list.ListBox()->model()->index(2, 0)).center();
    QTest::mouseClick(rows, Qt::LeftButton, {}, third);
    EXPECT_FALSE(list.Visible());
    EXPECT_EQ(list.accepted, (std::vector<int>{2}));
    EXPECT_TRUE(editor.EditorHasFocus());

    list.SetOnlyDblClick(true);
    list.ShowPopup(TCaretPos{0, 0});
    QTest::mouseClick(rows, Qt::LeftButton, {}, third);
    EXPECT_TRUE(list.Visible());
    QTest::mouseDClick(rows, Qt::LeftButton, {}, third);
    EXPECT_FALSE(list.Visible());
    // One entry from the earlier single click and one from the double click. The single click in
    // between added nothing.
    EXPECT_EQ(list.accepted.size(), 2u);
}

TEST_F(PopupFramework, HoverSelectsTheEntryUnderThePointer)
{
    int changes = 0;
    list.OnChange = [&](QObject*) { ++changes; };
    const QPoint fourth = list.ListBox()->visualRect(list.ListBox()->model()->index(3, 0)).center();
    // No button is held, so this is a plain hover and not a drag.
    QMouseEvent move(QEvent::MouseMove, fourth, list.ListBox()->viewport()->mapToGlobal(fourth), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list.ListBox()->viewport(), &move);
    EXPECT_EQ(list.ListBox()->ItemIndex(), 3);
    EXPECT_GE(changes, 1);
}

TEST_F(PopupFramework, AFailingCloseUpHandlerStillClosesAndReturnsTheFocus)
{
    // The exception must reach the caller of `CloseUp`, yet the popup must end up hidden, unhooked
    // and no longer closing, with the focus in the editor.
    list.OnCloseUp = [](QObject*, bool&) { throw EInvalidOperation(QStringLiteral("handler failed")); };
    EXPECT_THROW(list.CloseUp(true), EInvalidOperation);
    EXPECT_FALSE(list.Visible());
    EXPECT_FALSE(list.Closing());
    EXPECT_TRUE(editor.EditorHasFocus());
    EXPECT_EQ(TPopupControl::HookOf(editor.memo), nullptr);
}

TEST_F(PopupFramework, ASecondPopupDoesNotHookTheEditorAgain)
{
    TestList second(5);
    second.SetSyntMemo(editor.memo);
    second.ShowPopup(TCaretPos{0, 1});
    EXPECT_TRUE(second.Visible());
    // The hook stays with the popup that opened first, so Escape below goes to `list` although
    // `second` was opened later.
    EXPECT_EQ(TPopupControl::HookOf(editor.memo), &list);
    // The first one still takes the keys; closing it leaves the editor unmarked.
    Key(Qt::Key_Escape);
    EXPECT_FALSE(list.Visible());
    // Closing the first popup clears the mark without handing it on to the second.
    EXPECT_EQ(TPopupControl::HookOf(editor.memo), nullptr);
    second.CloseUp(false);
}

TEST_F(PopupFramework, HidingMovingOrDestroyingTheEditorClosesThePopup)
{
    editor.memo->hide();
    EXPECT_FALSE(list.Visible());
    list.ShowPopup(TCaretPos{0, 0});
    EXPECT_FALSE(list.Visible());  // nothing opens beside a hidden editor
    editor.memo->show();
    list.ShowPopup(TCaretPos{0, 0});
    ASSERT_TRUE(list.Visible());
    editor.window->move(editor.window->pos() + QPoint(300, 0));
    EXPECT_FALSE(list.Visible());
    list.ShowPopup(TCaretPos{0, 0});
    ASSERT_TRUE(list.Visible());
    // Deleting a child takes it out of its parent in Qt, so the window will not delete it again.
    // From here on `editor.memo` dangles and must not be used.
    delete editor.memo;
    EXPECT_FALSE(list.Visible());
    // The list drops its pointer when the editor dies, which makes the next `ShowPopup` a call
    // without effect.
    EXPECT_EQ(list.SyntMemo(), nullptr);
    list.ShowPopup(TCaretPos{0, 0});
    EXPECT_FALSE(list.Visible());
}

TEST_F(PopupFramework, TheCommandOpensThePopupAndIsReportedEnabled)
{
    // The fixture opened the list, so it is closed first. Otherwise its visibility would say
    // nothing about the command.
    list.CloseUp(false);
    list.SetCommandID(700);
    // Starts as true, so the false after the foreign command 701 shows that `BeforeExecute` wrote
    // it.
    bool handled = true;
    list.BeforeExecute(701, nullptr, handled);
    EXPECT_FALSE(handled);
    EXPECT_FALSE(list.Visible());
    list.BeforeExecute(700, nullptr, handled);
    EXPECT_TRUE(handled);
    EXPECT_TRUE(list.Visible());
    bool enabled = false;
    list.QueryEnabled(701, nullptr, enabled);
    EXPECT_FALSE(enabled);
    list.QueryEnabled(700, nullptr, enabled);
    EXPECT_TRUE(enabled);
    EXPECT_GE(editor.memo->Core()->SyntClients().Count(), 1);
}

TEST_F(PopupFramework, PropertyErrorsKeepTheState)
{
    // A known value, so a rejected write that still changed the property would show up below.
    list.SetDropDownCount(12);
    for (int bad : {-1, 101}) {
        try {
            list.SetDropDownCount(bad);
            // Reached only when the bad value was accepted without an exception.
            ADD_FAILURE() << bad;
        } catch (const EInvalidOperation& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Invalid drop-down count"));
        }
    }
    EXPECT_EQ(list.DropDownCount(), 12);
    TecControlItem* item = list.Controls()->Add(QString());
    EXPECT_EQ(item->DisplayName(), QStringLiteral("[None]"));
    try {
        item->SetControlClass(QStringLiteral("TMemo"));
        ADD_FAILURE();
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Popup control class TMemo is not registered"));
    }
    // A failed class lookup leaves the item without a control, not with a half-made one.
    EXPECT_EQ(item->Control(), nullptr);
}

TEST_F(PopupFramework, ExtraControlsDockBesideTheListAndCloseOnClick)
{
    QWidget* created = nullptr;
    QWidget* destroyed = nullptr;
    list.Controls()->OnControlCreated = [&](QObject*, QWidget* c) { created = c; };
    list.Controls()->OnControlDestroyed = [&](QObject*, QWidget* c) { destroyed = c; };
    // "tpanel" is in lower case on purpose: the lookup must ignore case.
    for (const char* name : {"TLabel", "tpanel", "TStatusBar", "TToolBar"})
        EXPECT_TRUE(IsPopupControlClassRegistered(QLatin1String(name))) << name;
    TecControlItem* item = list.Controls()->Add(QStringLiteral("TLabel"));
    ASSERT_TRUE(qobject_cast<QLabel*>(item->Control()));
    EXPECT_EQ(created, item->Control());
    item->SetAlign(alBottom);
    EXPECT_EQ(item->DisplayName(), QStringLiteral("TLabel (Bottom)"));
    // Taken with the label already docked. If each placement added the label's height, the two
    // updates below would make the popup grow.
    const int before = list.Container()->height();
    list.UpdatePopup();
    list.UpdatePopup();
    // Placed again and again, the popup keeps its size: the label takes room from the list.
    EXPECT_EQ(list.Container()->height(), before);
    // `QRect::bottom()` is the last row inside the rectangle, so strictly less means that the two
    // do not overlap.
    EXPECT_LT(list.ListBox()->geometry().bottom(), item->Control()->geometry().top());
    EXPECT_EQ(item->Control()->geometry().bottom(), list.Container()->contentsRect().bottom());

    // Kept because the class change at the end destroys this control. After that the pointer is
    // only compared, never followed.
    QWidget* label = item->Control();
    item->SetCloseOnClick(false);
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_TRUE(list.Visible());
    item->SetCloseOnClick(true);
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_FALSE(list.Visible());

    item->SetControlClass(QStringLiteral("TPanel"));
    EXPECT_EQ(destroyed, label);
    EXPECT_EQ(item->ControlClass(), QStringLiteral("TPanel"));
}

}  // namespace
