// The reader against libxml2 on well-formed documents: both must see the same elements,
// attributes and leaf texts. The documents stay inside what the reader reads as XML does
// (no entities but &lt; and &gt;, no blanks around "=", no DOCTYPE, LF line ends).

#include "storage/LumFMXMLReader.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <random>

namespace {

// Builds random well-formed documents. The seed fixes the whole sequence of choices, so a failing
// document can be produced again from the number in its label. element() calls itself for the
// children, and the other methods supply names, values and text that XML allows at their place.
class Generator {
public:
    explicit Generator(unsigned seed) : FRng(seed) {}

    QString document()
    {
        QString out;
        // The declaration must be the very first thing in the document, so nothing may be written
        // before it.
        if (chance(50))
            out += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
        if (chance(30))
            out += comment() + u'\n';
        // The quoted ">" must not end the instruction early; it ends at "?>".
        if (chance(20))
            out += QStringLiteral("<?taldrix mode=\"a > b\"?>\n");
        // Called once, because a well-formed document has a single root.
        element(out, 0);
        if (chance(30))
            out += u'\n' + comment();
        return out;
    }

private:
    bool chance(int percent) { return pick(100) < percent; }
    // Returns 0 to n - 1, so n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(FRng); }

    template <size_t N>
    QString oneOf(const char16_t* const (&items)[N])
    {
        return QString::fromUtf16(items[pick(static_cast<int>(N))]);
    }

    QString name()
    {
        // "item" and "Item" differ in case alone: as element names they end up equal in the
        // reader, as attribute names they stay two.
        static const char16_t* const names[] = {u"item", u"Item", u"MENU", u"a", u"b-c", u"x_1", u"żółw",
                                                u"Zażółć", u"ÜBER", u"param", u"tool.bar", u"_n"};
        return oneOf(names);
    }

    QString pieces(const std::vector<const char16_t*>& pool, int maxCount)
    {
        QString out;
        // Between zero and maxCount pieces; the same piece may come up again.
        const int count = pick(maxCount + 1);
        for (int i = 0; i < count; ++i)
            out += QString::fromUtf16(pool[pick(static_cast<int>(pool.size()))]);
        return out;
    }

    QString attrValue(QChar quote)
    {
        // A raw "<" or "&" would not be well-formed here. Tabs and line breaks are left out
        // because XML parsers turn them into blanks inside attribute values.
        std::vector<const char16_t*> pool = {u"a", u"Ą", u"1", u" ", u">", u"&lt;", u"&gt;", u"/", u"=", u"x y", u"😀"};
        // Only the quote that does not delimit the value may appear in it.
        pool.push_back(quote == u'"' ? u"'" : u"\"");
        QString v = pieces(pool, 6);
        // A value in double quotes that is itself wrapped in single quotes loses those too.
        if (quote == u'"' && v.size() >= 2 && v.startsWith(u'\'') && v.endsWith(u'\''))
            v += u'a';
        return v;
    }

    QString text()
    {
        // The pool holds no "]", so "]]>", which XML forbids in plain text, cannot come about.
        return pieces({u"text", u" ", u"\n", u"\t", u"&lt;", u"&gt;", u">", u"'", u"\"", u"Łódź", u"=", u"/"}, 8);
    }

    QString comment()
    {
        // XML forbids "--" inside a comment. The one piece with a dash has a blank right after it,
        // so no two pieces can join into that.
        return QStringLiteral("<!--") + pieces({u" c ", u"<b>", u"'", u"\"", u">", u"<!x", u"&", u"- x"}, 5) +
               QStringLiteral(" -->");
    }

    void element(QString& out, int depth)
    {
        const QString n = name();
        out += u'<' + n;
        // A repeated attribute would make the document ill-formed, so a name already used is
        // skipped and an element may get fewer attributes than drawn. The comparison is
        // case-sensitive, as in XML.
        QStringList used;
        const int attrs = pick(5);
        for (int i = 0; i < attrs; ++i) {
            const QString a = name();
            if (used.contains(a))
                continue;
            used << a;
            const QChar q = chance(50) ? u'"' : u'\'';
            out += (chance(20) ? QStringLiteral("\n  ") : QStringLiteral(" ")) + a + u'=' + q + attrValue(q) + q;
        }
        if (chance(10)) {
            out += chance(50) ? QStringLiteral("/>") : QStringLiteral(" />");
            return;
        }
        out += u'>';
        // Depth 6 is always a leaf, which bounds the recursion: the root is at depth 0, so there
        // are at most seven levels.
        if (depth >= 6 || chance(40)) {
            if (chance(25)) {
                // No piece starts with ">", so "]" pieces cannot close the section early; one at
                // the end gives "]]]>", which still ends at the last three characters. "&amp;"
                // must come back undecoded from here.
                out += QStringLiteral("<![CDATA[") +
                       pieces({u"<b>", u"&amp;", u"x", u" ", u"]", u"'", u"\"", u"<!-- -->"}, 6) +
                       QStringLiteral("]]>");
            } else {
                out += text();
            }
        } else {
            const int children = 1 + pick(5);
            // Text, comments and instructions are strewn between the children; they must change
            // neither the number nor the order of the elements.
            for (int i = 0; i < children; ++i) {
                if (chance(40))
                    out += text();
                if (chance(15))
                    out += comment();
                if (chance(5))
                    out += QStringLiteral("<?pi data?>");
                element(out, depth + 1);
            }
            if (chance(40))
                out += text();
        }
        out += QStringLiteral("</") + n + (chance(20) ? QStringLiteral(" >") : QStringLiteral(">"));
    }

    // Every choice draws from this one generator, so adding, removing or reordering a draw changes
    // the documents that all seeds give.
    std::mt19937 FRng;
};

// libxml2 hands out UTF-8. A null pointer, which it returns for an attribute with an empty value,
// becomes an empty text.
QString fromXml(const xmlChar* s) { return QString::fromUtf8(reinterpret_cast<const char*>(s)); }

QString contentOf(xmlNodePtr node)
{
    // The content is a copy that the caller owns and must release with xmlFree.
    xmlChar* c = xmlNodeGetContent(node);
    const QString out = fromXml(c);
    xmlFree(c);
    return out;
}

std::vector<xmlNodePtr> elementChildren(xmlNodePtr node)
{
    std::vector<xmlNodePtr> out;
    // The child list of libxml2 also holds text, comments and instructions; dropping them makes
    // the indexes match ChildNodes().
    for (xmlNodePtr c = node->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            out.push_back(c);
    return out;
}

// Compares the trees; `crlf` when our text came through the file reader's line joining.
void compareTrees(const IXMLNode* ours, xmlNodePtr theirs, bool crlf, const QString& path)
{
    const QString here = path + u'/' + ours->Name();
    SCOPED_TRACE(here.toStdString());
    // The reader stores element names in lower case, so the other side is lowered to match.
    // Attribute names below are compared as written.
    ASSERT_EQ(ours->Name(), fromXml(theirs->name).toLower());

    QStringList ourAttrs;
    QStringList theirAttrs;
    for (int i = 0; i < ours->AttributeNodes()->Count(); ++i) {
        const IXMLNode* a = ours->AttributeNodes()->Nodes(i);
        ourAttrs << a->Name() + u'=' + a->getText();
    }
    for (xmlAttrPtr a = theirs->properties; a; a = a->next) {
        xmlChar* v = xmlNodeListGetString(theirs->doc, a->children, 1);
        theirAttrs << fromXml(a->name) + u'=' + fromXml(v);
        xmlFree(v);
    }
    // Both lists are in document order, so the order of the attributes is checked as well.
    EXPECT_EQ(ourAttrs, theirAttrs);

    const std::vector<xmlNodePtr> children = elementChildren(theirs);
    // Must be fatal: the loop below uses the index of one list for the other.
    ASSERT_EQ(ours->ChildNodes()->Count(), static_cast<int>(children.size()));
    // Texts are compared for leaves only, since getText() of an element with children returns
    // their markup too, while libxml2 returns bare text.
    if (children.empty()) {
        QString text = ours->getText();
        // The file reader ends lines with CR LF where the document has LF.
        if (crlf)
            text.remove(u'\r');
        EXPECT_EQ(text, contentOf(theirs));
    }
    for (size_t i = 0; i < children.size(); ++i)
        compareTrees(ours->ChildNodes()->Nodes(static_cast<int>(i)), children[i], crlf, here);
}

xmlDocPtr parseWithLibxml(const QByteArray& utf8)
{
    // Returns null for a document that is not well-formed. The options keep the parser off the
    // network and quiet; the caller frees the result.
    return xmlReadMemory(utf8.constData(), static_cast<int>(utf8.size()), "doc.xml", "UTF-8",
                         XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
}

void checkDocument(const QString& code, const QString& label, TXMLBuffers& cache, const QString& folder)
{
    SCOPED_TRACE(label.toStdString());
    const QByteArray utf8 = code.toUtf8();
    xmlDocPtr theirs = parseWithLibxml(utf8);
    // A failure here means that the document is unfit for the comparison, not that the reader is
    // wrong.
    ASSERT_NE(theirs, nullptr) << "not well-formed:\n" << code.toStdString();
    xmlNodePtr root = xmlDocGetRootElement(theirs);

    auto ours = TXMLBuffers::ParseXMLCode(code);
    ASSERT_NE(ours->DocumentElement(), nullptr);
    EXPECT_EQ(ours->DocumentElement()->NextSibling(), nullptr);
    compareTrees(ours->DocumentElement(), root, false, QString());

    // The same through a file and the cache.
    const QString file = folder + u'/' + label + QStringLiteral(".xml");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(utf8);
    // Closing writes out what is still buffered, so the cache finds the complete file.
    f.close();
    auto cached = cache.ParseXMLFile(file);
    ASSERT_TRUE(cached && cached->DocumentElement());
    compareTrees(cached->DocumentElement(), root, true, QString());
    // root points into this document, so it is freed after both comparisons.
    xmlFreeDoc(theirs);
}

}  // namespace

TEST(XmlDifferential, GeneratedDocumentsReadAsLibxml2ReadsThem)
{
    QTemporaryDir dir;
    TXMLBuffers cache;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        Generator g(seed);
        checkDocument(g.document(), QStringLiteral("gen%1").arg(seed), cache, dir.path());
        // A fatal assertion leaves only the function it stands in, so the loop has to look for it
        // and stop at the first bad document.
        if (HasFatalFailure())
            return;
    }
}

TEST(XmlDifferential, DataFileFixturesReadAsLibxml2ReadsThem)
{
    QTemporaryDir dir;
    TXMLBuffers cache;
    QDirIterator it(QStringLiteral(TALDRIX_STORAGE_TEST_DATA "/xml"), {QStringLiteral("*.xml")}, QDir::Files);
    int count = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The decoded text is written out again under its base name in the temporary folder, so
        // the fixtures themselves are not touched.
        checkDocument(QString::fromUtf8(f.readAll()), QFileInfo(path).baseName(), cache, dir.path());
        ++count;
    }
    // Guards against a wrong or empty data folder, where the loop would pass without having
    // compared anything.
    EXPECT_GE(count, 3);
}
