// The collection frame over a copy of a shipped lexer and over small style collections:
// filling, the buttons and what they do to the collection and the list, renaming, the
// colours of the entries and the enabling of the page around the frame.

#include "LexerDialogsFixture.h"
#include "editing/dialogs/ecSyntColFrame.h"
#include "engine/ecSyntAnal_lexer.h"
#include "platform/Color.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A page holding a collection frame and the controls it switches, as a dialog page does.
struct Page {
    // The page is declared first because the initializers of the widgets below take its address as
    // their parent, and members are initialized in the order of declaration. As children of the
    // page, the widgets are deleted with it.
    QWidget page;
    TSyntColFrame* frame = new TSyntColFrame(&page);
    QLineEdit* edit = new QLineEdit(&page);
    QPushButton* ok = new QPushButton(QStringLiteral("&OK"), &page);
    QGroupBox* group = new QGroupBox(QStringLiteral("Grupa"), &page);
    // The check box and the combo box sit inside the group and not directly on the page, so the
    // tests also see what happens to nested controls.
    QCheckBox* check = new QCheckBox(QStringLiteral("Opcja"), group);
    QComboBox* combo = new QComboBox(group);
    // Counts of the frame's three notifications, raised by the handlers set in the constructor.
    int changes = 0, renames = 0, reorders = 0;

    Page()
    {
        auto* layout = new QVBoxLayout(&page);
        layout->addWidget(frame);
        layout->addWidget(edit);
        layout->addWidget(group);
        layout->addWidget(ok);
        auto* inner = new QVBoxLayout(group);
        inner->addWidget(check);
        inner->addWidget(combo);
        // The tag exempts this button from the switching of the page, so that a dialog can still
        // be closed when no item is selected.
        ok->setProperty("Tag", TSyntColFrame::KeepEnabledTag);
        // The handlers are set before a test gives the frame its collection, so the change
        // reported by the first filling is counted too. They hold a pointer to this Page, which
        // therefore has to stay where it was built.
        frame->OnChange = [this](QObject*) { ++changes; };
        frame->OnChangeName = [this](QObject*) { ++renames; };
        frame->OnChangeOrder = [this](QObject*) { ++reorders; };
        // Tall enough to leave free room below a list of four entries, which the drop test needs
        // for a drop that hits no entry.
        page.resize(320, 420);
    }
};

struct Styles {
    TStylesCollection collection;
    explicit Styles(const QStringList& names)
    {
        for (const QString& name : names)
            collection.Add()->SetDisplayName(name);
    }
    // The names in the order of the collection. Compared with Entries, which reads the list
    // widget, they show whether the two are in step.
    QStringList Names() const
    {
        QStringList names;
        for (int i = 0; i < collection.Count(); ++i)
            names << collection.Items(i)->DisplayName();
        return names;
    }
};

QStringList Entries(const TSyntColFrame& frame)
{
    QStringList entries;
    for (int i = 0; i < frame.ListBox->count(); ++i)
        entries << frame.ListBox->item(i)->text();
    return entries;
}

// Base is the palette role that entry fields use for their background, so this is the colour by
// which a field looks switched on or off.
QColor BaseOf(const QWidget* w) { return w->palette().color(QPalette::Base); }

}  // namespace

TEST(SyntColFrame, FillingListsTheItemsAndSelectsTheFirst)
{
    auto php = CopyOfShippedLexer(QStringLiteral("Embedded::PHP"));
    ASSERT_TRUE(php);
    TTokenRuleCollection* rules = php->TokenRules();
    // With three or more rules, the first and the last are different and the first one can be
    // moved down.
    ASSERT_GT(rules->Count(), 2);
    Page p;
    p.frame->SetCollection(rules);
    ASSERT_EQ(p.frame->ListBox->count(), rules->Count());
    EXPECT_EQ(p.frame->ListBox->item(rules->Count() - 1)->text(), rules->Items(rules->Count() - 1)->DisplayName());
    EXPECT_EQ(p.frame->Current(), rules->Items(0));
    EXPECT_EQ(p.frame->edName->text(), rules->Items(0)->DisplayName());
    // The whole filling is reported as one change, not as one for each entry added.
    EXPECT_EQ(p.changes, 1);
    EXPECT_FALSE(p.frame->tbMoveUp->isEnabled());
    EXPECT_TRUE(p.frame->tbMoveDown->isEnabled());
    EXPECT_TRUE(p.frame->tbDelete->isEnabled());
    EXPECT_TRUE(p.frame->edName->isEnabled());

    // Without a collection nothing but the import is offered, and there is no current item.
    p.frame->SetCollection(nullptr);
    EXPECT_EQ(p.frame->ListBox->count(), 0);
    EXPECT_EQ(p.frame->Current(), nullptr);
    for (QToolButton* b : {p.frame->tbNew, p.frame->tbDelete, p.frame->tbDeleteAll, p.frame->tbMoveUp,
                           p.frame->tbMoveDown, p.frame->tbDisable})
        EXPECT_FALSE(b->isEnabled()) << b->toolTip().toStdString();
    EXPECT_TRUE(p.frame->tbImport->isEnabled());
    EXPECT_FALSE(p.frame->edName->isEnabled());
    // The switched-off name field takes the button face colour in place of the window colour.
    EXPECT_EQ(BaseOf(p.frame->edName), ColorToQColor(clBtnFace));
    // The actions on the selected item stop quietly.
    p.frame->DeleteItem();
    p.frame->MoveDown();
    p.frame->ToggleDisabled();
    p.frame->NewItem();
    // With no collection set, none of the four calls above may crash or report a new order.
    EXPECT_EQ(p.reorders, 0);
    EXPECT_FALSE(p.frame->tbDisable->isChecked());
}

TEST(SyntColFrame, LargeCollectionFillsInOrder)
{
    Styles s{QStringList{}};
    // The items are left with the names the collection gives them. The test compares the list with
    // those names and so does not depend on what they are.
    for (int i = 0; i < 5000; ++i)
        s.collection.Add();
    TSyntColFrame frame;
    frame.SetCollection(&s.collection);
    ASSERT_EQ(frame.ListBox->count(), 5000);
    EXPECT_EQ(frame.ListBox->item(4999)->text(), s.collection.Items(4999)->DisplayName());
    // Filling selects the first row, so the last one has to be chosen before the end of the list
    // can be tested.
    frame.ListBox->setCurrentRow(4999);
    EXPECT_EQ(frame.Current(), s.collection.Items(4999));
    EXPECT_FALSE(frame.tbMoveDown->isEnabled());
}

TEST(SyntColFrame, PageEnablingSparesTaggedControlsAndActsOnlyOnAChange)
{
    Page p;
    Styles s{QStringList{}};
    // Taken while the page is still on, to be compared with the colour of the fields after it has
    // gone off.
    const QColor pageColor = p.page.palette().color(QPalette::Window);

    // An empty collection: nothing selected, the page goes off but for OK.
    p.frame->SetCollection(&s.collection);
    EXPECT_FALSE(p.edit->isEnabled());
    EXPECT_FALSE(p.group->isEnabled());
    EXPECT_FALSE(p.check->isEnabled());
    EXPECT_FALSE(p.combo->isEnabled());
    EXPECT_TRUE(p.ok->isEnabled());
    // A switched-off field takes the window colour of the widget it lies on: the page for the edit
    // and the group for the combo box.
    EXPECT_EQ(BaseOf(p.edit), pageColor);
    EXPECT_EQ(BaseOf(p.combo), p.group->palette().color(QPalette::Window));
    // The frame's own controls are its business.
    EXPECT_TRUE(p.frame->tbNew->isEnabled());
    EXPECT_TRUE(p.frame->ListBox->isEnabled());

    // An item selected: everything back on, fields in the window colour.
    p.frame->NewItem();
    // The new item becomes the selected one, and that is what switches the page back on.
    EXPECT_TRUE(p.edit->isEnabled());
    EXPECT_TRUE(p.check->isEnabled());
    EXPECT_TRUE(p.combo->isEnabled());
    EXPECT_EQ(BaseOf(p.edit), ColorToQColor(clWindow));

    // The same state again changes nothing the page did since.
    p.edit->setEnabled(false);
    // Both calls end with an item selected, as before, so the page is not switched again. Were it
    // switched on every selection, the edit turned off by hand just above would come back on.
    p.frame->NewItem();
    p.frame->ListBox->setCurrentRow(0);
    EXPECT_FALSE(p.edit->isEnabled());
    EXPECT_TRUE(p.check->isEnabled());
}

TEST(SyntColFrame, MovingKeepsCollectionAndListInStep)
{
    Page p;
    Styles s({"A", "B", "C", "D"});
    p.frame->SetCollection(&s.collection);

    // At the ends the buttons are off and the moves do nothing.
    p.frame->ListBox->setCurrentRow(3);
    EXPECT_FALSE(p.frame->tbMoveDown->isEnabled());
    // The method is called directly because a disabled button would not pass on a click. The limit
    // at the ends must hold in the method as well.
    p.frame->MoveDown();
    p.frame->ListBox->setCurrentRow(0);
    EXPECT_FALSE(p.frame->tbMoveUp->isEnabled());
    p.frame->MoveUp();
    EXPECT_EQ(s.Names(), (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(p.reorders, 0);

    // "A" goes from row 0 to row 1 and changes places with "B". The selection goes with the moved
    // item, so the current row becomes 1 and the current item is still "A".
    p.frame->MoveDown();
    EXPECT_EQ(s.Names(), (QStringList{"B", "A", "C", "D"}));
    EXPECT_EQ(Entries(*p.frame), s.Names());
    EXPECT_EQ(p.frame->ListBox->currentRow(), 1);
    EXPECT_EQ(p.frame->Current()->DisplayName(), u"A"_qs);
    EXPECT_EQ(p.reorders, 1);

    // A drop on an entry moves the selected item there; a drop below the entries does not.
    p.page.show();
    // The list is now B, A, C, D and row 3 is "D". Dropped on row 0, "D" takes that place and the
    // other three move down by one, which gives D, B, A, C. The page was shown first because the
    // entries' rectangles are used here.
    p.frame->ListBox->setCurrentRow(3);
    p.frame->DropAt(p.frame->ListBox->visualItemRect(p.frame->ListBox->item(0)).center());
    EXPECT_EQ(s.Names(), (QStringList{"D", "B", "A", "C"}));
    EXPECT_EQ(Entries(*p.frame), s.Names());
    EXPECT_EQ(p.frame->ListBox->currentRow(), 0);
    // A point two pixels above the lower edge of the viewport, below the fourth entry. It hits no
    // entry, so the count stays at 2: one move by MoveDown and one by the first drop.
    p.frame->DropAt(QPoint(5, p.frame->ListBox->viewport()->height() - 2));
    EXPECT_EQ(s.Names(), (QStringList{"D", "B", "A", "C"}));
    EXPECT_EQ(p.reorders, 2);
}

TEST(SyntColFrame, DeletingSelectsTheEntryThatTookItsPlace)
{
    // Each case starts from A, B, C, D and gives the row to delete, the names left and the row
    // selected afterwards. With row 3 deleted, three entries are left and the selection falls back
    // to row 2. With row 1 deleted, "C" moves up into row 1 and the selection stays there.
    struct Case {
        int selected;
        QStringList left;
        int selectedAfter;
    } cases[] = {
        {3, {"A", "B", "C"}, 2},  // the last: the new last
        {1, {"A", "C", "D"}, 1},  // another: the one that moved up
        {0, {"B", "C", "D"}, 0},
    };
    for (const Case& c : cases) {
        // A new page and new styles for each case, so the count of reorders starts at 0 and must
        // be exactly 1 after the deletion.
        Page p;
        Styles s({"A", "B", "C", "D"});
        p.frame->SetCollection(&s.collection);
        p.frame->ListBox->setCurrentRow(c.selected);
        p.frame->DeleteItem();
        EXPECT_EQ(s.Names(), c.left);
        EXPECT_EQ(Entries(*p.frame), c.left);
        EXPECT_EQ(p.frame->ListBox->currentRow(), c.selectedAfter) << c.selected;
        EXPECT_EQ(p.reorders, 1);
    }

    // The only item: nothing is selected and the page goes off.
    Page p;
    Styles s({"A"});
    p.frame->SetCollection(&s.collection);
    p.frame->DeleteItem();
    EXPECT_EQ(p.frame->Current(), nullptr);
    EXPECT_EQ(p.frame->edName->text(), QString());
    EXPECT_FALSE(p.edit->isEnabled());
}

TEST(SyntColFrame, DeletingAllStylesLeavesTheRulesWithoutStyle)
{
    auto php = CopyOfShippedLexer(QStringLiteral("Embedded::PHP"));
    ASSERT_TRUE(php);
    TTokenRule* rule = nullptr;
    // Finds the first rule that has a style; the loop ends as soon as one is found. Without such a
    // rule the checks after the deletion would prove nothing, so the test stops if there is none.
    for (int i = 0; i < php->TokenRules()->Count() && !rule; ++i)
        if (php->TokenRules()->Items(i)->Style())
            rule = php->TokenRules()->Items(i);
    ASSERT_NE(rule, nullptr);
    Page p;
    p.frame->SetCollection(php->Formats());
    ASSERT_TRUE(p.frame->tbDeleteAll->isEnabled());
    p.frame->DeleteAllItems();
    EXPECT_EQ(php->Formats()->Count(), 0);
    EXPECT_EQ(p.frame->ListBox->count(), 0);
    // A rule refers to its style, so deleting the styles has to clear that reference. Otherwise
    // the rule would be left pointing at a deleted object.
    EXPECT_EQ(rule->Style(), nullptr);
    EXPECT_EQ(rule->StyleName(), QString());
    EXPECT_FALSE(p.frame->tbDeleteAll->isEnabled());
    // Deleting the whole list is reported once, however many styles it held.
    EXPECT_EQ(p.reorders, 1);
    // A new item starts the list again.
    p.frame->NewItem();
    EXPECT_EQ(php->Formats()->Count(), 1);
    EXPECT_EQ(p.frame->Current(), php->Formats()->Items(0));
    EXPECT_EQ(p.frame->edName->text(), php->Formats()->Items(0)->DisplayName());
}

TEST(SyntColFrame, RenamingShowsTheNameTheCollectionKept)
{
    Page p;
    Styles s({"Default", "Comment"});
    p.frame->SetCollection(&s.collection);
    p.frame->ListBox->setCurrentRow(1);

    // "Default" is taken: the item keeps its name, and the field and entry say so.
    p.frame->edName->selectAll();
    // Keys are sent one by one, as typing would, because this also marks the field as modified,
    // which setText does not.
    QTest::keyClicks(p.frame->edName, u"Default"_qs);
    QTest::keyClick(p.frame->edName, Qt::Key_Return);
    EXPECT_EQ(s.Names(), (QStringList{"Default", "Comment"}));
    EXPECT_EQ(p.frame->edName->text(), u"Comment"_qs);
    EXPECT_FALSE(p.frame->edName->isModified());
    // The attempt is reported even though the collection refused the name, so a handler of
    // OnChangeName cannot take the call as proof of a new name.
    EXPECT_EQ(p.renames, 1);

    p.frame->edName->selectAll();
    QTest::keyClicks(p.frame->edName, u"Komentarz "_qs);
    // Letters a keyboard layout types (the test's key helper knows only ASCII keys).
    QKeyEvent polish(QEvent::KeyPress, 0, Qt::NoModifier, u"łąki"_qs);
    // sendEvent delivers the event before it returns, so the letters are in the field when Return
    // is pressed on the next line.
    QApplication::sendEvent(p.frame->edName, &polish);
    QTest::keyClick(p.frame->edName, Qt::Key_Return);
    EXPECT_EQ(s.collection.Items(1)->DisplayName(), u"Komentarz łąki"_qs);
    EXPECT_EQ(p.frame->ListBox->item(1)->text(), u"Komentarz łąki"_qs);
    EXPECT_EQ(p.renames, 2);

    // Escape puts the item's name back without renaming.
    QTest::keyClicks(p.frame->edName, u"xyz"_qs);
    QTest::keyClick(p.frame->edName, Qt::Key_Escape);
    EXPECT_EQ(p.frame->edName->text(), u"Komentarz łąki"_qs);
    EXPECT_EQ(s.collection.Items(1)->DisplayName(), u"Komentarz łąki"_qs);
    EXPECT_EQ(p.renames, 2);

    // On a dialog, Enter renames without closing the dialog by its default button.
    QDialog dialog;
    // A dialog is built here in place of the Page, since the test needs a default button that
    // Enter could press.
    auto* frame = new TSyntColFrame(&dialog);
    auto* ok = new QPushButton(u"OK"_qs, &dialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    (new QVBoxLayout(&dialog))->addWidget(frame);
    frame->SetCollection(&s.collection);
    dialog.show();
    frame->edName->setText(u"Pierwszy"_qs);
    // setText clears the modified flag, so it is set again to make the text count as typed by the
    // user.
    frame->edName->setModified(true);
    QTest::keyClick(frame->edName, Qt::Key_Return);
    EXPECT_EQ(s.collection.Items(0)->DisplayName(), u"Pierwszy"_qs);
    EXPECT_TRUE(dialog.isVisible());
    // A dialog that was not accepted keeps a result other than Accepted, so this also catches a
    // default button pressed without the window going away.
    EXPECT_NE(dialog.result(), int(QDialog::Accepted));
}

TEST(SyntColFrame, DisableSwitchesTheItemAndTheButtonFollowsTheSelection)
{
    Page p;
    Styles s({"A", "B"});
    p.frame->SetCollection(&s.collection);
    // Filling has already raised the count, so the click is measured against the value reached by
    // now.
    const int changes = p.changes;
    p.frame->tbDisable->click();
    EXPECT_FALSE(s.collection.Items(0)->Enabled());
    EXPECT_EQ(p.changes, changes + 1);
    p.frame->ListBox->setCurrentRow(1);
    // The button shows the state of the selected item: not pressed for "B", which is enabled, and
    // pressed again once the disabled "A" is selected.
    EXPECT_FALSE(p.frame->tbDisable->isChecked());
    p.frame->ListBox->setCurrentRow(0);
    EXPECT_TRUE(p.frame->tbDisable->isChecked());
    p.frame->tbDisable->click();
    EXPECT_TRUE(s.collection.Items(0)->Enabled());
}

TEST(SyntColFrame, EntriesAreDrawnInTheColourOfTheirItemsState)
{
    // Four rules, one for each way an entry can look: row 0 disabled, row 1 with an invalid
    // expression, row 2 plain and row 3 selected.
    TSyntAnalyzer lexer;
    TTokenRuleCollection* rules = lexer.TokenRules();
    rules->Add()->SetDisplayName(u"Wyłączona"_qs);
    rules->Items(0)->SetEnabled(false);
    rules->Add()->SetDisplayName(u"Zła"_qs);
    // The bracket is not closed, so the expression does not compile and the rule counts as
    // invalid.
    rules->Items(1)->SetExpression(u"(abc"_qs);
    rules->Add()->SetDisplayName(u"Zwykła"_qs);
    rules->Add()->SetDisplayName(u"Wybrana"_qs);
    // The other three get a valid expression, so that row 1 alone is invalid and the colour of row
    // 0 comes from its being disabled.
    for (int i : {0, 2, 3})
        rules->Items(i)->SetExpression(u"\\w+"_qs);
    ASSERT_TRUE(rules->Items(1)->IsInvalid());
    TSyntColFrame frame;
    frame.resize(240, 300);
    frame.SetCollection(rules);
    // Moves the selection away from row 0, where the filling put it; otherwise the disabled entry
    // would be drawn as the selected one.
    frame.ListBox->setCurrentRow(3);
    frame.show();
    const QImage image = frame.ListBox->viewport()->grab().toImage();
    const QPalette palette = frame.ListBox->palette();

    // The text pixel farthest from the entry's background is the text colour.
    auto textColor = [&](int row) {
        // Two pixels are cut off on each side to keep a border or a focus frame around the entry
        // out of the search.
        const QRect r = frame.ListBox->visualItemRect(frame.ListBox->item(row)).adjusted(2, 2, -2, -2);
        // The background is read near the right edge at half height, which the short names do not
        // reach in a frame 240 pixels wide.
        const QColor back = image.pixelColor(r.right() - 1, r.center().y());
        QColor best = back;
        // Starts below any possible distance, so the first pixel is always taken, even one equal
        // to the background.
        int bestDistance = -1;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The distance is the sum of the differences in red, green and blue, so black on
                // white gives 3 * 255 = 765. Smoothed edges of the letters are mixtures of text
                // and background and come out nearer.
                const int d = std::abs(c.red() - back.red()) + std::abs(c.green() - back.green()) +
                              std::abs(c.blue() - back.blue());
                if (d > bestDistance) {
                    bestDistance = d;
                    best = c;
                }
            }
        return best;
    };
    // Thin strokes may not reach the full text colour, so each channel may be off by up to 39.
    auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
               std::abs(a.blue() - b.blue()) < 40;
    };
    EXPECT_TRUE(near(textColor(0), ColorToQColor(clSilver))) << textColor(0).name().toStdString();
    EXPECT_TRUE(near(textColor(1), Qt::red)) << textColor(1).name().toStdString();
    EXPECT_TRUE(near(textColor(2), palette.color(QPalette::Text))) << textColor(2).name().toStdString();
    EXPECT_TRUE(near(textColor(3), palette.color(QPalette::HighlightedText))) << textColor(3).name().toStdString();
}

TEST(SyntColFrame, AllowListEditShowsOrHidesTheBarAndTheName)
{
    // This frame is not shown, so isVisible would be false in either state. isHidden tells whether
    // the field itself was hidden.
    TSyntColFrame frame;
    EXPECT_TRUE(frame.AllowListEdit());
    frame.SetAllowListEdit(false);
    EXPECT_FALSE(frame.AllowListEdit());
    EXPECT_TRUE(frame.edName->isHidden());
    frame.SetAllowListEdit(true);
    EXPECT_TRUE(frame.AllowListEdit());
    EXPECT_FALSE(frame.edName->isHidden());
}
