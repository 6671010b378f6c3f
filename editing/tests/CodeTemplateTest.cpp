// Code templates: the text a template becomes (indent, caret, paste and marker marks), and
// the popup over an editor: direct expansion by name, the list, its search, size and hint,
// and the templates of the shipped PHP lexer at the caret.

#include "editing/popups/ecTemplatePopup.h"
#include "editing/popups/ecTemplateText.h"
#include "editing/popups/ecToolHint.h"
#include "editing/tests/PopupTestSupport.h"
#include "editor/ecMarker.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "platform/Component.h"
#include "engine/ecStringList.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_library.h"
#include "platform/testing/FakeClipboard.h"

#include <QFile>
#include <QFontMetrics>
#include <QStyle>

#include <gtest/gtest.h>

namespace {

// Checks template expansion on two levels: as a plain text conversion with caret and marker
// offsets, then through a popup attached to a shown editor. The popup looks at the word left of
// the caret; a template's name is replaced by its text, otherwise the list opens for a choice by
// keyboard. The fixture shares one editor, one popup, four templates and a hand-driven clock, and
// its tests set text and caret before they trigger the popup. The last two tests load the lexer
// library from disk and expand its templates in PHP and HTML text.
TEST(CodeTemplateText, MarksIndentAndTheTrailingBreak)
{
    // A caret of -1 means no mark was found. Caret and markers are offsets into the finished text,
    // with the marks gone and a break counted as two characters: a, break, two spaces of indent
    // and b put the caret at 1 + 2 + 2 + 1 = 6.
    struct Case {
        const char* name;
        QStringList code;
        bool advanced;
        int indent;
        QString text;
        int caret;
        std::vector<int> markers;
    };
    // The first line gets no indent because it continues the line it is put into. One caret mark
    // is taken out and a second stays as text. Breaks go between lines and not after the last,
    // except that a single empty line becomes one break. The three markers fall at 0, at 3 after
    // the a and its break, and at 4, the end.
    const Case cases[] = {
        {"later lines indented", {"if {", "x", "}"}, false, 4, "if {\r\n    x\r\n    }", -1, {}},
        {"bar marks the caret", {"a|b|c"}, false, 0, "ab|c", 1, {}},
        {"no bar", {"abc"}, false, 0, "abc", -1, {}},
        {"one empty line", {""}, false, 0, "\r\n", -1, {}},
        {"second caret stays", {"x<caret>y<CARET>z"}, true, 0, "xy<CARET>z", 1, {}},
        {"paste counts before caret", {"<paste>-<Caret>"}, true, 0, "ABC-", 4, {}},
        {"caret at the very end", {"a", "b<caret>"}, true, 2, "a\r\n  b", 6, {}},
        {"markers in order", {"<marker>a", "<MARKER>b<marker>"}, true, 0, "a\r\nb", -1, {0, 3, 4}},
        {"bar is text when advanced", {"a|b"}, true, 0, "a|b", -1, {}},
        {"no marks in plain", {"<caret>"}, false, 0, "<caret>", -1, {}},
        {"unknown tag", {"<care>t<caret"}, true, 0, "<care>t<caret", -1, {}},
    };
    for (const Case& c : cases) {
        const TTemplateText t = ExpandTemplateText(c.code, c.advanced, c.indent, QStringLiteral("ABC"), QStringLiteral("\r\n"));
        EXPECT_EQ(t.Text, c.text) << c.name;
        EXPECT_EQ(t.CaretOffset, c.caret) << c.name;
        EXPECT_EQ(t.Markers, c.markers) << c.name;
    }
    // Marks inside the pasted text are not marks.
    const TTemplateText pasted = ExpandTemplateText({"[<paste>]<caret>"}, true, 0, QStringLiteral("<caret>"), QStringLiteral("\r\n"));
    EXPECT_EQ(pasted.Text, QStringLiteral("[<caret>]"));
    // The pasted tag stays as seven characters of text between two brackets, so the real caret
    // lands at 1 + 7 + 1 = 9.
    EXPECT_EQ(pasted.CaretOffset, 9);
}

TEST(CodeTemplateText, TenThousandLinesWithTheCaretAtTheEnd)
{
    QStringList code;
    for (int i = 0; i < 10000; ++i)
        code << QStringLiteral("line %1;").arg(i);
    code.last() += QStringLiteral("<caret>");
    const TTemplateText t = ExpandTemplateText(code, true, 3, QString(), QStringLiteral("\r\n"));
    EXPECT_EQ(t.CaretOffset, int(t.Text.size()));
    EXPECT_TRUE(t.Text.endsWith(QStringLiteral("   line 9999;")));
    EXPECT_EQ(t.Text.count(QStringLiteral("\r\n")), 9999);
}

// The popup is declared after the editor, so it is destroyed while the editor still exists.
// Unsorted lists show the templates in the order they are added here, and tests count on that
// order and on there being four.
struct CodeTemplate : ::testing::Test {
    ShownEditor editor;
    TTemplatePopup popup;
    // Stands still unless a test moves it, so pauses between keys are exact and do not depend on
    // the speed of the run.
    qint64 ticks = 100000;

    CodeTemplate()
    {
        popup.SetSyntMemo(editor.memo);
        popup.SetTickSource([this] { return ticks; });
        Add("for", "for loop", {"for (|;;) {", "}"});
        Add("fn", "function", {"function <caret>()", "{", "    <paste>", "}"}, true);
        Add("forin", "for in", {"for (k in o) {", "}"});
        Add("wh", "while", {"while (|) {}"});
    }
    void Add(const char* name, const char* desc, QStringList code, bool advanced = false)
    {
        TCodeTemplate* t = popup.Templates()->Add();
        t->SetName(QString::fromUtf8(name));
        t->SetDescription(QString::fromUtf8(desc));
        t->Code()->SetStrings(code);
        t->SetAdvanced(advanced);
    }
    TSyntMemoCore* Core() const { return editor.memo->Core(); }
    // The caret is an offset into the whole text, breaks included, not a column.
    void SetText(const QString& text, int caret)
    {
        editor.memo->SetText(text);
        Core()->SetCaretStrPos(caret);
    }
    QStringList Entries() const
    {
        QStringList names;
        for (int i = 0; i < popup.EntryCount(); ++i)
            names << popup.EntryText(i);
        return names;
    }
};

TEST_F(CodeTemplate, TheCommandExpandsTheNameLeftOfTheCaret)
{
    FakeClipboard clipboard;
    clipboard.Put({{QStringLiteral("text/plain"), QByteArray("return 1;")}});
    struct Case {
        const char* text;
        int caret;
        const char* expected;
        int expectedCaret;
        bool listOpen;
    };
    // Names match in either letter case and the typed word is replaced: FOR at column 4 gives a
    // second line indented by 4. The bar stood after five characters, so the caret is at 4 + 5 =
    // 9. Text right of the caret stays, as the semicolon after Fn shows.
    const Case cases[] = {
        {"    FOR", 7, "    for (;;) {\r\n    }", 9, false},
        {"Fn;", 2, "function ()\r\n{\r\n    return 1;\r\n};", 9, false},
        {"wh", 2, "while () {}", 7, false},
        // A word character right of the caret: no expansion, the list opens.
        {"forx", 3, "forx", 3, true},
        // A word that names no template is left selected and the list opens.
        {"fo", 2, "fo", 2, true},
    };
    for (const Case& c : cases) {
        // The fourth row leaves the list open; the fifth has to start with it closed.
        popup.CloseUp(false);
        SetText(QString::fromUtf8(c.text), c.caret);
        bool handled = false;
        popup.BeforeExecute(701, nullptr, handled);
        // The command counts as handled even when nothing expands and the list opens instead.
        EXPECT_TRUE(handled);
        EXPECT_EQ(Core()->Text(), QString::fromUtf8(c.expected)) << c.text;
        EXPECT_EQ(Core()->CaretStrPos(), c.expectedCaret) << c.text;
        EXPECT_EQ(popup.Visible(), c.listOpen) << c.text;
        if (c.listOpen)
            EXPECT_EQ(popup.EntryCount(), 4) << c.text;
    }
    // Reads the selection left by the last row, so the fo row has to stay last.
    EXPECT_EQ(Core()->SelText(), QStringLiteral("fo"));
}

TEST_F(CodeTemplate, InsertionPadsVirtualSpaceAndPlacesMarkersAndTheCaret)
{
    // The option has to be off for the caret to stand at column 5 of a line with two characters.
    Core()->SetOptions(Core()->Options() & ~TSyntaxMemoOptions(soKeepCaretInText));
    TCodeTemplate* t = popup.Templates()->Add();
    t->Code()->SetStrings({"<marker>f(<caret>, <marker>)", "<marker>"});
    t->SetAdvanced(true);
    QString seenText;
    int seenCaret = -2;
    // The handler gets the text with marks removed and later lines indented, but without the three
    // padding spaces. The caret comes as a position in the editor's text, not in the template: 5
    // for the insertion point plus 2 for the f and its bracket is 7.
    popup.OnBeforeInsertTemplate = [&](QObject*, QString& text, int& caret) {
        seenText = text;
        seenCaret = caret;
    };
    SetText(QStringLiteral("ab"), 0);
    Core()->SetCaretPos(TCaretPos{5, 0});
    ASSERT_EQ(Core()->CaretPos(), (TCaretPos{5, 0}));
    popup.InsertTemplate(t);
    // The line is padded up to the caret; later lines are indented to its column.
    EXPECT_EQ(Core()->Text(), QStringLiteral("ab   f(, )\r\n     "));
    EXPECT_EQ(seenText, QStringLiteral("f(, )\r\n     "));
    EXPECT_EQ(seenCaret, 7);
    EXPECT_EQ(Core()->CaretStrPos(), 7);
    // Also counted in the editor's text: f is at 5 and the closing bracket at 9, the break takes
    // 10 and 11 and the indent 12 to 16, so the marker on the second line is at 17.
    EXPECT_EQ(popup.InsertedMarkers(), (std::vector<int>{5, 9, 17}));
    // The editor's markers are made last to first: the template's first is the newest.
    ASSERT_EQ(Core()->Markers().size(), 3u);
    EXPECT_EQ(Core()->Markers().back()->Position(), TextPos(5));
    EXPECT_EQ(Core()->Markers().front()->Position(), TextPos(17));
    // A caret the handler clears leaves the caret after the text.
    popup.OnBeforeInsertTemplate = [](QObject*, QString& text, int& caret) {
        text = QStringLiteral("xyz");
        caret = -1;
    };
    SetText(QStringLiteral("ab"), 1);
    popup.InsertTemplate(t);
    // What the handler writes through its references is what goes in: three characters at position
    // 1 put the caret at 4.
    EXPECT_EQ(Core()->Text(), QStringLiteral("axyzb"));
    EXPECT_EQ(Core()->CaretStrPos(), 4);
    popup.InsertTemplate(nullptr);
    EXPECT_EQ(Core()->Text(), QStringLiteral("axyzb"));
}

TEST_F(CodeTemplate, ALongTemplateGoesInWholeAndAReadOnlyEditorKeepsItsText)
{
    TCodeTemplate* big = popup.Templates()->Add();
    QStringList code;
    for (int i = 0; i < 10000; ++i)
        code << QStringLiteral("line %1;").arg(i);
    code.last() += QStringLiteral("<caret>");
    big->Code()->SetStrings(code);
    big->SetAdvanced(true);
    SetText(QStringLiteral("x"), 1);
    popup.InsertTemplate(big);
    EXPECT_EQ(Core()->LineCount(), 10000);
    // The insertion point is column 1, after the x, so later lines get one space. The first
    // template line joins the x and no break follows the last, which keeps the count at 10000.
    EXPECT_EQ(Core()->Lines()->Strings(9999), QStringLiteral(" line 9999;"));
    EXPECT_EQ(Core()->CaretStrPos(), Core()->TextLength());

    SetText(QStringLiteral("wh"), 2);
    Core()->SetReadOnly(true);
    bool handled = false;
    popup.BeforeExecute(701, nullptr, handled);
    // In a writable editor wh would expand; here the command still reports itself handled, but
    // text and caret stay.
    EXPECT_TRUE(handled);
    EXPECT_EQ(Core()->Text(), QStringLiteral("wh"));
    EXPECT_EQ(Core()->CaretStrPos(), 2);
    EXPECT_TRUE(popup.InsertedMarkers().empty());
}

TEST_F(CodeTemplate, FilteredListShowsAllWhenNothingMatchesAndReplacesTheWord)
{
    // Cuts the list down to names that match the word left of the caret. When none does, as with
    // zz below, the four templates are listed in full.
    popup.SetOptions(popup.Options() | ctFiltered);
    SetText(QStringLiteral("a fo b"), 4);
    popup.Execute();
    ASSERT_TRUE(popup.Visible());
    EXPECT_EQ(Entries(), (QStringList{"for", "forin"}));
    popup.CloseUp(false);

    SetText(QStringLiteral("a zz b"), 4);
    popup.Execute();
    ASSERT_TRUE(popup.Visible());
    EXPECT_EQ(Entries(), (QStringList{"for", "fn", "forin", "wh"}));
    // End selects the last entry, wh, and Return puts it in place of zz. The word began at 2 and
    // the bar followed seven characters, so the caret ends at 9.
    QTest::keyClick(editor.memo, Qt::Key_End);
    QTest::keyClick(editor.memo, Qt::Key_Return);
    EXPECT_FALSE(popup.Visible());
    EXPECT_EQ(Core()->Text(), QStringLiteral("a while () {} b"));
    EXPECT_EQ(Core()->CaretStrPos(), 9);
}

TEST_F(CodeTemplate, NoTemplatesOrNoDisplayKeepsTheListClosed)
{
    struct Case {
        TCodeTemplateOptions options;
        bool open;
    };
    // The list stays closed when the popup is disabled, when neither column may be shown, and when
    // the fixture's own templates are left out with no other source to fill it.
    const Case cases[] = {
        {TTemplatePopup::DefaultOptions, true},
        {TTemplatePopup::DefaultOptions | ctDisablePopup, false},
        {TTemplatePopup::DefaultOptions & ~TCodeTemplateOptions(ctDisplayShortCut | ctDisplayDesc), false},
        {TTemplatePopup::DefaultOptions & ~TCodeTemplateOptions(ctIncludeOwn), false},
    };
    for (const Case& c : cases) {
        popup.CloseUp(false);
        popup.SetOptions(c.options);
        // The caret follows a space, so there is no word to expand and the options alone decide.
        SetText(QStringLiteral("x "), 2);
        EXPECT_TRUE(popup.Execute());
        EXPECT_EQ(popup.Visible(), c.open) << c.options.toInt();
    }
}

TEST_F(CodeTemplate, IncrementalSearchRestartsAfterAPause)
{
    popup.SetSortType(ctsName);
    SetText(QString(), 0);
    popup.Execute();
    ASSERT_TRUE(popup.Visible());
    EXPECT_EQ(Entries(), (QStringList{"fn", "for", "forin", "wh"}));
    // Cleared so that the empty record checked below speaks for the typed letters and not for
    // earlier keys.
    editor.recorder.keys.clear();
    QTest::keyClicks(editor.memo, QStringLiteral("fori"));
    EXPECT_EQ(popup.SearchText(), QStringLiteral("fori"));
    EXPECT_EQ(popup.ListBox()->ItemIndex(), 2);
    // No typed character reaches the editor.
    EXPECT_TRUE(editor.recorder.keys.empty());
    // A gap of exactly SearchPause still extends the search text. One tick more starts it afresh,
    // so W replaces forin instead of being added to it, and finds wh in spite of its case.
    ticks += TTemplatePopup::SearchPause;
    QTest::keyClick(editor.memo, 'n');
    EXPECT_EQ(popup.SearchText(), QStringLiteral("forin"));
    ticks += TTemplatePopup::SearchPause + 1;
    QTest::keyClick(editor.memo, 'W');
    EXPECT_EQ(popup.SearchText(), QStringLiteral("W"));
    EXPECT_EQ(popup.ListBox()->ItemIndex(), 3);
    QTest::keyClick(editor.memo, Qt::Key_Backspace);
    EXPECT_TRUE(popup.SearchText().isEmpty());
    EXPECT_TRUE(popup.Visible());
    // The search text stops growing at its limit.
    for (int i = 0; i < 40; ++i)
        popup.SearchKey(QLatin1Char('x'));
    // The clock does not move between the forty keys, so no pause resets the text; the check needs
    // SearchLimit to be at most 40.
    EXPECT_EQ(popup.SearchText().size(), TTemplatePopup::SearchLimit);
    QTest::keyClick(editor.memo, Qt::Key_Escape);
    EXPECT_FALSE(popup.Visible());
}

TEST_F(CodeTemplate, SizeSortingAndTheCodeHint)
{
    std::vector<QString> hints;
    popup.OnCodeHint = [&](const QString& code) { hints.push_back(code); };
    popup.SetSortType(ctsDescription);
    SetText(QString(), 0);
    popup.Execute();
    ASSERT_TRUE(popup.Visible());
    EXPECT_EQ(Entries(), (QStringList{"for in", "for loop", "function", "while"}));
    const QSize size = popup.CalcPopupSize(1000);
    QFont bold = popup.ListBox()->font();
    bold.setBold(true);
    const QFontMetrics regular(popup.ListBox()->font()), boldMetrics(bold);
    int width = 0;
    // Pairs hold description and name. The first is measured in the regular font and the second in
    // bold, and the widest sum sets the width.
    for (const char* pair : {"for in|forin", "for loop|for", "function|fn", "while|wh"}) {
        const QStringList parts = QString::fromUtf8(pair).split('|');
        width = std::max(width, regular.horizontalAdvance(parts[0]) + boldMetrics.horizontalAdvance(parts[1]));
    }
    EXPECT_EQ(size, QSize(width + 15, 4 * popup.ListBox()->ItemHeight()));
    ASSERT_FALSE(hints.empty());
    // The first entry by description is the one named forin. The hint carries the code with a
    // break after its last line, and further down with the bar still in it, unlike the text an
    // insertion makes.
    EXPECT_EQ(hints.back(), QStringLiteral("for (k in o) {\r\n}\r\n"));
    // An active tool hint beside the list shows the selected template's code.
    popup.ToolHint()->SetActive(true);
    QTest::keyClick(editor.memo, Qt::Key_Down);
    EXPECT_EQ(popup.CurrentTemplate()->Name(), QStringLiteral("for"));
    EXPECT_EQ(hints.back(), QStringLiteral("for (|;;) {\r\n}\r\n"));
    EXPECT_EQ(popup.ToolHint()->Text(), hints.back());
    // More entries than rows: eight rows and room for the scroll bar.
    popup.CloseUp(false);
    for (int i = 0; i < 10; ++i)
        Add("z", "z", {"z"});
    popup.SetOptions(popup.Options() & ~TCodeTemplateOptions(ctDisplayDesc));
    const QSize many = popup.CalcPopupSize(1000);
    const int bar = popup.ListBox()->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, popup.ListBox());
    EXPECT_EQ(many.height(), 8 * popup.ListBox()->ItemHeight());
    // Without descriptions one column is left, so the width is the widest bold name plus the
    // scroll bar, and the 15 added above is gone.
    EXPECT_EQ(many.width(), boldMetrics.horizontalAdvance(QStringLiteral("forin")) + bar);
}

TEST_F(CodeTemplate, AnExternalSourceOffersItsTemplatesUntilItGoes)
{
    // Has no owner, because the test deletes it while the popup still uses it.
    auto* outside = new TSyntAnalyzer(nullptr);
    TCodeTemplate* t = outside->CodeTemplates()->Add();
    t->SetName(QStringLiteral("ext"));
    t->Code()->SetStrings({"external"});
    popup.SetExternSource(outside);
    SetText(QStringLiteral("EXT"), 3);
    popup.Execute();
    EXPECT_EQ(Core()->Text(), QStringLiteral("external"));
    SetText(QString(), 0);
    popup.Execute();
    ASSERT_TRUE(popup.Visible());
    EXPECT_EQ(popup.EntryCount(), 5);
    // The list is open at this moment and holds an entry from this source, so the popup has to
    // close it and drop its pointer, or both would refer to a deleted object.
    delete outside;
    EXPECT_FALSE(popup.Visible());
    EXPECT_EQ(popup.ExternSource(), nullptr);
}

TEST_F(CodeTemplate, TheMainWindowSlotFollowsTheEditorByProperty)
{
    ShownEditor other;
    QObject* tool = &popup;
    EXPECT_TRUE(tool->setProperty("SyntMemo", QVariant::fromValue<QObject*>(other.memo)));
    EXPECT_EQ(popup.SyntMemo(), other.memo);
    // Detaches the popup again before other, a local of this test, is destroyed; the fixture's
    // popup outlives it.
    EXPECT_TRUE(tool->setProperty("SyntMemo", QVariant::fromValue<QObject*>(nullptr)));
    EXPECT_EQ(popup.SyntMemo(), nullptr);
}

TEST(CodeTemplateLexer, TheShippedPhpLexerExpandsItsTemplateAtTheCaret)
{
    TComponent owner;
    RegisterLexerClasses();
    auto* lib = new TSyntaxManager(&owner);
    lib->LoadFromFile(QStringLiteral(TALDRIX_SOURCE_DIR "/data/LexLib.lxl"));
    TSyntAnalyzer* lexer = lib->AnalyzerForFile(QStringLiteral("loop.php"));
    ASSERT_NE(lexer, nullptr);
    QFile fixture(QStringLiteral(TALDRIX_SOURCE_DIR "/editing/tests/data/templates/loop.php"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    ShownEditor editor;
    editor.memo->SetSyntaxAnalyzer(lexer);
    editor.memo->SetText(QString::fromUtf8(fixture.readAll()));
    editor.memo->Core()->SyntObj()->CompleteAnalysis();
    TTemplatePopup popup;
    popup.SetSyntMemo(editor.memo);
    TSyntMemoCore* core = editor.memo->Core();
    // Column first, then line, both counted from zero: this is column 11 of the line read back
    // below as Strings(3).
    core->SetCaretPos(TCaretPos{11, 3});
    popup.Execute();
    EXPECT_EQ(core->Lines()->Strings(3), QStringLiteral("    foreach ($items as $key => $value) {"));
    EXPECT_EQ(core->Lines()->Strings(4), QStringLiteral("        "));
    EXPECT_EQ(core->Lines()->Strings(5), QStringLiteral("    }"));
    // Without the lexer's templates there is nothing to expand.
    core->SetCaretPos(TCaretPos{0, 1});
    // This popup has no templates of its own and no external source, so with the lexer's left out
    // nothing remains to list.
    popup.SetOptions(popup.Options() & ~TCodeTemplateOptions(ctIncludeLexer));
    popup.Execute();
    EXPECT_FALSE(popup.Visible());
}

TEST(CodeTemplateLexer, EveryShippedTemplatePutsTheCaretInsideWhatItMakes)
{
    TComponent owner;
    RegisterLexerClasses();
    auto* lib = new TSyntaxManager(&owner);
    lib->LoadFromFile(QStringLiteral(TALDRIX_SOURCE_DIR "/data/LexLib.lxl"));
    int templates = 0;
    for (int i = 0; i < lib->AnalyzerCount(); ++i) {
        const TCodeTemplates* list = lib->Items(i)->CodeTemplates();
        for (int k = 0; list && k < list->Count(); ++k) {
            const TCodeTemplate* t = list->Items(k);
            const QString code = t->Code()->Text();
            SCOPED_TRACE((lib->Items(i)->LexerName() + u':' + t->Name()).toStdString());
            // A bar is ordinary text in an advanced template and a caret tag is ordinary text in a
            // plain one, so the mark has to fit the template's mode. Without it the expansion
            // yields no caret offset.
            EXPECT_TRUE(t->Advanced() ? code.contains(QStringLiteral("<caret>"), Qt::CaseInsensitive)
                                      : code.contains(u'|'))
                << "the caret would land after the template's last line";
            ++templates;
        }
    }
    // Keeps the loop from passing without having checked a single template.
    EXPECT_GT(templates, 0);

    // "ul" in an HTML document: the caret waits inside the list item.
    TSyntAnalyzer* html = lib->AnalyzerForFile(QStringLiteral("strona.html"));
    ASSERT_NE(html, nullptr);
    ShownEditor editor;
    editor.memo->SetSyntaxAnalyzer(html);
    editor.memo->SetText(QStringLiteral("<body>\n  ul\n</body>"));
    editor.memo->Core()->SyntObj()->CompleteAnalysis();
    TTemplatePopup popup;
    popup.SetSyntMemo(editor.memo);
    TSyntMemoCore* core = editor.memo->Core();
    core->SetCaretPos(TCaretPos{4, 1});
    popup.Execute();
    EXPECT_EQ(core->Lines()->Strings(2), QStringLiteral("    <li></li>"));
    // The item line starts with four spaces and its opening tag takes four more characters, so the
    // caret is at column 8, between the two tags.
    EXPECT_EQ(core->CaretPos(), (TCaretPos{8, 2}));
}

}  // namespace
