#include "document/run/CheckFindings.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// The run of digits at `from`; empty when there is none.
QString DigitsAt(const QString& s, qsizetype from)
{
    qsizetype end = from;
    while (end < s.size() && s[end].isDigit() && s[end].unicode() < 128)
        ++end;
    return from < s.size() ? s.mid(from, end - from) : QString();
}

// A line of this document: never above its last line nor below the first. A number too
// long for an int is past any last line.
QString ClampLine(const QString& digits, int maxLines)
{
    const int last = qMax(maxLines, 1);
    bool ok = false;
    const qlonglong value = digits.size() > 12 ? qlonglong(last) + 1 : digits.toLongLong(&ok);
    if (digits.size() <= 12 && !ok)
        return {};
    return QString::number(qBound(qlonglong(1), value, qlonglong(last)));
}

// Digits as they stand, leading zeros dropped ("007" is line 7).
QString Normalised(const QString& digits)
{
    qsizetype i = 0;
    while (i + 1 < digits.size() && digits[i] == u'0')
        ++i;
    return digits.mid(i);
}

std::optional<TCheckFinding> HtmlCheckerLine(const QString& line, const TCheckOutputContext& context)
{
    if (!line.startsWith(QLatin1String("line ")))
        return std::nullopt;
    const QString digits = DigitsAt(line, 5);
    if (digits.isEmpty())
        return std::nullopt;
    return TCheckFinding{line, ClampLine(digits, context.maxLines)};
}

std::optional<TCheckFinding> PhpLintLine(const QString& line, const TCheckOutputContext& context)
{
    static const QLatin1String kPrefixes[] = {
        QLatin1String("Parse error:"), QLatin1String("Fatal error:"), QLatin1String("PHP Warning:"),
        QLatin1String("Warning:"), QLatin1String("PHP Parse error:")};
    if (std::none_of(std::begin(kPrefixes), std::end(kPrefixes), [&](QLatin1String p) { return line.startsWith(p); }))
        return std::nullopt;
    // The place is the message's tail, "in <file> on line <n>": the last ones are taken, so
    // the same words inside the message itself do not move it.
    const qsizetype onLine = line.lastIndexOf(QLatin1String("on line"));
    if (onLine < 0)
        return std::nullopt;
    const QString digits = DigitsAt(line.mid(onLine + 8).trimmed(), 0);
    if (digits.isEmpty())
        return std::nullopt;
    TCheckFinding finding{line, Normalised(digits)};
    const qsizetype in = line.lastIndexOf(QLatin1String(" in "), onLine);
    if (in >= 0 && in < onLine) {
        const QString file = line.mid(in + 4, onLine - 1 - (in + 4)).trimmed();
        // Only the copy of this very check is the document: the comparison is exact.
        if (!context.tempFile.isEmpty() && file == context.tempFile) {
            finding.message.replace(context.tempFile, context.fileName);
            finding.line = ClampLine(digits, context.maxLines);
        }
    }
    return finding;
}

}  // namespace

std::optional<TCheckFinding> ParseCheckOutputLine(const QString& Line, const TCheckOutputContext& Context)
{
    if (auto finding = HtmlCheckerLine(Line, Context))
        return finding;
    return PhpLintLine(Line, Context);
}

TCheckFinding XmlCheckFinding(const QString& AnaliseResult, int MaxLines)
{
    TCheckFinding finding{AnaliseResult, QStringLiteral("1")};
    finding.message.replace(QLatin1String("\r\n"), QLatin1String(" "));
    // The number follows the reason's own break, so a "Line:" inside the reason or in the
    // quoted source is never taken for it.
    static const QLatin1String kMarker("\r\nLine: ");
    const qsizetype at = AnaliseResult.indexOf(kMarker);
    if (at >= 0) {
        const QString line = ClampLine(DigitsAt(AnaliseResult, at + kMarker.size()), MaxLines);
        if (!line.isEmpty())
            finding.line = line;
    }
    return finding;
}

TCheckFinding PascalCheckFinding(const QString& Message, int MaxLines)
{
    TCheckFinding finding{Message, QStringLiteral("1")};
    static const QLatin1String kOnLine("on line ");
    const qsizetype at = Message.indexOf(kOnLine);
    if (at >= 0) {
        // A unit name may hold a colon of its own (a Windows path): the colon that ends the
        // number is the first one after it.
        const qsizetype colon = Message.indexOf(u':', at + kOnLine.size());
        if (colon > at) {
            const QString line = ClampLine(
                DigitsAt(Message.mid(at + kOnLine.size(), colon - at - kOnLine.size()).trimmed(), 0), MaxLines);
            if (!line.isEmpty())
                finding.line = line;
        }
    }
    return finding;
}

bool IsPhpInterpreter(const QString& Compiler)
{
    static const QRegularExpression kName(QStringLiteral("^php(\\d+(\\.\\d+)*)?(\\.exe)?$"));
    QString path = Compiler.trimmed();
    if (path.isEmpty() || !kName.match(QFileInfo(path).fileName().toLower()).hasMatch())
        return false;
    if (!path.contains(u'/'))
        path = QStandardPaths::findExecutable(path);
    return !path.isEmpty() && QFileInfo(path).isFile();
}
