#pragma once
// The roles of the main window that document windows and the windows above them share (the
// rule of roles: platform/FeedbackRole.h): the documents, the open project and the cache of
// parsed XML files. document/DocumentHost.h, workspace/WorkspaceHost.h and
// scripting/ScriptHost.h are made of them.

#include "engine/CheckTextCodingEvent.h"

#include <QList>
#include <QString>

class TCustomSyntaxMemo;
class TLumConfig;
class TSyntaxManager;
class TXMLBuffers;
class TWariantyConfigFile;
class TfOkno;

// The document windows: which is active, which was last, opening files as the main window
// opens them, and reading files as the documents do.
class DocumentsRole {
public:
    virtual ~DocumentsRole() = default;

    // The active document window (the current tab's or MDI child's), or null.
    virtual TfOkno* ActiveOkno() const = 0;
    // The document window opened or activated last; null when no document was active (also
    // while the focus is outside the documents).
    virtual TfOkno* lastOkno() const = 0;
    virtual void SetLastOkno(TfOkno* Okno) = 0;
    // The editor of the current document; null when no document was ever made.
    virtual TCustomSyntaxMemo* lastEdytor() const = 0;
    // The document window on each page of a tab set (0 the first, 1 the second), by page
    // index; null for a page that holds another window. Empty without tab sets.
    virtual QList<TfOkno*> DocumentWindows(int TabSet) const = 0;

    // A local file, an ftp:// URL or a project file, as the main window opens it: the
    // document window, or null when nothing was opened (a project file also gives null).
    // Size: -1 lets the main window measure the file. Place: 0 the first tab set, 1 the second.
    virtual TfOkno* OtworzPlik(const QString& FileName, qint64 Size = -1, int Place = 0) = 0;
    // Brings forward or creates a document window; an empty FileName makes an untitled one.
    // ShowName: the name its tab and caption show instead (a remote document's address);
    // IsTemplate: the file is a template, filled into a new untitled document.
    virtual TfOkno* OtworzDokument(const QString& FileName, bool LinkedTab = false, const QString& ShowName = {},
                                   bool IsTemplate = false, int Place = 0) = 0;
    // Opening several files in a row: with Lock the window stops redrawing until as many
    // calls without it have come (pairs nest).
    virtual void MLockWindowUpdate(bool Lock) = 0;
    // Brings the document window set last (or else the active one) to the front and gives it
    // the focus.
    virtual void ActivateLastWindow() = 0;

    // The lexer library documents choose their lexers from; null without one.
    virtual TSyntaxManager* SyntaxManager() const = 0;
    // The coding detection a document's text store runs while loading; empty without one.
    virtual TCheckTextCodingEvent DetectEncodingHandler() const = 0;
    // The file-type filter of the open and save dialogs ("caption|masks|..."); empty without one.
    virtual QString GenFilter() const = 0;
};

// The open project as documents read it.
class ProjectRole {
public:
    virtual ~ProjectRole() = default;

    // The open project's store (its slots: Value1 the home file, Check1 whether the home
    // file is compiled as the project's main file) and the project's variant selector; null
    // while no project is open.
    virtual TLumConfig* Projekt() const = 0;
    virtual TWariantyConfigFile* ProjektWariant() const = 0;
};

// The main window's cache of parsed XML files: documents read the tool variants file through
// it, scripts share it.
class XmlFilesRole {
public:
    virtual ~XmlFilesRole() = default;

    // Null in a host without one (a document then reads the file on each lexer change).
    virtual TXMLBuffers* XMLBuffers() = 0;
};
