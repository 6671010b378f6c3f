// The shipped tool variants file: written by the program's own writer, naming lexers of the
// shipped library, read alike by the document window, and with result patterns that read
// what the tools really print.

#include "document/run/CheckFindings.h"
#include "document/run/VariantsFileEntries.h"
#include "document/run/WariantyConfigFile.h"
#include "engine/ecSyntAnal_library.h"
#include "platform/testing/FakeAppServices.h"
#include "workspace/LumSFileXML.h"
#include "platform/testing/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

// The path is compiled in from the source tree, so the tests read the checked-out data file. Those
// that save work on copies in a temporary directory.
const QString kShipped = QStringLiteral(TALDRIX_SOURCE_DIR "/data/sfiles/sfiles.xml");

// One element below the root. The names in lexers share every variant listed here, and may be
// several joined by '|'.
struct Entry {
    QString lexers;  // as written
    // A list and not a map, because the file's order matters: the writer test saves the variants
    // in this order and compares bytes.
    QList<std::pair<QString, TVariantFields>> variants;
};

// The shipped file's entries with every variant as the writer's reader gives them.
QList<Entry> shippedEntries()
{
    // Names come from the parsed document, but the fields come through TLumSFileXML, so the list
    // is only complete when both find the same variants. A document without a root element gives
    // an empty list.
    QList<Entry> entries;
    const auto doc = TXMLBuffers::ParseXMLCode(TXMLDocument::DecodeFileText(bytesOf(kShipped)));
    if (!doc->DocumentElement())
        return entries;
    TLumSFileXML file(kShipped);
    const IXMLNodeList* children = doc->DocumentElement()->ChildNodes();
    for (int i = 0; i < children->Count(); ++i) {
        Entry e{TXMLBuffers::GetAttr(children->Nodes(i), QStringLiteral("lexername"), QString()), {}};
        // Any one name should find the entry; for "A|B" this takes "A". The unchanged-save check
        // below takes the last name instead, so both ends of a shared list get used.
        const QString lexer = e.lexers.section(u'|', 0, 0);
        for (const QString& name : VariantNames(children->Nodes(i))) {
            TVariantFields fields;
            // This helper returns a value, so it cannot use ASSERT. A variant that fails to load
            // is recorded as a failure and still appended with whatever fields it got.
            EXPECT_TRUE(file.LoadVariantData(lexer, name, fields)) << qPrintable(name);
            e.variants.append({name, fields});
        }
        entries << e;
    }
    return entries;
}

// Repeated names are kept, since the library test counts them to find a lexer named twice.
QStringList allLexers(const QList<Entry>& entries)
{
    QStringList lexers;
    for (const Entry& e : entries)
        lexers << e.lexers.split(u'|');
    return lexers;
}

QString fieldValue(const QString& lexer, const QString& variant, const QString& field)
{
    TVariantFields fields;
    TLumSFileXML(kShipped).LoadVariantData(lexer, variant, fields);
    return TLumSFileXML::getParam(fields, field, TVariantField::pValue, QStringLiteral("<none>"));
}

// A result row of the compile command: file, line and message read from one output line
// by one "result_analyzer" pattern ("%file%", "%line%", "%desc%", "%temp%" between literal
// texts; a leading "@" makes the whole line the message).
struct ResultRow {
    // The line number stays text, so it is compared exactly as the tool printed it.
    QString file, line, message;
    bool operator==(const ResultRow&) const = default;
};

// Walks the pattern and the line together, cutting both from the front, hence the copies. With
// "%file%:%line%: %desc%" and "A.java:3: error", the file is cut at ":" to give "A.java", the line
// at ": " to give "3", and the rest, "error", is the message. Text that fails a literal part of
// the pattern gives no row.
std::optional<ResultRow> readResultLine(QString p, QString s)
{
    static const QStringList kTokens{"%file%", "%line%", "%desc%", "%temp%"};
    const QString whole = s;
    // Pattern and line are compared in lower case, but values are cut from the original line and
    // keep their case.
    p = p.toLower();
    const bool wholeLine = p.startsWith(u'@');
    if (wholeLine)
        p.remove(0, 1);
    ResultRow row;
    bool found = false;
    while (p.contains(u'%')) {
        const qsizetype pct = p.indexOf(u'%');
        // Literal text before the next token must open the remaining line. This is also where the
        // separator found in the previous round is checked and dropped, because the cut leaves it
        // in both strings.
        if (s.left(pct).toLower() != p.left(pct))
            return std::nullopt;
        p.remove(0, pct);
        s.remove(0, pct);
        const auto token = std::find_if(kTokens.begin(), kTokens.end(), [&](const QString& t) { return p.startsWith(t); });
        // A '%' that starts no known token ends the reading; a message already found still makes a
        // row.
        if (token == kTokens.end())
            break;
        p.remove(0, token->size());
        QString value;
        if (p.contains(u'%')) {
            const QString separator = p.left(p.indexOf(u'%'));
            // The search for the colon after a file name starts at the third character, so in
            // "C:\a.c:3:" the drive's colon is passed over and the file becomes "C:\a.c".
            const qsizetype from = *token == u"%file%" && separator == u":" ? 2 : 0;
            const qsizetype at = s.toLower().indexOf(separator, from);
            // The token is already gone from the pattern while the line is uncut, and the field
            // stays empty. If the search began at 0, the next round's literal check rejects the
            // line, as it cannot start with a separator it does not contain.
            if (at < 0)
                continue;
            value = s.left(at);
            s.remove(0, at);
        } else {
            // The last token takes everything left, so literal text after it in the pattern is not
            // checked.
            value = s;
            s.clear();
        }
        // A "%temp%" value falls through all three branches: its text is consumed and thrown away.
        if (*token == u"%file%")
            row.file = value;
        else if (*token == u"%line%")
            row.line = value;
        else if (*token == u"%desc%") {
            row.message = value;
            found = true;
        }
    }
    // Only "%desc%" makes a row. A pattern that reads just a file and a line number yields
    // nothing.
    if (!found)
        return std::nullopt;
    // The whole line replaces the message only after matching, so a leading "@" does not loosen
    // the pattern.
    if (wholeLine)
        row.message = whole;
    return row;
}

// Every pattern in the '|' list is tried on every line, without stopping at the first match. A
// line that fits two patterns gives two rows, next to each other.
QList<ResultRow> readResults(const QString& patterns, const QStringList& lines)
{
    QList<ResultRow> rows;
    for (const QString& line : lines)
        for (const QString& pattern : patterns.split(u'|'))
            if (const auto row = readResultLine(pattern, line))
                rows << *row;
    return rows;
}

// What a program prints on both channels, line by line.
QStringList outputOf(const QString& program, const QStringList& args)
{
    QProcess p;
    // Merging the channels puts a tool's messages into one text whether it prints them to standard
    // output or standard error.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // The limit is 30 seconds. A program that cannot be started fails here too, and its empty
    // output then gives no rows.
    EXPECT_TRUE(p.waitForFinished(30000)) << qPrintable(program);
    return QString::fromUtf8(p.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

TEST(ShippedVariants, EveryEntryNamesLexersOfTheShippedLibraryOnce)
{
    RegisterLexerClasses();
    TSyntaxManager library;
    library.LoadFromFile(QStringLiteral(TALDRIX_SOURCE_DIR "/data/LexLib.lxl"));
    const QStringList lexers = allLexers(shippedEntries());
    for (const QString& lexer : lexers) {
        const TSyntAnalyzer* found = library.FindAnalyzer(lexer);
        // This must be an ASSERT, because the pointer is used straight after it.
        ASSERT_NE(found, nullptr) << qPrintable(lexer);
        // Written as the library spells it: the variants editor shows the list as it is.
        EXPECT_EQ(found->LexerName(), lexer);
        // The count runs over the names of all entries, so a lexer listed in two different entries
        // fails just like one repeated within an entry.
        EXPECT_EQ(lexers.count(lexer), 1) << qPrintable(lexer);
    }
    // These names are the required minimum; the file may list more.
    for (const char* wanted : {"Web::PHP", "Text::LaTeX", "Programming::C", "Programming::C++", "Pascal",
                               "Programming::Python", "Programming::Java", "Scripts::Shell", "Scripts::Perl",
                               "Scripts::Ruby", "SQL::SQL", "SQL::MySQL SQL", "Web::HTML Documents",
                               "Web::Style sheets"})
        EXPECT_TRUE(lexers.contains(QString::fromLatin1(wanted))) << wanted;
}

TEST(ShippedVariants, IsTheWritersOwnTextAndItsFixedPoint)
{
    const QByteArray shipped = bytesOf(kShipped);
    ASSERT_TRUE(shipped.startsWith("\xEF\xBB\xBF<?xml"));
    ASSERT_TRUE(shipped.endsWith("</root>\r\n"));
    // Equal counts mean that no line feed stands without its carriage return.
    EXPECT_EQ(shipped.count("\r\n"), shipped.count('\n'));

    // Made anew from its entries, one variant after the other.
    const QList<Entry> entries = shippedEntries();
    ASSERT_FALSE(entries.isEmpty());
    QTemporaryDir dir;
    const QString made = dir.filePath(QStringLiteral("sfiles.xml"));
    // The writer keeps what it does not edit: the declaration and the line breaks come from here.
    QByteArray skeleton = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n";
    // Each entry starts as an empty element carrying its full list of names, so the writer has
    // only variants to add and the order of entries is fixed beforehand.
    for (const Entry& e : entries)
        skeleton += "<file lexername=\"" + e.lexers.toUtf8() + "\">\n</file>\n";
    writeBytes(made, skeleton + "</root>\n");
    TLumSFileXML writer(made);
    for (const Entry& e : entries)
        for (const auto& [name, fields] : e.variants)
            ASSERT_TRUE(writer.SaveVariantData(e.lexers.section(u'|', 0, 0), name, fields, false));
    // Kept in the build directory because the temporary one disappears when the test ends.
    const QString review = QStringLiteral(TALDRIX_BINARY_DIR "/sfiles.written.xml");
    if (bytesOf(made) != shipped) {
        // QFile::copy does not overwrite, so a file left by an earlier run has to go first.
        QFile::remove(review);
        QFile::copy(made, review);
    }
    // Comparing inside EXPECT_TRUE keeps a failure from printing both files in full.
    EXPECT_TRUE(bytesOf(made) == shipped) << "the writer's text is in " << qPrintable(review)
                                          << "; read it before it replaces data/sfiles/sfiles.xml";

    // Saving a variant unchanged changes no byte.
    const QString copy = dir.filePath(QStringLiteral("copy.xml"));
    writeBytes(copy, shipped);
    TLumSFileXML file(copy);
    for (const Entry& e : entries)
        for (const auto& [name, fields] : e.variants) {
            ASSERT_TRUE(file.SaveVariantData(e.lexers.section(u'|', -1), name, fields, false));
            // Checked after each save, so the first variant that changes a byte is the one named.
            ASSERT_TRUE(bytesOf(copy) == shipped) << qPrintable(name);
        }
}

TEST(ShippedVariants, TheDocumentWindowReadsTheSameVariants)
{
    FakeAppServices app;
    QDir().mkpath(QFileInfo(TWariantyConfigFile::FilePath()).path());
    // A leftover file would make the copy below fail, since QFile::copy refuses an existing
    // target.
    QFile::remove(TWariantyConfigFile::FilePath());
    ASSERT_TRUE(QFile::copy(kShipped, TWariantyConfigFile::FilePath()));
    TXMLBuffers cache;
    TLumSFileXML file(kShipped);
    for (const QString& lexer : allLexers(shippedEntries())) {
        // The document window looks a variant up by its lexer's full name in lower case.
        TWariantyConfigFile reader;
        reader.LoadWarianty(lexer.toLower(), cache);
        QStringList names;
        ASSERT_TRUE(file.LoadVariants(lexer, names));
        EXPECT_FALSE(names.isEmpty()) << qPrintable(lexer);
        // The lists are compared whole, so the order of the variants must agree as well as their
        // names.
        EXPECT_EQ(reader.Warianty(), names) << qPrintable(lexer);
    }

    // PHP's tool is an interpreter the background check lints with.
    TWariantyConfigFile php;
    php.LoadWarianty(QStringLiteral("web::php"), cache);
    // Index 0 ties the test to the file's order: the interpreter has to be the first PHP variant,
    // just as the internal one has to be first for Pascal.
    php.SetWariant(0);
    php.GetConfigFile(false, true);
    EXPECT_TRUE(IsPhpInterpreter(php.ExpandPath(TWariantyConfigFile::fCompiler, {}, {})))
        << qPrintable(php.ecompiler());

    // A Pascal document starts on the built-in interpreter, the one the check runs for.
    TWariantyConfigFile pascal;
    pascal.LoadWarianty(QStringLiteral("pascal"), cache);
    pascal.SetWariant(0);
    EXPECT_EQ(pascal.WariantName(), QStringLiteral("internal pascal"));
    pascal.GetConfigFile(false, true);
    EXPECT_EQ(pascal.ecompiler_format(), QStringLiteral("[internalpascal]"));
    EXPECT_EQ(pascal.erun_format(), QStringLiteral("[internalpascal]"));
    EXPECT_TRUE(pascal.Warianty().contains(QStringLiteral("fpc")));
    // Nothing above may have shown the user a message.
    EXPECT_TRUE(app.messages.empty());
    QFile::remove(TWariantyConfigFile::FilePath());
}

TEST(ShippedVariants, ResultPatternsReadWhatTheCompilersPrint)
{
    QTemporaryDir dir;
    // The space and the Polish letter check that a file name survives the tool's output, the UTF-8
    // decoding and the pattern.
    const QString c = dir.filePath(QStringLiteral("zły plik.c"));
    writeBytes(c, "int main(void)\n{\n    return x\n}\n");
    const QString php = dir.filePath(QStringLiteral("a.php"));
    writeBytes(php, "<?php\n$a = 1\necho $a;\n");
    const QString sh = dir.filePath(QStringLiteral("a.sh"));
    writeBytes(sh, "if true; then\n  echo x\nfi fi\n");

    struct Live {
        const char* lexer;
        const char* variant;
        QString program;
        QStringList args;
        QString file;
        const char* line;
    };
    // The arguments only check or compile and leave no output: objects go to /dev/null, and "-l"
    // and "-n" read a script without running it.
    const Live live[] = {
        {"Programming::C", "gcc", QStringLiteral("gcc"), {QStringLiteral("-c"), c, QStringLiteral("-o"), QStringLiteral("/dev/null")}, c, "3"},
        {"Programming::C++", "g++", QStringLiteral("g++"), {QStringLiteral("-xc++"), QStringLiteral("-c"), c, QStringLiteral("-o"), QStringLiteral("/dev/null")}, c, "3"},
        {"Web::PHP", "PHP", QStringLiteral("php"), {QStringLiteral("-l"), php}, php, "3"},
        {"Scripts::Shell", "bash", QStringLiteral("bash"), {QStringLiteral("-n"), sh}, sh, "3"},
    };
    for (const Live& l : live) {
        SCOPED_TRACE(l.variant);
        // The variant's own program, so the test follows the file.
        EXPECT_EQ(fieldValue(QString::fromLatin1(l.lexer), QString::fromLatin1(l.variant), QStringLiteral("compiler")),
                  l.program);
        const QStringList output = outputOf(l.program, l.args);
        const QList<ResultRow> rows =
            readResults(fieldValue(QString::fromLatin1(l.lexer), QString::fromLatin1(l.variant), QStringLiteral("result_analyzer")), output);
        ASSERT_FALSE(rows.isEmpty()) << qPrintable(output.join(u'\n'));
        // Every row has to name the broken file and line, so a pattern that also picks up
        // surrounding context lines fails here.
        for (const ResultRow& row : rows) {
            EXPECT_EQ(row.file, l.file) << qPrintable(row.message);
            EXPECT_EQ(row.line, QString::fromLatin1(l.line)) << qPrintable(row.message);
            EXPECT_FALSE(row.message.isEmpty());
            EXPECT_TRUE(output.join(u'\n').contains(row.message)) << qPrintable(row.message);
        }
    }

    // Tools a test machine may lack: lines they print, each with the row it makes or none.
    const struct {
        const char* lexer;
        const char* variant;
        QString line;
        // An empty optional means that the line must make no row, as for compiler summaries and
        // warnings the patterns should pass over.
        std::optional<ResultRow> row;
    } recorded[] = {
        {"Pascal", "fpc", QStringLiteral("/tmp/t/q.pas(4,3) Fatal: Syntax error, \";\" expected but \"identifier WRITELN\" found"),
         ResultRow{"/tmp/t/q.pas", "4", "Fatal: Syntax error, \";\" expected but \"identifier WRITELN\" found"}},
        {"Pascal", "fpc", QStringLiteral("p.pas(3,11) Error: Identifier not found \"x\""),
         ResultRow{"p.pas", "3", "Error: Identifier not found \"x\""}},
        {"Pascal", "fpc", QStringLiteral("p.pas(5) Fatal: There were 1 errors compiling module, stopping"), std::nullopt},
        {"Pascal", "fpc", QStringLiteral("Fatal: Compilation aborted"), std::nullopt},
        {"Pascal", "fpc", QStringLiteral("Error: /usr/bin/ppcx64 returned an error exitcode"), std::nullopt},
        {"Text::LaTeX", "pdflatex", QStringLiteral("./doc.tex:5: Undefined control sequence."),
         ResultRow{"./doc.tex", "5", "Undefined control sequence."}},
        {"Text::LaTeX", "xelatex", QStringLiteral("/home/u/praca/doc.tex:12: LaTeX Error: Environment itemise undefined."),
         ResultRow{"/home/u/praca/doc.tex", "12", "LaTeX Error: Environment itemise undefined."}},
        {"Text::LaTeX", "pdflatex", QStringLiteral("LaTeX Warning: Reference `fig' on page 1 undefined on input line 7."), std::nullopt},
        {"Text::LaTeX", "pdflatex", QStringLiteral("Output written on doc.pdf (1 page, 11234 bytes)."), std::nullopt},
        {"Text::LaTeX", "pdflatex", QStringLiteral("! Undefined control sequence."), std::nullopt},
        {"Programming::Java", "javac", QStringLiteral("A.java:3: error: ';' expected"), ResultRow{"A.java", "3", "error: ';' expected"}},
        {"Scripts::Ruby", "ruby", QStringLiteral("a.rb:3: syntax error, unexpected end-of-input"),
         ResultRow{"a.rb", "3", "syntax error, unexpected end-of-input"}},
    };
    for (const auto& r : recorded) {
        SCOPED_TRACE(r.line.toStdString());
        const QList<ResultRow> rows =
            readResults(fieldValue(QString::fromLatin1(r.lexer), QString::fromLatin1(r.variant), QStringLiteral("result_analyzer")), {r.line});
        // The whole list is compared, so a line read twice by two patterns fails even when both
        // rows are right.
        EXPECT_EQ(rows, r.row ? QList<ResultRow>{*r.row} : QList<ResultRow>{});
    }
}

}  // namespace
