// The CSS provider: the context at the caret in style sheets and style attributes, and
// the selectors, property names and values it offers there.

#include "ProviderTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Result code, Prop and Val of InCSS as one comparable line.
QString CssContextAt(const QString& text, bool inLine)
{
    // Each text gets its own providers, so no row of the table can depend on what an earlier row
    // left behind.
    CompletionProviders p(FixtureProgramFolder());
    TestTextView view(QString(), text);
    QString tag, prop, val;
    const int r = p.CSSParser().InCSS(view, tag, prop, val, inLine, false);
    // The tag output is checked here and not in the returned line: "X" for codes 2 and up, which
    // are the places inside a block, and empty for the selector codes 0 and 1.
    EXPECT_EQ(tag, r >= 2 ? QStringLiteral("X") : QString()) << qPrintable(text);
    return QStringLiteral("%1|%2|%3").arg(r).arg(prop, val);
}

// The providers come from the caller so that several requests can share them. The position passed
// is the same default one each time, so the differing answers come from the caret held by the
// view.
Completion CssCompletion(CompletionProviders& p, const QString& text, bool inLine = false)
{
    Completion c;
    TestTextView view(QString(), text);
    p.CSSParser().GetData(view, c.list, c.display, TCaretPos{}, inLine);
    return c;
}

}  // namespace

// The codes the rows pin down: 0 is outside a block with no selector before a "{" at the caret, 1
// is on a selector that a block follows, 2 is between declarations, 3 is on a property name and 4
// is in a value. Code 2 still reports the declaration before the caret, so "a { color: red; | }"
// gives "2|color|red", while an empty block gives "2||".
TEST(CssProvider, ContextAtTheCaret)
{
    struct Case {
        const char* text;
        bool inLine;
        const char* context;
    };
    const Case cases[] = {
        {"a { color: | }", false, "4|color|"},
        {"a { color:|", false, "4|color|"},
        {"a { color: r|ed; display: none }", false, "4|color|red"},
        {"a { color: red;| }", false, "2|color|red"},
        {"a { color: red; | }", false, "2|color|red"},
        // A value runs to its ";" or the block's end, blanks included.
        {"a { col|or: red }", false, "3|color|red "},
        {"a { |color: red }", false, "3|color|red "},
        {"a { color: red; dis|play: none }", false, "3|display|none "},
        {"a { | }", false, "2||"},
        {"a {|", false, "2||"},
        // Selectors.
        {"|\na { }", false, "0||"},
        {"a { }\n|\n", false, "0||"},
        {"a { }\n|\nb { }", false, "0||"},
        {"#ab| { }", false, "1||"},
        {"div .x|{ }", false, "1||"},
        {"#ab|", false, "0||"},
        {"|", false, "0||"},
        // A style attribute's value is a block of its own: never a selector.
        {"<p style=\"|\">", true, "2||"},
        {"<p style=\"color: r|\">", true, "4|color|r"},
        {"<p style=\"co|lor: red\">", true, "3|color|red"},
        {"<p style=\"color: red; |\">", true, "2|color|red"},
        {"<p style='unterminated: |", true, "4|unterminated|"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CssContextAt(QString::fromUtf8(c.text), c.inLine), QString::fromUtf8(c.context)) << c.text;
}

TEST(CssProvider, BlockAndDescriptionAreSetOnlyWhenAsked)
{
    CompletionProviders p(FixtureProgramFolder());
    TLumCSSParser& css = p.CSSParser();
    QString tag, prop, val;
    // The description is the last part of a selector split at blanks, so "div.main p" gives "p",
    // while "a.x:hover" below has no blank and comes back whole.
    TestTextView view(QString(), QStringLiteral("div.main p {\n  color: red;|\n}\nb { }"));
    EXPECT_EQ(css.InCSS(view, tag, prop, val, false, true), 2);
    EXPECT_EQ(css.lastBlock(), QStringLiteral("{\n  color: red;\n}"));
    EXPECT_EQ(css.lastDesc(), QStringLiteral("p"));
    // The same caret without the request must empty both fields, or a caller could read the block
    // of an earlier call.
    css.InCSS(view, tag, prop, val, false, false);
    EXPECT_TRUE(css.lastBlock().isEmpty() && css.lastDesc().isEmpty());
    css.InCSS(TestTextView(QString(), QStringLiteral("a.x:hover{|}")), tag, prop, val, false, true);
    EXPECT_EQ(css.lastDesc(), QStringLiteral("a.x:hover"));
    // Asking is not enough: past the closing brace there is no block to report, so both stay
    // empty.
    css.InCSS(TestTextView(QString(), QStringLiteral("a {} |")), tag, prop, val, false, true);
    EXPECT_TRUE(css.lastBlock().isEmpty() && css.lastDesc().isEmpty());
}

TEST(CssProvider, OffersPropertiesAndValuesInBlocks)
{
    CompletionProviders p(FixtureProgramFolder());
    const QStringList names{"color", "display"};
    QStringList shownNames;
    for (const QString& n : names)
        shownNames << Shown("właściwość", n);

    // Between declarations the names come with a colon, ready for a value. On an existing name, as
    // in "dis|play: block", they come bare because the colon is already there, and "color" is
    // still offered although "dis" was typed. The display texts carry no colon.
    Completion c = CssCompletion(p, QStringLiteral("a { color: red; | }"));
    EXPECT_EQ(c.list, (QStringList{"color:", "display:"}));
    EXPECT_EQ(c.display, shownNames);
    c = CssCompletion(p, QStringLiteral("a { dis|play: block }"));
    EXPECT_EQ(c.list, names);
    // The property is looked up regardless of case, so "COLOR" finds the values of "color".
    c = CssCompletion(p, QStringLiteral("a { COLOR: | }"));
    EXPECT_EQ(c.list, (QStringList{"[color]", "red", "blue"}));
    EXPECT_EQ(c.display, (QStringList{Shown("wartość", "[color]"), Shown("wartość", "red"), Shown("wartość", "blue")}));
    // A property that the fixture's vocabulary lacks yields an empty list, not the values of
    // another one.
    EXPECT_TRUE(CssCompletion(p, QStringLiteral("a { margin: | }")).list.isEmpty());
}

TEST(CssProvider, OffersSelectorsFromTheDocumentAndTheTagList)
{
    CompletionProviders p(FixtureProgramFolder());
    const QString page = QStringLiteral("<p id=\"top\" class=\"wide\"><b id=\"end\">\n<style>\n");
    // The ids and classes stand in the HTML before the style element, so each request must look
    // beyond the style sheet to find them.
    auto at = [&](const char* tail) { return CssCompletion(p, page + QString::fromUtf8(tail)); };

    // The HTML provider had not scanned yet: the first request has it scan the document.
    const Completion open = at("|\n</style>");
    // The order is ids, classes, then tags, each in the order found. No block follows the caret,
    // so each entry brings its own " {}"; the display texts leave it out.
    EXPECT_EQ(open.list, (QStringList{"#top {}", "#end {}", ".wide {}", "a {}", "img {}", "DIV {}", "style {}"}));
    EXPECT_EQ(open.display, (QStringList{Shown("id", "#top"), Shown("id", "#end"), Shown("class", ".wide"),
                                         Shown("znacznik", "a"), Shown("znacznik", "img"), Shown("znacznik", "DIV"),
                                         Shown("znacznik", "style")}));
    // After a typed "#" only ids are offered, without the mark that is already in the text; "."
    // does the same for classes. Where a block follows, as in "#t| { }", the braces are left out
    // too. The list is not narrowed by the letters typed: "#t" still offers "end".
    EXPECT_EQ(at("#t|\n</style>").list, (QStringList{"top {}", "end {}"}));
    EXPECT_EQ(at("#t| { }").list, (QStringList{"top", "end"}));
    EXPECT_EQ(at("p.w| { }").list, QStringList{"wide"});
    EXPECT_EQ(at("di| { }").list, (QStringList{"#top", "#end", ".wide", "a", "img", "DIV", "style"}));
    // In a style attribute even an empty value offers properties, since no selector can stand
    // there.
    EXPECT_TRUE(CssCompletion(p, QStringLiteral("<p style=\"|\">"), true).list.contains(QStringLiteral("color:")));
}

TEST(CssProvider, MissingVocabulariesOfferOnlyTheDocumentsSelectors)
{
    // The folder does not exist, so there are no property, value or tag lists to read; requests
    // must then answer with an empty list.
    CompletionProviders p(QStringLiteral("/nonexistent/program/"));
    EXPECT_TRUE(CssCompletion(p, QStringLiteral("a { | }")).list.isEmpty());
    EXPECT_TRUE(CssCompletion(p, QStringLiteral("a { color: | }")).list.isEmpty());
    // A fresh document: the ids come from its first scan, which the request starts.
    CompletionProviders fresh(QStringLiteral("/nonexistent/program/"));
    // The id is found without quotes around it, and it is the only entry because the tag list is
    // missing.
    EXPECT_EQ(CssCompletion(fresh, QStringLiteral("<p id=x>|")).list, QStringList{"#x {}"});
}
