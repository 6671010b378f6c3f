/*
 * Takes the main window through start, use and close on real files in temporary folders, then
 * reads the disk to see what was copied, written or left alone. The fixture fills a program folder
 * and a user folder and points the global folder settings at them before a test builds its window,
 * since the constructor already loads from there. Many tests keep the window in an inner block,
 * because files are written when it closes or is destroyed and can be judged only after that. The
 * messages gathered by the services tell which loads and writes failed. The last test needs no
 * window and asks the function that chooses the lexer library directly.
 */
#include "app/Glowny.h"
#include "app/LexerLibraryFile.h"
#include "editing/search/ecMultiReplace.h"
#include "engine/ecSyntAnal_library.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/Action.h"
#include "platform/AppFolders.h"
#include "platform/testing/FakeAppServices.h"
#include "platform/testing/FileBytes.h"
#include "storage/database/LumConfig.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A program folder with a small lexer library and style file, and an empty user folder
// laid out as start-up leaves it.
struct MainWindowFixture : ::testing::Test {
    // Must stay the first member, since the two folder paths below are built from it during
    // construction. Both end in a slash because file names are simply appended to them.
    QTemporaryDir dir;
    // Taken before SetUp changes the global folders, so TearDown can put the old ones back.
    AppFolders saved = Folders();
    QString program = dir.filePath(QStringLiteral("prog/"));
    QString data = dir.filePath(QStringLiteral("user/"));
    FakeAppServices services;

    void SetUp() override
    {
        AppFolders f;
        f.programFolder = program;
        f.dataFolder = data;
        f.languageFolder = program + QStringLiteral("data/lang/polski/");
        SetFolders(f);
        // Makes folders but no files, so the first window in a test finds no copies of the user's
        // and has to take them from the program folder.
        for (const char* sub : {"data/sfiles", "data/lexers", "update", "skins", "backups"})
            QDir().mkpath(data + QString::fromLatin1(sub));
        QDir().mkpath(program + QStringLiteral("data"));

        // One lexer and one style are enough to tell a loaded file from an empty one; the counts
        // of 1 in the tests come from here.
        TSyntaxManager library;
        library.AddAnalyzer()->SetLexerName(QStringLiteral("Pascal"));
        library.SaveToFile(program + QStringLiteral("data/LexLib.lxl"));
        TSyntStyles styles;
        styles.Styles()->Add()->SetDisplayName(QStringLiteral("Komentarz"));
        styles.SaveToFile(program + QStringLiteral("data/Data.ecs"));
    }
    // Windows are local to the test bodies and are gone by now, so their last writes still went to
    // the temporary folders.
    void TearDown() override { SetFolders(saved); }

    QString user(const char* name) const { return data + QString::fromLatin1(name); }
    // Slot 3, for example, is data/clipboard3.txt in the user folder.
    QString slotFile(int i) const { return user("data/clipboard") + QString::number(i) + QStringLiteral(".txt"); }
    // Keeps the order in which the messages were reported, which some tests rely on.
    QStringList errors() const
    {
        QStringList list;
        for (const auto& m : services.messages)
            list << m.body;
        return list;
    }
};

// A window with a document open, for the states that need one.
class WindowWithDocument : public TfGlowny {
public:
    QObject document;
    // A bare object is enough to count as an open document, and it has none of a document's
    // handlers. While the base constructor runs this override is not yet in force, so states
    // worked out there still see the base class's answer.
    QObject* ActiveOkno() const override { return const_cast<QObject*>(&document); }
};

}  // namespace

using MainWindow = MainWindowFixture;

TEST_F(MainWindow, FirstStartCopiesLoadsAndExitWritesTheUsersFiles)
{
    {
        TfGlowny w;
        EXPECT_TRUE(w.firstRun);
        EXPECT_TRUE(errors().isEmpty()) << qPrintable(errors().join(u'\n'));
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Taldrix 2014 - v3.0 {64bit}"));
        w.SetMCaption(QStringLiteral("/tmp/a.txt"));
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Taldrix 2014 - v3.0 {64bit} [/tmp/a.txt]"));

        // Equal bytes show that the first start copies the file as it is.
        EXPECT_EQ(bytesOf(user("data/Data.ecs")), bytesOf(program + QStringLiteral("data/Data.ecs")));
        EXPECT_TRUE(QFile::exists(user("data/lexers/LexLib.lxl")));
        EXPECT_EQ(w.SyntaxManagerFileName, user("data/lexers/LexLib.lxl"));
        ASSERT_EQ(w.SyntaxManager->AnalyzerCount(), 1);
        EXPECT_EQ(w.SyntStyles->Styles()->Count(), 1);
        ASSERT_NE(w.Config(), nullptr);
        EXPECT_NE(w.Config()->LumDB(), nullptr);
        EXPECT_NE(w.XMLBuffers(), nullptr);
        EXPECT_NE(w.Kalkulator(), nullptr);
        EXPECT_EQ(w.TimerStart->interval(), 200);
        EXPECT_FALSE(w.TimerStart->isActive());
        EXPECT_FALSE(w.PCKatalogi->isTabVisible(1)) << "the project page waits for a project";
        EXPECT_EQ(w.PCKatalogi->tabText(1), QStringLiteral("Projekt"));
        EXPECT_FALSE(w.acCzyWieszZe->Visible()) << "no tips file";

        // The lexers menu follows the library.
        QCoreApplication::processEvents();
        QStringList lexers;
        for (QAction* a : w.mnKolorowanieSkladni->actions())
            lexers << a->text();
        EXPECT_TRUE(lexers.join(u'|').contains(QStringLiteral("Pascal"))) << qPrintable(lexers.join(u'|'));

        w.Schowki.SetText(3, QStringLiteral("zażółć"));
        w.SyntStyles->Styles()->Add()->SetDisplayName(QStringLiteral("Nowy"));
        // Closes the window from the tray's exit command, which is what sends the slot and the
        // style changed above to disk.
        w.mnKoniecTrayClick();
        // The close is over: the next close request is an ordinary one again.
        EXPECT_EQ(w.ExitMode(), int(TfGlowny::ExitClose));
    }
    // Checked again outside the block so that messages from the close and from the destructor are
    // counted too.
    EXPECT_TRUE(errors().isEmpty()) << qPrintable(errors().join(u'\n'));
    // The UTF-8 mark, then two plain letters and four Polish ones of two bytes each, then a line
    // break that the slot's text did not have. The second window reads the text back without that
    // break.
    EXPECT_EQ(bytesOf(slotFile(3)), kUtf8Mark + "za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\r\n");
    EXPECT_EQ(bytesOf(slotFile(9)), kUtf8Mark) << "every slot has its file";
    EXPECT_TRUE(bytesOf(user("data/Data.ecs")).contains("Nowy"));

    TfGlowny again;
    EXPECT_FALSE(again.firstRun);
    EXPECT_EQ(again.Schowki.Text(3), QStringLiteral("zażółć"));
    // The style from the program folder and the one added in the first run.
    EXPECT_EQ(again.SyntStyles->Styles()->Count(), 2);
}

TEST_F(MainWindow, ExitForAnInstallerWritesNothing)
{
    writeBytes(user("data/lexers/LexLib.lxl"), bytesOf(program + QStringLiteral("data/LexLib.lxl")));
    // The user's copy is put in place before the window starts, so there are known bytes to
    // compare with at the end.
    const QByteArray library = bytesOf(user("data/lexers/LexLib.lxl"));
    {
        TfGlowny w;
        // Can be read only now, since the window's constructor is what creates this copy.
        const QByteArray styles = bytesOf(user("data/Data.ecs"));
        w.Schowki.SetText(0, QStringLiteral("x"));
        w.SyntStyles->Styles()->Add()->SetDisplayName(QStringLiteral("Nowy"));
        w.SyntaxManager->AddAnalyzer();
        w.SetExitMode(TfGlowny::ExitForInstaller);
        w.close();
        // The library still counts as changed after the close, so there was something to save and
        // it was held back. Without this check an untouched file would prove little.
        ASSERT_TRUE(w.SyntaxManager->Modified());
        EXPECT_EQ(bytesOf(user("data/Data.ecs")), styles);
    }
    // An ordinary exit creates all ten slot files, even for empty slots. The checks from here on
    // follow the destructor, which must not write either.
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(QFile::exists(slotFile(i))) << i;
    EXPECT_FALSE(bytesOf(user("data/Data.ecs")).contains("Nowy"));
    EXPECT_EQ(bytesOf(user("data/lexers/LexLib.lxl")), library);
}

TEST_F(MainWindow, ChangedLexerLibraryIsWrittenAtCloseToTheUsersCopy)
{
    {
        TfGlowny w;
        // Loaded from the user's copy; nothing is ever written into the program folder.
        ASSERT_EQ(w.SyntaxManagerFileName, user("data/lexers/LexLib.lxl"));
        // The library was first copied from the program folder, so both files are checked
        // afterwards: the new name must be in the user's copy and absent from the program's.
        w.SyntaxManager->AddAnalyzer()->SetLexerName(QStringLiteral("Nowy"));
        w.close();
    }
    EXPECT_TRUE(bytesOf(user("data/lexers/LexLib.lxl")).contains("Nowy"));
    EXPECT_FALSE(bytesOf(program + QStringLiteral("data/LexLib.lxl")).contains("Nowy"));
}

TEST_F(MainWindow, FilesThatFailToLoadAreReportedAndKept)
{
    const QByteArray badStyles("object X: TNoSuchClass\nend\n");
    const QByteArray badLibrary("not a library at all");
    // Starts with the UTF-8 mark, but the bytes FF and FE can never occur in UTF-8, so the slot
    // has to be refused. Slot 4 has no mark and is still read.
    const QByteArray badSlot = kUtf8Mark + "ok \xFF\xFE bad";
    writeBytes(user("data/Data.ecs"), badStyles);
    writeBytes(user("data/lexers/LexLib.lxl"), badLibrary);
    writeBytes(slotFile(2), badSlot);
    writeBytes(slotFile(4), "cztery");
    {
        TfGlowny w;
        // Three reports, and the steps after each failure still ran.
        EXPECT_EQ(errors().size(), 3) << qPrintable(errors().join(u'\n'));
        EXPECT_EQ(w.Schowki.Text(4), QStringLiteral("cztery"));
        EXPECT_EQ(w.SyntaxManager->AnalyzerCount(), 0);
        EXPECT_NE(w.Config(), nullptr);
        // Clears the changed mark before the close, as a changed library is written back then.
        w.SyntaxManager->SetModified(false);
        w.close();
    }
    // The three files that failed to load must keep their bytes through the close, while the
    // healthy slot is written as usual.
    EXPECT_EQ(bytesOf(user("data/Data.ecs")), badStyles);
    EXPECT_EQ(bytesOf(user("data/lexers/LexLib.lxl")), badLibrary);
    EXPECT_EQ(bytesOf(slotFile(2)), badSlot);
    EXPECT_EQ(bytesOf(slotFile(4)), kUtf8Mark + "cztery\r\n") << "a slot read without a mark turns UTF-8";
}

TEST_F(MainWindow, MultiReplaceSetIsReadAtStartAndWrittenBackAtExit)
{
    {
        TecMultiReplace set;
        // The name becomes part of the file's first line, in the form seen in the damaged text
        // below.
        set.setObjectName(QStringLiteral("ecMultiReplace"));
        set.Items()->Add()->SetDisplayName(QStringLiteral("Pierwsza"));
        set.SaveToFile(user("data/Data.mrt"));
    }
    {
        TfGlowny w;
        auto* set = qobject_cast<TecMultiReplace*>(w.ecMultiReplace.data());
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(set->Items()->Count(), 1);
        // Added to the set that was read in, so finding it in the file later shows that the window
        // wrote the set back.
        set->Items()->Add()->SetDisplayName(QStringLiteral("Druga"));
        w.close();
    }
    EXPECT_TRUE(bytesOf(user("data/Data.mrt")).contains("Druga"));

    // A damaged file is reported and left for the user to mend, not written over.
    const QByteArray damaged("object ecMultiReplace: TecMultiReplace\r\n  Items = <\r\n    item\r\n");
    // The text breaks off inside an item, with neither the item, the list nor the object ended, so
    // reading it has to fail.
    writeBytes(user("data/Data.mrt"), damaged);
    {
        TfGlowny w;
        EXPECT_EQ(errors().size(), 1) << qPrintable(errors().join(u'\n'));
        w.close();
    }
    EXPECT_EQ(bytesOf(user("data/Data.mrt")), damaged);
}

TEST_F(MainWindow, OneFailedWriteDoesNotStopTheOthers)
{
    // Held by a pointer so that the test decides when the window is destroyed; no close comes
    // first, so the writes happen on destruction.
    std::unique_ptr<TfGlowny> w = std::make_unique<TfGlowny>();
    for (int i = 0; i < 10; ++i)
        w->Schowki.SetText(i, QString::number(i));
    // Slot 0's file is a folder now: it cannot be written.
    ASSERT_TRUE(QDir().mkpath(slotFile(0) + QStringLiteral("/x")));
    // A folder cannot be made where a file stands, so the copy from the first start is removed.
    // Slot 0 needs no such step because no slot file has been written yet.
    QFile::remove(user("data/Data.ecs"));
    ASSERT_TRUE(QDir().mkpath(user("data/Data.ecs/x")));
    w.reset();
    // One message for the styles and one for slot 0, in that order, which is why the slot's name
    // is looked for in the second.
    ASSERT_EQ(errors().size(), 2) << qPrintable(errors().join(u'\n'));
    EXPECT_TRUE(errors()[1].contains(QStringLiteral("clipboard0.txt"))) << qPrintable(errors()[1]);
    // These slots come after the one that fails, so each file here shows that the loop went on.
    // Slot 4, for instance, holds the mark, the digit 4 and a line break.
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(bytesOf(slotFile(i)), kUtf8Mark + QByteArray::number(i) + "\r\n") << i;
}

TEST_F(MainWindow, UnusableSettingsFileIsReportedAndTheWindowStillOpens)
{
    // Every file the store would try is a folder.
    for (int attempt = 0; attempt <= 5; ++attempt)
        ASSERT_TRUE(QDir().mkpath(TLumConfig::AttemptFileName(user("config.db"), attempt)));
    TfGlowny w;
    // The settings object exists even when no file could be opened; only its missing database
    // tells, so code using the database must check for null.
    ASSERT_NE(w.Config(), nullptr);
    EXPECT_EQ(w.Config()->LumDB(), nullptr);
    // The message names the plain config.db and not the other names that were tried.
    const QString expected = QStringLiteral("Nie udało się zapisać pliku konfiguracyjnego. Sprawdź prawa do zapisu "
                                            "pliku.\r\nPlik: ") +
                             user("config.db");
    EXPECT_TRUE(errors().contains(expected)) << qPrintable(errors().join(u'\n'));
    EXPECT_EQ(w.SyntaxManager->AnalyzerCount(), 1) << "the steps after it ran";
}

TEST_F(MainWindow, SlotButtonsNeedADocumentAndAVisibleText)
{
    // Slot 1 has blanks around a word and slot 2 nothing but blanks, tabs and breaks, so only the
    // first has anything to paste that can be seen.
    writeBytes(slotFile(1), "  tekst ");
    writeBytes(slotFile(2), " \r\n\t\r\n");
    {
        TfGlowny w;
        for (int i = 0; i < 10; ++i)
            EXPECT_FALSE(w.SH[i]->isEnabled()) << "no document: " << i;
        // The tip keeps the outer blanks; they matter for what is pasted.
        EXPECT_EQ(w.SH[1]->toolTip(), QStringLiteral("  tekst "));
    }
    WindowWithDocument w;
    // The constructor set the buttons while the document was not yet visible to it, so they have
    // to be worked out again.
    w.OdswiezSchowki();
    EXPECT_TRUE(w.SH[1]->isEnabled());
    EXPECT_FALSE(w.SH[2]->isEnabled()) << "blanks and breaks only";
    EXPECT_FALSE(w.SH[3]->isEnabled()) << "empty";
    EXPECT_EQ(w.SH[7]->objectName(), QStringLiteral("SH7"));
    EXPECT_EQ(w.SH[7]->data().toInt(), 1077);
}

TEST_F(MainWindow, MenusAndActionsWithoutConflicts)
{
    // Must exist before the window is built, because the constructor decides then whether the tip
    // command is shown.
    writeBytes(program + QStringLiteral("data/lang/polski/tipsy.txt"), "porada");
    TfGlowny w;
    EXPECT_TRUE(w.acCzyWieszZe->Visible());
    EXPECT_EQ(w.mnOkno->actions().size(), 7) << "documents go in at index 7";
    QStringList menus;
    for (QAction* a : w.menuBar()->actions())
        menus << a->text().remove(u'&');
    // The ampersands that mark access keys are taken out first, so the list compares names and
    // order alone.
    EXPECT_EQ(menus, (QStringList{QStringLiteral("Plik"), QStringLiteral("Edycja"), QStringLiteral("Szukaj"),
                                  QStringLiteral("Widok"), QStringLiteral("Dokument"), QStringLiteral("Projekt"),
                                  QStringLiteral("Narzędzia"),
                                  QStringLiteral("Opcje"), QStringLiteral("Okno"), QStringLiteral("Pomoc")}));

    // Whatever is enabled at a time, no two actions share a key.
    const QList<TActionList*> lists = w.ActionLists();
    ASSERT_FALSE(lists.isEmpty());
    for (TActionList* list : lists)
        for (int i = 0; i < list->ActionCount(); ++i) {
            // The update handler goes first, since it could set the states back. With everything
            // enabled and visible, a clash between actions that are seldom active together is
            // found as well.
            list->Actions(i)->OnUpdate = nullptr;
            list->Actions(i)->SetEnabled(true);
            list->Actions(i)->SetVisible(true);
        }
    // A second pass, because a list checked before the others were switched on could miss a clash
    // with them.
    for (TActionList* list : lists)
        EXPECT_TRUE(list->FindConflicts(lists).isEmpty());
}

TEST_F(MainWindow, TrayAndPanelCommands)
{
    WindowWithDocument w;
    EXPECT_FALSE(w.isVisible());
    w.mnPrzywrocProgramClick();
    EXPECT_TRUE(w.isVisible()) << "before the first show the tray command shows the window";
    w.mnKoniecTrayClick();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.ExitMode(), int(TfGlowny::ExitClose));

    // Passed to the document when it has the handler; a document without one is left alone.
    w.mnPanelNarzedziowyClick(2);
    TfGlowny plain;
    plain.mnPanelNarzedziowyClick(2);
}

// Hands its own folders to the function, so the global ones are neither used nor changed and the
// fixture is not needed.
TEST(MainWindowLexerLibrary, StoredNameThenUserCopyThenProgramCopy)
{
    QTemporaryDir dir;
    AppFolders f;
    f.programFolder = dir.filePath(QStringLiteral("prog/"));
    f.dataFolder = dir.filePath(QStringLiteral("user/"));
    const QString userCopy = f.dataFolder + QStringLiteral("data/lexers/LexLib.lxl");
    const QString programCopy = f.programFolder + QStringLiteral("data/LexLib.lxl");
    const QString own = dir.filePath(QStringLiteral("own.lxl"));
    const QString programOther = f.programFolder + QStringLiteral("data/Other.lxl");
    // Each case names the files present and the stored name, then two answers: where to read from,
    // and which name to keep for saving. They differ when only the program's copy exists: it is
    // read, but the name kept is the user's, so a later save stays out of the program folder. A
    // stored name inside the program folder is moved in the same way, keeping its file name
    // Other.lxl.
    struct Case {
        const char* what;
        QStringList present;
        QString stored;
        QString loadFrom;
        QString fileName;
    } cases[] = {
        {"stored exists", {own, userCopy, programCopy}, own, own, own},
        {"stored gone: user copy", {userCopy, programCopy}, own, userCopy, userCopy},
        {"no user copy: program copy, kept as the user's", {programCopy}, own, programCopy, userCopy},
        {"nothing: the name stays", {}, own, QString(), own},
        {"none stored", {userCopy}, QString(), userCopy, userCopy},
        {"stored in the program folder", {programOther}, programOther, programOther,
         f.dataFolder + QStringLiteral("data/lexers/Other.lxl")},
    };
    for (const Case& c : cases) {
        // Everything goes between cases, so a file left from the one before cannot be chosen.
        QDir(dir.path()).removeRecursively();
        for (const QString& name : c.present)
            writeBytes(name, "x");
        // The files hold a single letter, which suffices because the choice rests on which of them
        // exist.
        const LexerLibraryFile chosen = ChooseLexerLibraryFile(c.stored, f);
        EXPECT_EQ(chosen.loadFrom, c.loadFrom) << c.what;
        EXPECT_EQ(chosen.fileName, c.fileName) << c.what;
    }
}
