// The combo box of the single-line edits, its drop-down list and the spin edit's radix
// list, shown in a window of their own on the offscreen platform.

#include "editing/popups/ecEdits_combo.h"
#include "editing/popups/ecIntTypeSelector.h"
#include "editing/popups/ecToolHint.h"
#include "editor/ecIntTypeSelectorService.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The combo is a child of the window, so the window deletes it. A test may also delete it earlier,
// because a QObject that dies takes itself off its parent's list.
struct ComboWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // Built with the window as parent, so the window member has to be declared before this one.
    TSyntaxComboBox* combo = new TSyntaxComboBox(window.get());
    // The clock lambda captures this, so the struct has to stay where it was constructed.
    quint32 clock = 0;

    ComboWindow()
    {
        // Clicks a second apart: none of them pairs into a double click.
        combo->Core()->MouseClock = [this] { return clock += 1000; };
        window->setGeometry(100, 100, 400, 300);
        combo->setGeometry(10, 10, 300, combo->height());
        window->show();
        window->activateWindow();
        combo->setFocus();
        (void)QTest::qWaitForWindowExposed(window.get());
    }
    // This and the helpers below go through the raw combo pointer, so none of them may be called
    // once a test has deleted the combo.
    TSyntMemoCore* Core() const { return combo->Core(); }
    TSyntaxDropDownList* List() const { return combo->DropDownList(); }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(combo, Qt::Key(key), mods); }
    // Presses and releases the left mouse button at a client point of the edit.
    void Click(QPoint at)
    {
        // Mouse events go to the viewport, while Key sends to the edit itself. The button bounds
        // from ButtonCentre are used as viewport coordinates too.
        QTest::mousePress(combo->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(combo->viewport(), Qt::LeftButton, {}, at);
    }
    QPoint ButtonCentre(int index) const { return combo->Buttons()->Buttons(index)->Bounds().center(); }
};

// Whether any window a popup opened is still on screen.
bool PopupWindowShown()
{
    // Looks for popups by type among the application's top-level windows, hidden ones included. It
    // needs no pointer into the combo or spin edit, so it still works after that has been
    // destroyed.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (qobject_cast<TecPopupContainer*>(w) || qobject_cast<TecToolHint*>(w)))
            return true;
    return false;
}

TEST(SyntaxComboBox, UpAndDownWalkTheItemsAndSelectTheWholeText)
{
    ComboWindow w;
    w.combo->SetItems({"alpha", "beta", "gamma"});
    w.combo->SetText(QStringLiteral("not listed"));
    // Starts the caret away from 0, so that the caret at 0 after the first Down comes from
    // choosing the item.
    w.Core()->SetCaretStrPos(4);
    // Up on a text that is not an item has no item before it.
    w.Key(Qt::Key_Up);
    EXPECT_EQ(w.combo->Text(), QStringLiteral("not listed"));

    struct Step {
        int key;
        const char* text;
        bool selects;  // false: no item that way, the text stays
    };
    // The steps build on each other: each begins at the item the one before left. The first Down
    // starts from an unlisted text and takes the first item, and the walk stops at both ends
    // instead of wrapping round.
    const Step steps[] = {
        {Qt::Key_Down, "alpha", true}, {Qt::Key_Down, "beta", true}, {Qt::Key_Down, "gamma", true},
        {Qt::Key_Down, "gamma", false}, {Qt::Key_Up, "beta", true},  {Qt::Key_Up, "alpha", true},
        {Qt::Key_Up, "alpha", false},
    };
    for (const Step& s : steps) {
        w.Key(s.key);
        EXPECT_EQ(w.combo->Text(), QString::fromLatin1(s.text)) << s.key << " " << s.text;
        if (s.selects) {
            EXPECT_EQ(w.Core()->CaretStrPos(), 0);
            EXPECT_EQ(w.Core()->SelStart(), 0);
            // The selection spans the whole item while the caret stays at its start, not at its
            // end.
            EXPECT_EQ(w.Core()->SelLength(), w.Core()->TextLength());
        }
    }
    EXPECT_FALSE(w.List()->Visible());
}

TEST(SyntaxComboBox, ArrowsWithoutItemsChangeNothing)
{
    ComboWindow w;
    w.combo->SetText(QStringLiteral("kept"));
    w.Key(Qt::Key_Down);
    w.Key(Qt::Key_Up);
    EXPECT_EQ(w.combo->Text(), QStringLiteral("kept"));
    // Nothing to show: the list stays closed.
    w.Key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_FALSE(w.List()->Visible());
}

TEST(SyntaxComboBox, MultiLineArrowsWalkItemsOnlyFromTheEdgeLines)
{
    ComboWindow w;
    w.combo->SetMultiLine(true);
    w.combo->SetItems({"one", "two"});
    w.combo->SetText(QStringLiteral("first\nsecond"));
    // Starts on the first of two lines, which leaves Down one line to move before it reaches the
    // edge.
    w.Core()->SetCaretPos(TCaretPos{0, 0});
    // Reaching the last line only moves the caret; the text is the user's.
    w.Key(Qt::Key_Down);
    EXPECT_EQ(w.combo->Text(), QStringLiteral("first\nsecond"));
    EXPECT_EQ(w.Core()->CaretPos().Y, 1);
    // The caret is already on the last line, so this Down goes to the items. The text is not one
    // of them, so the walk begins at the first.
    w.Key(Qt::Key_Down);
    EXPECT_EQ(w.combo->Text(), QStringLiteral("one"));
}

TEST(SyntaxComboBox, AltDownTogglesTheListAndEnterTakesTheEntryWhole)
{
    ComboWindow w;
    w.combo->SetItems({"alpha", "beta"});
    w.combo->SetText(QStringLiteral("al x"));
    // Puts the caret after "al", with " x" behind it. An Enter that completed only the part before
    // the caret would leave the rest standing.
    w.Core()->SetCaretStrPos(2);
    w.Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(w.List()->Visible());
    w.Key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_FALSE(w.List()->Visible());

    w.Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(w.List()->Visible());
    // Typing keeps the list open: every character belongs to the entry.
    QTest::keyClick(w.combo, ' ');
    EXPECT_TRUE(w.List()->Visible());
    w.Key(Qt::Key_Down);
    // One Down reaches index 1, so the open list already stood on its first entry.
    EXPECT_EQ(w.List()->ListBox()->ItemIndex(), 1);
    w.Key(Qt::Key_Return);
    EXPECT_FALSE(w.List()->Visible());
    // The entry replaces the whole text, including the part behind the caret and the blank typed
    // while the list was open.
    EXPECT_EQ(w.combo->Text(), QStringLiteral("beta"));
}

TEST(SyntaxComboBox, TheDropDownButtonTogglesTheList)
{
    ComboWindow w;
    w.combo->SetItems({"alpha", "beta"});
    const QPoint button = w.ButtonCentre(0);
    // With empty bounds the centre would not lie on a button, and the clicks below would prove
    // nothing.
    ASSERT_FALSE(w.combo->Buttons()->Buttons(0)->Bounds().isEmpty());
    w.Click(button);
    ASSERT_TRUE(w.List()->Visible());
    // The press that closes the list must not open it again.
    w.Click(button);
    EXPECT_FALSE(w.List()->Visible());
    w.Click(button);
    EXPECT_TRUE(w.List()->Visible());
    // A quick second click arrives as a double click and still toggles.
    w.Core()->MouseClock = [] { return quint32(500000); };
    w.Click(button);
    EXPECT_FALSE(w.List()->Visible());
    w.Click(button);
    EXPECT_TRUE(w.List()->Visible());
}

TEST(SyntaxComboBox, DraggingFromTheButtonOntoTheListChoosesTheEntryUnderTheMouse)
{
    ComboWindow w;
    w.combo->SetItems({"alpha", "beta", "gamma"});
    QWidget* viewport = w.combo->viewport();
    const QPoint button = w.ButtonCentre(0);
    // Only the press is sent: the list has to open on it, with the button still held, for the drag
    // to be possible.
    QTest::mousePress(viewport, Qt::LeftButton, {}, button);
    ASSERT_TRUE(w.List()->Visible());
    TPopupListBox* box = w.List()->ListBox();
    // The edit's viewport received the press and goes on getting the drag, so the centre of row 2
    // is taken from list to screen coordinates and then into that viewport's own, where it lies
    // outside the button.
    const QPoint onThird = box->viewport()->mapToGlobal(box->visualRect(box->model()->index(2, 0)).center());
    const QPoint at = viewport->mapFromGlobal(onThird);
    // A move event names no button as its cause; the held left button is given in the buttons
    // argument, which is what makes this a drag.
    QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &move);
    // The drop-down button is no longer tracked once the drag has passed to the list.
    EXPECT_EQ(w.combo->TrackBtn(), -1);
    EXPECT_EQ(box->ItemIndex(), 2);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    EXPECT_FALSE(w.List()->Visible());
    EXPECT_EQ(w.combo->Text(), QStringLiteral("gamma"));
}

TEST(SyntaxComboBox, ItemsShowCollapsedAndKeepTheirText)
{
    ComboWindow w;
    // One entry for each kind of blank: leading ones are dropped, a mixed run of spaces and a tab
    // becomes one space, and so does a CR LF pair. The last has nothing to change.
    const QStringList items{"  lead", "a \t  b", "x\r\ny", "plain"};
    w.combo->SetItems(items);
    EXPECT_EQ(w.combo->Items(), items);
    EXPECT_EQ(w.List()->DisplayItems(), QStringList({"lead", "a b", "x y", "plain"}));
    // Choosing an entry gives its own text, not the shown form.
    w.combo->SetText(QStringLiteral("not listed"));
    w.Key(Qt::Key_Down);
    EXPECT_EQ(w.combo->Text(), QStringLiteral("  lead"));
}

TEST(SyntaxComboBoxDropDownList, IsAtLeastTheEditsWidthLessTwo)
{
    ComboWindow w;
    w.combo->SetItems({"a", "b"});
    w.combo->DropDown();
    ASSERT_TRUE(w.List()->Visible());
    // The entries are one letter wide, so the width comes from the edit: 300 wide gives at least
    // 298.
    EXPECT_GE(w.List()->CalcPopupSize(2000).width(), w.combo->width() - 2);
    EXPECT_GE(w.List()->ListBox()->width(), w.combo->width() - 2);
    // A list with nothing to show stays at no size, so it does not open.
    w.combo->SetItems({});
    // The minimum width does not apply to an empty list, or it would come out at 298 here instead
    // of 0.
    EXPECT_EQ(w.List()->CalcPopupSize(2000).width(), 0);
}

TEST(SyntaxComboBoxDropDownList, ToolHintShowsOnlyAnEntryWithALineBreak)
{
    ComboWindow w;
    const QString twoLines = QStringLiteral("first line\nsecond line");
    w.combo->SetItems({"one", twoLines});
    w.combo->DropDown();
    ASSERT_TRUE(w.List()->Visible());
    TecToolHint* hint = w.List()->ToolHint();
    // Moving the list's current entry is enough to update the hint; no mouse is involved.
    w.List()->ListBox()->SetItemIndex(1);
    EXPECT_EQ(hint->Text(), twoLines);
    EXPECT_TRUE(hint->isVisible());
    w.List()->ListBox()->SetItemIndex(0);
    EXPECT_TRUE(hint->Text().isEmpty());
    EXPECT_FALSE(hint->isVisible());
}

TEST(SyntaxComboBox, DestroyedWhileItsListIsOpen)
{
    ComboWindow w;
    w.combo->SetItems({"one", "two\nlines"});
    w.combo->DropDown();
    // The entry with a line break brings up the tool hint as well, so two popup windows are open
    // when the combo goes.
    w.List()->ListBox()->SetItemIndex(1);
    ASSERT_TRUE(w.List()->Visible());
    ASSERT_TRUE(PopupWindowShown());
    delete w.combo;
    EXPECT_FALSE(PopupWindowShown());
    // The window the list watched goes on receiving events without it.
    QTest::mouseClick(w.window.get(), Qt::LeftButton, {}, QPoint(5, 5));
    w.window->move(120, 120);
    QApplication::processEvents();
}

// Built like ComboWindow, with the window owning the spin edit, but it also registers the radix
// list for as long as the struct lives.
struct SpinWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    TSpinSyntaxEdit* spin = new TSpinSyntaxEdit(window.get());
    quint32 clock = 0;

    SpinWindow()
    {
        spin->Core()->MouseClock = [this] { return clock += 1000; };
        RegisterIntTypeSelector();
        window->setGeometry(100, 100, 300, 200);
        spin->setGeometry(10, 10, 160, spin->height());
        spin->SetShowTypeSelector(true);
        // The value whose decimal, hexadecimal and binary forms the radix test compares.
        spin->SetValue(255);
        window->show();
        window->activateWindow();
        spin->setFocus();
        (void)QTest::qWaitForWindowExposed(window.get());
    }
    // The body of a destructor runs before the members go, so the registration is taken back while
    // the spin edit still exists.
    ~SpinWindow() { RegisterIntTypeSelectorService(nullptr); }
    // The cast gives null for a null pointer, so this may be called before the list has been made.
    TIntTypeSelector* Selector() const { return qobject_cast<TIntTypeSelector*>(spin->IntTypeSelector()); }
    void PressSelectorButton()
    {
        const QPoint at = spin->Buttons()->Buttons(2)->Bounds().center();
        QTest::mousePress(spin->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(spin->viewport(), Qt::LeftButton, {}, at);
    }
};

TEST(IntTypeSelector, ChoosingARadixSwitchesTheSpinsValueType)
{
    SpinWindow w;
    // The list does not exist until the button is first pressed.
    EXPECT_EQ(w.spin->IntTypeSelector(), nullptr);
    w.PressSelectorButton();
    TIntTypeSelector* selector = w.Selector();
    ASSERT_NE(selector, nullptr);
    ASSERT_TRUE(selector->Visible());
    EXPECT_EQ(selector->Items(), QStringList({"Decimal", "Hexadecimal", "Binary"}));
    EXPECT_EQ(selector->DisplayItems(),
              QStringList({"\\i0\\  Decimal", "\\i1\\  Hexadecimal", "\\i2\\  Binary"}));
    EXPECT_FALSE(selector->Sizable());

    struct Case {
        int row;
        TEditValueType type;
        const char* text;
    };
    // Decimal comes last, after binary, so choosing it has to switch the type back. 255 shows as
    // FF padded to eight digits in hexadecimal and as exactly eight ones in binary.
    const Case cases[] = {{1, vtHex, "000000FF"}, {2, vtBinary, "11111111"}, {0, vtInteger, "255"}};
    for (const Case& c : cases) {
        // The list is still open from the press above on the first pass; Enter closes it at the
        // end of each pass, so the later ones reopen it.
        if (!selector->Visible())
            w.PressSelectorButton();
        ASSERT_TRUE(selector->Visible());
        // The list is made once and kept.
        EXPECT_EQ(w.Selector(), selector);
        selector->ListBox()->SetItemIndex(c.row);
        // Enter goes to the spin edit, which keeps the focus, and takes effect on the open list.
        QTest::keyClick(w.spin, Qt::Key_Return);
        EXPECT_FALSE(selector->Visible());
        EXPECT_EQ(w.spin->ValueType(), c.type) << c.row;
        EXPECT_EQ(w.spin->Text(), QString::fromLatin1(c.text)) << c.row;
    }
}

TEST(IntTypeSelector, SpinDestroyedWhileTheSelectorIsOpen)
{
    SpinWindow w;
    w.PressSelectorButton();
    ASSERT_NE(w.Selector(), nullptr);
    ASSERT_TRUE(w.Selector()->Visible());
    // A QPointer turns null when its object is destroyed, so it shows that the list went together
    // with the spin edit.
    QPointer<QObject> selector = w.spin->IntTypeSelector();
    delete w.spin;
    EXPECT_TRUE(selector.isNull());
    EXPECT_FALSE(PopupWindowShown());
    QTest::mouseClick(w.window.get(), Qt::LeftButton, {}, QPoint(5, 5));
    QApplication::processEvents();
}

}  // namespace
