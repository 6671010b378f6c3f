/*
 * Gives the workspace a host at all times: the registered one, or a built-in fallback that has no
 * documents and ignores most requests. The base class answers its optional queries with neutral
 * values, so a host overrides just what it supports. The fallback still keeps a working registry
 * of window openers. Registering a host only swaps a pointer, so openers given to the fallback
 * stay with it.
 */
#include "workspace/WorkspaceHost.h"

#include "workspace/WindowOpeners.h"

#include <QMetaObject>
#include <QObject>
#include <utility>

WorkspaceHost::~WorkspaceHost() = default;

QString WorkspaceHost::OpenDialogFolder() const { return {}; }

TfPomoc* WorkspaceHost::fPomoc() const { return nullptr; }

TfPodglad* WorkspaceHost::Podglad() { return nullptr; }

bool WorkspaceHost::FtpPanelShown() const { return false; }

bool WorkspaceHost::CanShowFileProperties() const { return false; }

bool WorkspaceHost::PropertiesOfFile(const QString&) { return false; }

bool WorkspaceHost::StatusBarShown() const { return true; }

void WorkspaceHost::SetStatusBarShown(bool) {}

bool WorkspaceHost::MainMenuAttached() const { return true; }

void WorkspaceHost::SetMainMenuAttached(bool) {}

bool WorkspaceHost::TrayAutoHide() const { return false; }

void WorkspaceHost::SetTrayAutoHide(bool) {}

void WorkspaceHost::LoadConfig(bool) {}

void WorkspaceHost::TestFtpConnection(const FtpTrialSettings&, QObject* Receiver,
                                      std::function<void(bool, const QString&)> Done)
{
    // With no receiver or no callback, nothing is reported at all.
    if (!Receiver || !Done)
        return;
    // Queued, so the answer comes from the event loop after this call has returned, as with a real
    // trial, and the caller can finish setting up its state first. Receiver is the context object:
    // destroying it before delivery drops the call.
    QMetaObject::invokeMethod(
        Receiver, [Done = std::move(Done)] { Done(false, QStringLiteral("Obsługa FTP jest niedostępna.")); },
        Qt::QueuedConnection);
}

QStringList WorkspaceHost::RecentFileNames() const { return {}; }

QList<WorkspaceHost::NewMenuEntry> WorkspaceHost::NewMenuEntries() const { return {}; }

TAction* WorkspaceHost::MainAction(const QString&) const { return nullptr; }

void WorkspaceHost::OtworzDokumentZSzablonu(const QString&) {}

namespace {

// Before the main window is made (and in tests that register no host) there is nothing to
// show and no document; openers may still be registered and run, without an owner.
class DefaultHost final : public WorkspaceHost {
public:
    void OknoCzekaj(bool, const QString&) override {}
    void ShowStatusMessage(const QString&) override {}
    TfOkno* ActiveOkno() const override { return nullptr; }
    TfOkno* lastOkno() const override { return nullptr; }
    void SetLastOkno(TfOkno*) override {}
    TCustomSyntaxMemo* lastEdytor() const override { return nullptr; }
    QList<TfOkno*> DocumentWindows(int) const override { return {}; }
    TfOkno* OtworzPlik(const QString&, qint64, int) override { return nullptr; }
    TfOkno* OtworzDokument(const QString&, bool, const QString&, bool, int) override { return nullptr; }
    void MLockWindowUpdate(bool) override {}
    void ActivateLastWindow() override {}
    TSyntaxManager* SyntaxManager() const override { return nullptr; }
    TCheckTextCodingEvent DetectEncodingHandler() const override { return {}; }
    QString GenFilter() const override { return {}; }
    TProjectFile* ProjektFile() const override { return nullptr; }
    void RegisterWindowOpener(const QString& Name, WindowOpener Opener) override
    {
        FOpeners.Register(Name, std::move(Opener));
    }
    bool CanOpenWindow(const QString& Name) const override { return FOpeners.Has(Name); }
    bool OpenWindow(const QString& Name) override { return FOpeners.Open(Name); }
    void BindWindowAction(TAction* Action, const QString& Name) override { FOpeners.Bind(Action, Name); }

private:
    // Bound actions come back through this host's OpenWindow, and openers run with a null owner
    // because none is passed here.
    WindowOpeners FOpeners{*this};
};

WorkspaceHost* g_host = nullptr;

DefaultHost& defaultHost()
{
    // Built on first use, so it is ready even for calls made during static initialisation.
    static DefaultHost host;
    return host;
}

}  // namespace

WorkspaceHost& Workspace() { return g_host ? *g_host : defaultHost(); }

// Returns the previous host, null if there was none, so a caller can put it back later; passing
// null brings back the fallback. The host is not owned here and must be replaced before it is
// destroyed, or Workspace() would return a dangling reference.
WorkspaceHost* RegisterWorkspaceHost(WorkspaceHost* Host) { return std::exchange(g_host, Host); }
