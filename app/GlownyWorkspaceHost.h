#pragma once
// The main window as the host of the tool windows of workspace/, remote/ and scripting/:
// its wait window, status line, active document and editor, opening files, the open
// project, and the
// openers of the windows it runs by name. Registered from its making until it goes (then
// the quiet default answers); the window makes it first and lets it go last.

#include "app/GlownyRoles.h"
#include "workspace/WindowOpeners.h"
#include "workspace/WorkspaceHost.h"

class TfGlowny;

class GlownyWorkspaceHost final : public WorkspaceHost, public GlownyFeedback, public GlownyDocuments {
public:
    explicit GlownyWorkspaceHost(TfGlowny& Glowny);
    ~GlownyWorkspaceHost() override;
    GlownyWorkspaceHost(const GlownyWorkspaceHost&) = delete;
    GlownyWorkspaceHost& operator=(const GlownyWorkspaceHost&) = delete;

    QString OpenDialogFolder() const override;
    TProjectFile* ProjektFile() const override;
    void RegisterWindowOpener(const QString& Name, WindowOpener Opener) override;
    bool CanOpenWindow(const QString& Name) const override;
    bool OpenWindow(const QString& Name) override;
    void BindWindowAction(TAction* Action, const QString& Name) override;
    TfPomoc* fPomoc() const override;
    TfPodglad* Podglad() override;
    // The project properties window's: the FTP page's state and the trial connection
    // (app/ProjectFtpTrial.h).
    bool FtpPanelShown() const override;
    void TestFtpConnection(const FtpTrialSettings& Settings, QObject* Receiver,
                           std::function<void(bool Ok, const QString& Error)> Done) override;
    // The start window's: the recent files, the "Nowy" entries, the actions it runs
    // (app/GlownyStartWindows.cpp).
    QStringList RecentFileNames() const override;
    QList<NewMenuEntry> NewMenuEntries() const override;
    TAction* MainAction(const QString& Name) const override;
    void OtworzDokumentZSzablonu(const QString& FileName) override;

    // The statistics window's "&Właściwości": the file manager over the session bus
    // (app/FileProperties.h).
    bool CanShowFileProperties() const override;
    bool PropertiesOfFile(const QString& Path) override;

    // The settings window's: the bars, the tray option and applying the stored settings
    // (app/GlownyWorkspaceHost_settings.cpp).
    bool StatusBarShown() const override;
    void SetStatusBarShown(bool Shown) override;
    bool MainMenuAttached() const override;
    void SetMainMenuAttached(bool Attached) override;
    bool TrayAutoHide() const override;
    void SetTrayAutoHide(bool On) override;
    void LoadConfig(bool Reload) override;

private:
    TfGlowny& FGlowny;
    WindowOpeners FOpeners;
};
