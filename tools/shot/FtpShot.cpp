#include "platform/SecretStore.h"
#include "remote/FtpFileList.h"
#include "remote/mFTP.h"
#include "remote/mHaslo.h"
#include "remote/testing/ScriptedFtpServer.h"
#include "storage/database/LumConfig.h"
#include "storage/database/LumDatabase.h"
#include "storage/database/MainConfig.h"
#include "tools/shot/Shots.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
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
    const QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// A password store in memory for the picture: it answers later, as the program's does.
class ShotSecretStore : public SecretStore {
public:
    std::map<QString, QString> kept;
    void Store(const QString& account, const QString& secret, QObject* receiver, SecretCallback done) override
    {
        kept[account] = secret;
        answer(receiver, std::move(done), {});
    }
    void Lookup(const QString& account, QObject* receiver, SecretCallback done) override
    {
        const auto it = kept.find(account);
        answer(receiver, std::move(done), it == kept.end() ? SecretAnswer{} : SecretAnswer::Found(SecretText(it->second)));
    }
    void Remove(const QString& account, QObject* receiver, SecretCallback done) override
    {
        kept.erase(account);
        answer(receiver, std::move(done), {});
    }
    SecretBackendKind Backend() const override { return SecretBackendKind::File; }

private:
    static void answer(QObject* receiver, SecretCallback done, SecretAnswer a)
    {
        QMetaObject::invokeMethod(receiver, [done = std::move(done), a = std::move(a)] { done(a); }, Qt::QueuedConnection);
    }
};

// The page "Połączenie" with three saved profiles, one of them picked: its values fill the
// settings and its password, from the store, is masked.
QWidget* FtpProfilesShot()
{
    auto* folder = new QTemporaryDir;
    auto* config = new TLumConfig(folder->filePath(QStringLiteral("config.db")), false);
    auto* store = new ShotSecretStore;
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
        config->LumDB()->ExecSQL(
            QStringLiteral("INSERT INTO tx_ftpprofiles (name, passive, address, port, username, password, path) "
                           "VALUES (?, '1', ?, '21', ?, '', ?)"),
            {QString::fromUtf8(p.name), QString::fromUtf8(p.host), QString::fromUtf8(p.login), QString::fromUtf8(p.path)});
        store->kept[FtpAccount(QString::fromUtf8(p.login), QString::fromUtf8(p.host), 21)] = QString::fromUtf8(p.password);
    }
    auto* window = new TfFTP;
    QObject::connect(window, &QObject::destroyed, [folder, config, store] {
        RegisterMainConfig({});
        RegisterSecretStore(nullptr);
        delete store;
        delete config;
        delete folder;
    });
    window->TimerPing->stop();
    window->resize(720, 520);
    window->show();
    window->sProfile->setCurrentRow(1);
    window->sProfilClick();
    Settle([&] { return !window->lHaslo->text().isEmpty(); });
    return window;
}

}  // namespace

QWidget* FtpShot(const QString&)
{
    if (ShotSwitch(QStringLiteral("profiles")))
        return FtpProfilesShot();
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
