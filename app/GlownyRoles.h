#pragma once
// The main window's one implementation of each role its hosts are made of (the rule of roles:
// platform/FeedbackRole.h). The document host and the workspace host both derive from these:
// the roles are virtual bases, so each host's role members are these, and a change to a role
// is made here once.

#include "document/DocumentRoles.h"
#include "platform/FeedbackRole.h"

class TfGlowny;

// The status line and the wait window of the main window.
class GlownyFeedback : public virtual FeedbackRole {
public:
    explicit GlownyFeedback(TfGlowny& Glowny) : FRoleGlowny(Glowny) {}

    void ShowStatusMessage(const QString& Msg) override;
    void OknoCzekaj(bool Pokaz, const QString& Kom = {}) override;

private:
    TfGlowny& FRoleGlowny;
};

// The main window's documents.
class GlownyDocuments : public virtual DocumentsRole {
public:
    explicit GlownyDocuments(TfGlowny& Glowny) : FRoleGlowny(Glowny) {}

    TfOkno* ActiveOkno() const override;
    TfOkno* lastOkno() const override;
    void SetLastOkno(TfOkno* Okno) override;
    TCustomSyntaxMemo* lastEdytor() const override;
    QList<TfOkno*> DocumentWindows(int TabSet) const override;
    TfOkno* OtworzPlik(const QString& FileName, qint64 Size = -1, int Place = 0) override;
    TfOkno* OtworzDokument(const QString& FileName, bool LinkedTab = false, const QString& ShowName = {},
                           bool IsTemplate = false, int Place = 0) override;
    void MLockWindowUpdate(bool Lock) override;
    void ActivateLastWindow() override;
    TSyntaxManager* SyntaxManager() const override;
    TCheckTextCodingEvent DetectEncodingHandler() const override;
    QString GenFilter() const override;

private:
    TfGlowny& FRoleGlowny;
};

// The main window's cache of parsed XML files.
class GlownyXmlFiles : public virtual XmlFilesRole {
public:
    explicit GlownyXmlFiles(TfGlowny& Glowny) : FRoleGlowny(Glowny) {}

    TXMLBuffers* XMLBuffers() override;

private:
    TfGlowny& FRoleGlowny;
};

// The main window's open project.
class GlownyProject : public virtual ProjectRole {
public:
    explicit GlownyProject(TfGlowny& Glowny) : FRoleGlowny(Glowny) {}

    TLumConfig* Projekt() const override;
    TWariantyConfigFile* ProjektWariant() const override;

private:
    TfGlowny& FRoleGlowny;
};
