#include "remote/ftp/FtpWalkLines.h"

#include <algorithm>

FtpWalkLine ReadWalkLine(const QString& line)
{
    FtpWalkLine read;
    if (ParseListLine(line, read.info)) {
        read.kind = FtpWalkLine::Entry;
        return read;
    }
    // A refused line still names what the server offered: the parser leaves the name it
    // read. Lines without a name, and the folder's own "." and "..", are no entries.
    const QString name = read.info.name;
    read.info = TftpInfo();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return read;
    read.kind = FtpWalkLine::Refused;
    read.refusedName = name;
    return read;
}

QStringList WalkOrder(QStringList lines)
{
    std::stable_sort(lines.begin(), lines.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    std::reverse(lines.begin(), lines.end());
    return lines;
}

QString PrintableRemoteName(const QString& name)
{
    QString shown;
    shown.reserve(name.size());
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            shown += QStringLiteral("\\x") + QString::number(int(u), 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

bool NeedsLinkCheck(const QStringList& lines)
{
    for (const QString& line : lines) {
        // Only a machine-readable listing has a long one beside it that may say more.
        const QStringView first = QStringView(line).left(line.indexOf(QLatin1Char(' ')));
        if (!first.contains(u'=') || !first.contains(u';'))
            continue;
        TftpInfo entry;
        if (ParseListLine(line, entry) && entry.isdir && !entry.linkKnown)
            return true;
    }
    return false;
}

QSet<QString> LinkNames(const QStringList& longLines)
{
    QSet<QString> names;
    for (const QString& line : longLines) {
        TftpInfo entry;
        if (ParseListLine(line, entry) && entry.islink)
            names.insert(entry.name);
    }
    return names;
}

bool IsWalkLink(const TftpInfo& entry, const QSet<QString>& linkNames, const QSet<QString>& entered)
{
    if (entry.islink || linkNames.contains(entry.name))
        return true;
    return entry.isdir && !entry.unique.isEmpty() && entered.contains(entry.unique);
}
