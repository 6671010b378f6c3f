// The database window in the main window: made when the tools panel first shows its page
// "Bazy danych", reached from the View menu and the page's tab as a user does; its rows,
// its errors and its cell edits on the page "Wyniki".

#include "app/Glowny.h"
#include "app/results/ResultsTableModel.h"
#include "app/tests/TemporaryFolders.h"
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
#include <QDockWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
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

TEST(DatabaseWindowMainPage, OpensFromTheToolsPanelAndFillsTheResultsPage)
{
    QTemporaryDir dir;
    const AppFolders saved = Folders();
    UseTemporaryFolders(dir);
    const QString file = dir.filePath(QStringLiteral("sklep.db"));
    {
        auto db = TLumDatabase::CreateSQLite(file, QString());
        db->ExecSQLInline(QStringLiteral("CREATE TABLE users (id INTEGER PRIMARY KEY, name VARCHAR(50))"));
        db->ExecSQLInline(QStringLiteral("INSERT INTO users VALUES (1, 'Anna'), (2, 'Jan')"));
    }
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
        EXPECT_EQ(window.PCWyniki->currentWidget(), window.pgWyniki);
        auto* rows = qobject_cast<DatabaseRowsModel*>(window.mWynik->model());
        ASSERT_TRUE(rows);
        EXPECT_NE(window.mWynik->model(), window.mWynikKompilator);
        EXPECT_EQ(rows->rowCount(), 2);
        EXPECT_TRUE(window.mWynik->isVisibleTo(window.pgWyniki));
        EXPECT_FALSE(window.mBlad->isVisibleTo(window.pgWyniki));
        EXPECT_GE(window.mWynik->columnWidth(0), 120);
        EXPECT_EQ(window.SimpleSelectTabela, QStringLiteral("users"));

        // A cell edited in the grid is written to the table by the row's id.
        const QModelIndex name = rows->index(1, 1);
        EXPECT_TRUE(rows->flags(name) & Qt::ItemIsEditable);
        EXPECT_TRUE(rows->setData(name, QStringLiteral("Janusz")));
        EXPECT_EQ(baza->LumDB()->GetValue(QStringLiteral("SELECT name FROM users WHERE id=2"), {}),
                  QStringLiteral("Janusz"));

        // A table joined with itself reports one table, yet its rows are no rows of it.
        baza->Wykonaj(QStringLiteral("SELECT a.id, b.name FROM users a JOIN users b ON b.id = a.id + 1"));
        rows = qobject_cast<DatabaseRowsModel*>(window.mWynik->model());
        ASSERT_TRUE(rows);
        EXPECT_FALSE(rows->flags(rows->index(0, 1)) & Qt::ItemIsEditable);
        EXPECT_FALSE(window.mWynikEditCellDone(1, 0, QStringLiteral("x")));

        // An error shows in the memo in the grid's place, as text.
        baza->Wykonaj(QStringLiteral("SELECT * FROM <nic>"));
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

}  // namespace
