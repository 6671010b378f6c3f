// The main window's shared command handler on real document windows: the commands by tag,
// the separator box of joining and splitting, the other tab set, the next and previous
// document, closing with deletion, the font size and the tab menu.

#include "app/tests/DocumentAreaRig.h"

#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_library.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/Action.h"
#include "platform/ShortCut.h"
#include "workspace/WorkspaceHost.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QDir>
#include <QMdiSubWindow>

namespace {

// Runs the main window's commands by number and compares what they leave in the text, the
// clipboard, the tab sets and the files on disk. A test writes a file into the temporary folder,
// opens it, makes it the active document and hands SystemRun a throwaway action that carries the
// tag. The rig puts its own dialog runner in front of the earlier one, so the separator box is
// answered and counted here while other dialogs go on to the runner set before. The suites below
// are aliases of this one rig, so they share its helpers and each test starts with fresh state.
// After a document is closed, deleteLater() comes before the next step that relies on it being
// gone.
struct SystemRunRig : DocumentAreaRig {
    // What the separator box answers: a text, or nothing for Anuluj.
    std::optional<QString> separator = QStringLiteral(";");
    // Counts the input boxes alone, so a test can prove that a command asked nothing.
    int boxes = 0;

    void SetUp() override
    {
        DocumentAreaRig::SetUp();
        // The call hands back the runner that was in force, and the lambda keeps a copy of it for
        // every dialog that is not an input box.
        const TfGlowny::DialogRunner answers = TfGlowny::SetDialogRunner(nullptr);
        // The lambda captures the rig itself, not the separator's value, so a test can change the
        // answer between two commands.
        TfGlowny::SetDialogRunner([this, answers](QDialog& dialog) {
            // The box is answered without being shown. Its title, label and preset ";" are checked
            // each time, so an earlier answer that became the new preset would fail here.
            if (auto* box = qobject_cast<QInputDialog*>(&dialog)) {
                ++boxes;
                EXPECT_EQ(box->windowTitle(), QStringLiteral("Separator"));
                EXPECT_EQ(box->labelText(), QStringLiteral("Podaj separator tekstu:"));
                EXPECT_EQ(box->textValue(), QStringLiteral(";"));
                // No value means the box was cancelled. An empty string is a different answer: the
                // box is accepted with nothing in it.
                if (!separator)
                    return int(QDialog::Rejected);
                box->setTextValue(*separator);
                return int(QDialog::Accepted);
            }
            return answers(dialog);
        });
        // Tab mode is the rig's default. A test that needs MDI children switches it off before it
        // opens its documents.
        window->TrybZakladkowy = true;
    }

    // Opening for writing truncates a file of the same name, so a loop can reuse one name with new
    // bytes. The QFile closes when it leaves scope, so the content is on disk before the caller
    // opens the path.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // SystemRun works on the active document, so the new one is activated here. Null comes back
    // when the window opened nothing; callers assert on it before they use the result.
    TfOkno* openText(const QString& name, const QByteArray& bytes)
    {
        TfOkno* okno = window->OtworzPlik(write(name, bytes));
        if (okno)
            window->SetActiveDocument(okno);
        return okno;
    }
    TAction* action(const char* name) { return window->EditorAction(QString::fromLatin1(name)); }
    // Searches by object name through all descendants of root, so items in submenus are found too;
    // null when there is none.
    QAction* item(QObject* root, const char* name) { return root->findChild<QAction*>(QString::fromLatin1(name)); }
    // Goes straight to the handler, past the enabled state of the menu item or action. That is how
    // the tests reach commands whose action is switched off.
    void run(int tag)
    {
        QAction sender;
        sender.setData(tag);
        window->SystemRun(&sender);
    }
    // Recomputes the enabled states; call it after opening a document or changing an opener and
    // before reading Enabled().
    void update() { window->ActionList->UpdateActions(); }
    // Start is an offset into the whole text with line breaks counted: in "ab\ncd", start 3 and
    // length 2 select "cd".
    static void select(TfOkno* okno, int start, int length) { okno->Edytor->Core()->SetSelection(start, length, false); }
    static QString text(TfOkno* okno) { return okno->Edytor->Text(); }
};

using SystemRun = SystemRunRig;
using JoinSplitLines = SystemRunRig;
using OtherTabSet = SystemRunRig;
using NextPrevWindow = SystemRunRig;
using CloseAndDelete = SystemRunRig;
using FontSize = SystemRunRig;
using TabMenu = SystemRunRig;

TEST_F(SystemRun, DocumentTagsReachTheirTargets)
{
    // A row with selLength 0 works from the caret alone and its selStart is ignored; caretLine
    // counts from 0.
    struct Case {
        int tag;
        QByteArray text;
        int selStart, selLength, caretLine;
        QString expected;    // the text afterwards
        QString clipboard;   // the clipboard afterwards (null: not checked)
    };
    // The closing slash belongs to the expected result: tag 138 copies the folder with it, and tag
    // 133 gives folder plus file name.
    const QString folder = dir.path() + u'/';
    const Case cases[] = {
        {115, "ab\ncd", 0, 2, 0, QStringLiteral("\ncd"), QStringLiteral("0ab")},
        {116, "ab\ncd", 3, 2, 0, QStringLiteral("ab\ncd"), QStringLiteral("0cd")},
        {115, "ab\ncd", 0, 0, 0, QStringLiteral("ab\ncd"), QStringLiteral("0")},
        {117, "ab\ncd", 0, 0, 0, QStringLiteral("ab\nab\ncd"), {}},
        {117, "ab\ncd", 0, 0, 1, QStringLiteral("ab\ncd\ncd"), {}},
        {118, "ab\ncd\nef", 0, 0, 0, QStringLiteral("cd\nab\nef"), {}},
        {118, "ab\ncd", 0, 0, 1, QStringLiteral("ab\ncd"), {}},
        {122, "ab\ncd\nef\n", 0, 0, 0, QStringLiteral("cd\nab\nef\n"), {}},
        {121, "ab\ncd\nef\n", 0, 0, 2, QStringLiteral("ab\nef\ncd\n"), {}},
        {123, "b\nC\na\n", 0, 0, 0, QStringLiteral("a\nb\nC\n"), {}},
        {124, "b\nC\na\n", 0, 0, 0, QStringLiteral("C\nb\na\n"), {}},
        {123, "z\nc\nb\na\n", 2, 5, 0, QStringLiteral("z\na\nb\nc\n"), {}},
        {133, "x", 0, 0, 0, QStringLiteral("x"), folder + QStringLiteral("d.txt")},
        {137, "x", 0, 0, 0, QStringLiteral("x"), QStringLiteral("d.txt")},
        {138, "x", 0, 0, 0, QStringLiteral("x"), folder},
        {149, "x", 0, 0, 0, QStringLiteral("x"), {}},
        {9999, "x", 0, 0, 0, QStringLiteral("x"), {}},
    };
    // Tags 115 and 116 append to the clipboard, 115 also cutting the text: "0" and a selected "ab"
    // give "0ab". Sorting ignores case, since b, C, a becomes a, b, C under 123, where a
    // comparison by character code would put C first. With a selection only its lines are sorted:
    // offset 2, length 5 in "z\nc\nb\na\n" covers c to a, and z stays on top.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        TfOkno* okno = openText(QStringLiteral("d.txt"), c.text);
        ASSERT_TRUE(okno);
        // A known start value makes appending visible: a command that replaced the clipboard would
        // leave "ab" instead of "0ab".
        QApplication::clipboard()->setText(QStringLiteral("0"));
        // The caret goes first and the selection second, so a row with a selection ends up with
        // that selection in force.
        okno->Edytor->Core()->SetCaretPos(TCaretPos{0, c.caretLine});
        if (c.selLength)
            select(okno, c.selStart, c.selLength);
        run(c.tag);
        EXPECT_EQ(text(okno), c.expected);
        // A row's {} makes a null string, which skips the check; an empty but non-null string
        // would be compared.
        if (!c.clipboard.isNull())
            EXPECT_EQ(QApplication::clipboard()->text(), c.clipboard);
        // With the changed mark cleared, the close has no reason to ask about saving. The document
        // must be gone before the next row opens the same file name with other content.
        okno->Edytor->SetModified(false);
        okno->close();
        deleteLater();
    }
}

TEST_F(SystemRun, SelectionAndFormatterTagsRunTheDocumentsCommands)
{
    TfOkno* okno = openText(QStringLiteral("s.txt"), "jeden dwa\ntrzy");
    ASSERT_TRUE(okno);
    // Column 7 lies inside "dwa", which covers columns 6 to 8, so the word has to be found in both
    // directions from the caret.
    okno->Edytor->Core()->SetCaretPos(TCaretPos{7, 0});
    run(127);
    EXPECT_EQ(okno->Edytor->Core()->SelText(), QStringLiteral("dwa"));
    run(126);
    // Only the start is compared, which leaves open whether the selected line includes its break.
    EXPECT_TRUE(okno->Edytor->Core()->SelText().startsWith(QStringLiteral("jeden dwa")));
    // A plain text has no formatter: the command says so and leaves the text.
    services.messages.clear();
    run(143);
    EXPECT_EQ(text(okno), QStringLiteral("jeden dwa\ntrzy"));
}

TEST_F(SystemRun, WindowTagsOpenThroughTheirOpenersAndWaitWithoutOne)
{
    QStringList opened;
    // The three arrays run in parallel: index i is one window's opener name, action and tag. Index
    // 0 is the one that also needs a document, so the loop over the program's windows starts at 1.
    const QStringList names = {"TfWlasciwosci", "TfAbout", "TfUstawienia", "TfUstawieniaWarianty",
                               "TfCzyWieszZe", "TfStartForum", "TfPaletaKolorow"};
    const char* actions[] = {"acWlasciwosciPliku", "acOprogramie", "acUstawienia", "acUstawieniaPlikow",
                             "acCzyWieszZe", "acStartForum", "acPaletaKolorow"};
    const int tags[] = {136, 602, 603, 605, 606, 607, 608};
    // An empty function counts as no opener, and the actions must be off after the next update.
    for (const QString& name : names)
        window->WorkspaceServices().RegisterWindowOpener(name, {});
    update();
    for (const char* name : actions)
        EXPECT_FALSE(action(name)->Enabled()) << name << " waits for its window";

    // The name is captured by value because the loop variable is gone when the opener runs; the
    // list is shared, so it records which window was asked for.
    for (const QString& name : names)
        window->WorkspaceServices().RegisterWindowOpener(name, [&opened, name](QWidget*) { opened << name; });
    update();
    // Without a document the statistics stay off; the program's windows open.
    EXPECT_FALSE(action("acWlasciwosciPliku")->Enabled());
    for (int i = 1; i < 7; ++i) {
        EXPECT_TRUE(action(actions[i])->Enabled()) << actions[i];
        // Cleared each round, so the list holds just what this one action opened.
        opened.clear();
        action(actions[i])->Execute();
        // The tips need their file, which this program folder lacks.
        EXPECT_EQ(opened, tags[i] == 606 ? QStringList() : QStringList{names[i]}) << actions[i];
    }
    ASSERT_TRUE(openText(QStringLiteral("w.txt"), "x"));
    update();
    EXPECT_TRUE(action("acWlasciwosciPliku")->Enabled());
    opened.clear();
    // The same opener is reached by tag here, while the loop above went through the actions.
    run(136);
    EXPECT_EQ(opened, QStringList{QStringLiteral("TfWlasciwosci")});
}

TEST_F(SystemRun, TagsWithoutADocumentDoNothing)
{
    update();
    for (const char* name : {"acPowielLinie", "acPolaczLinie", "acZaznaczLinie", "acFormatowanieKodu", "acPisownia"})
        EXPECT_FALSE(action(name)->Enabled()) << name;
    // The handler is called directly, so the disabled actions checked above do not shield it. Each
    // tag has to cope with a missing document by itself.
    for (int tag : {113, 115, 117, 119, 120, 123, 133, 143, 144, 145, 147, 150, 1070, 504, 505, 600, 9999})
        run(tag);
    // A command such as 144, which makes a new document, would show up as a page, and 119 or 120
    // would show up as a box.
    EXPECT_EQ(first()->count(), 0);
    EXPECT_EQ(boxes, 0);
}

TEST_F(SystemRun, NoShortcutIsSharedByTwoEnabledActions)
{
    // A document is opened first so that the document commands are enabled too; in an empty window
    // a clash between them could stay hidden.
    ASSERT_TRUE(openText(QStringLiteral("k.txt"), "x"));
    update();
    const QList<TActionList*> lists = window->ActionLists();
    // Each list is checked against all lists, so a shortcut used in two different lists is found
    // as well.
    for (TActionList* list : lists)
        EXPECT_TRUE(list->FindConflicts(lists).isEmpty());
    EXPECT_EQ(ShortCutToText(action("acPowielLinie")->ShortCut()), QStringLiteral("Ctrl+D"));
    EXPECT_EQ(ShortCutToText(action("acPowiekszCzcionke")->ShortCut()), QStringLiteral("Shift+Ctrl+="));
    EXPECT_EQ(ShortCutToText(action("acPrzesunLinieDoDolu")->ShortCut()), QStringLiteral("Ctrl+Alt+BkSp"));
}

TEST_F(JoinSplitLines, JoinReplacesTheDocumentsOwnLineBreaks)
{
    const std::pair<const char*, QByteArray> files[] = {
        {"crlf.txt", "a\r\nb\r\nc"}, {"lf.txt", "a\nb\nc"}, {"cr.txt", "a\rb\rc"}};
    // One expected result serves all three files: a CRLF pair must become one separator, so
    // "a\r\nb" gives "a;b" and not "a;;b".
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        TfOkno* okno = openText(QString::fromLatin1(name), bytes);
        ASSERT_TRUE(okno);
        // The whole text is selected, because joining works on the selection and does nothing
        // without one.
        select(okno, 0, okno->Lines().TextLength());
        run(119);
        EXPECT_EQ(text(okno), QStringLiteral("a;b;c"));
    }
}

TEST_F(JoinSplitLines, SplitEndsEveryPieceWithTheDocumentsBreak)
{
    // A text without a break yet takes LF; one with breaks keeps its own.
    const struct {
        QByteArray bytes;
        int selected;
        // Every piece gets a break after it, empty ones included: "a;;b" has the pieces a, nothing
        // and b, hence three breaks. A separator at the very end adds no further piece, so "a;b;"
        // gives two. In "a;b\r\nc" the selection stops before the old break, which stays behind
        // the new one and leaves an empty line.
        QString expected;
    } cases[] = {{"a;;b", 4, QStringLiteral("a\n\nb\n")},
                 {"a;b;", 4, QStringLiteral("a\nb\n")},
                 {"a;b\r\nc", 3, QStringLiteral("a\r\nb\r\n\r\nc")},
                 {"a;b\rc", 3, QStringLiteral("a\rb\r\rc")}};
    for (const auto& [bytes, selected, expected] : cases) {
        TfOkno* okno = openText(QStringLiteral("split.txt"), bytes);
        ASSERT_TRUE(okno);
        select(okno, 0, selected);
        run(120);
        EXPECT_EQ(text(okno), expected) << bytes.constData();
        okno->Edytor->SetModified(false);
        okno->close();
        deleteLater();
    }
}

TEST_F(JoinSplitLines, EmptySelectionCancelAndEmptySeparatorChangeNothing)
{
    TfOkno* okno = openText(QStringLiteral("n.txt"), "a;b\nc");
    ASSERT_TRUE(okno);
    run(119);
    run(120);
    EXPECT_EQ(boxes, 0) << "nothing selected, nothing asked";
    select(okno, 0, 5);
    // From here four commands ask: two are cancelled, then two are accepted with an empty text.
    // That makes the four boxes counted below.
    separator.reset();
    run(119);
    run(120);
    separator = QString();
    run(119);
    run(120);
    EXPECT_EQ(boxes, 4);
    EXPECT_EQ(text(okno), QStringLiteral("a;b\nc"));
    // The text alone would not show an edit that put the same characters back; the changed mark
    // would.
    EXPECT_FALSE(okno->Modified());
}

TEST_F(OtherTabSet, MovesThereAndBackInBothModes)
{
    for (const bool tabMode : {true, false}) {
        SCOPED_TRACE(tabMode);
        // Set before the document is opened, since the mode decides whether it becomes a docked
        // page or an MDI child.
        window->TrybZakladkowy = tabMode;
        TfOkno* okno = openText(QStringLiteral("m.txt"), "x");
        ASSERT_TRUE(okno);
        // The last document of its set: the set empties, the other shows it.
        run(147);
        EXPECT_EQ(first()->count(), 0);
        EXPECT_EQ(second()->indexOf(okno->fPage), 0);
        EXPECT_EQ(qobject_cast<QMdiSubWindow*>(okno->parentWidget()), nullptr) << "docked in the second set";
        // The command moves the active document, so it is activated again before the way back.
        window->SetActiveDocument(okno);
        run(147);
        EXPECT_EQ(second()->count(), 0);
        EXPECT_EQ(first()->indexOf(okno->fPage), 0);
        // In the second set the document is docked in either mode; only the return to the first
        // set depends on the mode.
        EXPECT_EQ(qobject_cast<QMdiSubWindow*>(okno->parentWidget()) != nullptr, !tabMode)
            << "an MDI child again outside tab mode";
        EXPECT_EQ(text(okno), QStringLiteral("x"));
        okno->close();
        deleteLater();
    }
}

TEST_F(NextPrevWindow, StepsAndWrapsWithinTheActiveTabSet)
{
    QList<TfOkno*> docs;
    for (const char* name : {"1.txt", "2.txt", "3.txt"})
        docs << openText(QString::fromLatin1(name), "x");
    window->SetActiveDocument(docs[2]);
    // Tag 504 steps forward and 505 back: from index 2 of three pages, 504 gives 0, then 505 gives
    // 2 and after that 1.
    run(504);
    EXPECT_EQ(first()->currentIndex(), 0) << "wraps from the last page to the first";
    run(505);
    EXPECT_EQ(first()->currentIndex(), 2);
    run(505);
    EXPECT_EQ(first()->currentIndex(), 1);

    // All in the second set: the steps stay there although the first set is empty.
    for (TfOkno* okno : docs) {
        window->SetActiveDocument(okno);
        run(147);
    }
    ASSERT_EQ(first()->count(), 0);
    window->SetActiveDocument(docs[0]);
    // The position is read instead of assumed, so the check does not depend on the order in which
    // the pages arrived. One step back is (at + 2) % 3, which turns index 0 into 2 without going
    // negative.
    const int at = second()->currentIndex();
    run(505);
    EXPECT_EQ(second()->currentIndex(), (at + 2) % 3);

    // One document: the same page again, activated.
    for (int i = 1; i < 3; ++i)
        docs[i]->close();
    deleteLater();
    ASSERT_EQ(second()->count(), 1);
    // With a single page the index cannot change, so clearing lastOkno is what lets the check see
    // that the page was activated again.
    window->lastOkno = nullptr;
    run(504);
    EXPECT_EQ(second()->currentIndex(), 0);
    EXPECT_EQ(window->lastOkno.data(), static_cast<QObject*>(docs[0]));
}

TEST_F(NextPrevWindow, MdiModeStepsThroughTheChildren)
{
    window->TrybZakladkowy = false;
    QList<TfOkno*> docs;
    for (const char* name : {"1.txt", "2.txt"})
        docs << openText(QString::fromLatin1(name), "x");
    // Opening left the second document active, so the first is chosen explicitly to give the steps
    // a known start.
    mdi()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(docs[0]->parentWidget()));
    run(504);
    EXPECT_EQ(mdi()->currentSubWindow()->widget(), docs[1]);
    run(505);
    EXPECT_EQ(mdi()->currentSubWindow()->widget(), docs[0]);
}

TEST_F(CloseAndDelete, AsksWithTheEscapedNameAndDeletesOnlyAfterTheClose)
{
    const QString name = QStringLiteral("<b>x.txt");
    TfOkno* okno = openText(name, "x");
    ASSERT_TRUE(okno);
    // Kept as a copy, because the document no longer exists when the path is checked at the end.
    const QString path = okno->FileName();
    // No: nothing closes, nothing goes.
    replies = {mrNo};
    run(145);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].heading, QStringLiteral("Usuwanie pliku"));
    EXPECT_EQ(asked[0].text, QStringLiteral("Na pewno chcesz zamknąć dokument <b>x.txt i usunąć go z dysku?"))
        << "the name is shown as text, not read as mark-up";
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(first()->count(), 1);

    // A close put off (a script still runs on the window): the file stays, and so does
    // the document's changed mark.
    okno->Edytor->SetModified(true);
    okno->RunningLocalScript = true;
    replies = {mrYes};
    run(145);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(okno->Edytor->Modified());
    okno->RunningLocalScript = false;

    // The same command with the same answer goes through once the script flag is down, so the flag
    // alone held the earlier close back.
    replies = {mrYes};
    run(145);
    deleteLater();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(first()->count(), 0);
}

TEST_F(CloseAndDelete, AFileNotOnDiskIsNeitherAskedAboutNorClosed)
{
    TfOkno* okno = openText(QStringLiteral("gone.txt"), "x");
    ASSERT_TRUE(okno);
    // The file goes while its document stays open. The editor may now hold the only copy of the
    // text, so the command must leave the tab alone.
    QFile::remove(okno->FileName());
    run(145);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(first()->count(), 1);
}

TEST_F(SystemRun, ANewDocumentWithTheSameContentLeavesTheSourceAlone)
{
    const QDir temp(Folders().tempFolder);
    // The folder may already hold such files, so the last check counts from this number.
    const QStringList before = temp.entryList({QStringLiteral("temp-*.txt")}, QDir::Files);
    TfOkno* source = openText(QStringLiteral("src.txt"), "tekst\n");
    ASSERT_TRUE(source);
    // The file on disk still holds just "tekst\n", so a copy made from disk instead of from the
    // editor would miss this line.
    source->Edytor->Core()->InsertText(QStringLiteral("// zmiana\n"));
    ASSERT_TRUE(source->Modified());
    const int pages = first()->count();
    run(144);
    ASSERT_EQ(first()->count(), pages + 1);
    // The old page count is the index of the page appended last.
    TfOkno* copy = qobject_cast<TfOkno*>(window->FormOfPage(first()->widget(pages)));
    ASSERT_NE(copy, source);
    ASSERT_TRUE(copy);
    EXPECT_EQ(text(copy), text(source));
    EXPECT_TRUE(copy->FileName().isEmpty() || !QFileInfo(copy->FileName()).isAbsolute()) << "untitled";
    EXPECT_TRUE(copy->Modified());
    EXPECT_TRUE(source->Modified()) << "the source was never saved";
    EXPECT_EQ(source->FileName(), dir.filePath(QStringLiteral("src.txt")));
    // Each copy is a file of its own.
    window->SetActiveDocument(source);
    run(144);
    EXPECT_EQ(temp.entryList({QStringLiteral("temp-*.txt")}, QDir::Files).size(), before.size() + 2);
}

TEST_F(FontSize, StepsBetweenFiveAndThirtyAndReachesEveryLexerStyle)
{
    // This lexer is only added to the library and not attached to the document, so the test shows
    // that a size change reaches styles the open text does not use.
    TSyntAnalyzer* lexer = window->SyntaxManager->AddAnalyzer();
    lexer->Formats()->Add()->Font()->SetSize(9);
    // Adding the lexer may have marked the library; the mark is cleared here and again after
    // opening, so the one checked at the end comes from the size commands.
    window->SyntaxManager->SetModified(false);
    TfOkno* okno = openText(QStringLiteral("f.txt"), "x");
    ASSERT_TRUE(okno);
    EXPECT_EQ(lexer->Formats()->Items(0)->Font()->Size(), 10) << "a new window applies the size in force";
    window->SyntaxManager->SetModified(false);

    // Each row is start size, tag and result. Tag 150 adds one up to 30 and 151 takes one off down
    // to 5, so 29 gives 30 and 30 stays. The last row must end at 11, which the checks after the
    // loop rely on.
    const std::tuple<int, int, int> steps[] = {{29, 150, 30}, {30, 150, 30}, {6, 151, 5}, {5, 151, 5}, {12, 151, 11}};
    for (const auto& [from, tag, to] : steps) {
        okno->ChangeFontSize(from);
        run(tag);
        EXPECT_EQ(okno->Edytor->Font()->Size(), to) << from << " " << tag;
        EXPECT_EQ(window->lastFontSize, to);
        EXPECT_EQ(lexer->Formats()->Items(0)->Font()->Size(), to);
    }
    EXPECT_TRUE(window->SyntaxManager->Modified()) << "the library is written at exit";
    // Sizes of 4 and less only apply the size in force.
    okno->ChangeFontSize(3);
    EXPECT_EQ(window->lastFontSize, 11);
    EXPECT_EQ(okno->Edytor->Font()->Size(), 11);
}

TEST_F(TabMenu, ItemsActOnTheDocumentAsTheirMenuTwinsDo)
{
    QMenu* tabMenu = window->popupZakladkaLeft;
    update();
    for (const char* name : {"mnZmienNazwePliku", "mnKopiujSciezkeDoPliku", "mnKopiujNazwePliku",
                             "mnKopiujKatalogDoPliku", "mnDuplikujPlik", "mnUsunZDysku", "mnPrzeniesNaDrugiPanel"}) {
        ASSERT_TRUE(item(tabMenu, name)) << name;
        EXPECT_FALSE(item(tabMenu, name)->isEnabled()) << name;
    }
    TfOkno* okno = openText(QStringLiteral("t.txt"), "x");
    ASSERT_TRUE(okno);
    update();
    EXPECT_TRUE(item(tabMenu, "mnUsunZDysku")->isEnabled());
    EXPECT_TRUE(item(window->mnPlik, "mnUsunZDysku2")->isEnabled());
    // Each pair is a tab menu item and the main menu item that must copy the same text.
    const std::pair<const char*, const char*> twins[] = {{"mnKopiujSciezkeDoPliku", "mnKopiujSciezke"},
                                                         {"mnKopiujNazwePliku", "mnKopiujNazwe"},
                                                         {"mnKopiujKatalogDoPliku", "mnKopiujKatalog"}};
    for (const auto& [tab, main] : twins) {
        QApplication::clipboard()->clear();
        item(tabMenu, tab)->trigger();
        const QString fromTab = QApplication::clipboard()->text();
        // Cleared between the two, or a main menu item that did nothing would pass on the text
        // left by its twin. The check that fromTab is not empty rules out two items that both do
        // nothing.
        QApplication::clipboard()->clear();
        item(window->mnDokument, main)->trigger();
        EXPECT_FALSE(fromTab.isEmpty()) << tab;
        EXPECT_EQ(QApplication::clipboard()->text(), fromTab) << main;
    }
    // Comes last because it takes the document out of the first set.
    item(tabMenu, "mnPrzeniesNaDrugiPanel")->trigger();
    EXPECT_EQ(second()->indexOf(okno->fPage), 0);
}

}  // namespace
