#include "remote/FtpFileList.h"
#include "remote/mFTP.h"
#include "remote/mHaslo.h"
#include "remote/testing/ScriptedFtpServer.h"
#include "tools/shot/Shots.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

namespace {

// Runs the event loop until `done` or ten seconds, whichever comes first.
template <class Done>
void Settle(Done done)
{
    const QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

}  // namespace

QWidget* FtpShot(const QString&)
{
    // A recorded listing, served by a scripted server on 127.0.0.1 for as long as the window lives.
    auto* server = new ScriptedFtpServer;
    QFile file(QStringLiteral(TALDRIX_SHOT_DATA "/ftp-listing.txt"));
    QList<QByteArray> lines;
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.isEmpty())
                lines << line;
    server->AddFolder("/", {});
    server->AddFolder("/www", lines);
    server->SetAccount("anna", "tajne-hasło");

    auto* window = new TfFTP;
    QObject::connect(window, &QObject::destroyed, [server] { delete server; });
    window->TimerPing->stop();
    window->resize(720, 520);
    window->lAdres->setText(QStringLiteral("127.0.0.1"));
    window->lPort->setText(QString::number(server->Port()));
    window->lUzytkownik->setText(QStringLiteral("anna"));
    window->lHaslo->setText(QStringLiteral("tajne-hasło"));
    window->lKatalog->setText(QStringLiteral("/www"));
    window->lPassive->setChecked(true);
    window->fName = QStringLiteral("Strona firmowa");
    window->show();
    bool done = false;
    window->NowePolaczenie(true, -1, [&](int) { done = true; });
    Settle([&] { return done; });
    window->mnRaport->trigger();
    TFtpFileList* list = window->FTP[0].Lista;
    if (list) {
        list->Selection()->select(list->Model()->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        list->View()->setFocus();
    }
    Settle([&] { return window->FTP[0].Panel && !window->FTP[0].Panel->text().isEmpty(); });
    return window;
}

QWidget* FtpLoginShot(const QString&)
{
    auto* prompt = new TfHaslo;
    prompt->SetComment(QStringLiteral("530 Login incorrect: nieprawidłowa nazwa użytkownika lub hasło."));
    prompt->eNazwa->setText(QStringLiteral("anna"));
    prompt->eHaslo->setText(QStringLiteral("tajne-hasło"));
    prompt->show();
    prompt->eHaslo->setFocus();
    return prompt;
}
