#pragma once
// The FTP window, embedded in the main window's "FTP" page: the page "Połączenie" with the
// connection settings, and up to eleven open connections, each in a slot with a page of
// its own (tool bar, remote file list, status line).
//
// Every server command runs by one rule (Retry): sent on the slot's FtpSession, its answer
// taken when it arrives, never waited for; the slot's Lock holds while a command is out,
// and an answer for a slot closed (or opened anew) meanwhile is dropped. Operations of the
// user's are chains of such commands (FtpChain.h) that keep the slot busy while they run.

#include "remote/FtpChain.h"
#include "remote/ftp/FtpOptions.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class FtpSession;
class QAction;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTimer;
class QToolBar;
class TFtpFileList;
class TProfileList;
class TfHaslo;
class WorkspaceHost;

class TfFTP : public QWidget {
    Q_OBJECT
public:
    static constexpr int SlotCount = 11;
    // A failure that reads as the late answer to an earlier command, or that carries no
    // text, is sent again this many times at most; then it counts as it is.
    static constexpr int MaxRepeats = 3;
    // The keep-alive goes out on every this many ticks of TimerPing (one a second).
    static constexpr int PingEvery = 60;

    // Command numbers of the tool buttons and the list menu (FTPRun).
    enum Command {
        cmRozlacz = 0,
        cmOdswiez = 1,
        cmDoGory = 2,
        cmPobierz = 3,
        cmWyslij = 4,
        cmUtworzKatalog = 5,
        cmUsun = 6,
        cmOtworzPlik = 7,
        cmUtworzPlik = 8,
        CommandCount = 9
    };

    // Host: the main window's roles the window reports and opens documents through (the
    // status line, the documents, the open dialog's folder).
    explicit TfFTP(WorkspaceHost& Host, QWidget* owner = nullptr);
    // Closes every connection (FormDestroy).
    ~TfFTP() override;

    WorkspaceHost& Host() const { return FHost; }

    struct PendingCommand {
        FtpCommand command;
        int repeats = 0;  // sent again so far; -1 for a command outside the rule (the login)
        FtpNext next;
    };
    // One connection slot. Free while FTP is null; the page, its list and status panel
    // exist while the slot is open.
    struct FTPPanel {
        FtpSession* FTP = nullptr;
        QLabel* Panel = nullptr;
        QWidget* Page = nullptr;
        TFtpFileList* Lista = nullptr;
        QToolBar* Tools = nullptr;
        QString RootDir;
        // Commands of the retry rule out on this slot; Lock() while any is.
        int Locks = 0;
        bool Lock() const { return Locks > 0; }
        // Set while an operation of the user's (a chain) runs on the slot.
        bool Busy = false;
        // Changes whenever the slot is taken or freed: answers and chain steps of an
        // earlier connection in this slot are recognised by it and dropped.
        quint64 Generation = 0;
        QHash<quint64, PendingCommand> Pending;
        QList<FtpChainPtr> Chains;
    };
    std::array<FTPPanel, SlotCount> FTP;

    // The site profile the settings come from; the caption of the next connection page.
    QString fName;
    // "Anuluj" was pressed; operations that offer it read and clear it.
    bool AnulujOperacje = false;

    // ---- the form ----
    QTabWidget* PC = nullptr;
    QWidget* pgPolaczenie = nullptr;
    QGroupBox* gbProfile = nullptr;
    QListWidget* sProfile = nullptr;
    QMenu* popupListaProfili = nullptr;
    QAction* mnUsunProfil = nullptr;
    QGroupBox* gbUstawienia = nullptr;
    QLineEdit* lAdres = nullptr;
    QLineEdit* lPort = nullptr;
    QLineEdit* lUzytkownik = nullptr;
    QLineEdit* lHaslo = nullptr;
    QLineEdit* lKatalog = nullptr;
    QCheckBox* lPassive = nullptr;
    // "FTP przez TLS (wymagane)", "FTP przez TLS, jeśli serwer pozwala", "Zwykłe FTP"; the
    // item data is the FtpTlsMode number.
    QComboBox* lTls = nullptr;
    QPushButton* btnPolacz = nullptr;
    QPushButton* btnNowy = nullptr;
    QPushButton* btnZapiszProfil = nullptr;
    QPushButton* btnZapiszProfilJako = nullptr;
    QProgressBar* pasek = nullptr;
    QPushButton* btnAnuluj = nullptr;
    QStatusBar* StatusBar = nullptr;
    QMenu* popupLista = nullptr;
    std::array<QAction*, CommandCount> mnCommands{};  // the list menu's items by command number
    QMenu* mnWyswietlanie = nullptr;
    QAction* mnDuzeIkony = nullptr;
    QAction* mnMaleIkony = nullptr;
    QAction* mnRaport = nullptr;
    QAction* mnLista = nullptr;
    QTimer* TimerPing = nullptr;
    int TimerPingTag = 0;  // ticks counted
    // The site profiles live in the settings database; without one their controls stay
    // disabled.
    bool ProfilesAvailable = false;

    // ---- connections (mFTP_slots.cpp) ----
    // Opens a connection from the settings edits in slot oldK (a free slot) or, with oldK
    // below 0, in the first free one. `done` hears the slot, or -1 when the connection is
    // not ready for use (it may still be open: a start folder that could not be entered).
    // With ShowKom failures are shown and a refused login asks again (TfHaslo).
    void NowePolaczenie(bool ShowKom, int oldK, std::function<void(int)> done = {});
    // Closes slot K and removes its page; its chains end, answers still on the way are dropped.
    void RozlaczPolaczenie(int K);
    // Opens slot K's connection again, in the same slot, with the site it was made with
    // (its password included) and its folder; `done` as for NowePolaczenie.
    void PolaczPonownie(int K, std::function<void(int)> done = {});
    // A connection found gone keeps its page, which offers "Połącz ponownie".
    void SlotDropped(int K);
    // The dispatcher of the tool buttons and the list menu's items.
    void FTPRun(QObject* Sender);
    // The work behind command numbers 3 to 8 joins with the operations that do it; a
    // command without its work is disabled on every tool bar and in the list menu.
    void SetCommand(int number, std::function<void(int K)> work);
    bool CommandAvailable(int number) const;
    // The slot whose page `page` is; -1 for any other widget.
    int SlotOfPage(const QWidget* page) const;
    // The slot of the page in front of PC; -1 on "Połączenie".
    int ActiveSlot() const;
    void TimerPingTimer();
    // A keep-alive pass is still waiting for a server's answer; ticks meanwhile start none.
    bool PingPassRunning() const { return FPingRunning; }
    // The list menu for `list` (null: no file list): "Otwórz plik" only over a list with a
    // selection.
    void popupListaPopup(TFtpFileList* list);
    // 0 large icons, 1 small icons, 2 report, 3 list: a view-style item's number, the stored
    // one without a sender; stored back and applied to every open slot.
    void IkonyChangeClick(QObject* Sender);
    void btnPolaczClick();
    void btnAnulujClick();

    // ---- the retry rule (mFTP_retry.cpp) ----
    // True when the text says "successfully" in any case: the late answer to an earlier command.
    static bool AnaliseError(const QString& text);
    // Sends `command` on slot K; a failure AnaliseError recognises, or one without text, is
    // sent again (MaxRepeats at most). `next` hears the last answer, unless slot K has been
    // closed or taken by another connection meanwhile. A free slot answers NotConnected.
    void Retry(int K, const FtpCommand& command, FtpNext next);
    void RetryList(int K, FtpNext next);
    void RetryDelete(int K, const QString& name, FtpNext next);
    void RetryRemoveDir(int K, const QString& name, FtpNext next);
    void RetryMakeDir(int K, const QString& name, FtpNext next);
    void RetryChangeDir(int K, const QString& path, FtpNext next);
    // The answer's `folder` is the current folder.
    void RetryRetrieveCurrentDir(int K, FtpNext next);
    void RetryGet(int K, const QString& remoteName, const QString& localPath, FtpNext next);
    void RetryPut(int K, const QString& localPath, const QString& remoteName, FtpNext next);
    // Busy at once, nothing sent, while the slot is locked.
    void RetryNoop(int K, FtpNext next);
    // Starts an operation on slot K: null (nothing started) when the slot has no
    // connection, is busy, or, with refuseLocked, has a command out.
    FtpChainPtr BeginChain(int K, bool refuseLocked = true);

    // ---- the remote folder list (mFTP_list.cpp) ----
    // Double-click or Enter in a file list (Sender; null: the list of the page in front):
    // a folder first in the selection is entered; files open through command 7's work.
    // "Brak połączenia z serwerem." when the slot is not usable now.
    void ListaDblClick(QObject* Sender);
    // An in-place edit of a name in `list` ended: the entry is renamed on the server, in one
    // try, while the slot is connected and idle. Until the answer the list shows the new
    // name; a refusal shows the server's text and brings the old one back; a success lists
    // the folder again. Names that could act on another entry are never sent.
    void ListaEdited(TFtpFileList* list, int row, const QString& name);
    // Lists slot K's folder into its file list. `done` hears whether the list was filled;
    // it runs at once (false) when the slot is not usable now.
    void OdswiezKatalog(int K, bool ShowKom, std::function<void(bool)> done = {});
    // Changes slot K to the folder S (relative, absolute or ".."), then lists it. `done`
    // hears whether the folder changed, after the listing.
    void ZmianaKatalogu(int K, const QString& S, bool ShowKom, std::function<void(bool)> done = {});

    // ---- site profiles (mFTP_profiles.cpp) ----
    // Profiles keep their passwords in the secret store under the server's account; the
    // settings database holds everything else.
    void OdswiezPolaczenia();
    // Fills the settings from the selected profile; `then` runs once the password has come
    // from the store, and never when the profile is gone or another was picked meanwhile.
    void sProfilClick(std::function<void()> then = {});
    void sProfileDblClick();
    void btnZapiszProfilClick();
    void btnZapiszProfilJakoClick();
    void mnUsunProfilClick();
    void btnNowyClick();

    // ---- remote documents (mFTP_documents.cpp) ----
    // Addresses are ftp:// URLs (storage/FtpUrl.h). A password inside one serves its
    // connection and stays in memory; without one the secret store's password of the
    // account is used, else the login prompt asks. Every answer comes later, through the
    // event loop, exactly once.
    // The slot connected to the address's host, port and login (and password, when the
    // address has one), else a new connection in slot oldK (below 0: any free one); -1 when
    // none can be had.
    void FindOrOpenURL(const QString& URL, int oldK, std::function<void(int)> done);
    // Whether the server has the file: a 550 reply or no size means it has not.
    void FTPFileExists(int K, const QString& URL, std::function<void(bool)> done);
    // Downloads the file into NewName (replaced only by a complete download); failures are
    // shown. K below 0: FindOrOpenURL first.
    void GetFile(int K, const QString& URL, const QString& NewName, std::function<void(bool)> done);
    // Uploads SourceName to the address; true only when the server took it. A connection
    // lost or timed out is opened again in the same slot and the upload repeated, three
    // times at most. Failures are shown.
    void PutFile(int K, const QString& URL, const QString& SourceName, std::function<void(bool)> done);
    // Whether a save may replace the server's file: true at once while the file's size and
    // time on the server are those this window last downloaded or uploaded (or it never
    // did, or the server cannot tell); otherwise the user is asked. The answer comes later.
    void MayReplaceRemote(const QString& URL, std::function<void(bool)> done);
    // ---- changing files (mFTP_transfers.cpp) ----
    // A walk through a remote folder tree goes this many levels deep at most: a server
    // whose folder lists itself would otherwise lead it on for ever.
    static constexpr int MaxWalkDepth = 64;
    // How many entries one walk takes at most unless the settings ("FTP", "MaxWalkEntries")
    // say otherwise: depth alone does not bound a tree whose links lead back up.
    static constexpr int DefaultMaxWalkEntries = 100000;
    int MaxWalkEntries() const;
    // Download the selection: one file through SaveDialog, anything else into the folder
    // PathDialog chooses.
    void PobierzPliki(int K);
    // Upload the files OpenDialog chooses into the current remote folder.
    void WyslijPliki(int K);
    // The upload itself, of local files chosen in that dialog, in their order.
    void WyslijWybranePliki(int K, const QStringList& files);
    // Delete the selection, folders with their content, after a question.
    void UsunElement(int K);
    // An empty Name is asked for.
    void UtworzKatalog(int K, const QString& Name = {});
    void UtworzPlik(int K, const QString& Name = {});
    // The content of the current remote folder, sub-folders included, into the local
    // folder Path / deleted. `done` hears the listing's failure, or success. They run as
    // steps of an operation already holding the slot.
    void walkGelTree(int K, const QString& Path, FtpNext done);
    void walkDelTree(int K, FtpNext done);
    // ---- folder synchronisation (mFTP_sync.cpp) ----
    // The probe file whose listed time tells the server's clock: a random name per run (a
    // fixed one would overwrite a user's file of that name, and two machines synchronising
    // one folder would delete each other's probe). It ends in ".sy3", like the markers, so no
    // run ever transfers another run's probe. Tests may give names of their own.
    static QString NewSyncProbeName();
    std::function<QString()> SyncProbeNames;
    // Brings the local folder LocalPath and the remote folder RemotePath (relative to the
    // login's folder unless absolute) into step: what is missing or newer on one side is
    // copied to the other, nothing is deleted. The slot stays busy and "Anuluj" shows while
    // it runs. `done` hears true when the run reached its end (also after a cancel or a
    // failure during the walk), false when the slot was not usable or the start failed.
    void SynchronizeFolders(int K, const QString& LocalPath, const QString& RemotePath, std::function<void(bool)> done = {});
    // The clock offset (local minus the server's listed times, in ms) and the marker's listed
    // time, from a probe uploaded into the current remote folder, listed and deleted; E: the
    // failure's text. `lines`: the listing taken meanwhile, empty when no probe was written.
    // `probe`: the name the probe had.
    void DetectTimeAdd(int K, std::function<void(qint64 offset, qint64 LastSynchro, const QString& E, const QStringList& lines,
                                                 const QString& probe)> done);
    // The local file's last change; invalid when there is no such file.
    static QDateTime LocalFileTime(const QString& path);
    // The name of this installation's marker file on the server.
    QString SyncMarkerName() const;
    // This installation's id for the marker; empty: the one kept in the user data folder.
    QString SyncInstallationId;

    // The file dialogs of the transfers; made when first needed.
    QFileDialog* SaveDialog = nullptr;
    QFileDialog* PathDialog = nullptr;
    QFileDialog* OpenDialog = nullptr;

    // How sessions are made: tests give theirs a clock of their own.
    std::function<FtpSession*(const FtpOptions&, QObject* parent)> SessionFactory;

Q_SIGNALS:
    // A slot was opened (its page built) or closed.
    void SlotOpened(int K);
    void SlotClosed(int K);
    // The operation that kept slot K busy has ended.
    void SlotIdle(int K);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Files dropped on the window are taken and left alone: they neither reach the server
    // nor fall through to the main window, which would open them as documents.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WorkspaceHost& FHost;
    friend class FtpChain;
    void CreateSettingsPage();
    void CreateListMenu();
    void CreateProfiles();
    void CreateDocuments();
    struct Transfer;
    // A server file's size and time (MDTM's text) when this window last read or wrote it,
    // by address without its password.
    struct RemoteStamp {
        std::optional<qint64> size;
        QString modified;
    };
    QHash<QString, RemoteStamp> FRemoteStamps;
    // Runs `go` once slot K (of this generation) is connected and idle, with the chain that
    // keeps it busy; with null when the slot was closed or lost first.
    void WhenIdle(int K, std::function<void(FtpChainPtr)> go);
    void RunTransfer(std::shared_ptr<Transfer> transfer);
    void OpenSelectedFiles(int K);
    void SaveProfile();
    // Chooses the TLS item of a stored mode number (FtpTlsMode).
    void SetTlsMode(const QString& stored);
    void MoveProfilePasswords();
    void SetSettingsEnabled(bool enabled);
    void UpdateCommandStates();
    // The connection steps of NowePolaczenie, once per login tried.
    struct Attempt;
    void Connect(std::shared_ptr<Attempt> attempt);
    void Connected(std::shared_ptr<Attempt> attempt, const FtpResult& result);
    void AskLogin(std::shared_ptr<Attempt> attempt, const QString& reply);
    void Finish(std::shared_ptr<Attempt> attempt, int result);
    FtpOptions SettingsOptions(const QString& login, const QString& password) const;
    void TakeSlot(int K, FtpSession* session);
    void FreeSlot(int K);
    void BuildPage(int K);
    void ApplyViewStyle(int style);
    // Ticks the menu item of the style the lists show.
    void TickViewStyle();
    void ListFolder(int K, bool ShowKom, std::function<void(bool)> done, bool refuseLocked);
    // The keep-alive pass: the next connected slot from K on.
    void PingFrom(int K);
    void Send(int K, PendingCommand pending);
    void Answered(int K, quint64 generation, quint64 id, const FtpResult& result);
    void ChainEnded(FtpChain* chain, bool completed);
    void ShowProgress(qint64 done, qint64 total);
    void ShowStatus(int K, const QString& text);
    // The key of a list-menu item pressed in `list` runs that item's command on the list's slot.
    bool ListKey(TFtpFileList* list, QKeyEvent* event, bool run);
    void RunCommand(int K, int command);
    // The transfers' commands join the dispatcher.
    void InitTransfers();
    struct Walk;
    struct Sync;
    struct SyncLevel;
    // One level of a synchronisation, in the slot's current remote folder: `created` for a
    // folder the run has just made there (nothing to list), `listed` for a listing taken
    // already.
    void SynchronizeLevel(std::shared_ptr<SyncLevel> level, bool created, const QStringList* listed = nullptr);
    // A probe name no file in the current remote folder has, found by SIZE in `tries` tries.
    void ChooseSyncProbeName(int K, int tries, std::function<void(const QString& name, const QString& E)> done);
    // `relative`: the folder below the walk's start, for the end report.
    void WalkGet(std::shared_ptr<Walk> walk, int K, QString Path, int depth, const QString& relative, FtpNext done);
    void WalkDel(std::shared_ptr<Walk> walk, int K, int depth, const QString& relative, FtpNext done);
    // Slot K's folder listed for a walk, with the names its long listing shows as links when
    // the first listing cannot tell them (empty when it could, or the long listing failed).
    // Nothing is heard when the slot holds another connection by then.
    void ListWithLinks(int K, std::function<void(const FtpResult& listed, const QSet<QString>& links)> done);
    // "Anuluj" shows while any operation that reads it runs; pressing it stops them all. The
    // operation's share ends with the first call of the function given back.
    std::function<void()> HoldCancel();
    // Whether slot K may start an operation now: connected, neither busy nor locked.
    bool SlotUsable(int K) const;

    std::array<std::function<void(int)>, CommandCount> FCommands{};
    bool FPingRunning = false;
    int FCancellable = 0;
    int FPingSlot = -1;
    int FViewStyle = 0;
    int FProgressShift = 0;
    QPointer<TfHaslo> FPrompt;
    std::unique_ptr<TProfileList> FProfiles;
    // The password edit shows what the user means for the profile: the store's answer for
    // it came, or the user typed there. Only then does an empty edit mean "no password".
    bool FPasswordKnown = false;
};
