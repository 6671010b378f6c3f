/*
 * Runs a modal editor on a private copy of a style collection. Execute copies the caller's styles
 * into SyntStyles1, opens the dialog and copies them back only after OK. The two frames are linked
 * when the dialog is shown: a selection in the collection frame hands its style to the style
 * frame, and the destructor cuts that link before the copy goes.
 */
#include "editing/dialogs/ecStylesColEdit.h"

#include "editing/dialogs/ecSyntColFrame.h"
#include "editing/dialogs/ecSyntStyleFrame.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/ButtonRow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

TStylesColEdit::TStylesColEdit(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("StylesColEdit"));
    setWindowTitle(QStringLiteral("Styles Collection"));
    setModal(true);

    // The copy becomes a child before the frames do, and Qt deletes children in the order they
    // were added, so it would go while the frames still exist; hence the release in the
    // destructor.
    SyntStyles1 = new TSyntStyles(this);
    SyntStyles1->setObjectName(QStringLiteral("SyntStyles1"));

    auto* layout = new QVBoxLayout(this);
    auto* editors = new QHBoxLayout;
    SyntColFrame1 = new TSyntColFrame(this);
    SyntColFrame1->setObjectName(QStringLiteral("SyntColFrame1"));
    SyntStyleFrame1 = new TSyntStyleFrame(this);
    SyntStyleFrame1->setObjectName(QStringLiteral("SyntStyleFrame1"));
    editors->addWidget(SyntColFrame1, 2);
    editors->addWidget(SyntStyleFrame1, 5);
    layout->addLayout(editors, 1);

    layout->addLayout(MakeButtonRow(this, TRowEnter::First,
                                    {{&btnOK, QStringLiteral("&OK"), QStringLiteral("btnOK")},
                                     {&btnCancel, QStringLiteral("&Cancel"), QStringLiteral("btnCancel")}}));
    // With no style selected the frame switches the page off; closing must stay possible.
    for (QPushButton* b : {btnOK, btnCancel})
        b->setProperty("Tag", TSyntColFrame::KeepEnabledTag);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(760, 480);
}

TStylesColEdit::~TStylesColEdit()
{
    // The frames point into the copy; let them go before it does.
    SyntColFrame1->OnChange = nullptr;
    SyntColFrame1->SetCollection(nullptr);
    SyntStyleFrame1->SetStyle(nullptr);
}

void TStylesColEdit::showEvent(QShowEvent* Event)
{
    // The handler must be in place before SetCollection, which reports the first selection through
    // it and so fills the style frame.
    SyntColFrame1->OnChange = [this](QObject*) {
        SyntStyleFrame1->SetStyle(qobject_cast<TSyntaxFormat*>(SyntColFrame1->Current()));
    };
    // A repeated show keeps the list and its selection, since the frame already holds this
    // collection.
    if (SyntColFrame1->Collection() != SyntStyles1->Styles())
        SyntColFrame1->SetCollection(SyntStyles1->Styles());
    QDialog::showEvent(Event);
}

bool TStylesColEdit::Execute(TStylesCollection* Styles, bool AllowListEdit)
{
    if (!Styles)
        return false;
    auto dlg = std::make_unique<TStylesColEdit>();
    dlg->SyntStyles1->Styles()->Assign(Styles);
    dlg->SyntColFrame1->SetAllowListEdit(AllowListEdit);
    if (dlg->exec() != QDialog::Accepted)
        return false;
    Styles->Assign(dlg->SyntStyles1->Styles());
    return true;
}
