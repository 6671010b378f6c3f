/*
 * Serves the tool windows from the main window: most calls are forwarded to it, while opening
 * windows by name goes through FOpeners, the host's own table. An opener has to be registered
 * under a name before OpenWindow can find it there.
 */
#include "app/GlownyWorkspaceHost.h"

#include "app/FileProperties.h"
#include "app/Glowny.h"
#include "app/ProjectFtp.h"
#include "app/ProjectFtpTrial.h"
#include "document/DocumentHost.h"
#include "workspace/TfPodglad.h"
#include "workspace/TfPomoc.h"

#include <QFileDialog>

// Registration comes in the body, after FOpeners is built, so whoever reaches the host through
// Workspace() finds the table ready.
GlownyWorkspaceHost::GlownyWorkspaceHost(TfGlowny& Glowny)
    : GlownyFeedback(Glowny), GlownyDocuments(Glowny), FGlowny(Glowny), FOpeners(*this, &Glowny)
{
    RegisterWorkspaceHost(this);
}

GlownyWorkspaceHost::~GlownyWorkspaceHost()
{
    // A host registered after this one stays; none is left pointing at this one.
    if (&Workspace() == this)
        RegisterWorkspaceHost(nullptr);
}

QString GlownyWorkspaceHost::OpenDialogFolder() const
{
    // An empty string stands for no dialog; otherwise the path is absolute.
    QFileDialog* dialog = FGlowny.Documents().OpenDialog();
    return dialog ? dialog->directory().absolutePath() : QString();
}

TProjectFile* GlownyWorkspaceHost::ProjektFile() const { return FGlowny.ProjektFile(); }

void GlownyWorkspaceHost::RegisterWindowOpener(const QString& Name, WindowOpener Opener)
{
    FOpeners.Register(Name, std::move(Opener));
}

bool GlownyWorkspaceHost::CanOpenWindow(const QString& Name) const { return FOpeners.Has(Name); }

bool GlownyWorkspaceHost::OpenWindow(const QString& Name) { return FOpeners.Open(Name); }

void GlownyWorkspaceHost::BindWindowAction(TAction* Action, const QString& Name) { FOpeners.Bind(Action, Name); }

TfPomoc* GlownyWorkspaceHost::fPomoc() const { return FGlowny.fPomoc; }

TfPodglad* GlownyWorkspaceHost::Podglad() { return FGlowny.PodgladWindow(); }

bool GlownyWorkspaceHost::FtpPanelShown() const { return FGlowny.ProjectFtpService().Enabled(); }

void GlownyWorkspaceHost::TestFtpConnection(const FtpTrialSettings& Settings, QObject* Receiver,
                                            std::function<void(bool, const QString&)> Done)
{
    // Done is handed on by move and must not be used here afterwards.
    RunFtpTrial(Settings, Receiver, std::move(Done));
}

bool GlownyWorkspaceHost::CanShowFileProperties() const { return FileManagerAvailable(); }

// The leading :: picks the free function; without it the method would call itself without end.
bool GlownyWorkspaceHost::PropertiesOfFile(const QString& Path) { return ::PropertiesOfFile(Path); }
