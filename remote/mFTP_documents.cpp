// Remote documents: the connection for an ftp:// address, whether a file is there, its
// download and upload, and opening files from a remote list as documents.

#include "remote/mFTP.h"
#include "workspace/WorkspaceHost.h"

#include "platform/AppServices.h"
#include "platform/EscapeMarkup.h"
#include "platform/MessageForms.h"
#include "platform/SecretStore.h"
#include "remote/FtpFileList.h"
#include "remote/ProfileList.h"
#include "remote/ftp/FtpListItems.h"
#include "remote/ftp/FtpSession.h"
#include "storage/FtpUrl.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

struct TfFTP::Transfer {
    enum Kind { Exists, Get, Put, Compare };
    Kind kind = Get;
    QString url;      // as the caller gave it: a password inside serves a reconnection
    FtpUrl address;
    QString local;
    int K = -1;
    int reconnections = 0;
    std::function<void(bool)> done;
    // Compare: the size and time the server's file had when last read or written here.
    TfFTP::RemoteStamp known;
    bool declined = false;  // Compare: the user keeps the server's file

    void Answer(bool ok)
    {
        if (auto d = std::exchange(done, {}))
            d(ok);
    }
};

namespace {

// The key of a file's stamp: the address without its password, and without what only
// chooses how to connect.
QString StampKey(const FtpUrl& url)
{
    return QStringLiteral("%1@%2:%3%4/%5").arg(url.login, url.host).arg(url.port).arg(url.folder, url.fileName);
}

// A connection that broke under the command: opening it again may help.
bool Lost(const FtpResult& r)
{
    const FtpErrorKind kind = r.error.kind;
    return kind == FtpErrorKind::ConnectionLost || kind == FtpErrorKind::TimedOut || kind == FtpErrorKind::NotConnected;
}

}  // namespace

void TfFTP::CreateDocuments()
{
    SetCommand(cmOtworzPlik, [this](int K) { OpenSelectedFiles(K); });
}

void TfFTP::FindOrOpenURL(const QString& URL, int oldK, std::function<void(int)> done)
{
    // Answered later in every case, as the callers expect of every operation here.
    auto answer = [this, done](int K) {
        QTimer::singleShot(0, this, [done, K] {
            if (done)
                done(K);
        });
    };
    const std::optional<FtpUrl> url = URLDecode(URL);
    if (!url || url->host.isEmpty()) {
        answer(-1);
        return;
    }
    auto find = [this, url]() {
        for (int K = 0; K < SlotCount; ++K) {
            const FTPPanel& slot = FTP[K];
            if (!slot.FTP || !slot.Page)
                continue;
            const FtpOptions& o = slot.FTP->Options();
            // An address with a password of its own is served only by a connection made with it.
            if (o.host == url->host && o.port == url->port && o.user == url->login &&
                (url->password.isEmpty() || o.password == url->password))
                return K;
        }
        return -1;
    };
    if (const int K = find(); K >= 0) {
        answer(K);
        return;
    }
    auto open = [this, url, oldK, find, done](const QString& password) {
        if (const int K = find(); K >= 0) {
            if (done)
                done(K);
            return;
        }
        // A connection being made from the settings right now keeps them.
        if (!btnPolacz->isEnabled()) {
            if (done)
                done(-1);
            return;
        }
        FProfiles->DropPendingPassword();
        lAdres->setText(url->host);
        lPort->setText(QString::number(url->port));
        lUzytkownik->setText(url->login);
        lHaslo->setText(password);
        lKatalog->setText(url->folder);
        lPassive->setChecked(url->passive);
        SetTlsMode(QString::number(int(url->tls)));
        fName = url->host + QLatin1Char(':') + url->login;
        NowePolaczenie(true, oldK, [this, done](int K) {
            // The form shows where the connection went, as the server names the folder: an
            // address may spell it otherwise ("//www" for a project whose folder is "/www").
            if (K >= 0 && FTP[size_t(K)].FTP)
                lKatalog->setText(FTP[size_t(K)].FTP->Folder());
            if (done)
                done(K);
        });
    };
    if (!url->password.isEmpty()) {
        QTimer::singleShot(0, this, [open, password = url->password] { open(password); });
        return;
    }
    // Without a password of its own the address uses the account's; none kept: the
    // server's refusal brings the login prompt.
    Secrets().Lookup(FtpAccount(url->login, url->host, url->port), this, [open](const SecretAnswer& a) {
        open(a.found ? a.secret.Text() : QString());
    });
}

void TfFTP::WhenIdle(int K, std::function<void(FtpChainPtr)> go)
{
    const quint64 generation = FTP[K].Generation;
    auto finished = std::make_shared<bool>(false);
    auto tryNow = [this, K, generation, go, finished]() {
        if (*finished)
            return true;
        const FTPPanel& slot = FTP[K];
        if (slot.Generation != generation || !slot.FTP || !slot.Lista) {
            *finished = true;
            go(nullptr);
            return true;
        }
        if (slot.Busy)
            return false;
        *finished = true;
        go(BeginChain(K, false));
        return true;
    };
    if (tryNow())
        return;
    // Asked again once the event loop is back: the operation that ended may still be
    // starting its follow-up (the listing after a change of folder).
    auto idle = std::make_shared<QMetaObject::Connection>();
    auto closed = std::make_shared<QMetaObject::Connection>();
    auto check = [this, K, tryNow, idle, closed](int k) {
        if (k == K && tryNow()) {
            disconnect(*idle);
            disconnect(*closed);
        }
    };
    *idle = connect(this, &TfFTP::SlotIdle, this, check, Qt::QueuedConnection);
    *closed = connect(this, &TfFTP::SlotClosed, this, check, Qt::QueuedConnection);
}

void TfFTP::FTPFileExists(int K, const QString& URL, std::function<void(bool)> done)
{
    auto t = std::make_shared<Transfer>();
    t->kind = Transfer::Exists;
    t->url = URL;
    t->K = K;
    t->done = std::move(done);
    RunTransfer(t);
}

void TfFTP::GetFile(int K, const QString& URL, const QString& NewName, std::function<void(bool)> done)
{
    auto t = std::make_shared<Transfer>();
    t->kind = Transfer::Get;
    t->url = URL;
    t->local = NewName;
    t->K = K;
    t->done = std::move(done);
    RunTransfer(t);
}

void TfFTP::PutFile(int K, const QString& URL, const QString& SourceName, std::function<void(bool)> done)
{
    auto t = std::make_shared<Transfer>();
    t->kind = Transfer::Put;
    t->url = URL;
    t->local = SourceName;
    t->K = K;
    t->done = std::move(done);
    RunTransfer(t);
}

void TfFTP::MayReplaceRemote(const QString& URL, std::function<void(bool)> done)
{
    const std::optional<FtpUrl> address = URLDecode(URL);
    const auto known = address ? FRemoteStamps.constFind(StampKey(*address)) : FRemoteStamps.constEnd();
    if (known == FRemoteStamps.constEnd()) {
        QTimer::singleShot(0, this, [done] { done(true); });
        return;
    }
    auto t = std::make_shared<Transfer>();
    t->kind = Transfer::Compare;
    t->url = URL;
    t->known = *known;
    // Only the user's "Nie" stops the save: a comparison that could not be made leaves the
    // upload to try, and to tell its own failure.
    Transfer* raw = t.get();
    t->done = [raw, done](bool) { done(!raw->declined); };
    RunTransfer(t);
}

void TfFTP::RunTransfer(std::shared_ptr<Transfer> t)
{
    const std::optional<FtpUrl> address = URLDecode(t->url);
    if (!address || address->fileName.isEmpty()) {
        QTimer::singleShot(0, this, [t] { t->Answer(false); });
        return;
    }
    t->address = *address;
    if (t->K < 0 || t->K >= SlotCount) {
        FindOrOpenURL(t->url, -1, [this, t](int K) {
            if (K < 0) {
                t->Answer(false);
                return;
            }
            t->K = K;
            RunTransfer(t);
        });
        return;
    }
    const int K = t->K;
    // Opens the connection again in the same slot; false when that is not tried any more.
    auto reconnect = [this, t, K](const QString& why) {
        if (t->reconnections >= MaxRepeats)
            return false;
        ++t->reconnections;
        // Made again with the site the slot was made with: its password may be one typed
        // into the form and kept nowhere else.
        PolaczPonownie(K, [this, t, why](int k) {
            if (k < 0) {
                if (t->kind == Transfer::Put)
                    App().ShowMessageError(QStringLiteral("Nie udało się zapisać pliku na zdalnym serwerze.\n") + why);
                t->Answer(false);
                return;
            }
            t->K = k;
            RunTransfer(t);
        });
        return true;
    };
    if (!FTP[K].FTP || !FTP[K].FTP->IsConnected()) {
        if (!FTP[K].FTP || !reconnect(QStringLiteral("Brak połączenia z serwerem.")))
            QTimer::singleShot(0, this, [t] { t->Answer(false); });
        return;
    }
    WhenIdle(K, [this, t, K, reconnect](FtpChainPtr chain) {
        if (!chain) {
            t->Answer(false);
            return;
        }
        if (t->kind == Transfer::Get)
            FHost.ShowStatusMessage(QStringLiteral("Pobieranie dokumentu z serwera FTP..."));
        else if (t->kind == Transfer::Put)
            FHost.ShowStatusMessage(QStringLiteral("Zapisywanie dokumentu na serwerze FTP..."));
        auto outcome = std::make_shared<bool>(false);
        chain->OnEnd = [this, t, outcome](bool) {
            if (t->kind == Transfer::Get || t->kind == Transfer::Put)
                FHost.ShowStatusMessage(QString());
            t->Answer(*outcome);
        };
        // Ends the operation: back to the folder the slot was in, then the answer.
        auto finish = [this, K, chain, outcome](bool ok, const QString& cur) {
            *outcome = ok;
            if (cur.isEmpty()) {
                chain->End();
                return;
            }
            RetryChangeDir(K, cur, chain->Then([chain](const FtpResult&) { chain->End(); }));
        };
        auto fail = [this, t, chain, reconnect, finish](const FtpResult& r, const QString& cur) {
            if (Lost(r)) {
                // The slot closes under the chain: its end must not answer for the transfer.
                chain->OnEnd = nullptr;
                FHost.ShowStatusMessage(QString());
                if (reconnect(r.error.text))
                    return;
                t->Answer(false);
                return;
            }
            if (t->kind != Transfer::Exists && t->kind != Transfer::Compare)
                App().ShowMessageError(r.error.text);
            finish(false, cur);
        };
        RetryRetrieveCurrentDir(K, chain->Then([this, t, K, chain, fail, finish](const FtpResult& current) {
            if (!current.ok()) {
                fail(current, QString());
                return;
            }
            const QString cur = current.folder == t->address.folder ? QString() : current.folder;
            // The size and time of the file on the server, SIZE and MDTM asked one after the
            // other; what a server cannot tell stays empty.
            auto stamp = [this, K, chain, t, fail, cur](std::function<void(const RemoteStamp&)> then) {
                Retry(K, FtpCommand::Size(t->address.fileName), chain->Then([this, K, chain, t, fail, cur, then](const FtpResult& size) {
                    if (Lost(size)) {
                        fail(size, cur);
                        return;
                    }
                    Retry(K, FtpCommand::Modified(t->address.fileName), chain->Then([fail, cur, then, size](const FtpResult& time) {
                        if (Lost(time)) {
                            fail(time, cur);
                            return;
                        }
                        RemoteStamp now;
                        now.size = size.ok() ? size.size : std::nullopt;
                        now.modified = time.ok() ? time.modified : QString();
                        then(now);
                    }));
                }));
            };
            auto command = [this, t, K, chain, fail, finish, cur, stamp] {
                auto remember = [this, t, finish, cur](const RemoteStamp& now) {
                    FRemoteStamps.insert(StampKey(t->address), now);
                    finish(true, cur);
                };
                auto answered = chain->Then([t, fail, finish, cur, stamp, remember](const FtpResult& r) {
                    if (t->kind == Transfer::Exists) {
                        // A 550 reply, or a reply without a size, means no such file.
                        if (r.ok() || r.missing())
                            finish(r.ok() && r.size.has_value(), cur);
                        else
                            fail(r, cur);
                        return;
                    }
                    if (r.ok()) {
                        if (!r.notice.isEmpty())
                            ShowPlainMessage(r.notice);
                        stamp(remember);
                    } else {
                        fail(r, cur);
                    }
                });
                switch (t->kind) {
                case Transfer::Exists: Retry(K, FtpCommand::Size(t->address.fileName), answered); break;
                case Transfer::Get: RetryGet(K, t->address.fileName, t->local, answered); break;
                case Transfer::Put: RetryPut(K, t->local, t->address.fileName, answered); break;
                case Transfer::Compare:
                    stamp([t, finish, cur](const RemoteStamp& now) {
                        // A file gone from the server loses nothing when the save puts it back.
                        const bool sizeChanged = t->known.size && now.size && *t->known.size != *now.size;
                        const bool timeChanged = !t->known.modified.isEmpty() && !now.modified.isEmpty() && t->known.modified != now.modified;
                        if (sizeChanged || timeChanged)
                            t->declined = App().MyMessageBox(QStringLiteral("Plik <b>") + EscapeMarkup(t->address.fileName) +
                                                             QStringLiteral("</b> na serwerze zmienił się od chwili, gdy go pobrano lub zapisano. "
                                                                            "Czy zastąpić go zapisywanym dokumentem?") +
                                                             QStringLiteral("<br>Nie: plik na serwerze pozostanie bez zmian."),
                                                         QStringLiteral("Uwaga!"), MB_YESNO, QStringLiteral("Zmiana pliku na serwerze")) != mrYes;
                        finish(true, cur);
                    });
                    break;
                }
            };
            if (cur.isEmpty()) {
                command();
                return;
            }
            RetryChangeDir(K, t->address.folder, chain->Then([fail, command](const FtpResult& r) {
                if (!r.ok() && !AnaliseError(r.error.text)) {
                    fail(r, QString());
                    return;
                }
                command();
            }));
        }));
    });
}

void TfFTP::OpenSelectedFiles(int K)
{
    const FtpChainPtr chain = BeginChain(K);
    if (!chain) {
        App().ShowMessageError(QStringLiteral("Brak połączenia z serwerem."));
        return;
    }
    // The names and sizes as listed now; the documents open once the folder is known.
    std::vector<std::pair<QString, qint64>> files;
    for (int row : FTP[K].Lista->SelectedRows()) {
        const FtpListItem& item = FTP[K].Lista->Model()->Item(row);
        if (!item.info.isdir)
            files.emplace_back(item.info.name, item.info.size.value_or(-1));
    }
    const FtpOptions options = FTP[K].FTP->Options();
    RetryRetrieveCurrentDir(K, chain->Then([this, chain, files, options](const FtpResult& current) {
        // Opening downloads through this slot: it is idle first.
        chain->End();
        if (!current.ok()) {
            App().ShowMessageError(current.error.text);
            return;
        }
        for (const auto& [name, size] : files) {
            FtpUrl url;
            url.host = options.host;
            url.port = options.port;
            url.login = options.user;
            url.folder = current.folder;
            url.fileName = name;
            url.tls = !options.tls ? FtpTlsMode::Off : options.tlsOptional ? FtpTlsMode::IfOffered : FtpTlsMode::Required;
            // The address names the document and its tab: it never carries the password.
            const std::optional<QString> address = WriteFtpUrl(url);
            if (!address) {
                App().ShowMessageError(QStringLiteral("Pliku „%1” nie można otworzyć: jego nazwy lub folderu nie da "
                                                      "się zapisać w adresie ftp://.")
                                           .arg(name));
                continue;
            }
            FHost.OtworzPlik(*address, size, 0);
        }
    }));
}
