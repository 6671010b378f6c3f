#include "platform/MenuItemWidget.h"

#include "platform/MenuItem.h"

#include <QMenu>

namespace {

void Fill(QMenu* menu, TMenuItem* model)
{
    for (int i = 0; i < model->Count(); ++i) {
        TMenuItem* entry = model->Items(i);
        if (entry->IsLine()) {
            menu->addSeparator();
        } else if (entry->Count() > 0) {
            Fill(menu->addMenu(entry->Caption()), entry);
        } else {
            QAction* action = menu->addAction(entry->Caption());
            action->setCheckable(entry->Checked());
            action->setChecked(entry->Checked());
            action->setEnabled(entry->Enabled());
            const QPointer<TMenuItem> target(entry);
            QObject::connect(action, &QAction::triggered, action, [target] {
                if (target)
                    target->Click();
            });
        }
    }
}

}  // namespace

TMenuItemBinding::TMenuItemBinding(TMenuItem* Model, QMenu* Menu) : QObject(Menu), FModel(Model), FMenu(Menu)
{
    if (Model)
        connect(Model, &TMenuItem::Changed, this, &TMenuItemBinding::ScheduleRebuild);
    Rebuild();
}

void TMenuItemBinding::ScheduleRebuild()
{
    // A click handler usually changes the menu it was chosen from: the actions are
    // replaced once control is back in the event loop, never under the firing action.
    if (FPending)
        return;
    FPending = true;
    QMetaObject::invokeMethod(this, [this] { Rebuild(); }, Qt::QueuedConnection);
}

void TMenuItemBinding::Rebuild()
{
    FPending = false;
    if (!FMenu)
        return;
    FMenu->clear();
    // Submenus made by addMenu belong to the menu, not to their actions.
    qDeleteAll(FMenu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
    if (FModel)
        Fill(FMenu, FModel);
}
