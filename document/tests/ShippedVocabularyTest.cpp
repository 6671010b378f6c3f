// The vocabularies shipped in data/sfiles/: the INI ones' form (UTF-8 with a byte-order
// mark, a section header first, nothing but headers and keys, no empty or repeated section,
// no repeated key), the line files' form, and a few entries the completion relies on.

#include "ProviderTestSupport.h"

#include "document/providers/LumJSParser.h"
#include "document/providers/LumPHPFile.h"
#include "document/providers/VocabularyFile.h"
#include "document/providers/VocabularyLines.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <gtest/gtest.h>

namespace {

// What ReadShape found: section names in file order with their own spelling, and the faults as
// text. An empty problems string means the file passed.
struct Shape {
    QStringList sections;
    QString problems;  // one line per fault found
};

// Parses the raw bytes itself, without VocabularyFile, so that the test can compare two
// independent readings. Faults are gathered instead of stopping at the first one, so one run lists
// them together; a file that cannot be opened returns at once.
Shape ReadShape(const QString& path)
{
    Shape shape;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        shape.problems = QStringLiteral("cannot open\n");
        return shape;
    }
    QByteArray bytes = file.readAll();
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        shape.problems += QStringLiteral("no UTF-8 byte-order mark\n");
    bytes.remove(0, 3);
    // Stateless makes a sequence cut off at the end of the data an error, instead of state kept
    // for a following call.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(bytes);
    if (utf8.hasError())
        shape.problems += QStringLiteral("not UTF-8\n");
    // Splitting on the full CR LF pair leaves a lone CR or LF inside its line, where the check in
    // the loop finds it.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    QSet<QString> sections;
    QSet<QString> keys;
    // -1 means no section header was met yet, 0 an open section without keys, and more the number
    // of keys read in the open section.
    int keyCount = -1;
    // Call this only with keyCount at 0 or above: the message takes the last section name, which
    // exists only once a header was read.
    auto closeSection = [&] {
        if (keyCount == 0)
            shape.problems += QStringLiteral("empty section %1\n").arg(shape.sections.last());
    };
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // A text ending in CR LF splits into one empty piece more than it has lines: "[a]\r\n"
        // gives "[a]" and "". An empty piece anywhere else is a blank line and is reported.
        if (line.isEmpty() && i == lines.size() - 1)
            break;  // after the final line break
        if (line.contains(u'\r') || line.contains(u'\n') || line.trimmed() != line || line.isEmpty()) {
            shape.problems += QStringLiteral("line %1 is blank, padded or broken\n").arg(i + 1);
            continue;
        }
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // The section before this header ends here, so its key count is judged before the
            // reset below. The last section has no header after it and is closed after the loop.
            if (keyCount >= 0)
                closeSection();
            const QString name = line.mid(1, line.size() - 2);
            if (name.trimmed().isEmpty() || name.trimmed() != name)
                shape.problems += QStringLiteral("bad section name at line %1\n").arg(i + 1);
            // Names are compared case-folded, so [Div] after [div] counts as repeated, while the
            // list keeps the spelling of the file.
            if (sections.contains(name.toCaseFolded()))
                shape.problems += QStringLiteral("repeated section %1\n").arg(name);
            sections.insert(name.toCaseFolded());
            shape.sections << name;
            // Keys must be unique within one section only; the same key may come back in the next
            // one.
            keys.clear();
            keyCount = 0;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // eq is -1 without an equals sign and 0 with nothing before it, so both are rejected here.
        // Comment lines are rejected too: these files may hold headers and keys alone.
        if (keyCount < 0 || eq <= 0 || line.startsWith(u';') || line.startsWith(u'#')) {
            shape.problems += QStringLiteral("line %1 is no key of a section: %2\n").arg(i + 1).arg(line);
            continue;
        }
        const QString key = line.left(eq).toCaseFolded();
        if (keys.contains(key))
            shape.problems += QStringLiteral("repeated key %1 in %2\n").arg(line.left(eq), shape.sections.last());
        keys.insert(key);
        const QString value = line.mid(eq + 1);
        // Values are lists separated by semicolons, and a leading, trailing or doubled one would
        // yield an empty piece: "a;;b" splits into "a", "" and "b". A wholly empty value passes.
        if (value.startsWith(u';') || value.endsWith(u';') || value.contains(QStringLiteral(";;")))
            shape.problems += QStringLiteral("empty value piece at line %1\n").arg(i + 1);
        ++keyCount;
    }
    if (keyCount >= 0)
        closeSection();
    if (!text.endsWith(QStringLiteral("\r\n")))
        shape.problems += QStringLiteral("no final line break\n");
    return shape;
}

// Splits a value into whole pieces, so the callers' contains() matches a complete entry and not a
// part of one. An empty value gives a list of one empty string, not an empty list.
QStringList ValuesOf(VocabularyFile& file, const QString& section, const QString& key)
{
    return file.Value(section, key).split(u';');
}

// The macro must expand to a string literal, since it is joined with the path at compile time. The
// tests thus read the files of the source tree, whatever the working directory is.
const QString kHtml = QStringLiteral(TALDRIX_SOURCE_DIR "/data/sfiles/html/html.ini");
const QString kCss = QStringLiteral(TALDRIX_SOURCE_DIR "/data/sfiles/css/css.ini");

}  // namespace

TEST(ShippedVocabulary, FilesAreWellFormed)
{
    for (const QString& path : {kHtml, kCss}) {
        const Shape shape = ReadShape(path);
        // Comparing with an empty string makes a failure print the whole list of faults, not just
        // that there were some.
        EXPECT_EQ(shape.problems, QString()) << qPrintable(path);
        VocabularyFile read(path);
        // The production reader must find the same sections in the same order and spelling as the
        // strict reading above.
        EXPECT_EQ(read.Sections(), shape.sections) << qPrintable(path);
    }
}

TEST(ShippedVocabulary, HtmlHasTheTagsAttributesAndValuesTheEditorNeeds)
{
    VocabularyFile html(kHtml);
    const QStringList tags = html.Sections();
    for (const char* tag : {"a", "body", "div", "img", "input", "script", "style", "table", "td", "video"})
        EXPECT_TRUE(tags.contains(QString::fromLatin1(tag))) << tag;
    // A lower bound, so that tags can be added without touching the test while a file cut short
    // still fails.
    EXPECT_GE(tags.size(), 100);
    // Global attributes stand in every section; the hints panel reads these from tags.
    for (const QString& tag : tags) {
        const QStringList keys = html.Keys(tag);
        for (const char* global : {"class", "id", "style", "title"})
            EXPECT_TRUE(keys.contains(QString::fromLatin1(global))) << qPrintable(tag) << " " << global;
    }
    EXPECT_TRUE(html.Keys(QStringLiteral("img")).contains(QStringLiteral("src")));
    EXPECT_TRUE(html.Keys(QStringLiteral("body")).contains(QStringLiteral("background")));
    EXPECT_TRUE(html.Keys(QStringLiteral("td")).contains(QStringLiteral("bgcolor")));
    EXPECT_TRUE(html.Keys(QStringLiteral("a")).contains(QStringLiteral("href")));
    EXPECT_TRUE(ValuesOf(html, QStringLiteral("input"), QStringLiteral("type")).contains(QStringLiteral("checkbox")));
    EXPECT_TRUE(ValuesOf(html, QStringLiteral("a"), QStringLiteral("target")).contains(QStringLiteral("_blank")));
    EXPECT_TRUE(ValuesOf(html, QStringLiteral("div"), QStringLiteral("dir")).contains(QStringLiteral("rtl")));
    EXPECT_TRUE(ValuesOf(html, QStringLiteral("form"), QStringLiteral("method")).contains(QStringLiteral("post")));
}

TEST(ShippedVocabulary, CssHasValuesForEveryPropertyAndThePlaceholders)
{
    VocabularyFile css(kCss);
    const QStringList properties = css.Sections();
    EXPECT_GE(properties.size(), 200);
    // Each section is a property whose allowed values stand under the one key "values"; an empty
    // result here means a property with nothing to offer.
    for (const QString& p : properties)
        EXPECT_FALSE(css.Value(p, QStringLiteral("values")).isEmpty()) << qPrintable(p);
    struct Case {
        const char* property;
        const char* value;
    };
    // Pieces in square brackets are compared literally, as the file spells them. A property may
    // mix them with plain keywords, as width does with [number], [percent] and auto.
    const Case cases[] = {
        {"color", "[color]"},
        {"background-color", "[color]"},
        {"display", "flex"},
        {"display", "none"},
        {"width", "[number]"},
        {"width", "[percent]"},
        {"width", "auto"},
        {"font-family", "[font]"},
        {"font-family", "serif"},
        {"opacity", "[number]"},
        {"position", "absolute"},
        {"text-align", "center"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(ValuesOf(css, QString::fromLatin1(c.property), QStringLiteral("values"))
                        .contains(QString::fromLatin1(c.value)))
            << c.property << " " << c.value;
}

namespace {

const QString kJs = QStringLiteral(TALDRIX_SOURCE_DIR "/data/sfiles/js/data.ini");
const QString kLatex = QStringLiteral(TALDRIX_SOURCE_DIR "/data/sfiles/latex/latex.dat");

// A file that cannot be opened gives an empty list, so both callers assert on the list before they
// look at entries.
QStringList LinesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return VocabularyLines::SplitLines(file.readAll());
}

}  // namespace

// Entries read as a name, optional parentheses and an optional type after "@". For
// "open(url)@window" the at sign is at 9, the member is "open(url)", the bracket at 4 leaves the
// name "open", and "window" is noted as a type that needs a section.
TEST(ShippedVocabulary, JsHasTheFixedSectionsAndOneForEveryTypeNamed)
{
    const QStringList lines = LinesOf(kJs);
    ASSERT_FALSE(lines.isEmpty());
    QSet<QString> sections;
    QStringList problems;
    QSet<QString> named;
    QString section;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line != line.trimmed() || line.isEmpty()) {
            problems << QStringLiteral("line %1 is blank or padded").arg(i + 1);
            continue;
        }
        // Unlike the HTML and CSS files, this one may carry comment lines. They are skipped after
        // the padding check, so an indented comment is still reported.
        if (line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            // The last character is cut before it is known to be a bracket; the check below
            // reports the line if it was not. Names are compared with their case here, so "jQuery"
            // and "jquery" would be two sections.
            section = line.mid(1, line.size() - 2);
            if (!line.endsWith(u']') || section.isEmpty() || sections.contains(section))
                problems << QStringLiteral("bad or repeated section at line %1: %2").arg(i + 1).arg(line);
            sections.insert(section);
            continue;
        }
        if (section.isEmpty())
            problems << QStringLiteral("entry before any section at line %1").arg(i + 1);
        const qsizetype at = line.indexOf(u'@');
        const QString member = at < 0 ? line : line.left(at);
        const qsizetype bracket = member.indexOf(u'(');
        // Rejects an entry without a name, such as "(x)" or "@window", and one whose opened
        // parenthesis does not close at the end of the member, such as "open(url".
        if ((bracket < 0 ? member : member.left(bracket)).isEmpty() ||
            (bracket >= 0 && !member.endsWith(u')')))
            problems << QStringLiteral("malformed entry at line %1: %2").arg(i + 1).arg(line);
        if (at >= 0)
            named.insert(line.mid(at + 1));
    }
    for (const char* fixed : {"none", "window", "new", "@string", "jQuery", "@jQuery"})
        EXPECT_TRUE(sections.contains(QString::fromLatin1(fixed))) << fixed;
    // Types that entries may name although no section describes them.
    const QSet<QString> primitives{"any", "boolean", "undefined"};
    // Checked after the whole file is read, because an entry may name a type whose section comes
    // further down.
    for (const QString& type : named)
        if (!primitives.contains(type) && !sections.contains(type))
            problems << QStringLiteral("type without a section: %1").arg(type);
    EXPECT_EQ(problems.join(u'\n'), QString());
    EXPECT_GE(sections.size(), 200);
}

TEST(ShippedVocabulary, JsCompletesTheCommonChains)
{
    // The shipped file through the provider, as a document window uses it.
    CompletionProviders p(QStringLiteral(TALDRIX_SOURCE_DIR "/"));
    // Returns the inserted texts and drops the display ones. The provider p is shared by the
    // calls, so the vocabulary is used through one parser for the whole test.
    const auto offered = [&](const char* text) {
        TestTextView view(QStringLiteral("t.txt"), QString::fromUtf8(text));
        QStringList list, display;
        p.JSParser()->GetData(view, list, display, TCaretPos{});
        return list;
    };
    EXPECT_TRUE(offered("document.|").contains(QStringLiteral("getElementById()")));
    EXPECT_TRUE(offered("document.body.|").contains(QStringLiteral("appendChild()")));
    EXPECT_TRUE(offered("window.location.|").contains(QStringLiteral("href")));
    EXPECT_TRUE(offered("location.|").contains(QStringLiteral("reload()")));
    EXPECT_TRUE(offered("Math.|").contains(QStringLiteral("floor()")));
    EXPECT_TRUE(offered("JSON.|").contains(QStringLiteral("stringify()")));
    EXPECT_TRUE(offered("'x'.|").contains(QStringLiteral("toUpperCase()")));
    // The chain goes through a property to its type: title must lead to the string members, the
    // same ones a quoted literal gets above.
    EXPECT_TRUE(offered("document.title.|").contains(QStringLiteral("trim()")));
    EXPECT_TRUE(offered("$('p').|").contains(QStringLiteral("addClass()")));
    EXPECT_TRUE(offered("$.|").contains(QStringLiteral("ajax()")));
    EXPECT_TRUE(offered("new XMLHttp|").contains(QStringLiteral("XMLHttpRequest()")));
    EXPECT_TRUE(offered("new |").contains(QStringLiteral("Date()")));
    // The typed letters do not narrow the list: parseInt() is offered for "ale" as well, and
    // before alert(), so the order is not alphabetical.
    const QStringList globals = offered("ale|");
    EXPECT_TRUE(globals.contains(QStringLiteral("parseInt()")));
    EXPECT_TRUE(globals.contains(QStringLiteral("alert()")));
    EXPECT_LT(globals.indexOf(QStringLiteral("parseInt()")), globals.indexOf(QStringLiteral("alert()")));
}

TEST(ShippedVocabulary, LatexLinesAreControlSequences)
{
    const QStringList lines = LinesOf(kLatex);
    ASSERT_GE(lines.size(), 150);
    QStringList problems;
    QSet<QString> names;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (!line.startsWith(u'\\') || line != line.trimmed() || line.contains(u'\t'))
            problems << QStringLiteral("line %1: %2").arg(i + 1).arg(line);
        // The name ends at the first bracket or brace: "\frac{}{}" gives "\frac". Without either,
        // indexOf returns -1 and left(-1) keeps the whole line.
        const QString name = line.left(line.indexOf(QRegularExpression(QStringLiteral("[\\[{]"))));
        // Two lines that differ only in their arguments count as repeated, because just the names
        // are compared.
        if (names.contains(name))
            problems << QStringLiteral("repeated %1").arg(name);
        names.insert(name);
    }
    EXPECT_EQ(problems.join(u'\n'), QString());
    for (const char* name : {"\\documentclass", "\\usepackage", "\\begin", "\\end", "\\section", "\\includegraphics",
                             "\\href", "\\frac", "\\textbf", "\\label", "\\ref"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;
}

TEST(ShippedVocabulary, PhpSystemFileReadsAsTheDeclarationsItHolds)
{
    const QString path = QStringLiteral(TALDRIX_SOURCE_DIR "/data/sfiles/php/system.php");
    TLumPHPFile f(nullptr);
    ASSERT_TRUE(f.ParseFile(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Splitting on LF is enough even if lines end in CR LF, as the patterns below look only at how
    // a line starts.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // The counts come from the layout of the file: a function at the first column is global, one
    // indented by four spaces with public or protected is a method. A declaration laid out
    // differently would upset the comparison with the parser.
    const int globals = int(lines.filter(QRegularExpression(QStringLiteral("^function "))).size());
    const int methods = int(lines.filter(QRegularExpression(QStringLiteral("^    (public|protected) function "))).size());
    const int classes = int(lines.filter(QRegularExpression(QStringLiteral("^class "))).size());
    EXPECT_GE(globals, 1000);
    EXPECT_GE(classes, 100);

    // Every declaration written is collected as what it is: no class dropped, no method
    // taken for a global function.
    int collectedGlobals = 0;
    const TLumPHPFunkcja* format = nullptr;
    for (const TLumPHPFunkcja& x : f.Funkcje()) {
        // An empty class name marks a global function; the comparison adds 1 or 0.
        collectedGlobals += x.fClass.isEmpty();
        // Both names are compared, as a method called format may stand in another class too.
        if (x.fClass == u"DateTime" && x.fName == u"format")
            format = &x;
    }
    EXPECT_EQ(collectedGlobals, globals);
    // What is not global must be a method, so a method whose class was lost shows up in both this
    // count and the one above.
    EXPECT_EQ(int(f.Funkcje().size()) - collectedGlobals, methods);
    EXPECT_EQ(int(f.Klasy().size()), classes);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->fDef, QStringLiteral("string $format"));
    EXPECT_EQ(format->fRet, QStringLiteral("string"));
    EXPECT_EQ(format->fSpec, QStringLiteral("public"));
}
