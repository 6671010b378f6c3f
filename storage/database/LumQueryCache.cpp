/*
 * Turns a fetched result set into rows of text and keeps it in a list keyed by the lower-cased
 * statement. AddQueryResults builds an entry, tags it with the table word of its statement and
 * lists it; FindQuery hands the same entry back, and ClearCacheTable drops entries by that table
 * word. FMutex guards the list, not the entries, so holders of one entry share its cursor.
 */
#include "storage/database/LumQueryCache.h"

#include <atomic>

namespace {
std::atomic<int> g_nextId{0};
}

// fetch_add returns the old value, so IDs run 0, 1, 2 across all caches of the process.
TLumQueryCache::TLumQueryCache(const TLumResultSet& rows, qsizetype fromRow) : fID(g_nextId.fetch_add(1))
{
    for (const QString& name : rows.names)
        fColumns.append(name.toLower());
    FKinds = rows.kinds;
    bool anyBlob = false;
    for (const TLumFieldKind k : FKinds)
        anyBlob |= LumFields::IsBlobFamily(k);
    // A negative fromRow counts as 0; one past the end leaves the entry without rows.
    for (size_t r = static_cast<size_t>(qMax<qsizetype>(0, fromRow)); r < rows.rows.size(); ++r) {
        QStringList row;
        row.reserve(fColumns.size());
        // Without a blob-family column the inner array stays empty; Bytes rejects such columns
        // before it indexes.
        std::vector<QByteArray> bytes(anyBlob ? static_cast<size_t>(fColumns.size()) : 0);
        for (qsizetype c = 0; c < fColumns.size(); ++c) {
            const QVariant& v = rows.rows[r][static_cast<size_t>(c)];
            row.append(LumFields::ValueText(v, rows.kinds[static_cast<size_t>(c)], rows.ansiBlobs));
            if (anyBlob && LumFields::IsBlobFamily(rows.kinds[static_cast<size_t>(c)]))
                bytes[static_cast<size_t>(c)] = LumFields::ValueBytes(v);
        }
        fRows.push_back(std::move(row));
        FBytes.push_back(std::move(bytes));
    }
}

const QByteArray* TLumQueryCache::Bytes(int column) const
{
    // The range checks must come before Kind, which indexes without a check. A NULL blob passes
    // them and yields a pointer to an empty array.
    if (fCursor < 0 || fCursor >= RecordCount() || column < 0 || column >= FieldCount() ||
        !LumFields::IsBlobFamily(Kind(column)))
        return nullptr;
    return &FBytes[static_cast<size_t>(fCursor)][static_cast<size_t>(column)];
}

const QStringList* TLumQueryCache::Row() const
{
    if (fCursor < 0 || fCursor >= RecordCount())
        return nullptr;
    return &fRows[static_cast<size_t>(fCursor)];
}

int TLumQueryCache::FindField(const QString& FieldName) const
{
    return static_cast<int>(fColumns.indexOf(FieldName.toLower()));
}

TLumQueriesCache::TLumQueriesCache() = default;

TLumQueriesCache::~TLumQueriesCache() { Clear(); }

QString TLumQueriesCache::TableOf(const QString& SQL)
{
    const QString l = SQL.toLower();
    const qsizetype at = l.indexOf(QLatin1String(" from "));
    if (at <= 0)
        return QString();
    // For "SELECT * FROM Users WHERE ID=1" the match is at 8 and the word starts at 8 + 6 = 14,
    // giving "users".
    QString word = SQL.mid(at + 6);
    const qsizetype blank = word.indexOf(u' ');
    if (blank >= 0)
        word = word.left(blank);
    return word.toLower();
}

std::shared_ptr<TLumQueryCache> TLumQueriesCache::AddQueryResults(const QString& SQL, const TLumResultSet& rows,
                                                                   qsizetype fromRow)
{
    auto entry = std::make_shared<TLumQueryCache>(rows, fromRow);
    entry->setTable(TableOf(SQL));
    // The rows are converted before the lock is taken, so other threads wait only for the
    // insertion.
    std::lock_guard<std::mutex> guard(FMutex);
    fQueries.Add(SQL.toLower(), new Holder{entry});
    return entry;
}

std::shared_ptr<TLumQueryCache> TLumQueriesCache::FindQuery(const QString& SQL) const
{
    std::lock_guard<std::mutex> guard(FMutex);
    const Holder* h = fQueries.find(SQL.toLower());
    return h ? h->entry : nullptr;
}

std::shared_ptr<TLumQueryCache> TLumQueriesCache::Item(int i) const
{
    std::lock_guard<std::mutex> guard(FMutex);
    if (i < 0 || i >= fQueries.Count())
        return nullptr;
    return fQueries.getItem(i)->entry;
}

int TLumQueriesCache::Count() const
{
    std::lock_guard<std::mutex> guard(FMutex);
    return fQueries.Count();
}

void TLumQueriesCache::Delete(int i)
{
    std::lock_guard<std::mutex> guard(FMutex);
    fQueries.Delete(i);
}

bool TLumQueriesCache::DeleteID(int ID)
{
    std::lock_guard<std::mutex> guard(FMutex);
    for (int i = 0; i < fQueries.Count(); ++i) {
        if (fQueries.getItem(i)->entry->ID() == ID) {
            // Goes to the list directly: Delete would lock FMutex again, and one thread can't lock
            // a std::mutex twice.
            fQueries.Delete(i);
            return true;
        }
    }
    return false;
}

void TLumQueriesCache::ClearCacheTable(const QString& lTable)
{
    const QString t = lTable.toLower();
    std::lock_guard<std::mutex> guard(FMutex);
    // Runs downwards so that a removal shifts only entries already checked. An empty name matches
    // entries whose statement gave no table word.
    for (int i = fQueries.Count() - 1; i >= 0; --i)
        if (fQueries.getItem(i)->entry->Table() == t)
            fQueries.Delete(i);
}

void TLumQueriesCache::Clear()
{
    std::lock_guard<std::mutex> guard(FMutex);
    fQueries.Clear();
}
