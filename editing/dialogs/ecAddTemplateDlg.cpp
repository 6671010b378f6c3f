/*
 * Builds the form in the constructor and closes with accept or reject. Nothing here checks or
 * stores the text, so a caller fills and reads the public edits itself.
 */
#include "editing/dialogs/ecAddTemplateDlg.h"
#include "platform/ButtonRow.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TAddTemplateDlg::TAddTemplateDlg(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("AddTemplateDlg"));
    setWindowTitle(QStringLiteral("Add Code Template"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    edName = new QLineEdit(this);
    edName->setObjectName(QStringLiteral("edName"));
    Label1 = new QLabel(QStringLiteral("&Shortcut Name:"), this);
    // The buddy lets the label's mnemonic move the focus to the edit.
    Label1->setBuddy(edName);
    fields->addRow(Label1, edName);
    edDescription = new QLineEdit(this);
    edDescription->setObjectName(QStringLiteral("edDescription"));
    Label2 = new QLabel(QStringLiteral("&Description:"), this);
    Label2->setBuddy(edDescription);
    fields->addRow(Label2, edDescription);
    layout->addLayout(fields);

    // The row gets the addresses of the button members and fills them in. They are null before
    // this call, so the connections have to come after it.
    layout->addLayout(MakeButtonRow(this, TRowEnter::First,
                                    {{&btnOK, QStringLiteral("&OK"), QStringLiteral("btnOK")},
                                     {&btnCancel, QStringLiteral("&Cancel"), QStringLiteral("btnCancel")}}));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The height comes from the finished layout, so this stays last; 380 is just the starting
    // width.
    resize(380, sizeHint().height());
}
