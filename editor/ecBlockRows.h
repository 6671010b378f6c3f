#pragma once
// A column block travels as text with a line break after every row (the clipboard, a drag):
// these are its rows again.

#include <QString>
#include <QStringList>

// The rows of a column block's text; a break ending the last row opens no new one.
inline QStringList BlockRows(const QString& Text)
{
    QStringList rows;
    qsizetype start = 0;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        rows << Text.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < Text.size() && Text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < Text.size())
        rows << Text.mid(start);
    return rows;
}
