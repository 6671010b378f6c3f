#pragma once
// Shows a TMenuItem's entries in a QMenu and keeps the QMenu in step with it: entries
// become actions (checked ones checkable and checked, disabled ones greyed), entries with
// entries of their own become submenus, "-" becomes a separator. Choosing an action runs
// the entry's click.

#include <QObject>
#include <QPointer>

class QMenu;
class TMenuItem;

class TMenuItemBinding : public QObject {
    Q_OBJECT

public:
    // Lives as long as `Menu` (its parent) and follows `Model` until either is gone.
    TMenuItemBinding(TMenuItem* Model, QMenu* Menu);

    // Builds the QMenu anew from the model now.
    void Rebuild();

private:
    void ScheduleRebuild();

    QPointer<TMenuItem> FModel;
    QPointer<QMenu> FMenu;
    bool FPending = false;
};
