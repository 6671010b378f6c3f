// "Uruchom" as a user meets it with the shipped variants and the real php and python3: F5
// in the editor, the toolbar button and the menu each run the program once, its output in
// the console page; a compile leaves no bytecode beside the file; a run that cannot start
// says why.

#include "app/tests/CompileRig.h"

#include "editor/ecSyntMemo.h"

#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>

namespace {

struct RunRuns : CompileRig {
    void SetUp() override
    {
        CompileRig::SetUp();
        // The variants a user gets: the shipped file.
        QFile::remove(TWariantyConfigFile::FilePath());
        ASSERT_TRUE(QFile::copy(QStringLiteral(TALDRIX_SOURCE_DATA "/sfiles/sfiles.xml"), TWariantyConfigFile::FilePath()));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    enum class Way { F5InTheEditor, ToolbarButton, Menu };
    void Run(TfOkno* okno, Way way)
    {
        window->ActionList->UpdateActions();
        ASSERT_TRUE(window->acUruchom->Enabled());
        switch (way) {
        case Way::F5InTheEditor:
            okno->Edytor->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([okno] { return okno->Edytor->hasFocus(); }, 5000));
            QTest::keyClick(okno->Edytor, Qt::Key_F5);
            Settle();
            break;
        case Way::ToolbarButton: {
            auto* button = window->toolBarKompilator->findChild<QWidget*>(QStringLiteral("btnUruchom"));
            ASSERT_TRUE(button && button->isVisible());
            QTest::mouseClick(button, Qt::LeftButton);
            Settle();
            break;
        }
        case Way::Menu:
            Choose("Uruchom");
            break;
        }
    }
    QString StatusMessage() const { return window->StatusPanels[TfGlowny::PanelMessage]->text(); }
};

TEST_F(RunRuns, OnePressRunsTheScriptWithItsOutputInTheConsole)
{
    const struct {
        const char* tool;
        const char* name;
        const char* variant;
        const char* text;
        const char* printed;
        const char* marker;  // the file the program writes beside itself
        Way way;
    } cases[] = {
        {"python3", "skrypt.py", "Python 3",
         "import pathlib\npathlib.Path('znacznik-py.txt').write_text('ok')\nprint('Witaj z Pythona')\n", "Witaj z Pythona",
         "znacznik-py.txt", Way::F5InTheEditor},
        {"php", "strona.php", "PHP", "<?php\nfile_put_contents('znacznik-php.txt', 'ok');\necho \"Witaj z PHP\\n\";\n",
         "Witaj z PHP", "znacznik-php.txt", Way::ToolbarButton},
        {"python3", "menu.py", "Python 3", "open('znacznik-menu.txt', 'w').write('ok')\nprint('z menu')\n", "z menu",
         "znacznik-menu.txt", Way::Menu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!Have(c.tool)) {
            ADD_FAILURE() << c.tool << " is not installed";
            continue;
        }
        // The output is shown even where the console page was out of sight.
        window->panelNarzedzi->hide();
        window->KonsolaTextSource->Lines()->Clear();
        const QString source = Write(QString::fromLatin1(c.name), c.text);
        TfOkno* okno = Open(source, QString::fromUtf8(c.variant));
        ASSERT_TRUE(okno);
        Run(okno, c.way);
        EXPECT_TRUE(asked.empty()) << Errors().join(u'|').toStdString();
        EXPECT_EQ(Read(QDir(docs).filePath(QString::fromLatin1(c.marker))), QByteArray("ok")) << Console().toStdString();
        EXPECT_EQ(Console().count(QString::fromUtf8(c.printed)), 1) << Console().toStdString();
        EXPECT_TRUE(window->panelNarzedzi->isVisible());
        EXPECT_EQ(window->PCNarzedzia->currentWidget(), window->pgKonsola);
    }
    // Neither running nor compiling leaves Python's bytecode in the user's folder.
    if (Have("python3")) {
        const QString broken = Write(QStringLiteral("modul.py"), "def f(:\n");
        ASSERT_TRUE(Open(broken, QStringLiteral("Python 3")));
        Choose("Kompiluj");
        EXPECT_TRUE(Console().contains(QStringLiteral("SyntaxError"))) << Console().toStdString();
        const QString fine = Write(QStringLiteral("dobry.py"), "x = 1\n");
        ASSERT_TRUE(Open(fine, QStringLiteral("Python 3")));
        Choose("Kompiluj");
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(docs).filePath(QStringLiteral("__pycache__"))));
}

TEST_F(RunRuns, ARunThatCannotStartSaysWhy)
{
    // The program of the run command is nowhere, and nothing would build it.
    QFile::remove(TWariantyConfigFile::FilePath());
    QFile variants(TWariantyConfigFile::FilePath());
    ASSERT_TRUE(variants.open(QIODevice::WriteOnly));
    variants.write(kCompileVariants);
    variants.close();
    const QString source = Write(QStringLiteral("main.c"), "int main(void) { return 0; }\n");
    TfOkno* okno = Open(source, QStringLiteral("brak programu"));
    ASSERT_TRUE(okno);
    Run(okno, Way::Menu);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, QStringLiteral("Nie można uruchomić programu: Could not find file nie-ma-takiego-programu"));
    EXPECT_FALSE(window->Konsola->Active());

    // While the console still runs a command, the run is refused, and the status bar says so.
    asked.clear();
    window->KonsolaFolder = docs;
    window->KonsolaUstawFolder();
    window->eKonsolaKomenda->setText(QStringLiteral("sleep 1"));
    QTest::keyClick(window->eKonsolaKomenda, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Konsola->Active(); }, 10000));
    okno->fWarianty->SetWariantName(QStringLiteral("gcc"));
    okno->fWarianty->UstawWariant();
    window->ActionList->UpdateActions();
    window->acUruchom->Execute();
    EXPECT_EQ(StatusMessage(), QStringLiteral("Konsola wykonuje jeszcze poprzednie polecenie; Esc w wierszu poleceń je przerywa."));
    EXPECT_TRUE(asked.empty()) << Errors().join(u'|').toStdString();
    Settle();
    EXPECT_FALSE(QFileInfo::exists(source.chopped(2)));
}

}  // namespace
