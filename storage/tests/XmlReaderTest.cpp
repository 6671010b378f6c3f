/*
 * Fixes the behaviour of a forgiving XML reader, from parsing up to a cache of files. Most tests
 * parse a text into a document and then look at its node tree through names, attributes, text and
 * spans; broken markup must still give a tree. Further tests cover how the bytes of a file become
 * text and how the cache picks a file, notices a change and drops an entry. Nodes are reached
 * through plain pointers into a document, so the document has to outlive them.
 */
#include "storage/LumFMXMLReader.h"

#include "platform/CodePages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The returned document owns its nodes. Keep it in a variable while node pointers are in use, and
// fetch them again after parsing into the same variable.
std::unique_ptr<TXMLDocument> parse(const QString& code) { return TXMLBuffers::ParseXMLCode(code); }

// Element names of a node's children, in order.
QStringList childNames(const IXMLNode* node)
{
    QStringList names;
    for (int i = 0; i < node->ChildNodes()->Count(); ++i)
        names << node->ChildNodes()->Nodes(i)->Name();
    return names;
}

}  // namespace

TEST(XmlReader, DeclarationAndCommentAreSkippedAndNamesLowerCased)
{
    auto doc = parse(QStringLiteral("<?xml version='1.0'?><!-- note --><Root a='1'><Item Name='x'/></Root>"));
    ASSERT_TRUE(doc->Active());
    IXMLNode* root = doc->DocumentElement();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), u"root");
    EXPECT_EQ(root->getAttrN(QStringLiteral("a")), u"1");
    ASSERT_EQ(root->ChildNodes()->Count(), 1);
    IXMLNode* item = root->ChildNodes()->Nodes(0);
    // Element names are lowered but attribute names keep their case: "Name" is found, while "name"
    // two lines down gives the default.
    EXPECT_EQ(item->Name(), u"item");
    EXPECT_EQ(item->getAttrN(QStringLiteral("Name")), u"x");
    EXPECT_EQ(item->getAttr(QStringLiteral("name"), QStringLiteral("none")), u"none");
    EXPECT_EQ(item->ParentNode(), root);
    EXPECT_EQ(root->FindNode(QStringLiteral("Item")), nullptr);  // names are stored lower-case
    EXPECT_EQ(root->FindNode(QStringLiteral("item")), item);
}

TEST(XmlReader, AttributeValuesAndTexts)
{
    // One row checks one attribute and the text of the element, so a document with two attributes
    // to check appears twice.
    struct Case {
        const char16_t* code;
        const char16_t* attr;
        const char16_t* value;
        const char16_t* text;
    };
    const Case cases[] = {
        {u"<a x='1' y=\"2\">text</a>", u"x", u"1", u"text"},
        {u"<a x='1' y=\"2\">text</a>", u"y", u"2", u"text"},
        {u"<a x=\"'both'\"/>", u"x", u"both", u""},             // double, then single quotes go
        {u"<a x=\"a > b\">t</a>", u"x", u"a > b", u"t"},        // ">" in quotes does not end the tag
        {u"<a x='say \"hi\"'>t</a>", u"x", u"say \"hi\"", u"t"},
        {u"<a x=\"1 2\" y=3/>", u"y", u"3", u""},
        {u"<a flag>t</a>", u"flag", u"flag", u"t"},              // no "=": name and value alike
        {u"<a x=&lt;b&gt;>t</a>", u"x", u"<b>", u"t"},
        {u"<a\tx='1'\r\ny='2' >t</a >", u"y", u"2", u"t"},
        {u"<a x='&amp;&nbsp;'>&AMP;&Gt;&nbsp;</a>", u"x", u"&amp; ", u"&AMP;> "},
    };
    // Escapes are decoded whatever their letter case, but "&amp;" is not among them: "&Gt;"
    // becomes ">" and "&AMP;" stays as written. An unquoted value ends before "/>", so y=3/> gives
    // 3.
    for (const Case& c : cases) {
        const QString code = QString::fromUtf16(c.code);
        SCOPED_TRACE(code.toStdString());
        auto doc = parse(code);
        IXMLNode* a = doc->DocumentElement();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->getAttrN(QString::fromUtf16(c.attr)), QString::fromUtf16(c.value));
        EXPECT_EQ(a->getText(), QString::fromUtf16(c.text));
    }
}

TEST(XmlReader, ElementTextKeepsChildMarkupAndCData)
{
    auto doc = parse(QStringLiteral("<a>one<b>two</b>three</a>"));
    IXMLNode* a = doc->DocumentElement();
    // The text is the source between the start and the end tag, child tags included, not just the
    // characters outside them.
    EXPECT_EQ(a->getText(), u"one<b>two</b>three");
    EXPECT_EQ(a->ChildNodes()->Nodes(0)->getText(), u"two");

    doc = parse(QStringLiteral("<a><![CDATA[x < y]]></a>"));
    // The CDATA wrapper is removed, and the "<" inside it opens no element.
    EXPECT_EQ(doc->DocumentElement()->getText(), u"x < y");
    EXPECT_EQ(doc->DocumentElement()->ChildNodes()->Count(), 0);

    // A CDATA section is recognised inside quotes too, and its "<" opens nothing.
    doc = parse(QStringLiteral("<a x='<![CDATA[>]]>'><b/></a>"));
    IXMLNode* a2 = doc->DocumentElement();
    EXPECT_EQ(a2->getAttrN(QStringLiteral("x")), u">");
    EXPECT_EQ(childNames(a2), QStringList{QStringLiteral("b")});
}

TEST(XmlReader, ClosingTagEndsTheCurrentElementWhateverItsName)
{
    // "</c>" closes b, the element open at that point. "after" and d therefore belong to a, while
    // the text of a still shows the tag as written.
    auto doc = parse(QStringLiteral("<a><b></c>after<d/></a>"));
    IXMLNode* a = doc->DocumentElement();
    EXPECT_EQ(childNames(a), (QStringList{QStringLiteral("b"), QStringLiteral("d")}));
    EXPECT_EQ(a->getText(), u"<b></c>after<d/>");
    EXPECT_EQ(a->FindNode(QStringLiteral("b"))->getText(), u"");
    // "<>" and "< />" close like a closing tag.
    doc = parse(QStringLiteral("<a><b>x<>y</a>"));
    // "<>" has closed b, so "y" is text of a and a has one child.
    EXPECT_EQ(childNames(doc->DocumentElement()), QStringList{QStringLiteral("b")});
    EXPECT_EQ(doc->DocumentElement()->getText(), u"<b>x<>y");
}

TEST(XmlReader, InnerLengthEndsAtTheEndTagOrIsUnknownForAnElementLeftOpen)
{
    // The end tag's own quoted "<" is not where the element's text ends.
    const QString code = QStringLiteral("<a><b x='<'>t<c/></b q='<'><d>u<e>v");
    auto doc = parse(code);
    const IXMLNode* a = doc->DocumentElement();
    const IXMLNode* b = a->FindNode(QStringLiteral("b"));
    // SpanStart() is the offset just behind the start tag: 3 characters for a and 9 for the tag of
    // b make 12. The inner length is 5, the size of "t<c/>".
    EXPECT_EQ(code.mid(b->SpanStart(), b->InnerLength()), u"t<c/>");
    EXPECT_EQ(b->FindNode(QStringLiteral("c"))->InnerLength(), 0);
    const IXMLNode* d = a->FindNode(QStringLiteral("d"));
    // The braced list needs one common type. FindNode() returns a pointer to a non-const node,
    // hence the cast.
    for (const IXMLNode* open : {a, d, static_cast<const IXMLNode*>(d->FindNode(QStringLiteral("e")))}) {
        // An element left open has no known inner length, but its span still reaches the end of
        // the text. Check for -1 before using the length as a size.
        EXPECT_EQ(open->InnerLength(), -1);
        EXPECT_EQ(open->SpanStart() + open->SpanLength(), code.size());
    }
}

TEST(XmlReader, SiblingsAreLinkedAndNextFindsTheSameName)
{
    auto doc = parse(QStringLiteral("<r><i n='1'/><j/><i n='2'/><i n='3'>x</i></r>"));
    IXMLNode* r = doc->DocumentElement();
    IXMLNode* first = r->FindNode(QStringLiteral("i"));
    ASSERT_NE(first, nullptr);
    // NextSibling() takes the next element whatever its name; Next() skips j and goes on to the
    // second i.
    EXPECT_EQ(first->NextSibling()->Name(), u"j");
    EXPECT_EQ(first->Next()->getAttrN(QStringLiteral("n")), u"2");
    EXPECT_EQ(first->Next()->Next()->getAttrN(QStringLiteral("n")), u"3");
    EXPECT_EQ(first->Next()->Next()->Next(), nullptr);
    EXPECT_EQ(r->ChildNodes()->Nodes(3)->NextSibling(), nullptr);
    // An index outside 0 to Count() - 1 gives null and does not raise.
    EXPECT_EQ(r->ChildNodes()->Nodes(-1), nullptr);
    EXPECT_EQ(r->ChildNodes()->Nodes(4), nullptr);
    EXPECT_EQ(r->FindNode(QStringLiteral("i"), QStringLiteral("n"), QStringLiteral("3")),
              r->ChildNodes()->Nodes(3));
    // A missing attribute does not count as an empty one, so searching for an empty value finds
    // nothing here.
    EXPECT_EQ(r->FindNode(QStringLiteral("i"), QStringLiteral("m"), QString()), nullptr);
}

TEST(XmlReader, TypedAttributes)
{
    auto doc = parse(QStringLiteral(
        "<a i='42' neg='-7' big='4294967296' bad='x1' f='2.5' fc='2,5' t1='TAK' t2='Yes' t3='1' f1='no'/>"));
    IXMLNode* a = doc->DocumentElement();
    // The type of the default selects the conversion: 0 reads an int, 0.0 a double, false a yes/no
    // value.
    EXPECT_EQ(a->getAttr(QStringLiteral("i"), 0), 42);
    EXPECT_EQ(a->getAttr(QStringLiteral("neg"), 0), -7);
    // 4294967296 is 2 to the 32nd and does not fit an int. The default comes back, not a truncated
    // 0.
    EXPECT_EQ(a->getAttr(QStringLiteral("big"), 5), 5);
    EXPECT_EQ(a->getAttr(QStringLiteral("bad"), 5), 5);
    EXPECT_EQ(a->getAttr(QStringLiteral("none"), 9), 9);
    EXPECT_DOUBLE_EQ(a->getAttr(QStringLiteral("f"), 0.0), 2.5);
    EXPECT_DOUBLE_EQ(a->getAttr(QStringLiteral("fc"), 1.0), 1.0);  // the program's numbers use "."
    // "TAK", "Yes" and "1" all mean true, in Polish or English and in different letter cases.
    EXPECT_TRUE(a->getAttr(QStringLiteral("t1"), false));
    EXPECT_TRUE(a->getAttr(QStringLiteral("t2"), false));
    EXPECT_TRUE(a->getAttr(QStringLiteral("t3"), false));
    EXPECT_FALSE(a->getAttr(QStringLiteral("f1"), true));
    EXPECT_TRUE(a->getAttr(QStringLiteral("none"), true));
    // In C++ a string literal converts to bool more readily than to QString, so without handling
    // of its own this call would end up in the yes/no version.
    EXPECT_EQ(a->getAttr(QStringLiteral("none"), "literal"), u"literal");  // a literal is a text default
    EXPECT_EQ(TXMLBuffers::GetAttr(a, QStringLiteral("i"), 0), 42);
    // The static form accepts a missing node and then gives the default, which spares callers a
    // check after a failed search.
    EXPECT_EQ(TXMLBuffers::GetAttr(nullptr, QStringLiteral("i"), 3), 3);
}

TEST(XmlReader, ProgramEscapesInGetAttr)
{
    auto doc = parse(QStringLiteral(
        "<a p='[[b]]' q='x_ y' r=\"&LT;i&rt; &amp;amp;\" s='  padded  ' t='&gt;'/>"));
    IXMLNode* a = doc->DocumentElement();
    // Double square brackets stand for angle brackets, so markup can be put in an attribute
    // without XML escapes.
    EXPECT_EQ(TXMLBuffers::GetAttr(a, QStringLiteral("p"), QString()), u"<b>");
    // An underscore followed by a blank becomes a non-breaking space entity, still written as an
    // entity.
    EXPECT_EQ(TXMLBuffers::GetAttr(a, QStringLiteral("q"), QString()), u"x&nbsp;y");
    EXPECT_EQ(TXMLBuffers::GetAttr(a, QStringLiteral("r"), QString()), u"<i> &amp;");
    // "&LT;" gives "<", "&rt;" gives ">", and "&amp;amp;" loses one level and becomes "&amp;". The
    // result is not decoded a second time.
    EXPECT_EQ(TXMLBuffers::GetAttr(a, QStringLiteral("s"), QString()), u"padded");
    EXPECT_EQ(TXMLBuffers::GetAttr(a, QStringLiteral("t"), QString()), u">");
    // The default passes through the same trimming and replacing as a value that was found.
    EXPECT_EQ(TXMLBuffers::GetAttr(a, QStringLiteral("none"), QStringLiteral(" [[d]] ")), u"<d>");
    // The plain reader leaves "&amp;" and "&rt;" alone.
    EXPECT_EQ(a->getAttrN(QStringLiteral("r")), u"<i&rt; &amp;amp;");
}

TEST(XmlReader, UniParamPrefersValueAndStripsCData)
{
    auto doc = parse(QStringLiteral("<cfg><param name='a' value='1'>ignored</param>"
                                    "<param name='b'><![CDATA[x<y]]></param>"
                                    "<param name='c' value=''/><other name='d' value='no'/></cfg>"));
    // The value attribute wins over the text of the element.
    EXPECT_EQ(TXMLBuffers::GetUniParam(doc.get(), QStringLiteral("a"), QStringLiteral("def")), u"1");
    EXPECT_EQ(TXMLBuffers::GetUniParam(doc.get(), QStringLiteral("b"), QStringLiteral("def")), u"x<y");
    // An empty value attribute is still present, so the result is empty and not the default.
    EXPECT_EQ(TXMLBuffers::GetUniParam(doc.get(), QStringLiteral("c"), QStringLiteral("def")), u"");
    // d belongs to an element that is not called param, so it is not considered; the next line
    // shows that the name is case-sensitive.
    EXPECT_EQ(TXMLBuffers::GetUniParam(doc.get(), QStringLiteral("d"), QStringLiteral("def")), u"def");
    EXPECT_EQ(TXMLBuffers::GetUniParam(doc.get(), QStringLiteral("A"), QStringLiteral("def")), u"def");
    EXPECT_EQ(TXMLBuffers::GetUniParam(doc.get(), QString(), QStringLiteral("def")), u"def");
    EXPECT_EQ(TXMLBuffers::GetUniParam(nullptr, QStringLiteral("a"), QStringLiteral("def")), u"def");
}

TEST(XmlReader, SetTextReplacesTheSpan)
{
    auto doc = parse(QStringLiteral("<a>old</a>"));
    IXMLNode* a = doc->DocumentElement();
    // An empty text must replace the old one and not be taken for "nothing set".
    a->setText(QString());
    EXPECT_EQ(a->getText(), u"");
    a->setText(QStringLiteral("new &gt;"));
    // setText() takes source text, so an escape in it is decoded when the text is read back.
    EXPECT_EQ(a->getText(), u"new >");
}

TEST(XmlReader, MalformedTextNeverRaises)
{
    struct Case {
        const char16_t* code;
        // Names along the sibling chain of the first top-level element; empty when the reader
        // finds no element at all.
        QStringList topLevel;
        const char16_t* firstText;  // text of the first top-level element
    };
    const Case cases[] = {
        {u"<a><b x='1", {u"a"_qs}, u""},                          // unterminated tag
        {u"<a>x<!-- never closed <b/>", {u"a"_qs}, u"x<!-- never closed "},  // unterminated comment
        {u"<a><![CDATA[ <b/> ", {u"a"_qs}, u" "},                            // unterminated CDATA
        {u"<!DOCTYPE html><html>t</html>", {u"!doctype"_qs}, u"<html>t"},     // a declaration is an element
        {u"<a>1 < 2</a>", {u"a"_qs}, u"1 < 2"},                   // stray "<" is forgotten
        {u"<a>2 > 1</a>", {u"a"_qs}, u"2 > 1"},
        {u"</x><a/>", {}, u""},                                    // a top-level closing tag ends the scan
        {u"<a x='it''s'>t</a><b/>", {u"a"_qs, u"b"_qs}, u"t"},
        {u"<a x=\"unclosed>t</a><b/>", {}, u""},                  // the quote swallows the rest
        {u"< a/><?pi x?><b/>", {u"a"_qs, u"b"_qs}, u""},
        {u"plain text only", {}, u""},
        {u"<<<>>>", {}, u""},
    };
    for (const Case& c : cases) {
        const QString code = QString::fromUtf16(c.code);
        SCOPED_TRACE(code.toStdString());
        // Declared outside the assertion, because the parse is assigned inside its block and the
        // document is needed afterwards.
        std::unique_ptr<TXMLDocument> doc;
        ASSERT_NO_THROW(doc = parse(code));
        IXMLNode* root = doc->DocumentElement();
        QStringList names;
        // Several top-level elements are allowed and linked as siblings, so the walk follows the
        // chain and does not expect a single root.
        for (IXMLNode* n = root; n; n = n->NextSibling())
            names << n->Name();
        EXPECT_EQ(names, c.topLevel);
        // Rows with no elements have no root to ask for its text.
        if (root) {
            EXPECT_EQ(root->getText(), QString::fromUtf16(c.firstText));
        }
    }
}

TEST(XmlReader, DeepNestingAndManyAttributesStayOffTheStack)
{
    // Deep enough that a parser or a destructor with one call per level would be likely to exhaust
    // the stack.
    const int depth = 100000;
    QString code = QStringLiteral("<a>").repeated(depth) + QStringLiteral("core") + QStringLiteral("</a>").repeated(depth);
    auto doc = parse(code);
    IXMLNode* n = doc->DocumentElement();
    int levels = 1;
    // The walk is a loop for the same reason; it ends at the innermost element, which holds text
    // alone.
    while (n->ChildNodes()->Count() == 1) {
        n = n->ChildNodes()->Nodes(0);
        ++levels;
    }
    EXPECT_EQ(levels, depth);
    EXPECT_EQ(n->getText(), u"core");
    doc.reset();  // frees 100 000 levels

    // Never closed: every level runs to the end of the text.
    doc = parse(QStringLiteral("<b>").repeated(depth));
    // The text has 3 * depth characters and the span of the outermost element starts behind its
    // own "<b>", hence 300000 - 3 = 299997.
    EXPECT_EQ(doc->DocumentElement()->SpanLength(), 3 * depth - 3);

    const int attrs = 50000;
    QString many = QStringLiteral("<a");
    // One arg() call fills both places, so each name carries its number as its value: a49999 is
    // 49999.
    for (int i = 0; i < attrs; ++i)
        many += QStringLiteral(" a%1='%1'").arg(i);
    many += QStringLiteral("/>");
    doc = parse(many);
    ASSERT_EQ(doc->DocumentElement()->AttributeNodes()->Count(), attrs);
    // The last attribute proves that none was dropped or shifted on the way.
    EXPECT_EQ(doc->DocumentElement()->getAttrN(QStringLiteral("a49999")), u"49999");
}

TEST(XmlReader, ActiveFalseFreesTheTreeAndEmptyTextParsesNothing)
{
    TXMLDocument doc;
    // Activating a document without text is no error; it just stays inactive.
    doc.setActive(true);
    EXPECT_FALSE(doc.Active());
    EXPECT_EQ(doc.DocumentElement(), nullptr);
    doc.setXML(QStringLiteral("<a/>"));
    doc.setActive(true);
    EXPECT_TRUE(doc.Active());
    ASSERT_NE(doc.DE(), nullptr);
    // Deactivating frees the nodes, so pointers taken from DE() before this line must not be used
    // after it.
    doc.setActive(false);
    EXPECT_FALSE(doc.Active());
    EXPECT_EQ(doc.DE(), nullptr);
}

TEST(XmlReader, FileTextDecoding)
{
    struct Case {
        // UTF-16 rows need an explicit length, since their zero bytes would end a plain literal.
        // Ten bytes are two for the byte order mark and four characters of two bytes each.
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBF<a>\xC5\xBC\xC3\xB3\xC5\x82w</a>\n", QStringLiteral("<a>żółw</a>")},
        {"  <a>\n1\r2\r\n</a>\n\n", QStringLiteral("<a>\r\n1\r\n2\r\n</a>")},  // lines end in CR LF, then trimmed
        // Not UTF-8: read again in the ANSI code page, untrimmed.
        {" <a>\xBF\xF3\xB3w</a>", QStringLiteral(" <a>żółw</a>\r\n")},
        {QByteArray("\xFF\xFE<\0a\0/\0>\0", 10), QStringLiteral("<a/>")},  // UTF-16 LE
        {QByteArray("\xFE\xFF\0<\0a\0/\0>", 10), QStringLiteral("<a/>")},  // UTF-16 BE
        {"   \n ", QStringLiteral("   \r\n \r\n")},
        {"", QString()},
    };
    // A byte order mark decides first, then UTF-8 is tried, then the ANSI code page. Each line
    // gets a CR LF end before the trimming. The blank row keeps its blanks and line ends, so
    // trimming does not turn it into an empty text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        EXPECT_EQ(TXMLDocument::DecodeFileText(c.bytes), c.text);
    }
}

// ---------------------------------------------------------------------------------------

class XmlCache : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }

    // Without a time the file keeps the one the system gives it. Tests about change detection pass
    // a time, as two writes in quick succession might otherwise look alike.
    void write(const QString& name, const QByteArray& bytes, const QDateTime& time = {}) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        // The buffered bytes must be out before the time is set; a write at closing would replace
        // it with the current time.
        f.flush();
        if (time.isValid()) {
            ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
        }
    }

    QTemporaryDir dir;
    // A fresh cache and folder for each test, so Count() starts at zero.
    TXMLBuffers cache;
    // A fixed base time; the tests shift it to make files newer or older without waiting.
    const QDateTime t0 = QDateTime(QDate(2024, 5, 1), QTime(12, 0, 0));
};

TEST_F(XmlCache, NameRulesAndTheOvxFallback)
{
    write(QStringLiteral("menu.xml"), "<menu/>");
    write(QStringLiteral("page.html.xml"), "<page/>");
    write(QStringLiteral("only.ovx"), "<ovx/>");
    // ".xml" is added to a name that does not end in it, so "page.html" below leads to
    // page.html.xml.
    EXPECT_EQ(cache.ParseXMLFile(path(QStringLiteral("menu")))->DE()->Name(), u"menu");
    EXPECT_EQ(cache.ParseXMLFile(path(QStringLiteral("page.html")))->DE()->Name(), u"page");
    // There is no only.xml, so the same base name is tried with ".ovx", and the document reports
    // the file really read.
    auto ovx = cache.ParseXMLFile(path(QStringLiteral("only.xml")));
    ASSERT_TRUE(ovx);
    EXPECT_EQ(ovx->FileName(), path(QStringLiteral("only.ovx")));
    EXPECT_EQ(cache.ParseXMLFile(path(QStringLiteral("only"))), ovx);  // cached under its own name
    EXPECT_EQ(cache.ParseXMLFile(path(QStringLiteral("missing"))), nullptr);
    EXPECT_EQ(cache.ParseXMLFile(path(QStringLiteral("MENU.xml"))), nullptr);  // file names are case-sensitive
    // One entry for each file found. The second request for the ovx file and the two failed
    // searches added none.
    EXPECT_EQ(cache.Count(), 3);
}

TEST_F(XmlCache, UnchangedFileIsServedFromTheCache)
{
    write(QStringLiteral("a.xml"), "<one/>", t0);
    auto first = cache.ParseXMLFile(path(QStringLiteral("a.xml")));
    // Same size and time in place: the cache cannot tell and must not read it.
    write(QStringLiteral("a.xml"), "<two/>", t0);
    auto second = cache.ParseXMLFile(path(QStringLiteral("a.xml")));
    // The same document object comes back, not an equal copy.
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->DE()->Name(), u"one");
}

TEST_F(XmlCache, NewerOlderOrResizedFileIsParsedAgain)
{
    write(QStringLiteral("a.xml"), "<one/>", t0);
    auto first = cache.ParseXMLFile(path(QStringLiteral("a.xml")));
    // The size stays at six bytes, so the time is all that shows the change.
    write(QStringLiteral("a.xml"), "<two/>", t0.addSecs(60));
    auto newer = cache.ParseXMLFile(path(QStringLiteral("a.xml")));
    EXPECT_EQ(newer->DE()->Name(), u"two");
    EXPECT_EQ(first->DE()->Name(), u"one");  // a kept document keeps its tree

    // An older time counts as a change too: the cache compares for difference, not for newer.
    write(QStringLiteral("a.xml"), "<old/>", t0.addSecs(-3600));  // put back from an older copy
    EXPECT_EQ(cache.ParseXMLFile(path(QStringLiteral("a.xml")))->DE()->Name(), u"old");

    // The time is unchanged this time; the size, nine bytes instead of six, gives the change away.
    write(QStringLiteral("a.xml"), "<longer/>", t0.addSecs(-3600));
    EXPECT_EQ(cache.ParseXMLFile(path(QStringLiteral("a.xml")))->DE()->Name(), u"longer");
    // A new version replaces the entry of its file and does not add another.
    EXPECT_EQ(cache.Count(), 1);
}

TEST_F(XmlCache, UnreadableFileRaisesAndLeavesNoEntry)
{
    write(QStringLiteral("a.xml"), "<one/>", t0);
    // Puts a good entry in the cache first, so the count at the end shows that a failed read also
    // drops the old one.
    ASSERT_TRUE(cache.ParseXMLFile(path(QStringLiteral("a.xml"))));
    // Reading this one fails after it was found (as when a file goes away mid-read).
    QFile::remove(path(QStringLiteral("a.xml")));
    // On Linux this file can be opened, but reading it from the start fails because nothing is
    // mapped at address zero. That gives a read error without depending on access rights.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), path(QStringLiteral("a.xml"))));
    EXPECT_THROW(cache.ParseXMLFile(path(QStringLiteral("a.xml"))), EStreamError);
    EXPECT_EQ(cache.Count(), 0);

    QFile::remove(path(QStringLiteral("a.xml")));
    // With the file gone the cache returns null. Not found and not readable are thus two different
    // results.
    EXPECT_EQ(cache.ParseXMLFile(path(QStringLiteral("a.xml"))), nullptr);

    TXMLDocument doc;
    // Loading directly has no such null result, so a missing file raises.
    EXPECT_THROW(doc.LoadFromFile(path(QStringLiteral("gone.xml"))), EFOpenError);
}

TEST_F(XmlCache, FilesInOtherCodingsAndBlankFiles)
{
    write(QStringLiteral("ansi.xml"), "<a n='\xBF\xF3\xB3w'/>");
    // 22 bytes: the mark takes two and ten characters of two bytes follow. 7C 01 is U+017C, the
    // letter ż, with the low byte first.
    write(QStringLiteral("utf16.xml"), QByteArray("\xFF\xFE<\0b\0 \0n\0=\0'\0\x7C\x01'\0/\0>\0", 22));
    write(QStringLiteral("blank.xml"), "  \n");
    EXPECT_EQ(cache.ParseXMLFile(path(QStringLiteral("ansi.xml")))->DE()->getAttrN(QStringLiteral("n")), u"żółw");
    EXPECT_EQ(cache.ParseXMLFile(path(QStringLiteral("utf16.xml")))->DE()->getAttrN(QStringLiteral("n")), u"ż");
    auto blank = cache.ParseXMLFile(path(QStringLiteral("blank.xml")));
    // A blank file gives a document without a root, unlike a missing file, which gives no
    // document. Callers have to check both.
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->DE(), nullptr);
}

TEST(XmlReader, FilesWithoutUtf8FollowTheAnsiCodePageSetting)
{
    const QByteArray cyrillic("<a>\xc4\xe0</a>");  // "Да" in windows-1251, "Äŕ" in windows-1250
    // The two letters start at position 3, right behind "<a>". This also shows that 1250 is in
    // force before the switch.
    EXPECT_EQ(TXMLDocument::DecodeFileText(cyrillic).mid(3, 2), QStringLiteral("Äŕ"));
    SetAnsiCodePage(1251);
    const QString text = TXMLDocument::DecodeFileText(cyrillic);
    // The setting is shared with the other tests of the process, so it is put back before the
    // result is checked.
    SetAnsiCodePage(1250);
    EXPECT_EQ(text.mid(3, 2), QStringLiteral("Да"));
}
