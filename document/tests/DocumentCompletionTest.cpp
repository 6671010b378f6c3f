// Completion and parameter hints in a document window, the providers and the background
// check's findings kept in step with edits, the token under the mouse, and the element path
// of XML documents. The window's timers are driven here, never waited for.

#include "document/CompletionLook.h"
#include "document/DocumentCheck.h"
#include "document/Okno.h"
#include "document/providers/CompletionProvider.h"
#include "document/providers/CompletionProviders.h"
#include "document/providers/LumCSSParser.h"
#include "document/providers/LumHTMLParser.h"
#include "document/providers/LumJSParser.h"
#include "document/providers/LumPHPParser.h"
#include "document/providers/LumXMLParser.h"
#include "document/run/WariantyConfigFile.h"
#include "document/tests/DocumentFileRig.h"
#include "editing/popups/ecAutoCompletePopup.h"
#include "editing/popups/ecParamCompletion.h"
#include "editing/popups/ecSelCharPopup.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_rules.h"
#include "engine/ecSyntAnal_styles.h"
#include "engine/testing/AnalysisDoc.h"
#include "platform/ImageList.h"

#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Opens real document windows on files written for the test and checks completion, parameter
// hints, background lint findings, token highlighting and the XML path panel. The document helper
// writes the text to a file, opens it, finishes the analysis and sets the caret and its language
// key, in that order, because the key is read at the caret. After that the tests call the window's
// timer and popup handlers directly and look at the popups, the text, the timers' active state and
// the host's call log. Many tests overwrite fSyntaxLocal to put the same window under another
// language. The later fixtures derive from this one and add their own helpers or only a suite
// name.
class DocumentCompletion : public DocumentFileRig {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the lines below start from its folders and
        // write into its config.
        DocumentFileRig::SetUp();
        // The vocabularies are the shipped ones, read from the source tree's data folder.
        AppFolders folders = Folders();
        // Only the program folder is replaced. The others stay as the base rig set them, so files
        // the test writes do not land in the source tree.
        folders.programFolder = QStringLiteral(TALDRIX_SOURCE_DIR "/");
        SetFolders(folders);
        // The language's own functions are offered beside the document's.
        config->SetValueBool(QStringLiteral("Automat"), QStringLiteral("PHPShowStandardFunctions"), true);
    }

    // A shown document window holding Text (the caret where its "|" was) under the lexer of
    // Name's extension, its analysis finished and the language at the caret known.
    TfOkno* document(const QString& Name, QString Text)
    {
        // The marker's index becomes the caret offset, so "abc|" gives 3 and the text "abc".
        // Without a marker the index is -1: nothing is removed and the caret goes to 0. The offset
        // is taken on the string before the UTF-8 conversion, so it counts characters and not
        // bytes.
        const int caret = int(Text.indexOf(u'|'));
        Text.remove(caret, caret >= 0 ? 1 : 0);
        TfOkno* okno = newWindow();
        okno->OpenFile(file(Name, Text.toUtf8()));
        host->Window.show();
        host->Window.activateWindow();
        okno->FormActivate(nullptr);
        (void)QTest::qWaitForWindowExposed(&host->Window);
        // The focus goes to the editor because tests send key clicks to it.
        okno->Edytor->setFocus();
        // A document without a lexer, such as a .txt file, has no analyzer, so there is nothing to
        // finish. For the others the analysis must be complete before the language at the caret is
        // asked for, or the answer could depend on how far it had got.
        if (TClientSyntAnalyzer* analysis = okno->TextSource->SyntObj()) {
            analysis->CompleteAnalysis();
            EXPECT_TRUE(WaitFinishing(*analysis));
        }
        okno->Edytor->Core()->SetCaretStrPos(std::max(caret, 0));
        // The key is set here by hand from the final caret position, so a test need not wait for
        // the window to refresh it. Moving the caret above must therefore stay before this line.
        okno->fSyntaxLocal = okno->LanguageKeyAt(okno->CaretStrPos());
        return okno;
    }

    static QString text(TfOkno* okno) { return okno->Edytor->Core()->Text(); }

    // Reads the entries from the popup's list box, so the result is what the list holds at this
    // moment, after filtering by the typed word, and not all that a provider knows.
    static QStringList offered(TfOkno* okno)
    {
        QStringList items;
        for (int i = 0; i < okno->AutoCompletePopup()->ListBox()->Count(); ++i)
            items << okno->AutoCompletePopup()->GetListItem(i);
        return items;
    }

    // Picks Item from the open list as the user does: moved onto and taken with Enter.
    static void choose(TfOkno* okno, const QString& Item)
    {
        // An entry that is not offered gives -1 and ends this helper, but not the calling test;
        // both callers compare the text right afterwards. Enter is sent to the editor and not to
        // the list, since the editor keeps the focus while the popup is open.
        const int row = int(offered(okno).indexOf(Item));
        ASSERT_GE(row, 0) << Item.toStdString() << " not in " << offered(okno).join(u' ').toStdString();
        okno->AutoCompletePopup()->ListBox()->SetItemIndex(row);
        QTest::keyClick(okno->Edytor, Qt::Key_Return);
    }
};

TEST_F(DocumentCompletion, EveryWindowBindsItsPopupsAndProviders)
{
    // Both kinds of window are built directly, without a file, so what is checked is the state the
    // constructor leaves. The third argument is true only for TypDokument.
    for (const int kind : {int(TfOkno::TypDokument), int(TfOkno::TypOsadzony)}) {
        SCOPED_TRACE(kind);
        auto* okno = new TfOkno(*host, &host->Window, kind == TfOkno::TypDokument, kind);
        ASSERT_TRUE(okno->Providers());
        EXPECT_EQ(okno->AutoCompletePopup()->SyntMemo(), okno->Edytor);
        EXPECT_EQ(okno->ParamCompletion()->SyntMemo(), okno->Edytor);
        EXPECT_EQ(okno->Completion().CharPicker().SyntMemo(), okno->Edytor);
        // -1 stands for no highlighted token; SetHltToken falls back to the same value for an
        // index it refuses.
        EXPECT_EQ(okno->HltToken(), -1);
        EXPECT_FALSE(okno->RunAutoComplete->isActive());
        EXPECT_FALSE(okno->RunAutoHint->isActive());
        // The popups draw with the program's one look: the style numbers the providers'
        // entries name, and the pictures they draw.
        const CompletionLook& look = SharedCompletionLook();
        // These compare pointers, so equal copies would fail: each window has to use the shared
        // objects themselves.
        EXPECT_EQ(okno->AutoCompletePopup()->Styles(), look.ItemStyles);
        EXPECT_EQ(okno->AutoCompletePopup()->Images(), look.ItemImages);
        EXPECT_EQ(okno->ParamCompletion()->FmtStyles(), look.ParameterStyles);
        EXPECT_EQ(okno->ParamCompletion()->FmtImages(), look.MarkerImages);
        EXPECT_EQ(look.ItemStyles->Styles()->Count(), 6);
        EXPECT_EQ(look.ParameterStyles->Styles()->Count(), 8);
        EXPECT_EQ(look.ItemImages->Count(), 2);
        // Index 1 is the last of two pictures, and index 5 below is the last of six, so the size
        // checks also show that the strip was cut up to its end.
        EXPECT_EQ(look.ItemImages->Image(1).size(), QSize(16, 16));
        EXPECT_EQ(look.MarkerImages->Count(), 6);
        EXPECT_EQ(look.MarkerImages->Image(5).size(), QSize(11, 14));
        delete okno;
    }
}

TEST_F(DocumentCompletion, CharacterCommandOpensThePicker)
{
    TfOkno* okno = document(QStringLiteral("a.txt"), QStringLiteral("abc|"));
    // The command goes in through the editor's core, so the whole route from the command to the
    // window's picker is tested and not just the picker.
    okno->Edytor->Core()->ExecCommand(703);
    EXPECT_TRUE(okno->Completion().CharPicker().Visible());
}

// Each pass writes both settings before it makes its window, then runs the two timer handlers.
// With the settings off the handlers must still stop their timers, otherwise they would fire again
// and again without opening anything.
TEST_F(DocumentCompletion, TimersOpenThePopupsOnlyWhenTheSettingsAllow)
{
    for (const bool wanted : {true, false}) {
        SCOPED_TRACE(wanted);
        config->SetValueBool(QStringLiteral("Automat"), QStringLiteral("ShowAutoComplete"), wanted);
        config->SetValueBool(QStringLiteral("Automat"), QStringLiteral("ShowAutoHints"), wanted);
        TfOkno* okno = document(QStringLiteral("a.php"), QStringLiteral("<?php\n$x = str|len();"));
        // The timer is started first so that the inactive state checked below is the handler's
        // doing. Control returns to the test without processing events in between, so the timer
        // cannot fire by itself.
        okno->RunAutoComplete->start();
        okno->Completion().RunAutoCompleteTimer();
        EXPECT_FALSE(okno->RunAutoComplete->isActive());
        EXPECT_EQ(okno->AutoCompletePopup()->Visible(), wanted);
        okno->AutoCompletePopup()->CloseUp(false);
        // The caret stands at offset 14, after "str". Four characters on, past "len(", it is at
        // 18, between the brackets, where a parameter hint applies.
        okno->Edytor->Core()->SetCaretStrPos(okno->CaretStrPos() + 4);
        okno->RunAutoHint->start();
        okno->Completion().RunAutoHintTimer();
        EXPECT_FALSE(okno->RunAutoHint->isActive());
        EXPECT_EQ(okno->ParamCompletion()->Visible(), wanted);
        delete okno;
    }
}

TEST_F(DocumentCompletion, ListAndWordCharactersFollowTheLanguageAtTheCaret)
{
    // A plain text document has no language: the list asked for stays empty.
    TfOkno* plain = document(QStringLiteral("a.txt"), QStringLiteral("ab|"));
    EXPECT_TRUE(plain->fSyntaxLocal.isEmpty());
    // Both lists start with a stale entry, so an empty result proves that the handler clears them
    // and does not merely add nothing.
    QStringList list{QStringLiteral("stale")}, display{QStringLiteral("stale")};
    plain->Completion().AutoCompletePopupGetAutoCompleteList(TCaretPos{2, 0}, list, display);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(display.isEmpty());

    TfOkno* page = document(QStringLiteral("a.html"), QStringLiteral("<p>tekst <|\n"));
    EXPECT_EQ(page->fSyntaxLocal, QStringLiteral("html"));
    // Column 10 is just after the "<" of "<p>tekst <", the place where tag names are offered.
    page->Completion().AutoCompletePopupGetAutoCompleteList(TCaretPos{10, 0}, list, display);
    EXPECT_TRUE(list.contains(QStringLiteral("<body>"))) << list.mid(0, 8).join(u' ').toStdString();
    // The list to insert from and the list to display are parallel, row by row, so their sizes
    // must agree.
    EXPECT_EQ(list.size(), display.size());

    struct Case {
        const char* key;
        char16_t c;
        bool word;
    };
    // The same character is tried under different keys: "-" belongs to a word in css but not in
    // php or html, "$" in php but not in css or javascript, and the backslash in latex but not
    // without a language.
    const Case cases[] = {
        {"css", u'-', true},         {"css", u'$', false},        {"latex", u'\\', true},
        {"php", u'$', true},         {"php", u'_', true},         {"php", u'-', false},
        {"javascript", u'_', true},  {"javascript", u'$', false}, {"html", u'-', false},
        {"", u'\\', false},          {"css", u'a', true},
    };
    for (const Case& c : cases) {
        page->fSyntaxLocal = QString::fromLatin1(c.key);
        // The handler receives a verdict already made and may change it. Letters come in as true
        // and have to stay so; the other characters come in as false and become true only where
        // the language counts them as part of a word.
        bool word = c.c == u'a';
        page->Completion().AutoCompletePopupCheckChar(c.c, word);
        EXPECT_EQ(word, c.word) << c.key << " " << char(c.c);
    }
}

// After an entry went in: where the caret goes and which popup follows, by the language at
// the caret and the characters around it. "|" is the caret after the insertion.
TEST_F(DocumentCompletion, AfterCompletionCaretRules)
{
    // Names the timer expected to be running afterwards: List is RunAutoComplete, Hint is
    // RunAutoHint, None is neither. Both timers are checked in every case, so starting the wrong
    // one fails too.
    enum Follow { None, List, Hint };
    struct Case {
        const char* key;
        const char* before;  // the text, "|" the caret as the insertion left it
        char16_t lastKey;    // the key that closed the list, 0 for Enter
        const char* after;   // the text afterwards with the caret
        Follow follow;
    };
    // For the quoted attribute the caret starts at 7, after "<a href", and must pass the equals
    // sign and the quote to reach 9. With "=x" there is no quote to pass, so it stops at 8. With
    // no equals sign it stays where it is and nothing follows.
    const Case cases[] = {
        {"css", "a { color:|", 0, "a { color:|", List},
        {"css", "a { color: red;|", 0, "a { color: red;|", List},
        {"css", "a {}|", 0, "a {|}", List},
        {"css", "a { color|", 0, "a { color|", None},
        // A space that closed the list goes in first; the tests then look past it.
        {"css", "a { color:|", u' ', "a { color: |", None},
        {"php", "<?php strlen()|", 0, "<?php strlen(|)", Hint},
        {"javascript", "alert()|", 0, "alert(|)", Hint},
        {"php", "<?php $ab|", 0, "<?php $ab|", None},
        {"html", "<a href|=\"\">", 0, "<a href=\"|\">", List},
        {"html", "<a href|='x'>", 0, "<a href='|x'>", List},
        {"html", "<a href|=x>", 0, "<a href=|x>", List},
        {"html", "<a href=\"\"|>", 0, "<a href=\"|\">", List},
        {"xml", "<a b|=\"\"/>", 0, "<a b=\"|\"/>", List},
        {"html", "<a href|>", 0, "<a href|>", None},
        // The caret at either end of the text.
        {"html", "|=", 0, "=|", List},
        {"css", "}|", 0, "|}", List},
        {"php", "|", 0, "|", None},
        {"", "a()|", 0, "a()|", None},
    };
    // One plain text window serves all cases. Its language is only what fSyntaxLocal is set to,
    // which also lets the rules run on fragments such as "|=" that are no valid document.
    TfOkno* okno = document(QStringLiteral("a.txt"), QStringLiteral("|"));
    TSyntMemoCore* core = okno->Edytor->Core();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.before);
        QString before = QString::fromUtf8(c.before);
        const int caret = int(before.indexOf(u'|'));
        before.remove(caret, 1);
        okno->Edytor->SetText(before);
        core->SetCaretStrPos(caret);
        // The timers are stopped after the text and the caret are set, since those changes may
        // start them. Whatever runs at the end was then started by the completion handlers.
        okno->RunAutoComplete->stop();
        okno->RunAutoHint->stop();
        okno->fSyntaxLocal = QString::fromLatin1(c.key);
        // The handlers run in the order of a real completion: list shown, closing key, entry
        // inserted. The key step is left out for Enter, which the table writes as 0.
        okno->Completion().AutoCompletePopupShow();
        if (c.lastKey) {
            QChar key(c.lastKey);
            okno->Completion().AutoCompletePopupKeyPress(key);
        }
        okno->Completion().AutoCompletePopupAfterComplete();
        QString after = text(okno);
        // Putting the marker back at the caret lets one comparison cover both the text and the
        // caret position.
        after.insert(okno->CaretStrPos(), u'|');
        EXPECT_EQ(after, QString::fromUtf8(c.after));
        EXPECT_EQ(okno->RunAutoComplete->isActive(), c.follow == List);
        EXPECT_EQ(okno->RunAutoHint->isActive(), c.follow == Hint);
    }
}

TEST_F(DocumentCompletion, PlaceholdersInsertNothingAndOpenTheirWindows)
{
    TfOkno* okno = document(QStringLiteral("a.txt"), QStringLiteral("|"));
    const char* placeholders[] = {"[color]", "[font]", "[number]", "[percent]"};
    for (const char* p : placeholders) {
        QString item = QString::fromLatin1(p);
        // The entry is passed by reference and emptied, so the popup has nothing to insert. The
        // placeholder itself is kept in LastAutoCompleteValue, the only place it can be read from
        // afterwards.
        okno->Completion().AutoCompletePopupBeforeComplete(item);
        EXPECT_TRUE(item.isEmpty()) << p;
        EXPECT_EQ(okno->Completion().LastAutoCompleteValue, QString::fromLatin1(p));
    }
    // Only the whole entry is a placeholder.
    for (const char* kept : {"[colour]", "x[color]", "[color] "}) {
        QString item = QString::fromLatin1(kept);
        okno->Completion().AutoCompletePopupBeforeComplete(item);
        EXPECT_EQ(item, QString::fromLatin1(kept));
    }

    // Chosen from a real list of colour values: the typed word goes, nothing comes in, the
    // palette opens, and the list does not follow (the character before is no ":" or ";").
    TfOkno* css = document(QStringLiteral("a.css"), QStringLiteral("a { color: |}"));
    ASSERT_EQ(css->fSyntaxLocal, QStringLiteral("css"));
    ASSERT_TRUE(css->AutoCompletePopup()->Execute());
    // Cleared once the list is open, so the log holds only the calls that choosing the entry
    // causes. The check below wants exactly one call beginning with "Show".
    host->Log.clear();
    choose(css, QStringLiteral("[color]"));
    EXPECT_EQ(text(css), QStringLiteral("a { color: }"));
    EXPECT_EQ(host->Calls(QStringLiteral("Show")), QStringList{QStringLiteral("ShowPaletaKolorow(fOkno)")});
    EXPECT_FALSE(css->RunAutoComplete->isActive());
}

// Each insertion sends one text change through the window's real change handler. Only the last
// link, the call to a provider, is replaced, so the choice of providers and their order are what
// is tested.
TEST_F(DocumentCompletion, TextChangeTellsTheProvidersInOrderAndRemovesTheMarkedArea)
{
    TfOkno* okno = document(QStringLiteral("a.txt"), QStringLiteral("|"));
    QList<CompletionProvider*> told;
    // The recorder takes the list by reference, so the list has to live for as long as this window
    // is edited. It stores addresses, which the table compares with the window's own providers.
    okno->Completion().TellProvider = [&](CompletionProvider& provider, int, int, int) { told << &provider; };
    CompletionProviders& p = *okno->Providers();
    struct Case {
        const char* key;
        QList<CompletionProvider*> order;
    };
    // The three languages that can share a page notify the same four parsers in the same order,
    // whichever one the caret is in. css and xml notify only their own parser; latex and plain
    // text notify none.
    const Case cases[] = {
        {"html", {&p.HTMLParser(), p.PHPParser(), &p.CSSParser(), p.JSParser()}},
        {"php", {&p.HTMLParser(), p.PHPParser(), &p.CSSParser(), p.JSParser()}},
        {"javascript", {&p.HTMLParser(), p.PHPParser(), &p.CSSParser(), p.JSParser()}},
        {"css", {&p.CSSParser()}},
        {"xml", {p.XMLParser()}},
        {"latex", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        told.clear();
        okno->fSyntaxLocal = QString::fromLatin1(c.key);
        okno->Edytor->Core()->InsertText(QStringLiteral("x"));
        EXPECT_EQ(told, c.order) << c.key;
    }

    // Every change drops the marked area; the status bar says so when there was one.
    host->Log.clear();
    // An area from 2 to 5 is set directly. After the edit both ends must be -1, the value for no
    // area.
    okno->MultiSelection().ObszarStartValue = 2;
    okno->MultiSelection().ObszarEndValue = 5;
    okno->Edytor->Core()->InsertText(QStringLiteral("y"));
    EXPECT_EQ(okno->ObszarStart(), -1);
    EXPECT_EQ(okno->ObszarEnd(), -1);
    EXPECT_EQ(host->Calls(QStringLiteral("ShowStatusMessage")),
              QStringList{QStringLiteral("ShowStatusMessage(Usunięto obszar zaznaczania.)")});
    // With no area left, a second edit must stay silent, so the count of messages remains at one.
    okno->Edytor->Core()->InsertText(QStringLiteral("y"));
    EXPECT_EQ(host->Calls(QStringLiteral("ShowStatusMessage")).size(), 1);

    // The countdown to the next check starts again, unless automatic checks are off.
    okno->TimerAutoAnalize->stop();
    // The tag is the countdown's progress: an edit takes it from 3 back to 0 and starts the timer.
    // A tag of -1 means that automatic checks are off, and an edit must leave both the tag and the
    // timer alone.
    okno->TimerAutoAnalizeTag = 3;
    okno->Edytor->Core()->InsertText(QStringLiteral("z"));
    EXPECT_EQ(okno->TimerAutoAnalizeTag, 0);
    EXPECT_TRUE(okno->TimerAutoAnalize->isActive());
    okno->TimerAutoAnalize->stop();
    okno->TimerAutoAnalizeTag = -1;
    okno->Edytor->Core()->InsertText(QStringLiteral("z"));
    EXPECT_EQ(okno->TimerAutoAnalizeTag, -1);
    EXPECT_FALSE(okno->TimerAutoAnalize->isActive());
}

TEST_F(DocumentCompletion, AShortMemberListShowsEveryColumnWithoutAScrollBar)
{
    TfOkno* okno = document(QStringLiteral("k.php"),
                            QStringLiteral("<?php\nclass Koszyk {\n  function dodaj() {}\n  function suma() {}\n}\n"
                                           "$koszyk = new Koszyk();\n$koszyk->|"));
    ASSERT_TRUE(okno->AutoCompletePopup()->Execute());
    // The class has two methods, so the list after "->" has exactly two rows, few enough to need
    // no scrolling.
    ASSERT_EQ(okno->AutoCompletePopup()->ListBox()->Count(), 2);
    // Lets pending layout and resize events run first, because the visibility of the scroll bars
    // is settled only then.
    QCoreApplication::processEvents();
    EXPECT_FALSE(okno->AutoCompletePopup()->ListBox()->verticalScrollBar()->isVisible());
    EXPECT_FALSE(okno->AutoCompletePopup()->ListBox()->horizontalScrollBar()->isVisible());
    okno->AutoCompletePopup()->CloseUp(false);
}

// The list's styles and pictures are one set for all windows: the window that made them
// first must not take them along when it closes.
TEST_F(DocumentCompletion, TheListLooksOutliveTheWindowThatMadeThem)
{
    // Built before the other window and deleted while that one is still open. If the styles or
    // pictures belonged to a window, the reads after the delete would touch freed objects.
    auto* first = new TfOkno(*host, &host->Window, true, TfOkno::TypDokument);
    TfOkno* okno = document(QStringLiteral("k.php"),
                            QStringLiteral("<?php\nclass Koszyk {\n  function dodaj() {}\n  function suma() {}\n}\n"
                                           "$koszyk = new Koszyk();\n$koszyk->|"));
    EXPECT_EQ(okno->AutoCompletePopup()->Styles(), first->AutoCompletePopup()->Styles());
    EXPECT_EQ(okno->ParamCompletion()->FmtImages(), first->ParamCompletion()->FmtImages());
    delete first;
    EXPECT_EQ(okno->AutoCompletePopup()->Styles()->Styles()->Count(), 6);
    EXPECT_EQ(okno->ParamCompletion()->FmtStyles()->Styles()->Count(), 8);
    EXPECT_EQ(okno->AutoCompletePopup()->Images()->Count(), 2);
    EXPECT_EQ(okno->ParamCompletion()->FmtImages()->Count(), 6);
    ASSERT_TRUE(okno->AutoCompletePopup()->Execute());
    ASSERT_EQ(okno->AutoCompletePopup()->ListBox()->Count(), 2);
    // Drawn with the shared styles and pictures.
    EXPECT_FALSE(okno->AutoCompletePopup()->ListBox()->grab().isNull());
    okno->AutoCompletePopup()->CloseUp(false);
}

TEST_F(DocumentCompletion, CaretKeepsTenColumnsFreeOnItsRight)
{
    TfOkno* okno = document(QStringLiteral("a.txt"), QString(400, u'x') + u'|');
    TSyntMemoCore* core = okno->Edytor->Core();
    // The caret may stand at most this many columns from the left edge of the view. With 80
    // visible columns the room is 70, and a caret at column 400 needs a scroll position of 330.
    const int room = core->VisibleCols() - 10;
    struct Case {
        bool var10;
        bool mouseDown;
        bool scrolled;
    };
    // The view moves only when fopcVar10 is on and the mouse button is up. Scrolling while the
    // button is held would shift the text under the pointer during a selection.
    const Case cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
    for (const Case& c : cases) {
        // Placing the caret has already scrolled the view, so each case starts again from 0 and
        // calls the handler itself.
        core->SetScrollPosX(0);
        okno->fopcVar10 = c.var10;
        okno->isMouseDown = c.mouseDown;
        okno->TimerRefreshTag = -1;
        okno->EdytorCaretPosChanged(nullptr);
        // The refresh countdown restarts in every case, even where the view does not scroll.
        EXPECT_EQ(okno->TimerRefreshTag, 20);
        EXPECT_EQ(core->ScrollPosX(), c.scrolled ? 400 - room : 0) << c.var10 << c.mouseDown;
        // The page's bottom bar shows where the view ended.
        EXPECT_EQ(okno->scrollBottom->value(), core->ScrollPosX()) << c.var10 << c.mouseDown;
    }

    // Along a long line the drawn text drifts from whole columns: the caret stays in sight.
    TfOkno* wide = document(QStringLiteral("b.txt"), QString(100'000, u'x') + u'|');
    TSyntMemoCore* wideCore = wide->Edytor->Core();
    wideCore->SetScrollPosX(0);
    wide->EdytorCaretPosChanged(nullptr);
    // The caret's pixel position is taken relative to the text area, so 0 is its left edge.
    // Counting columns alone would not show the drift, as a small error per character adds up over
    // 100,000 of them.
    const int x = wideCore->CaretToMouse(100'000, 0).x() - wideCore->TextArea().left();
    EXPECT_GE(x, 0);
    EXPECT_LT(x, wideCore->TextArea().width());
    EXPECT_EQ(wide->scrollBottom->value(), wideCore->ScrollPosX());
}

// The same fixture under another suite name, so the parameter hint tests can be run on their own.
class DocumentParamHints : public DocumentCompletion {};

TEST_F(DocumentParamHints, FunctionCompletionPutsTheCaretInsideAndTheHintFollows)
{
    struct Case {
        const char* file;
        const char* text;
        const char* entry;
        const char* inserted;
        const char* declares;  // a piece of the hint's declaration
    };
    const Case cases[] = {
        {"a.php", "<?php\n$n = strl|", "strlen()", "<?php\n$n = strlen()", "strlen"},
        {"a.js", "var s = 'x';\nparseI|", "parseInt()", "var s = 'x';\nparseInt()", "parseInt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TfOkno* okno = document(QString::fromLatin1(c.file), QString::fromUtf8(c.text));
        ASSERT_TRUE(okno->AutoCompletePopup()->Execute());
        // The entry replaces the typed part: "strl" becomes "strlen()", not "strlstrlen()".
        choose(okno, QString::fromLatin1(c.entry));
        EXPECT_EQ(text(okno), QString::fromUtf8(c.inserted));
        // One before the end of the text is between the two brackets, the position from which the
        // hint is looked up.
        EXPECT_EQ(okno->CaretStrPos(), int(text(okno).size()) - 1);
        ASSERT_TRUE(okno->RunAutoHint->isActive());
        // The timer was only seen to be running; its handler is called by hand here, so the test
        // does not depend on the interval.
        okno->Completion().RunAutoHintTimer();
        ASSERT_TRUE(okno->ParamCompletion()->Visible());
        ASSERT_FALSE(okno->ParamCompletion()->Items().isEmpty());
        EXPECT_TRUE(okno->ParamCompletion()->Items().join(u'\n').contains(QString::fromLatin1(c.declares)));
        okno->ParamCompletion()->CloseUp(false);
        delete okno;
    }

    // Outside PHP and JavaScript no provider is asked: the popup shows nothing.
    TfOkno* page = document(QStringLiteral("b.html"), QStringLiteral("<p>strlen(|</p>"));
    // Cleared first, so that the empty list checked below cannot be confused with leftovers, and
    // the handler has to add nothing.
    page->ParamCompletion()->ClearItems();
    page->Completion().ParamCompletionGetParams(QStringLiteral("strlen"), 9);
    EXPECT_TRUE(page->ParamCompletion()->Items().isEmpty());
}

class DocumentFindings : public DocumentCompletion {
protected:
    // The variant that lints PHP documents with the installed interpreter.
    void lintWithPhp()
    {
        // The lookup goes through the PATH and gives an empty string when there is no interpreter.
        // The test then fails with a message instead of passing without having linted anything.
        const QString php = QStandardPaths::findExecutable(QStringLiteral("php"));
        ASSERT_FALSE(php.isEmpty()) << "php-cli is needed";
        const QString path = TWariantyConfigFile::FilePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The entry is tied to the lexer by name, which is how a PHP document finds it. The file
        // is closed and flushed when f goes out of scope, so this helper must finish before the
        // check starts.
        f.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root><file lexername=\"Web::PHP\">"
                "<compiler name=\"Lint\"><field name=\"compiler\" value=\"" +
                php.toUtf8() + "\"/></compiler></file></root>\n");
    }

    // Pure red pixels of the band the zigzag is drawn in below line Line.
    static int redUnder(TfOkno* okno, int Line)
    {
        // Counts over three pixel rows near the bottom of the line: with a top of 60 and a height
        // of 20 the bottom is 80 and the rows are 76 to 78. Blended shades do not count, only
        // exact red. Rows outside the picture are skipped, so a line out of view gives 0.
        TSyntMemoCore* core = okno->Edytor->Core();
        okno->Edytor->viewport()->repaint();
        const QImage shot = okno->Edytor->viewport()->grab().toImage();
        const int bottom = core->LineTop(Line) + core->LineHeight(Line);
        int red = 0;
        for (int y = bottom - 4; y <= bottom - 2; ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (y >= 0 && y < shot.height() && shot.pixelColor(x, y) == QColor(Qt::red))
                    ++red;
        return red;
    }

    // Takes the first token that starts at or after the line's beginning and asks for its hint.
    // "-" goes in as the initial text, so getting it back means the handler set no hint, while an
    // empty result means there was no such token. On a line without tokens the next line's token
    // answers.
    static QString hintOnLine(TfOkno* okno, int Line)
    {
        TClientSyntAnalyzer* analysis = okno->TextSource->SyntObj();
        const int start = okno->Edytor->Core()->CaretPosToStrPos(TCaretPos{0, Line}).Value();
        for (int i = 0; i < analysis->TagCount(); ++i) {
            if (analysis->Tags(i).StartPos() >= start) {
                QString hint = QStringLiteral("-");
                okno->EdytorGetTokenHint(nullptr, i, hint);
                return hint;
            }
        }
        return {};
    }
};

TEST_F(DocumentFindings, LintFindingIsUnderlinedAndHintedUntilTheLinesChange)
{
    lintWithPhp();
    TfOkno* okno = document(QStringLiteral("sklep.php"), QStringLiteral("<?php\n$a = 1;\n$b = 2\necho $b;\n|"));
    // Lines count from 0 here but from 1 in the interpreter's report, so this line is looked up as
    // "4" below.
    const int lineOfError = 3;  // "echo" follows the statement left open
    // Counted before the check runs, because ordinary drawing could already contain some red.
    // Later counts are compared with this one.
    const int before = redUnder(okno, lineOfError);
    okno->TimerAutoAnalizeTimer(nullptr);
    ASSERT_TRUE(okno->XParser->Active());
    QElapsedTimer clock;
    clock.start();
    // The check runs in the background and reports through the event loop, so events have to be
    // processed while waiting. The limit of ten seconds keeps a hanging interpreter from blocking
    // the test run.
    while (okno->XParser->Active() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(okno->XParser->Active());
    // LineNumbers and Messages are parallel, so the index found in one selects the message in the
    // other.
    const int finding = int(okno->XParser->LineNumbers().indexOf(QString::number(lineOfError + 1)));
    ASSERT_GE(finding, 0) << okno->XParser->LineNumbers().join(u' ').toStdString();
    const QString message = okno->XParser->Messages().value(finding);
    ASSERT_FALSE(message.isEmpty());
    EXPECT_GT(redUnder(okno, lineOfError), before + 10);
    // A line without a finding must have no red at all, which shows that the zigzag is drawn only
    // where it belongs.
    EXPECT_EQ(redUnder(okno, 1), 0);
    EXPECT_EQ(hintOnLine(okno, lineOfError), message);
    EXPECT_EQ(hintOnLine(okno, 1), QStringLiteral("-"));

    // A letter keeps the line count: the finding stays.
    TSyntMemoCore* core = okno->Edytor->Core();
    // Column 6 of "$a = 1;" lies between the 1 and the semicolon, so the insertion gives "$a =
    // 11;" and the number of lines stays the same.
    core->SetCaretStrPos(core->CaretPosToStrPos(TCaretPos{6, 1}).Value());
    core->InsertText(QStringLiteral("1"));
    EXPECT_TRUE(okno->XParser->LineNumbers().contains(QString::number(lineOfError + 1)));
    EXPECT_GT(redUnder(okno, lineOfError), before + 10);
    // Enter moves every line below: the finding goes, with its zigzag and its hint.
    QTest::keyClick(okno->Edytor, Qt::Key_Return);
    // The hint is looked up through the tokens, and the edit has made their positions out of date.
    // The analysis must finish before hintOnLine is asked again.
    okno->TextSource->SyntObj()->CompleteAnalysis();
    ASSERT_TRUE(WaitFinishing(*okno->TextSource->SyntObj()));
    EXPECT_TRUE(okno->XParser->Messages().isEmpty());
    EXPECT_TRUE(okno->XParser->LineNumbers().isEmpty());
    // Enter pushed the "echo" line from 3 to 4, so its old place plus one is where a zigzag left
    // behind would show.
    EXPECT_LE(redUnder(okno, lineOfError + 1), before);
    EXPECT_EQ(hintOnLine(okno, lineOfError + 1), QStringLiteral("-"));
}

class TokenHighlight : public DocumentCompletion {};

TEST_F(TokenHighlight, OnlyIdentifiersAreDrawnLikeALink)
{
    TfOkno* okno = document(QStringLiteral("a.php"), QStringLiteral("<?php\nfunction suma($a) { return $a; }\n|"));
    TClientSyntAnalyzer* analysis = okno->TextSource->SyntObj();
    ASSERT_TRUE(analysis);
    int identifier = -1;
    int other = -1;
    for (int i = 0; i < analysis->TagCount(); ++i) {
        // Picks the first token of type 2 and the first of another type, so the test does not rely
        // on fixed token indexes. Type 2 is the kind that SetHltToken accepts here.
        if (analysis->Tags(i).TokenType() == 2 && identifier < 0)
            identifier = i;
        else if (analysis->Tags(i).TokenType() != 2 && other < 0)
            other = i;
    }
    ASSERT_GE(identifier, 0);
    ASSERT_GE(other, 0);

    okno->SetHltToken(identifier);
    EXPECT_EQ(okno->HltToken(), identifier);
    const TSyntToken& token = analysis->Tags(identifier);
    TStyleEntries styles;
    int next = 0;
    // The handler answers for one offset: it adds the style that applies there and sets next to
    // where the styling changes. At the token's start that is its end, just before the token it is
    // the start, and from the end on it is -1. The end itself is already outside the token.
    okno->EdytorGetStyleEntry(nullptr, token.StartPos(), styles, next);
    ASSERT_EQ(styles.Count(), 1);
    EXPECT_EQ(styles.Items(0)->Style(), SharedCompletionLook().ParameterStyles->Styles()->Items(6));
    EXPECT_EQ(styles.Items(0)->StartPos(), token.StartPos());
    EXPECT_EQ(styles.Items(0)->EndPos(), token.EndPos());
    EXPECT_EQ(next, token.EndPos());
    // A token at offset 0 has no position before it to ask about.
    if (token.StartPos() > 0) {
        TStyleEntries none;
        okno->EdytorGetStyleEntry(nullptr, token.StartPos() - 1, none, next);
        EXPECT_EQ(none.Count(), 0);
        EXPECT_EQ(next, token.StartPos());
    }
    TStyleEntries past;
    okno->EdytorGetStyleEntry(nullptr, token.EndPos(), past, next);
    EXPECT_EQ(past.Count(), 0);
    EXPECT_EQ(next, -1);

    // Any other kind of token, or an index that names none, highlights nothing.
    for (const int index : {other, analysis->TagCount(), -7}) {
        // The highlight is set again before each refused index, so -1 shows that a refusal clears
        // the old highlight and does not just leave it in place.
        okno->SetHltToken(identifier);
        okno->SetHltToken(index);
        EXPECT_EQ(okno->HltToken(), -1) << index;
    }

    // Without an analysis there is nothing to highlight.
    TfOkno* plain = document(QStringLiteral("a.txt"), QStringLiteral("abc|"));
    plain->SetHltToken(0);
    EXPECT_EQ(plain->HltToken(), -1);
}

class XmlPathPanel : public DocumentCompletion {
protected:
    // Calls the refresh handler directly, so the number of ticks is exact and does not depend on
    // the clock.
    static void tick(TfOkno* okno, int Times)
    {
        for (int i = 0; i < Times; ++i)
            okno->TimerRefreshTimer();
    }
};

TEST_F(XmlPathPanel, ShowsThePathFourTicksAfterTheCaretStops)
{
    // The caret is inside b, behind c, which is already closed. The path therefore names a and b
    // but not c.
    TfOkno* okno = document(QStringLiteral("a.xml"), QStringLiteral("<?xml version=\"1.0\"?>\n<a>\n <b><c/>|</b>\n</a>\n"));
    ASSERT_EQ(okno->fSyntax, QStringLiteral("xml"));
    okno->EdytorCaretPosChanged(nullptr);
    tick(okno, 3);
    // isHidden reads the panel's own hidden flag, so the result does not depend on whether the
    // windows around it are on the screen.
    EXPECT_TRUE(okno->panelBottom->isHidden());
    tick(okno, 1);
    EXPECT_FALSE(okno->panelBottom->isHidden());
    EXPECT_EQ(okno->panelBottomTXT->text(), QStringLiteral("Ścieżka: <b>a</b> :: <b>b</b>"));

    // The caret moved to the start of the text: the path goes with it on the next settle.
    okno->Edytor->Core()->SetCaretStrPos(0);
    tick(okno, 4);
    EXPECT_EQ(okno->panelBottomTXT->text(), QStringLiteral("Ścieżka: "));

    // Other documents keep the panel hidden.
    TfOkno* page = document(QStringLiteral("a.html"), QStringLiteral("<a>\n <b>|</b>\n</a>\n"));
    page->EdytorCaretPosChanged(nullptr);
    tick(page, 4);
    EXPECT_TRUE(page->panelBottom->isHidden());
}

}  // namespace
