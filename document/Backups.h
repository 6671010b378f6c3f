#pragma once
// The backup copies of a document: one file per saved version in the document's side
// folder, each recorded in that folder's "databases.db" (table tx_backups). Every
// operation opens the store, does its work and closes it again, so windows showing the same
// document share the store safely. Statement errors raise (EDatabaseError); a store that
// does not exist yet is created only by recording a copy.

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

struct BackupCopy {
    qint64 Id = 0;
    QString Data;      // "yyyy-MM-dd hh:nn:ss", the local time of the save
    QString Autor;     // the user who saved
    QString FileName;  // the copy's file name inside the side folder
    qint64 Size = 0;
};

class DocumentBackups {
public:
    // SideFolder ends with "/".
    explicit DocumentBackups(QString SideFolder);

    QString StoreFile() const { return FFolder + QStringLiteral("databases.db"); }
    bool HasStore() const;

    // Records a copy named Base + "~" + id + "~": the row first (its id names the file), then
    // the file through Write (which raises on failure; the row then stays without a name and
    // is pruned in turn), then keeps the Limit newest copies. A Limit of 0 or less keeps none.
    // The new row's id, 0 when the insert gave none.
    qint64 Record(const QString& Base, int Limit, const QDateTime& Now,
                  const std::function<void(const QString& Path)>& Write);
    // The copies whose files exist, newest first.
    QList<BackupCopy> List() const;
    // Deletes the copies named FileName, files and rows.
    void Delete(const QString& FileName);
    void DeleteAll();

private:
    QString FFolder;
};

// "512 B", "1,50 KB", "2,00 MB", as every size the user reads.
QString BackupSizeText(qint64 Size);
