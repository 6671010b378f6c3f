#include "app/JoinSplitLines.h"

#include "storage/LumInlineUtils.h"

#include <QStringList>

QString LineBreakOf(TTextFormat Format)
{
    if (Format == tfCR)
        return QStringLiteral("\r");
    if (Format == tfNL)
        return QStringLiteral("\n");
    return QStringLiteral("\r\n");
}

std::optional<QString> JoinLines(const QString& Text, const QString& LineBreak, const QString& Separator)
{
    if (Text.isEmpty() || Separator.isEmpty())
        return std::nullopt;
    QString joined = Text;
    joined.replace(LineBreak, Separator);
    return joined;
}

std::optional<QString> SplitLines(const QString& Text, const QString& Separator)
{
    // An empty separator would wrap the whole text in a line of its own.
    if (Text.isEmpty() || Separator.isEmpty())
        return std::nullopt;
    QStringList pieces;
    SplitToStrings(pieces, Text, Separator, true);
    QString lines;
    for (const QString& piece : pieces)
        lines += piece + QStringLiteral("\r\n");
    return lines;
}
