/*
 * Both functions work on a copy and return the replacement text, leaving the caller to put it in
 * place of the selection.
 */
#include "app/JoinSplitLines.h"

#include "storage/LumInlineUtils.h"

#include <QStringList>

std::optional<QString> JoinLines(const QString& Text, const QString& LineBreak, const QString& Separator)
{
    if (Text.isEmpty() || Separator.isEmpty())
        return std::nullopt;
    QString joined = Text;
    joined.replace(LineBreak, Separator);
    return joined;
}

std::optional<QString> SplitLines(const QString& Text, const QString& Separator, const QString& LineBreak)
{
    // An empty separator would wrap the whole text in a line of its own.
    if (Text.isEmpty() || Separator.isEmpty())
        return std::nullopt;
    QStringList pieces;
    SplitToStrings(pieces, Text, Separator, true);
    QString lines;
    // The last piece gets a break too, so splitting "a;b" and joining it again gives "a;b;".
    for (const QString& piece : pieces)
        lines += piece + LineBreak;
    return lines;
}
