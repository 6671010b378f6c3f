// The console page of the main window, used through its prompt as a user does: the
// calculator, the built-in commands, programs run by the shell, the history keys, and a
// calculation stopped while the window goes on working.

#include "app/tests/MainWindowRig.h"
#include "app/tests/QuietStart.h"
#include "document/run/LumConsole.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecEmbObj.h"
#include "editor/ecSyntMemo.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/Font.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>
#include <QtTest/QTest>

namespace {

struct ConsolePanel : MainWindowRig {
    void SetUp() override
    {
        MainWindowRig::SetUp();
        QuietStart(*window);
        window->resize(1000, 700);
        window->show();
    }

    void Run(const QString& line)
    {
        ConsoleEnter(line);
        ConsoleSettle();
    }
    QStringList View() const { return window->KonsolaTextSource->Lines()->ToStringList(); }
    void ClearView() { window->KonsolaTextSource->Lines()->Clear(); }
    // Widok → "Panel: Narzędzia", picked with the keyboard as a user does.
    void OpenToolsPanelFromTheViewMenu()
    {
        QAction* item = window->mnWidok->findChild<QAction*>(QStringLiteral("mnpanelNarzedzi"));
        ASSERT_TRUE(item);
        window->mnWidok->popup(window->mapToGlobal(QPoint(10, 10)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->mnWidok));
        window->mnWidok->setActiveAction(item);
        QTest::keyClick(window->mnWidok, Qt::Key_Return);
    }
    void SetFolder(const QString& folder)
    {
        window->KonsolaFolder = folder;
        window->KonsolaUstawFolder();
    }
    // The formatting at a position of the view: bold, background.
    std::pair<bool, TColor> FormatAt(int pos) const
    {
        TecEmbeddedObjects* source = window->KonsolaTextSource;
        for (int i = 0; i < source->RangeCount(); ++i) {
            const TFormatRange* r = source->Ranges(i);
            if (r->StartPos() <= pos && pos < r->EndPos()) {
                const TSyntaxFormat* style = source->Styles(r->StyleIdx());
                return {style->Font()->Style().testFlag(TFont::fsBold), style->BgColor()};
            }
        }
        return {false, clNone};
    }
};

TEST_F(ConsolePanel, OpensFromTheViewMenuAndCalculates)
{
    window->panelNarzedzi->hide();
    window->PCNarzedzia->setCurrentIndex(1);
    QApplication::processEvents();
    OpenToolsPanelFromTheViewMenu();
    ASSERT_TRUE(window->panelNarzedzi->isVisible());
    QTabBar* tabs = window->PCNarzedzia->tabBar();
    int console = -1;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == QStringLiteral("Konsola"))
            console = i;
    ASSERT_GE(console, 0);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(console).center());
    ASSERT_EQ(window->PCNarzedzia->currentWidget(), window->pgKonsola);
    EXPECT_TRUE(window->eKonsolaKomenda->isVisible());
    EXPECT_TRUE(window->lKonsolaWynik->isVisible());
    // The prompt shows the folder the program started in.
    EXPECT_EQ(window->lKonsolaFolder->toolTip(), QDir::currentPath());

    window->eKonsolaKomenda->setFocus();
    QTest::keyClicks(window->eKonsolaKomenda, QStringLiteral("2+3"));
    QTest::keyClick(window->eKonsolaKomenda, Qt::Key_Return);
    ConsoleSettle();
    const QStringList view = View();
    ASSERT_EQ(view.size(), 5) << view.join(u'|').toStdString();
    EXPECT_EQ(view[0], QStringLiteral("%: 2+3"));
    EXPECT_EQ(view[1], QStringLiteral("5"));
    EXPECT_EQ(view[2], QString());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\+OK \\[\\d+\\.\\d{3}\\] ::Result #1$")).match(view[3]).hasMatch())
        << view[3].toStdString();
    EXPECT_EQ(view[4], QString());
    EXPECT_TRUE(window->eKonsolaKomenda->text().isEmpty());
    // The echo bold on grey, the result on light blue; the line break between them plain.
    EXPECT_EQ(FormatAt(0), std::make_pair(true, RGBColor(0xF0, 0xF0, 0xF0)));
    EXPECT_EQ(FormatAt(int(view[0].size()) + 2), std::make_pair(false, RGBColor(0xE0, 0xE0, 0xFF)));
    EXPECT_EQ(FormatAt(int(view[0].size())), std::make_pair(false, clNone));
}

// A new user's first look at the tools panel: opened from the View menu, it shares the
// bottom of the window with the results panel as an equal, not squeezed to the width of
// its tabs, and its command line is as tall as a line edit wants to be.
TEST_F(ConsolePanel, ToolsDockOpensAtAUsableWidthWithAFullHeightPrompt)
{
    window->resize(1200, 800);
    QApplication::processEvents();
    ASSERT_FALSE(window->panelNarzedzi->isVisible()) << "a new user's bottom side starts folded";
    OpenToolsPanelFromTheViewMenu();
    ASSERT_TRUE(window->panelNarzedzi->isVisible());
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    window->PCNarzedzia->setCurrentWidget(window->pgKonsola);
    QApplication::processEvents();
    const int bottom = window->panelNarzedzi->width() + (window->panelWynikow->isVisible() ? window->panelWynikow->width() : 0);
    EXPECT_GE(window->panelNarzedzi->width(), bottom * 2 / 5)
        << "tools " << window->panelNarzedzi->width() << " of " << bottom << " px";
    EXPECT_GE(window->eKonsolaKomenda->height(), window->eKonsolaKomenda->sizeHint().height());
    // Beside the prompt's folder (at most some 30 characters) the line keeps the width it asks for.
    EXPECT_GE(window->eKonsolaKomenda->width(), window->eKonsolaKomenda->sizeHint().width())
        << "prompt " << window->lKonsolaFolder->width() << " px, command line " << window->eKonsolaKomenda->width() << " px";
    EXPECT_GE(window->lKonsolaWynik->height(), 3 * window->eKonsolaKomenda->height())
        << "output " << window->lKonsolaWynik->height() << " px, panel " << window->panelNarzedzi->height() << " px";
}

TEST_F(ConsolePanel, CalculatorResultsCommentsAndErrors)
{
    SetFolder(dir.path());
    Run(QStringLiteral("[[1,2],[3,4]]"));
    Run(QStringLiteral("  // a comment runs nothing"));
    Run(QStringLiteral("(3+4i)*i"));
    QStringList view = View();
    ASSERT_GE(view.size(), 11) << view.join(u'|').toStdString();
    EXPECT_EQ(view.mid(0, 3), (QStringList{QStringLiteral("%: [[1,2],[3,4]]"), QStringLiteral("[  1   2 ]"),
                                           QStringLiteral("[  3   4 ]")}));
    EXPECT_TRUE(view[4].endsWith(QLatin1String("::Result #1")));
    EXPECT_EQ(view.mid(5, 3), (QStringList{QString(), QStringLiteral("%: (3+4i)*i"), QStringLiteral("-4 + 3i")}));
    EXPECT_TRUE(view[9].endsWith(QLatin1String("::Result #2")));
    EXPECT_FALSE(view.join(u'\n').contains(QLatin1String("comment")));

    // What the calculator cannot read and is no calculation goes to the shell, echoed with
    // the run folder.
    ClearView();
    Run(QStringLiteral("nie-ma-takiego-polecenia 2+"));
    view = View();
    ASSERT_GE(view.size(), 2);
    EXPECT_EQ(view[0], dir.path() + QStringLiteral(">nie-ma-takiego-polecenia 2+"));
    EXPECT_TRUE(view.join(u'\n').contains(QLatin1String("not found"))) << view.join(u'|').toStdString();
    EXPECT_FALSE(view.join(u'\n').contains(QLatin1String("%:")));
}

// A line written as a calculation that the calculator rejects gets the calculator's own
// reason, never the shell's; commands and paths still go to the shell.
TEST_F(ConsolePanel, CalcNotShellForCalculationsItRejects)
{
    SetFolder(dir.path());
    const struct {
        const char* line;
        const char* told;
    } rejected[] = {
        {"12,5*2", "Błąd składni"},
        {"0x1F+1", "Błąd składni"},
        {"1/0", "Błąd przy przetwarzaniu poleceń: dzielenie przez zero"},
        {"2+", "Niewłaściwa liczba argumentów"},
        {"(1+2", "Błąd składni"},
    };
    for (const auto& c : rejected) {
        SCOPED_TRACE(c.line);
        ClearView();
        Run(QString::fromUtf8(c.line));
        const QStringList view = View();
        ASSERT_GE(view.size(), 2) << view.join(u'|').toStdString();
        EXPECT_EQ(view[0], QStringLiteral("%: ") + QString::fromUtf8(c.line));
        EXPECT_EQ(view[1], QString::fromUtf8(c.told)) << view.join(u'|').toStdString();
        EXPECT_FALSE(view.join(u'\n').contains(QLatin1String("/bin/sh"))) << view.join(u'|').toStdString();
        EXPECT_FALSE(window->Konsola->Active());
    }
    // Still a calculation when it works, and still a command when it is one.
    ClearView();
    Run(QStringLiteral("12.5*2"));
    EXPECT_EQ(View().value(1), QStringLiteral("25"));
    QFile program(dir.filePath(QStringLiteral("7")));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write("#!/bin/sh\necho program siedem\n");
    program.close();
    program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
    for (const char* line : {"echo 1/0", "./7"}) {
        SCOPED_TRACE(line);
        ClearView();
        Run(QString::fromUtf8(line));
        const QStringList view = View();
        ASSERT_GE(view.size(), 2);
        EXPECT_EQ(view[0], dir.path() + u'>' + QString::fromUtf8(line));
    }
    EXPECT_TRUE(View().contains(QStringLiteral("program siedem"))) << View().join(u'|').toStdString();
}

TEST_F(ConsolePanel, CdAndPwdKeepTheProcessFolder)
{
    const QString a = dir.filePath(QStringLiteral("a"));
    const QString b = a + QStringLiteral("/b");
    QDir().mkpath(b);
    const QString processFolder = QDir::currentPath();
    SetFolder(b);
    EXPECT_EQ(window->lKonsolaFolder->toolTip(), b);
    EXPECT_TRUE(window->lKonsolaFolder->text().endsWith(QLatin1String("/b>")));
    Run(QStringLiteral("cd .."));
    EXPECT_EQ(window->KonsolaFolder, a);
    EXPECT_EQ(window->lKonsolaFolder->toolTip(), a);
    EXPECT_EQ(QDir::currentPath(), processFolder);
    Run(QStringLiteral("CD brak"));
    Run(QStringLiteral("pwd"));
    const QStringList view = View();
    EXPECT_EQ(view, (QStringList{b + QStringLiteral(">cd .."), QStringLiteral("Katalog: ") + a, QString(),
                                 a + QStringLiteral(">CD brak"), QStringLiteral("Katalog: ") + a, QString(),
                                 a + QStringLiteral(">pwd"), QStringLiteral("Katalog: ") + a, QString()}))
        << view.join(u'|').toStdString();

    // A program runs in the console folder, not in the process's.
    ClearView();
    Run(QStringLiteral("touch gdzie.txt"));
    EXPECT_TRUE(QFileInfo::exists(a + QStringLiteral("/gdzie.txt")));
}

TEST_F(ConsolePanel, ProgramOutputArrivesInOrder)
{
    SetFolder(dir.path());
    Run(QStringLiteral("printf 'jeden\\n\\tdwa\\n'; printf '\\302\\251 2024\\n'"));
    Run(QStringLiteral("1+1"));
    QStringList view = View();
    ASSERT_GE(view.size(), 7) << view.join(u'|').toStdString();
    // The program's last line is the empty one after its final break.
    EXPECT_EQ(view.mid(1, 5), (QStringList{QStringLiteral("jeden"), QStringLiteral("\tdwa"),
                                           QString::fromUtf8("© 2024"), QString(), QStringLiteral("%: 1+1")}));

    // Output read through the code page is repaired; output that was UTF-8 is not.
    ClearView();
    window->Konsola->SetCoding(LineCutter::Coding::Ansi);
    Run(QStringLiteral("printf 'b\\251d\\n\\302\\251 2024\\n'"));
    view = View();
    EXPECT_EQ(view.mid(1, 2), (QStringList{QString::fromUtf8("będ"), QString::fromUtf8("© 2024")}))
        << view.join(u'|').toStdString();

    // Collected for the script host, without showing them.
    ClearView();
    window->KonsolaWykonajKomende(QStringLiteral("printf 'a\\nb'"), false, dir.path(), false, true);
    ConsoleSettle();
    EXPECT_EQ(window->globalResults.Text(), QStringLiteral("a\r\nb\r\n"));
    EXPECT_TRUE(View().join(QString()).isEmpty());
}

TEST_F(ConsolePanel, LineWhileAProgramRunsStaysInThePrompt)
{
    SetFolder(dir.path());
    ConsoleEnter(QStringLiteral("sleep 0.3; echo koniec"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Konsola->Active(); }, 10000));
    EXPECT_EQ(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor, Qt::WaitCursor);
    ConsoleEnter(QStringLiteral("echo drugi"));
    EXPECT_EQ(window->eKonsolaKomenda->text(), QStringLiteral("echo drugi"));
    EXPECT_EQ(window->fConsoleHistory.size(), 1);
    ConsoleSettle();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(View().contains(QStringLiteral("koniec")));
    EXPECT_FALSE(View().join(u'\n').contains(QLatin1String("drugi")));
}

TEST_F(ConsolePanel, DocumentsOpenWithTheDesktop)
{
    SetFolder(dir.path());
    QList<QUrl> opened;
    // The console's own opener hands documents to the window's, which reports a failure.
    window->OtworzAdres = [&](const QUrl& url) { opened << url; };
    QFile readme(dir.filePath(QStringLiteral("readme.txt")));
    ASSERT_TRUE(readme.open(QIODevice::WriteOnly));
    readme.close();
    Run(QStringLiteral("readme.txt"));
    // Quoted, with a parameter (a quoted name alone is a text for the calculator).
    Run(QStringLiteral("\"readme.txt\" -x"));
    ASSERT_EQ(opened.size(), 2);
    for (const QUrl& url : opened)
        EXPECT_EQ(QFileInfo(url.toLocalFile()).canonicalFilePath(), QFileInfo(readme.fileName()).canonicalFilePath());
    // A program with an extension is run, not opened.
    QFile script(dir.filePath(QStringLiteral("build.sh")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho zbudowano\n");
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    Run(QStringLiteral("./build.sh"));
    EXPECT_EQ(opened.size(), 2);
    EXPECT_TRUE(View().contains(QStringLiteral("zbudowano")));
}

TEST_F(ConsolePanel, HistoryKeys)
{
    for (const char* line : {"// jeden", "", "// trzy"})
        Run(QString::fromUtf8(line));
    EXPECT_EQ(window->fConsoleHistory, (QStringList{"// jeden", "", "// trzy"}));
    QLineEdit* edit = window->eKonsolaKomenda;
    const struct {
        Qt::Key key;
        const char* shown;
    } steps[] = {
        {Qt::Key_Up, "// trzy"}, {Qt::Key_Up, ""},         {Qt::Key_Up, "// jeden"}, {Qt::Key_Up, "// jeden"},
        // Down right after Up shows the same entry once more.
        {Qt::Key_Down, "// jeden"}, {Qt::Key_Down, ""}, {Qt::Key_Down, "// trzy"}, {Qt::Key_Down, "// trzy"},
    };
    for (const auto& step : steps) {
        QTest::keyClick(edit, step.key);
        EXPECT_EQ(edit->text(), QString::fromUtf8(step.shown));
    }
}

TEST_F(ConsolePanel, LongCalculationStopsAndTheWindowGoesOn)
{
    const QString longLine = QStringLiteral("m1(1000)*m1(1000)*m1(1000)*m1(1000)*m1(1000)*m1(1000)*m1(1000)*m1(1000)*m1(1000)");
    ConsoleEnter(longLine);
    ASSERT_TRUE(window->KonsolaZajeta());
    // The calculator is the worker's until it ends.
    EXPECT_EQ(window->Kalkulator(), nullptr);
    QApplication::processEvents();
    QTest::keyClick(window->eKonsolaKomenda, Qt::Key_Escape);
    ConsoleSettle();
    ASSERT_NE(window->Kalkulator(), nullptr);
    QStringList view = View();
    EXPECT_TRUE(view.contains(QStringLiteral("Obliczenia przerwane."))) << view.join(u'|').toStdString();
    // A stopped calculation is not run by the shell.
    EXPECT_FALSE(view.join(u'\n').contains(QLatin1String(">m1(")));

    // A new line stops it too and runs after it.
    ClearView();
    ConsoleEnter(longLine);
    ConsoleEnter(QStringLiteral("6*7"));
    ConsoleSettle();
    view = View();
    EXPECT_TRUE(view.contains(QStringLiteral("Obliczenia przerwane.")));
    EXPECT_TRUE(view.contains(QStringLiteral("42"))) << view.join(u'|').toStdString();
}

// Processes of a process group that have not ended (a zombie waiting for its parent has).
int LiveInGroup(qint64 group)
{
    int live = 0;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // pid (name) state ppid pgrp ...; the name may hold blanks and parentheses.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2 && fields[2].toLongLong() == group && fields[0] != "Z")
            ++live;
    }
    return live;
}

TEST_F(ConsolePanel, ConsoleStopEndsTheCommandWithEverythingItStarted)
{
    SetFolder(dir.path());
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{"Esc", Qt::Key_Escape, Qt::NoModifier}, {"Ctrl+C", Qt::Key_C, Qt::ControlModifier}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        ClearView();
        ConsoleEnter(QStringLiteral("sleep 25; echo koniec"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->Konsola->Active(); }, 10000));
        const qint64 group = window->Konsola->ProcessId();
        ASSERT_TRUE(QTest::qWaitFor([&] { return LiveInGroup(group) == 2; }, 10000)) << LiveInGroup(group);

        // A line typed meanwhile is refused, and the user is told why.
        ConsoleEnter(QStringLiteral("echo drugi"));
        EXPECT_EQ(window->eKonsolaKomenda->text(), QStringLiteral("echo drugi"));
        EXPECT_TRUE(window->StatusPanels[TfGlowny::PanelMessage]->text().startsWith(
            QStringLiteral("Konsola wykonuje jeszcze poprzednie polecenie")));

        QTest::keyClick(window->eKonsolaKomenda, k.key, k.modifiers);
        EXPECT_FALSE(window->KonsolaZajeta());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(View().contains(QStringLiteral("Polecenie przerwane."))) << View().join(u'|').toStdString();
        // The shell and its sleep both end.
        EXPECT_TRUE(QTest::qWaitFor([&] { return LiveInGroup(group) == 0; }, 10000)) << LiveInGroup(group);
        EXPECT_FALSE(View().contains(QStringLiteral("koniec")));

        // The refused line is still there to be sent.
        QTest::keyClick(window->eKonsolaKomenda, Qt::Key_Return);
        ConsoleSettle();
        EXPECT_TRUE(View().contains(QStringLiteral("drugi"))) << View().join(u'|').toStdString();
    }
    // Ctrl+C with text selected in the prompt copies, as ever.
    window->eKonsolaKomenda->setText(QStringLiteral("kopia"));
    window->eKonsolaKomenda->selectAll();
    QTest::keyClick(window->eKonsolaKomenda, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kopia"));
}

TEST_F(ConsolePanel, ConsoleStopViewFollowsTheNewestOutput)
{
    SetFolder(dir.path());
    window->resizeDocks({window->panelNarzedzi}, {150}, Qt::Vertical);
    window->PCNarzedzia->setCurrentWidget(window->pgKonsola);
    QApplication::processEvents();
    for (int round = 0; round < 3; ++round) {
        // The second round's output arrives while another page is in front.
        if (round == 1)
            window->PCNarzedzia->setCurrentIndex(window->PCNarzedzia->indexOf(window->pgKonsola) == 0 ? 1 : 0);
        Run(QStringLiteral("seq 1 400"));
        window->PCNarzedzia->setCurrentWidget(window->pgKonsola);
        QApplication::processEvents();
        TSyntMemoCore* core = window->lKonsolaWynik->Core();
        const int last = window->KonsolaTextSource->Lines()->Count() - 1;
        ASSERT_GT(last, 400);
        EXPECT_GT(core->TopLine(), 0);
        EXPECT_GE(core->TopLine() + core->VisibleLines(), last) << core->TopLine() << " " << core->VisibleLines();
    }
}

}  // namespace
