// Result patterns and compiler output lines from anywhere: the first line of the input is
// the patterns, every further line an output line. Whatever they hold, matching ends, gives
// at most one row per pattern, and every value is a piece of the line it came from; the
// rows saved as a spreadsheet read back as well-formed XML with the same texts.

#include "app/results/CompilerPatterns.h"
#include "app/results/ResultsExport.h"
#include "app/results/ResultsTableModel.h"

#include <QXmlStreamReader>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// What the spreadsheet can carry: control characters other than tab and line feed are
// left out of the file.
QString Storable(const QString& text)
{
    QString out;
    for (QChar c : text)
        if ((c.unicode() >= 0x20 || c == u'\t' || c == u'\n') && c.unicode() != 0xFFFE && c.unicode() != 0xFFFF)
            out += c;
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = text.split(u'\n');
    const QString patterns = lines.front();
    const qsizetype patternCount = patterns.split(u'|').size();
    ResultsTableModel model;
    model.Reset({QStringLiteral("Plik"), QStringLiteral("Linia"), QStringLiteral("Komunikat")}, 1);
    QStringList expected;
    for (qsizetype i = 1; i < lines.size() && i < 64; ++i) {
        const QString& line = lines[i];
        const QList<CompilerResultRow> rows = MatchCompilerPatterns(patterns, line);
        if (rows.size() > patternCount)
            std::abort();
        for (const CompilerResultRow& row : rows) {
            if (!line.contains(row.file) || !line.contains(row.line) || !line.contains(row.message))
                std::abort();
            model.AddResult({row.file, row.line, row.message});
            expected << row.file << row.line << row.message;
        }
    }
    if (expected.isEmpty())
        return 0;
    QXmlStreamReader xml(ResultsExportText(model, ResultsFormat::Xls));
    QStringList cells;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Data"))
            cells << xml.readElementText();
    }
    if (xml.hasError() || cells.size() != expected.size() + 3)
        std::abort();
    for (qsizetype i = 0; i < expected.size(); ++i)
        if (cells[i + 3] != Storable(expected[i]))
            std::abort();
    return 0;
}
