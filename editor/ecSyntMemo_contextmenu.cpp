// The context menu an editor control shows when the program gives it none of its own:
// undo, redo, cut, copy, paste, delete and select all, captioned by the key map in use
// (in Polish where the map keeps the built-in captions).

#include "editing/commands/KeyMapping.h"
#include "editor/ecSyntMemo.h"
#include "editing/commands/ScreenCaptions.h"
#include "platform/MenuItem.h"
#include "platform/MenuItemWidget.h"

#include <QContextMenuEvent>

TMenuItem* TCustomSyntaxMemo::BuildDefaultPopup()
{
    // 0 stands for a separator.
    static const int kCommands[] = {304, 305, 0, 302, 301, 303, 307, 0, 306};
    FDefaultPopupModel = std::make_unique<TMenuItem>();
    TSyntKeyMapping* map = FCore->KeyMapping() ? FCore->KeyMapping() : DefaultKeyMapping();
    for (int command : kCommands) {
        if (command == 0) {
            FDefaultPopupModel->AddNew(QStringLiteral("-"));
            continue;
        }
        const TecCommandItem* item = map->CommandByID(command);
        if (!item)
            continue;
        TMenuItem* entry = FDefaultPopupModel->AddNew(ScreenCaption(*item), command);
        // The state when the menu opens: what the user sees is what a click will find.
        entry->SetEnabled(FCore->IsCommandEnabled(command, nullptr));
        const QPointer<TSyntMemoCore> core(FCore);
        entry->SetOnClick(this, [core](TMenuItem* sender) {
            if (core)
                core->ExecCommand(int(sender->Tag()), nullptr);
        });
    }
    return FDefaultPopupModel.get();
}

void TCustomSyntaxMemo::contextMenuEvent(QContextMenuEvent* Event)
{
    // The press already showed the gutter's own menu.
    if (std::exchange(FPressShowedMenu, false) && Event->reason() == QContextMenuEvent::Mouse) {
        Event->accept();
        return;
    }
    if (!FCore->DefaultPopup()) {
        QAbstractScrollArea::contextMenuEvent(Event);
        return;
    }
    if (FDefaultPopupMenu)
        delete FDefaultPopupMenu.data();
    FDefaultPopupMenu = new QMenu(this);
    FDefaultPopupMenu->setAttribute(Qt::WA_DeleteOnClose, false);
    new TMenuItemBinding(BuildDefaultPopup(), FDefaultPopupMenu);
    FDefaultPopupMenu->popup(Event->globalPos());
    Event->accept();
}
