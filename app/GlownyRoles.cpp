/*
 * Answers the feedback, document, XML cache and project roles by forwarding to the one main
 * window, held by reference, so nothing is cached here and two hosts built on these roles see the
 * same state. The window getters narrow what the main window returns to TfOkno and give null for
 * anything else. DocumentWindows is the one method with logic of its own: it walks a tab set and
 * maps its pages to their forms.
 */
#include "app/GlownyRoles.h"

#include "app/GlownyDocumentHost.h"
#include "app/Glowny.h"
#include "document/Okno.h"

#include <QTabWidget>

// ---- feedback ----

void GlownyFeedback::ShowStatusMessage(const QString& Msg) { FRoleGlowny.ShowStatusMessage(Msg); }

void GlownyFeedback::OknoCzekaj(bool Pokaz, const QString& Kom) { FRoleGlowny.OknoCzekaj(Pokaz, Kom); }

// ---- documents ----

TfOkno* GlownyDocuments::ActiveOkno() const { return qobject_cast<TfOkno*>(FRoleGlowny.ActiveOkno()); }

// Null means either no last window or one that is not a TfOkno; callers can't tell the two apart.
TfOkno* GlownyDocuments::lastOkno() const { return qobject_cast<TfOkno*>(FRoleGlowny.lastOkno.data()); }

void GlownyDocuments::SetLastOkno(TfOkno* Okno) { FRoleGlowny.lastOkno = Okno; }

TCustomSyntaxMemo* GlownyDocuments::lastEdytor() const { return FRoleGlowny.LastDocumentEditor(); }

QList<TfOkno*> GlownyDocuments::DocumentWindows(int TabSet) const
{
    QList<TfOkno*> windows;
    // Without this check the choice below would take 2 or -1 for the second tab set.
    if (TabSet != 0 && TabSet != 1)
        return windows;
    DocumentHost& documents = FRoleGlowny.Documents();
    QTabWidget* tabs = TabSet == 0 ? documents.MDITabSet() : documents.MDITabSet2();
    // A page whose form is no TfOkno still adds a null entry, so entry i belongs to tab i: three
    // tabs with a foreign middle one give window, null, window. Callers must test each entry.
    for (int i = 0; i < tabs->count(); ++i)
        windows << qobject_cast<TfOkno*>(FRoleGlowny.FormOfPage(tabs->widget(i)));
    return windows;
}

TfOkno* GlownyDocuments::OtworzPlik(const QString& FileName, qint64 Size, int Place)
{
    return FRoleGlowny.OtworzPlik(FileName, Size, Place);
}

TfOkno* GlownyDocuments::OtworzDokument(const QString& FileName, bool LinkedTab, const QString& ShowName,
                                        bool IsTemplate, int Place)
{
    return FRoleGlowny.OtworzDokument(FileName, LinkedTab, ShowName, IsTemplate, Place);
}

void GlownyDocuments::MLockWindowUpdate(bool Lock) { FRoleGlowny.MLockWindowUpdate(Lock); }

void GlownyDocuments::ActivateLastWindow() { FRoleGlowny.ActivateLastWindow(); }

TSyntaxManager* GlownyDocuments::SyntaxManager() const { return FRoleGlowny.SyntaxManager; }

TCheckTextCodingEvent GlownyDocuments::DetectEncodingHandler() const { return FRoleGlowny.DetectEncodingHandler(); }

QString GlownyDocuments::GenFilter() const { return FRoleGlowny.GenFilter(); }

// ---- the XML cache ----

TXMLBuffers* GlownyXmlFiles::XMLBuffers() { return FRoleGlowny.XMLBuffers(); }

// ---- the project ----

TLumConfig* GlownyProject::Projekt() const { return FRoleGlowny.Projekt(); }

TWariantyConfigFile* GlownyProject::ProjektWariant() const { return FRoleGlowny.ProjektWariant(); }
