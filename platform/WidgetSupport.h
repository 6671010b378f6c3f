#pragma once
// Small routines of the editor core that need widgets: showing any control as an OK/Cancel
// dialog, and switching an edit on and off the way the settings pages do.

#include <QString>

#include <functional>

class QDialog;
class QWidget;

// Shows `control` on a modal dialog of the control's width and its height plus 40 pixels,
// centred on the screen, with the buttons "OK" (default, result 1) and "Cancel" (result 2,
// also when the dialog is closed otherwise) at the bottom right. Returns that result. With
// `release` the control is taken off the dialog before the dialog is freed and belongs to
// the caller again (without parent); otherwise it is freed with the dialog.
int ShowControlInDialog(QWidget* control, const QString& caption, int helpContext, bool release);
// The dialog of ShowControlInDialog, built but not shown (the caller owns it).
QDialog* CreateControlDialog(QWidget* control, const QString& caption, int helpContext);
// Makes a dialog of CreateControlDialog ask `canClose` before it closes (by OK, by Cancel or
// otherwise); false keeps it open, so a control can refuse to be left in a bad state.
// False, and nothing done, when `dialog` is not such a dialog.
bool SetControlDialogCloseQuery(QWidget* dialog, std::function<bool()> canClose);

// Enabled: the control takes the window colour; disabled: the button-face colour, and its
// text is emptied.
void SetEditEnabled(QWidget* control, bool enabled);
