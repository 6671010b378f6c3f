/*
 * Keeps the set of open documents in tx_last. Write deletes the old rows and inserts the new ones
 * in one transaction; Read takes them by descending id and drops the names Reopenable refuses.
 */
#include "storage/database/SavedSet.h"

#include "storage/FtpUrl.h"
#include "storage/database/LumDatabase.h"
#include "storage/database/LumTable.h"

#include <QDir>
#include <QRegularExpression>

namespace SavedSet {

void Write(TLumDatabase& db, const QList<SavedDocument>& documents)
{
    db.BeginTransaction();
    try {
        db.ExecSQL(QStringLiteral("DELETE FROM tx_last"));
        for (const SavedDocument& d : documents)
            db.ExecSQL(QStringLiteral("INSERT INTO tx_last (filename,place) VALUES (?,?)"),
                       {FtpUrlWithoutPassword(d.name), d.place});
    } catch (...) {
        db.Rollback();
        throw;
    }
    db.Commit();
}

QList<SavedDocument> Read(TLumDatabase& db)
{
    QList<SavedDocument> documents;
    const auto table = db.GetAll(QStringLiteral("SELECT * FROM tx_last ORDER BY id DESC"));
    if (!table)
        return documents;
    // On live rows FieldByName raises for a name the result lacks, so place is asked for only when
    // there are at least three columns.
    const bool withPlace = table->ColCount() >= 3;
    for (table->MoveFirst(); !table->Eof(); table->Next()) {
        const QString name = table->FieldByName(QStringLiteral("filename"));
        if (!Reopenable(name))
            continue;
        bool number = false;
        const int place = withPlace ? table->FieldByName(QStringLiteral("place")).toInt(&number) : 0;
        documents.append({name, number ? place : 0});
    }
    return documents;
}

bool Reopenable(const QString& name)
{
    static const QRegularExpression url(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    return QDir::isAbsolutePath(name) || url.match(name).hasMatch();
}

}  // namespace SavedSet
