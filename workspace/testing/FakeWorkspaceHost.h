#pragma once
// Records what a tool window asks of the main window and answers from fields the test
// sets, so the windows of workspace/, remote/ and scripting/ are tested without a main
// window. Registered for as long as it lives. Built from the stand-ins of its roles (the
// feedback, the documents, the window openers); the members only this host has are below.

#include "document/testing/FakeDocuments.h"
#include "platform/testing/FakeFeedback.h"
#include "workspace/WorkspaceHost.h"
#include "workspace/testing/FakeWindowOpeners.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <vector>

class FakeWorkspaceHost : public WorkspaceHost,
                          public FakeFeedback,
                          public FakeDocuments,
                          public FakeWindowOpeners {
public:
    TProjectFile* project = nullptr;  // ProjektFile()'s answer; not owned
    // The help panel and the preview window the host answers with; not owned. The preview
    // comes from makePodglad on first use when set.
    TfPomoc* pomoc = nullptr;
    TfPodglad* podglad = nullptr;
    std::function<TfPodglad*()> makePodglad;
    // FtpPanelShown()'s answer, and every trial connection asked for; the test answers a
    // trial through its done (only while its receiver lives, as the program does).
    bool ftpPanelShown = false;
    struct Trial {
        FtpTrialSettings settings;
        QPointer<QObject> receiver;
        std::function<void(bool, const QString&)> done;
        void Answer(bool ok, const QString& error = {}) const
        {
            if (receiver && done)
                done(ok, error);
        }
    };
    std::vector<Trial> trials;
    // The start window's sources: the recent files, the "Nowy" entries and the main
    // window's actions by name (not owned); every template opened in turn.
    QStringList recentFiles;
    QList<NewMenuEntry> newEntries;
    QHash<QString, TAction*> actions;
    QStringList openedTemplates;

    // CanShowFileProperties()'s answer, and every file whose properties were asked for.
    bool fileManager = true;
    QStringList fileProperties;

    FakeWorkspaceHost() : FPrevious(RegisterWorkspaceHost(this)) {}
    ~FakeWorkspaceHost() override { RegisterWorkspaceHost(FPrevious); }
    FakeWorkspaceHost(const FakeWorkspaceHost&) = delete;
    FakeWorkspaceHost& operator=(const FakeWorkspaceHost&) = delete;

    TProjectFile* ProjektFile() const override { return project; }
    TfPomoc* fPomoc() const override { return pomoc; }
    TfPodglad* Podglad() override
    {
        if (!podglad && makePodglad)
            podglad = makePodglad();
        return podglad;
    }
    bool FtpPanelShown() const override { return ftpPanelShown; }
    void TestFtpConnection(const FtpTrialSettings& Settings, QObject* Receiver,
                           std::function<void(bool, const QString&)> Done) override
    {
        trials.push_back({Settings, Receiver, std::move(Done)});
    }
    bool CanShowFileProperties() const override { return fileManager; }
    bool PropertiesOfFile(const QString& Path) override
    {
        fileProperties << Path;
        return fileManager;
    }

    QStringList RecentFileNames() const override { return recentFiles; }
    QList<NewMenuEntry> NewMenuEntries() const override { return newEntries; }
    TAction* MainAction(const QString& Name) const override { return actions.value(Name); }
    void OtworzDokumentZSzablonu(const QString& FileName) override { openedTemplates << FileName; }

    // The main window's bars and tray option as the settings window reads and sets them,
    // and every LoadConfig in turn (its Reload flag).
    bool statusBarShown = true;
    bool mainMenuAttached = true;
    bool trayAutoHide = false;
    QList<bool> loadConfigs;
    bool StatusBarShown() const override { return statusBarShown; }
    void SetStatusBarShown(bool Shown) override { statusBarShown = Shown; }
    bool MainMenuAttached() const override { return mainMenuAttached; }
    void SetMainMenuAttached(bool Attached) override { mainMenuAttached = Attached; }
    bool TrayAutoHide() const override { return trayAutoHide; }
    void SetTrayAutoHide(bool On) override { trayAutoHide = On; }
    void LoadConfig(bool Reload) override { loadConfigs << Reload; }

private:
    WorkspaceHost* FPrevious;
};
