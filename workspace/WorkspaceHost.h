#pragma once
// What the windows of workspace/, remote/ and scripting/ ask of the main window beyond the
// messages and questions of platform/AppServices.h: the one wait window, the status line,
// the active document and its editor, opening a file, the open project, and opening another
// window by its name. Those windows may not include app/: the main window implements this interface
// (app/GlownyWorkspaceHost.h) and registers it when it is made; their tests register the
// recording stand-in workspace/testing/FakeWorkspaceHost.h. Until one is registered a quiet
// default answers: nothing is shown, there is no document, nothing opens.
//
// A window that needs more of the main window adds the member here, and to the stand-in,
// rather than declaring a service of its own.

#include "engine/CheckTextCodingEvent.h"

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

class WorkspaceHost {
public:
    // Makes and shows one window; Owner is the main window (null in a host without one).
    using WindowOpener = std::function<void(QWidget* Owner)>;

    virtual ~WorkspaceHost();

    // ---- the wait window ----
    // With Pokaz shows the one wait window (Kom, when not empty, as its message); without
    // it frees the window.
    virtual void OknoCzekaj(bool Pokaz, const QString& Kom = {}) = 0;

    // ---- the status line ----
    // Writes Msg into the status bar's message panel; an empty Msg gives the bar its
    // document's contents back.
    virtual void ShowStatusMessage(const QString& Msg) = 0;

    // ---- the active document ----
    // The active document window (the current tab's or MDI child's), or null.
    virtual TfOkno* ActiveOkno() const = 0;
    // The document window opened or activated last, and its editor control; null when no
    // document was active (also while the focus is outside the documents).
    virtual TfOkno* lastOkno() const = 0;
    virtual TCustomSyntaxMemo* lastEdytor() const = 0;

    // The document window on each page of a tab set (0 the first, 1 the second), by page
    // index; null for a page that holds another window. Empty without tab sets.
    virtual QList<TfOkno*> DocumentWindows(int TabSet) const = 0;

    // ---- reading files as the documents do ----
    // The lexer library the documents choose their lexers from; null without one.
    virtual TSyntaxManager* SyntaxManager() const = 0;
    // The coding detection a document's text store runs while loading; empty without one.
    virtual TCheckTextCodingEvent DetectEncodingHandler() const = 0;
    // The file-type filter of the open dialogs ("caption|masks|..."); empty without one.
    virtual QString GenFilter() const = 0;

    // ---- opening a file ----
    // A local file, an ftp:// URL or a project file, as the main window opens it: the
    // document window, or null when nothing was opened (a project file also gives null).
    // Size: -1 lets the main window measure the file. Place: 0 the first tab set, 1 the second.
    virtual TfOkno* OtworzPlik(const QString& lFileName, qint64 Size = -1, int Place = 0) = 0;

    // Opening several files in a row: with B the window stops redrawing until as many calls
    // without B have come (pairs nest); the quiet default does nothing.
    virtual void MLockWindowUpdate(bool B);
    // The document window to bring forward after such a row: ActivateLastWindow brings the
    // one set last (or else the active one) to the front and gives it the focus.
    virtual void SetLastOkno(TfOkno* Okno);
    virtual void ActivateLastWindow();

    // The folder the main window's open dialog starts in; empty when it has none (the file
    // dialogs of other windows then start where Qt chooses).
    virtual QString OpenDialogFolder() const;

    // ---- the open project ----
    // The open project's file (workspace/ProjectFile.h), owned by the main window; null
    // while no project is open.
    virtual TProjectFile* Projekt() const = 0;

    // ---- other windows, by name ----
    // Registers the opener of the window Name (its class name, e.g. "TfAbout"); an empty
    // Opener removes it. The actions bound to Name follow at once.
    virtual void RegisterWindowOpener(const QString& Name, WindowOpener Opener) = 0;
    virtual bool CanOpenWindow(const QString& Name) const = 0;
    // Runs the opener of Name; false when none is registered.
    virtual bool OpenWindow(const QString& Name) = 0;
    // From now on Action opens the window Name when run, and is enabled exactly while an
    // opener of Name is registered (its OnUpdate and OnExecute are replaced).
    virtual void BindWindowAction(TAction* Action, const QString& Name) = 0;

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
