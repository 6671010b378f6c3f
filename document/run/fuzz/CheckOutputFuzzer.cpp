// Output lines of the background check's programs, any bytes. The first line is the
// checked copy's path, the second the line count; every further line is read as output.
// A finding must have a message and a line that is a plain decimal number; a finding about
// the copy names the document instead and stays within the document's lines, and so does
// every HTML checker finding. The XML and Pascal readers get each line too.

#include "document/run/CheckFindings.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool IsNumber(const QString& s)
{
    if (s.isEmpty() || (s.size() > 1 && s[0] == u'0'))
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool WithinDocument(const QString& line, int maxLines)
{
    bool ok = false;
    const qlonglong n = line.toLongLong(&ok);
    return ok && n >= 1 && n <= qMax(maxLines, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<QByteArray> lines = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\n');
    TCheckOutputContext context;
    context.tempFile = QString::fromUtf8(lines.value(0));
    context.fileName = QStringLiteral("/home/u/Bez nazwy 1.php");
    context.maxLines = lines.value(1).left(6).toInt();
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines[i]);
        if (const auto finding = ParseCheckOutputLine(line, context)) {
            check(!finding->message.isEmpty());
            check(IsNumber(finding->line));
            if (line.startsWith(QLatin1String("line ")))
                check(WithinDocument(finding->line, context.maxLines));
            if (!context.tempFile.isEmpty() && finding->message != line
                && !context.tempFile.contains(context.fileName))
                check(WithinDocument(finding->line, context.maxLines));
        }
        const TCheckFinding xml = XmlCheckFinding(line, context.maxLines);
        check(WithinDocument(xml.line, context.maxLines) && !xml.message.contains(QLatin1String("\r\n")));
        check(WithinDocument(PascalCheckFinding(line, context.maxLines).line, context.maxLines));
    }
    return 0;
}
