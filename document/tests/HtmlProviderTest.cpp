// The HTML provider: the tag context at the caret, attribute values in tag texts, the ids
// and classes it collects, and what it offers (or hands over) at each place.

#include "ProviderTestSupport.h"

#include "engine/ecMemoStrings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// "in" or "out", then Tag, Prop and Val, as one comparable line.
QString ContextAt(const QString& fileName, const QString& text, QString* lastTag = nullptr)
{
    CompletionProviders p(FixtureProgramFolder());
    TestTextView view(fileName, text);
    QString tag, prop, val;
    const bool in = p.HTMLParser().InTag(view, tag, prop, val);
    if (lastTag)
        *lastTag = p.HTMLParser().lastTag();
    return QStringLiteral("%1|%2|%3|%4").arg(in ? "in" : "out", tag, prop, val);
}

QStringList Tags(bool bare)
{
    const QStringList names{"a", "img", "DIV", "style"};
    QStringList out;
    for (const QString& n : names)
        out << (bare ? n : u'<' + n + u'>');
    return out;
}

}  // namespace

TEST(HtmlProvider, TagContextAtTheCaret)
{
    struct Case {
        const char* text;
        const char* context;
    };
    const Case cases[] = {
        // Inside a tag with nothing or only a name: no Tag, all tags offered bare.
        {"<|>", "in|||"},
        {"<di|v>", "in|||"},
        {"x <di|v", "in|||"},
        // At the text's end the name is complete, as before a line break.
        {"x <div|", "in|div||"},
        {"<div|\n>", "in|div||"},
        {"<div\n|>", "in|div||"},
        // "<" that cannot begin a tag: outside, nothing named.
        {"<|\nabc", "out|||"},
        {"a < |b", "out|||"},
        {"abc<|", "out|||"},
        {"</a|>", "out|||"},
        {"|", "out|||"},
        {"|text", "out|||"},
        // In text after a tag: that tag's name after "<".
        {"<p>te|xt", "out|<p||"},
        {"<style>|p {}", "out|<style||"},
        {"<style type=\"text/css\">\n|", "out|<style||"},
        // Attribute names and values.
        {"<img |>", "in|img||"},
        {"<a href=\"x|yz\">", "in|a|href|"},
        {"<a hr|ef=\"xyz\">", "in|a||xyz"},
        {"<a href=\"xyz\" |>", "in|a||"},
        {"<a href=|>", "in|a|href|"},
        {"<a href='|' title=\"t\">", "in|a|href|"},
        {"<a href=\"\" |title>", "in|a||"},
        {"<A HREF=\"x|\">", "in|A|HREF|"},
        // An unterminated value or tag runs to the text's end.
        {"<a href=\"abc|", "in|a|href|"},
        {"<a href=\"abc\" target=_b|", "in|a|target|"},
        // The attribute after an unquoted value, or after a quote with no blank, keeps
        // its first letter.
        {"<p x=1 style=\"co|\">", "in|p|style|"},
        {"<a href=\"x\"title=\"|\">", "in|a|title|"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContextAt(QStringLiteral("page.html"), QString::fromUtf8(c.text)), QString::fromUtf8(c.context))
            << c.text;
}

TEST(HtmlProvider, LastTagHoldsTheTagTextUnderTheCaretOnly)
{
    QString last;
    ContextAt(QStringLiteral("page.html"), QStringLiteral("<p>x</p><img src=\"a|.png\" alt=b>rest"), &last);
    EXPECT_EQ(last, QStringLiteral("<img src=\"a.png\" alt=b>"));
    ContextAt(QStringLiteral("page.html"), QStringLiteral("<img src=a><p>te|xt"), &last);
    EXPECT_EQ(last, QString());
}

TEST(HtmlProvider, GetPropReadsWholeAttributeNames)
{
    struct Case {
        const char* tag;
        const char* prop;
        const char* value;
    };
    const Case cases[] = {
        {"<img src='a.png' alt=Photo>", "src", "a.png"},
        {"<img src='a.png' alt=Photo>", "alt", "Photo"},
        {"<IMG SRC=\"b.gif\"/>", "src", "b.gif"},
        {"<img src=\"a b.png\">", "src", "a b.png"},
        {"<img src=\"\">", "src", ""},
        {"<input disabled>", "disabled", "disabled"},
        {"<input disabled value=1>", "disabled", "disabled"},
        {"<img>", "src", ""},
        {"", "src", ""},
        // A name inside a longer name or inside a value is no match.
        {"<td bgcolor=\"red\" color=blue>", "color", "blue"},
        {"<font bgcolor=red>", "color", ""},
        {"<img alt=\"a color b\" src=x.png>", "color", ""},
        {"<img alt=\"src=bad\" src=good.png>", "src", "good.png"},
        // Unterminated values run to the end.
        {"<img src=\"a.png", "src", "a.png"},
        {"<img alt='it \"quoted\"' src=x>", "src", "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TLumHTMLParser::getProp(QString::fromUtf8(c.tag), QString::fromUtf8(c.prop)),
                  QString::fromUtf8(c.value))
            << c.tag << " / " << c.prop;
}

TEST(HtmlProvider, ParseCollectsIdsAndClassesOutsideCommentsAndData)
{
    CompletionProviders p(FixtureProgramFolder());
    TestTextView view(QStringLiteral("page.html"),
                      QStringLiteral("<?xml id=\"decl\"?><div id=\"main\" class=\"a b\">"
                                     "<p ID=\"caps\" id='x' class=>"
                                     "<!-- <p id=\"commented\"> --><p id=late>"
                                     "<![CDATA[<p id=\"data\">]]><p id=MAIN class=\"\">"
                                     "</p id=\"closing\"><br id=\"\"/>"
                                     "<p id=\"open class=\"c\"><b id=last>"));
    p.HTMLParser().Parse(view);
    EXPECT_EQ(p.HTMLParser().ListaID(), (QStringList{"main", "x", "late", "open class=", "last"}));
    EXPECT_EQ(p.HTMLParser().ListaCLASS(), (QStringList{"a b"}));
    EXPECT_FALSE(p.HTMLParser().FirstRun());
}

TEST(HtmlProvider, UnterminatedCommentsAndDataHideTheRest)
{
    for (const char* text : {"<!-- <p id=a>", "<![CDATA[ <p id=a>", "<p id=a"}) {
        CompletionProviders p(FixtureProgramFolder());
        TestTextView view(QStringLiteral("page.html"), QString::fromUtf8(text));
        p.HTMLParser().Parse(view);
        EXPECT_TRUE(p.HTMLParser().ListaID().isEmpty()) << text;
    }
}

TEST(HtmlProvider, LaterScansCoverTheChangesAndTheTagsAroundThem)
{
    CompletionProviders p(FixtureProgramFolder());
    TLumHTMLParser& html = p.HTMLParser();
    TestTextView view(QStringLiteral("page.html"),
                      QStringLiteral("<div class=\"one two three four five six\" data-x=\"1\">\n<p>text</p>\n"));
    html.Parse(view);
    EXPECT_EQ(html.ListaCLASS(), QStringList{"one two three four five six"});

    auto insert = [&](const QString& s, int pos) {
        view.Source().Lines()->InsertTxt(s, pos);
        html.Change(pos, int(s.size()), 0);
        html.Parse(view);
    };
    // Typed near the end of a long tag: its "<" lies far before the change.
    const int beforeEnd = int(view.Lines().Text().indexOf(u'>'));
    insert(QStringLiteral(" id=\"late\""), beforeEnd);
    EXPECT_EQ(html.ListaID(), QStringList{"late"});
    // Typed at the start of a long tag: its ">" lies far after the change.
    insert(QStringLiteral("id=\"early\" "), 5);
    EXPECT_EQ(html.ListaID(), (QStringList{"late", "early"}));

    // Without a change the window is empty; removed values stay offered.
    view.Source().Lines()->SetTextStr(QStringLiteral("<p id=\"unseen\">"));
    html.Parse(view);
    EXPECT_EQ(html.ListaID(), (QStringList{"late", "early"}));
    // A whole new text reported as one change is scanned whole.
    html.Change(-1, 0, 0);
    html.Parse(view);
    EXPECT_EQ(html.ListaID(), (QStringList{"late", "early", "unseen"}));
}

TEST(HtmlProvider, OffersTagsAttributesAndValuesByPlace)
{
    CompletionProviders p(FixtureProgramFolder());
    struct Case {
        const char* text;
        QStringList list;
        QStringList display;
    };
    auto shown = [](const char* kind, const QStringList& names) {
        QStringList out;
        for (const QString& n : names)
            out << Shown(kind, n);
        return out;
    };
    const QStringList attrsOfA{"href", "target", "style"};
    const Case cases[] = {
        {"|", Tags(false), shown("znacznik", Tags(true))},
        {"text <|\n", Tags(false), shown("znacznik", Tags(true))},
        {"<|>", Tags(true), shown("znacznik", Tags(true))},
        {"<a|>", Tags(true), shown("znacznik", Tags(true))},
        {"<a |>", {"href=\"\"", "target=\"\"", "style=\"\""}, shown("atrybut", attrsOfA)},
        {"<a|\n>", {"href=\"\"", "target=\"\"", "style=\"\""}, shown("atrybut", attrsOfA)},
        {"<a hr|ef=\"x\">", attrsOfA, shown("atrybut", attrsOfA)},
        // Section and key names match without case; empty values are dropped.
        {"<A TARGET=\"|\">", {"_blank", "_self", "_top"}, shown("wartość", {"_blank", "_self", "_top"})},
        {"<div id=\"|\">", {}, {}},
        {"<p>te|xt", {}, {}},
        {"<unknown |>", {}, {}},
    };
    for (const Case& c : cases) {
        const Completion got = HtmlCompletion(p, TestTextView(QStringLiteral("page.html"), QString::fromUtf8(c.text)));
        EXPECT_EQ(got.list, c.list) << c.text;
        EXPECT_EQ(got.display, c.display) << c.text;
    }
}

TEST(HtmlProvider, HandsOverByTheLanguageOfTheLexerAtTheCaret)
{
    CompletionProviders p(FixtureProgramFolder());
    QString tag, prop, val;
    struct Case {
        const char* file;
        const char* text;
        bool inTag;
        const char* tag;
    };
    const Case cases[] = {
        {"page.php", "<p><?php $x|; ?></p>", false, "<?php"},
        {"page.php", "<?php\necho 1;|\n", false, "<?php"},
        {"page.html", "<script>var a|;</script>", false, "<javascript>"},
        {"page.php", "<?php echo 1; ?>\n<a |>", true, "a"},
    };
    for (const Case& c : cases) {
        TestTextView view(QString::fromUtf8(c.file), QString::fromUtf8(c.text));
        EXPECT_EQ(p.HTMLParser().InTag(view, tag, prop, val), c.inTag) << c.text;
        EXPECT_EQ(tag, QString::fromUtf8(c.tag)) << c.text;
    }
    // PHP code goes to the PHP provider: the document's variable is offered, not the tags.
    TestTextView php(QStringLiteral("page.php"), "<p><?php $x = 1; $x|; ?></p>");
    Completion phpNames;
    p.GetData(php.LanguageKeyAt(php.CaretStrPos()), php, phpNames.list, phpNames.display, TCaretPos{});
    EXPECT_EQ(phpNames.list, (QStringList{"$x"}));
    // Inside a script of a PHP page nothing is offered, not the tags either.
    TestTextView script(QStringLiteral("page.php"), "<script>x|;</script>");
    QStringList list{"stale"}, display{"stale"};
    p.GetData(script.LanguageKeyAt(script.CaretStrPos()), script, list, display, TCaretPos{});
    EXPECT_TRUE(list.isEmpty() && display.isEmpty());

    // A style attribute's value goes to the CSS provider in inline mode; a style region
    // reaches it through its own key.
    const Completion names = HtmlCompletion(p, TestTextView(QStringLiteral("page.html"), "<a style=\"co|\">"));
    EXPECT_EQ(names.list, (QStringList{"color:", "display:"}));
    const Completion values =
        HtmlCompletion(p, TestTextView(QStringLiteral("page.php"), "<?php ?><a style=\"color: |\">"));
    EXPECT_EQ(values.list, (QStringList{"[color]", "red", "blue"}));
    TestTextView region(QStringLiteral("page.html"), "<style>\np { display: | }\n</style>");
    ASSERT_EQ(region.LanguageKeyAt(region.CaretStrPos()), QStringLiteral("css"));
    Completion css;
    p.GetData(region.LanguageKeyAt(region.CaretStrPos()), region, css.list, css.display, TCaretPos{});
    EXPECT_EQ(css.list, (QStringList{"block", "none"}));
    // Keys without a provider clear the lists.
    css.list = QStringList{"stale"};
    p.GetData(QStringLiteral("c++"), region, css.list, css.display, TCaretPos{});
    EXPECT_TRUE(css.list.isEmpty());
}

TEST(HtmlProvider, LongLineWithoutTagsAndCaretAtBothEnds)
{
    CompletionProviders p(FixtureProgramFolder());
    const QString line(1 << 20, u'x');
    for (int caret : {0, 1 << 19, 1 << 20}) {
        TestTextView view(QString(), line);
        view.SetCaret(caret);
        QString tag, prop, val;
        EXPECT_FALSE(p.HTMLParser().InTag(view, tag, prop, val));
        EXPECT_TRUE(tag.isEmpty());
        EXPECT_EQ(HtmlCompletion(p, view).list, Tags(false)) << caret;
    }
    EXPECT_TRUE(p.HTMLParser().ListaID().isEmpty());
}

TEST(HtmlProvider, MissingOrBrokenVocabularyOffersNothing)
{
    QTemporaryDir dir;
    const QString sfiles = dir.filePath(QStringLiteral("data/sfiles/html"));
    ASSERT_TRUE(QDir().mkpath(sfiles));
    const QString ini = sfiles + QStringLiteral("/html.ini");
    auto offered = [&](const char* text) {
        CompletionProviders p(dir.path());
        return HtmlCompletion(p, TestTextView(QStringLiteral("page.html"), QString::fromUtf8(text))).list;
    };
    EXPECT_TRUE(offered("|").isEmpty());  // missing
    ASSERT_TRUE(QDir().mkdir(ini));  // a folder in its place
    EXPECT_TRUE(offered("<a |>").isEmpty());
    ASSERT_TRUE(QDir().rmdir(ini));
    ASSERT_EQ(::mkfifo(QFile::encodeName(ini).constData(), 0600), 0);  // never opened: it would block
    EXPECT_TRUE(offered("|").isEmpty());
    ASSERT_TRUE(QFile::remove(ini));
    QFile garbage(ini);
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    static const char bytes[] = "\xff\xfe\x00[a\x00]\n=\n[]\nhref\n\x80\x81";
    garbage.write(bytes, sizeof bytes - 1);
    garbage.close();
    EXPECT_TRUE(offered("<a |>").isEmpty());
}

TEST(HtmlProvider, VocabularyEditsReachTheNextRequestTheTagListStaysAsFirstRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("data/sfiles/html"))));
    const QString ini = dir.filePath(QStringLiteral("data/sfiles/html/html.ini"));
    auto write = [&](const QByteArray& bytes) {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    write("[a]\nhref=\n");
    CompletionProviders p(dir.path());
    TestTextView inA(QStringLiteral("page.html"), QStringLiteral("<a |>"));
    TestTextView start(QStringLiteral("page.html"), QStringLiteral("|"));
    EXPECT_EQ(HtmlCompletion(p, inA).list, QStringList{"href=\"\""});
    EXPECT_EQ(HtmlCompletion(p, start).list, QStringList{"<a>"});
    write("[a]\nhref=\nrel=\n[b]\n");
    EXPECT_EQ(HtmlCompletion(p, inA).list, (QStringList{"href=\"\"", "rel=\"\""}));
    EXPECT_EQ(HtmlCompletion(p, start).list, QStringList{"<a>"});
    ASSERT_TRUE(QFile::remove(ini));
    EXPECT_TRUE(HtmlCompletion(p, inA).list.isEmpty());
}
