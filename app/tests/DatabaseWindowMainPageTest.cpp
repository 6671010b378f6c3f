// The database window in the main window: made when the tools panel first shows its page
// "Bazy danych", reached from the View menu and the page's tab as a user does; its rows,
// its errors and its cell edits on the page "Wyniki".

#include "app/Glowny.h"
#include "app/MainWindowServices.h"
#include "app/results/ResultsTableModel.h"
#include "app/tests/TemporaryFolders.h"
#include "document/Okno.h"
#include "document/run/WariantyConfigFile.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_library.h"
#include "editor/ecSyntMemo.h"
#include "platform/Action.h"
#include "platform/Exception.h"
#include "platform/testing/FakeAppServices.h"
#include "platform/testing/FakeSecretStore.h"
#include "platform/testing/ScriptedPrompt.h"
#include "remote/database/DatabaseRowsModel.h"
#include "remote/mBazaDanych.h"
#include "scripting/pascal/PascalInterpreter.h"
#include "storage/database/LumConfig.h"
#include "storage/database/LumDatabase.h"
#include "storage/database/MainConfig.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QScrollBar>
#include <QHeaderView>
#include <QFileDialog>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest/QTest>

namespace {

// What a script asking for the host name LumDB sees.
QString ScriptLumDB(TfGlowny& window)
{
    try {
        window.PAS->SetSource(QStringLiteral("unit snippet;\nfunction main: string;\nbegin\nif LumDB <> nil then "
                                             "Result := 'db' else Result := 'nil';\nend;\nend."));
        return window.PAS->Run().ToString();
    } catch (const Exception& e) {
        return QStringLiteral("error: ") + e.Message();
    }
}

// A small SQLite file of two users, as a user's own database.
QString MakeShopDatabase(const QTemporaryDir& dir)
{
    const QString file = dir.filePath(QStringLiteral("sklep.db"));
    auto db = TLumDatabase::CreateSQLite(file, QString());
    db->ExecSQLInline(QStringLiteral("CREATE TABLE users (id INTEGER PRIMARY KEY, name VARCHAR(50))"));
    db->ExecSQLInline(QStringLiteral("INSERT INTO users VALUES (1, 'Anna'), (2, 'Jan')"));
    return file;
}

TEST(DatabaseWindowMainPage, OpensFromTheToolsPanelAndFillsTheResultsPage)
{
    QTemporaryDir dir;
    const AppFolders saved = Folders();
    UseTemporaryFolders(dir);
    const QString file = MakeShopDatabase(dir);
    {
        FakeAppServices services;
        FakeSecretStore secrets;
        ScriptedPrompt prompt;
        TfGlowny window;
        window.SetExitMode(TfGlowny::ExitForInstaller);
        struct ConfigRegistration {
            MainConfigSource previous;
            ~ConfigRegistration() { RegisterMainConfig(std::move(previous)); }
        } registration{RegisterMainConfig([&] { return window.Config(); })};
        window.SetLockKeyReader([] { return std::nullopt; });
        window.resize(1100, 700);
        window.show();
        EXPECT_EQ(window.fBaza, nullptr);

        // View → "Panel: Narzędzia", then the tab "Bazy danych".
        window.panelNarzedzi->hide();
        QApplication::processEvents();
        QAction* item = window.mnWidok->findChild<QAction*>(QStringLiteral("mnpanelNarzedzi"));
        ASSERT_TRUE(item);
        window.mnWidok->popup(window.mapToGlobal(QPoint(10, 10)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.mnWidok));
        window.mnWidok->setActiveAction(item);
        QTest::keyClick(window.mnWidok, Qt::Key_Return);
        ASSERT_TRUE(window.panelNarzedzi->isVisible());
        QTabBar* tabs = window.PCNarzedzia->tabBar();
        int dbTab = -1;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == QStringLiteral("Bazy danych"))
                dbTab = i;
        ASSERT_GE(dbTab, 0);
        if (window.PCNarzedzia->currentIndex() == dbTab)
            window.PCNarzedzia->setCurrentIndex(dbTab == 0 ? 1 : 0);
        EXPECT_EQ(window.fBaza, nullptr);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(dbTab).center());
        ASSERT_TRUE(window.fBaza);
        TfBazaDanych* baza = window.fBaza;
        EXPECT_EQ(baza->parentWidget(), window.PCNarzedzia->widget(dbTab));
        EXPECT_TRUE(baza->isVisible());
        window.PCNarzedzia->setCurrentIndex(dbTab == 0 ? 1 : 0);
        window.PCNarzedzia->setCurrentIndex(dbTab);
        EXPECT_EQ(window.fBaza, baza);

        EXPECT_EQ(ScriptLumDB(window), QStringLiteral("nil"));
        baza->lProtokol->setCurrentText(QStringLiteral("SQLite"));
        baza->lBaza->setText(file);
        QTest::mouseClick(baza->btnPolacz, Qt::LeftButton);
        ASSERT_TRUE(baza->LumDB());
        EXPECT_EQ(ScriptLumDB(window), QStringLiteral("db"));
        EXPECT_EQ(baza->sTabele->count(), 1);

        // The rows show on "Wyniki" as a model of their own; compiler results keep theirs.
        baza->Wykonaj(QStringLiteral("SELECT * FROM users ORDER BY id"));
        ASSERT_TRUE(QTest::qWaitFor([baza] { return !baza->Running(); }, 20000));
        EXPECT_EQ(window.PCWyniki->currentWidget(), window.pgWyniki);
        auto* rows = qobject_cast<DatabaseRowsModel*>(window.mWynik->model());
        ASSERT_TRUE(rows);
        EXPECT_NE(window.mWynik->model(), window.mWynikKompilator);
        EXPECT_EQ(rows->rowCount(), 2);
        EXPECT_TRUE(window.mWynik->isVisibleTo(window.pgWyniki));
        EXPECT_FALSE(window.mBlad->isVisibleTo(window.pgWyniki));
        EXPECT_GE(window.mWynik->columnWidth(0), 120);
        EXPECT_EQ(window.SimpleSelectTabela, QStringLiteral("users"));

        // A cell edited in the grid is written to the table by the row's key.
        const QModelIndex name = rows->index(1, 1);
        EXPECT_TRUE(rows->flags(name) & Qt::ItemIsEditable);
        EXPECT_TRUE(rows->setData(name, QStringLiteral("Janusz")));
        EXPECT_EQ(baza->LumDB()->GetValue(QStringLiteral("SELECT name FROM users WHERE id=2"), {}),
                  QStringLiteral("Janusz"));

        // A table joined with itself reports one table, yet its rows are no rows of it.
        baza->Wykonaj(QStringLiteral("SELECT a.id, b.name FROM users a JOIN users b ON b.id = a.id + 1"));
        ASSERT_TRUE(QTest::qWaitFor([baza] { return !baza->Running(); }, 20000));
        rows = qobject_cast<DatabaseRowsModel*>(window.mWynik->model());
        ASSERT_TRUE(rows);
        EXPECT_FALSE(rows->flags(rows->index(0, 1)) & Qt::ItemIsEditable);
        EXPECT_FALSE(window.mWynikEditCellDone(1, 0, QStringLiteral("x")));

        // An error shows in the memo in the grid's place, as text.
        baza->Wykonaj(QStringLiteral("SELECT * FROM <nic>"));
        ASSERT_TRUE(QTest::qWaitFor([baza] { return !baza->Running(); }, 20000));
        EXPECT_FALSE(window.mWynik->isVisibleTo(window.pgWyniki));
        EXPECT_TRUE(window.mBlad->isVisibleTo(window.pgWyniki));
        EXPECT_TRUE(window.mBlad->toPlainText().contains(u'<'));
        // Compiler results bring the grid back.
        window.ResetWynikKompilatora();
        EXPECT_TRUE(window.mWynik->isVisibleTo(window.pgWyniki));
        EXPECT_FALSE(window.mBlad->isVisibleTo(window.pgWyniki));
        EXPECT_EQ(window.mWynik->model(), window.mWynikKompilator);

        QTest::mouseClick(baza->btnRozlacz, Qt::LeftButton);
        EXPECT_FALSE(baza->LumDB());
        EXPECT_EQ(ScriptLumDB(window), QStringLiteral("nil"));
    }
    SetFolders(saved);
}

TEST(DatabaseWindowMainPage, ReadOnlyReasonStaysOnTheStatusBarAfterTheStartStepThatOpensNoDocument)
{
    // The program's first ticks restore the documents of the last run; a result that came
    // before that step (a statement run at once from the page kept open) keeps its status
    // text, the reason it cannot be edited included, when the step opens nothing.
    QTemporaryDir dir;
    const AppFolders saved = Folders();
    UseTemporaryFolders(dir);
    const QString file = MakeShopDatabase(dir);
    {
        FakeAppServices fallback;
        FakeSecretStore secrets;
        ScriptedPrompt prompt;
        TfGlowny window;
        window.SetExitMode(TfGlowny::ExitForInstaller);
        // Messages reach the window's status bar as in the program.
        MainWindowServices services;
        services.SetWindow(&window);
        window.SetLockKeyReader([] { return std::nullopt; });
        window.resize(1100, 700);
        window.show();
        // The start's ticks are driven here, not waited for.
        window.TimerStart->stop();
        QLabel* message = window.StatusPanels[TfGlowny::PanelMessage];
        window.panelNarzedzi->show();
        QTabBar* tabs = window.PCNarzedzia->tabBar();
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == QStringLiteral("Bazy danych"))
                window.PCNarzedzia->setCurrentIndex(i);
        TfBazaDanych* baza = window.fBaza;
        ASSERT_TRUE(baza);
        baza->lProtokol->setCurrentText(QStringLiteral("SQLite"));
        baza->lBaza->setText(file);
        QTest::mouseClick(baza->btnPolacz, Qt::LeftButton);
        ASSERT_TRUE(baza->LumDB());
        baza->fEdit->Edytor->SetText(QStringLiteral("SELECT name, id FROM users"));
        QTest::mouseClick(baza->btnWykonaj, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([baza] { return !baza->Running(); }, 20000));
        const QString shown = message->text();
        ASSERT_TRUE(shown.startsWith(QStringLiteral("Wyników: 2 (Czas: "))) << shown.toStdString();
        ASSERT_TRUE(shown.contains(QStringLiteral(" – tylko do odczytu: pierwsza kolumna nie jest kluczem")))
            << shown.toStdString();

        while (window.TimerStartTick < 2)
            window.TimerStartTimeout();
        window.TimerStart->stop();
        EXPECT_EQ(window.DocumentPageCount(), 0);
        EXPECT_EQ(message->text(), shown);
    }
    SetFolders(saved);
}

// A main window with a SQLite file connected in its database window, the window active
// and a PHP document open (so "Kompiluj" and its F9 are live), as a user has it.
struct DatabasePageRig {
    QTemporaryDir dir;
    AppFolders saved = Folders();
    FakeAppServices services;
    FakeSecretStore secrets;
    ScriptedPrompt prompt;
    std::unique_ptr<TfGlowny> window;
    MainConfigSource previous;
    TfBazaDanych* baza = nullptr;

    DatabasePageRig()
    {
        UseTemporaryFolders(dir);
        const QString file = dir.filePath(QStringLiteral("sklep.db"));
        {
            auto db = TLumDatabase::CreateSQLite(file, QString());
            db->ExecSQLInline(QStringLiteral("CREATE TABLE users (id INTEGER PRIMARY KEY, name VARCHAR(50))"));
            db->ExecSQLInline(QStringLiteral("INSERT INTO users VALUES (1, 'Anna'), (2, 'Jan')"));
        }
        QFile php(dir.filePath(QStringLiteral("index.php")));
        if (php.open(QIODevice::WriteOnly))
            php.write("<?php echo 1;\n");
        php.close();
        window = std::make_unique<TfGlowny>();
        window->SetExitMode(TfGlowny::ExitForInstaller);
        previous = RegisterMainConfig([this] { return window->Config(); });
        // A PHP lexer and a compile variant for it, so "Kompiluj" and its F9 are live.
        TSyntAnalyzer* lexer = window->SyntaxManager->AddAnalyzer();
        lexer->SetLexerName(QStringLiteral("Web::PHP"));
        lexer->SetExtentions(QStringLiteral("php"));
        QFile variants(TWariantyConfigFile::FilePath());
        if (variants.open(QIODevice::WriteOnly))
            variants.write(R"(<?xml version="1.0" encoding="utf-8"?>
<root>
<file lexername="Web::PHP">
  <compiler name="sprawdz">
    <field name="compiler" value="true"/>
    <field name="compiler_format" value="%%COMPILER%%"/>
  </compiler>
</file>
</root>
)");
        variants.close();
        window->SetLockKeyReader([] { return std::nullopt; });
        window->resize(1100, 700);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            return;
        if (TfOkno* okno = window->OtworzPlik(php.fileName())) {
            window->SetActiveDocument(okno);
            okno->fWarianty->SetWariantName(QStringLiteral("sprawdz"));
            okno->fWarianty->UstawWariant();
            // The fake services only note the variant box; the main window's own box
            // decides whether "Kompiluj" is live.
            window->ShowVariants(services.variantNames, services.variantSelected);
        }
        QTabBar* tabs = window->PCNarzedzia->tabBar();
        window->panelNarzedzi->show();
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == QStringLiteral("Bazy danych"))
                window->PCNarzedzia->setCurrentIndex(i);
        baza = window->fBaza;
        if (!baza)
            return;
        baza->lProtokol->setCurrentText(QStringLiteral("SQLite"));
        baza->lBaza->setText(file);
        QTest::mouseClick(baza->btnPolacz, Qt::LeftButton);
    }
    ~DatabasePageRig()
    {
        window.reset();
        RegisterMainConfig(std::move(previous));
        SetFolders(saved);
    }
    // The SQL editor with the keyboard and the text typed.
    QWidget* Editor(const QString& text)
    {
        baza->fEdit->Edytor->SetText(text);
        baza->fEdit->Edytor->setFocus();
        QTest::qWaitFor([this] { return baza->fEdit->Edytor->hasFocus(); }, 5000);
        return baza->fEdit->Edytor;
    }
    // The main window's status line, where the database window reports.
    QString Status() const { return window->StatusPanels[TfGlowny::PanelMessage]->text(); }
};

TEST(DatabaseWindowMainPage, SqlF9InTheSqlEditorRunsTheQueryNotTheCompiler)
{
    DatabasePageRig r;
    ASSERT_TRUE(r.baza && r.baza->LumDB());
    r.window->ActionList->UpdateActions();
    ASSERT_TRUE(r.window->acKompiluj->Action()->isEnabled());
    QTest::keyClick(r.Editor(QStringLiteral("SELECT name FROM users ORDER BY id")), Qt::Key_F9);
    ASSERT_TRUE(QTest::qWaitFor([&r] { return !r.baza->Running(); }, 20000));
    auto* rows = qobject_cast<DatabaseRowsModel*>(r.window->mWynik->model());
    ASSERT_TRUE(rows) << r.Status().toStdString();
    EXPECT_EQ(rows->rowCount(), 2);
    EXPECT_TRUE(r.Status().startsWith(QStringLiteral("Wyników: 2 (Czas: "))) << r.Status().toStdString();
}

TEST(DatabaseWindowMainPage, SqlOffThreadKeepsTheWindowUsableAndEscapeStopsIt)
{
    DatabasePageRig r;
    ASSERT_TRUE(r.baza && r.baza->LumDB());
    // Some seconds of work for the engine.
    QTest::keyClick(r.Editor(QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE "
                                            "i < 50000000) SELECT count(*) FROM c")),
                    Qt::Key_F9);
    // The statement runs, and the window answers meanwhile: a menu opens, the button stops.
    ASSERT_TRUE(r.baza->Running());
    EXPECT_EQ(r.baza->btnWykonaj->text(), QStringLiteral("&Zatrzymaj [Esc]"));
    EXPECT_TRUE(r.Status().startsWith(QStringLiteral("Trwa wykonywanie zapytania (Czas: "))) << r.Status().toStdString();
    r.window->mnWidok->popup(r.window->mapToGlobal(QPoint(10, 10)));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(r.window->mnWidok));
    r.window->mnWidok->close();
    EXPECT_TRUE(r.baza->Running());
    // Escape on the results grid stops it, as in the editor.
    QTest::keyClick(r.window->mWynik, Qt::Key_Escape);
    EXPECT_FALSE(r.baza->Running());
    EXPECT_TRUE(r.Status().startsWith(QStringLiteral("Zapytanie przerwane (Czas: "))) << r.Status().toStdString();
    EXPECT_EQ(r.baza->btnWykonaj->text(), QStringLiteral("&Wykonaj [F9]"));
    ASSERT_TRUE(QTest::qWaitFor([&r] { return !r.baza->Runner()->WorkersAlive(); }, 20000));
    QTest::keyClick(r.Editor(QStringLiteral("SELECT * FROM users")), Qt::Key_F9);
    ASSERT_TRUE(QTest::qWaitFor([&r] { return !r.baza->Running(); }, 20000));
    EXPECT_TRUE(r.Status().startsWith(QStringLiteral("Wyników: 2 (Czas: "))) << r.Status().toStdString();
}


// A large result as a user meets it on the grid: the grid is told of the rows in steps as it
// scrolls (a table view keeps an entry for every row it is told of), yet the status counts
// every row, and scrolling to the end, Ctrl+End, the search by typing, "Zapisz jako" and an
// edited cell reach any row.
TEST(RowsModelSteps, TheGridIsToldOfRowsInStepsYetEveryRowIsReached)
{
    DatabasePageRig r;
    ASSERT_TRUE(r.baza && r.baza->LumDB());
    // The start-up windows would open over the grid while the rows are read.
    r.window->TimerStart->stop();
    constexpr int n = 200000;
    TLumDatabase& db = *r.baza->LumDB();
    db.ExecSQLInline(QStringLiteral("CREATE TABLE many (id INTEGER PRIMARY KEY, name TEXT)"));
    db.ExecSQLInline(QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 200000) "
                                    "INSERT INTO many SELECT i, printf('w%06d', i) FROM c"));
    QTableView* grid = r.window->mWynik;
    const auto run = [&]() -> DatabaseRowsModel* {
        QTest::keyClick(r.Editor(QStringLiteral("SELECT id, name FROM many ORDER BY id")), Qt::Key_F9);
        if (!QTest::qWaitFor([&r] { return !r.baza->Running(); }, 60000))
            return nullptr;
        QApplication::processEvents();
        grid->setFocus();
        return qobject_cast<DatabaseRowsModel*>(grid->model());
    };
    const auto shown = [grid](int row, int column) { return grid->model()->index(row, column).data().toString(); };

    DatabaseRowsModel* rows = run();
    ASSERT_TRUE(rows) << r.Status().toStdString();
    EXPECT_TRUE(r.Status().startsWith(QStringLiteral("Wyników: 200000 (Czas: "))) << r.Status().toStdString();
    EXPECT_FALSE(r.Status().contains(QStringLiteral("tylko do odczytu"))) << r.Status().toStdString();
    EXPECT_EQ(rows->RowCount(), n);
    EXPECT_LE(rows->rowCount(), 2 * DatabaseRowsModel::FetchStep);
    EXPECT_EQ(grid->verticalHeader()->count(), rows->rowCount());
    // Dragged to the end again and again: each time further, the last row in a few steps.
    int drags = 0;
    for (; rows->rowCount() < n && drags < 40; ++drags) {
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
        QApplication::processEvents();
    }
    EXPECT_EQ(rows->rowCount(), n);
    EXPECT_LE(drags, 10);
    EXPECT_EQ(shown(n - 1, 1), QStringLiteral("w200000"));

    // Ctrl+End goes to the last row at once, where a cell is edited as anywhere else.
    rows = run();
    ASSERT_TRUE(rows);
    ASSERT_LT(rows->rowCount(), n);
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid->currentIndex().row(), n - 1);
    grid->setCurrentIndex(rows->index(n - 1, 1));
    QTest::keyClick(grid, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), QStringLiteral("w200000"));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("ostatni"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The grid takes the text once the editor has had its key.
    QApplication::processEvents();
    EXPECT_EQ(db.GetValue(QStringLiteral("SELECT name FROM many WHERE id = 200000"), {}), QStringLiteral("ostatni"));
    EXPECT_EQ(db.GetValue(QStringLiteral("SELECT name FROM many WHERE id = 199999"), {}), QStringLiteral("w199999"));
    EXPECT_EQ(shown(n - 1, 1), QStringLiteral("ostatni"));

    // Typing in a column finds a row the grid was not yet told of.
    rows = run();
    ASSERT_TRUE(rows);
    ASSERT_LT(rows->rowCount(), 190000);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(rows->index(0, 1)).center());
    QTest::keyClicks(grid, QStringLiteral("w190001"));
    EXPECT_EQ(grid->currentIndex().row(), 190000);
    EXPECT_EQ(grid->currentIndex().column(), 1);

    // "Zapisz jako CSV" writes every row.
    rows = run();
    ASSERT_TRUE(rows);
    ASSERT_LT(rows->rowCount(), n);
    const QString csv = r.dir.filePath(QStringLiteral("wynik.csv"));
    const TfGlowny::DialogRunner before = TfGlowny::SetDialogRunner([&](QDialog& dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(&dialog))
            files->selectFile(csv);
        return int(QDialog::Accepted);
    });
    auto* saveAs = r.window->popupWyniki->findChild<QMenu*>(QStringLiteral("opcWynikiZapiszJako"));
    ASSERT_TRUE(saveAs);
    saveAs->actions().front()->trigger();
    TfGlowny::SetDialogRunner(before);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), n + 2);  // the header, the rows, nothing after the last line break
    EXPECT_EQ(lines[n], QByteArray("\"200000\",\"ostatni\"\r"));
}

}  // namespace
