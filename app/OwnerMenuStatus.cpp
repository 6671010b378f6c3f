/*
 * Keeps each listed object with its two conditions and, on Run, works out both for the current
 * document and pushes the results to the object as visible and enabled.
 */
#include "app/OwnerMenuStatus.h"

#include "app/menus/MenuConditions.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

void TOwnerMenuStatus::Add(QObject* C, const QString& Visibled, const QString& Enabled)
{
    fList.append({C, Visibled.toLower(), Enabled.toLower()});
}

void TOwnerMenuStatus::Run(bool HasDocument, const QString& Syntax)
{
    for (const TOwnerMenuStatusItem& item : fList) {
        QObject* c = item.fC;
        if (!c)
            continue;
        const bool visible = MenuConditionHolds(item.fVisibled, HasDocument, Syntax);
        const bool enabled = MenuConditionHolds(item.fEnabled, HasDocument, Syntax);
        // A QMenu's own visibility is that of its popup; its entry in the parent menu or menu bar
        // is the menuAction, so the conditions go there.
        if (auto* menu = qobject_cast<QMenu*>(c))
            c = menu->menuAction();
        if (auto* action = qobject_cast<QAction*>(c)) {
            action->setVisible(visible);
            action->setEnabled(enabled);
        } else if (qobject_cast<QToolBar*>(c) || qobject_cast<QToolButton*>(c)) {
            auto* widget = static_cast<QWidget*>(c);
            widget->setVisible(visible);
            widget->setEnabled(enabled);
        }
    }
    if (AfterRun)
        AfterRun();
}
