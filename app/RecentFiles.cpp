#include "app/RecentFiles.h"

#include "storage/FtpUrl.h"
#include "storage/database/LumDatabase.h"
#include "storage/database/LumTable.h"

#include <algorithm>

namespace RecentFiles {

void Add(TLumDatabase& db, const QString& name, int place, int maxMru)
{
    const QString stored = FtpUrlWithoutPassword(name);
    // A bound value compared exactly: quotes, "%", "_" and "\" in a name are characters
    // of it, and two files whose names differ only in case are two entries.
    db.ExecSQL(QStringLiteral("DELETE FROM tx_mru WHERE place=? AND filename=?"), {place, stored});
    db.ExecSQL(QStringLiteral("INSERT INTO tx_mru (filename,place) VALUES (?,?)"), {stored, place});
    // The row at offset N + 1 is the oldest one kept; a setting below -1 keeps the newest row.
    const int offset = std::max(0, maxMru + 1);
    const QString oldestKept =
        db.GetValue(QStringLiteral("SELECT id FROM tx_mru WHERE place=? ORDER BY id DESC LIMIT %1,1").arg(offset),
                    QStringLiteral("0"), 0, {place});
    if (oldestKept != u"0")
        db.ExecSQL(QStringLiteral("DELETE FROM tx_mru WHERE id<? AND place=?"), {oldestKept.toLongLong(), place});
}

QList<RecentEntry> Read(TLumDatabase& db)
{
    QList<RecentEntry> entries;
    const auto table = db.GetAll(QStringLiteral("SELECT filename,place FROM tx_mru ORDER BY id DESC"));
    if (!table)
        return entries;
    for (table->MoveFirst(); !table->Eof(); table->Next()) {
        const QString place = table->FieldAsString(1);
        if (place == u"1" || place == u"2")
            entries.append({table->FieldAsString(0), place.toInt()});
    }
    return entries;
}

QString Caption(int number, const QString& name)
{
    QString shown = FTPHidenPassword(name);
    shown.replace(u'&', QStringLiteral("&&"));
    return QString::number(number) + u'.' + shown;
}

}  // namespace RecentFiles
