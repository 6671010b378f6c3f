// The export tool reads from the library only the lexers a file needs: what it writes must
// be what the editor exports with the whole library loaded, and a failed export must leave
// the output as it was.

#include "editing/print/ecSyntExport.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_filechoice.h"
#include "platform/Exception.h"
#include "platform/Stream.h"
#include "platform/TextCodings.h"
#include "tools/export/ExportFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace {

const QString kLibrary = QStringLiteral(SHIPPED_LEXLIB);

// Bits of many languages, so each lexer finds tokens, ranges and embedded languages.
const char kSample[] =
    "<?php echo \"a<b>&c\"; /* note */ ?>\n"
    "<html><head><style>p { color: red; }</style><script>var x = 'y'; // z\n"
    "</script></head><body class=\"k\">Text &amp; more</body></html>\n"
    "#include <stdio.h>\nint main(void) { return 0; } /* c */\n"
    "begin if a then b := 'q'; end; { pascal }\n"
    "\\section{Title} % tex\nkey = value ; ini\n"
    "def f(x):\n\treturn [1, 2.5, \"s\"]  # py\n"
    "SELECT a FROM t WHERE b = 'c'; -- sql\n"
    "{\"k\": [true, null, 3]}\n"
    "@@ -1 +1 @@\n-old\n+new żółć 😀\n";

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The export as the editor makes it, with every lexer of the library read.
QByteArray ExportWithWholeLibrary(const TSyntaxManager& whole, const QString& file, ExportFileFormat format)
{
    TSyntMemoCore memo;
    {
        TFileStream stream(file, TFileStream::fmOpenRead);
        memo.Lines()->LoadFromStream(stream, QStringConverter::Utf8);
    }
    memo.Lines()->TextCoding = tcUTF8;
    memo.SetSyntaxAnalyzer(whole.AnalyzerForFile(file));
    std::unique_ptr<TPlainTextSyntExport> exporter;
    if (format == ExportFileFormat::Html)
        exporter = std::make_unique<THTMLSyntExport>();
    else
        exporter = std::make_unique<TRTFSyntExport>();
    exporter->SetSyntMemo(&memo);
    exporter->SetExportType(etAllText);
    TMemoryStream out;
    exporter->SaveToStream(out);
    return out.Bytes();
}

}  // namespace

TEST(ExportFile, EveryKindOfFileExportsAsWithTheWholeLibraryRead)
{
    RegisterLexerClasses();
    TSyntaxManager whole;
    whole.LoadFromFile(kLibrary);
    // A file of each extension a lexer is chosen by (each lexer's first), and one no lexer takes.
    QStringList extensions;
    for (int i = 0; i < whole.AnalyzerCount(); ++i) {
        const TSyntAnalyzer* lexer = whole.Items(i);
        if (LexerOffered(lexer->Internal(), lexer->Extentions()))
            extensions << lexer->Extentions().split(u' ', Qt::SkipEmptyParts).value(0);
    }
    ASSERT_GE(extensions.size(), 10);
    extensions << QStringLiteral("unknownkind");
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    for (const QString& ext : std::as_const(extensions)) {
        const QString file = dir.filePath(QStringLiteral("sample.") + ext);
        WriteFile(file, kSample);
        for (const ExportFileFormat format : {ExportFileFormat::Html, ExportFileFormat::Rtf}) {
            SCOPED_TRACE(qPrintable(ext + (format == ExportFileFormat::Html ? QStringLiteral(" html") : QStringLiteral(" rtf"))));
            ExportFile(kLibrary, file, format, out);
            const QByteArray expected = ExportWithWholeLibrary(whole, file, format);
            EXPECT_GT(expected.size(), qsizetype(sizeof kSample));
            EXPECT_EQ(ReadAll(out), expected);
        }
    }
}

TEST(ExportFile, ReplacesTheOutputOnlyWithACompleteExport)
{
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("a.c"));
    WriteFile(input, "int x; /* y */\n");
    const QString out = dir.filePath(QStringLiteral("a.html"));
    WriteFile(out, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(out).constData(), 0640), 0);

    // A missing input, a library that cannot be read, an output folder that does not exist.
    EXPECT_THROW(ExportFile(kLibrary, dir.filePath(QStringLiteral("missing.c")), ExportFileFormat::Html, out), Exception);
    EXPECT_THROW(ExportFile(dir.filePath(QStringLiteral("none.lxl")), input, ExportFileFormat::Html, out), Exception);
    EXPECT_THROW(ExportFile(kLibrary, input, ExportFileFormat::Html, dir.filePath(QStringLiteral("no/a.html"))),
                 Exception);
    EXPECT_EQ(ReadAll(out), QByteArray("old"));

    ExportFile(kLibrary, input, ExportFileFormat::Text, out);
    EXPECT_EQ(ReadAll(out), QByteArray("int x; /* y */\r\n"));
    // The file keeps its permissions; no temporary file is left beside it.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(out).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{"a.c", "a.html"}));
}
