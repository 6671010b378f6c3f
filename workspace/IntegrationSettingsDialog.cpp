/*
 * Builds the two settings pages in the constructor and applies the autostart choice when the OK
 * button is clicked. The same program path goes to DesktopIntegration, which reads and writes
 * autostart, and to the associations page. Cancelling only closes the dialog, leaving autostart
 * untouched.
 */
#include "workspace/IntegrationSettingsDialog.h"

#include "platform/AppServices.h"
#include "workspace/AssociationsPage.h"
#include "workspace/DesktopIntegration.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

IntegrationSettingsDialog::IntegrationSettingsDialog(const QString& ProgramPath, QWidget* Parent)
    : QDialog(Parent), FDesktop(std::make_unique<DesktopIntegration>(ProgramPath))
{
    setObjectName(QStringLiteral("IntegrationSettingsDialog"));
    setWindowTitle(QStringLiteral("Ustawienia"));
    auto* layout = new QVBoxLayout(this);
    Strony = new QTabWidget(this);
    layout->addWidget(Strony);

    auto* podstawowe = new QWidget(Strony);
    auto* podstawoweLayout = new QVBoxLayout(podstawowe);
    cbOpcAutoStart = new QCheckBox(QStringLiteral("Uruchamiaj program wraz z systemem"), podstawowe);
    cbOpcAutoStart->setObjectName(QStringLiteral("cbOpcAutoStart"));
    // The box starts from the present state, so confirming without a change asks for that same
    // state again.
    cbOpcAutoStart->setChecked(FDesktop->AutostartEnabled());
    podstawoweLayout->addWidget(cbOpcAutoStart);
    podstawoweLayout->addStretch();
    Strony->addTab(podstawowe, QStringLiteral("&Podstawowe"));

    auto* integracja = new QWidget(Strony);
    auto* integracjaLayout = new QVBoxLayout(integracja);
    Skojarzenia = new AssociationsPage(ProgramPath, integracja);
    integracjaLayout->addWidget(Skojarzenia);
    Strony->addTab(integracja, QStringLiteral("&Integracja z systemem"));

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    btnAnuluj = new QPushButton(QStringLiteral("&Anuluj"), this);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setDefault(true);
    bottom->addWidget(btnAnuluj);
    bottom->addWidget(btnOK);
    layout->addLayout(bottom);
    connect(btnAnuluj, &QPushButton::clicked, this, &QDialog::reject);
    // Connected to the saving method and not to accept, so that a failed write can keep the dialog
    // open.
    connect(btnOK, &QPushButton::clicked, this, &IntegrationSettingsDialog::ZapiszUstawienia);
}

// Defined here because unique_ptr needs the complete DesktopIntegration to delete it, and the
// header only declares that class.
IntegrationSettingsDialog::~IntegrationSettingsDialog() = default;

void IntegrationSettingsDialog::ZapiszUstawienia()
{
    // Called even when the box was not touched. On failure the return skips accept, so the user
    // can try again or cancel.
    if (!FDesktop->SetAutostart(cbOpcAutoStart->isChecked())) {
        App().ShowMessageError(QStringLiteral("Nie udało się zmienić uruchamiania wraz z systemem.\n\n") +
                               FDesktop->LastError());
        return;
    }
    accept();
}
