/*
 * Walks the "|"-separated pieces two at a time and builds one Qt entry per pair; a last piece
 * without a partner is dropped.
 */
#include "platform/DialogFilter.h"

QStringList DialogNameFilters(const QString& Filter)
{
    const QStringList pieces = Filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < pieces.size(); i += 2) {
        QString caption = pieces[i].trimmed();
        if (caption.endsWith(u')')) {
            const qsizetype open = caption.lastIndexOf(u'(');
            if (open >= 0)
                caption = caption.left(open).trimmed();
        }
        QStringList masks;
        for (QString mask : pieces[i + 1].split(u';', Qt::SkipEmptyParts)) {
            mask = mask.trimmed();
            if (mask.isEmpty() || mask.contains(u' '))
                continue;
            if (mask == QLatin1String("*.*"))
                mask = QStringLiteral("*");
            if (!masks.contains(mask))
                masks << mask;
        }
        // A pair left without a caption or masks yields no entry, so later entries move up an
        // index. "Text (*.txt)|*.txt;*.*" becomes "Text (*.txt *)".
        if (caption.isEmpty() || masks.isEmpty())
            continue;
        filters << caption + QStringLiteral(" (") + masks.join(u' ') + u')';
    }
    return filters;
}
