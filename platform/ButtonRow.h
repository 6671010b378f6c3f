#pragma once
// The row of push buttons that ends a dialog (OK and Cancel, and what stands beside them):
// a stretch, then the buttons at the right end in the order given, each named for scripts
// and tests. The buttons are made in that order, which is also their tab order.

#include <QString>

#include <initializer_list>

class QHBoxLayout;
class QPushButton;
class QWidget;

struct TRowButton {
    QPushButton** Button;  // where the button made goes
    QString Text;          // as the button shows it, with its "&" mark
    QString Name;          // the object name
};

// Which button Enter presses while no button has the focus.
enum class TRowEnter {
    First,      // the first button is the dialog's default button
    FirstOnly,  // the same, and the others never take Enter while they have the focus
    None,       // none: no button takes Enter for itself
};

// The buttons made in Parent. With Panel the row is Panel's own layout, flush with its
// edges; without, the caller places the row in its layout.
QHBoxLayout* MakeButtonRow(QWidget* Parent, TRowEnter Enter, std::initializer_list<TRowButton> Buttons,
                           QWidget* Panel = nullptr);
