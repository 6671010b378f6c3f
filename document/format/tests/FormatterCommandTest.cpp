/*
 * Tests formatting from the document down to the result: outcome, text, number of view updates,
 * caret and messages. Tests of the command go through Document and ParseDocument, which writes
 * into the view; tests of size and stability call FormatText, which hands back its result in a
 * string. The later tests read sample files from the source folder, and the last one compares
 * token streams with the php program and is skipped where that is not installed.
 */
#include "document/PlainTextEditView.h"
#include "document/format/FormatCheck.h"
#include "document/format/LumFormatter.h"
#include "platform/testing/FakeAppServices.h"
#include "storage/database/LumConfig.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Document {
    PlainTextEditView view;
    TLumFormatter formatter{view};
    Document(const QString& key, const QString& text, const QString& newLine = QStringLiteral("\r\n"))
    {
        view.key = key;
        view.newLine = newLine;
        view.text.SetTextStr(text);
    }
    QString Text() const { return view.text.GetTextStr(); }
};

TEST(FormatterCommand, WritesTheChangedTailOnceAndPutsTheCaretBack)
{
    FakeAppServices app;
    Document doc(QStringLiteral("html"), QStringLiteral("<ul><li>a</li></ul>\n"), QStringLiteral("\n"));
    doc.view.caret = 7;
    EXPECT_EQ(doc.formatter.ParseDocument(), TLumFormatter::Outcome::Changed);
    EXPECT_EQ(doc.Text(), QStringLiteral("<ul>\n  <li>a</li>\n</ul>\n"));
    // One update for the whole change, so that one undo step takes it back.
    EXPECT_EQ(doc.view.updates, 1);
    EXPECT_EQ(doc.view.caret, 7);

    // The second time the text already has its layout: no update, so no undo step.
    EXPECT_EQ(doc.formatter.ParseDocument(), TLumFormatter::Outcome::Unchanged);
    EXPECT_EQ(doc.view.updates, 1);
    EXPECT_TRUE(app.messages.empty());
}

TEST(FormatterCommand, LanguagesWithoutFormatterGetAMessageAndNoChange)
{
    for (const char* key : {"javascript", "pascal", ""}) {
        // Made anew for each key, so the count of one message below belongs to this key alone.
        FakeAppServices app;
        Document doc(QString::fromLatin1(key), QStringLiteral("// a\nvar b;"));
        EXPECT_EQ(doc.formatter.ParseDocument(), TLumFormatter::Outcome::Unsupported);
        EXPECT_EQ(doc.Text(), QStringLiteral("// a\nvar b;"));
        EXPECT_EQ(doc.view.updates, 0);
        ASSERT_EQ(app.messages.size(), 1u);
        EXPECT_EQ(app.messages[0].kind, QStringLiteral("error"));
        EXPECT_EQ(app.messages[0].body, QStringLiteral("Formatowanie dokumentów tego typu nie jest jeszcze obsługiwane."));
    }
}

TEST(FormatterCommand, AResultReadDifferentlyIsNeverWritten)
{
    FakeAppServices app;
    // The value "c/" would lose its slash to the self-closing mark.
    Document doc(QStringLiteral("html"), QStringLiteral("<div><a b=c/></div>"));
    // A refusal must leave no trace in the document: the old text, no update, and one message that
    // tells the user.
    EXPECT_EQ(doc.formatter.ParseDocument(), TLumFormatter::Outcome::Refused);
    EXPECT_EQ(doc.Text(), QStringLiteral("<div><a b=c/></div>"));
    EXPECT_EQ(doc.view.updates, 0);
    ASSERT_EQ(app.messages.size(), 1u);
    EXPECT_EQ(app.messages[0].body, FormatterMessages::Refused());
}

// Nesting no real document has, thousands of levels deep: the layout's indentation stops at
// 32 levels, its size stays a small multiple of the text, and a layout that would still grow
// past that is given up with the formatter's own message, the document left as it was.
TEST(FormatterBounds, DeepNestingKeepsTheLayoutSmall)
{
    const auto repeated = [](const char* part, int times) { return QString::fromLatin1(part).repeated(times); };
    const struct {
        const char* what;
        const char* key;
        QString text;
    } cases[] = {
        {"400 KB of nested div", "html", repeated("<div>", 40000) + u'x' + repeated("</div>", 40000)},
        {"unclosed list items", "html", repeated("<li>a", 3000)},
        {"nested XML elements", "xml", repeated("<a>", 50000) + repeated("</a>", 50000)},
        {"nested PHP braces", "php", QStringLiteral("<?php\n") + repeated("{", 30000) + QStringLiteral("\n?>")},
        {"nested style rules", "css", repeated("a{", 30000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlainTextEditView view;
        TLumFormatter formatter(view);
        QString result;
        const TLumFormatter::Outcome outcome = formatter.FormatText(QString::fromLatin1(c.key), c.text, QStringLiteral("\n"), result);
        // Any outcome but Unsupported is accepted, because the limits below must hold whether the
        // layout is used or given up.
        EXPECT_NE(outcome, TLumFormatter::Outcome::Unsupported);
        // The nested div text has 440001 characters, which allows about 7.1 million. With two
        // blanks per level and no cap, the indentation of its 40000 opening lines alone would come
        // to about 1.6 billion.
        EXPECT_LE(result.size(), 16 * c.text.size() + 65536);
        qsizetype deepest = 0;
        for (const QString& line : result.split(u'\n')) {
            qsizetype indent = 0;
            while (indent < line.size() && line[indent] == u' ')
                ++indent;
            deepest = std::max(deepest, indent);
        }
        // Markup's own 32 levels, and as many again for a PHP block inside them.
        EXPECT_LE(deepest, 128);
    }

    // Deeper than the cap, every one of many short tags on a line of its own: far more than
    // the text, so no layout at all.
    FakeAppServices app;
    // The 40 div elements already pass the cap of 32 levels, so each "<p>" of three characters
    // would carry 64 blanks. That makes over 6.7 million characters from a text of 300200.
    const QString page = repeated("<div>", 40) + repeated("<p>", 100000);
    Document doc(QStringLiteral("html"), page);
    EXPECT_EQ(doc.formatter.ParseDocument(), TLumFormatter::Outcome::TooLarge);
    EXPECT_EQ(doc.Text(), page);
    EXPECT_EQ(doc.view.updates, 0);
    ASSERT_EQ(app.messages.size(), 1u);
    EXPECT_EQ(app.messages[0].kind, QStringLiteral("error"));
    EXPECT_EQ(app.messages[0].body, FormatterMessages::TooLarge());
}

TEST(FormatterCommand, OneLineStyleBlocksFollowTheSetting)
{
    // The order of these declarations matters at the end of the test: the document and the
    // services go first, then the config they point to, and last the folder that holds its file.
    QTemporaryDir dir;
    TLumConfig config(dir.filePath(QStringLiteral("config.db")));
    FakeAppServices app;
    app.config = &config;
    config.SetValueBool(QStringLiteral("Functions"), QStringLiteral("FormatCSSLine"), true);
    Document doc(QStringLiteral("css"), QStringLiteral("a{b:c;d:e}"));
    doc.formatter.ParseDocument();
    EXPECT_EQ(doc.Text(), QStringLiteral("a { b:c; d:e; }"));

    // Starts from the one-line text of the first run with the same formatter, so it shows that the
    // setting is read again for each run and that the layout can be turned back.
    config.SetValueBool(QStringLiteral("Functions"), QStringLiteral("FormatCSSLine"), false);
    doc.formatter.ParseDocument();
    EXPECT_EQ(doc.Text(), QStringLiteral("a {\r\n  b: c;\r\n  d: e;\r\n}"));
}

TEST(FormatterCheck, ReadsTheTextAsItsLanguageDoes)
{
    using namespace FormatCheck;
    // White space between tokens and a missing last semicolon make no difference.
    EXPECT_TRUE(SameCss(QStringLiteral("a{b:c}"), QStringLiteral("a {\n  b: c;\n}")));
    // The blank here is the descendant selector: without it "ab" names a different element.
    EXPECT_FALSE(SameCss(QStringLiteral("a b{}"), QStringLiteral("ab {}")));
    EXPECT_FALSE(SameCss(QStringLiteral("a{content:'x  y'}"), QStringLiteral("a{content:'x y'}")));
    EXPECT_TRUE(SamePhp(QStringLiteral("if($a){b();}"), QStringLiteral("if ($a)\n{\n  b();\n}")));
    // Without the blank the two minus signs read as a decrement.
    EXPECT_FALSE(SamePhp(QStringLiteral("$a - -1"), QStringLiteral("$a--1")));
    EXPECT_FALSE(SamePhp(QStringLiteral("$a . 5"), QStringLiteral("$a.5")));
    // The line break ends the comment; without it the call to b() would be commented out.
    EXPECT_FALSE(SamePhp(QStringLiteral("// a\nb();"), QStringLiteral("// a b();")));
    // In HTML the case of names, the quotes around a value and the kind of white space in running
    // text do not count.
    EXPECT_TRUE(SameMarkup(QStringLiteral("<P CLASS=x>a\n b</P>"), QStringLiteral("<p class=\"x\">a b</p>"), false));
    // The same change with the last argument set to true, for XML, where the case of names
    // matters.
    EXPECT_FALSE(SameMarkup(QStringLiteral("<P CLASS=x>"), QStringLiteral("<p class=\"x\">"), true));
    // White space in pre is content, so losing one blank makes a difference.
    EXPECT_FALSE(SameMarkup(QStringLiteral("<pre> a</pre>"), QStringLiteral("<pre>a</pre>"), false));
    EXPECT_FALSE(SameMarkup(QStringLiteral("<?php $a='x  y' ?>"), QStringLiteral("<?php $a='x y' ?>"), false));
}

// Every shipped sample and a few hostile texts: formatting them again changes nothing, and
// an accepted style sheet keeps every character but white space (and a closing ";").
TEST(FormatterRoundTrip, SamplesKeepTheirContentAndSettle)
{
    struct Sample {
        QString key;
        QString text;
        QString name;
    };
    // The file suffix serves as the language key, so the name filters below may only name suffixes
    // the formatter knows.
    std::vector<Sample> samples;
    const QString root = QStringLiteral(TALDRIX_SOURCE_DIR);
    const QStringList folders = {root + QStringLiteral("/tools/lexlib/tests/golden"),
                                 root + QStringLiteral("/storage/fuzz/corpus"),
                                 root + QStringLiteral("/storage/tests/data/xml")};
    for (const QString& folder : folders) {
        QDirIterator it(folder, {QStringLiteral("*.html"), QStringLiteral("*.css"), QStringLiteral("*.php"),
                                 QStringLiteral("*.xml")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
            samples.push_back({QFileInfo(path).suffix(), QString::fromUtf8(file.readAll()), path});
        }
    }
    // Without this a moved or empty folder would leave few samples and the test would pass having
    // checked little.
    ASSERT_GE(samples.size(), 8u);
    // Unclosed tags, comments, strings and blocks, surplus end tags and letters outside ASCII:
    // input where a scanner can run past the end or lose its place.
    for (const char* hostile : {"<div><p>open", "<!-- never closed <p>", "<a title='x\"y", "<?php echo \"a",
                                "</b></b></b><i>", "<script>if (a < b) { '</div>' }", "<style>a{b:c",
                                "<p>é ö Ӓ 😀</p>"})
        samples.push_back({QStringLiteral("html"), QString::fromUtf8(hostile), QString::fromUtf8(hostile)});
    for (const char* hostile : {"a{b:c", "/* never", "a{content:'}", "@media x{a{b:c}", "}}}a{b:c}"})
        samples.push_back({QStringLiteral("css"), QString::fromUtf8(hostile), QString::fromUtf8(hostile)});

    const auto letters = [](QString s) {
        s.remove(QRegularExpression(QStringLiteral("\\s")));
        return s;
    };
    for (const Sample& sample : samples) {
        for (const QString newLine : {QStringLiteral("\r\n"), QStringLiteral("\n")}) {
            PlainTextEditView view;
            TLumFormatter formatter(view);
            formatter.CSS().OneLine = false;
            QString once;
            const auto outcome = formatter.FormatText(sample.key, sample.text, newLine, once);
            ASSERT_NE(outcome, TLumFormatter::Outcome::Unsupported);
            // A refusal is a valid answer for a sample: nothing would be written, so there is no
            // result to compare.
            if (outcome == TLumFormatter::Outcome::Refused)
                continue;
            if (sample.key == u"css")
                EXPECT_EQ(letters(once).remove(u';'), letters(sample.text).remove(u';')) << qPrintable(sample.name);
            QString twice;
            // The second run must find nothing to do. A layout that moved with each run would mark
            // the document as changed each time the command is used.
            EXPECT_EQ(formatter.FormatText(sample.key, once, newLine, twice), TLumFormatter::Outcome::Unchanged)
                << qPrintable(sample.name) << "\n" << qPrintable(once) << "\n----\n" << qPrintable(twice);
        }
    }
}

}  // namespace

namespace {

QString RunPhp(const QStringList& args)
{
    QProcess php;
    php.start(QStringLiteral("php"), args);
    // Also false when the program cannot be started. The text returned then does not begin with
    // "same ", so the caller's checks fail instead of passing on empty output.
    if (!php.waitForFinished(60000))
        return QStringLiteral("(php did not finish)");
    // Trimming removes the last line break, which would otherwise give the caller one empty
    // verdict too many.
    return QString::fromUtf8(php.readAllStandardOutput()).trimmed();
}

// PHP's own reader on the formatter's results: the same tokens apart from white space, and
// a file that PHP's parser takes is still taken.
TEST(FormatterPhpReader, FormattedPagesGiveThePhpReadersTokens)
{
    if (QStandardPaths::findExecutable(QStringLiteral("php")).isEmpty())
        GTEST_SKIP() << "php (php-cli) is not installed";
    const QString root = QStringLiteral(TALDRIX_SOURCE_DIR);
    // The sample from the source folder is always in the list. The examples are extra: where their
    // folder does not exist, entryList gives an empty list.
    QStringList files = {root + QStringLiteral("/tools/lexlib/tests/golden/web-php/sample.php")};
    for (const QString& example : QDir(QStringLiteral("/usr/share/doc/php-tcpdf/examples"))
                                      .entryList({QStringLiteral("*.php")}, QDir::Files, QDir::Name))
        files << QStringLiteral("/usr/share/doc/php-tcpdf/examples/") + example;
    QTemporaryDir dir;
    QStringList pairs, names;
    for (const QString& path : files) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        if (!text.trimmed().endsWith(QLatin1String("?>")))
            text = text.trimmed() + QStringLiteral("\n?>\n");  // an open block is left as it is
        PlainTextEditView view;
        TLumFormatter formatter(view);
        QString result;
        // Only pages that really changed are worth comparing; for the others there is no new text
        // to hand to PHP.
        if (formatter.FormatText(QStringLiteral("php"), text, QStringLiteral("\n"), result) !=
            TLumFormatter::Outcome::Changed)
            continue;
        // The number is the position the page is about to take in names, so the first changed page
        // gives 0-before.php and 0-after.php.
        const QString before = dir.filePath(QStringLiteral("%1-before.php").arg(names.size()));
        const QString after = dir.filePath(QStringLiteral("%1-after.php").arg(names.size()));
        // Each file is closed when its turn of the loop ends, so its content is written out before
        // the php program opens it.
        for (const auto& [name, content] : {std::pair{before, text}, std::pair{after, result}}) {
            QFile out(name);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(content.toUtf8());
        }
        pairs << before << after;
        names << path;
    }
    // If no page had changed, the loop at the end would check nothing and the test would pass.
    ASSERT_FALSE(names.isEmpty());
    const QStringList verdicts =
        RunPhp(QStringList{root + QStringLiteral("/document/format/tests/data/php_tokens.php")} + pairs)
            .split(u'\n');
    // The verdicts are matched to the pages by position, one line for each pair, so a missing or
    // extra line would blame the wrong page.
    ASSERT_EQ(verdicts.size(), names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        EXPECT_TRUE(verdicts[i].startsWith(QLatin1String("same "))) << qPrintable(names[i]);
        EXPECT_FALSE(verdicts[i].endsWith(QLatin1String("broken"))) << qPrintable(names[i]);
    }
}

}  // namespace
