#include "app/GlownyWorkspaceHost.h"

#include "app/FileProperties.h"
#include "app/Glowny.h"
#include "app/ProjectFtp.h"
#include "app/ProjectFtpTrial.h"
#include "document/DocumentHost.h"
#include "document/Okno.h"
#include "workspace/TfPodglad.h"
#include "workspace/TfPomoc.h"

#include <QTabWidget>
#include <QFileDialog>

GlownyWorkspaceHost::GlownyWorkspaceHost(TfGlowny& Glowny)
    : FGlowny(Glowny), FOpeners(*this, &Glowny)
{
    RegisterWorkspaceHost(this);
}

GlownyWorkspaceHost::~GlownyWorkspaceHost()
{
    // A host registered after this one stays; none is left pointing at this one.
    if (&Workspace() == this)
        RegisterWorkspaceHost(nullptr);
}

void GlownyWorkspaceHost::OknoCzekaj(bool Pokaz, const QString& Kom) { FGlowny.OknoCzekaj(Pokaz, Kom); }

void GlownyWorkspaceHost::ShowStatusMessage(const QString& Msg) { FGlowny.ShowStatusMessage(Msg); }

TfOkno* GlownyWorkspaceHost::ActiveOkno() const { return qobject_cast<TfOkno*>(FGlowny.ActiveOkno()); }

TfOkno* GlownyWorkspaceHost::lastOkno() const { return qobject_cast<TfOkno*>(FGlowny.lastOkno.data()); }

TCustomSyntaxMemo* GlownyWorkspaceHost::lastEdytor() const
{
    // No document was ever made while the window has no document host yet.
    return lastOkno() ? FGlowny.Documents().lastEdytor() : nullptr;
}

QList<TfOkno*> GlownyWorkspaceHost::DocumentWindows(int TabSet) const
{
    QList<TfOkno*> windows;
    if (TabSet != 0 && TabSet != 1)
        return windows;
    DocumentHost& documents = FGlowny.Documents();
    QTabWidget* tabs = TabSet == 0 ? documents.MDITabSet() : documents.MDITabSet2();
    for (int i = 0; i < tabs->count(); ++i)
        windows << qobject_cast<TfOkno*>(FGlowny.FormOfPage(tabs->widget(i)));
    return windows;
}

TSyntaxManager* GlownyWorkspaceHost::SyntaxManager() const { return FGlowny.SyntaxManager; }

TCheckTextCodingEvent GlownyWorkspaceHost::DetectEncodingHandler() const { return FGlowny.DetectEncodingHandler(); }

QString GlownyWorkspaceHost::GenFilter() const { return FGlowny.GenFilter(); }

TfOkno* GlownyWorkspaceHost::OtworzPlik(const QString& lFileName, qint64 Size, int Place)
{
    return FGlowny.OtworzPlik(lFileName, Size, Place);
}

void GlownyWorkspaceHost::MLockWindowUpdate(bool B) { FGlowny.MLockWindowUpdate(B); }

void GlownyWorkspaceHost::SetLastOkno(TfOkno* Okno) { FGlowny.lastOkno = Okno; }

void GlownyWorkspaceHost::ActivateLastWindow() { FGlowny.ActivateLastWindow(); }

QString GlownyWorkspaceHost::OpenDialogFolder() const
{
    QFileDialog* dialog = FGlowny.Documents().OpenDialog();
    return dialog ? dialog->directory().absolutePath() : QString();
}

TProjectFile* GlownyWorkspaceHost::Projekt() const { return FGlowny.ProjektFile(); }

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
    RunFtpTrial(Settings, Receiver, std::move(Done));
}

bool GlownyWorkspaceHost::CanShowFileProperties() const { return FileManagerAvailable(); }

bool GlownyWorkspaceHost::PropertiesOfFile(const QString& Path) { return ::PropertiesOfFile(Path); }
