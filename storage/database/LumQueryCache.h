#pragma once
// Results of statements opened with the cache flag, kept as texts under the lower-cased
// statement. Entries are shared: a cursor that reads one keeps it alive after the cache
// has dropped it, so a change of the table never frees rows under a reader.

#include "storage/ObjectStringList.h"
#include "storage/database/LumResultSet.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>
#include <vector>

// One cached row set. Rows are lists of texts in column order, so two columns of the same
// name stay two columns; a by-name read finds the first. Blob columns keep their bytes as
// well: bytes that are no UTF-8 would not survive the text.
class TLumQueryCache {
public:
    // Takes the rows of `rows` from `fromRow` on.
    TLumQueryCache(const TLumResultSet& rows, qsizetype fromRow);

    const QStringList& Columns() const { return fColumns; }
    const std::vector<QStringList>& Rows() const { return fRows; }
    int Cursor() const { return fCursor; }
    void setCursor(int v) { fCursor = v; }
    // The current row, or nullptr while the cursor stands before the first or after the last.
    const QStringList* Row() const;
    int ID() const { return fID; }
    const QString& Table() const { return fTable; }
    void setTable(const QString& t) { fTable = t; }

    void First() { fCursor = 0; }
    void Last() { fCursor = RecordCount() - 1; }
    void Next() { ++fCursor; }
    void Prior() { --fCursor; }
    bool Eof() const { return fCursor >= RecordCount(); }
    bool Bof() const { return fCursor < 0; }
    int FieldCount() const { return static_cast<int>(fColumns.size()); }
    int RecordCount() const { return static_cast<int>(fRows.size()); }
    int FindField(const QString& FieldName) const;
    TLumFieldKind Kind(int column) const { return FKinds[static_cast<size_t>(column)]; }
    // The bytes of a blob-family column in the current row; nullptr for other columns and
    // off the rows.
    const QByteArray* Bytes(int column) const;

private:
    std::vector<QStringList> fRows;
    std::vector<TLumFieldKind> FKinds;
    std::vector<std::vector<QByteArray>> FBytes;  // per row; empty arrays in other columns
    QStringList fColumns;
    int fCursor = 0;
    int fID = 0;
    QString fTable;
};

class TLumQueriesCache {
public:
    TLumQueriesCache();
    ~TLumQueriesCache();
    TLumQueriesCache(const TLumQueriesCache&) = delete;
    TLumQueriesCache& operator=(const TLumQueriesCache&) = delete;

    std::shared_ptr<TLumQueryCache> AddQueryResults(const QString& SQL, const TLumResultSet& rows, qsizetype fromRow = 0);
    // The entry of the statement, whatever its letter case; nullptr when none.
    std::shared_ptr<TLumQueryCache> FindQuery(const QString& SQL) const;
    std::shared_ptr<TLumQueryCache> Item(int i) const;
    int Count() const;
    void Delete(int i);
    // Drops the first entry with this ID; whether there was one.
    bool DeleteID(int ID);
    void ClearCacheTable(const QString& lTable);
    void Clear();

    // The table word of a statement: the word after its first " from ", lower-cased.
    static QString TableOf(const QString& SQL);

private:
    struct Holder {
        std::shared_ptr<TLumQueryCache> entry;
    };
    mutable std::mutex FMutex;
    TObjectStringList<Holder> fQueries;
};
