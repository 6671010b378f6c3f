// Closing and saving documents and closing the main window: documents that refuse to close
// keep the program running, the tray only where there is one, the installer exit touching
// nothing, a failed write of the lexer library or of the saved set told to the user.

#include "storage/database/SavedSet.h"
#include "app/tests/DocumentAreaRig.h"
#include "editor/ecSyntMemo.h"
#include "engine/ecSyntAnal_library.h"
#include "platform/Action.h"
#include "platform/ShortCut.h"
#include "storage/database/LumConfig.h"
#include "storage/database/LumDatabase.h"
#include "document/FtpUpload.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace {

struct CloseDocuments : DocumentAreaRig {
    void SetUp() override
    {
        DocumentAreaRig::SetUp();
        window->TrybZakladkowy = true;
    }
    TfOkno* modified(const QString& name, const QString& text = QStringLiteral("zmiana"))
    {
        TfOkno* okno = window->OtworzPlik(file(name));
        okno->Edytor->SetText(text);
        okno->Edytor->SetModified(true);
        return okno;
    }
    QList<SavedDocument> saved() { return SavedSet::Read(*window->Config()->LumDB()); }
    // The start's restore step is due on the next tick, and that tick comes with the first
    // events the exit's close round runs.
    void restoreIsDue()
    {
        window->TimerStartTick = 1;
        window->TimerStart->setInterval(0);
        window->TimerStart->start();
    }
    QByteArray read(const QString& name)
    {
        QFile f(dir.filePath(name));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};

TEST_F(CloseDocuments, ExitWithADocumentAnsweredCancelKeepsTheProgramAndThatDocument)
{
    TfOkno* a = modified(QStringLiteral("a.txt"));
    TfOkno* b = modified(QStringLiteral("b.txt"));
    window->OtworzPlik(file(QStringLiteral("c.txt")), -1, 11);
    // The documents ask from the last tab to the first: b is answered Cancel, and that ends
    // the round before a is asked.
    services.answers = {mrCancel, mrNo};
    window->SetExitMode(TfGlowny::ExitForReal);
    EXPECT_FALSE(window->FormCloseQuery());
    deleteLater();
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_TRUE(services.messages[0].body.contains(QStringLiteral("b.txt")));
    EXPECT_EQ(window->DocumentPageCount(), 3);
    EXPECT_EQ(window->FormOfPage(first()->widget(0)), a);
    EXPECT_EQ(window->FormOfPage(first()->widget(1)), b);
    EXPECT_FALSE(window->LockAll);
    EXPECT_EQ(window->LockItems, 0);
    EXPECT_EQ(window->ExitMode(), TfGlowny::ExitClose);
    // What was open when the close began was recorded, the refused close notwithstanding.
    EXPECT_EQ(saved().size(), 3);
    // The commands keep following the documents.
    window->ActionList->UpdateActions();
    EXPECT_TRUE(window->acZamknijWszystkie->Enabled());
}

TEST_F(CloseDocuments, CloseAllButTheCurrentAndCloseAllWithNothingOpen)
{
    window->OtworzPlik(file(QStringLiteral("a.txt")));
    TfOkno* b = window->OtworzPlik(file(QStringLiteral("b.txt")));
    window->OtworzPlik(file(QStringLiteral("c.txt")), -1, 11);
    window->SetActiveDocument(b);
    // The commands' states follow the documents on the idle updates.
    window->ActionList->UpdateActions();
    window->acZamknijWszystkiePozaBiezacym->Execute();
    ASSERT_EQ(window->DocumentPageCount(), 1);
    EXPECT_EQ(window->FormOfPage(first()->widget(0)), b);
    EXPECT_FALSE(window->LockAll);

    window->ActionList->UpdateActions();
    window->acZamknij->Execute();
    deleteLater();
    EXPECT_EQ(window->DocumentPageCount(), 0);
    window->acZamknijWszystkieExecute();
    EXPECT_EQ(window->DocumentPageCount(), 0);
    EXPECT_FALSE(window->LockAll);
    EXPECT_EQ(window->LockItems, 0);
    EXPECT_TRUE(asked.empty());
}

TEST_F(CloseDocuments, ACloseAnsweredCancelKeepsTheDocumentsStatus)
{
    modified(QStringLiteral("a.txt"));
    TfOkno* b = modified(QStringLiteral("b.txt"));
    window->SetActiveDocument(b);
    window->AktualizujPasekStatusu(b, true);
    const QString caret = window->StatusPanels[0]->text();
    ASSERT_NE(caret, QStringLiteral("---"));
    // The document stays in front: the status bar goes on showing it, not "no document".
    services.answers = {mrCancel};
    window->ActionList->UpdateActions();
    window->acZamknij->Execute();
    deleteLater();
    EXPECT_EQ(window->DocumentPageCount(), 2);
    EXPECT_EQ(window->StatusPanels[0]->text(), caret);
    // A close that went through shows the document now in front.
    services.answers = {mrNo};
    window->ActionList->UpdateActions();
    window->acZamknij->Execute();
    deleteLater();
    ASSERT_EQ(window->DocumentPageCount(), 1);
    EXPECT_NE(window->StatusPanels[0]->text(), QStringLiteral("---"));
}

TEST_F(CloseDocuments, SaveAllSavesTheDocumentsOfBothTabSetsAndSaveTheActiveOne)
{
    modified(QStringLiteral("a.txt"), QStringLiteral("pierwszy"));
    TfOkno* b = modified(QStringLiteral("b.txt"), QStringLiteral("drugi"));
    TfOkno* c = window->OtworzPlik(file(QStringLiteral("c.txt")), -1, 11);
    c->Edytor->SetText(QStringLiteral("trzeci"));
    c->Edytor->SetModified(true);
    window->ActionList->UpdateActions();
    window->acZapiszWszystkie->Execute();
    EXPECT_TRUE(read(QStringLiteral("a.txt")).startsWith("pierwszy"));
    EXPECT_TRUE(read(QStringLiteral("b.txt")).startsWith("drugi"));
    EXPECT_TRUE(read(QStringLiteral("c.txt")).startsWith("trzeci"));
    EXPECT_FALSE(c->Modified());

    b->Edytor->SetText(QStringLiteral("jeszcze raz"));
    b->Edytor->SetModified(true);
    window->SetActiveDocument(b);
    window->acZapiszPlik->Execute();
    EXPECT_TRUE(read(QStringLiteral("b.txt")).startsWith("jeszcze raz"));
    EXPECT_TRUE(asked.empty());
}

// "Zapisz wszystkie" writes only what was changed: a document only looked at keeps its file
// byte for byte (its trailing blanks, its coding).
TEST_F(CloseDocuments, SaveAllLeavesTheFilesOfUnchangedDocumentsAlone)
{
    const QByteArray untouched("zostaje \t\r\nbez zmian\xA0\r\n");
    QFile f(dir.filePath(QStringLiteral("u.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(untouched);
    f.close();
    window->OtworzPlik(dir.filePath(QStringLiteral("u.txt")));
    TfOkno* b = modified(QStringLiteral("b.txt"), QStringLiteral("drugi"));
    window->ActionList->UpdateActions();
    window->acZapiszWszystkie->Execute();
    EXPECT_TRUE(read(QStringLiteral("u.txt")) == untouched);
    EXPECT_TRUE(read(QStringLiteral("b.txt")).startsWith("drugi"));
    EXPECT_FALSE(b->Modified());
    EXPECT_TRUE(services.messages.empty());
}

// Closing several documents stops at the first "Anuluj": the ones after it stay open and
// are not even asked, and their files keep their bytes.
TEST_F(CloseDocuments, CloseFormsStopsAtTheFirstCancel)
{
    TfOkno* a = modified(QStringLiteral("a.txt"), QStringLiteral("pierwszy"));
    TfOkno* b = modified(QStringLiteral("b.txt"), QStringLiteral("drugi"));
    TfOkno* c = modified(QStringLiteral("c.txt"), QStringLiteral("trzeci"));
    const QByteArray before = read(QStringLiteral("a.txt"));
    services.answers = {mrNo, mrCancel, mrYes};
    window->ActionList->UpdateActions();
    window->acZamknijWszystkie->Execute();
    // c answered No and went; b answered Cancel and stopped the round.
    ASSERT_EQ(services.messages.size(), 2u);
    EXPECT_TRUE(services.messages[0].body.contains(QStringLiteral("c.txt")));
    EXPECT_TRUE(services.messages[1].body.contains(QStringLiteral("b.txt")));
    ASSERT_EQ(window->DocumentPageCount(), 2);
    EXPECT_EQ(window->FormOfPage(first()->widget(0)), a);
    EXPECT_EQ(window->FormOfPage(first()->widget(1)), b);
    EXPECT_TRUE(a->Modified());
    EXPECT_TRUE(b->Modified());
    EXPECT_TRUE(read(QStringLiteral("a.txt")) == before);
    Q_UNUSED(c);
}

// Uploads held until the test answers them, standing where the program's FTP uploads are.
struct HeldUploads : QObject, FtpUpload {
    explicit HeldUploads(QObject* parent) : QObject(parent) {}
    void PutFile(const QString&, const QString&, QObject* receiver, std::function<void(bool)> done) override
    {
        waiting = [receiver = QPointer<QObject>(receiver), done](bool ok) {
            if (receiver)
                done(ok);
        };
    }
    void Answer(bool ok) { std::exchange(waiting, {})(ok); }
    std::function<void(bool)> waiting;
};

// The exit meets a remote document's upload: it waits for the server through the event loop,
// stops on a failure with the text still there and modified, and goes on after a success,
// asking the documents it had not reached yet.
TEST_F(CloseDocuments, ExitWaitsForAnUploadAndStopsWhenItFails)
{
    auto* uploads = new HeldUploads(window.get());
    window->SetFtpUploads(uploads);
    TfOkno* local = modified(QStringLiteral("a.txt"));
    const QString copy = file(QStringLiteral("kopia.txt"));
    const QPointer<TfOkno> remote =
        window->OtworzDokument(copy, false, QStringLiteral("ftp://jan@127.0.0.1:1/www/kopia.txt"), false, 0);
    ASSERT_TRUE(remote);
    remote->Edytor->SetText(QStringLiteral("zdalny"));
    remote->Edytor->SetModified(true);
    window->show();
    // The start's restoring of the last set would reopen, while the exit waits, the set the
    // exit has just recorded.
    window->TimerStart->stop();
    window->SetExitMode(TfGlowny::ExitForReal);

    services.answers = {mrYes};
    EXPECT_FALSE(window->close());
    ASSERT_TRUE(uploads->waiting);
    EXPECT_TRUE(remote->Uploading());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->LockAll);
    uploads->Answer(false);
    QCoreApplication::processEvents();
    deleteLater();
    ASSERT_TRUE(remote);
    EXPECT_TRUE(remote->Modified());
    EXPECT_EQ(remote->Lines().Text(), QStringLiteral("zdalny"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->DocumentPageCount(), 2);

    services.answers = {mrYes, mrNo};
    EXPECT_FALSE(window->close());
    ASSERT_TRUE(uploads->waiting);
    uploads->Answer(true);
    // The document's own close, its deletion, then the rest of the round.
    for (int i = 0; i < 10 && window->isVisible(); ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    deleteLater();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->DocumentPageCount(), 0);
    // The local document was asked only once the exit resumed.
    ASSERT_FALSE(services.messages.empty());
    ASSERT_EQ(services.messages.size(), 4u);
    EXPECT_TRUE(services.messages[2].body.contains(QStringLiteral("<b>kopia.txt</b>")));
    EXPECT_TRUE(services.messages[3].body.contains(QStringLiteral("<b>a.txt</b>")));
    // Recorded at the exit's start, with both documents.
    EXPECT_EQ(saved().size(), 2);
    Q_UNUSED(local);
    window->SetExitMode(TfGlowny::ExitForInstaller);
}

TEST_F(CloseDocuments, MinimizeOnCloseGoesToTheTrayOnlyWhereThereIsOneAndKoniecExits)
{
    window->Config()->SetValueBool(QStringLiteral("Windows"), QStringLiteral("MinimizeOnClose"), true);
    modified(QStringLiteral("a.txt"));
    window->show();
    for (const bool tray : {true, false}) {
        SCOPED_TRACE(tray);
        window->SetTrayAvailable([tray] { return tray; });
        window->showNormal();
        window->SetExitMode(TfGlowny::ExitClose);
        EXPECT_FALSE(window->close());
        EXPECT_EQ(window->isVisible(), !tray);
        EXPECT_EQ(window->isMinimized(), !tray);
        EXPECT_EQ(window->DocumentPageCount(), 1);
        EXPECT_EQ(saved().size(), 1);
        EXPECT_TRUE(asked.empty());
        EXPECT_TRUE(services.messages.empty());
    }
    // "Koniec" really exits: the document asks, and the exit mode is back to an ordinary close.
    services.answers = {mrNo};
    window->mnKoniecTrayClick();
    deleteLater();
    EXPECT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(window->DocumentPageCount(), 0);
    EXPECT_EQ(window->ExitMode(), TfGlowny::ExitClose);
    window->SetExitMode(TfGlowny::ExitForInstaller);
}

TEST_F(CloseDocuments, ExitForAnInstallerRecordsNothingAndAsksNothing)
{
    SavedSet::Write(*window->Config()->LumDB(), {{QStringLiteral("/d/earlier.txt"), 0}});
    modified(QStringLiteral("a.txt"));
    window->Config()->SetValueBool(QStringLiteral("Windows"), QStringLiteral("MinimizeOnClose"), true);
    window->SetExitMode(TfGlowny::ExitForInstaller);
    EXPECT_TRUE(window->FormCloseQuery());
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(saved(), (QList<SavedDocument>{{QStringLiteral("/d/earlier.txt"), 0}}));
}

TEST_F(CloseDocuments, AFailedWriteOfTheLexerLibraryAsksWhetherToQuit)
{
    window->SyntaxManager->AddAnalyzer()->SetLexerName(QStringLiteral("Nowy"));
    window->SyntaxManagerFileName = dir.filePath(QStringLiteral("brak/folderu/LexLib.lxl"));
    window->SetExitMode(TfGlowny::ExitForReal);
    replies = {mrNo};
    EXPECT_FALSE(window->FormCloseQuery());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].heading, QStringLiteral("Biblioteka składni"));
    EXPECT_TRUE(asked[0].text.contains(window->SyntaxManagerFileName)) << qPrintable(asked[0].text);
    EXPECT_TRUE(asked[0].text.contains(QStringLiteral("Czy mimo to zakończyć program?")));
    EXPECT_FALSE(window->LockAll);

    replies = {mrYes};
    EXPECT_TRUE(window->FormCloseQuery());
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_TRUE(window->SyntaxManager->Modified());
}

TEST_F(CloseDocuments, ALockedSettingsFileAtExitIsToldAndTheProgramStillEnds)
{
    window->OtworzPlik(file(QStringLiteral("a.txt")));
    SavedSet::Write(*window->Config()->LumDB(), {{QStringLiteral("/d/earlier.txt"), 0}});
    // Another program holds the file; the wait for it is cut short here.
    window->Config()->LumDB()->ExecSQLInline(QStringLiteral("PRAGMA busy_timeout=0"));
    std::unique_ptr<TLumDatabase> other = TLumDatabase::CreateSQLite(window->Config()->FileName(), QString());
    other->ExecSQLInline(QStringLiteral("BEGIN EXCLUSIVE"));
    window->SetExitMode(TfGlowny::ExitForReal);
    EXPECT_TRUE(window->FormCloseQuery());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].text.startsWith(QStringLiteral("Nie udało się zapisać listy otwartych dokumentów.")))
        << qPrintable(asked[0].text);
    EXPECT_EQ(window->DocumentPageCount(), 0);
    other->ExecSQLInline(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(saved(), (QList<SavedDocument>{{QStringLiteral("/d/earlier.txt"), 0}}));
}

TEST_F(CloseDocuments, AnExitBeforeTheStartsRestoreStepClosesWithoutTheRecordedSetComingBack)
{
    const QString a = file(QStringLiteral("a.txt"));
    ASSERT_TRUE(window->OtworzPlik(a));
    restoreIsDue();
    window->SetExitMode(TfGlowny::ExitForReal);
    EXPECT_TRUE(window->FormCloseQuery());
    EXPECT_EQ(window->DocumentPageCount(), 0);
    EXPECT_EQ(window->TimerStartTick, 1) << "the restore step did not run";
    EXPECT_EQ(saved(), (QList<SavedDocument>{{a, 0}}));
}

TEST_F(CloseDocuments, ARefusedExitLetsTheStartsScheduleGoOn)
{
    modified(QStringLiteral("a.txt"));
    restoreIsDue();
    services.answers = {mrCancel};
    window->SetExitMode(TfGlowny::ExitForReal);
    EXPECT_FALSE(window->FormCloseQuery());
    EXPECT_EQ(window->DocumentPageCount(), 1);
    EXPECT_EQ(window->TimerStartTick, 1);
    EXPECT_TRUE(window->TimerStart->isActive());
    window->SetExitMode(TfGlowny::ExitForInstaller);
}

using NewDocument = DocumentAreaRig;

TEST_F(NewDocument, CtrlNOpensAnUntitledDocumentAndActivatesIt)
{
    window->TrybZakladkowy = true;
    TfOkno* a = window->OtworzPlik(file(QStringLiteral("a.txt")));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(ShortCutToText(window->acNowyDokument->ShortCut()), QStringLiteral("Ctrl+N"));
    EXPECT_EQ(window->acNowyDokument->Caption(), QStringLiteral("Dokument"));
    window->acNowyDokument->Execute();
    ASSERT_EQ(first()->count(), 2);
    auto* fresh = qobject_cast<TfOkno*>(window->FormOfPage(first()->widget(1)));
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->fShowName.startsWith(QStringLiteral("Bez nazwy "))) << qPrintable(fresh->fShowName);
    EXPECT_FALSE(QFileInfo::exists(fresh->fFileName));
    EXPECT_EQ(window->lastOkno, fresh);
    EXPECT_EQ(first()->currentIndex(), 1);
    // An untitled document names nothing to remember.
    EXPECT_EQ(recent, QStringList{a->fShowName});
}

TEST_F(NewDocument, TheFileCommandsCarryTheirCaptionsAndKeys)
{
    struct Row {
        TAction* action;
        const char* caption;
        const char* keys;
    };
    const Row rows[] = {
        {window->acZapiszPlik, "Zapisz", "Ctrl+S"},
        {window->acZamknij, "Zamknij", "Ctrl+W"},
        {window->acZapiszPlikJako, "Zapisz jako", ""},
        {window->acZapiszWszystkie, "Zapisz wszystkie", ""},
        {window->acZapiszProjekt, "Zapisz projekt", ""},
        {window->acZamknijWszystkie, "Zamknij wszystkie", ""},
        {window->acZamknijWszystkiePozaBiezacym, "Zamknij wszystkie poza bieżącym", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.caption);
        EXPECT_EQ(r.action->Caption(), QString::fromUtf8(r.caption));
        EXPECT_EQ(ShortCutToText(r.action->ShortCut()), QString::fromLatin1(r.keys));
        EXPECT_TRUE(window->mnPlik->actions().contains(r.action->Action()));
    }
    // Saving a project waits for a project to be open.
    window->ActionList->UpdateActions();
    EXPECT_FALSE(window->acZapiszProjekt->Enabled());
}

}  // namespace
