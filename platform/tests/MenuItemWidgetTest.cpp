/*
 * Exercises a tree of menu entries and the binding that mirrors it into a QMenu. Changes reach the
 * menu through the event loop, so a change made after binding is followed by processEvents before
 * the menu is read. The second test works on the tree alone: moving an entry, refusing a cycle and
 * freeing an entry.
 */
#include "platform/Exception.h"
#include "platform/MenuItem.h"
#include "platform/MenuItemWidget.h"

#include <QCoreApplication>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

// Marks a separator as "-" and a checked action with a trailing "*", so one list comparison covers
// order, kind and state.
QStringList Texts(const QMenu* menu)
{
    QStringList out;
    for (const QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isChecked() ? QStringLiteral("*") : QString()));
    return out;
}

}  // namespace

TEST(MenuItemWidget, QMenuShowsTheTreeAndFollowsItsChanges)
{
    TMenuItem model;
    int clicks = 0;
    model.AddNew(QStringLiteral("Plain"))->SetOnClick(&model, [&](TMenuItem* item) {
        ++clicks;
        item->SetChecked(true);
    });
    model.AddNew(QStringLiteral("-"));
    TMenuItem* group = model.AddNew(QStringLiteral("Group"));
    group->AddNew(QStringLiteral("Inner"));
    QMenu menu;
    new TMenuItemBinding(&model, &menu);
    EXPECT_EQ(Texts(&menu), (QStringList{QStringLiteral("Plain"), QStringLiteral("-"), QStringLiteral("Group")}));
    // Has to be an ASSERT, as the next line dereferences the submenu.
    ASSERT_NE(menu.actions().at(2)->menu(), nullptr);
    EXPECT_EQ(Texts(menu.actions().at(2)->menu()), QStringList{QStringLiteral("Inner")});

    // Choosing an action runs the entry's click; the menu follows once back in the loop.
    menu.actions().at(0)->trigger();
    EXPECT_EQ(clicks, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(Texts(&menu).at(0), QStringLiteral("Plain*"));

    // Index 2 is the group, since the separator counts as an entry.
    model.Delete(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(Texts(&menu), (QStringList{QStringLiteral("Plain*"), QStringLiteral("-")}));
}

TEST(MenuItemWidget, EntriesOwnTheirEntriesAndLeaveTheirParent)
{
    TMenuItem root;
    TMenuItem* a = root.AddNew(QStringLiteral("a"), 3);
    TMenuItem* b = a->AddNew(QStringLiteral("b"));
    EXPECT_EQ(b->Parent(), a);
    EXPECT_EQ(a->Tag(), 3);
    root.Add(b);  // moved, not copied
    EXPECT_EQ(a->Count(), 0);
    EXPECT_EQ(root.Count(), 2);
    // b sits in root by now, so taking root in would close a loop.
    EXPECT_THROW(b->Add(&root), EListError);
    delete a;
    EXPECT_EQ(root.Count(), 1);
    EXPECT_EQ(root.Items(0), b);
}
