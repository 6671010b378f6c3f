#pragma once
// Records what a tool window asks of the main window and answers from fields the test
// sets, so the windows of workspace/, remote/ and scripting/ are tested without a main
// window. Registered for as long as it lives. Window openers work as in the program (the
// real registry, without an owner); the names asked for are recorded too.

#include "workspace/WindowOpeners.h"
#include "workspace/WorkspaceHost.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <vector>

class FakeWorkspaceHost : public WorkspaceHost {
public:
    struct Wait {
        bool shown;
        QString text;
    };
    std::vector<Wait> waits;  // every OknoCzekaj call in turn
    bool waitShown = false;   // the wait window as the calls left it
    QStringList statusMessages;
    QStringList openedFiles;
    QStringList openedWindows;  // every OpenWindow name, also those without an opener
    TfOkno* active = nullptr;
    TfOkno* last = nullptr;
    TCustomSyntaxMemo* lastEditor = nullptr;
    TProjectFile* project = nullptr;  // Projekt()'s answer; not owned
    QList<TfOkno*> documents[2];      // DocumentWindows() of each tab set, by page
    TSyntaxManager* syntaxManager = nullptr;
    TCheckTextCodingEvent detectEncoding;
    QString filter;
    // OtworzPlik's answer; null without it.
    std::function<TfOkno*(const QString& fileName)> openFile;
    WindowOpeners openers{*this};
    // The redraw lock as the calls left it, every SetLastOkno in turn, and how often the
    // last window was activated.
    int lockDepth = 0;
    QList<TfOkno*> lastSet;
    int activations = 0;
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

    void OknoCzekaj(bool Pokaz, const QString& Kom) override
    {
        waits.push_back({Pokaz, Kom});
        waitShown = Pokaz;
    }
    void ShowStatusMessage(const QString& Msg) override { statusMessages << Msg; }
    TfOkno* ActiveOkno() const override { return active; }
    TfOkno* lastOkno() const override { return last; }
    TCustomSyntaxMemo* lastEdytor() const override { return lastEditor; }
    QList<TfOkno*> DocumentWindows(int TabSet) const override
    {
        return TabSet == 0 || TabSet == 1 ? documents[TabSet] : QList<TfOkno*>();
    }
    TSyntaxManager* SyntaxManager() const override { return syntaxManager; }
    TCheckTextCodingEvent DetectEncodingHandler() const override { return detectEncoding; }
    QString GenFilter() const override { return filter; }
    TfOkno* OtworzPlik(const QString& lFileName, qint64, int) override
    {
        openedFiles << lFileName;
        return openFile ? openFile(lFileName) : nullptr;
    }
    void MLockWindowUpdate(bool B) override { lockDepth += B ? 1 : -1; }
    void SetLastOkno(TfOkno* Okno) override
    {
        lastSet << Okno;
        last = Okno;
    }
    void ActivateLastWindow() override { ++activations; }
    TProjectFile* Projekt() const override { return project; }
    void RegisterWindowOpener(const QString& Name, WindowOpener Opener) override
    {
        openers.Register(Name, std::move(Opener));
    }
    bool CanOpenWindow(const QString& Name) const override { return openers.Has(Name); }
    bool OpenWindow(const QString& Name) override
    {
        openedWindows << Name;
        return openers.Open(Name);
    }
    void BindWindowAction(TAction* Action, const QString& Name) override { openers.Bind(Action, Name); }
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
