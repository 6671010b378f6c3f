#pragma once
// What the windows of workspace/, remote/ and scripting/ ask of the main window beyond the
// messages and questions of platform/AppServices.h. It is made of roles (the rule:
// platform/FeedbackRole.h): the feedback (status line, wait window), the documents
// (document/DocumentRoles.h) and the window openers (workspace/WindowOpenersRole.h), with the
// members only these windows need below. Those windows may not include app/: the main window
// implements this interface (app/GlownyWorkspaceHost.h) and registers it when it is made;
// their tests register the recording stand-in workspace/testing/FakeWorkspaceHost.h. Until one
// is registered a quiet default answers: nothing is shown, there is no document, nothing opens.
//
// A member already declared in a role is not declared here again; a window that needs more
// of the main window adds the member to the role it belongs to (or here, when only these
// windows need it), and to that role's stand-in.

#include "document/DocumentRoles.h"
#include "platform/FeedbackRole.h"
#include "workspace/WindowOpenersRole.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class TAction;
class TCustomSyntaxMemo;
class TProjectFile;
class TSyntaxManager;
class TfOkno;
class TfPodglad;
class TfPomoc;
class QObject;

// A trial connection to an FTP server: what the project properties window tries.
struct FtpTrialSettings {
    QString host;
    int port = 21;
    QString user;
    QString password;
    QString folder;  // changed to after logging in when not empty
    bool passive = false;
    int tls = 0;  // FtpTlsMode's number
};

class WorkspaceHost : public virtual FeedbackRole,
                      public virtual DocumentsRole,
                      public virtual WindowOpenersRole {
public:
    virtual ~WorkspaceHost();

    // The folder the main window's open dialog starts in; empty when it has none (the file
    // dialogs of other windows then start where Qt chooses).
    virtual QString OpenDialogFolder() const;

    // ---- the open project ----
    // The open project's file (workspace/ProjectFile.h), owned by the main window; null
    // while no project is open. (Documents read the project's store: ProjectRole::Projekt.)
    virtual TProjectFile* ProjektFile() const = 0;

    // ---- the help panel and the preview window ----
    // The help panel of the bottom page "Pomoc"; null before that page was first shown (and
    // in the quiet default).
    virtual TfPomoc* fPomoc() const;
    // The one preview window "Podgląd", made on first use with the main window as owner and
    // kept for the rest of the run; null in the quiet default.
    virtual TfPodglad* Podglad();

    // ---- the project properties window ----
    // Whether the folders panel shows its page "FTP"; the quiet default says no.
    virtual bool FtpPanelShown() const;
    // Connects with Settings, asks the server's current folder, changes to Settings.folder
    // when it is not empty and disconnects, off the user-interface thread. Done hears once,
    // through the event loop and only while Receiver lives, whether that worked, with the
    // message to show otherwise (ready for the message box: a server's reply escaped).
    // Freeing Receiver cancels the trial. The quiet default answers that FTP is missing.
    virtual void TestFtpConnection(const FtpTrialSettings& Settings, QObject* Receiver,
                                   std::function<void(bool Ok, const QString& Error)> Done);

    // ---- the start window ----
    // The files of the recent-files menu in its order, as its items name them; the quiet
    // default has none.
    virtual QStringList RecentFileNames() const;
    // The entries of the File menu's "Nowy" after its first two: the caption ("-" for a
    // separator) and the hint (the template file; empty for none).
    struct NewMenuEntry {
        QString caption;
        QString hint;
    };
    virtual QList<NewMenuEntry> NewMenuEntries() const;
    // The main window's action Name ("acOtworzPlik", "acNowyProjekt", ...); null without one.
    virtual TAction* MainAction(const QString& Name) const;
    // A new untitled document filled from the template file FileName; nothing when it holds
    // no template (and in the quiet default).
    virtual void OtworzDokumentZSzablonu(const QString& FileName);

    // ---- the desktop's properties dialog of a file ----
    // Whether a file manager on the session bus can show a file's properties; the quiet
    // default says no.
    virtual bool CanShowFileProperties() const;
    // Asks it to show those of the existing file Path; false when nothing was asked.
    virtual bool PropertiesOfFile(const QString& Path);

    // ---- the program's settings window ----
    // The main window's status bar shown, its main menu attached, and the tray icon's
    // auto-hide option (minimising leaves only the tray icon); the quiet default shows both
    // bars, hides nothing and changes nothing.
    virtual bool StatusBarShown() const;
    virtual void SetStatusBarShown(bool Shown);
    virtual bool MainMenuAttached() const;
    virtual void SetMainMenuAttached(bool Attached);
    virtual bool TrayAutoHide() const;
    virtual void SetTrayAutoHide(bool On);
    // Applies the stored settings again; without Reload only those that change the running
    // window (menu, tray, animations, document tabs). The quiet default does nothing.
    virtual void LoadConfig(bool Reload);
};

// The registered host, or the quiet default.
WorkspaceHost& Workspace();
// Registers `Host` (not owned; null restores the default); returns what was registered
// before (null for the default).
WorkspaceHost* RegisterWorkspaceHost(WorkspaceHost* Host);
