#pragma once
// The installer download window: the new version offered by the update service comes down
// into the update folder with its progress shown and can be cancelled. The file is kept only
// when its SHA-256 is the one the signed offer named; nothing downloaded is started, the
// user runs the installer from the folder the program names.

#include "platform/AtomicFileWriter.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QSslCertificate>
#include <QUrl>

class QFile;
class QGroupBox;
class QNetworkAccessManager;
class QNetworkReply;
class QProgressBar;
class QPushButton;
class QTimer;

class TfAutoPobieranie : public QDialog {
    Q_OBJECT

public:
    TfAutoPobieranie(QWidget* Owner, QUrl Url, QString Sha256, QString UpdateFolder);
    ~TfAutoPobieranie() override;

    QGroupBox* GP = nullptr;
    QProgressBar* pasek = nullptr;
    QPushButton* btnAnuluj = nullptr;
    QTimer* Timer = nullptr;
    QUrl URL;
    bool Abort = false;
    // 1 once the verified installer waits in the update folder.
    int Tag = 0;

    // Starts the download; the window closes itself when it is over.
    void Uruchom();
    void btnAnulujClick();
    // The transfer's progress: the bar's maximum is the expected size when known.
    void HTTPWork(qint64 Received, qint64 Total);
    // Where the installer lands, by the name at the end of the address; empty when that
    // name is unusable.
    QString TargetPath() const;

protected:
    void showEvent(QShowEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void Finished();
    void Fail();

    QString FSha256;
    QString FUpdateFolder;
    QNetworkAccessManager* FNet = nullptr;
    QPointer<QNetworkReply> FReply;
    std::unique_ptr<TAtomicFileWriter> FFile;
};

// Authorities the update transfers trust beside the system's (a test server's own).
QList<QSslCertificate>& UpdateExtraCaCertificates();
