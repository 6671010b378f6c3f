// Compile and run through the Narzędzia menu with real tools: gcc's and php's errors fill
// the page "Wyniki", hostile file names stay single arguments or reach a shell script
// through its environment, a compiler script never touches the user's files, and every
// failure is told.

#include "app/tests/CompileRig.h"

#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "scripting/pascal/PascalInterpreter.h"

#include <QAbstractItemView>
#include <QDockWidget>
#include <QFileDialog>
#include <QSignalSpy>
#include <QTableView>
#include <QTabWidget>
#include <QToolBar>

namespace {

using CompileRun = CompileRig;

const QByteArray kTwoErrors = "int f(void)\n{\n    return 1\n}\n\nint main(void)\n{\n    return f()\n}\n";
// Gives no warning under -Wall, so a successful compile leaves the grid empty.
const QByteArray kHello = "#include <stdio.h>\n\nint main(void)\n{\n    puts(\"Witaj, kompilatorze\");\n    return 0;\n}\n";

// Looks only at menus, buttons and shortcuts and starts no tool, so it needs no check for an
// installed program.
TEST_F(CompileRun, ActionsSitOnTheToolbarAndInTheToolsMenu)
{
    EXPECT_EQ(window->acKompiluj->Action()->shortcut(), QKeySequence(Qt::Key_F9));
    EXPECT_EQ(window->acUruchom->Action()->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_TRUE(window->toolBarKompilator->findChild<QWidget*>(QStringLiteral("btnKompiluj")));
    EXPECT_TRUE(window->toolBarKompilator->findChild<QWidget*>(QStringLiteral("btnUruchom")));
    auto* group = window->mnNarzedziaGlowne->findChild<QMenu*>(QStringLiteral("mnKompilacja"));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->title(), QStringLiteral("Kompilacja"));
    // Nothing to compile without a document and its variant.
    window->ActionList->UpdateActions();
    EXPECT_FALSE(window->acKompiluj->Enabled());
    EXPECT_FALSE(window->acUruchom->Enabled());
}

TEST_F(CompileRun, GccErrorsFillTheGridAndADoubleClickOpensTheLine)
{
    if (!Have("gcc"))
        GTEST_SKIP() << "gcc is not installed";
    const QString source = Write(QStringLiteral("dwa błędy.c"), kTwoErrors);
    TfOkno* okno = Open(source, QStringLiteral("gcc"));
    ASSERT_TRUE(okno);
    Choose("Kompiluj");

    const QList<QStringList> rows = Rows();
    // Has to be an ASSERT: with fewer rows the indexing below would run past the end of the list.
    ASSERT_EQ(rows.size(), 2) << Console().toStdString();
    EXPECT_EQ(rows[0][0], source);
    EXPECT_EQ(rows[0][1], QStringLiteral("3"));
    EXPECT_EQ(rows[1][0], source);
    EXPECT_EQ(rows[1][1], QStringLiteral("8"));
    // gcc words its messages in the language of the system, so the English and the Polish word are
    // both accepted.
    for (const QStringList& row : rows)
        EXPECT_TRUE(row[2].contains(QStringLiteral("error")) || row[2].contains(QStringLiteral("błąd"))) << row[2].toStdString();
    EXPECT_EQ(window->mWynik->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Komunikat"));
    EXPECT_EQ(window->PCWyniki->currentWidget(), window->pgWyniki);
    // gcc's own text is in the console too.
    EXPECT_TRUE(Console().contains(QStringLiteral("dwa błędy.c:8:"))) << Console().toStdString();

    // A double click on the second row puts the caret on line 8.
    okno->Edytor->Core()->SetCaretPos(TCaretPos{0, 0});
    QTableView* grid = window->mWynik;
    // Gives the results dock 300 pixels, so that the second row lies inside the viewport and the
    // mouse can hit it. The new size must be processed before visualRect is asked for the cell.
    window->resizeDocks({window->panelWynikow}, {300}, Qt::Vertical);
    QApplication::processEvents();
    grid->selectRow(1);
    const QRect cell = grid->visualRect(grid->model()->index(1, 0));
    ASSERT_TRUE(grid->viewport()->rect().contains(cell.center())) << grid->viewport()->height();
    QSignalSpy doubleClicks(grid, &QAbstractItemView::doubleClicked);
    // A double click is a click and then the second press.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QApplication::processEvents();
    ASSERT_EQ(doubleClicks.count(), 1);
    ASSERT_EQ(grid->selectionModel()->selectedRows().size(), 1);
    TfOkno* shown = window->GetActiveEditor();
    ASSERT_EQ(shown, okno);
    EXPECT_EQ(shown->Edytor->Core()->CaretPos().Y, 7);
}

TEST_F(CompileRun, PhpLintErrorFillsARow)
{
    if (!Have("php"))
        GTEST_SKIP() << "php is not installed";
    const QString source = Write(QStringLiteral("sklep.php"), "<?php\necho \"a\"\necho \"b\";\n");
    ASSERT_TRUE(Open(source, QStringLiteral("php -l")));
    Choose("Kompiluj");
    const QList<QStringList> rows = Rows();
    // Depending on its settings php prints the same error once or twice, for display and for its
    // log, so the exact number of rows is left open.
    ASSERT_GE(rows.size(), 1) << Console().toStdString();
    EXPECT_EQ(rows[0][0], source);
    EXPECT_EQ(rows[0][1], QStringLiteral("3"));
    // The pattern begins with "@": the message is the whole line.
    EXPECT_TRUE(rows[0][2].contains(QStringLiteral("Parse error"))) << rows[0][2].toStdString();
    // Without the "@" the message would stop before " in %file% on line %line%"; this ending shows
    // that the whole line was kept.
    EXPECT_TRUE(rows[0][2].endsWith(QStringLiteral(" on line 3")));
}

TEST_F(CompileRun, HostileFileNamesStayOneArgument)
{
    if (!Have("gcc"))
        GTEST_SKIP() << "gcc is not installed";
    // A shell would take both names apart: they hold a semicolon, spaces, both kinds of quotes and
    // both forms of command substitution. If either substitution ran, it would leave a file called
    // PWNED.
    for (const char* name : {"a;$(touch PWNED).c", "-x c 'q' \"d\" `touch PWNED`.c"}) {
        SCOPED_TRACE(name);
        const QString source = Write(QString::fromUtf8(name), kHello);
        ASSERT_TRUE(Open(source, QStringLiteral("gcc")));
        Choose("Kompiluj");
        EXPECT_TRUE(asked.empty()) << Errors().join(u'|').toStdString();
        // gcc got the name whole: the program it built carries it.
        EXPECT_TRUE(QFileInfo(source.chopped(2)).isFile()) << Console().toStdString();
        // touch writes into the working folder of whichever process runs it, so the documents
        // folder and the test's own current folder are both searched.
        EXPECT_FALSE(QFileInfo::exists(QDir(docs).filePath(QStringLiteral("PWNED"))));
        EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("PWNED"))));
        EXPECT_EQ(Grid().Tag(), 0);
    }
}

// The run command names the program the compile makes: one Run builds it and runs it, and
// a compile that fails runs nothing and says so.
TEST_F(CompileRun, RunRunsAfterTheCompileItNeeds)
{
    if (!Have("gcc"))
        GTEST_SKIP() << "gcc is not installed";
    const QString source = Write(QStringLiteral("witaj.c"), kHello);
    ASSERT_TRUE(Open(source, QStringLiteral("gcc")));
    // No compile is chosen first: this single command has to build the program before it can start
    // it.
    Choose("Uruchom");
    EXPECT_TRUE(asked.empty()) << Errors().join(u'|').toStdString();
    // Cutting the two characters of ".c" gives the path the gcc variant builds to: witaj.c becomes
    // witaj.
    EXPECT_TRUE(QFileInfo(source.chopped(2)).isFile());
    // Counted, not just found, because a program started twice would print its line twice.
    EXPECT_EQ(Console().count(QStringLiteral("Witaj, kompilatorze")), 1) << Console().toStdString();

    // A new name means that no program from the first half lies at the output path; a wrongly
    // started run could not pick up the old one.
    const QString broken = Write(QStringLiteral("zepsuty.c"), kTwoErrors);
    ASSERT_TRUE(Open(broken, QStringLiteral("gcc")));
    Choose("Uruchom");
    EXPECT_TRUE(asked.empty()) << Errors().join(u'|').toStdString();
    EXPECT_EQ(Rows().size(), 2) << Console().toStdString();
    EXPECT_TRUE(Console().contains(QStringLiteral("Kompilacja nie powiodła się: program nie został uruchomiony.")))
        << Console().toStdString();
    EXPECT_FALSE(window->Konsola->Active());
}

TEST_F(CompileRun, TheScriptCopyLeavesTheUsersFileOfItsName)
{
    // No separator is added, here or in the variant's %%DB_PATH%%skrypty, so dataFolder has to end
    // with a slash.
    const QString scripts = Folders().dataFolder + QStringLiteral("skrypty");
    QDir().mkpath(scripts);
    // The second echo imitates a compiler error in the form %file%:%line%: %desc%. The third
    // prints $0, the path of the script that really runs, which tells the prepared copy from the
    // original in the data folder.
    Write(QStringLiteral("build.sh"),
          "echo \"kompiluję %%FILE_SNAME%%\"\necho \"%%FILE%%:4: brak średnika\"\necho \"skrypt: $0\"\n", scripts);
    // The user's own file that carries the script's name, beside the document.
    const QString users = Write(QStringLiteral("build.sh"), "moje własne\n");
    const QString source = Write(QStringLiteral("main.c"), kHello);
    ASSERT_TRUE(Open(source, QStringLiteral("skrypt")));
    Choose("Kompiluj");
    EXPECT_TRUE(asked.empty()) << Errors().join(u'|').toStdString();
    EXPECT_TRUE(Console().contains(QStringLiteral("kompiluję main.c"))) << Console().toStdString();
    // The line "<source>:4: brak średnika" is split into the source path, 4 and the text; the
    // other two echoed lines give no row.
    EXPECT_EQ(Rows(), (QList<QStringList>{{source, QStringLiteral("4"), QStringLiteral("brak średnika")}}));
    EXPECT_EQ(Read(users), QByteArray("moje własne\n"));
    // The prepared copy ran from the private folder and is gone with the run.
    EXPECT_TRUE(Console().contains(QStringLiteral("skrypt: ") + Folders().tempFolder)) << Console().toStdString();
    EXPECT_TRUE(QDir(Folders().tempFolder).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(window->AnaliseCompiler.isEmpty());
}

TEST_F(CompileRun, AShellScriptGetsHostileNamesThroughItsEnvironment)
{
    const QString scripts = Folders().dataFolder + QStringLiteral("skrypty");
    QDir().mkpath(scripts);
    // The first script has no interpreter line and the second names sh through env, and both must
    // be handled as shell scripts. The quotes in the second name would close the script's own
    // quotes if it were pasted into the text. Separate marker names tell which case left a file
    // behind.
    const struct {
        const char* name;
        const char* interpreterLine;
        const char* pwned;
    } cases[] = {
        {"a;$(touch PWNED).c", "", "PWNED"},
        {"x\"$(touch PWNED2)\".c", "#!/usr/bin/env sh\n", "PWNED2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass replaces build.sh. The name stands once in double quotes and once in doubled
        // apostrophes, so both ways of quoting are tried.
        Write(QStringLiteral("build.sh"),
              QByteArray(c.interpreterLine) + "echo \"plik: %%FILE%%\"\necho ''nazwa: %%FILE_SNAME%%''\n", scripts);
        const QString name = QString::fromUtf8(c.name);
        const QString source = Write(name, kHello);
        ASSERT_TRUE(Open(source, QStringLiteral("skrypt")));
        Choose("Kompiluj");
        EXPECT_TRUE(asked.empty()) << Errors().join(u'|').toStdString();
        // The script saw the names exactly as they are, and none of them ran.
        EXPECT_TRUE(Console().contains(QStringLiteral("plik: ") + source)) << Console().toStdString();
        EXPECT_TRUE(Console().contains(QStringLiteral("nazwa: ") + name)) << Console().toStdString();
        // Covers the folders where a substitution might have run: beside the document, in the
        // test's own folder, in the private folder and beside the script.
        for (const QString& folder : {docs, QDir::currentPath(), Folders().tempFolder, scripts})
            EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QString::fromLatin1(c.pwned)))) << folder.toStdString();
    }
}

// The refusal comes before any interpreter starts, so the first half runs even without python3;
// only the second half needs it.
TEST_F(CompileRun, AScriptOfAnotherLanguageRefusesANameThatCouldBecomeCode)
{
    const QString scripts = Folders().dataFolder + QStringLiteral("skrypty");
    QDir().mkpath(scripts);
    // The variant names /bin/sh, but the script's first line asks for python3. The script creates
    // URUCHOMIONY when it runs, so a missing file shows that it was never started.
    Write(QStringLiteral("build.py"),
          "#!/usr/bin/env python3\nprint(\"plik: %%FILE%%\")\nopen(\"URUCHOMIONY\", \"w\")\n", scripts);
    // Pasted into the script, this name would close the string after q, add a call to os.system
    // and open a new string for ".c", so Python would run touch while building the text to print.
    const QString hostile = Write(QStringLiteral("q\"+__import__('os').system('touch PWNED')+\".c"), kHello);
    ASSERT_TRUE(Open(hostile, QStringLiteral("skrypt python")));
    Choose("Kompiluj");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, QStringLiteral("Nazwa pliku zawiera znaki, których nie można bezpiecznie wstawić "
                                            "do skryptu kompilatora: ") + hostile);
    EXPECT_FALSE(window->Konsola->Active());
    EXPECT_TRUE(Console().isEmpty()) << Console().toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir(docs).filePath(QStringLiteral("URUCHOMIONY"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(docs).filePath(QStringLiteral("PWNED"))));
    // A refused compile must leave no prepared script in the private folder either.
    EXPECT_TRUE(QDir(Folders().tempFolder).entryList(QDir::Files).isEmpty());

    // A plain name goes into the text as before.
    if (!Have("python3"))
        return;
    // The refusal is still in the list and would fail the check for no messages below.
    asked.clear();
    // The ł shows that a letter outside ASCII is no reason to refuse a name.
    const QString plain = Write(QStringLiteral("zwykły.c"), kHello);
    ASSERT_TRUE(Open(plain, QStringLiteral("skrypt python")));
    Choose("Kompiluj");
    EXPECT_TRUE(asked.empty()) << Errors().join(u'|').toStdString();
    EXPECT_TRUE(Console().contains(QStringLiteral("plik: ") + plain)) << Console().toStdString();
}

TEST_F(CompileRun, FailuresAreToldAndNothingRuns)
{
    // All three attempts end before a tool is started, so the test runs whether or not gcc is
    // installed.
    const QString source = Write(QStringLiteral("main.c"), kHello);
    TfOkno* okno = Open(source, QStringLiteral("brak"));
    ASSERT_TRUE(okno);
    Choose("Kompiluj");
    ASSERT_EQ(asked.size(), 1u);
    // The message also quotes the expanded format: %%COMPILER%% became the program name, and the
    // doubled apostrophes became double quotes around the source path.
    EXPECT_EQ(asked[0].text, QStringLiteral("Nie odnaleziono kompilatora: nie-ma-takiego-kompilatora (Format:"
                                            "nie-ma-takiego-kompilatora \"") + source + QStringLiteral("\")"));

    // Messages pile up in asked, so it is emptied before each attempt to keep the expected count
    // at one.
    asked.clear();
    okno->fWarianty->SetWariantName(QStringLiteral("brak skryptu"));
    okno->fWarianty->UstawWariant();
    Choose("Kompiluj");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, QStringLiteral("Nie odnaleziono skryptu kompilatora:") + Folders().dataFolder +
                                 QStringLiteral("skrypty/nie-ma.sh"));

    // A document from a server is not compiled.
    asked.clear();
    okno->fWarianty->SetWariantName(QStringLiteral("gcc"));
    okno->fWarianty->UstawWariant();
    // Only the shown name changes; the file still lies on the local disk, so the refusal must come
    // from this name.
    okno->fShowName = QStringLiteral("ftp://serwer/main.c");
    Choose("Kompiluj");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, QStringLiteral("Obsługa kompilatorów działa tylko dla plików lokalnych."));
    // Even with gcc installed no program may appear: main.c would have given main.
    EXPECT_FALSE(QFileInfo::exists(source.chopped(2)));
    EXPECT_EQ(Grid().rowCount(), 0);
}

TEST_F(CompileRun, AnUntitledDocumentWhoseSaveIsCancelledIsNotCompiled)
{
    // The empty path opens a document that has no file yet, so compiling must ask where to save
    // it.
    TfOkno* okno = window->OtworzDokument(QString(), false, QString(), false, 0);
    ASSERT_TRUE(okno);
    window->SetActiveDocument(okno);
    // An untitled document has no extension to find a lexer by, so it is set by hand, and before
    // the variant, because variants are listed under their lexer.
    okno->SetSyntax(QStringLiteral("Programming::C"));
    okno->fWarianty->SetWariantName(QStringLiteral("gcc"));
    okno->fWarianty->UstawWariant();
    okno->Edytor->SetText(QString::fromUtf8(kHello));
    // The save window is answered with Cancel.
    int saveAsked = 0;
    // Takes the place of the real save window, which would block the test; an empty path means
    // Cancel. The lambda refers to the local counter, so it must not be called after the test
    // ends.
    okno->RunSaveDialog = [&saveAsked](QFileDialog&) {
        ++saveAsked;
        return QString();
    };
    Choose("Kompiluj");
    // Exactly one question: after Cancel the program must not ask again.
    EXPECT_EQ(saveAsked, 1);
    // Cancelling is the user's choice and not a failure, so no message follows.
    EXPECT_TRUE(asked.empty()) << Errors().join(u'|').toStdString();
    EXPECT_FALSE(window->Konsola->Active());
    EXPECT_EQ(Grid().rowCount(), 0);
}

TEST_F(CompileRun, TheOwnInterpreterCompilesAndRunsTheText)
{
    // The file starts as an empty program, so any effect seen later must come from the text put
    // into the editor.
    const QString source = Write(QStringLiteral("skrypt.pas"), "begin\nend.\n");
    TfOkno* okno = Open(source, QStringLiteral("wewnętrzny"));
    ASSERT_TRUE(okno);
    // The editor's text counts, saved first.
    okno->Edytor->SetText(QStringLiteral("begin\n  SetBuffer('uruchomiony', 3);\nend."));
    Choose("Kompiluj");
    EXPECT_TRUE(asked.empty()) << Errors().join(u'|').toStdString();
    EXPECT_TRUE(window->PAS->IsCompiled());
    // Compiling alone must not run the script: buffer 3 stays empty until "Uruchom" is chosen, and
    // SetBuffer then fills it.
    EXPECT_TRUE(window->BufTemp[3].isEmpty());
    Choose("Uruchom");
    EXPECT_EQ(window->BufTemp[3], QStringLiteral("uruchomiony"));
    // Read back from the disk, the file holds the editor's text, which shows that it was saved on
    // the way.
    EXPECT_TRUE(Read(source).contains("uruchomiony"));

    // The assignment has no value, so compiling must fail with one message; its wording is left
    // open.
    okno->Edytor->SetText(QStringLiteral("begin\n  x := ;\nend."));
    Choose("Kompiluj");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked[0].text.isEmpty());
}

}  // namespace

namespace {

TEST_F(CompileRun, CommandTextsForReadingExpandEveryPlaceholder)
{
    // Only texts are expanded here and nothing is started, so gcc need not be installed.
    const QString source = Write(QStringLiteral("main.c"), kHello);
    TfOkno* okno = Open(source, QStringLiteral("gcc"));
    ASSERT_TRUE(okno);
    okno->fWarianty->GetConfigFile(false, false);
    const QString text = QStringLiteral("%%COMPILER%% ''%%FILE%%'' %%FILE_SNAME%% %%FILE_PATH%% %%FILE_EXT%% "
                                        "%%EFILE%% %%SEARCH%% %%DB_PATH%%");
    // For main.c the file name is main.c, the path ends with a slash, the extension keeps its dot
    // and %%EFILE%% is main; %%SEARCH%% takes the last argument, printf. In the second call the
    // document is null, so the file name y.php comes from the path argument.
    EXPECT_EQ(window->DostosujAnaliserPath(text, okno, QString(), QStringLiteral("printf")),
              QStringLiteral("gcc \"") + source + QStringLiteral("\" main.c ") + docs + QStringLiteral("/ .c main printf ") +
                  Folders().dataFolder);
    // Without a document the tool placeholders stay for a later expansion.
    EXPECT_EQ(window->DostosujAnaliserPath(QStringLiteral("%%COMPILER%% %%FILE_SNAME%%"), nullptr,
                                           QStringLiteral("/x/y.php"), QString()),
              QStringLiteral("%%COMPILER%% y.php"));
}

}  // namespace
