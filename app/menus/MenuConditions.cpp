#include "app/menus/MenuConditions.h"

#include <QStringList>

bool MenuConditionHolds(const QString& Condition, bool HasDocument, const QString& Syntax)
{
    bool result = true;
    bool matched = false;
    const QString language = QLatin1Char('@') + Syntax.toLower();
    for (const QString& word : Condition.split(u';', Qt::SkipEmptyParts)) {
        if (word == QLatin1String("editor")) {
            result = result && HasDocument;
        } else if (word.startsWith(u'@') && !matched) {
            // A language word replaces what came before: "editor;@php;@html" holds for a
            // PHP or an HTML document alike.
            result = HasDocument && word == language;
            matched = result;
        }
    }
    return result;
}
