#pragma once
// The columns of the tables a database was asked about, with their types in one
// vocabulary for every engine ("int", "varchar(200)", "blob", ...): read once per table
// with the engine's own structure query and kept until the database drops its buffers,
// which it does after every statement that changes a schema.

#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

class TLumDatabase;

class TLumTableInfoCache {
public:
    // Reads the structure at once; a failing structure query raises EDatabaseError.
    TLumTableInfoCache(TLumDatabase* lLumDB, const QString& lTable);

    void AnalyzeTable(const QString& lTable);
    // The type of the column, letter case ignored; empty when the table has none of that name.
    QString FieldType(const QString& lName) const;
    bool FieldExists(const QString& lName) const;

    const QString& Table() const { return fTable; }
    const QStringList& Fields() const { return fFields; }
    const QStringList& Types() const { return fTypes; }

private:
    int indexOf(const QString& lName) const;

    TLumDatabase* fLumDB;
    QString fTable;
    QStringList fFields;  // lower-cased, in the engine's order
    QStringList fTypes;   // normalised, same positions
};

class TLumTablesInfoCache {
public:
    explicit TLumTablesInfoCache(TLumDatabase* lLumDB) : fLumDB(lLumDB) {}
    TLumTablesInfoCache(const TLumTablesInfoCache&) = delete;
    TLumTablesInfoCache& operator=(const TLumTablesInfoCache&) = delete;

    TLumTableInfoCache* FindTable(const QString& lTable) const;
    // A new entry, analysed now; callers look with FindTable first.
    TLumTableInfoCache* AddTable(const QString& lTable);
    void Clear() { fTables.clear(); }
    int Count() const { return static_cast<int>(fTables.size()); }

private:
    std::vector<std::pair<QString, std::unique_ptr<TLumTableInfoCache>>> fTables;
    TLumDatabase* fLumDB;
};
