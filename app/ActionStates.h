#pragma once
// Which of the main window's commands are enabled (or ticked) in which state of the window:
// one table, read on every idle pass. A row names items by their object names (actions,
// menus, tool buttons); names of items not yet in the window are passed over, so a command
// that joins the program later only has to carry its name to follow its row.

#include <QList>
#include <QString>

class QObject;

// What the rows depend on.
struct ActionStateInputs {
    bool document = false;       // there is a current document
    bool selection = false;      // ... whose editor has a selection of a character or more
    bool modified = false;       // ... whose text is modified
    bool sidePanel = false;      // ... whose side panel is shown
    bool projectOpen = false;
    bool variantSelected = false;  // a compiler variant is chosen
    int pages = 0;               // pages in both document tab sets together
};

struct ActionStateRow {
    QList<const char*> names;
    bool (*rule)(const ActionStateInputs&);
    // The row sets the check mark rather than the enabled state.
    bool tick = false;
};

const QList<ActionStateRow>& ActionStateTable();

// Applies every row to the items of `Window` that carry its names.
void ApplyActionStates(QObject* Window, const ActionStateInputs& Inputs);

// The first object under `Root` named `Name`, depth first; safe while some of the window's
// widgets are being deleted, when QObject::findChild is not.
QObject* FindNamed(QObject* Root, const QString& Name);
