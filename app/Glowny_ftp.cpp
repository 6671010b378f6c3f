// The FTP window on the folders panel: made once, the first time its page shows or a remote
// document needs it.

#include "app/Glowny.h"
#include "app/PanelPages.h"

#include "document/FtpUpload.h"
#include "remote/mFTP.h"
#include "workspace/WorkspaceHost.h"

#include <QTabWidget>
#include <QTimer>

namespace {

// The uploads of remote documents, through the FTP window.
class GlownyFtpUpload : public QObject, public FtpUpload {
public:
    GlownyFtpUpload(TfGlowny& owner) : QObject(&owner), FOwner(owner) { setObjectName(QStringLiteral("FtpUploads")); }

    void PutFile(const QString& Url, const QString& LocalFile, QObject* receiver, std::function<void(bool)> done) override
    {
        QPointer<QObject> alive(receiver);
        auto answer = [alive, done](bool ok) {
            if (alive && done)
                done(ok);
        };
        TfFTP* ftp = FOwner.FTPRunSupport();
        if (!ftp) {
            FOwner.ShowMessageError(QStringLiteral("Utracono dostęp do klienta FTP!"));
            QTimer::singleShot(0, this, [answer] { answer(false); });
            return;
        }
        ftp->PutFile(-1, Url, LocalFile, answer);
    }

    void MayReplace(const QString& Url, QObject* receiver, std::function<void(bool)> done) override
    {
        QPointer<QObject> alive(receiver);
        auto answer = [alive, done](bool replace) {
            if (alive && done)
                done(replace);
        };
        TfFTP* ftp = FOwner.FTPRunSupport();
        if (!ftp) {
            // The upload that follows tells that the FTP window is gone.
            QTimer::singleShot(0, this, [answer] { answer(true); });
            return;
        }
        ftp->MayReplaceRemote(Url, answer);
    }

private:
    TfGlowny& FOwner;
};

}  // namespace

void TfGlowny::RegisterFtpPage()
{
    PanelPageWindows().Register(QStringLiteral("pgFTP"), [this](QWidget*) {
        auto* window = new TfFTP(WorkspaceServices(), this);
        fFTP = window;
        return window;
    });
}

void TfGlowny::PCKatalogiChange() { PCNarzedziaChange(PCKatalogi); }

TfFTP* TfGlowny::FTPRunSupport()
{
    if (fFTP)
        return fFTP;
    if (const int page = PCKatalogi->indexOf(pgFTP); page >= 0) {
        PCKatalogi->setCurrentIndex(page);
        // Already the current page: the change above made nothing.
        if (!fFTP)
            PCKatalogiChange();
    }
    return fFTP;
}

QObject* TfGlowny::FtpUploads()
{
    if (!FFtpUploads)
        FFtpUploads = new GlownyFtpUpload(*this);
    return FFtpUploads;
}

void TfGlowny::SetFtpUploads(QObject* Uploads) { FFtpUploads = Uploads; }
