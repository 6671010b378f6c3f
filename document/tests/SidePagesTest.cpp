// The script, notes and preview pages of a document window: their editors made on first
// showing and filled from the side folder, their buttons, the files they keep there, the
// script's run through the host, and the preview over a recording web view.

#include "document/Okno.h"
#include "document/PreviewDocument.h"
#include "document/tests/DocumentFileRig.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/BrowserToolBar.h"
#include "platform/testing/FakeWebView.h"
#include "platform/testing/FileBytes.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QDirIterator>
#include <QTabWidget>
#include <QToolBar>

namespace {

// Common ground of the three page fixtures: opens documents, reaches actions by their object
// names, and reads or writes files beside the window under test.
class SidePageRig : public DocumentFileRig {
protected:
    // A saved document on the host's shown window.
    TfOkno* openDocument(const QString& name = QStringLiteral("strona.html"),
                         const QByteArray& bytes = "<html><body>Dzień dobry</body></html>\n")
    {
        // The window is created before the file is opened into it, and the host is shown last;
        // without a shown host, checks of isVisible() on the pages would fail.
        TfOkno* okno = newWindow();
        okno->OpenFile(file(name, bytes));
        host->Window.show();
        return okno;
    }
    static QAction* item(TfOkno* okno, const char* name)
    {
        auto* found = okno->findChild<QAction*>(QString::fromLatin1(name));
        // EXPECT and not ASSERT, because ASSERT can only stand in a function returning void. The
        // name is printed to tell which action was not found.
        EXPECT_TRUE(found) << name;
        return found;
    }
    static QString text(TfOkno* editor) { return editor->Edytor->Text(); }
    // Replaces the text as typing would: the editor is modified afterwards.
    static void setText(TfOkno* editor, const QString& value)
    {
        // Clearing first makes the inserted value the whole text. SetText alone would not do,
        // since the tests need the state that an edit leaves behind.
        editor->Edytor->SetText(QString());
        editor->Edytor->Core()->InsertText(value);
    }
    // Runs what the close left for the event loop: its queued steps and the freeing.
    static void settleClose()
    {
        // The order matters: queued steps may be what asks for the deletion. The second call is
        // needed because processEvents() does not deliver deferred deletions requested at the same
        // event loop level.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void put(const QString& path, const QByteArray& bytes)
    {
        // Creates the folder first, as opening a file for writing does not create missing
        // directories. The ASSERT below leaves only this helper, not the test that called it.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        // The marker keeps a missing file apart from an empty one in comparisons, and shows up
        // plainly in the failure message.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Every file of that name anywhere under the user folder.
    QStringList filesNamed(const QString& name) const
    {
        // Searching the whole tree catches a file written to a wrong place, which a check of the
        // expected path alone would miss.
        QStringList found;
        QDirIterator it(Folders().dataFolder, {name}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    }
};

class ScriptPage : public SidePageRig {};

TEST_F(ScriptPage, FirstShowingLoadsTheSideFolderScriptOnceWithThePascalLexer)
{
    TfOkno* okno = openDocument();
    // Must be written before the page is first shown, as that is when the file is read.
    // fBackupPath ends with its separator, so the name is appended directly.
    put(okno->fBackupPath + QStringLiteral("script.pas"), "begin\r\n  ShowMessage('\xc3\xb3');\r\nend.\r\n");
    EXPECT_FALSE(okno->fSkrypt);

    okno->mnSkrypt->trigger();
    ASSERT_TRUE(okno->fSkrypt);
    TfOkno* editor = okno->fSkrypt;
    EXPECT_EQ(editor->fParent, okno);
    EXPECT_EQ(editor->fTypOkna, TfOkno::TypOsadzony);
    EXPECT_EQ(editor->fOrgSyntax, QStringLiteral("pascal"));
    EXPECT_TRUE(text(editor).startsWith(QStringLiteral("begin"))) << text(editor).toStdString();
    EXPECT_TRUE(editor->isVisible());

    // Another page and back: the same editor, its unsaved text kept, nothing read again.
    setText(editor, QStringLiteral("end."));
    okno->mnNotatki->trigger();
    ASSERT_TRUE(okno->fNotatki);
    EXPECT_EQ(okno->fNotatki->fOrgSyntax, QString());
    okno->mnSkrypt->trigger();
    EXPECT_EQ(okno->fSkrypt, editor);
    EXPECT_EQ(text(editor), QStringLiteral("end."));

    // The two embedded editors took numbers of the untitled counter: the next document's
    // number skips them.
    EXPECT_EQ(newWindow()->fLP, okno->fLP + 3);
}

TEST_F(ScriptPage, WithoutSideFolderTheScriptIsEmptyAndSavingItWritesNothing)
{
    TfOkno* okno = openDocument();
    // Set before the page is first shown, so that both the loading and the two save commands meet
    // a window without a side folder.
    okno->fBackupPath = QStringLiteral("@");
    okno->mnSkrypt->trigger();
    ASSERT_TRUE(okno->fSkrypt);
    EXPECT_EQ(text(okno->fSkrypt).trimmed(), QString());
    setText(okno->fSkrypt, QStringLiteral("begin end."));
    item(okno, "mnZapiszSkrypt")->trigger();
    item(okno, "btnZapiszSkrypt")->trigger();
    // Looks through the whole user folder, so a script.pas saved under some fallback path would
    // fail the test as well.
    EXPECT_EQ(filesNamed(QStringLiteral("script.pas")), QStringList());
    EXPECT_TRUE(app.messages.empty());
}

TEST_F(ScriptPage, TemplateAsksOnlyOverAScriptWithMoreThanBlanks)
{
    const QString templateText = QStringLiteral(
        "unit test;\r\n\r\nprocedure Main;\r\nvar S : String;\r\nbegin\r\n  S:=ActiveEditor.Text;\r\n"
        "  ShowMessage(S);\r\nend;\r\n\r\nend.\r\n");
    // One script text before the command, the answer to give and whether the template should
    // replace it. The second case holds only spaces, a tab and line breaks, and must count as
    // empty.
    struct Case {
        QString before;
        int answer;  // 0: no question expected
        bool replaced;
    };
    const Case cases[] = {
        {QString(), 0, true},
        {QStringLiteral("  \r\n\t \r\n"), 0, true},
        {QStringLiteral("begin end."), mrNo, false},
        {QStringLiteral("begin end."), mrYes, true},
    };
    TfOkno* okno = openDocument();
    okno->mnSkrypt->trigger();
    ASSERT_TRUE(okno->fSkrypt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.toStdString() + " answer " + std::to_string(c.answer));
        setText(okno->fSkrypt, c.before);
        // Messages are dropped for each case, so the count below belongs to this case alone.
        app.messages.clear();
        // An answer is queued only where a question is expected, so none is left over for a later
        // case.
        if (c.answer)
            app.answers.push_back(c.answer);
        item(okno, "mnSzablonSkryptu")->trigger();
        if (c.answer) {
            // ASSERT, because the lines below index the first message.
            ASSERT_EQ(app.messages.size(), 1u);
            EXPECT_EQ(app.messages[0].kind, QStringLiteral("box"));
            EXPECT_EQ(app.messages[0].body, QStringLiteral("Na pewno chcesz otworzyć szablon skryptu? Zastąpiona zostanie "
                                                           "aktualna zawartość skryptu."));
            EXPECT_EQ(app.messages[0].title, QStringLiteral("Uwaga!"));
            EXPECT_EQ(app.messages[0].flags, MB_YESNO);
        } else {
            EXPECT_TRUE(app.messages.empty());
        }
        // Refusing must leave the text exactly as it was, and accepting must replace it entirely
        // and not append to it.
        EXPECT_EQ(text(okno->fSkrypt), c.replaced ? templateText : c.before);
    }
}

TEST_F(ScriptPage, RunGoesThroughTheHostOnceAtATime)
{
    TfOkno* okno = openDocument();
    okno->mnSkrypt->trigger();
    setText(okno->fSkrypt, QStringLiteral("begin end."));
    QAction* run = item(okno, "ToolButton4");
    bool runningInside = false;
    // The callback is called while the first trigger is still in progress, which is how the test
    // looks at the flag and tries a second start from inside a run. Returning false reports the
    // run as failed.
    host->OnRunScript = [&](const QString&) {
        runningInside = okno->RunningLocalScript;
        // The user starts it again while it runs.
        run->trigger();
        return false;
    };
    run->trigger();
    EXPECT_TRUE(runningInside);
    EXPECT_FALSE(okno->RunningLocalScript);
    // One entry shows that the nested start was turned down before it reached the host; the user
    // got the error message instead.
    EXPECT_EQ(host->Scripts, QStringList{QStringLiteral("begin end.")});
    ASSERT_EQ(app.messages.size(), 1u);
    EXPECT_EQ(app.messages[0].kind, QStringLiteral("error"));
    EXPECT_EQ(app.messages[0].body, QStringLiteral("Skrypt jest uruchomiony."));

    // A failed run leaves the next one free to start.
    host->OnRunScript = nullptr;
    run->trigger();
    EXPECT_EQ(host->Scripts.size(), 2);
}

TEST_F(ScriptPage, ClosingWhileTheScriptRunsStopsItBeforeTheWindowGoes)
{
    TfOkno* okno = openDocument();
    okno->mnSkrypt->trigger();
    setText(okno->fSkrypt, QStringLiteral("while true do ;"));
    // QPointer turns null when its object is deleted, so the test can ask whether the windows
    // still exist without touching freed memory.
    const QPointer<TfOkno> window(okno);
    const QPointer<TfOkno> editor(okno->fSkrypt);
    bool aliveAfterClose = false;
    // Closing and even draining the event loop must not free the window here, since the call stack
    // of the run still goes through it. The close asks the host to cancel and waits until the run
    // returns.
    host->OnRunScript = [&](const QString&) {
        // The run pumps events; the user closes the document meanwhile.
        okno->close();
        settleClose();
        // The two QPointers come first in the condition, so the raw okno is used only if the
        // window still exists.
        aliveAfterClose = window && editor && okno->isVisible();
        return false;
    };
    item(okno, "ToolButton4")->trigger();
    EXPECT_TRUE(aliveAfterClose);
    EXPECT_EQ(host->Calls(QStringLiteral("CancelScript")).size(), 1);
    // The run has returned, but the window goes only with the next round of events: it must still
    // exist here and be gone after settleClose().
    ASSERT_TRUE(window);
    settleClose();
    EXPECT_FALSE(window);
    // The close after the run wrote the script like any close.
    EXPECT_EQ(filesNamed(QStringLiteral("script.pas")).size(), 1);
}

TEST_F(ScriptPage, ScriptAndNotesGoIntoTheSideFolderWithEverySaveAndClose)
{
    TfOkno* okno = openDocument();
    // The side folder is copied now, as okno is freed later in the test.
    const QString side = okno->fBackupPath;
    okno->mnSkrypt->trigger();
    okno->mnNotatki->trigger();
    setText(okno->fSkrypt, QStringLiteral("begin end.\r\n"));
    setText(okno->fNotatki, QStringLiteral("notatki\r\n"));
    // Saving the document must write both side files along with it. The bytes are compared
    // exactly, so changed line breaks or an added byte-order mark would fail.
    ASSERT_TRUE(okno->SaveFile());
    EXPECT_EQ(bytesOf(side + QStringLiteral("script.pas")), QByteArray("begin end.\r\n"));
    EXPECT_EQ(bytesOf(side + QStringLiteral("notes.txt")), QByteArray("notatki\r\n"));

    // Changed after the save, so this version can reach the disk only through the close.
    setText(okno->fNotatki, QStringLiteral("Zażółć, druga wersja\r\n"));
    // A copy taken before the close, because okno no longer exists when the document is opened
    // again.
    const QString name = okno->fFileName;
    okno->close();
    settleClose();
    // The document opened again shows the notes as they were at the close.
    TfOkno* again = newWindow();
    // The same document name must lead the new window to the same side folder, otherwise the notes
    // page would come up without the saved text.
    again->OpenFile(name);
    again->mnNotatki->trigger();
    ASSERT_TRUE(again->fNotatki);
    EXPECT_EQ(text(again->fNotatki), QStringLiteral("Zażółć, druga wersja\r\n"));
}

TEST_F(ScriptPage, PagesNeverShownLeaveTheirFilesUntouched)
{
    TfOkno* okno = openDocument();
    const QString side = okno->fBackupPath;
    // A text that no editor in this test ever holds, so any writing of the script would replace
    // it.
    const QByteArray kept = "begin { mine } end.\r\n";
    put(side + QStringLiteral("script.pas"), kept);
    // Turns to a page that is neither the script nor the notes, so neither editor is made.
    okno->mnKopie->trigger();
    setText(okno, QStringLiteral("<p>zmiana</p>"));
    ASSERT_TRUE(okno->SaveFile());
    okno->close();
    settleClose();
    // Save and close may write a page only when its editor exists; writing an empty text for a
    // page never shown would wipe the user's script.
    EXPECT_EQ(bytesOf(side + QStringLiteral("script.pas")), kept);
    EXPECT_FALSE(QFileInfo::exists(side + QStringLiteral("notes.txt")));
}

TEST_F(ScriptPage, ScriptThatIsNotUtf8ComesBackByteForByte)
{
    TfOkno* okno = openDocument();
    const QString side = okno->fBackupPath;
    // "ShowMessage('Zażółć');" in the Central European code page.
    const QByteArray legacy = "begin ShowMessage('Za\xbf\xf3\xb3\xe6'); end.\r\n";
    put(side + QStringLiteral("script.pas"), legacy);
    okno->mnSkrypt->trigger();
    ASSERT_TRUE(okno->fSkrypt);
    // The fallback to another encoding happens without a question or a warning.
    EXPECT_TRUE(app.messages.empty());
    okno->close();
    settleClose();
    // Nothing was edited, so loading and closing together must be lossless. Saving the text as
    // UTF-8 would change the four accented letters.
    EXPECT_EQ(bytesOf(side + QStringLiteral("script.pas")), legacy);
}

class NotesPage : public SidePageRig {};

// Opening into and saving from either page through the main window's dialogs.
TEST_F(NotesPage, DialogsOpenAndSaveWithThePageFilterAndGiveTheDialogBack)
{
    // Describes a page by pointers to members of TfOkno, so one loop runs the same steps on both.
    // The editor is reached through its pointer only after the menu item was triggered, since it
    // does not exist earlier.
    struct Page {
        QAction* TfOkno::*menuItem;
        QPointer<TfOkno> TfOkno::*editor;
        const char* open;
        const char* saveAs;
        QStringList filters;
        QString suffix;
    };
    const Page pages[] = {
        {&TfOkno::mnNotatki, &TfOkno::fNotatki, "ToolButton1", "MenuItem2",
         {QStringLiteral("Pliki tekstowe (*.txt)"), QStringLiteral("Wszystkie pliki (*)")}, QStringLiteral("txt")},
        {&TfOkno::mnSkrypt, &TfOkno::fSkrypt, "btnOtworzSkrypt", "mnZapiszSkryptJako",
         {QStringLiteral("Pliki Pascala (*.pas)"), QStringLiteral("Wszystkie pliki (*)")}, QStringLiteral("pas")},
    };
    // Makes the host offer its own open dialog, whose state the test examines after each use.
    host->OfferOpenDialog = true;
    TfOkno* okno = openDocument();
    const QString folder = QFileInfo(okno->fFileName).absolutePath();
    for (const Page& page : pages) {
        SCOPED_TRACE(page.open);
        (okno->*page.menuItem)->trigger();
        TfOkno* editor = okno->*page.editor;
        ASSERT_TRUE(editor);
        // Lies in another folder than the document and has no extension, so the text can only have
        // come through the path the dialog returned.
        const QString source = file(QStringLiteral("zrodlo/tekst"), "z pliku\n");
        QStringList seen;
        QString seenFolder;
        QString seenSuffix;
        // Stands in for the modal dialog: it notes how the page set the dialog up and returns the
        // chosen path, so nothing waits for a user.
        okno->RunOpenDialog = [&](QFileDialog& d) {
            seen = d.nameFilters();
            seenFolder = d.directory().absolutePath();
            return source;
        };
        item(okno, page.open)->trigger();
        EXPECT_EQ(seen, page.filters);
        EXPECT_EQ(seenFolder, folder);
        EXPECT_EQ(text(editor), QStringLiteral("z pliku\n"));
        // The dialog belongs to the main window and is shared. A page that left its own filters
        // behind would narrow the next ordinary Open.
        EXPECT_EQ(host->OpenDialogWidget->nameFilters(), QStringList{QStringLiteral("Wszystkie (*)")});

        const QString target = dir.filePath(QStringLiteral("kopia.") + page.suffix);
        okno->RunSaveDialog = [&](QFileDialog& d) {
            seen = d.nameFilters();
            // The default suffix lets a name typed without an extension get that of the page. It
            // is checked for the page here and must be empty again afterwards.
            seenSuffix = d.defaultSuffix();
            return target;
        };
        item(okno, page.saveAs)->trigger();
        EXPECT_EQ(seen, page.filters);
        EXPECT_EQ(seenSuffix, page.suffix);
        EXPECT_EQ(bytesOf(target), QByteArray("z pliku\n"));
        EXPECT_EQ(host->SaveDialogWidget->defaultSuffix(), QString());

        // Cancelled: nothing read, nothing written.
        okno->RunOpenDialog = [](QFileDialog&) { return QString(); };
        okno->RunSaveDialog = [](QFileDialog&) { return QString(); };
        // Removed so that a save despite the cancelled dialog would show as the file being back.
        QFile::remove(target);
        item(okno, page.open)->trigger();
        item(okno, page.saveAs)->trigger();
        EXPECT_EQ(text(editor), QStringLiteral("z pliku\n"));
        EXPECT_FALSE(QFileInfo::exists(target));
    }
    EXPECT_TRUE(app.messages.empty());
}

TEST_F(NotesPage, SaveWritesNotesTxtAndOtherCommandsDoNothing)
{
    TfOkno* okno = openDocument();
    // Before the page was shown the commands have no editor to act on.
    QObject plain;
    // Called directly with a real action while fNotatki is still null; the command has to return
    // without using it.
    okno->RunNotatkiOptions(item(okno, "mnNotatki"));
    okno->mnNotatki->trigger();
    setText(okno->fNotatki, QStringLiteral("notatka\r\n"));
    // A sender that is no action of the page, and below an action with a number that the page does
    // not serve, must both be ignored. The check for notes.txt covers the two together.
    okno->RunNotatkiOptions(&plain);
    QAction run(QStringLiteral("3"));
    run.setData(3);
    okno->RunNotatkiOptions(&run);
    EXPECT_FALSE(QFileInfo::exists(okno->fBackupPath + QStringLiteral("notes.txt")));
    // The save command is the first one to create the file, which shows that the ones before it
    // were without effect.
    item(okno, "MenuItem1")->trigger();
    EXPECT_EQ(bytesOf(okno->fBackupPath + QStringLiteral("notes.txt")), QByteArray("notatka\r\n"));
    // The notes share the rig's host with the script page, so this makes sure no notes command
    // started a script.
    EXPECT_TRUE(host->Scripts.isEmpty());
}

// Puts a recording view in place of a real one, so the tests check which calls the preview makes
// without rendering anything.
class PreviewPage : public SidePageRig {
protected:
    void SetUp() override
    {
        SidePageRig::SetUp();
        // Done before a test creates its windows, so that a preview made later gets the fake view.
        FakeWebView::Register();
    }
    void TearDown() override
    {
        // The maker is registered globally and would outlive the fixture; an empty one removes it
        // for the tests that follow.
        RegisterWebViewMaker({});
        SidePageRig::TearDown();
    }
    static void showPreview(TfOkno* okno)
    {
        // A tab widget reports a change only when the current page really changes. Going to the
        // document page first makes each call count as a new turn to the preview, even if it was
        // already showing.
        okno->PCD->setCurrentWidget(okno->pgDokument);
        okno->PCD->setCurrentWidget(okno->pgPodglad);
    }
};

TEST_F(PreviewPage, SavedDocumentIsSavedThenShownAndShownAgainByReloading)
{
    TfOkno* okno = openDocument();
    EXPECT_TRUE(okno->PCD->isTabVisible(okno->PCD->indexOf(okno->pgPodglad)));
    setText(okno, QStringLiteral("<p>nowa treść</p>"));
    // Confirms the starting point: without unsaved changes, the later check that showing the
    // preview saved the document would prove nothing.
    ASSERT_TRUE(okno->Modified());
    showPreview(okno);
    ASSERT_TRUE(okno->PreviewDocument);
    FakeWebView* view = FakeWebView::Last();
    ASSERT_TRUE(view);
    EXPECT_FALSE(okno->Modified());
    EXPECT_EQ(QString::fromUtf8(bytesOf(okno->fFileName)).trimmed(), QStringLiteral("<p>nowa treść</p>"));
    // The full list is compared, so a second load during the first showing would fail too.
    EXPECT_EQ(view->Calls, QStringList{QStringLiteral("Navigate ") + QUrl::fromLocalFile(okno->fFileName).toString()});
    EXPECT_EQ(okno->PreviewDocument->fPodgladIE->fLastFile, okno->fFileName);

    showPreview(okno);
    EXPECT_EQ(view->Calls.size(), 2);
    // The file in the view is still the same one, so it is reloaded and not navigated to again.
    EXPECT_EQ(view->Calls.last(), QStringLiteral("Reload"));
    // The last view made is still the first one, so the second showing created no other.
    EXPECT_EQ(FakeWebView::Last(), view);
}

TEST_F(PreviewPage, UntitledDocumentsEachShowTheirOwnTemporaryFileRemovedOnClose)
{
    // Set before the windows are created, as SetSyntax below looks lexers up by name.
    host->syntaxManager = &ShippedLexers();
    TfOkno* first = newWindow();
    TfOkno* second = newWindow();
    host->Window.show();
    QStringList shown;
    for (TfOkno* okno : {first, second}) {
        okno->SetSyntax(QStringLiteral("HTML Documents"));
        // The text carries the window's number, so a mix-up of the two temporary files would be
        // seen in their contents.
        setText(okno, QStringLiteral("<p>dokument %1</p>").arg(okno->fLP));
        showPreview(okno);
        ASSERT_TRUE(okno->PreviewDocument);
        const QString path = okno->PreviewDocument->fPodgladIE->fLastFile;
        EXPECT_TRUE(path.startsWith(Folders().tempFolder)) << path.toStdString();
        EXPECT_TRUE(path.endsWith(QStringLiteral(".htm"))) << path.toStdString();
        EXPECT_EQ(QString::fromUtf8(bytesOf(path)).trimmed(), QStringLiteral("<p>dokument %1</p>").arg(okno->fLP));
        // The preview is a copy: the document is still unsaved.
        EXPECT_TRUE(okno->Modified());
        shown << path;
    }
    // Two untitled documents must not share a path, or the second preview would overwrite the
    // first.
    EXPECT_NE(shown[0], shown[1]);

    // Refreshing the first shows its own text again, not the second's.
    setText(first, QStringLiteral("<p>poprawiony</p>"));
    showPreview(first);
    // The path stays the same over refreshes; only the contents are written anew.
    EXPECT_EQ(first->PreviewDocument->fPodgladIE->fLastFile, shown[0]);
    EXPECT_EQ(QString::fromUtf8(bytesOf(shown[0])).trimmed(), QStringLiteral("<p>poprawiony</p>"));

    // The document still holds unsaved text and no answer is queued for a question, so the flag is
    // set before the close.
    first->CanCloseWymus = true;
    first->close();
    settleClose();
    EXPECT_FALSE(QFileInfo::exists(shown[0]));
    // Closing removes the window's own temporary file only; the other document's preview is still
    // in use.
    EXPECT_TRUE(QFileInfo::exists(shown[1]));
}

TEST_F(PreviewPage, DeadRenderProcessLeavesAMessageAndTheNextShowingLoadsAgain)
{
    TfOkno* okno = openDocument();
    showPreview(okno);
    FakeWebView* view = FakeWebView::Last();
    ASSERT_TRUE(view);
    // Plays the death of the render process, which the real view would report by this signal.
    Q_EMIT view->RenderProcessEnded();
    EXPECT_EQ(view->Calls.last(), QStringLiteral("SetHtml"));
    EXPECT_TRUE(view->Html_.contains(QStringLiteral("Podgląd przestał działać")));
    ASSERT_TRUE(okno->PreviewDocument);
    // The file is the same as before, yet a Reload would only bring back the message now in the
    // view, so the page must navigate to the file again.
    showPreview(okno);
    EXPECT_TRUE(view->Calls.last().startsWith(QStringLiteral("Navigate "))) << view->Calls.last().toStdString();
}

// Only the user's turn to the page fills it: opening a document, or its lexer changing,
// neither previews nor saves it.
TEST_F(PreviewPage, LexerChangesNeitherPreviewNorSave)
{
    // Starts as plain text, so the lexer changes below lead to HTML, away from it and back.
    TfOkno* okno = openDocument(QStringLiteral("notatka.txt"), "zwykły tekst\n");
    EXPECT_FALSE(okno->PreviewDocument);
    okno->SetSyntax(QStringLiteral("HTML Documents"));
    setText(okno, QStringLiteral("<p>zmiana</p>"));
    okno->SetSyntax(QStringLiteral("Pascal"));
    okno->SetSyntax(QStringLiteral("HTML Documents"));
    EXPECT_FALSE(okno->PreviewDocument);
    EXPECT_TRUE(okno->Modified());
    // The file must still hold its original bytes: filling the preview would have saved the edited
    // text over them.
    EXPECT_EQ(bytesOf(okno->fFileName), QByteArray("zwykły tekst\n"));
    EXPECT_EQ(okno->PCD->currentWidget(), okno->pgDokument);
}

TEST_F(PreviewPage, AddressFieldAndButtonsDriveTheFrame)
{
    TfOkno* okno = openDocument();
    // The window itself is shown as well, since key clicks and the toolbar's visibility are
    // checked further down.
    okno->show();
    showPreview(okno);
    // A frame put into a shown page's layout shows with the next round of events.
    QCoreApplication::processEvents();
    ASSERT_TRUE(okno->PreviewDocument);
    TfPodgladIE* frame = okno->PreviewDocument->fPodgladIE;
    FakeWebView* view = FakeWebView::Last();
    ASSERT_TRUE(frame && view);
    // A fresh view has no history, so both buttons start disabled.
    EXPECT_FALSE(frame->btnWstecz->isEnabled());
    EXPECT_FALSE(frame->btnDalej->isEnabled());

    // After each completed navigation the field shows where the view is.
    const QUrl other = QUrl::fromLocalFile(QStringLiteral("/srv/strona/inna.html"));
    // Three steps in the order of a real navigation: the address changes, the view is there, the
    // load finishes. The field is read after the last one.
    Q_EMIT view->UrlChanged(other);
    view->Navigate(other);
    Q_EMIT view->LoadFinished(true);
    EXPECT_EQ(frame->IEAddress->text(), other.toString());
    // Emptied so that the checks below see only what the address field and the buttons cause.
    view->Calls.clear();

    // Enter takes the address without its blanks and remembers it; a blank one does nothing.
    frame->IEAddress->setText(QStringLiteral("   "));
    QTest::keyClick(frame->IEAddress, Qt::Key_Return);
    EXPECT_TRUE(view->Calls.isEmpty());
    frame->IEAddress->setText(QStringLiteral("  ") + okno->fFileName + QStringLiteral(" "));
    QTest::keyClick(frame->IEAddress, Qt::Key_Return);
    // A plain file path typed into the field is turned into a file URL before the view gets it.
    EXPECT_EQ(view->Calls, QStringList{QStringLiteral("Navigate ") + QUrl::fromLocalFile(okno->fFileName).toString()});
    EXPECT_EQ(frame->fLastFile, okno->fFileName);
    showPreview(okno);
    EXPECT_EQ(view->Calls.last(), QStringLiteral("Reload")) << "the same file again reloads";

    view->Calls.clear();
    for (QToolButton* button : {frame->btnZatrzymaj, frame->btnOdswiez})
        button->click();
    EXPECT_EQ(view->Calls, (QStringList{QStringLiteral("Stop"), QStringLiteral("Reload")}));
    // Changing the fake's flag alone does nothing; the buttons follow when HistoryChanged is
    // emitted. Back and forward are switched one after the other to show that they are
    // independent.
    view->CanBack = true;
    Q_EMIT view->HistoryChanged();
    EXPECT_TRUE(frame->btnWstecz->isEnabled());
    EXPECT_FALSE(frame->btnDalej->isEnabled());
    view->CanForward = true;
    Q_EMIT view->HistoryChanged();
    view->Calls.clear();
    frame->btnWstecz->click();
    frame->btnDalej->click();
    EXPECT_EQ(view->Calls, (QStringList{QStringLiteral("Back"), QStringLiteral("Forward")}));

    // The address panel takes the width the buttons leave.
    ASSERT_TRUE(frame->ToolBar->isVisible());
    // At a width of 600 the panel gets 500, so 100 are left to the rest of the bar.
    frame->ToolBar->resize(600, frame->ToolBar->height());
    EXPECT_EQ(frame->ToolBar->Panel()->width(), 500);
}

TEST_F(PreviewPage, WithoutAWebViewThePageStaysEmpty)
{
    // Takes back the maker that SetUp registered, before the window exists, so that showing the
    // preview finds no way to make a view.
    RegisterWebViewMaker({});
    TfOkno* okno = openDocument();
    showPreview(okno);
    // No preview object may be left half made: later code tests this pointer to tell whether there
    // is a preview.
    EXPECT_FALSE(okno->PreviewDocument);
    EXPECT_EQ(okno->pgPodglad->findChild<TfPodgladIE*>(), nullptr);
}

}  // namespace
