// The commands of a connection page that change files: downloads (single files and whole
// folder trees), uploads, deleting (folders with their content), new folders and new files.
//
// Whatever a server lists comes from outside. A name reaches the local disk only through
// JoinLocalName, so nothing is written outside the folder the user chose, however the
// server names its entries; names refused on the way are told in one message at the end.
// A download lands in a temporary file beside its target first (FtpSession), so a failed
// transfer never leaves half a file under the real name and a planted link is replaced,
// not followed.

#include "remote/mFTP.h"

#include "platform/AppServices.h"
#include "platform/EscapeMarkup.h"
#include "platform/MessageForms.h"
#include "platform/UserPrompt.h"
#include "remote/FtpFileList.h"
#include "remote/FtpMessages.h"
#include "remote/ftp/FtpNames.h"
#include "remote/ftp/FtpSession.h"
#include "remote/ftp/FtpWalkLines.h"
#include "storage/LumInlineUtils.h"
#include "workspace/WorkspaceHost.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace {

const QString kCaption = QStringLiteral("Uwaga!");
const QString kNewLine = QStringLiteral("\r\n");

QString Bold(const QString& text) { return QStringLiteral("<b>") + EscapeMarkup(text) + QStringLiteral("</b>"); }

// The selected rows' listing lines, in list order.
QStringList SelectedLines(const TFtpFileList* list)
{
    QStringList lines;
    if (list)
        for (int row : list->SelectedRows())
            lines << list->Model()->Item(row).line;
    return lines;
}

// A failure, unless its text reads as the late "successfully" of an earlier command.
bool Failed(const FtpResult& r) { return !r.ok() && !TfFTP::AnaliseError(r.error.text); }

void ShowFailure(const FtpResult& r) { App().ShowMessageError(r.error.text); }

FtpResult Failure(const QString& text)
{
    FtpResult r;
    r.error = {FtpErrorKind::LocalFile, 0, text};
    return r;
}

// The selected entries of a list in list order, each read again from its listing line;
// lines that no longer read are left out.
std::vector<TftpInfo> SelectedEntries(const TFtpFileList* list, int* selected = nullptr)
{
    std::vector<TftpInfo> entries;
    const QList<int> rows = list ? list->SelectedRows() : QList<int>();
    if (selected)
        *selected = int(rows.size());
    for (int row : rows) {
        TftpInfo info;
        if (ParseListLine(list->Model()->Item(row).line, info))
            entries.push_back(info);
    }
    return entries;
}

// Whether the slot's list shows an entry of this name (as the server spells it).
bool Listed(const TFtpFileList* list, const QString& name, bool folders = true)
{
    if (!list)
        return false;
    const FtpListModel* model = list->Model();
    for (int row = 0; row < model->Count(); ++row)
        if (model->Item(row).info.name == name && (folders || !model->Item(row).info.isdir))
            return true;
    return false;
}

// A failure that says nothing about the file: the connection, not the name, is the matter.
bool ConnectionFailed(const FtpResult& r)
{
    const FtpErrorKind kind = r.error.kind;
    return kind == FtpErrorKind::ConnectionLost || kind == FtpErrorKind::TimedOut || kind == FtpErrorKind::NotConnected ||
           kind == FtpErrorKind::Tls || kind == FtpErrorKind::Cancelled;
}

// The server's time of a file: a machine-readable listing gives it to the second (in UTC);
// the columns of a long listing only to the minute or the day, so MDTM is asked then.
bool ExactTime(const TftpInfo& entry) { return entry.dt.isValid() && entry.dt.timeSpec() == Qt::UTC; }

void SetLocalTime(const QString& path, const QDateTime& time)
{
    QFile file(path);
    if (time.isValid() && file.open(QIODevice::ReadOnly))
        file.setFileTime(time, QFileDevice::FileModificationTime);
}

// A local folder for a remote one: made new, never taken over from what is there.
QString MakeLocalFolder(const QString& path)
{
    const QFileInfo there(path);
    if (there.exists() || there.isSymLink())
        return QStringLiteral("Nie można utworzyć katalogu ") + Bold(path) + QStringLiteral(": taki element już istnieje.");
    if (!QDir().mkdir(path))
        return QStringLiteral("Nie można utworzyć katalogu ") + Bold(path) + QStringLiteral(".");
    return {};
}

}  // namespace

// One walk through a remote folder tree, with every operation built on it: what all its
// levels share, and the levels and operations themselves as steps that each run when the
// answer before them has come.
struct TfFTP::Walk {
    TfFTP* window = nullptr;
    int K = -1;
    quint64 generation = 0;
    bool download = true;
    QStringList refused;   // names listed by the server that cannot be used here
    int received = 0;      // files downloaded
    bool stopped = false;  // every level ends: too deep, too many entries, cancelled, or the way back up failed
    bool tooDeep = false;
    bool cancelled = false;
    // Links met on the way, as paths below the walk's start: never entered, and for a delete
    // removed as links only.
    QStringList links;
    QSet<QString> entered;  // the unique facts of the folders entered
    QSet<QString> topLinks;  // the links among the selection the walk started with
    int visited = 0;
    int limit = DefaultMaxWalkEntries;
    bool overLimit = false;

    Walk(TfFTP* w, int slot, bool get)
        : window(w), K(slot), generation(w->FTP[size_t(slot)].Generation), download(get), limit(w->MaxWalkEntries())
    {
    }

    // Whether the walk goes on: read between two commands, so "Anuluj" leaves no command half done.
    bool Halted()
    {
        if (!stopped && window->AnulujOperacje) {
            cancelled = true;
            stopped = true;
        }
        return stopped;
    }

    // Counts one more entry taken; false (and the walk stops) past the limit.
    bool Take()
    {
        if (++visited <= limit)
            return true;
        overLimit = true;
        stopped = true;
        return false;
    }

    // A folder about to be entered: its unique fact keeps links back to it from being entered again.
    void Enter(const TftpInfo& entry)
    {
        if (!entry.unique.isEmpty())
            entered.insert(entry.unique);
    }

    // Before the selection is walked: "Anuluj" shows for as long as the chain runs, and the
    // links among the selection are found when its lines cannot tell them.
    void Start(const QStringList& selected, const FtpChainPtr& chain, std::function<void()> go)
    {
        chain->OnEnd = [end = window->HoldCancel()](bool) { end(); };
        if (!NeedsLinkCheck(selected)) {
            go();
            return;
        }
        window->Retry(K, FtpCommand::LongList(), chain->Then([this, go](const FtpResult& r) {
            if (r.ok())
                topLinks = LinkNames(r.lines);
            go();
        }));
    }

    // A downloaded file takes the server's time of it, not the moment it arrived, so that a
    // later comparison (a synchronisation, the user's own) sees it as old as it is. A server
    // that tells no time leaves the time of the download. `guard` wraps the MDTM step as the
    // operation's other steps are wrapped.
    template <class Guard>
    static void Stamp(TfFTP* w, int K, const TftpInfo& entry, const QString& local, Guard guard, std::function<void()> then)
    {
        if (ExactTime(entry)) {
            SetLocalTime(local, entry.dt);
            then();
            return;
        }
        w->Retry(K, FtpCommand::Modified(entry.name), guard([local, then](const FtpResult& r) {
            if (r.ok())
                SetLocalTime(local, ParseFtpTime(r.modified));
            then();
        }));
    }

    QString Verb() const { return download ? QStringLiteral("pobieranie") : QStringLiteral("usuwanie"); }

    // `step` runs only while the slot holds the connection the walk began on.
    FtpNext Then(std::function<void(const FtpResult&)> step)
    {
        QPointer<TfFTP> guard(window);
        const int slot = K;
        const quint64 gen = generation;
        return [guard, slot, gen, step = std::move(step)](const FtpResult& r) {
            if (guard && guard->FTP[size_t(slot)].Generation == gen)
                step(r);
        };
    }

    QString DepthText() const
    {
        return QStringLiteral("Katalogi na serwerze sięgają głębiej niż %1 poziomy; ").arg(MaxWalkDepth) + Verb() +
               QStringLiteral(" przerwano.");
    }

    // What the walk has to tell once it is over.
    void Report() const
    {
        if (tooDeep)
            App().ShowMessageError(DepthText());
        if (overLimit)
            App().ShowMessageError(QStringLiteral("Na serwerze jest więcej niż %1 elementów do przejrzenia; ").arg(limit) + Verb() +
                                   QStringLiteral(" przerwano."));
        if (cancelled)
            window->FHost.ShowStatusMessage(QStringLiteral("FTP: Przerwano ") + Verb() + QLatin1Char('.'));
        if (!links.isEmpty())
            ShowMarkupError(LinksText(links, !download));
        if (!refused.isEmpty()) {
            // A folder that lists itself offers the same names on every level: each is told once.
            QStringList names = refused;
            names.removeDuplicates();
            QStringList shown;
            for (const QString& name : names)
                shown << EscapeMarkup(PrintableRemoteName(name));
            ShowMarkupError(QStringLiteral("Pominięto elementy serwera o niedozwolonych nazwach:") + kNewLine +
                            QStringLiteral("<b>") + shown.join(kNewLine) + QStringLiteral("</b>"));
        }
    }

    struct Level;
    struct Download;
    struct Upload;
    struct Delete;
};

// One folder of a walk: its listing taken from the last line to the first.
struct TfFTP::Walk::Level : std::enable_shared_from_this<Level> {
    std::shared_ptr<Walk> walk;
    QString path;      // the local folder, for a download
    QString relative;  // the folder below the walk's start, for messages ("" or ending in "/")
    int depth = 0;
    QStringList lines;
    QSet<QString> linkNames;
    qsizetype at = 0;
    FtpNext done;

    void Finish(const FtpResult& r = {})
    {
        if (FtpNext d = std::exchange(done, {}))
            d(r);
    }

    // Descends into `name` at the next depth, or ends the whole walk when that is too deep.
    bool MayDescend()
    {
        if (depth + 1 <= MaxWalkDepth)
            return true;
        walk->tooDeep = true;
        walk->stopped = true;
        Finish(Failure(walk->DepthText()));
        return false;
    }

    // After a sub-folder's walk: back up to this folder, then the next line (`then`).
    void Up(std::function<void()> then)
    {
        auto self = shared_from_this();
        walk->window->RetryChangeDir(walk->K, QStringLiteral(".."), walk->Then([self, then](const FtpResult& r) {
            if (Failed(r)) {
                // Lost on the server: the operation above takes the slot back where it began.
                ShowFailure(r);
                self->walk->stopped = true;
                self->Finish(r);
                return;
            }
            then();
        }));
    }

    void GetNext()
    {
        TfFTP* w = walk->window;
        const int K = walk->K;
        auto self = shared_from_this();
        while (true) {
            if (walk->Halted() || at >= lines.size()) {
                Finish();
                return;
            }
            const FtpWalkLine line = ReadWalkLine(lines[at++]);
            if (line.kind == FtpWalkLine::Refused)
                walk->refused << line.refusedName;
            if (line.kind != FtpWalkLine::Entry)
                continue;
            const TftpInfo& entry = line.info;
            const std::optional<QString> local = JoinLocalName(path, entry.name);
            if (entry.isdir && entry.name.startsWith(QLatin1Char('.')))
                continue;
            if (!walk->Take()) {
                Finish();
                return;
            }
            if (IsWalkLink(entry, linkNames, walk->entered)) {
                walk->links << relative + entry.name;
                continue;
            }
            if (!local) {
                walk->refused << entry.name;
                continue;
            }
            if (entry.isdir) {
                if (!MayDescend())
                    return;
                walk->Enter(entry);
                if (!QFileInfo(*local).isDir()) {
                    if (const QString error = MakeLocalFolder(*local); !error.isEmpty()) {
                        ShowMarkupError(error);
                        continue;
                    }
                }
                const QString target = *local;
                const QString below = relative + entry.name + QLatin1Char('/');
                w->RetryChangeDir(K, entry.name, walk->Then([self, w, K, target, below](const FtpResult& r) {
                    // Not entered: walking on would fetch this folder again, into the wrong one.
                    if (Failed(r)) {
                        ShowFailure(r);
                        self->GetNext();
                        return;
                    }
                    w->WalkGet(self->walk, K, target, self->depth + 1, below, [self](const FtpResult&) {
                        if (self->walk->stopped) {
                            self->Finish();
                            return;
                        }
                        self->Up([self] { self->GetNext(); });
                    });
                }));
                return;
            }
            w->RetryGet(K, entry.name, *local, walk->Then([self, w, K, entry, local = *local](const FtpResult& r) {
                if (Failed(r)) {
                    ShowFailure(r);
                    self->Finish();
                    return;
                }
                ++self->walk->received;
                Stamp(w, K, entry, local, [walk = self->walk](FtpNext step) { return walk->Then(std::move(step)); },
                      [self] { self->GetNext(); });
            }));
            return;
        }
    }

    void DelNext()
    {
        TfFTP* w = walk->window;
        const int K = walk->K;
        auto self = shared_from_this();
        while (true) {
            if (walk->Halted() || at >= lines.size()) {
                Finish();
                return;
            }
            const FtpWalkLine line = ReadWalkLine(lines[at++]);
            if (line.kind != FtpWalkLine::Entry)
                continue;
            const TftpInfo& entry = line.info;
            if (entry.isdir && entry.name.startsWith(QLatin1Char('.')))
                continue;
            if (!walk->Take()) {
                Finish();
                return;
            }
            if (IsWalkLink(entry, linkNames, walk->entered)) {
                // The link goes, what it points to stays.
                walk->links << relative + entry.name;
                w->RetryDelete(K, entry.name, walk->Then([self](const FtpResult&) { self->DelNext(); }));
                return;
            }
            if (entry.isdir) {
                if (!MayDescend())
                    return;
                walk->Enter(entry);
                const QString name = entry.name;
                const QString below = relative + name + QLatin1Char('/');
                w->RetryChangeDir(K, name, walk->Then([self, w, K, name, below](const FtpResult& r) {
                    // Not entered: deleting on would empty the folder above instead.
                    if (Failed(r)) {
                        self->DelNext();
                        return;
                    }
                    w->WalkDel(self->walk, K, self->depth + 1, below, [self, w, K, name](const FtpResult&) {
                        if (self->walk->stopped) {
                            self->Finish();
                            return;
                        }
                        self->Up([self, w, K, name] {
                            w->RetryRemoveDir(K, name, self->walk->Then([self](const FtpResult&) { self->DelNext(); }));
                        });
                    });
                }));
                return;
            }
            w->RetryDelete(K, entry.name, walk->Then([self](const FtpResult&) { self->DelNext(); }));
            return;
        }
    }
};

void TfFTP::ListWithLinks(int K, std::function<void(const FtpResult&, const QSet<QString>&)> done)
{
    const quint64 generation = FTP[size_t(K)].Generation;
    RetryList(K, [this, K, generation, done](const FtpResult& listed) {
        if (FTP[size_t(K)].Generation != generation)
            return;
        if (!NeedsLinkCheck(listed.lines)) {
            done(listed, {});
            return;
        }
        Retry(K, FtpCommand::LongList(), [this, K, generation, listed, done](const FtpResult& longListed) {
            if (FTP[size_t(K)].Generation != generation)
                return;
            done(listed, longListed.ok() ? LinkNames(longListed.lines) : QSet<QString>());
        });
    });
}

void TfFTP::WalkGet(std::shared_ptr<Walk> walk, int K, QString Path, int depth, const QString& relative, FtpNext done)
{
    if (!FTP[size_t(K)].FTP || !FTP[size_t(K)].FTP->IsConnected()) {
        FtpResult r;
        r.error = {FtpErrorKind::NotConnected, 0, QStringLiteral("Brak połączenia z serwerem.")};
        done(r);
        return;
    }
    if (!Path.endsWith(QLatin1Char('/')))
        Path += QLatin1Char('/');
    auto level = std::make_shared<Walk::Level>();
    level->walk = walk;
    level->path = Path;
    level->relative = relative;
    level->depth = depth;
    level->done = std::move(done);
    ListWithLinks(K, [level](const FtpResult& listed, const QSet<QString>& links) {
        if (!listed.ok()) {
            level->Finish(listed);
            return;
        }
        level->lines = WalkOrder(listed.lines);
        level->linkNames = links;
        level->GetNext();
    });
}

void TfFTP::WalkDel(std::shared_ptr<Walk> walk, int K, int depth, const QString& relative, FtpNext done)
{
    auto level = std::make_shared<Walk::Level>();
    level->walk = walk;
    level->relative = relative;
    level->depth = depth;
    level->done = std::move(done);
    ListWithLinks(K, [level](const FtpResult& listed, const QSet<QString>& links) {
        if (!listed.ok()) {
            level->Finish(listed);
            return;
        }
        level->lines = WalkOrder(listed.lines);
        level->linkNames = links;
        level->DelNext();
    });
}

void TfFTP::walkGelTree(int K, const QString& Path, FtpNext done)
{
    if (K < 0 || K >= SlotCount || !FTP[size_t(K)].FTP) {
        FtpResult r;
        r.error = {FtpErrorKind::NotConnected, 0, QStringLiteral("Brak połączenia z serwerem.")};
        if (done)
            done(r);
        return;
    }
    const std::function<void()> end = HoldCancel();
    auto walk = std::make_shared<Walk>(this, K, true);
    WalkGet(walk, K, Path, 0, {}, [walk, done, end](const FtpResult& r) {
        end();
        walk->Report();
        if (done)
            done(r);
    });
}

void TfFTP::walkDelTree(int K, FtpNext done)
{
    if (K < 0 || K >= SlotCount || !FTP[size_t(K)].FTP) {
        FtpResult r;
        r.error = {FtpErrorKind::NotConnected, 0, QStringLiteral("Brak połączenia z serwerem.")};
        if (done)
            done(r);
        return;
    }
    const std::function<void()> end = HoldCancel();
    auto walk = std::make_shared<Walk>(this, K, false);
    WalkDel(walk, K, 0, {}, [walk, done, end](const FtpResult& r) {
        end();
        walk->Report();
        if (done)
            done(r);
    });
}

// ---- download ----

// The selection downloaded into a local folder, item by item. However it ends, the slot
// goes back to the folder it started in, so the list shows where the next command acts;
// where it cannot go back, the list is made anew for the folder it is in.
struct TfFTP::Walk::Download : std::enable_shared_from_this<Download> {
    std::shared_ptr<Walk> walk;
    FtpChainPtr chain;
    std::vector<TftpInfo> items;
    size_t at = 0;
    QString target;
    QString start;

    void Close(bool stopped)
    {
        TfFTP* w = walk->window;
        const int K = walk->K;
        auto self = shared_from_this();
        w->RetryChangeDir(K, start, chain->Then([self, w, K, stopped](const FtpResult& r) {
            const bool back = !Failed(r);
            self->chain->End();
            if (!stopped)
                w->FHost.ShowStatusMessage(QStringLiteral("FTP: Zakończono pobieranie. Pobrano plików: %1").arg(self->walk->received));
            self->walk->Report();
            if (!stopped || !back)
                w->OdswiezKatalog(K, true);
        }));
    }

    void Next()
    {
        TfFTP* w = walk->window;
        const int K = walk->K;
        auto self = shared_from_this();
        while (at < items.size()) {
            if (walk->Halted() || !walk->Take()) {
                Close(true);
                return;
            }
            const TftpInfo entry = items[at++];
            const std::optional<QString> local = JoinLocalName(target, entry.name);
            if (IsWalkLink(entry, walk->topLinks, walk->entered)) {
                walk->links << entry.name;
                continue;
            }
            if (!local) {
                walk->refused << entry.name;
                continue;
            }
            if (entry.isdir) {
                walk->Enter(entry);
                if (const QString error = MakeLocalFolder(*local); !error.isEmpty()) {
                    ShowMarkupError(error);
                    Close(true);
                    return;
                }
                const QString folder = *local;
                const QString below = entry.name + QLatin1Char('/');
                w->RetryChangeDir(K, entry.name, chain->Then([self, w, K, folder, below](const FtpResult& r) {
                    if (Failed(r)) {
                        ShowFailure(r);
                        self->Close(true);
                        return;
                    }
                    // Failures inside the tree were shown where they happened.
                    w->WalkGet(self->walk, K, folder, 1, below, self->chain->Then([self, w, K](const FtpResult&) {
                        if (self->walk->stopped) {
                            self->Close(true);
                            return;
                        }
                        w->RetryChangeDir(K, QStringLiteral(".."), self->chain->Then([self](const FtpResult& up) {
                            if (Failed(up)) {
                                ShowFailure(up);
                                self->Close(true);
                                return;
                            }
                            self->Next();
                        }));
                    }));
                }));
                return;
            }
            const QString name = entry.name;
            w->RetryGet(K, name, *local, chain->Then([self, w, K, entry, name, local = *local](const FtpResult& r) {
                if (!Failed(r)) {
                    ++self->walk->received;
                    Stamp(w, K, entry, local, [chain = self->chain](FtpNext step) { return chain->Then(std::move(step)); },
                          [self] { self->Next(); });
                    return;
                }
                const int answer = App().MyMessageBox(
                    QStringLiteral("Nie udało się pobrać pliku ") + Bold(name) + QStringLiteral(" - Błąd: ") +
                        EscapeMarkup(r.error.text) + kNewLine + QStringLiteral("Czy kontynuować?"),
                    kCaption, MB_YESNO, QStringLiteral("Problem z pobieraniem"));
                if (answer != mrYes) {
                    self->Close(true);
                    return;
                }
                self->Next();
            }));
            return;
        }
        Close(false);
    }
};

void TfFTP::PobierzPliki(int K)
{
    if (!SlotUsable(K))
        return;
    int selected = 0;
    std::vector<TftpInfo> items = SelectedEntries(FTP[size_t(K)].Lista, &selected);
    if (items.empty())
        return;
    const QStringList lines = SelectedLines(FTP[size_t(K)].Lista);
    const quint64 generation = FTP[size_t(K)].Generation;
    const QString start = FHost.OpenDialogFolder();
    // The slot may have changed while the dialog was open.
    const auto stillHere = [this, K, generation] {
        if (FTP[size_t(K)].Generation == generation && SlotUsable(K))
            return true;
        App().ShowMessageError(QStringLiteral("Brak połączenia z serwerem."));
        return false;
    };

    if (!items.front().isdir && selected == 1) {
        if (!SaveDialog) {
            SaveDialog = new QFileDialog(this);
            SaveDialog->setObjectName(QStringLiteral("SaveDialog"));
            SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
            SaveDialog->setFileMode(QFileDialog::AnyFile);
        }
        if (SaveDialog->isVisible())
            return;
        if (!start.isEmpty())
            SaveDialog->setDirectory(start);
        const TftpInfo entry = items.front();
        const QString name = entry.name;
        SaveDialog->selectFile(name);
        connect(SaveDialog, &QDialog::finished, this, [this, K, entry, name, stillHere](int result) {
            const QStringList chosen = SaveDialog->selectedFiles();
            if (result != QDialog::Accepted || chosen.isEmpty() || !stillHere())
                return;
            const FtpChainPtr chain = BeginChain(K);
            if (!chain)
                return;
            // The list stays as it is: nothing changed on the server.
            const QString local = chosen.front();
            RetryGet(K, name, local, chain->Then([this, K, chain, entry, local](const FtpResult& r) {
                if (Failed(r)) {
                    ShowFailure(r);
                    chain->End();
                    return;
                }
                Walk::Stamp(this, K, entry, local, [chain](FtpNext step) { return chain->Then(std::move(step)); },
                            [this, chain, local] {
                                chain->End();
                                FHost.ShowStatusMessage(QStringLiteral("FTP: Pobrano plik ") + QDir::toNativeSeparators(local) +
                                                        QLatin1Char('.'));
                            });
            }));
        }, Qt::SingleShotConnection);
        SaveDialog->open();
        return;
    }

    if (!PathDialog) {
        PathDialog = new QFileDialog(this);
        PathDialog->setObjectName(QStringLiteral("PathDialog"));
        PathDialog->setFileMode(QFileDialog::Directory);
        PathDialog->setOption(QFileDialog::ShowDirsOnly);
    }
    if (PathDialog->isVisible())
        return;
    if (!start.isEmpty())
        PathDialog->setDirectory(start);
    connect(PathDialog, &QDialog::finished, this, [this, K, items, lines, stillHere](int result) {
        const QStringList chosen = PathDialog->selectedFiles();
        if (result != QDialog::Accepted || chosen.isEmpty() || !stillHere())
            return;
        const FtpChainPtr chain = BeginChain(K);
        if (!chain)
            return;
        auto download = std::make_shared<Walk::Download>();
        download->walk = std::make_shared<Walk>(this, K, true);
        download->chain = chain;
        download->items = items;
        download->target = chosen.front();
        RetryRetrieveCurrentDir(K, chain->Then([download, lines](const FtpResult& cur) {
            if (!cur.ok()) {
                ShowFailure(cur);
                download->chain->End();
                return;
            }
            download->start = cur.folder;
            download->walk->Start(lines, download->chain, [download] { download->Next(); });
        }));
    }, Qt::SingleShotConnection);
    PathDialog->open();
}

// ---- upload ----

struct TfFTP::Walk::Upload : std::enable_shared_from_this<Upload> {
    TfFTP* window = nullptr;
    int K = -1;
    FtpChainPtr chain;
    QStringList files;
    qsizetype at = 0;
    QStringList direct;  // sent under their own names: the server would not rename over them

    // A failure asks whether to go on while files are left; after the last one it is told.
    void Fail(const QString& name, const QString& text)
    {
        if (at < files.size()) {
            const int answer = App().MyMessageBox(QStringLiteral("Nie udało się wysłać pliku ") + Bold(name) +
                                                      QStringLiteral(" - Błąd: ") + EscapeMarkup(text) + kNewLine +
                                                      QStringLiteral("Czy kontynuować wysyłkę pozostałych plików?"),
                                                  kCaption, MB_YESNO, QStringLiteral("Problem z wysyłką"));
            if (answer == mrYes) {
                Next();
                return;
            }
        } else {
            ShowMarkupError(QStringLiteral("Nie udało się wysłać pliku ") + Bold(name) + QStringLiteral(".") + kNewLine +
                            EscapeMarkup(text));
        }
        chain->End();
        TellDirect();
    }

    void TellDirect()
    {
        if (direct.isEmpty())
            return;
        QStringList shown;
        for (const QString& name : std::exchange(direct, {}))
            shown << Bold(name);
        App().MyShowMessage(QStringLiteral("Serwer nie pozwolił zastąpić plików przez zmianę nazwy, więc wysłano je wprost pod "
                                           "ich nazwami (przerwane wysyłanie zostawiłoby na serwerze niepełną kopię): ") +
                            shown.join(QStringLiteral(", ")) + QStringLiteral("."));
    }

    void Next()
    {
        if (at >= files.size() || window->AnulujOperacje) {
            if (at < files.size())
                window->FHost.ShowStatusMessage(QStringLiteral("FTP: Przerwano wysyłanie."));
            chain->End();
            TellDirect();
            window->OdswiezKatalog(K, true);
            return;
        }
        const QFileInfo file(files[at++]);
        const QString name = file.fileName();
        // Only regular files: reading a pipe or a device would wait or never end.
        if (!file.exists() && !file.isSymLink()) {
            Fail(name, QStringLiteral("Plik nie istnieje."));
            return;
        }
        if (!file.isFile()) {
            Fail(name, QStringLiteral("To nie jest zwykły plik."));
            return;
        }
        auto self = shared_from_this();
        window->RetryPut(K, file.filePath(), name, chain->Then([self, name](const FtpResult& r) {
            if (Failed(r)) {
                self->Fail(name, r.error.text);
                return;
            }
            if (!r.notice.isEmpty())
                self->direct << name;
            self->Next();
        }));
    }
};

void TfFTP::WyslijPliki(int K)
{
    if (!SlotUsable(K))
        return;
    if (!OpenDialog) {
        OpenDialog = new QFileDialog(this);
        OpenDialog->setObjectName(QStringLiteral("OpenDialog"));
        OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
        OpenDialog->setFileMode(QFileDialog::ExistingFiles);
    }
    if (OpenDialog->isVisible())
        return;
    if (const QString start = FHost.OpenDialogFolder(); !start.isEmpty())
        OpenDialog->setDirectory(start);
    const quint64 generation = FTP[size_t(K)].Generation;
    connect(OpenDialog, &QDialog::finished, this, [this, K, generation](int result) {
        const QStringList files = OpenDialog->selectedFiles();
        if (result != QDialog::Accepted || files.isEmpty())
            return;
        if (FTP[size_t(K)].Generation != generation || !SlotUsable(K)) {
            App().ShowMessageError(QStringLiteral("Brak połączenia z serwerem."));
            return;
        }
        WyslijWybranePliki(K, files);
    }, Qt::SingleShotConnection);
    OpenDialog->open();
}

void TfFTP::WyslijWybranePliki(int K, const QStringList& files)
{
    if (files.isEmpty() || !SlotUsable(K))
        return;
    // Files the list shows are replaced only when the user agrees, one question per file
    // until "Tak dla wszystkich".
    QStringList chosen;
    bool all = false;
    for (const QString& path : files) {
        const QString name = QFileInfo(path).fileName();
        if (!all && Listed(FTP[size_t(K)].Lista, name, false)) {
            const int answer = MessageDlg(QStringLiteral("Plik „%1” już istnieje na serwerze. Czy zastąpić go wysyłanym plikiem?").arg(name),
                                          mtConfirmation, mbYes | mbYesToAll | mbNo | mbCancel);
            if (answer == mrCancel)
                return;
            if (answer == mrNo)
                continue;
            all = answer == mrAll;
        }
        chosen << path;
    }
    if (chosen.isEmpty())
        return;
    const FtpChainPtr chain = BeginChain(K);
    if (!chain)
        return;
    chain->OnEnd = [end = HoldCancel()](bool) { end(); };
    auto upload = std::make_shared<Walk::Upload>();
    upload->window = this;
    upload->K = K;
    upload->chain = chain;
    upload->files = chosen;
    upload->Next();
}

// ---- delete ----

// The selection deleted item by item; a failure is told and the next item follows.
struct TfFTP::Walk::Delete : std::enable_shared_from_this<Delete> {
    std::shared_ptr<Walk> walk;
    FtpChainPtr chain;
    std::vector<TftpInfo> items;
    size_t at = 0;
    QString start;

    void Close()
    {
        TfFTP* w = walk->window;
        const int K = walk->K;
        auto self = shared_from_this();
        w->RetryChangeDir(K, start, chain->Then([self, w, K](const FtpResult&) {
            self->chain->End();
            self->walk->Report();
            w->OdswiezKatalog(K, true);
        }));
    }

    void Next()
    {
        if (at >= items.size() || walk->Halted() || !walk->Take()) {
            Close();
            return;
        }
        TfFTP* w = walk->window;
        const int K = walk->K;
        auto self = shared_from_this();
        const TftpInfo entry = items[at++];
        const QString name = entry.name;
        const bool link = IsWalkLink(entry, walk->topLinks, walk->entered);
        if (link)
            walk->links << name;
        if (!entry.isdir || link) {
            w->RetryDelete(K, name, chain->Then([self](const FtpResult& r) {
                if (Failed(r))
                    ShowFailure(r);
                self->Next();
            }));
            return;
        }
        walk->Enter(entry);
        w->RetryChangeDir(K, name, chain->Then([self, w, K, name](const FtpResult& r) {
            // Not entered: its content stays, and so does the folder.
            if (Failed(r)) {
                ShowFailure(r);
                self->Next();
                return;
            }
            // Failures inside the folder are not told one by one: the folder's removal says enough.
            w->WalkDel(self->walk, K, 1, name + QLatin1Char('/'), self->chain->Then([self, w, K, name](const FtpResult&) {
                if (self->walk->stopped) {
                    self->Close();
                    return;
                }
                w->RetryChangeDir(K, QStringLiteral(".."), self->chain->Then([self, w, K, name](const FtpResult& up) {
                    if (Failed(up)) {
                        // Lost on the server: deleting on would act in another folder.
                        ShowFailure(up);
                        self->Close();
                        return;
                    }
                    w->RetryRemoveDir(K, name, self->chain->Then([self](const FtpResult& removed) {
                        if (Failed(removed))
                            ShowFailure(removed);
                        self->Next();
                    }));
                }));
            }));
        }));
    }
};

void TfFTP::UsunElement(int K)
{
    if (!SlotUsable(K))
        return;
    int selected = 0;
    std::vector<TftpInfo> items = SelectedEntries(FTP[size_t(K)].Lista, &selected);
    if (selected == 0)
        return;
    const QStringList lines = SelectedLines(FTP[size_t(K)].Lista);
    const TFtpFileList* list = FTP[size_t(K)].Lista;
    const QString question =
        selected == 1 ? QStringLiteral("Czy na pewno chcesz usunąć ") +
                            Bold(list->Model()->Item(list->SelectedRows().front()).texts[FtpListItem::Name]) + QStringLiteral("?")
                      : QStringLiteral("Zaznaczono %1 elementów. Czy na pewno chcesz je usunąć?").arg(selected);
    if (App().MyMessageBox(question, kCaption, MB_YESNO, QStringLiteral("Usuwanie elementów")) != mrYes)
        return;
    const FtpChainPtr chain = BeginChain(K);
    if (!chain)
        return;
    auto job = std::make_shared<Walk::Delete>();
    job->walk = std::make_shared<Walk>(this, K, false);
    job->chain = chain;
    job->items = std::move(items);
    RetryRetrieveCurrentDir(K, chain->Then([job, lines](const FtpResult& cur) {
        if (!cur.ok()) {
            ShowFailure(cur);
            job->chain->End();
            return;
        }
        job->start = cur.folder;
        job->walk->Start(lines, job->chain, [job] { job->Next(); });
    }));
}

// ---- new folder, new file ----

void TfFTP::UtworzKatalog(int K, const QString& Name)
{
    if (!SlotUsable(K))
        return;
    QString name = Name;
    if (name.isEmpty() && !InputQuery(QStringLiteral("Tworzenie katalogu"), QStringLiteral("Nazwa"), name))
        return;
    name = name.trimmed();
    if (name.isEmpty())
        return;
    const FtpChainPtr chain = BeginChain(K);
    if (!chain)
        return;
    RetryMakeDir(K, name, chain->Then([this, K, chain](const FtpResult& r) {
        chain->End();
        if (Failed(r)) {
            ShowFailure(r);
            return;
        }
        OdswiezKatalog(K, true);
    }));
}

void TfFTP::UtworzPlik(int K, const QString& Name)
{
    if (!SlotUsable(K))
        return;
    QString name = Name;
    if (name.isEmpty() && !InputQuery(QStringLiteral("Tworzenie pliku"), QStringLiteral("Nazwa"), name))
        return;
    name = name.trimmed();
    if (name.isEmpty())
        return;
    // A new file never takes the place of one the server has: an empty upload over it
    // would throw its content away.
    const auto exists = [name] {
        ShowMarkupError(QStringLiteral("Nie utworzono pliku ") + Bold(PrintableRemoteName(name)) +
                        QStringLiteral(": plik o tej nazwie już istnieje."));
    };
    if (Listed(FTP[size_t(K)].Lista, name)) {
        exists();
        return;
    }
    const FtpChainPtr chain = BeginChain(K);
    if (!chain)
        return;
    // The empty twin lives in the program's private temporary folder, under the new name.
    const QString temp = TempPath();
    const std::optional<QString> local = temp.isEmpty() ? std::nullopt : JoinLocalName(temp, name);
    if (!local) {
        chain->End();
        ShowMarkupError(QStringLiteral("Niedozwolona nazwa pliku: ") + Bold(PrintableRemoteName(name)) + QStringLiteral("."));
        return;
    }
    // The list may be older than the folder: the server is asked as well. A server that
    // cannot tell (no SIZE) leaves the list's word.
    Retry(K, FtpCommand::Size(name), chain->Then([this, K, chain, name, local = *local, exists](const FtpResult& found) {
        if (found.ok() || (ConnectionFailed(found) && !TfFTP::AnaliseError(found.error.text))) {
            chain->End();
            if (found.ok())
                exists();
            else
                ShowFailure(found);
            return;
        }
        const QFileInfo old(local);
        if (old.isFile() || old.isSymLink())
            QFile::remove(local);
        QFile file(local);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            chain->End();
            ShowMarkupError(QStringLiteral("Nie można zapisać pliku ") + Bold(local) + QStringLiteral(": ") +
                            EscapeMarkup(file.errorString()));
            return;
        }
        file.close();
        RetryPut(K, local, name, chain->Then([this, K, chain](const FtpResult& r) {
            chain->End();
            if (Failed(r)) {
                ShowFailure(r);
                return;
            }
            OdswiezKatalog(K, true);
        }));
    }));
}

// ---- joining the dispatcher ----

bool TfFTP::SlotUsable(int K) const
{
    if (K < 0 || K >= SlotCount)
        return false;
    const FTPPanel& slot = FTP[size_t(K)];
    return slot.FTP && slot.FTP->IsConnected() && slot.Lista && !slot.Busy && !slot.Lock();
}

void TfFTP::InitTransfers()
{
    SetCommand(cmPobierz, [this](int K) { PobierzPliki(K); });
    SetCommand(cmWyslij, [this](int K) { WyslijPliki(K); });
    SetCommand(cmUtworzKatalog, [this](int K) { UtworzKatalog(K); });
    SetCommand(cmUsun, [this](int K) { UsunElement(K); });
    SetCommand(cmUtworzPlik, [this](int K) { UtworzPlik(K); });
}
