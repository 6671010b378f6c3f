/*
 * Opens the go-to-line dialog on a preset history, with FMax at 250 and "12:5" typed in.
 */
#include "editing/actions/ecGotoLine.h"
#include "tools/shot/Shots.h"

#include <QComboBox>

QWidget* GotoLineShot(const QString&)
{
    GotoLineHistory() = {QStringLiteral("5"), QStringLiteral("120:4"), QStringLiteral("37")};
    auto* dlg = new TecGotoLineDlg;
    dlg->FMax = 250;
    dlg->Combo->setEditText(QStringLiteral("12:5"));
    dlg->show();
    return dlg;
}
