#pragma once
// The update worker: once per start it posts the program's identity to the update service,
// keeps the signed answer in the user data folder and downloads the files the answer lists
// into its "update" folder. It runs on a thread of its own with its own network access,
// reads no window and no setting (the request is filled on the user-interface thread) and
// shares only the answer file with the start timer.

#include "app/update/UpdateAnswer.h"

#include <QList>
#include <QSslCertificate>
#include <QThread>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkRequest;
class QIODevice;
class QHttpMultiPart;

struct UpdateRequest {
    QUrl Url;                  // the service's https endpoint; an invalid one means no check
    QString ProgramName;       // the main window's title up to its first "["
    QString Version;           // "a.b.c.d"
    bool DownloadByWeb = true;
    bool Beta = false;
    QString PublicKey;         // base64 of the service's Ed25519 key; empty accepts no answer
    QString DataFolder;        // ends with "/"; the answer file and "update/" live there
    // Authorities trusted beside the system's (a test server's own).
    QList<QSslCertificate> ExtraCaCertificates;
    qint64 AnswerLimit = 1024 * 1024;
};

// The answer file of a data folder ("update200.res").
QString UpdateAnswerPath(const QString& DataFolder);

class TAktualizacje : public QThread {
    Q_OBJECT

public:
    TAktualizacje(UpdateRequest Request, std::shared_ptr<UpdateAnswerFile> Answer, QObject* Parent = nullptr);

    // Posts the request and keeps a verified answer; false when there is none.
    bool CheckForUpdates(QNetworkAccessManager& Net);
    // Downloads the files of the answer's "get" lines, removing each line once handled.
    void DownloadUpdateFiles(QNetworkAccessManager& Net);

Q_SIGNALS:
    // The service could not be reached (no network, no such host, refused); Reason is the
    // network library's own text.
    void ServiceUnreachable(const QString& Reason);

protected:
    void run() override;

private:
    QNetworkRequest Request(const QUrl& Url) const;
    // Runs one transfer to its end; the body goes to Sink up to Limit bytes (-1: no limit).
    bool Transfer(QNetworkAccessManager& Net, const QNetworkRequest& Req, QHttpMultiPart* Post, QIODevice& Sink,
                  qint64 Limit, QByteArray* Signature = nullptr);
    void DownloadLine(QNetworkAccessManager& Net, const QString& Argument);

    UpdateRequest FRequest;
    std::shared_ptr<UpdateAnswerFile> FAnswer;
    // The last transfer's failure to reach its server; empty when it got an answer.
    QString FNetworkError;
};
