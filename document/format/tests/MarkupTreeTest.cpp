// The markup formatter judged by a parser of its own: libxml2 must read the same elements,
// attributes, texts, comments and processing instructions before and after formatting,
// white space aside. Our own check guards every document; this one shares none of its code.

#include "document/PlainTextEditView.h"
#include "document/format/LumFormatter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <gtest/gtest.h>

namespace {

QString Squeezed(const xmlChar* text)
{
    QString s = QString::fromUtf8(reinterpret_cast<const char*>(text));
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    return s;
}

// One line per node, in document order. Texts are joined while they follow each other:
// the formatter may move a line break from inside a text to between two of its pieces.
void Walk(xmlNode* node, QStringList& out, bool styleText = false)
{
    QString text;
    const auto flush = [&] {
        if (!text.isEmpty())
            out << QStringLiteral("text ") + text;
        text.clear();
    };
    for (; node; node = node->next) {
        switch (node->type) {
        case XML_ELEMENT_NODE: {
            flush();
            QString line = QStringLiteral("<") + QString::fromUtf8(reinterpret_cast<const char*>(node->name));
            for (xmlAttr* a = node->properties; a; a = a->next) {
                xmlChar* value = xmlNodeListGetString(node->doc, a->children, 1);
                const QString name = QString::fromUtf8(reinterpret_cast<const char*>(a->name));
                QString v = QString::fromUtf8(value ? reinterpret_cast<const char*>(value) : "");
                xmlFree(value);
                // The formatter writes a bare attribute with its name as value ("hidden"
                // becomes hidden="hidden"), which means the same to a browser.
                if (v.isEmpty())
                    v = name;
                line += QStringLiteral(" %1=[%2]").arg(name, v);
            }
            out << line;
            const bool style = xmlStrcasecmp(node->name, BAD_CAST "style") == 0;
            Walk(node->children, out, style);
            out << QStringLiteral(">");
            break;
        }
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE: {
            QString s = Squeezed(node->content);
            // A style sheet may gain or lose the ";" that closes its last declaration.
            if (styleText)
                s.remove(u';');
            text += s;
            break;
        }
        case XML_COMMENT_NODE:
            flush();
            out << QStringLiteral("comment ") + Squeezed(node->content);
            break;
        case XML_PI_NODE:
            flush();
            out << QStringLiteral("pi %1 %2").arg(QString::fromUtf8(reinterpret_cast<const char*>(node->name)),
                                                  Squeezed(node->content));
            break;
        default:
            break;
        }
    }
    flush();
}

QStringList Tree(const QString& text, bool xml)
{
    const QByteArray bytes = text.toUtf8();
    // XML that is not well-formed has no tree to keep (what a recovering reader makes of
    // it is a guess), so such samples are compared as unreadable on both sides.
    const int options = xml ? XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING
                            : HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_RECOVER;
    xmlDoc* doc = xml ? xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, "UTF-8", options)
                      : htmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, "UTF-8", options);
    QStringList out;
    if (!doc)
        return {QStringLiteral("(unreadable)")};
    Walk(xmlDocGetRootElement(doc), out);
    xmlFreeDoc(doc);
    return out;
}

struct Sample {
    QString path;
    QString key;
};

// The project's own markup samples, and where the system has them, the HTML manuals of
// installed packages: real pages nobody wrote for this formatter.
std::vector<Sample> Corpus()
{
    std::vector<Sample> samples;
    const QString root = QStringLiteral(TALDRIX_SOURCE_DIR);
    for (const QString& folder : {root + QStringLiteral("/tools/lexlib/tests/golden"),
                                  root + QStringLiteral("/storage/fuzz/corpus"),
                                  root + QStringLiteral("/storage/tests/data/xml"),
                                  root + QStringLiteral("/document/format/fuzz/corpus")}) {
        QDirIterator it(folder, {QStringLiteral("*.html"), QStringLiteral("*.xml")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            samples.push_back({path, QFileInfo(path).suffix()});
        }
    }
    QStringList manuals;
    QDirIterator it(QStringLiteral("/usr/share/doc"), {QStringLiteral("*.html")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).size() < 200 * 1024)
            manuals << path;
    }
    manuals.sort();
    // Every few manuals, so the sample spreads over packages and the test stays quick.
    const qsizetype step = std::max<qsizetype>(1, manuals.size() / 120);
    for (qsizetype i = 0; i < manuals.size(); i += step)
        samples.push_back({manuals[i], QStringLiteral("html")});
    return samples;
}

TEST(FormatterRoundTrip, LibxmlReadsTheSameMarkupBeforeAndAfter)
{
    int formatted = 0;
    for (const Sample& sample : Corpus()) {
        QFile file(sample.path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(sample.path);
        const QString text = QString::fromUtf8(file.readAll());
        PlainTextEditView view;
        TLumFormatter formatter(view);
        QString result;
        if (formatter.FormatText(sample.key, text, QStringLiteral("\n"), result) != TLumFormatter::Outcome::Changed)
            continue;
        ++formatted;
        const bool xml = sample.key == u"xml";
        const QStringList before = Tree(text, xml);
        if (xml && before == QStringList{QStringLiteral("(unreadable)")})
            continue;
        const QStringList after = Tree(result, xml);
        if (before == after)
            continue;
        qsizetype i = 0;
        while (i < before.size() && i < after.size() && before[i] == after[i])
            ++i;
        ADD_FAILURE() << qPrintable(sample.path) << "\nfirst difference at node " << i << ":\n  before: "
                      << qPrintable(before.value(i).left(300)) << "\n  after:  " << qPrintable(after.value(i).left(300));
    }
    EXPECT_GT(formatted, 0);
}

}  // namespace
