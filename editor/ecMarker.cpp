/*
 * Writes a marker as five numbers and reads them back in the same order, so both methods must
 * change together.
 */
#include "editor/ecMarker.h"

#include "engine/ecStrUtils_text.h"
#include "platform/Exception.h"
#include "platform/FixedFormats.h"

QString TMarker::AsString() const
{
    return QStringLiteral("%1;%2;%3;%4;%5")
        .arg(FPos.Value())
        .arg(FCaretPos.X)
        .arg(FCaretPos.Y)
        .arg(FScrollPos.x())
        .arg(FScrollPos.y());
}

void TMarker::SetAsString(const QString& Value)
{
    TzStringList parts;
    parts.Delimiter = u';';
    parts.SetDelimitedText(Value);
    auto part = [&](qsizetype i) {
        if (i >= parts.size())
            throw EListError(QStringLiteral("List index out of bounds (%1)").arg(i));
        return StrToInt(parts[i]);
    };
    // Each part is converted as it is stored: "12;3;x;0;0" sets offset 12 and caret X 3, then
    // throws.
    FPos = TextPos(part(0));
    FCaretPos.X = part(1);
    FCaretPos.Y = part(2);
    FScrollPos.setX(part(3));
    FScrollPos.setY(part(4));
}
