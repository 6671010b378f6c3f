/*
 * Builds pictures of the FTP window and of its login prompt. FtpShot chooses the variant from the
 * switches: saved profiles, synchronisation, or a live connection to a scripted server, optionally
 * with a delete question or a rename in progress. Connections and password lookups answer through
 * the event loop, so the code waits with Settle for a result before it goes on. The server, the
 * store and the configuration must outlive the window, so they are deleted when it is destroyed.
 */
#include "platform/SecretStore.h"
#include "platform/testing/FakeAppServices.h"
#include "remote/FtpFileList.h"
#include "remote/mFTP.h"
#include "workspace/WorkspaceHost.h"
#include "remote/mHaslo.h"
#include "remote/testing/ScriptedFtpServer.h"
#include "storage/database/LumConfig.h"
#include "storage/database/LumDatabase.h"
#include "storage/database/MainConfig.h"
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
#include <QListWidget>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QTableView>

namespace {

// Runs the event loop until `done` or ten seconds, whichever comes first.
template <class Done>
void Settle(Done done)
{
    // When the time runs out the function simply returns, so the caller goes on with whatever
    // state has been reached and must cope with a missing result.
    const QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// A password store in memory for the picture: it answers later, as the program's does.
class ShotSecretStore : public SecretStore {
public:
    // Secrets by account name. The map is public so that FtpProfilesShot can fill it directly,
    // without the delayed answers of Store.
    std::map<QString, QString> kept;
    void Store(const QString& account, const QString& secret, QObject* receiver, SecretCallback done) override
    {
        kept[account] = secret;
        answer(receiver, std::move(done), {});
    }
    void Lookup(const QString& account, QObject* receiver, SecretCallback done) override
    {
        const auto it = kept.find(account);
        // An unknown account gives a default answer instead of a found empty secret, so the two
        // cases stay distinct.
        answer(receiver, std::move(done), it == kept.end() ? SecretAnswer{} : SecretAnswer::Found(SecretText(it->second)));
    }
    void Remove(const QString& account, QObject* receiver, SecretCallback done) override
    {
        // Erasing an account that is not there does nothing, and the caller still gets its answer.
        kept.erase(account);
        answer(receiver, std::move(done), {});
    }
    SecretBackendKind Backend() const override { return SecretBackendKind::File; }

private:
    static void answer(QObject* receiver, SecretCallback done, SecretAnswer a)
    {
        // The queued call runs the callback from the receiver's event loop, after the store's
        // method has returned. If the receiver is destroyed first, Qt drops the call. The callback
        // and the answer are moved into the lambda because they must outlive this function.
        QMetaObject::invokeMethod(receiver, [done = std::move(done), a = std::move(a)] { done(a); }, Qt::QueuedConnection);
    }
};

// The page "Połączenie" with three saved profiles, one of them picked: its values fill the
// settings and its password, from the store, is masked.
QWidget* FtpProfilesShot()
{
    // The folder lives on the heap because the database inside it is needed after this function
    // returns; deleting the object removes the folder.
    auto* folder = new QTemporaryDir;
    auto* config = new TLumConfig(folder->filePath(QStringLiteral("config.db")), false);
    auto* store = new ShotSecretStore;
    // The store and the configuration are registered before the window is created, so that it can
    // find them from the start.
    RegisterSecretStore(store);
    RegisterMainConfig([config] { return config; });
    const struct {
        const char* name;
        const char* host;
        const char* login;
        const char* path;
        const char* password;
    } profiles[] = {
        {"Strona firmowa", "ftp.firma.pl", "anna", "/www", "tajne-hasło"},
        {"Serwer testowy – łódź", "test.łódź.example", "jan", "/", "inne"},
        {"Zdjęcia (archiwum)", "192.168.1.20", "żaneta", "/zdjęcia/2024", "zdjęcia"},
    };
    for (const auto& p : profiles) {
        // The password column stays empty; the password itself goes into the store below. The port
        // in the row and the one in the account key must agree, or the lookup would miss it.
        config->LumDB()->ExecSQL(
            QStringLiteral("INSERT INTO tx_ftpprofiles (name, passive, address, port, username, password, path) "
                           "VALUES (?, '1', ?, '21', ?, '', ?)"),
            {QString::fromUtf8(p.name), QString::fromUtf8(p.host), QString::fromUtf8(p.login), QString::fromUtf8(p.path)});
        store->kept[FtpAccount(QString::fromUtf8(p.login), QString::fromUtf8(p.host), 21)] = QString::fromUtf8(p.password);
    }
    auto* window = new TfFTP(Workspace());
    // The registrations are withdrawn first, so nobody can reach an object that is being deleted.
    // The configuration goes before the folder, because its database file lies in there.
    QObject::connect(window, &QObject::destroyed, [folder, config, store] {
        RegisterMainConfig({});
        RegisterSecretStore(nullptr);
        delete store;
        delete config;
        delete folder;
    });
    // The timer is stopped so that no tick changes the window while the picture is being prepared.
    window->TimerPing->stop();
    window->resize(720, 520);
    window->show();
    window->sProfile->setCurrentRow(1);
    window->sProfilClick();
    // The password arrives in a queued answer, so a filled field shows that the lookup is done.
    Settle([&] { return !window->lHaslo->text().isEmpty(); });
    return window;
}

// The question the delete command asks for the entry "<b>x<i>&amp;.txt", drawn over the window
// as the main window's message box shows it.
QWidget* DeleteQuestion(TfFTP* window, TFtpFileList* list)
{
    // FtpShot has already selected a row; without clearing it the question would cover two
    // entries.
    list->Selection()->clearSelection();
    for (int row = 0; row < list->Model()->Count(); ++row)
        if (list->Model()->Item(row).info.name == QLatin1String("<b>x<i>&amp;.txt"))
            list->Selection()->select(list->Model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    FakeAppServices::Message asked;
    {
        FakeAppServices app;
        app.answers = {mrNo};
        // A missing property converts to 0, so the validity test keeps actions without a command
        // from matching a command numbered 0.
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
    // The box's timer handler is called directly instead of waiting for a tick.
    box->TimerTimer();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    QPixmap picture = window->grab();
    // The box is grabbed before it is deleted, then drawn in the middle: a box 420 wide over a
    // window 720 wide starts at x = 150.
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
    if (ShotSwitch(QStringLiteral("profiles")))
        return FtpProfilesShot();
    if (ShotSwitch(QStringLiteral("sync")))
        return FtpSyncShot();
    // A recorded listing, served by a scripted server on 127.0.0.1 for as long as the window lives.
    auto* server = new ScriptedFtpServer;
    QFile file(QStringLiteral(TALDRIX_SHOT_DATA "/ftp-listing.txt"));
    QList<QByteArray> lines;
    // The empty lines dropped here include the one after the final line break. If the file cannot
    // be opened, the folder is served without recorded entries.
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.isEmpty())
                lines << line;
    // With "--ask delete" the folder holds an entry whose name looks like mark-up (a remote
    // name holds no "/", so no closing tag), and the question before deleting it is shown
    // over the window.
    const bool askDelete = ShotOption(QStringLiteral("ask")) == QLatin1String("delete");
    // The entry must join the lines before AddFolder hands them to the server.
    if (askDelete)
        lines << "-rw-r--r--    1 anna     www            12 Feb 21 16:32 <b>x<i>&amp;.txt";
    server->AddFolder("/", {});
    server->AddFolder("/www", lines);
    server->SetAccount("anna", "tajne-hasło");

    auto* window = new TfFTP(Workspace());
    QObject::connect(window, &QObject::destroyed, [server] { delete server; });
    window->TimerPing->stop();
    window->resize(720, 520);
    window->lAdres->setText(QStringLiteral("127.0.0.1"));
    // The port is asked from the server, so nothing here depends on a fixed number.
    window->lPort->setText(QString::number(server->Port()));
    window->lUzytkownik->setText(QStringLiteral("anna"));
    window->lHaslo->setText(QStringLiteral("tajne-hasło"));
    window->lKatalog->setText(QStringLiteral("/www"));
    window->lPassive->setChecked(true);
    window->fName = QStringLiteral("Strona firmowa");
    window->show();
    bool done = false;
    // The connection reports its end through the callback, and Settle turns that into a wait.
    window->NowePolaczenie(true, -1, [&](int) { done = true; });
    Settle([&] { return done; });
    window->mnRaport->trigger();
    // The list can be null, for instance when no connection came about, so the steps that use it
    // check it first.
    TFtpFileList* list = window->FTP[0].Lista;
    if (list) {
        list->Selection()->select(list->Model()->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        list->View()->setFocus();
    }
    // The picture waits for the panel's text as well, which may arrive after the listing.
    Settle([&] { return window->FTP[0].Panel && !window->FTP[0].Panel->text().isEmpty(); });
    if (askDelete && list)
        return DeleteQuestion(window, list);
    // With "--ask rename" the selected name is being edited in place.
    if (ShotOption(QStringLiteral("ask")) == QLatin1String("rename") && list) {
        // Qt creates the in-place editor as a child of the viewport, where it can be found. The
        // new name is typed but not committed, so no rename is sent.
        list->View()->edit(list->Model()->index(3, 0));
        if (auto* editor = list->View()->viewport()->findChild<QLineEdit*>())
            editor->setText(QStringLiteral("cennik – źródło.php"));
    }
    return window;
}

// Shows the login prompt alone, with a server reply as its comment and both fields filled. It is
// opened with show, which returns at once, so the caller can take the picture. The focus is set
// afterwards, on the password field.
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
