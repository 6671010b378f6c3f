#include "platform/WindowShortcut.h"

#include "platform/ExceptionReport.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

bool RunWindowShortcut(QWidget* Focus, TShortCut Key)
{
    if (!Focus || Key == 0)
        return false;
    const QKeySequence sequence = ToKeySequence(Key);
    for (QAction* action : Focus->window()->findChildren<QAction*>()) {
        if (!action->isEnabled() || !action->shortcuts().contains(sequence) ||
            action->shortcutContext() == Qt::WidgetShortcut)
            continue;
        // A shortcut is live only while a menu, a tool bar or a widget shows its action; one
        // bound to a part of the window counts only while the focus is inside that part.
        bool live = false;
        for (QObject* shown : action->associatedObjects()) {
            auto* widget = qobject_cast<QWidget*>(shown);
            if (!widget)
                continue;
            live = action->shortcutContext() != Qt::WidgetWithChildrenShortcut || widget == Focus ||
                   widget->isAncestorOf(Focus);
            if (live)
                break;
        }
        if (!live)
            continue;
        try {
            action->trigger();
        } catch (...) {
            ShowCurrentException();
        }
        return true;
    }
    return false;
}
