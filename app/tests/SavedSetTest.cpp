// The saved set of open documents: written whole or not at all, read newest first with the
// tab set of each, and reopened by the start timer's restore step together with the file
// named on the command line.

#include "storage/database/SavedSet.h"
#include "app/tests/DocumentAreaRig.h"
#include "engine/ecSupport.h"
#include "platform/Action.h"
#include "storage/database/LumConfig.h"
#include "storage/database/LumDatabase.h"
#include "storage/database/LumDatabaseError.h"
#include "storage/database/LumTable.h"

#include <sys/stat.h>

namespace {

struct SavedSetStore : ::testing::Test {
    QTemporaryDir dir;
    std::unique_ptr<TLumConfig> config;
    void SetUp() override { config = std::make_unique<TLumConfig>(dir.filePath(QStringLiteral("config.db")), false); }
    TLumDatabase& db() { return *config->LumDB(); }
};

TEST_F(SavedSetStore, RowsComeBackNewestFirstAndNamesThatNameNoFileAreLeftOut)
{
    SavedSet::Write(db(), {{"/d/c.txt", 0},
                           {"Bez nazwy 3", 0},
                           {"/d/b.txt", 0},
                           {"ftp://jan:tajne@serwer.pl/a.php", 1},
                           {"wzgledny/x.txt", 1},
                           {"/d/a.txt", 1}});
    EXPECT_EQ(SavedSet::Read(db()),
              (QList<SavedDocument>{{"/d/a.txt", 1}, {"ftp://jan@serwer.pl/a.php", 1}, {"/d/b.txt", 0}, {"/d/c.txt", 0}}));
    // The next write replaces the set.
    SavedSet::Write(db(), {{"/d/z.txt", 0}});
    EXPECT_EQ(SavedSet::Read(db()), (QList<SavedDocument>{{"/d/z.txt", 0}}));
}

TEST_F(SavedSetStore, AFailedWriteLeavesTheEarlierSetWhole)
{
    SavedSet::Write(db(), {{"/d/a.txt", 0}, {"/d/b.txt", 1}});
    db().ExecSQLInline(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tx_last WHEN NEW.filename='/d/zly' "
                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_THROW(SavedSet::Write(db(), {{"/d/x.txt", 0}, {"/d/zly", 0}, {"/d/y.txt", 0}}), EDatabaseError);
    EXPECT_FALSE(db().InTransaction());
    EXPECT_EQ(SavedSet::Read(db()), (QList<SavedDocument>{{"/d/b.txt", 1}, {"/d/a.txt", 0}}));
}

TEST_F(SavedSetStore, ATableFromBeforeThePlaceColumnPutsEverythingIntoTheFirstTabSet)
{
    db().ExecSQLInline(QStringLiteral("DROP TABLE tx_last"));
    db().ExecSQLInline(QStringLiteral("CREATE TABLE tx_last (id INTEGER PRIMARY KEY AUTOINCREMENT, filename VARCHAR(200))"));
    db().ExecSQL(QStringLiteral("INSERT INTO tx_last (filename) VALUES (?)"), {QStringLiteral("/d/a.txt")});
    db().ExecSQL(QStringLiteral("INSERT INTO tx_last (filename) VALUES (?)"), {QStringLiteral("/d/b.txt")});
    EXPECT_EQ(SavedSet::Read(db()), (QList<SavedDocument>{{"/d/b.txt", 0}, {"/d/a.txt", 0}}));

    // A place that is no number counts as the first tab set.
    db().ExecSQLInline(QStringLiteral("ALTER TABLE tx_last ADD COLUMN place VARCHAR(20)"));
    db().ExecSQL(QStringLiteral("INSERT INTO tx_last (filename,place) VALUES (?,?)"),
                 {QStringLiteral("/d/c.txt"), QStringLiteral("druga")});
    EXPECT_EQ(SavedSet::Read(db()).first(), (SavedDocument{"/d/c.txt", 0}));
}

// The window: closed with documents in both tab sets, then a new one started on the same
// settings file.
struct Restore : DocumentAreaRig {
    void SetUp() override
    {
        DocumentAreaRig::SetUp();
        window->TrybZakladkowy = true;
    }
    // Closes the window as the user does and starts the next one, without running its
    // timer yet.
    void restart()
    {
        window->SetExitMode(TfGlowny::ExitClose);
        // An untitled document counts as changed: it is let go unsaved.
        services.answers.assign(10, mrNo);
        window->close();
        ASSERT_EQ(window->DocumentPageCount(), 0);
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window = std::make_unique<TfGlowny>();
        window->SetExitMode(TfGlowny::ExitForInstaller);
        window->SetLockKeyReader([] { return std::nullopt; });
        window->TrybZakladkowy = true;
        window->OnMRU1Add = [this](const QString& name) {
            recent << name;
            // Every document of the start opens under the wait cursor and the redraw lock.
            EXPECT_GT(WaitCursorNesting(), 0);
            EXPECT_GT(window->LockItems, 0);
        };
        recent.clear();
    }
    void ticks()
    {
        window->TimerStartTimer();
        window->TimerStartTimer();
    }
    QStringList names(QTabWidget* tabs)
    {
        QStringList out;
        for (int i = 0; i < tabs->count(); ++i)
            out << qobject_cast<TfOkno*>(window->FormOfPage(tabs->widget(i)))->fShowName;
        return out;
    }
};

TEST_F(Restore, DocumentsComeBackInTheirTabSetsAndOrderAndUntitledOnesDoNot)
{
    QStringList left, right;
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        left << file(QString::fromLatin1(name));
    for (const char* name : {"d.txt", "e.txt"})
        right << file(QString::fromLatin1(name));
    for (const QString& name : left)
        ASSERT_NE(window->OtworzPlik(name, -1, 10), nullptr);
    window->SystemRun(window->acNowyDokument);
    for (const QString& name : right)
        ASSERT_NE(window->OtworzPlik(name, -1, 11), nullptr);
    ASSERT_EQ(names(first()).mid(0, 3), left);
    ASSERT_TRUE(names(first()).value(3).startsWith(QStringLiteral("Bez nazwy "))) << qPrintable(names(first()).join(u','));
    ASSERT_EQ(names(second()), right);

    restart();
    // Nothing before the second tick.
    window->TimerStartTimer();
    EXPECT_EQ(window->DocumentPageCount(), 0);
    window->TimerStartTimer();
    EXPECT_EQ(names(first()), left);
    EXPECT_EQ(names(second()), right);
    EXPECT_EQ(recent, right + left);
    EXPECT_FALSE(window->LockAll);
    EXPECT_EQ(WaitCursorNesting(), 0);
    EXPECT_EQ(window->LockItems, 0);
    EXPECT_TRUE(asked.empty());
    // Later ticks leave the documents alone.
    window->TimerStartTimer();
    EXPECT_EQ(window->DocumentPageCount(), 5);
}

TEST_F(Restore, TheCommandLineFileOpensAfterTheSavedOnesAndOnlyOnce)
{
    const QString a = file(QStringLiteral("a.txt"));
    const QString b = file(QStringLiteral("b.txt"));
    const QString arg = file(QStringLiteral("argument.txt"));
    ASSERT_NE(window->OtworzPlik(a), nullptr);
    ASSERT_NE(window->OtworzPlik(b), nullptr);

    restart();
    window->SetStartupFile(arg);
    ticks();
    EXPECT_EQ(names(first()), (QStringList{a, b, arg}));
    EXPECT_EQ(recent, (QStringList{a, b, arg}));
    EXPECT_EQ(window->lastOkno, window->FormOfPage(first()->widget(2)));
    EXPECT_EQ(first()->currentIndex(), 2);

    // A file already among the saved ones is brought forward, not opened twice.
    restart();
    window->SetStartupFile(a);
    ticks();
    EXPECT_EQ(names(first()), (QStringList{a, b, arg}));
    EXPECT_EQ(window->lastOkno, window->FormOfPage(first()->widget(0)));

    // Without reopening, only the command-line file.
    restart();
    window->Config()->SetValueBool(QStringLiteral("Program"), QStringLiteral("OpenNotClosedFiles"), false);
    window->SetStartupFile(b);
    ticks();
    EXPECT_EQ(names(first()), QStringList{b});
}

// The user quits before the start has brought his documents back (within its first ticks):
// the next start still finds them. With nothing open the recorded rows stay exactly as they
// were; a document opened meanwhile (handed over by a second start) joins them after the
// earlier ones, and one of theirs opened again is not doubled. Once the documents are back,
// the exit records what is open, so one the user closed stays closed.
TEST_F(Restore, AnExitBeforeTheRestoreStepKeepsTheLastRunsDocuments)
{
    const QString a = file(QStringLiteral("a.txt"));
    const QString b = file(QStringLiteral("b.txt"));
    const QString c = file(QStringLiteral("c.txt"));
    const QString d = file(QStringLiteral("d.txt"));
    ASSERT_NE(window->OtworzPlik(a, -1, 10), nullptr);
    ASSERT_NE(window->OtworzPlik(d, -1, 11), nullptr);
    ASSERT_NE(window->OtworzPlik(b, -1, 10), nullptr);
    const auto rows = [this] {
        QStringList out;
        const auto table = window->Config()->LumDB()->GetAll(
            QStringLiteral("SELECT id, filename, place FROM tx_last ORDER BY id"));
        for (table->MoveFirst(); !table->Eof(); table->Next())
            out << table->FieldByName(QStringLiteral("id")) + u'|' + table->FieldByName(QStringLiteral("filename")) +
                       u'|' + table->FieldByName(QStringLiteral("place"));
        return out;
    };

    restart();
    const QStringList recorded = rows();
    ASSERT_EQ(recorded.size(), 3);
    window->TimerStartTimer();
    restart();
    EXPECT_EQ(rows(), recorded);

    window->TimerStartTimer();
    // Handed over, not opened by the start.
    window->OnMRU1Add = nullptr;
    ASSERT_NE(window->OtworzPlik(c, -1, 10), nullptr);
    ASSERT_NE(window->OtworzPlik(a, -1, 10), nullptr);
    restart();
    ticks();
    EXPECT_EQ(names(first()), (QStringList{a, b, c}));
    EXPECT_EQ(names(second()), QStringList{d});

    window->FormOfPage(first()->widget(1))->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(names(first()), (QStringList{a, c}));
    restart();
    ticks();
    EXPECT_EQ(names(first()), (QStringList{a, c}));
    EXPECT_EQ(names(second()), QStringList{d});
}

TEST_F(Restore, SavedNamesOfGoneFilesFoldersAndPipesAreSkippedWithoutAWord)
{
    const QString kept = file(QStringLiteral("kept.txt"));
    const QString gone = file(QStringLiteral("gone.txt"));
    const QString folder = dir.filePath(QStringLiteral("folder"));
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    ASSERT_NE(window->OtworzPlik(gone), nullptr);
    ASSERT_NE(window->OtworzPlik(kept), nullptr);
    restart();
    SavedSet::Write(*window->Config()->LumDB(), {{gone, 0}, {folder, 0}, {pipe, 0}, {kept, 0}});
    ASSERT_TRUE(QFile::remove(gone));
    ticks();
    EXPECT_EQ(names(first()), QStringList{kept});
    EXPECT_TRUE(asked.empty());
}

// The program dies (killed, crashed) instead of ending: none of its exit runs. What the
// next start reopens is what the settings file held at that moment.
struct SessionAfterCrash : Restore {
    // The rows as another process reads them now, in the order they reopen: the file's
    // name and its tab set.
    QStringList stored()
    {
        // Changes are recorded once the event that made them is done.
        QCoreApplication::sendPostedEvents();
        TLumConfig other(window->Config()->FileName(), false);
        QStringList rows;
        for (const SavedDocument& d : SavedSet::Read(*other.LumDB()))
            rows << QFileInfo(d.name).fileName() + u':' + QString::number(d.place);
        return rows;
    }
    void crashAndRestart()
    {
        window->SetExitMode(TfGlowny::ExitForInstaller);
        window.reset();
        deleteLater();
        window = std::make_unique<TfGlowny>();
        window->SetExitMode(TfGlowny::ExitForInstaller);
        window->SetLockKeyReader([] { return std::nullopt; });
        window->TrybZakladkowy = true;
    }
    TfOkno* okno(QTabWidget* tabs, int i) { return qobject_cast<TfOkno*>(window->FormOfPage(tabs->widget(i))); }
};

TEST_F(SessionAfterCrash, TenDocumentsOpenedDuringTheRunComeBack)
{
    ticks();
    QStringList left, right;
    for (int i = 0; i < 10; ++i) {
        const QString name = file(QStringLiteral("plik%1.txt").arg(i));
        ASSERT_NE(window->OtworzPlik(name, -1, i < 7 ? 10 : 11), nullptr);
        (i < 7 ? left : right) << name;
    }
    // A change not saved yet does not keep the document out.
    okno(first(), 2)->Edytor->Core()->InsertText(QStringLiteral("niezapisane"));
    window->SystemRun(window->acNowyDokument);
    EXPECT_EQ(stored().size(), 10);

    crashAndRestart();
    ticks();
    EXPECT_EQ(names(first()), left);
    EXPECT_EQ(names(second()), right);
}

TEST_F(SessionAfterCrash, ClosingMovingSavingAsAndARefusedExitAreRecordedAtOnce)
{
    ticks();
    const QString a = file(QStringLiteral("a.txt"));
    const QString b = file(QStringLiteral("b.txt"));
    const QString c = file(QStringLiteral("c.txt"));
    const QString d = file(QStringLiteral("d.txt"));
    for (const QString& name : {a, b, c, d})
        ASSERT_NE(window->OtworzPlik(name, -1, 10), nullptr);
    ASSERT_EQ(stored(), (QStringList{"a.txt:0", "b.txt:0", "c.txt:0", "d.txt:0"}));

    okno(first(), 1)->close();
    deleteLater();
    EXPECT_EQ(stored(), (QStringList{"a.txt:0", "c.txt:0", "d.txt:0"}));

    window->MoveToOtherTabSet(okno(first(), 1));
    EXPECT_EQ(stored(), (QStringList{"c.txt:1", "a.txt:0", "d.txt:0"}));

    const QString renamed = dir.filePath(QStringLiteral("a-kopia.txt"));
    TfOkno* first0 = okno(first(), 0);
    first0->RunSaveDialog = [&](QFileDialog&) { return renamed; };
    ASSERT_TRUE(first0->SaveAsFile(false));
    EXPECT_EQ(stored(), (QStringList{"c.txt:1", "a-kopia.txt:0", "d.txt:0"}));

    // The exit closes d, then the user cancels at the changed document: the program goes
    // on with two documents, and those two are what a crash now brings back.
    okno(first(), 0)->Edytor->Core()->InsertText(QStringLiteral("zmiana"));
    window->SetExitMode(TfGlowny::ExitClose);
    services.answers = {mrCancel};
    EXPECT_FALSE(window->close());
    deleteLater();
    ASSERT_EQ(names(first()), QStringList{renamed});
    EXPECT_EQ(stored(), (QStringList{"c.txt:1", "a-kopia.txt:0"}));

    crashAndRestart();
    ticks();
    EXPECT_EQ(names(first()), QStringList{renamed});
    EXPECT_EQ(names(second()), QStringList{c});
}

}  // namespace
