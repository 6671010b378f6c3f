// "Szukaj w dokumentacji" from the document's context menu in the real main window: PHP
// documents with a fixture variant whose manual is a local folder, over the recording web view.

#include "app/tests/CompileRig.h"
#include "document/Okno.h"
#include "editor/ecSyntMemo.h"
#include "platform/testing/FakeWebView.h"
#include "workspace/TfPomoc.h"

namespace {

// Runs the documentation command on words in PHP, HTML, CSS and plain text documents and checks
// which page the help panel is sent to. The fixture writes a variants file with one PHP variant
// that names a manual and one that does not, and registers a fake web view that records calls
// instead of loading pages. Tests open a marked text with Document(), trigger the command, then
// read the recorded navigations, which pile up over a whole test. The language at the caret and
// the document's variant decide where a word is looked up.
struct DocumentationSearch : CompileRig {
    QString manual;

    void SetUp() override
    {
        CompileRig::SetUp();
        FakeWebView::Register();
        // The closing slash matters: the variants below join this folder directly to "index.html"
        // and to the searched page.
        manual = dir.filePath(QStringLiteral("podrecznik")) + u'/';
        QFile variants(TWariantyConfigFile::FilePath());
        ASSERT_TRUE(variants.open(QIODevice::WriteOnly));
        // arg() replaces only "%1", since a place marker needs a digit after the percent sign;
        // "%%SEARCH%%" therefore reaches the file untouched for the program to fill in.
        variants.write(QStringLiteral(R"(<?xml version="1.0" encoding="utf-8"?>
<root>
<file lexername="Web::PHP">
  <compiler name="php z dokumentacją">
    <field name="compiler" value="php"/>
    <field name="document" value="%1index.html"/>
    <field name="document_format" value="%1%%SEARCH%%"/>
    <field name="document_url" value="https://www.php.net/manual/pl/"/>
    <field name="document_url_format" value="https://www.php.net/manual/pl/%%SEARCH%%"/>
  </compiler>
  <compiler name="php bez dokumentacji">
    <field name="compiler" value="php"/>
  </compiler>
</file>
</root>
)")
                           .arg(manual)
                           .toUtf8());
    }
    void TearDown() override
    {
        CompileRig::TearDown();
        // The maker is global, so it is cleared to keep the fake view from reaching tests of other
        // fixtures.
        RegisterWebViewMaker(nullptr);
    }

    // Opens the text as a document, the caret (or the selection) where "|" (or between the two
    // "|") stands, and the language at the caret taken as the idle pass would.
    TfOkno* Document(const QString& name, QString text, const QString& variant = {})
    {
        // The text must hold at least one "|". The first is removed before the second is sought,
        // so both offsets fit the cleaned text: "<?php |substr|($s, 1);" gives 6 and 12, a
        // selection of 6 characters from offset 6.
        const qsizetype first = text.indexOf(u'|');
        text.remove(first, 1);
        const qsizetype second = text.indexOf(u'|');
        if (second >= 0)
            text.remove(second, 1);
        TfOkno* okno = variant.isEmpty() ? window->OtworzPlik(Write(name, text.toUtf8())) : Open(Write(name, text.toUtf8()), variant);
        if (!okno)
            return nullptr;
        window->SetActiveDocument(okno);
        TSyntMemoCore* core = okno->Edytor->Core();
        if (second >= 0)
            core->SetSelection(int(first), int(second - first), false);
        else
            core->SetCaretStrPos(int(first));
        okno->fSyntaxLocal = okno->LanguageKeyAt(okno->CaretStrPos());
        return okno;
    }
    // The context menu's item, as its opening leaves it.
    QAction* Item(TfOkno* okno)
    {
        okno->popupEdytorPopup(okno->ContextMenu());
        // Runs after the popup handler, so the visibility and enabled state the tests read belong
        // to the current document and caret.
        window->ActionList->UpdateActions();
        for (QAction* a : okno->popupMenu->actions())
            if (a->text().remove(u'&') == QStringLiteral("Szukaj w dokumentacji"))
                return a;
        return nullptr;
    }
    QStringList Navigations() const
    {
        // Keeps only the file names of recorded "Navigate " calls; mid(9) skips that
        // nine-character prefix. The help panel may not exist yet, which counts as no navigation.
        // The cast relies on SetUp having registered the fake view.
        QStringList out;
        if (window->fPomoc && window->fPomoc->Podglad)
            for (const QString& call : static_cast<FakeWebView*>(window->fPomoc->Podglad)->Calls)
                if (call.startsWith(QStringLiteral("Navigate ")))
                    out << QUrl(call.mid(9)).fileName();
        return out;
    }
    bool PomocShown() const { return window->PCWyniki->currentWidget()->objectName() == QStringLiteral("pgPomoc"); }
};

TEST_F(DocumentationSearch, FunctionUnderTheCaretShowsItsManualPageInTheHelpPanel)
{
    TfOkno* okno = Document(QStringLiteral("a.php"), QStringLiteral("<?php\necho strlen|($s);\n"),
                            QStringLiteral("php z dokumentacją"));
    ASSERT_TRUE(okno);
    ASSERT_EQ(okno->fSyntaxLocal, QStringLiteral("php"));
    QAction* item = Item(okno);
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isVisible());
    ASSERT_TRUE(item->isEnabled());
    item->trigger();

    EXPECT_TRUE(PomocShown());
    ASSERT_TRUE(window->fPomoc);
    EXPECT_EQ(window->fPomoc->URL, manual + QStringLiteral("index.html"));
    EXPECT_EQ(window->fPomoc->URLONLINE, QStringLiteral("https://www.php.net/manual/pl/"));
    // The start page is stored in URL but not navigated to: the only recorded call is the
    // function's page, built by putting "function.strlen.html" in place of the search mark.
    EXPECT_EQ(Navigations(), QStringList{QStringLiteral("function.strlen.html")});
    EXPECT_EQ(window->fPomoc->Podglad->Url(), QUrl::fromLocalFile(manual + QStringLiteral("function.strlen.html")));
}

TEST_F(DocumentationSearch, TheWordComesFromAShortSelectionElseFromTheNameBeforeTheCaret)
{
    // 55 letters and the five characters of " trim" make exactly 60, the first length this test
    // expects to be refused as a selection.
    const QString long60 = QString(55, u'x') + QStringLiteral(" trim");
    struct Row {
        QString text;
        QString page;  // empty: nothing is looked up
    };
    const Row rows[] = {
        {QStringLiteral("<?php str|len($s);"), QStringLiteral("function.strlen.html")},
        {QStringLiteral("<?php $n = array_map|"), QStringLiteral("function.array_map.html")},
        {QStringLiteral("<?php |substr|($s, 1);"), QStringLiteral("function.substr.html")},
        {QStringLiteral("<?php |function.count.html|"), QStringLiteral("function.count.html")},
        // Sixty characters are no name: the name before the caret is taken instead.
        {QStringLiteral("<?php |") + long60 + QStringLiteral("|;"), QStringLiteral("function.trim.html")},
        {QStringLiteral("|<?php strlen();"), QString()},
        {QStringLiteral("<?php strlen(|);"), QString()},
        {QStringLiteral("<?php $zażółć|;"), QString()},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        TfOkno* okno = Document(QStringLiteral("w%1.php").arg(++n), row.text, QStringLiteral("php z dokumentacją"));
        ASSERT_TRUE(okno);
        // Moves away from the help page, so that PomocShown() below reports this row's command and
        // not an earlier one.
        window->PCWyniki->setCurrentWidget(window->PCWyniki->findChild<QWidget*>(QStringLiteral("pgWyniki")));
        const QStringList before = Navigations();
        window->acDokumentacjaExecute();
        // The view keeps its calls across rows; skipping those counted before the command leaves
        // only what this row added.
        const QStringList added = Navigations().mid(before.size());
        EXPECT_EQ(added, row.page.isEmpty() ? QStringList() : QStringList{row.page});
        // With documentation available but no usable word, the command leaves the panel where it
        // was, unlike the next test, where missing documentation still brings up the help page.
        EXPECT_EQ(PomocShown(), !row.page.isEmpty());
    }
}

TEST_F(DocumentationSearch, WithoutDocumentationOnlyThePageShows)
{
    // A plain text has no variants: the menu offers nothing, the command only shows the page.
    TfOkno* text = Document(QStringLiteral("notatka.txt"), QStringLiteral("strlen|"));
    ASSERT_TRUE(text);
    QAction* item = Item(text);
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->isVisible());
    window->acDokumentacjaExecute();
    EXPECT_TRUE(PomocShown());
    ASSERT_TRUE(window->fPomoc);
    EXPECT_TRUE(window->fPomoc->URL.isEmpty());
    EXPECT_TRUE(Navigations().isEmpty());

    // PHP without a chosen variant (its language has none listed), and with a variant naming
    // no documentation.
    TfOkno* bare = Document(QStringLiteral("b.php"), QStringLiteral("<?php strlen|"));
    ASSERT_TRUE(bare);
    TXMLBuffers unlisted;
    // Loading variants for a language the file does not list leaves none chosen, which the
    // negative index confirms.
    bare->fWarianty->LoadWarianty(QStringLiteral("Web::Brak"), unlisted);
    ASSERT_LT(bare->fWarianty->Wariant(), 0);
    window->acDokumentacjaExecute();
    TfOkno* none = Document(QStringLiteral("c.php"), QStringLiteral("<?php strlen|"), QStringLiteral("php bez dokumentacji"));
    ASSERT_TRUE(none);
    EXPECT_FALSE(Item(none)->isVisible());
    window->acDokumentacjaExecute();
    // Still empty after three commands, so neither the missing variant nor the one without
    // document fields set an address.
    EXPECT_TRUE(window->fPomoc->URL.isEmpty());
    EXPECT_TRUE(Navigations().isEmpty());
}

TEST_F(DocumentationSearch, HtmlAndCssWordsGoToTheCompiledCourseOnlyWhenItsTableIsThere)
{
    const QString folder = Folders().programFolder + QStringLiteral("data/sfiles/html/");
    const QString course = QStringLiteral("mk:@MSITStore:") + folder + QStringLiteral("kurs_html.chm::");
    TfOkno* html = Document(QStringLiteral("strona.txt"), QStringLiteral("<a| href>"));
    ASSERT_TRUE(html);
    // The file is plain text, so the language is set by hand; the lookup goes by this field and
    // not by the file's extension.
    html->fSyntaxLocal = QStringLiteral("html");
    window->acDokumentacjaExecute();
    EXPECT_TRUE(PomocShown());
    EXPECT_TRUE(Navigations().isEmpty()) << "no table installed";

    QDir().mkpath(folder);
    // The table maps a word to a page of the course: "a" leads to "znacznik_a.htm". The second
    // table has its section but no entries, so "color" finds no replacement.
    Write(QStringLiteral("help_control1.ini"), "[zamienniki]\na=znacznik_a.htm\n", folder);
    Write(QStringLiteral("help_control4.ini"), "[zamienniki]\n", folder);
    window->acDokumentacjaExecute();
    EXPECT_EQ(window->fPomoc->URL, course + QStringLiteral("index.htm"));
    EXPECT_FALSE(window->fPomoc->URLONLINE.isEmpty());
    // Exactly one navigation in all: the same command run before the tables were written added
    // none, and it needed no new document to notice them.
    ASSERT_EQ(Navigations().size(), 1);
    EXPECT_EQ(static_cast<FakeWebView*>(window->fPomoc->Podglad)->Url(), QUrl(course + QStringLiteral("znacznik_a.htm")));

    // A word the table does not list is the page itself.
    TfOkno* css = Document(QStringLiteral("styl.txt"), QStringLiteral("color|: red;"));
    ASSERT_TRUE(css);
    css->fSyntaxLocal = QStringLiteral("css");
    window->acDokumentacjaExecute();
    EXPECT_EQ(static_cast<FakeWebView*>(window->fPomoc->Podglad)->Url(), QUrl(course + QStringLiteral("color")));
}

}  // namespace
