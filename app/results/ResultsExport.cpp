/*
 * Renders a table model as CSV, HTML, spreadsheet XML or RTF and writes the bytes to a file.
 * ResultsExportText picks the renderer; each one passes the header cells and then the rows through
 * a local line function, which escapes every cell by the format's own rules. Headers and Row both
 * count with columnCount, so rows match the header in width. ExportResults has all bytes ready
 * before it calls the writer, so a failure while rendering leaves the target file untouched.
 */
#include "app/results/ResultsExport.h"

#include "platform/Exception.h"

#include <QAbstractItemModel>
#include "platform/AtomicFileWriter.h"

namespace {

QStringList Headers(const QAbstractItemModel& model)
{
    QStringList out;
    for (int c = 0; c < model.columnCount(); ++c)
        out << model.headerData(c, Qt::Horizontal).toString();
    return out;
}

// Reads top-level rows only; child rows of a tree model are not exported. A value with no string
// form becomes an empty cell, which keeps the columns aligned.
QStringList Row(const QAbstractItemModel& model, int row)
{
    QStringList out;
    for (int c = 0; c < model.columnCount(); ++c)
        out << model.data(model.index(row, c)).toString();
    return out;
}

// Quoting every field lets commas and line breaks stand as they are; only quotes inside need
// doubling: a"b becomes "a""b".
QString CsvField(const QString& text)
{
    QString quoted = text;
    quoted.replace(u'"', QLatin1String("\"\""));
    return u'"' + quoted + u'"';
}

// Escaping comes first; the other way round the inserted line-break tag would itself be escaped
// and show as text.
QString HtmlText(const QString& text)
{
    return text.toHtmlEscaped().replace(u'\n', QLatin1String("<br/>"));
}

// XML 1.0 cannot carry most control characters even as references: they are left out.
QString XmlText(const QString& text)
{
    // A tab passes unchanged and a carriage return is dropped, so CR LF ends up as a single
    // "&#10;".
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '&')
            out += QLatin1String("&amp;");
        else if (u == '<')
            out += QLatin1String("&lt;");
        else if (u == '>')
            out += QLatin1String("&gt;");
        else if (u == '"')
            out += QLatin1String("&quot;");
        else if (u == '\n')
            out += QLatin1String("&#10;");
        else if (u < 0x20 && u != '\t')
            continue;
        else if (u == 0xFFFE || u == 0xFFFF)
            continue;
        else
            out += c;
    }
    return out;
}

QString RtfText(const QString& text)
{
    QString out;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}')
            out += u'\\' + QString(c);
        else if (u == '\n')
            out += QLatin1String("\\line ");
        else if (u == '\t')
            out += QLatin1String("\\tab ");
        else if (u < 0x20)
            continue;
        else if (u < 0x80)
            out += c;
        else
            // Signed 16-bit, as the format has it, with "?" for readers without Unicode.
            out += QStringLiteral("\\u%1?").arg(int(qint16(u)));
    }
    return out;
}

QString Csv(const QAbstractItemModel& model)
{
    QString out;
    auto line = [&out](const QStringList& cells) {
        QStringList fields;
        for (const QString& cell : cells)
            fields << CsvField(cell);
        out += fields.join(u',') + QLatin1String("\r\n");
    };
    line(Headers(model));
    for (int r = 0; r < model.rowCount(); ++r)
        line(Row(model, r));
    return out;
}

QString Html(const QAbstractItemModel& model)
{
    QString out = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\"/>\n<title>Wyniki</title>\n"
                                 "</head>\n<body>\n<table border=\"1\">\n");
    // The two-argument arg fills its places in one pass, so a "%1" inside a cell's text stays as
    // it is.
    auto line = [&out](const QStringList& cells, const char* tag) {
        out += QLatin1String("<tr>");
        for (const QString& cell : cells)
            out += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), HtmlText(cell));
        out += QLatin1String("</tr>\n");
    };
    line(Headers(model), "th");
    for (int r = 0; r < model.rowCount(); ++r)
        line(Row(model, r), "td");
    out += QLatin1String("</table>\n</body>\n</html>\n");
    return out;
}

QString Xls(const QAbstractItemModel& model)
{
    QString out = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n"
        "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
        " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
        "<Worksheet ss:Name=\"Wyniki\">\n<Table>\n");
    // Each cell is typed String, so numbers and text starting with "=" are stored as plain text.
    auto line = [&out](const QStringList& cells) {
        out += QLatin1String("<Row>");
        for (const QString& cell : cells)
            out += QStringLiteral("<Cell><Data ss:Type=\"String\">%1</Data></Cell>").arg(XmlText(cell));
        out += QLatin1String("</Row>\n");
    };
    line(Headers(model));
    for (int r = 0; r < model.rowCount(); ++r)
        line(Row(model, r));
    out += QLatin1String("</Table>\n</Worksheet>\n</Workbook>\n");
    return out;
}

QString Doc(const QAbstractItemModel& model)
{
    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n\\f0\\fs20\n");
    const int columns = model.columnCount();
    auto line = [&](const QStringList& cells, bool bold) {
        // RTF wants the right edge of each cell, counted from the start of the row, not its width:
        // three columns give 3000, 6000 and 9000. These edges have to come before the cells they
        // describe.
        out += QLatin1String("\\trowd\\trgaph70");
        // Equal columns over a 9000-twip page width.
        for (int c = 1; c <= columns; ++c)
            out += QStringLiteral("\\cellx%1").arg(c * 9000 / std::max(1, columns));
        out += u'\n';
        for (const QString& cell : cells)
            out += (bold ? QStringLiteral("\\pard\\intbl{\\b %1}\\cell\n") : QStringLiteral("\\pard\\intbl %1\\cell\n"))
                       .arg(RtfText(cell));
        out += QLatin1String("\\row\n");
    };
    line(Headers(model), true);
    for (int r = 0; r < model.rowCount(); ++r)
        line(Row(model, r), false);
    out += QLatin1String("\\pard\n}\n");
    return out;
}

}  // namespace

// The UTF-8 bytes agree with the charset the HTML and XML heads declare; the RTF is pure ASCII by
// then, since RtfText escapes everything from 0x80 up.
QByteArray ResultsExportText(const QAbstractItemModel& Model, ResultsFormat Format)
{
    switch (Format) {
    case ResultsFormat::Csv: return Csv(Model).toUtf8();
    case ResultsFormat::Html: return Html(Model).toUtf8();
    case ResultsFormat::Xls: return Xls(Model).toUtf8();
    case ResultsFormat::Doc: return Doc(Model).toUtf8();
    }
    // Reached just by a Format outside the enum, which yields no bytes.
    return {};
}

void ExportResults(const QAbstractItemModel& Model, ResultsFormat Format, const QString& FileName)
{
    const QByteArray bytes = ResultsExportText(Model, Format);
    // The writer's own message becomes the text of the exception, so a caller learns of a failed
    // write only by catching it.
    if (QString error; !WriteFileAtomically(FileName, bytes, &error))
        throw Exception(error);
}
