// Remote documents in the main window: an ftp:// name opened through its download into a
// private copy, a new one created on the server, and whether a name exists there.

#include "app/Glowny.h"
#include "app/ProjectFtp.h"

#include "document/Okno.h"
#include "platform/AppFolders.h"
#include "remote/mFTP.h"
#include "storage/FtpUrl.h"
#include "workspace/ProjectFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace {

const QString kNoConnection =
    QStringLiteral("Nie udało się nawiązać połączenia z serwerem FTP. Dokument nie został zapisany!");

// A new empty file in the program's temporary folder for the copy of a remote file: the
// first free "n~name". Taken at once, so two transfers never share it. Empty on failure,
// with the reason in `error`.
QString NewTemporaryCopy(const QString& name, QString* error = nullptr)
{
    const QString folder = Folders().tempFolder.isEmpty() ? QDir::tempPath() + u'/' : Folders().tempFolder;
    QString reason;
    for (int n = 0; n < 100000; ++n) {
        QFile file(folder + QString::number(n) + u'~' + name);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return file.fileName();
        if (!file.exists()) {
            reason = file.errorString();
            break;
        }
    }
    if (error)
        *error = reason;
    return {};
}

// The name a copy is made under: the address's file name, else what follows its last
// separator.
QString CopyName(const QString& url)
{
    if (const std::optional<FtpUrl> address = URLDecode(url); address && !address->fileName.isEmpty())
        return address->fileName;
    return url.mid(std::max(url.lastIndexOf(u'/'), url.lastIndexOf(u'\\')) + 1);
}

}  // namespace

void TfGlowny::OtworzZdalny(const QString& url, qint64 Size, int Place)
{
    const std::optional<FtpUrl> address = URLDecode(url);
    if (!address || address->fileName.isEmpty())
        return;
    // The document's name, its tab, caption and recent entry never carry the password: one
    // given in the address serves its connection and stays in memory.
    const QString shown = FtpUrlWithoutPassword(url);
    if (!AskBigFile(address->fileName, Size))
        return;
    if (address->fileName.endsWith(QLatin1String(".tx3"), Qt::CaseInsensitive)) {
        // A project is worked on in its copy, which goes back to the server when it closes.
        const QPointer<TfGlowny> self(this);
        ProjectFtpService().Download(url, [self, shown](const QString& copy) {
            if (self && !copy.isEmpty())
                self->OtworzProjekt(copy, shown);
            // A copy no project took (a second project, a damaged file) is of no use.
            if (self && !copy.isEmpty() && (!self->ProjektFile() || self->ProjektFile()->FileName() != copy))
                QFile::remove(copy);
        });
        return;
    }
    TfFTP* ftp = FTPRunSupport();
    if (!ftp)
        return;
    const QPointer<TfGlowny> self(this);
    ftp->FindOrOpenURL(url, -1, [self, ftp, url, shown, name = address->fileName, Place](int K) {
        if (!self || K < 0)
            return;
        const QString copy = NewTemporaryCopy(name);
        if (copy.isEmpty()) {
            self->ShowMessageError(QStringLiteral("Nie udało się pobrać pliku z serwera FTP."));
            return;
        }
        // The download replaces the copy only when complete.
        ftp->GetFile(K, url, copy, [self, copy, shown, Place](bool ok) {
            if (!self || !ok) {
                QFile::remove(copy);
                if (self)
                    self->ShowMessageError(QStringLiteral("Nie udało się pobrać pliku z serwera FTP."));
                return;
            }
            TfOkno* okno = self->OtworzDokument(copy, false, shown, false, Place);
            // Already open: that window was brought forward and keeps its own copy.
            if (!okno || okno->fFileName != copy)
                QFile::remove(copy);
        });
    });
}

void TfGlowny::UtworzZdalny(const QString& url)
{
    // Messages name the address as the user sees it: without its password.
    const QString shown = FtpUrlWithoutPassword(url);
    QString error;
    const QString copy = NewTemporaryCopy(CopyName(url), &error);
    if (copy.isEmpty()) {
        CreateFailure(shown, error);
        return;
    }
    // Creating a document does not bring up the FTP page: it goes through one already there.
    TfFTP* ftp = fFTP;
    if (!ftp) {
        QFile::remove(copy);
        ShowMessageError(QStringLiteral("Utracono dostęp do klienta FTP!"));
        return;
    }
    const QPointer<TfGlowny> self(this);
    auto end = [self, copy](const QString& message) {
        QFile::remove(copy);
        if (self && !message.isEmpty())
            self->ShowMessageError(message);
    };
    ftp->FindOrOpenURL(url, -1, [self, ftp, url, shown, copy, end](int K) {
        if (!self || K < 0) {
            end(kNoConnection);
            return;
        }
        // The empty file would replace one the server has: that one stays, as a local file
        // of that name would.
        ftp->FTPFileExists(K, url, [self, ftp, url, shown, copy, end, K](bool exists) {
            if (!self) {
                end({});
                return;
            }
            if (exists) {
                end({});
                self->CreateFailure(shown, QStringLiteral("Plik o tej nazwie już istnieje."));
                return;
            }
            ftp->PutFile(K, url, copy, [self, ftp, url, end, K](bool ok) {
                if (!ok) {
                    end(kNoConnection);
                    return;
                }
                end({});
                if (!self)
                    return;
                ftp->OdswiezKatalog(K, true);
                self->OtworzZdalny(url, -1, 0);
            });
        });
    });
}

void TfGlowny::URLFileExists(const QString& S, std::function<void(bool)> done)
{
    const QPointer<TfGlowny> self(this);
    auto answer = [self, done](bool exists) {
        if (self && done)
            done(exists);
    };
    // Only the lower-case scheme names a remote file here.
    if (!S.startsWith(QLatin1String("ftp://"))) {
        const bool exists = QFileInfo(S).isFile();
        QTimer::singleShot(0, this, [answer, exists] { answer(exists); });
        return;
    }
    TfFTP* ftp = FTPRunSupport();
    if (!ftp) {
        QTimer::singleShot(0, this, [answer] { answer(false); });
        return;
    }
    ftp->FTPFileExists(-1, S, answer);
}

namespace {

// The project's transfers through the FTP window on the folders panel's page "FTP".
class WindowProjectFtp final : public ProjectFtp {
public:
    explicit WindowProjectFtp(TfGlowny& Glowny) : FGlowny(Glowny) {}

    bool Enabled() const override
    {
        // Only the page "FTP" shown on the folders panel offers the transfers.
        const int page = FGlowny.PCKatalogi->indexOf(FGlowny.pgFTP);
        return page >= 0 && FGlowny.PCKatalogi->isTabVisible(page);
    }

    void Download(const QString& Url, std::function<void(const QString&)> Done) override
    {
        const QPointer<TfFTP> ftp = FGlowny.FTPRunSupport();
        const QPointer<TfGlowny> owner(&FGlowny);
        if (!ftp) {
            Later([Done] { Done({}); });
            return;
        }
        ftp->FindOrOpenURL(Url, -1, [owner, ftp, Url, Done](int K) {
            const QString copy = K >= 0 && ftp ? NewTemporaryCopy(CopyName(Url)) : QString();
            if (copy.isEmpty()) {
                if (owner)
                    owner->ShowMessageError(QStringLiteral("Nie udało się pobrać pliku z serwera FTP."));
                Done({});
                return;
            }
            ftp->GetFile(K, Url, copy, [owner, copy, Done](bool ok) {
                if (ok) {
                    Done(copy);
                    return;
                }
                QFile::remove(copy);
                if (owner)
                    owner->ShowMessageError(QStringLiteral("Nie udało się pobrać pliku z serwera FTP."));
                Done({});
            });
        });
    }

    void Exists(const QString& Url, std::function<void(bool)> Done) override { FGlowny.URLFileExists(Url, Done); }

    void Upload(const QString& Url, const QString& File, std::function<void(bool)> Done) override
    {
        const QPointer<TfFTP> ftp = FGlowny.FTPRunSupport();
        if (!ftp) {
            Later([Done] { Done(false); });
            return;
        }
        ftp->FindOrOpenURL(Url, -1, [ftp, Url, File, Done](int K) {
            if (K < 0 || !ftp) {
                Done(false);
                return;
            }
            ftp->PutFile(K, Url, File, Done);
        });
    }

    void Connect(const QString& Address) override
    {
        if (TfFTP* ftp = FGlowny.FTPRunSupport())
            ftp->FindOrOpenURL(Address, -1, [](int) {});
    }

    void Synchronize(const QString& Address, const QString& LocalFolder, const QString& RemoteFolder) override
    {
        const QPointer<TfFTP> ftp = FGlowny.FTPRunSupport();
        if (!ftp)
            return;
        ftp->FindOrOpenURL(Address, -1, [ftp, LocalFolder, RemoteFolder](int K) {
            if (K >= 0 && ftp)
                ftp->SynchronizeFolders(K, LocalFolder, RemoteFolder);
        });
    }

private:
    void Later(std::function<void()> Call) { QTimer::singleShot(0, &FGlowny, std::move(Call)); }

    TfGlowny& FGlowny;
};

}  // namespace

std::unique_ptr<ProjectFtp> MakeWindowProjectFtp(TfGlowny& Glowny) { return std::make_unique<WindowProjectFtp>(Glowny); }
