/*
 * Downloads one update file over HTTPS in a dialog and keeps it only when its SHA-256 matches the
 * expected one. Showing the dialog starts a short timer, which runs Uruchom; that checks the
 * address and folder, opens an atomic writer and sends the request. Arriving data goes straight to
 * the writer while HTTPWork moves the bar, and Finished checks the hash, commits and accepts. Fail
 * and btnAnulujClick drop the partial file, set Tag to 0 and reject; success sets it to 1. Abort
 * marks a deliberate end, so that Finished reports no error for it.
 */
#include "app/update/TfAutoPobieranie.h"

#include "app/update/UpdateSecurity.h"
#include "platform/AppServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressBar>
#include <QPushButton>
#include <QSslConfiguration>
#include <QTimer>
#include <QVBoxLayout>

#include <climits>

// The list is made on first use and returned by reference, so callers add to it in place. It is
// read when Uruchom builds the request, so certificates must be in it by then.
QList<QSslCertificate>& UpdateExtraCaCertificates()
{
    static QList<QSslCertificate> certificates;
    return certificates;
}

TfAutoPobieranie::TfAutoPobieranie(QWidget* Owner, QUrl Url, QString Sha256, QString UpdateFolder)
    : QDialog(Owner), URL(std::move(Url)), FSha256(std::move(Sha256)), FUpdateFolder(std::move(UpdateFolder))
{
    setObjectName(QStringLiteral("fAutoPobieranie"));
    setWindowTitle(QStringLiteral("Pobieranie aktualizacji..."));
    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel(QStringLiteral("<b>Pobieranie aktualizacji...</b><br>Automatyczne pobieranie aktualizacji programu."), this);
    header->setTextFormat(Qt::RichText);
    layout->addWidget(header);
    GP = new QGroupBox(QStringLiteral("Pobieranie pliku..."), this);
    GP->setObjectName(QStringLiteral("GP"));
    auto* group = new QVBoxLayout(GP);
    pasek = new QProgressBar(GP);
    pasek->setObjectName(QStringLiteral("pasek"));
    pasek->setRange(0, 100);
    pasek->setValue(0);
    group->addWidget(pasek);
    layout->addWidget(GP);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnAnuluj = new QPushButton(QStringLiteral("&Anuluj"), this);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    buttons->addWidget(btnAnuluj);
    layout->addLayout(buttons);
    connect(btnAnuluj, &QPushButton::clicked, this, &TfAutoPobieranie::btnAnulujClick);
    // The single 100 ms shot lets the dialog appear before the download begins.
    Timer = new QTimer(this);
    Timer->setInterval(100);
    Timer->setSingleShot(true);
    connect(Timer, &QTimer::timeout, this, &TfAutoPobieranie::Uruchom);
    setMinimumWidth(380);
    App().RegisterCreateWindow(this);
}

TfAutoPobieranie::~TfAutoPobieranie()
{
    // A transfer ended by the window going away is no failure to tell about.
    Abort = true;
    // abort() emits finished() before it returns, so Finished can run from here; with Abort set it
    // ends without a message.
    if (FReply)
        FReply->abort();
}

void TfAutoPobieranie::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // FNet exists from the first start on, so showing the dialog again does not begin a second
    // download.
    if (!FNet && !Abort)
        Timer->start();
}

void TfAutoPobieranie::keyPressEvent(QKeyEvent* Event)
{
    // QDialog would answer Escape with a plain reject(); going through the button's handler also
    // stops the transfer and drops the partial file.
    if (Event->key() == Qt::Key_Escape) {
        btnAnulujClick();
        return;
    }
    QDialog::keyPressEvent(Event);
}

// Takes the text after the last slash as the file name: "/pliki/nowa.bin" gives "nowa.bin", a path
// ending in a slash gives nothing. QUrl::path() is already decoded, so an encoded slash or
// backslash is seen here as well. An empty result makes Uruchom refuse the download.
QString TfAutoPobieranie::TargetPath() const
{
    const QString path = URL.path();
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.isEmpty() || name.contains(QLatin1Char('\\')))
        return {};
    return ConfinedUpdatePath(FUpdateFolder, name);
}

void TfAutoPobieranie::Uruchom()
{
    Timer->stop();
    if (FNet)
        return;
    FNet = new QNetworkAccessManager(this);
    const QString target = TargetPath();
    // The folder is made last, so a refused address or name leaves nothing on disk.
    if (URL.scheme() != QLatin1String("https") || target.isEmpty() || !QDir().mkpath(FUpdateFolder)) {
        Fail();
        return;
    }
    // The download takes the target's name only once whole and checked.
    FFile = std::make_unique<TAtomicFileWriter>(target, TAtomicFileWriter::ReplaceLink);
    if (!FFile->Open()) {
        Fail();
        return;
    }
    GP->setTitle(QStringLiteral("Pobieranie pliku..."));
    QNetworkRequest req(URL);
    req.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("BrisdelUpdate"));
    req.setRawHeader("Accept", "text/html, */*");
    // Redirects are followed, but not from https to http.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // A transfer that stalls for 60 seconds is aborted and ends in Finished as an error.
    req.setTransferTimeout(60000);
    if (!UpdateExtraCaCertificates().isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        // The extra certificates join the default ones and do not replace them.
        ssl.addCaCertificates(UpdateExtraCaCertificates());
        req.setSslConfiguration(ssl);
    }
    FReply = FNet->get(req);
    // Each piece is written as it comes, so the file is not gathered in memory. A failed write
    // aborts the reply, which brings the error to Finished.
    connect(FReply, &QNetworkReply::readyRead, this, [this] {
        if (FReply && FFile && FFile->Device().write(FReply->readAll()) < 0)
            FReply->abort();
    });
    connect(FReply, &QNetworkReply::downloadProgress, this, &TfAutoPobieranie::HTTPWork);
    connect(FReply, &QNetworkReply::finished, this, &TfAutoPobieranie::Finished);
}

void TfAutoPobieranie::HTTPWork(qint64 Received, qint64 Total)
{
    // The total is -1 when the server gives no length; the bar then stays as it is.
    if (Total <= 0)
        return;
    // The bar counts in kilobytes: its range is an int, a file may be larger.
    const auto kilobytes = [](qint64 Bytes) { return int(qMin<qint64>(Bytes / 1024, INT_MAX)); };
    // 3 GiB is 3221225472 bytes, too many for an int, but 3145728 kilobytes fit. The lower limit
    // of 1 matters for files under 1 KB, since a range of 0 to 0 would turn the bar into a busy
    // indicator.
    pasek->setRange(0, qMax(1, kilobytes(Total)));
    pasek->setValue(qMin(kilobytes(Received), pasek->maximum()));
}

void TfAutoPobieranie::Finished()
{
    QNetworkReply* reply = FReply;
    const int status = reply ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
    bool ok = reply && reply->error() == QNetworkReply::NoError && status >= 200 && status < 300 && !Abort;
    // Bytes still waiting in the reply are written before the hash is taken, or the end of the
    // file could be missing from it.
    if (ok && FFile)
        ok = FFile->Device().write(reply->readAll()) >= 0;
    // The reply is still emitting its signal here, so it is deleted later and not at once.
    if (reply)
        reply->deleteLater();
    if (!ok || !FFile) {
        if (!Abort)
            Fail();
        return;
    }
    pasek->setValue(pasek->maximum());
    GP->setTitle(QStringLiteral("Analiza pliku..."));
    // Only the file the signed offer named is kept.
    if (DeviceSha256(FFile->Device()) != FSha256 || !FFile->Commit()) {
        Fail();
        return;
    }
    Tag = 1;
    App().MyShowMessage(QStringLiteral("Dostępna jest aktualizacja programu. Plik instalacyjny czeka w folderze: ") +
                            QDir::cleanPath(FUpdateFolder),
                        QStringLiteral("Aktualizacja programu"), MB_ICONINFORMATION);
    accept();
}

// FFile is null when the download was refused before the writer was made. The partial file is
// dropped before the message, so it is gone while the user reads it.
void TfAutoPobieranie::Fail()
{
    if (FFile)
        FFile->Cancel();
    Tag = 0;
    App().MyShowMessage(QStringLiteral("Nie udało się dokonać aktualizacji."));
    reject();
}

void TfAutoPobieranie::btnAnulujClick()
{
    if (Abort)
        return;
    // Set before abort(), which runs Finished at once; otherwise the user would be told of the
    // failure twice. It also makes a second press do nothing.
    Abort = true;
    if (FReply)
        FReply->abort();
    Tag = 0;
    if (FFile)
        FFile->Cancel();
    // A cancel is a failed update as far as the user is concerned.
    App().MyShowMessage(QStringLiteral("Nie udało się dokonać aktualizacji."));
    reject();
}
