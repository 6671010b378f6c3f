#include "document/Backups.h"

#include "platform/FixedFormats.h"
#include "storage/LumInlineUtils.h"
#include "storage/database/LumDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace {

const QString kTable = QStringLiteral("tx_backups");

std::unique_ptr<TLumDatabase> openStore(const QString& file)
{
    auto db = TLumDatabase::CreateSQLite(file, QString());
    if (!db->TableExists(kTable))
        db->CreateTable(kTable, QStringLiteral("autor;varchar;200;;0@data;datetime;;;0@filename;varchar;200;;0"));
    return db;
}

// A copy's name as stored: a plain name inside the side folder. A store changed by hand
// could name any path; such a name is neither listed nor ever deleted.
bool plainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && name != QStringLiteral(".") && name != QStringLiteral("..");
}

void removeCopy(const QString& folder, const QString& name)
{
    if (!plainName(name))
        return;
    const QString path = folder + name;
    // A copy that cannot be removed stays on disk; its row goes all the same.
    if (QFileInfo(path).isFile())
        QFile::remove(path);
}

}  // namespace

DocumentBackups::DocumentBackups(QString SideFolder) : FFolder(std::move(SideFolder)) {}

bool DocumentBackups::HasStore() const { return QFileInfo(StoreFile()).isFile(); }

qint64 DocumentBackups::Record(const QString& Base, int Limit, const QDateTime& Now,
                               const std::function<void(const QString& Path)>& Write)
{
    const auto db = openStore(StoreFile());
    // Dates are stored in one fixed form, so that they read the same in every locale.
    const QString data = DateToStr(Now.date()) + u' ' + TimeToStr(Now.time());
    const qint64 id = db->ExecSQL(QStringLiteral("INSERT INTO tx_backups (autor, data, filename) VALUES (?, ?, ?)"),
                                  {CurrentUserName(), data, QString()});
    if (id != 0) {
        const QString name = Base + u'~' + QString::number(id) + u'~';
        Write(FFolder + name);
        db->ExecSQL(QStringLiteral("UPDATE tx_backups SET filename=? WHERE id=?"), {name, id});
    }
    // Rows beyond the newest Limit, at most a hundred times as many per save.
    std::unique_ptr<TLumTable> old;
    const QString query = QStringLiteral("SELECT id, filename FROM tx_backups ORDER BY id DESC");
    if (Limit > 0)
        old = db->GetTable(query, Limit, int(std::min<qint64>(qint64(Limit) * 100, INT_MAX)));
    else
        old = db->GetTable(query);
    QList<std::pair<qint64, QString>> due;
    while (old && !old->Eof()) {
        due.append({old->FieldAsInteger(0), old->FieldAsString(1)});
        old->Next();
    }
    old.reset();
    for (const auto& [rowId, fileName] : due) {
        db->ExecSQL(QStringLiteral("DELETE FROM tx_backups WHERE id=?"), {rowId});
        removeCopy(FFolder, fileName);
    }
    return id;
}

QList<BackupCopy> DocumentBackups::List() const
{
    QList<BackupCopy> copies;
    if (!HasStore())
        return copies;
    const auto db = openStore(StoreFile());
    // By id, newest first: the date text would order saves of the same second arbitrarily.
    auto rows = db->GetTable(QStringLiteral("SELECT id, data, autor, filename FROM tx_backups ORDER BY id DESC"));
    while (rows && !rows->Eof()) {
        BackupCopy copy{rows->FieldAsInteger(0), rows->FieldAsString(1), rows->FieldAsString(2),
                        rows->FieldAsString(3)};
        const QFileInfo file(FFolder + copy.FileName);
        if (plainName(copy.FileName) && file.isFile()) {
            copy.Size = file.size();
            copies.append(copy);
        }
        rows->Next();
    }
    return copies;
}

void DocumentBackups::Delete(const QString& FileName)
{
    if (!HasStore())
        return;
    const auto db = openStore(StoreFile());
    auto rows = db->GetTable(QStringLiteral("SELECT id, filename FROM tx_backups WHERE filename=?"), 0, 0, {FileName});
    QList<std::pair<qint64, QString>> found;
    while (rows && !rows->Eof()) {
        found.append({rows->FieldAsInteger(0), rows->FieldAsString(1)});
        rows->Next();
    }
    rows.reset();
    for (const auto& [id, name] : found) {
        removeCopy(FFolder, name);
        db->ExecSQL(QStringLiteral("DELETE FROM tx_backups WHERE id=?"), {id});
    }
}

void DocumentBackups::DeleteAll()
{
    if (!HasStore())
        return;
    const auto db = openStore(StoreFile());
    auto rows = db->GetTable(QStringLiteral("SELECT filename FROM tx_backups"));
    while (rows && !rows->Eof()) {
        const QString name = rows->FieldAsString(0);
        removeCopy(FFolder, name);
        rows->Next();
    }
    rows.reset();
    db->ExecSQL(QStringLiteral("DELETE FROM tx_backups"));
}

QString BackupSizeText(qint64 Size) { return FormatFileSize(Size); }
