#include "platform/testing/FakeAppServices.h"
#include "remote/FtpFileList.h"
#include "remote/mFTP.h"
#include "remote/mHaslo.h"
#include "remote/testing/ScriptedFtpServer.h"
#include "tools/shot/ShotPicture.h"
#include "tools/shot/Shots.h"
#include "workspace/TfMessageBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QToolBar>
#include <QDeadlineTimer>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPainter>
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

// The question the delete command asks for the entry "<b>x<i>&amp;.txt", drawn over the window
// as the main window's message box shows it.
QWidget* DeleteQuestion(TfFTP* window, TFtpFileList* list)
{
    list->Selection()->clearSelection();
    for (int row = 0; row < list->Model()->Count(); ++row)
        if (list->Model()->Item(row).info.name == QLatin1String("<b>x<i>&amp;.txt"))
            list->Selection()->select(list->Model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    FakeAppServices::Message asked;
    {
        FakeAppServices app;
        app.answers = {mrNo};
        for (QAction* action : window->FTP[0].Tools->actions())
            if (action->property("ftpCommand").toInt() == TfFTP::cmUsun && action->property("ftpCommand").isValid())
                action->trigger();
        if (!app.messages.empty())
            asked = app.messages.front();
    }
    auto* box = new TfMessageBox;
    box->UstawTeksty(asked.body, asked.title, QStringLiteral("Usuwanie elementów"), asked.html, false);
    box->UstawIkone(asked.flags);
    box->show();
    box->TimerTimer();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    QPixmap picture = window->grab();
    const QPixmap question = box->grab();
    delete box;
    QPainter painter(&picture);
    painter.drawPixmap((picture.width() - question.width()) / 2, (picture.height() - question.height()) / 2, question);
    painter.end();
    return PictureInPlaceOf(window, picture);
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
    // With "--ask delete" the folder holds an entry whose name looks like mark-up (a remote
    // name holds no "/", so no closing tag), and the question before deleting it is shown
    // over the window.
    const bool askDelete = ShotOption(QStringLiteral("ask")) == QLatin1String("delete");
    if (askDelete)
        lines << "-rw-r--r--    1 anna     www            12 Feb 21 16:32 <b>x<i>&amp;.txt";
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
    if (askDelete && list)
        return DeleteQuestion(window, list);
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
