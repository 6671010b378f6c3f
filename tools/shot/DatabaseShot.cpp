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
    window->resize(1280, 800);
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

}  // namespace

// The database window connected to a fixture file: its table list and SQL text on the
// tools panel, the query's rows on "Wyniki" and "Wyników: …" in the status bar.
QWidget* DatabaseShot(const QString&)
{
    TfGlowny* window = WindowWithDatabasePage();
    TfBazaDanych* baza = window->fBaza;
    if (!baza)
        return window;
    baza->lProtokol->setCurrentText(QStringLiteral("SQLite"));
    baza->lBaza->setText(FixtureFile(Folders().tempFolder));
    baza->btnPolaczClick();
    const QString sql = QStringLiteral("-- klienci z rabatem\nSELECT * FROM klienci ORDER BY nazwisko");
    baza->fEdit->Edytor->SetText(sql);
    baza->Wykonaj(sql);
    return window;
}

// The connection page: saved profiles, the settings of the one picked.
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
    baza->sProfile->setCurrentRow(1);
    baza->sProfileDblClick();
    return window;
}
