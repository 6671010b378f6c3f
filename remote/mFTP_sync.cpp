// Folder synchronisation: a local folder and a remote one brought into step, both trees
// walked at once, nothing deleted on either side.
//
// Two files on the server make the times comparable across machines: a probe uploaded at
// the start, whose listed time tells how the server's clock (as its listing shows it)
// stands against ours, and a marker per installation, written at the end of a complete
// run, whose listed time is when this installation last synchronised. The marker is only
// written after a walk that reached every file: after a cancel, a failure or a skipped
// conflict, files the walk never reached would otherwise look older than the marker and
// their remote changes would never be fetched.
//
// Names from the server reach the local disk only through JoinLocalName, as in the other
// transfers: a hostile listing cannot make a run write outside the local folder.

#include "remote/mFTP.h"
#include "workspace/WorkspaceHost.h"

#include "platform/AppFolders.h"
#include "platform/AppServices.h"
#include "platform/EscapeMarkup.h"
#include "platform/MessageForms.h"
#include "platform/InstallationId.h"
#include "remote/FtpMessages.h"
#include "remote/ftp/FtpNames.h"
#include "remote/ftp/FtpSession.h"
#include "remote/ftp/FtpWalkLines.h"
#include "remote/ftp/SyncDecision.h"
#include "storage/LumInlineUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

const QString kNewLine = QStringLiteral("\r\n");

bool Failed(const FtpResult& r) { return !r.ok() && !TfFTP::AnaliseError(r.error.text); }

// A private temporary file holding `content`; null when none can be written.
std::shared_ptr<QTemporaryFile> TemporaryText(const QByteArray& content)
{
    const QString folder = TempPath().isEmpty() ? QDir::tempPath() + QLatin1Char('/') : TempPath();
    auto file = std::make_shared<QTemporaryFile>(folder + QStringLiteral("sync-XXXXXX"));
    if (!file->open() || file->write(content) != content.size() || !file->flush())
        return nullptr;
    file->close();
    return file;
}

// Sets the file's modification time; it needs no write access to the file, only ownership.
void StampFile(const QString& path, qint64 time)
{
    struct timespec times[2];
    times[0].tv_nsec = UTIME_OMIT;
    times[0].tv_sec = 0;
    times[1].tv_sec = time_t(time / 1000 - (time % 1000 < 0 ? 1 : 0));
    times[1].tv_nsec = long(((time % 1000) + 1000) % 1000) * 1000000L;
    (void)::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

QString UploadStatus(const QString& name, qint64 size)
{
    return QStringLiteral("FTP: Wysyłanie pliku ") + name + QStringLiteral(" (") + FormatFileSize(size) + QStringLiteral(")");
}

}  // namespace

// What every level of one run shares.
struct TfFTP::Sync {
    TfFTP* window = nullptr;
    int K = -1;
    FtpChainPtr chain;
    QString cur;  // where the slot was before the run; it goes back there at the end
    qint64 offset = 0;
    qint64 lastSync = 0;
    int sent = 0;
    int received = 0;
    bool error = false;
    bool tooDeep = false;
    bool conflictLeft = false;  // a file changed on both sides was left as it was
    QString probe;              // this run's probe file, left out of the top folder
    QStringList refused;        // names that cannot be used on the other side
    QStringList mismatched;     // a file on one side, a folder on the other
    // Names that are links on either side: nothing goes through them or replaces them.
    QStringList links;
    QSet<QString> entered;      // unique facts of the server folders entered
    // The caller's answer; held apart from the run, so that the chain holding the run does
    // not hold itself through it.
    std::shared_ptr<std::function<void(bool)>> done;

    bool Stopped() const { return error || tooDeep || window->AnulujOperacje; }
    bool Complete() const { return !Stopped() && !conflictLeft; }

    void Fail(const QString& text)
    {
        error = true;
        App().ShowMessageError(text);
    }

    void Status(const QString& text) { window->FHost.ShowStatusMessage(text); }

    // What the walk passed over, told once at the end.
    void Report() const
    {
        if (tooDeep)
            App().ShowMessageError(QStringLiteral("Katalogi sięgają głębiej niż %1 poziomy; synchronizację przerwano.").arg(MaxWalkDepth));
        QStringList skipped;
        QStringList names = refused;
        names.removeDuplicates();
        for (const QString& name : names)
            skipped << EscapeMarkup(PrintableRemoteName(name));
        if (!skipped.isEmpty())
            ShowMarkupError(QStringLiteral("Pominięto elementy o niedozwolonych nazwach:") + kNewLine + QStringLiteral("<b>") +
                            skipped.join(kNewLine) + QStringLiteral("</b>"));
        QStringList both;
        for (const QString& name : mismatched)
            both << EscapeMarkup(name);
        if (!both.isEmpty())
            ShowMarkupError(QStringLiteral("Pominięto elementy, które po jednej stronie są plikami, a po drugiej katalogami:") +
                            kNewLine + QStringLiteral("<b>") + both.join(kNewLine) + QStringLiteral("</b>"));
        if (!links.isEmpty())
            ShowMarkupError(LinksText(links, false));
    }
};

// One folder of the walk: the remote entries first (each matched with the local entry of
// the same name), then what only the local side has.
struct TfFTP::SyncLevel : std::enable_shared_from_this<SyncLevel> {
    std::shared_ptr<Sync> sync;
    QString local;     // ends with "/"
    QString relative;  // for messages: the folder below the synchronised one
    int depth = 0;
    struct Remote {
        TftpInfo info;
        std::optional<QFileInfo> local;
    };
    std::vector<Remote> remote;
    size_t remoteAt = 0;
    QList<QFileInfo> localOnly;
    qsizetype localAt = 0;
    std::function<void()> done;

    TfFTP* W() const { return sync->window; }
    int K() const { return sync->K; }

    void Finish()
    {
        if (auto d = std::exchange(done, {}))
            d();
    }

    // The local entries a remote one can meet, by exact name: two names that differ only in
    // case are two files. A file whose name begins with "." is among them (the server's copy
    // of it is compared like any other), though it never goes up on its own.
    // Local links are among them, to be left alone: a download would replace the link with a
    // plain file, an upload would send what it points to under the link's name.
    QHash<QString, QFileInfo> LocalEntries() const
    {
        QHash<QString, QFileInfo> entries;
        const QFileInfoList all =
            QDir(local).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QFileInfo& info : all) {
            // Links that lead nowhere are listed only with system entries; pipes and devices stay out.
            if (!info.isSymLink() && !info.isFile() && !info.isDir())
                continue;
            if (!IsSkippedSyncName(info.fileName(), info.isDir(), false))
                entries.insert(info.fileName(), info);
        }
        return entries;
    }

    void Start(const QStringList& lines, const QString& probe, const QSet<QString>& linkNames)
    {
        QHash<QString, QFileInfo> locals = LocalEntries();
        for (const QString& line : WalkOrder(lines)) {
            const FtpWalkLine read = ReadWalkLine(line);
            if (read.kind == FtpWalkLine::Refused)
                sync->refused << read.refusedName;
            if (read.kind != FtpWalkLine::Entry || IsSkippedSyncName(read.info.name, read.info.isdir, false))
                continue;
            if (!probe.isEmpty() && read.info.name == probe)
                continue;
            const auto there = locals.constFind(read.info.name);
            if (IsWalkLink(read.info, linkNames, sync->entered) || (there != locals.cend() && there->isSymLink())) {
                sync->links << relative + read.info.name;
                locals.remove(read.info.name);
                continue;
            }
            Remote entry{read.info, std::nullopt};
            if (auto found = locals.find(read.info.name); found != locals.end()) {
                entry.local = *found;
                locals.erase(found);
            }
            remote.push_back(std::move(entry));
        }
        for (const QFileInfo& info : std::as_const(locals)) {
            if (info.isSymLink())
                sync->links << relative + info.fileName();
            else if (!IsSkippedSyncName(info.fileName(), info.isDir(), true))
                localOnly << info;
        }
        std::sort(localOnly.begin(), localOnly.end(), [](const QFileInfo& a, const QFileInfo& b) {
            const int c = a.fileName().compare(b.fileName(), Qt::CaseInsensitive);
            return c != 0 ? c > 0 : a.fileName() > b.fileName();
        });
        NextRemote();
    }

    void Descend(const QString& name, const QString& localFolder, bool created)
    {
        auto self = shared_from_this();
        W()->RetryChangeDir(K(), name, sync->chain->Then([self, name, localFolder, created](const FtpResult& r) {
            if (Failed(r)) {
                self->sync->Fail(r.error.text);
                self->Finish();
                return;
            }
            auto child = std::make_shared<SyncLevel>();
            child->sync = self->sync;
            child->local = localFolder + QLatin1Char('/');
            child->relative = self->relative + name + QLatin1Char('/');
            child->depth = self->depth + 1;
            child->done = [self] { self->Up(); };
            self->W()->SynchronizeLevel(child, created);
        }));
    }

    // Back from a sub-folder; after a cancel or a failure the run's end takes the slot back
    // to where it began, so no way up is needed.
    void Up()
    {
        if (sync->Stopped()) {
            Finish();
            return;
        }
        auto self = shared_from_this();
        W()->RetryChangeDir(K(), QStringLiteral(".."), sync->chain->Then([self](const FtpResult& r) {
            if (Failed(r)) {
                self->sync->Fail(r.error.text);
                self->Finish();
                return;
            }
            self->Next();
        }));
    }

    void Next()
    {
        if (remoteAt < remote.size())
            NextRemote();
        else
            NextLocal();
    }

    bool MayDescend()
    {
        if (depth + 1 <= MaxWalkDepth)
            return true;
        sync->tooDeep = true;
        Finish();
        return false;
    }

    void NextRemote()
    {
        auto self = shared_from_this();
        while (remoteAt < remote.size()) {
            if (sync->Stopped()) {
                Finish();
                return;
            }
            const Remote entry = remote[remoteAt++];
            const QString name = entry.info.name;
            const std::optional<QString> path = JoinLocalName(local.chopped(1), name);
            if (!path) {
                sync->refused << name;
                continue;
            }
            if (entry.local && entry.local->isDir() != entry.info.isdir) {
                sync->mismatched << relative + name;
                continue;
            }
            if (entry.info.isdir) {
                if (!MayDescend())
                    return;
                if (!entry.info.unique.isEmpty())
                    sync->entered.insert(entry.info.unique);
                if (!QFileInfo(*path).isDir() && !QDir().mkdir(*path)) {
                    ShowMarkupError(QStringLiteral("Problem przy tworzeniu katalogu.") + kNewLine +
                                    QStringLiteral("Nie można utworzyć katalogu ") + EscapeMarkup(*path) + QLatin1Char('.'));
                    sync->error = true;
                    Finish();
                    return;
                }
                Descend(name, *path, false);
                return;
            }
            SyncEntry state;
            state.remote = true;
            state.remoteTime = ListedTime(entry.info);
            state.remoteUnit = ListedTimeUnit(entry.info);
            const QDateTime lt = LocalFileTime(*path);
            state.local = entry.local && lt.isValid();
            state.localTime = state.local ? lt.toMSecsSinceEpoch() : 0;
            state.localSize = state.local ? QFileInfo(*path).size() : -1;
            state.remoteSize = entry.info.size.value_or(-1);
            SyncAction action = DecideSync(state, sync->offset, sync->lastSync);
            if (action == SyncAction::Ask) {
                const int answer = App().MyChoiceBox(ConflictText(relative + name, state), QStringLiteral("Synchronizacja"),
                                                     {QStringLiteral("Zachowaj lokalny"), QStringLiteral("Pobierz z serwera"),
                                                      QStringLiteral("Pomiń")});
                if (answer == 1) {
                    action = SyncAction::Download;
                } else if (answer == 0) {
                    action = SyncAction::Upload;
                } else {
                    sync->conflictLeft = true;
                    continue;
                }
            }
            if (action == SyncAction::Download) {
                Download(name, *path, entry.info.size.value_or(0), state.remoteTime);
                return;
            }
            if (action == SyncAction::Upload) {
                Upload(name, *path);
                return;
            }
        }
        NextLocal();
    }

    // Both copies as the user can weigh them: times on the local clock, sizes in bytes.
    QString ConflictText(const QString& name, const SyncEntry& state) const
    {
        const auto time = [](qint64 ms) {
            return ms > 0 ? QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QStringLiteral("?");
        };
        const auto size = [](qint64 bytes) { return bytes >= 0 ? QStringLiteral("%1 B").arg(bytes) : QStringLiteral("?"); };
        const QString why = sync->lastSync > 0
                                ? QStringLiteral("</b> zmieniono od ostatniej synchronizacji zarówno na serwerze, jak i na dysku.")
                                : QStringLiteral("</b> różni się na serwerze i na dysku, a ten katalog nie był jeszcze synchronizowany.");
        return QStringLiteral("Plik <b>") + EscapeMarkup(name) + why + kNewLine + QStringLiteral("Na dysku: ") +
               time(state.localTime) + QStringLiteral(", ") + size(state.localSize) + kNewLine + QStringLiteral("Na serwerze: ") +
               time(state.remoteTime ? state.remoteTime + sync->offset : 0) + QStringLiteral(", ") + size(state.remoteSize);
    }

    void Download(const QString& name, const QString& path, qint64 size, qint64 remoteTime)
    {
        sync->Status(QStringLiteral("FTP: Pobieranie pliku ") + name + QStringLiteral(" (") + FormatFileSize(size) + QStringLiteral(")"));
        auto self = shared_from_this();
        W()->RetryGet(K(), name, path, sync->chain->Then([self, path, remoteTime](const FtpResult& r) {
            if (Failed(r)) {
                self->sync->Fail(r.error.text);
                self->Finish();
                return;
            }
            ++self->sync->received;
            // The copy takes the server's time, so the next run sees both sides equal.
            if (remoteTime > 0)
                StampFile(path, remoteTime + self->sync->offset);
            self->Next();
        }));
    }

    void Upload(const QString& name, const QString& path)
    {
        sync->Status(UploadStatus(name, QFileInfo(path).size()));
        auto self = shared_from_this();
        W()->RetryPut(K(), path, name, sync->chain->Then([self](const FtpResult& r) {
            if (Failed(r)) {
                self->sync->Fail(r.error.text);
                self->Finish();
                return;
            }
            ++self->sync->sent;
            self->Next();
        }));
    }

    void NextLocal()
    {
        while (localAt < localOnly.size()) {
            if (sync->Stopped()) {
                Finish();
                return;
            }
            const QFileInfo entry = localOnly[localAt++];
            const QString name = entry.fileName();
            // A name the server could not take whole (a line break would split the command).
            if (!IsSafeRemoteName(name)) {
                sync->refused << relative + name;
                continue;
            }
            if (!entry.isDir()) {
                Upload(name, entry.filePath());
                return;
            }
            if (!MayDescend())
                return;
            sync->Status(QStringLiteral("FTP: Tworzenie katalogu ") + name);
            auto self = shared_from_this();
            const QString folder = entry.filePath();
            W()->RetryMakeDir(K(), name, sync->chain->Then([self, name, folder](const FtpResult& r) {
                if (Failed(r)) {
                    self->sync->Fail(r.error.text);
                    self->Finish();
                    return;
                }
                self->Descend(name, folder, true);
            }));
            return;
        }
        Finish();
    }
};

QDateTime TfFTP::LocalFileTime(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return info.lastModified();
}

QString TfFTP::SyncMarkerName() const
{
    QString id = SyncInstallationId;
    if (id.isEmpty()) {
        const QString folder = Folders().dataFolder;
        // Without a data folder the id lives as long as the program.
        static const QString fallback = NewInstallationId(*QRandomGenerator::global());
        id = folder.isEmpty() ? fallback : ReadOrCreateInstallationId(folder, *QRandomGenerator::global());
    }
    return id + QStringLiteral(".sy3");
}

void TfFTP::SynchronizeLevel(std::shared_ptr<SyncLevel> level, bool created, const QStringList* listed)
{
    const std::shared_ptr<Sync> sync = level->sync;
    if (sync->Stopped()) {
        level->Finish();
        return;
    }
    // A folder this run has just made on the server is empty: it needs no listing.
    if (created) {
        level->Start({}, {}, {});
        return;
    }
    if (listed) {
        const QStringList lines = *listed;
        if (!NeedsLinkCheck(lines)) {
            level->Start(lines, sync->probe, {});
            return;
        }
        Retry(sync->K, FtpCommand::LongList(), sync->chain->Then([level, lines](const FtpResult& r) {
            level->Start(lines, level->sync->probe, r.ok() ? LinkNames(r.lines) : QSet<QString>());
        }));
        return;
    }
    const FtpChainPtr chain = sync->chain;
    ListWithLinks(sync->K, [level, chain](const FtpResult& r, const QSet<QString>& links) {
        if (!chain->Running())
            return;
        if (Failed(r)) {
            level->sync->Fail(r.error.text);
            level->Finish();
            return;
        }
        if (level->sync->Stopped()) {
            level->Finish();
            return;
        }
        level->Start(r.lines, {}, links);
    });
}

QString TfFTP::NewSyncProbeName()
{
    return QStringLiteral("tmptx3-%1.sy3").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
}

void TfFTP::ChooseSyncProbeName(int K, int tries, std::function<void(const QString& name, const QString& E)> done)
{
    const QString name = SyncProbeNames ? SyncProbeNames() : NewSyncProbeName();
    const quint64 generation = FTP[size_t(K)].Generation;
    Retry(K, FtpCommand::Size(name), [this, K, tries, generation, name, done](const FtpResult& size) {
        if (FTP[size_t(K)].Generation != generation)
            return;
        // A size means a file of that name is there: it is never touched, another name is tried.
        // Any refusal means there is none, or the server cannot tell; a new random name is
        // then as good as unused.
        if (!size.size) {
            done(name, {});
            return;
        }
        if (tries <= 1) {
            done({}, QStringLiteral("Nie znaleziono wolnej nazwy dla pliku próbnego na serwerze."));
            return;
        }
        ChooseSyncProbeName(K, tries - 1, done);
    });
}

void TfFTP::DetectTimeAdd(int K, std::function<void(qint64, qint64, const QString&, const QStringList&, const QString&)> done)
{
    const std::shared_ptr<QTemporaryFile> probe = TemporaryText("temp\r\n");
    if (!probe) {
        done(0, 0, {}, {}, {});
        return;
    }
    const QString marker = SyncMarkerName();
    const quint64 generation = FTP[size_t(K)].Generation;
    // Every answer is dropped once the slot holds another connection.
    auto here = [this, K, generation] { return FTP[size_t(K)].Generation == generation; };
    ChooseSyncProbeName(K, 3, [this, K, probe, marker, done, here](const QString& name, const QString& E) {
        if (!here())
            return;
        if (!E.isEmpty()) {
            done(0, 0, E, {}, {});
            return;
        }
        const qint64 sent = QDateTime::currentMSecsSinceEpoch();
        RetryPut(K, probe->fileName(), name, [this, K, probe, sent, marker, name, done, here](const FtpResult& put) mutable {
            if (!here())
                return;
            probe->remove();
            if (Failed(put)) {
                done(0, 0, put.error.text, {}, {});
                return;
            }
            RetryList(K, [this, K, sent, marker, name, done, here](const FtpResult& listed) {
                if (!here())
                    return;
                if (Failed(listed)) {
                    done(0, 0, listed.error.text, {}, {});
                    return;
                }
                const QStringList lines = listed.lines;
                RetryDelete(K, name, [lines, sent, marker, name, done, here](const FtpResult& deleted) {
                    if (!here())
                        return;
                    if (Failed(deleted)) {
                        done(0, 0, deleted.error.text, {}, {});
                        return;
                    }
                    const SyncClock clock = ReadSyncClock(lines, name, marker, sent);
                    done(clock.offset, clock.lastSync, {}, lines, name);
                });
            });
        });
    });
}

void TfFTP::SynchronizeFolders(int K, const QString& LocalPath, const QString& RemotePath, std::function<void(bool)> done)
{
    const auto answer = [done](bool result) {
        if (done)
            done(result);
    };
    if (K < 0 || K >= SlotCount || !FTP[size_t(K)].FTP || !FTP[size_t(K)].FTP->IsConnected() || FTP[size_t(K)].Busy) {
        answer(false);
        return;
    }
    const FtpChainPtr chain = BeginChain(K);
    if (!chain) {
        answer(false);
        return;
    }
    auto sync = std::make_shared<Sync>();
    sync->window = this;
    sync->K = K;
    sync->chain = chain;
    sync->done = std::make_shared<std::function<void(bool)>>(answer);
    const std::function<void()> endCancel = HoldCancel();
    // A slot closed under the run ends it: nothing of the slot is touched any more.
    chain->OnEnd = [endCancel, done = sync->done](bool completed) {
        if (completed)
            return;
        endCancel();
        if (auto d = std::exchange(*done, {}))
            d(false);
    };

    // Step 8, whatever came before: the slot goes back where it was and is free again.
    auto finish = [this, K, sync, endCancel](bool result) {
        endCancel();
        const auto close = [this, K, sync, result] {
            sync->chain->End();
            OdswiezKatalog(K, true);
            if (auto d = std::exchange(*sync->done, {}))
                d(result);
        };
        if (sync->cur.isEmpty()) {
            close();
            return;
        }
        RetryChangeDir(K, sync->cur, sync->chain->Then([close](const FtpResult&) { close(); }));
    };
    auto startFailed = [finish](const QString& text) {
        App().ShowMessageError(QStringLiteral("Nie udało się rozpocząć procedury synchronizacji.") + kNewLine + text);
        finish(false);
    };
    // A folder change that fails at the start ends the run with its error.
    auto changeFailed = [finish](const FtpResult& r) {
        App().ShowMessageError(r.error.text);
        finish(false);
    };

    const QString local = QDir::cleanPath(LocalPath);
    const QString rootDir = FTP[size_t(K)].RootDir;

    auto walk = [this, K, sync, local, finish](qint64 offset, qint64 lastSync, const QStringList& lines) {
        sync->offset = offset;
        sync->lastSync = lastSync;
        auto level = std::make_shared<SyncLevel>();
        level->sync = sync;
        level->local = local + QLatin1Char('/');
        level->done = [this, K, sync, finish] {
            sync->Report();
            const auto closing = [sync, finish] {
                sync->Status(QStringLiteral("FTP: Zakończono synchronizacje. Wysłano: %1, Pobrano: %2").arg(sync->sent).arg(sync->received));
                finish(true);
            };
            const std::shared_ptr<QTemporaryFile> marker =
                sync->Complete() ? TemporaryText("LastSynchro:" +
                                                 QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toUtf8() +
                                                 "\r\n")
                                 : nullptr;
            if (!marker) {
                closing();
                return;
            }
            // A marker that cannot be written only makes the next run take the safe side.
            RetryPut(K, marker->fileName(), SyncMarkerName(), sync->chain->Then([marker, closing](const FtpResult&) {
                marker->remove();
                closing();
            }));
        };
        // The probe's listing serves the top folder; it holds the probe's line at least. With
        // no probe written there is none, and the folder is listed as any other.
        SynchronizeLevel(level, false, lines.isEmpty() ? nullptr : &lines);
    };

    auto probe = [this, K, sync, walk, startFailed] {
        DetectTimeAdd(K, [sync, walk, startFailed](qint64 offset, qint64 lastSync, const QString& E, const QStringList& lines,
                                                   const QString& probeName) {
            if (!sync->chain->Running())
                return;
            if (!E.isEmpty()) {
                startFailed(E);
                return;
            }
            sync->probe = probeName;
            walk(offset, lastSync, lines);
        });
    };

    RetryRetrieveCurrentDir(K, chain->Then([this, K, sync, rootDir, RemotePath, local, probe, startFailed, changeFailed](const FtpResult& r) {
        if (Failed(r)) {
            changeFailed(r);
            return;
        }
        sync->cur = r.folder;
        if (!QFileInfo(local).isDir()) {
            startFailed(QStringLiteral("Nie ma katalogu ") + local + QLatin1Char('.'));
            return;
        }
        const auto enterRemote = [this, K, sync, RemotePath, probe, changeFailed] {
            if (RemotePath.isEmpty()) {
                probe();
                return;
            }
            RetryChangeDir(K, RemotePath, sync->chain->Then([probe, changeFailed](const FtpResult& in) {
                if (Failed(in)) {
                    changeFailed(in);
                    return;
                }
                probe();
            }));
        };
        if (rootDir.isEmpty()) {
            enterRemote();
            return;
        }
        RetryChangeDir(K, rootDir, sync->chain->Then([enterRemote, changeFailed](const FtpResult& in) {
            if (Failed(in)) {
                changeFailed(in);
                return;
            }
            enterRemote();
        }));
    }));
}
