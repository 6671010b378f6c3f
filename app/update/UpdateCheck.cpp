/*
 * Runs one update cycle on the worker thread: the form is posted, the signed answer is checked and
 * stored, and the files it lists are then fetched one by one. Both stages go through Transfer,
 * which turns an asynchronous reply into a blocking call that gives up when the thread is asked to
 * stop. The answer file is the shared state: its "get" lines are the work queue, and each stays in
 * place until its download has been tried.
 */
#include "app/update/UpdateCheck.h"

#include "app/update/UpdateSecurity.h"
#include "platform/AtomicFileWriter.h"

#include <QBuffer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

namespace {

QHttpPart TextPart(const char* Name, const QString& Value)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/plain; charset=utf-8"));
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"%1\"").arg(QString::fromLatin1(Name)));
    part.setRawHeader("Content-Transfer-Encoding", "8bit");
    part.setBody(Value.toUtf8());
    return part;
}

}  // namespace

QString UpdateAnswerPath(const QString& DataFolder)
{
    return DataFolder + QStringLiteral("update200.res");
}

TAktualizacje::TAktualizacje(UpdateRequest Request, std::shared_ptr<UpdateAnswerFile> Answer, QObject* Parent)
    : QThread(Parent), FRequest(std::move(Request)), FAnswer(std::move(Answer))
{
}

void TAktualizacje::run()
{
    if (FRequest.DataFolder.isEmpty() || !FAnswer)
        return;
    if (!QDir().mkpath(FRequest.DataFolder + QStringLiteral("update")))
        return;
    // Made inside run() so that it belongs to the worker thread; a member built in the constructor
    // would belong to the creating thread.
    QNetworkAccessManager net;
    if (isInterruptionRequested())
        return;
    // An answer refused for its signature or encoding leaves FNetworkError empty, so the signal is
    // kept for failures to connect.
    if (!CheckForUpdates(net) && !FNetworkError.isEmpty() && !isInterruptionRequested())
        Q_EMIT ServiceUnreachable(FNetworkError);
    if (isInterruptionRequested())
        return;
    DownloadUpdateFiles(net);
}

QNetworkRequest TAktualizacje::Request(const QUrl& Url) const
{
    QNetworkRequest req(Url);
    req.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("TaldrixV3"));
    req.setRawHeader("Accept", "text/html, */*");
    // A redirect may only lead to another https address.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    req.setTransferTimeout(60000);
    if (!FRequest.ExtraCaCertificates.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(FRequest.ExtraCaCertificates);
        req.setSslConfiguration(ssl);
    }
    return req;
}

// A local event loop runs until the reply finishes while the slots below copy each chunk to Sink.
// Success needs a 2xx status, no network error and a body written whole within Limit.
bool TAktualizacje::Transfer(QNetworkAccessManager& Net, const QNetworkRequest& Req, QHttpMultiPart* Post,
                             QIODevice& Sink, qint64 Limit, QByteArray* Signature)
{
    QNetworkReply* reply = Post ? Net.post(Req, Post) : Net.get(Req);
    // The form must live as long as the transfer reads it, so the reply owns it and deletes it
    // along with itself.
    if (Post)
        Post->setParent(reply);
    QEventLoop loop;
    bool overLimit = false;
    bool sinkFailed = false;
    qint64 received = 0;
    // With the loop as context the connections end when it is destroyed, so a reply deleted later
    // cannot call lambdas that refer to locals already gone.
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        const QByteArray chunk = reply->readAll();
        received += chunk.size();
        // Counted before writing: with a limit of 10, chunks of 6 and 5 bytes make 11, the
        // transfer is aborted and Sink keeps the first 6.
        if (Limit >= 0 && received > Limit) {
            overLimit = true;
            reply->abort();
            return;
        }
        if (Sink.write(chunk) != chunk.size()) {
            sinkFailed = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Told to stop, the worker gives up the transfer instead of waiting for its end.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        if (isInterruptionRequested())
            reply->abort();
    });
    // A request to stop is noticed within about 100 ms, even while no data arrives.
    watch.start(100);
    // A reply that is already finished may have sent its signal, and the loop would then wait for
    // one that does not come.
    if (!reply->isFinished())
        loop.exec();
    watch.stop();
    // Bytes still buffered when the loop ends are taken under the same limit as the chunks.
    if (!overLimit && !sinkFailed && reply->error() == QNetworkReply::NoError) {
        const QByteArray rest = reply->readAll();
        received += rest.size();
        if (Limit >= 0 && received > Limit)
            overLimit = true;
        else if (Sink.write(rest) != rest.size())
            sinkFailed = true;
    }
    // Errors below 100 are those of the connection itself, not of an answer; an abort is ours.
    const QNetworkReply::NetworkError error = reply->error();
    // For example, an unknown host (3) gives a reason, while a missing page (203) gives none
    // because the server did answer.
    FNetworkError = error != QNetworkReply::NoError && error < 100 && error != QNetworkReply::OperationCanceledError
                        ? reply->errorString()
                        : QString();
    // Without an HTTP answer the attribute is missing and converts to 0, which falls outside the
    // accepted range.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = !overLimit && !sinkFailed && reply->error() == QNetworkReply::NoError && status >= 200 &&
                    status < 300;
    if (Signature)
        *Signature = reply->rawHeader("X-Taldrix-Signature");
    reply->deleteLater();
    return ok;
}

bool TAktualizacje::CheckForUpdates(QNetworkAccessManager& Net)
{
    // The old answer goes before the address is even tested, so commands of an earlier run do not
    // pass for the result of this check.
    FAnswer->Remove();
    if (!FRequest.Url.isValid() || FRequest.Url.scheme() != QLatin1String("https"))
        return false;
    auto* body = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    body->append(TextPart("program_id", QStringLiteral("200")));
    body->append(TextPart("program_name", FRequest.ProgramName));
    body->append(TextPart("program_version", FRequest.Version));
    body->append(TextPart("ocheck", FRequest.DownloadByWeb ? QStringLiteral("1") : QStringLiteral("0")));
    body->append(TextPart("developer", FRequest.Beta ? QStringLiteral("1") : QStringLiteral("0")));
    QByteArray bytes;
    QBuffer sink(&bytes);
    sink.open(QIODevice::WriteOnly);
    QByteArray signature;
    const bool ok = Transfer(Net, Request(FRequest.Url), body, sink, FRequest.AnswerLimit, &signature);
    if (!ok || isInterruptionRequested() || bytes.isEmpty())
        return false;
    // Nothing of an answer the service's key did not sign is kept or acted upon.
    if (!VerifyUpdateSignature(bytes, signature, FRequest.PublicKey))
        return false;
    // Decoding waits for the signature because that covers the raw bytes. Write then stores the
    // lines with its own mark and line breaks, so the file may differ from the signed bytes.
    const std::optional<QStringList> lines = DecodeUpdateLines(bytes);
    if (!lines)
        return false;
    return FAnswer->Write(*lines);
}

void TAktualizacje::DownloadUpdateFiles(QNetworkAccessManager& Net)
{
    if (!FAnswer->Exists())
        return;
    // Edit could not work on an answer that does not read or decode, so it is dropped here.
    if (!FAnswer->Read()) {
        FAnswer->Remove();
        return;
    }
    // Each round picks the first "get" line in one Edit and removes it in another. The lock is
    // free during the download, so the start timer can still read the file.
    while (!isInterruptionRequested()) {
        std::optional<QString> getLine;
        // Lines without a command go at once; notices stay for the start timer.
        FAnswer->Edit([&getLine](QStringList& lines) {
            bool changed = false;
            for (qsizetype i = 0; i < lines.size();) {
                const UpdateLine line = ParseUpdateLine(lines.at(i));
                if (line.Command.isEmpty()) {
                    lines.removeAt(i);
                    changed = true;
                    // The index stays put because the next line has moved into this place.
                    continue;
                }
                if (line.Command == QLatin1String("get")) {
                    getLine = lines.at(i);
                    // The line is left in the file, where its presence tells the notice walk that
                    // a download is pending.
                    break;
                }
                ++i;
            }
            return changed;
        });
        if (!getLine)
            return;
        // Nothing is reported back: a line that was skipped or failed is removed below just like
        // one that succeeded, and is not tried again.
        DownloadLine(Net, ParseUpdateLine(*getLine).Argument);
        // The line goes once its download is over, so notices behind it wait for the file.
        bool removed = false;
        FAnswer->Edit([&](QStringList& lines) {
            // Matches the whole text and removes one copy; a repeated line gets a round of its
            // own.
            removed = lines.removeOne(*getLine);
            return removed;
        });
        // Without a removal the next round could pick the same line again, so the walk ends.
        if (!removed)
            return;
    }
}

void TAktualizacje::DownloadLine(QNetworkAccessManager& Net, const QString& Argument)
{
    if (!Argument.contains(QLatin1Char('#')))
        return;
    // address # path # SHA-256 # size: the size bounds what is written, so a host that
    // sends more than was signed fills no disk before the hash could tell.
    const QStringList fields = SplitUpdateFields(Argument);
    // In "address#lang/a.zip#hash#1200" the target is "lang/a.zip" under the update folder and the
    // limit is 1200 bytes. Fields after the fourth are ignored.
    if (fields.size() < 4 || !IsSha256Text(fields.at(2).trimmed()))
        return;
    const qint64 size = UpdateFileSize(fields.at(3).trimmed());
    if (size < 0)
        return;
    const QUrl url = HttpsUpdateUrl(fields.at(0));
    const QString folder = FRequest.DataFolder + QStringLiteral("update");
    const QString target = ConfinedUpdatePath(folder, fields.at(1));
    if (!url.isValid() || target.isEmpty())
        return;
    // A target that already exists counts as done and is left as it is.
    if (!QDir().mkpath(QFileInfo(target).absolutePath()) || QFileInfo::exists(target))
        return;
    // A partial file an earlier version left under the name goes first.
    QFile::remove(target + QStringLiteral(".download"));
    // A file that is not the one the signed answer named is not kept: the writer drops it.
    TAtomicFileWriter file(target, TAtomicFileWriter::ReplaceLink);
    // The limit stops a body that is too long, and the comparison catches one that is too short:
    // for a signed size of 1200, both 1201 and 1199 bytes fail.
    if (!file.Open() || !Transfer(Net, Request(url), nullptr, file.Device(), size) || file.Device().size() != size)
        return;
    // Hashes what was written, not what was received. The signed text is lowered because
    // DeviceSha256 gives lower case; its empty result on a read failure cannot match 64 digits.
    if (DeviceSha256(file.Device()) != fields.at(2).trimmed().toLower())
        return;
    // Must stay last: the target name is taken once size and hash have both matched.
    file.Commit();
}
