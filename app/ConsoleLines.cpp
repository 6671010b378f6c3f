/*
 * Keeps output lines in a queue. Add and SetLimit both end in Trim, which drops lines from the
 * front and counts them, and Text puts the notice first when that count is above zero. Clear and
 * Take reset the count together with the lines.
 */
#include "app/ConsoleLines.h"

int ConsoleLines::ValidLimit(qint64 Stored)
{
    // Compared as 64 bits before the cast, so a huge stored value cannot wrap into the range.
    return Stored >= 1 && Stored <= kMaxLimit ? int(Stored) : kDefaultLimit;
}

QString ConsoleLines::DroppedNotice(int Limit)
{
    return QStringLiteral("[Usunięto starsze wiersze: konsola przechowuje ich najwyżej %1.]").arg(Limit);
}

void ConsoleLines::SetLimit(int Limit)
{
    FLimit = ValidLimit(Limit);
    Trim();
}

void ConsoleLines::Add(const QString& Line)
{
    FLines.push_back(Line);
    Trim();
}

void ConsoleLines::Clear()
{
    FLines.clear();
    FDropped = 0;
}

std::deque<QString> ConsoleLines::Take()
{
    std::deque<QString> lines;
    lines.swap(FLines);
    FDropped = 0;
    return lines;
}

QString ConsoleLines::Text() const
{
    const QString crLf = QStringLiteral("\r\n");
    QString text;
    if (FDropped > 0)
        text += DroppedNotice(FLimit) + crLf;
    for (const QString& line : FLines)
        text += line + crLf;
    return text;
}

void ConsoleLines::Trim()
{
    while (FLines.size() > size_t(FLimit)) {
        FLines.pop_front();
        ++FDropped;
    }
}
