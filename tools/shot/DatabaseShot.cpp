#include "app/Glowny.h"
#include "app/MainWindowServices.h"
#include "document/Okno.h"
#include "editor/ecSyntMemo.h"
#include "platform/AppFolders.h"
#include "remote/mBazaDanych.h"
#include "storage/database/LumConfig.h"
#include "storage/database/LumDatabase.h"
#include "tools/shot/Shots.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

namespace {

TfGlowny* WindowWithDatabasePage()
{
    AppFolders folders = PrepareFolders(QCoreApplication::applicationDirPath());
    folders.tempFolder = folders.dataFolder + QStringLiteral("tmp/");
    QDir().mkpath(folders.tempFolder);
    SetFolders(folders);
    auto* window = new TfGlowny;
    // Messages and the status bar reach the window as in the program.
    auto* services = new MainWindowServices;
    services->SetWindow(window);
    QObject::connect(window, &QObject::destroyed, [services] { delete services; });
    window->SetExitMode(TfGlowny::ExitForInstaller);
    // The start windows come on the start timer's third tick; a long statement waited for
    // here would let them in, modal, over the picture.
    if (TLumConfig* config = window->Config()) {
        config->SetValueBool(QStringLiteral("Program"), QStringLiteral("StartForm"), false);
        config->SetValueBool(QStringLiteral("Program"), QStringLiteral("Tips"), false);
    }
    // A wider window leaves the status bar's message room for a long text (the reason a
    // result is read-only).
    const int width = ShotOption(QStringLiteral("width")).toInt();
    window->resize(width > 0 ? width : 1280, 800);
    window->show();
    window->panelNarzedzi->show();
    window->panelWynikow->show();
    for (int i = 0; i < window->PCNarzedzia->count(); ++i)
        if (window->PCNarzedzia->widget(i)->objectName() == QLatin1String("pgBazyDanych"))
            window->PCNarzedzia->setCurrentIndex(i);
    window->resizeDocks({window->panelNarzedzi, window->panelWynikow}, {330, 330}, Qt::Vertical);
    window->resizeDocks({window->panelNarzedzi, window->panelWynikow}, {620, 660}, Qt::Horizontal);
    return window;
}

// A shop's small database, made anew for every shot.
QString FixtureFile(const QString& folder)
{
    const QString file = folder + QStringLiteral("sklep.db");
    QFile::remove(file);
    auto db = TLumDatabase::CreateSQLite(file, QString());
    db->ExecSQLInline(QStringLiteral(
        "CREATE TABLE klienci (id INTEGER PRIMARY KEY, nazwisko VARCHAR(50), miasto VARCHAR(50), rabat INTEGER)"));
    db->ExecSQLInline(QStringLiteral("CREATE TABLE zamowienia (id INTEGER PRIMARY KEY, klient INTEGER, kwota REAL)"));
    db->ExecSQLInline(QStringLiteral(
        "INSERT INTO klienci VALUES (1, 'Żółkiewska', 'Łódź', 5), (2, 'Nowak', 'Gdańsk', 0), "
        "(3, 'Wiśniewski', 'Kraków', 10), (4, 'Dąbrowska', 'Poznań', 0), (5, 'Kamiński', 'Wrocław', 15)"));
    return file;
}

// A table "wiersze" of N rows of five short columns: a key, two numbers, two texts.
void AddRows(const QString& file, int rows)
{
    auto db = TLumDatabase::CreateSQLite(file, QString());
    db->ExecSQLInline(QStringLiteral("CREATE TABLE wiersze (id INTEGER PRIMARY KEY, a INTEGER, b INTEGER, "
                                     "nazwisko TEXT, miasto TEXT)"));
    // Joined, not arg(): the statement's own printf formats ("%011d") read as place markers.
    db->ExecSQLInline(QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < ") +
                      QString::number(rows) +
                      QStringLiteral(") INSERT INTO wiersze SELECT i, i * 7, i % 1000, printf('nazwisko %011d', i), "
                                     "printf('miasto-%013d', i) FROM c"));
}

// The statement's worker answers through the event loop: the picture waits for its end.
void WaitForResult(TfBazaDanych* baza)
{
    QElapsedTimer clock;
    clock.start();
    while (baza->Running() && clock.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

}  // namespace

// The database window connected to a fixture file: its table list and SQL text on the
// tools panel, the query's rows on "Wyniki" and "Wyników: …" in the status bar.
// --rows N adds a table "wiersze" of N rows and shows all of it; --sql TEXT runs that text;
// --page narzedzia shows the tools page (the backup) instead of the data page; --width N
// makes the window N pixels wide.
QWidget* DatabaseShot(const QString&)
{
    TfGlowny* window = WindowWithDatabasePage();
    TfBazaDanych* baza = window->fBaza;
    if (!baza)
        return window;
    const QString file = FixtureFile(Folders().tempFolder);
    QString sql = QStringLiteral("-- klienci z rabatem\nSELECT * FROM klienci ORDER BY nazwisko");
    if (const int rows = ShotOption(QStringLiteral("rows")).toInt(); rows > 0) {
        AddRows(file, rows);
        sql = QStringLiteral("SELECT * FROM wiersze");
    }
    if (!ShotOption(QStringLiteral("sql")).isEmpty())
        sql = ShotOption(QStringLiteral("sql"));
    baza->lProtokol->setCurrentText(QStringLiteral("SQLite"));
    baza->lBaza->setText(file);
    baza->btnPolaczClick();
    baza->fEdit->Edytor->SetText(sql);
    baza->Wykonaj(sql);
    WaitForResult(baza);
    if (ShotOption(QStringLiteral("page")) == QLatin1String("narzedzia"))
        baza->PC->setCurrentWidget(baza->pgNarzedzia);
    return window;
}

// The connection page: saved profiles, the settings of the one picked (--pick NAME, the
// name as the list shows it; without it the SQLite file, shown with a password typed).
QWidget* DatabaseProfilesShot(const QString&)
{
    TfGlowny* window = WindowWithDatabasePage();
    TfBazaDanych* baza = window->fBaza;
    if (!baza)
        return window;
    if (TLumDatabase* db = window->Config()->LumDB()) {
        db->ExecSQLInline(QStringLiteral("DELETE FROM tx_sqlprofiles"));
        const char* rows[][5] = {{"Sklep (produkcja)", "MySQL", "db.sklep.pl", "3306", "sklep"},
                                 {"Księgowość", "PostgreSQL", "10.0.0.5", "5432", "ksiegi"},
                                 {"Plik lokalny", "SQLite", "", "", "/home/anna/sklep.db"}};
        for (const auto& r : rows)
            db->ExecSQL(QStringLiteral("INSERT INTO tx_sqlprofiles (name, protocol, address, port, username, password, "
                                       "database) VALUES (?, ?, ?, ?, 'anna', '', ?)"),
                        {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]),
                         QString::fromUtf8(r[3]), QString::fromUtf8(r[4])});
    }
    baza->OdswiezListeProfili();
    // By name: the list is sorted, so a place in it says nothing about which profile it is.
    QString pick = ShotOption(QStringLiteral("pick"));
    if (pick.isEmpty())
        pick = QStringLiteral("Plik lokalny");
    const QList<QListWidgetItem*> found = baza->sProfile->findItems(pick, Qt::MatchExactly);
    if (found.isEmpty())
        return window;
    baza->sProfile->setCurrentItem(found.first());
    baza->sProfileDblClick();
    if (baza->lProtokol->currentText() == QLatin1String("SQLite")) {
        // The store answers through the event loop; the typed password comes after it.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        baza->lHaslo->setText(QStringLiteral("tajne hasło"));
    }
    return window;
}
