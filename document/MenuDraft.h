#pragma once
// A menu kept as its plain items until someone first needs the menu itself. The items
// (their names, keys, states and handlers) exist from the start; the QMenu widgets, and the
// connections a QMenu makes to every item put in it, only once Build runs. A window that
// never opens its menu then pays for the items alone.

#include <QAction>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class QMenu;
class QObject;
class QWidget;

class MenuDraft {
public:
    // Build stores the made menu in *Target when one is given.
    explicit MenuDraft(QString Title = {}, QString Name = {}, QMenu** Target = nullptr);
    ~MenuDraft();
    MenuDraft(const MenuDraft&) = delete;
    MenuDraft& operator=(const MenuDraft&) = delete;

    void Add(QAction* Item);
    void AddSeparator();
    MenuDraft& AddMenu(QString Title, QString Name = {}, QMenu** Target = nullptr);
    void AddMenu(std::unique_ptr<MenuDraft> Menu);
    // Whether the submenu's own item is shown in its parent (a menu made visible or hidden
    // later does that through its menu).
    void SetVisible(bool Visible) { FVisible = Visible; }
    // No items and no submenus (separators do not count).
    bool IsEmpty() const;

    // Makes the menu and its submenus as children of Parent. The items owned by ItemsOwner
    // move to the menu they are shown in, as the menu's own items would be; items of
    // others (shared commands) stay theirs.
    QMenu* Build(QWidget* Parent, QObject* ItemsOwner) const;

    // Every item, submenus' items included, depth first in menu order.
    template <class F>
    QAction* FindItem(F&& Matches) const
    {
        for (const Entry& e : FEntries) {
            if (e.Sub) {
                if (QAction* found = e.Sub->FindItem(Matches))
                    return found;
            } else if (e.Item && Matches(e.Item.data())) {
                return e.Item;
            }
        }
        return nullptr;
    }

private:
    // An item, a submenu, or (both empty) a separator. Shared commands belong to the main
    // window and may go before the menu is made: an item gone is left out.
    struct Entry {
        QPointer<QAction> Item;
        bool Separator = false;
        std::unique_ptr<MenuDraft> Sub;
    };
    QString FTitle;
    QString FName;
    QMenu** FTarget;
    bool FVisible = true;
    std::vector<Entry> FEntries;
};
