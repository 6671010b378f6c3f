// The XML provider: the tags, attributes and values it learns from the document (also
// from the changed part of it), what it offers at each place, the hand-over of style
// values, and the element path at the caret.

#include "ProviderTestSupport.h"

#include "document/providers/LumXMLParser.h"
#include "document/providers/XmlElementPath.h"
#include "engine/ecMemoStrings.h"

#include <gtest/gtest.h>
#include <random>

namespace {

Completion XmlCompletion(CompletionProviders& p, const TestTextView& view)
{
    Completion c;
    p.GetData(QStringLiteral("xml"), view, c.list, c.display, TCaretPos{});
    return c;
}

QString PathAt(const QString& text)
{
    CompletionProviders p(FixtureProgramFolder());
    return p.XMLParser()->GetPath(TestTextView(QStringLiteral("t.xml"), text));
}

QString Bold(std::initializer_list<const char*> names)
{
    QStringList parts;
    for (const char* n : names)
        parts << QStringLiteral("<b>%1</b>").arg(QString::fromUtf8(n));
    return parts.join(QStringLiteral(" :: "));
}

}  // namespace

TEST(XmlProvider, LearnsFromTheDocumentAndItsChanges)
{
    CompletionProviders p(FixtureProgramFolder());
    // A new document offers nothing.
    EXPECT_TRUE(XmlCompletion(p, TestTextView(QStringLiteral("t.xml"), QStringLiteral("|"))).list.isEmpty());

    const QString typed = QStringLiteral(
        "<?xml version=\"1.0\"?>\n<list><item id=\"1\" kind=BIG/>\n<item type='x' kind=\"big\" flag/>\n<item |");
    p.Change(QStringLiteral("xml"), 0, int(typed.size()), 0);
    const TestTextView view(QStringLiteral("t.xml"), typed);
    const Completion attrs = XmlCompletion(p, view);
    // One item, its attributes in order of first sight; no tag for the declaration.
    EXPECT_EQ(attrs.list, (QStringList{"id=\"\"", "kind=\"\"", "type=\"\"", "flag=\"\""}));
    EXPECT_EQ(attrs.display.front(), Shown("atrybut", QStringLiteral("id")));

    const Completion tags = XmlCompletion(p, TestTextView(QStringLiteral("t.xml"), QStringLiteral("<list>\n|")));
    EXPECT_EQ(tags.list, (QStringList{"<list>", "<item>"}));
    EXPECT_EQ(tags.display, (QStringList{Shown("znacznik", "list"), Shown("znacznik", "item")}));
    EXPECT_EQ(XmlCompletion(p, TestTextView(QStringLiteral("t.xml"), QStringLiteral("<it|>"))).list,
              (QStringList{"list", "item"}));

    // Values once, compared without case, first spelling kept; a bare attribute's value is
    // its name; an unquoted value that ends the tag is no attribute of its own.
    const auto values = [&](const char* text) {
        return XmlCompletion(p, TestTextView(QStringLiteral("t.xml"), QString::fromUtf8(text))).list;
    };
    EXPECT_EQ(values("<item kind=\"|\""), QStringList{"BIG"});
    EXPECT_EQ(values("<item flag=\"|\""), QStringList{"flag"});
    EXPECT_EQ(values("<item type='|'"), QStringList{"x"});
    EXPECT_EQ(values("<item nothing='|'"), QStringList{});
    EXPECT_EQ(values("<other x='|'"), QStringList{});
    const Completion shownValue = XmlCompletion(p, TestTextView(QStringLiteral("t.xml"), QStringLiteral("<item kind=\"|\"")));
    EXPECT_EQ(shownValue.display, QStringList{Shown("wartość", QStringLiteral("BIG"))});
    // After a value the names are offered bare.
    EXPECT_EQ(values("<item id=\"x\" ki|nd=\"y\""), (QStringList{"id", "kind", "type", "flag"}));

    // An attribute typed into the middle of a long tag is learned from the change around it.
    const QString before = QStringLiteral("<long aaaaaaaaaaaaaaaaaaaaaaaaa=\"1\" bbbbbbbbbbbbbbbbbbbbbbbbbbbbb=\"2\"/>");
    CompletionProviders q(FixtureProgramFolder());
    XmlCompletion(q, TestTextView(QStringLiteral("t.xml"), before));
    QString after = before;
    const int at = int(before.indexOf(QStringLiteral(" bbb")));
    after.insert(at, QStringLiteral(" new=\"v\""));
    q.Change(QStringLiteral("xml"), at, 8, 0);
    EXPECT_EQ(XmlCompletion(q, TestTextView(QStringLiteral("t.xml"), after + QStringLiteral("<long new='|'"))).list,
              QStringList{"v"});
    // Nothing is learned inside comments and CDATA sections.
    CompletionProviders r(FixtureProgramFolder());
    const Completion hidden = XmlCompletion(
        r, TestTextView(QStringLiteral("t.xml"), QStringLiteral("<!-- <no a='1'> --><![CDATA[<none/>]]><yes/>\n<|")));
    EXPECT_EQ(hidden.list, QStringList{"<yes>"});
}

TEST(XmlProvider, StyleValueGoesToTheCssProvider)
{
    CompletionProviders p(FixtureProgramFolder());
    const TestTextView view(QStringLiteral("t.xml"), QStringLiteral("<box style=\"col|\"/>"));
    Completion expected;
    p.CSSParser().GetData(view, expected.list, expected.display, TCaretPos{}, true);
    ASSERT_FALSE(expected.list.isEmpty());
    const Completion got = XmlCompletion(p, view);
    EXPECT_EQ(got.list, expected.list);
    EXPECT_EQ(got.display, expected.display);
}

TEST(XmlProvider, TagContextOutsideATagNamesNothing)
{
    CompletionProviders p(FixtureProgramFolder());
    struct Case {
        const char* text;
        const char* context;
    };
    const Case cases[] = {
        {"<p>te|xt", "out|||"},
        {"<a href=\"x|yz\">", "in|a|href|"},
        {"<a hr|ef=\"xyz\">", "in|a||xyz"},
        {"<di|v>", "in|||"},
        {"</a|>", "out|||"},
        {"|", "out|||"},
        {"<|", "out|||"},
    };
    for (const Case& c : cases) {
        const TestTextView view(QStringLiteral("t.xml"), QString::fromUtf8(c.text));
        QString tag, prop, val;
        const bool in = p.XMLParser()->InTag(view, tag, prop, val);
        EXPECT_EQ(QStringLiteral("%1|%2|%3|%4").arg(in ? "in" : "out", tag, prop, val), QString::fromUtf8(c.context))
            << c.text;
    }
}

TEST(XmlProvider, ElementPathAtTheCaret)
{
    struct Case {
        const char* text;
        QString path;
    };
    const Case cases[] = {
        {"x<a><b><c>te|xt</c></b></a>", Bold({"a", "b", "c"})},
        // In the opening tag of c, in its name or its attributes, and in its closing tag.
        {"x<a><b><c|>", Bold({"a", "b", "c"})},
        {"x<a><b><c at|tr='1'>", Bold({"a", "b", "c"})},
        {"x<a><b><c attr='|1'>", Bold({"a", "b", "c"})},
        {"x<a><b><c>t</|c>", Bold({"a", "b", "c"})},
        // Closed and empty elements are not on the path.
        {"x<a><b/>|", Bold({"a"})},
        {"x<a><b x='1' />|", Bold({"a"})},
        {"x<a><b></b>|</a>", Bold({"a"})},
        {"x<a><b><c></c></b>|", Bold({"a"})},
        {"x<a>text|", Bold({"a"})},
        // Comments and CDATA sections: inside them no path; their contents do not count.
        {"x<a><!-- <b> |", QString()},
        {"x<a><![CDATA[ <b> |", QString()},
        {"x<a><!-- <b> -->|", Bold({"a"})},
        {"x<a><![CDATA[<b>]]>|", Bold({"a"})},
        {"x<a><![CDATA[<b>]]><c>|", Bold({"a", "c"})},
        {"x<a><!--|", QString()},
        {"x<a><!---->|", Bold({"a"})},
        {"x<a><!-- </a> -->|", Bold({"a"})},
        // A tag at the text's first character is never part of it.
        {"<a><b>|", Bold({"b"})},
        {"<?xml version=\"1.0\"?>\n<a>|", Bold({"a"})},
        // A document type declaration counts as an opening tag.
        {"\n<!DOCTYPE note>\n<note>|", Bold({"!DOCTYPE", "note"})},
        // Malformed text only bounds the scan.
        {"x<a><|", Bold({"a"})},
        {"x<a><bc|", Bold({"a", "bc"})},
        {"x</a></b>|", QString()},
        {"|", QString()},
        {"x<a>\n<b\tid='1'>|", Bold({"a", "b"})},
        // A name is shown as the text holds it, never read as mark-up by the label.
        {"x<a><b&amp;c>|", QStringLiteral("<b>a</b> :: <b>b&amp;amp;c</b>")},
        {"x<a\"b><i&lt;x>|", QStringLiteral("<b>a&quot;b</b> :: <b>i&amp;lt;x</b>")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathAt(QString::fromUtf8(c.text)), c.path) << c.text;
    // A very long name is cut to 999 characters.
    const QString name(2000, u'n');
    EXPECT_EQ(PathAt(QStringLiteral("x<") + name + QStringLiteral(">|")).size(), 999 + 7);
}

TEST(XmlProvider, ElementPathReadThroughCheckpointsMatchesAWholeRead)
{
    // A reader keeping checkpoints every few characters, asked again and again while the
    // text changes under it, answers what a reader that reads the whole text answers.
    const char* const pieces[] = {"<a>", "</a>", "<b x='1'>", "</b>", "<c/>", "tekst ", "\n", "<!-- k -->",
                                  "<![CDATA[<d>]]>", "<!--", "-->", "<e\t", ">", "]]>", "<", "/", "<żółw>"};
    std::mt19937 rng(98);
    const auto piece = [&] { return QString::fromUtf8(pieces[rng() % std::size(pieces)]); };
    TSyntMemoStrings text;
    QString start;
    for (int i = 0; i < 200; ++i)
        start += piece();
    text.SetTextStr(start);
    for (const int step : {1, 7, 64}) {
        XmlElementPath kept;
        kept.SetCheckpointStep(step);
        for (int round = 0; round < 1500; ++round) {
            const int length = text.TextLength();
            switch (rng() % 5) {
            case 0:
            case 1:
                text.InsertTxt(piece(), int(rng() % unsigned(length + 1)));
                break;
            case 2:
                text.DeleteTxt(int(rng() % unsigned(length + 1)), int(rng() % 12));
                break;
            default:
                break;  // the caret moves only
            }
            const int caret = int(rng() % unsigned(text.TextLength() + 1));
            XmlElementPath whole;
            ASSERT_EQ(kept.OpenAt(text, caret), whole.OpenAt(text, caret))
                << "step " << step << ", round " << round << ", caret " << caret;
        }
    }
}
