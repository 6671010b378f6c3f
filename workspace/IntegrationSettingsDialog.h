#pragma once
// The settings window's desktop side until the full settings window holds it: the
// autostart box on "&Podstawowe" and the association group on "&Integracja z systemem".
// The associations are written by their own button; "&OK" switches autostart.

#include <QDialog>
#include <memory>

class AssociationsPage;
class DesktopIntegration;
class QCheckBox;
class QPushButton;
class QTabWidget;

class IntegrationSettingsDialog : public QDialog {
    Q_OBJECT
public:
    // ProgramPath: the program that autostart and the associations start.
    explicit IntegrationSettingsDialog(const QString& ProgramPath, QWidget* Parent = nullptr);
    ~IntegrationSettingsDialog() override;

    // Writes or removes the autostart entry as the box says, then closes; a failure is
    // shown and the window stays.
    void ZapiszUstawienia();

    QTabWidget* Strony = nullptr;
    QCheckBox* cbOpcAutoStart = nullptr;
    AssociationsPage* Skojarzenia = nullptr;
    QPushButton* btnAnuluj = nullptr;
    QPushButton* btnOK = nullptr;

private:
    std::unique_ptr<DesktopIntegration> FDesktop;
};
