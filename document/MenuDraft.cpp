/*
 * Keeps a tree of entries and turns it into QMenu widgets in one recursive Build, which also moves
 * the ownership of the items.
 */
#include "document/MenuDraft.h"

#include <QAction>
#include <QMenu>

MenuDraft::MenuDraft(QString Title, QString Name, QMenu** Target)
    : FTitle(std::move(Title)), FName(std::move(Name)), FTarget(Target)
{
}

MenuDraft::~MenuDraft() = default;

void MenuDraft::Add(QAction* Item) { FEntries.push_back(Entry{Item, false, nullptr}); }

void MenuDraft::AddSeparator() { FEntries.push_back(Entry{nullptr, true, nullptr}); }

MenuDraft& MenuDraft::AddMenu(QString Title, QString Name, QMenu** Target)
{
    AddMenu(std::make_unique<MenuDraft>(std::move(Title), std::move(Name), Target));
    // The reference stays valid when more entries are added, since the vector moves the pointer
    // and not the draft.
    return *FEntries.back().Sub;
}

void MenuDraft::AddMenu(std::unique_ptr<MenuDraft> Menu) { FEntries.push_back(Entry{nullptr, false, std::move(Menu)}); }

bool MenuDraft::IsEmpty() const
{
    for (const Entry& e : FEntries)
        if (e.Item || e.Sub)
            return false;
    return true;
}

QMenu* MenuDraft::Build(QWidget* Parent, QObject* ItemsOwner) const
{
    auto* menu = new QMenu(FTitle, Parent);
    menu->setObjectName(FName);
    for (const Entry& e : FEntries) {
        if (e.Sub) {
            menu->addMenu(e.Sub->Build(menu, ItemsOwner));
        } else if (e.Item) {
            // An item moved here is deleted with the menu. A second Build no longer finds
            // ItemsOwner as its parent and leaves it with the first menu.
            if (e.Item->parent() == ItemsOwner)
                e.Item->setParent(menu);
            // An item that is gone matches none of the three branches and leaves no gap.
            menu->addAction(e.Item);
        } else if (e.Separator) {
            menu->addSeparator();
        }
    }
    menu->menuAction()->setVisible(FVisible);
    if (FTarget)
        *FTarget = menu;
    return menu;
}
