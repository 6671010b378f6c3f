#pragma once
// "Blank" in stored texts means any character up to the space, control characters
// included; QString::trimmed would also take non-breaking and other Unicode spaces,
// which the file formats keep.

#include <QString>
#include <QStringView>

inline bool IsBlank(QChar c) { return c.unicode() <= 0x20; }

inline QStringView TrimBlanksView(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

inline QString TrimBlanks(const QString& s)
{
    const QStringView v = TrimBlanksView(s);
    return v.size() == s.size() ? s : v.toString();
}
