/*
 * Runs a query on construction and then serves its rows through a cursor and typed field readers.
 * The rows come either from an entry of the database's query cache or from a result this object
 * holds itself, and mode() decides which on every call. Without SQL or a connection neither
 * exists, and the readers answer with empty values. Cursor moves change the position that later
 * field reads use; in cached mode that position belongs to the shared entry. Readers by name look
 * up the index first and then go through the readers by index.
 */
#include "storage/database/LumTable.h"

#include "platform/FixedFormats.h"
#include "storage/LumFMUtils.h"
#include "storage/database/LumDatabase.h"

#include <QBuffer>
#include "platform/AtomicFileWriter.h"

using namespace LumFields;

TLumTable::TLumTable(TLumDatabase* DB, const QString& SQL, bool lCache, const QVariantList& Params)
    : fDB(DB), fQuery(SQL)
{
    if (SQL.isEmpty() || !DB || !DB->hasConnection())
        return;
    TLumBusyHold<TLumDatabase> hold(*DB, SQL);
    // The cache is keyed by the SQL text alone, so a statement with bound values must bypass it:
    // two calls with different values would otherwise get the same rows.
    if (lCache && Params.isEmpty()) {
        if (auto entry = DB->QueriesCache().FindQuery(SQL)) {
            // Every cursor on this entry shares its position: opening again rewinds them all.
            entry->First();
            fQueryCache = std::move(entry);
            fFromCache = true;
            return;
        }
    }
    FLive = DB->RunQueryRows(SQL, Params);
    fPos = 0;
    FBof = true;
    FEof = FLive->rows.empty();
    // When this yields an entry, mode() turns to Cached and the cursor fields set just above are
    // no longer consulted.
    if (lCache && Params.isEmpty())
        fQueryCache = DB->QueriesCache().AddQueryResults(SQL, *FLive, 0);
}

TLumTable::~TLumTable() = default;

TLumTable::Mode TLumTable::mode() const
{
    // The cache entry is tested first because after a fresh cached query both it and FLive are
    // set.
    if (fQueryCache)
        return Mode::Cached;
    return FLive ? Mode::Live : Mode::Empty;
}

void TLumTable::SkipLeadingRows(int n)
{
    // RowCount subtracts this in live mode: with 30 rows and n = 20 the cursor stops on index 20
    // and RowCount gives 10.
    fdecLimitA = n;
    for (int i = 0; i < n && !Eof(); ++i)
        Next();
}

// Returns true when there was no further row to move to, so the result is the new Eof and not a
// success flag.
bool TLumTable::Next()
{
    switch (mode()) {
    case Mode::Cached:
        fQueryCache->Next();
        return fQueryCache->Eof();
    case Mode::Live:
        if (FEof)
            return true;
        if (fPos + 1 < static_cast<qsizetype>(FLive->rows.size())) {
            ++fPos;
            FBof = false;
        } else {
            // fPos stays on the last row, so field reads after the end still see that row and
            // never index past the rows.
            FEof = true;
        }
        return FEof;
    default:
        return true;
    }
}

// Returns true once the start is hit, mirroring Next. From the end of three rows fPos is 2, so the
// first call lands on index 1, not on the last row again.
bool TLumTable::Previous()
{
    switch (mode()) {
    case Mode::Cached:
        fQueryCache->Prior();
        return fQueryCache->Bof();
    case Mode::Live:
        if (FLive->rows.empty())
            return true;
        if (fPos > 0) {
            --fPos;
            FEof = false;
        } else {
            FBof = true;
        }
        return FBof;
    default:
        return true;
    }
}

bool TLumTable::MoveFirst()
{
    switch (mode()) {
    case Mode::Cached:
        fQueryCache->First();
        return fQueryCache->Eof();
    case Mode::Live:
        fPos = 0;
        FBof = true;
        FEof = FLive->rows.empty();
        return FEof;
    default:
        return true;
    }
}

bool TLumTable::MoveLast()
{
    switch (mode()) {
    case Mode::Cached:
        fQueryCache->Last();
        return fQueryCache->Eof();
    case Mode::Live:
        // The qMax keeps fPos at 0 for an empty result, where size - 1 would be -1.
        fPos = qMax<qsizetype>(0, static_cast<qsizetype>(FLive->rows.size()) - 1);
        FBof = FLive->rows.empty();
        // Eof is set at once although the last row is readable, so a loop that runs while not Eof
        // does nothing after this call.
        FEof = true;
        return FEof;
    default:
        return false;
    }
}

bool TLumTable::Eof() const
{
    switch (mode()) {
    case Mode::Cached:
        return fQueryCache->Eof();
    case Mode::Live:
        return FEof;
    default:
        return true;
    }
}

quint32 TLumTable::ColCount() const
{
    switch (mode()) {
    case Mode::Cached:
        return static_cast<quint32>(fQueryCache->FieldCount());
    case Mode::Live:
        return static_cast<quint32>(FLive->names.size());
    default:
        return 0;
    }
}

quint32 TLumTable::RowCount() const
{
    switch (mode()) {
    case Mode::Cached:
        return static_cast<quint32>(fQueryCache->RecordCount());
    case Mode::Live:
        // The clamp covers a skip larger than the result: 3 rows with 10 skipped count as 0, not
        // as a huge unsigned number.
        return static_cast<quint32>(qMax<qint64>(0, static_cast<qint64>(FLive->rows.size()) - fdecLimitA));
    default:
        return 0;
    }
}

// A negative int cast by a caller becomes a very large unsigned value, so this one comparison
// rejects it too.
void TLumTable::checkIndex(quint32 I) const
{
    if (I >= ColCount())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(I));
}

// Call only in live mode, since FLive is dereferenced unchecked. The index is checked before the
// row test, so a bad column throws even on an empty result; null means there is no row. The
// pointer refers into FLive and is not to be kept beyond it.
const QVariant* TLumTable::liveValue(quint32 I) const
{
    checkIndex(I);
    if (FLive->rows.empty())
        return nullptr;
    return &FLive->rows[static_cast<size_t>(fPos)][I];
}

const QString* TLumTable::cachedValue(quint32 I) const
{
    checkIndex(I);
    const QStringList* row = fQueryCache->Row();
    // Null covers both no current row and a row with fewer values than the entry has columns.
    if (!row || I >= static_cast<quint32>(row->size()))
        return nullptr;
    return &(*row)[I];
}

QString TLumTable::GetColumnName(int I) const
{
    switch (mode()) {
    case Mode::Cached:
        checkIndex(static_cast<quint32>(I));
        return fQueryCache->Columns()[I];
    case Mode::Live:
        checkIndex(static_cast<quint32>(I));
        return FLive->names[I];
    default:
        return QString();
    }
}

QString TLumTable::FieldAsString(quint32 I) const
{
    switch (mode()) {
    case Mode::Cached: {
        const QString* v = cachedValue(I);
        return v ? *v : QString();
    }
    case Mode::Live: {
        const QVariant* v = liveValue(I);
        return v ? ValueText(*v, FLive->kinds[I], FLive->ansiBlobs) : QString();
    }
    default:
        return QString();
    }
}

QString TLumTable::GetFields(quint32 I) const
{
    const QString text = FieldAsString(I);
    // Only an existing row gets the "0"; an empty result keeps the empty text. FieldAsString has
    // already checked I, so indexing kinds here stays within bounds.
    if (mode() == Mode::Live && text.isEmpty() && !FLive->rows.empty() && EmptyReadsAsZero(FLive->kinds[I]))
        return QStringLiteral("0");
    return text;
}

// Binary and memo columns hand out their stored bytes, since a detour through text could alter
// them. Everything else is the text of GetFields converted.
QByteArray TLumTable::GetAnsiFields(quint32 I) const
{
    if (mode() == Mode::Live) {
        // Must come before kinds[I] is read, because liveValue does the range check.
        const QVariant* v = liveValue(I);
        if (v && IsBinaryOrMemo(FLive->kinds[I]))
            return ValueBytes(*v);
    } else if (mode() == Mode::Cached) {
        checkIndex(I);
        if (IsBinaryOrMemo(fQueryCache->Kind(static_cast<int>(I)))) {
            const QByteArray* b = fQueryCache->Bytes(static_cast<int>(I));
            return b ? *b : QByteArray();
        }
    }
    return ToAnsi(GetFields(I));
}

QByteArray TLumTable::FieldAsAnsiString(quint32 I) const { return ToAnsi(FieldAsString(I)); }

qint64 TLumTable::FieldAsInteger(quint32 I) const { return ToInt32OrZero(FieldAsString(I)); }

double TLumTable::FieldAsDouble(quint32 I) const
{
    if (mode() == Mode::Live) {
        const QVariant* v = liveValue(I);
        if (!v || v->isNull())
            return 0;
        // Numeric variants are converted directly, without a detour through text. Other types, and
        // all cached values, are parsed from their text, with 0 when that fails.
        switch (v->metaType().id()) {
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return v->toDouble();
        default:
            break;
        }
    }
    return StrToFloatDef(FieldAsString(I), 0);
}

QByteArray TLumTable::FieldAsBlob(quint32 I) const
{
    if (mode() == Mode::Live) {
        const QVariant* v = liveValue(I);
        if (v && IsBlobFamily(FLive->kinds[I]))
            return ValueBytes(*v);
    } else if (mode() == Mode::Cached) {
        checkIndex(I);
        // Cached columns are not tested by kind here: whenever the entry has bytes for the column
        // they are used, otherwise its text.
        if (const QByteArray* b = fQueryCache->Bytes(static_cast<int>(I)))
            return *b;
    }
    return ToAnsi(FieldAsString(I));
}

QString TLumTable::FieldAsBinaryString(quint32 I) const
{
    // The explicit range test guards kinds[I]. A bad index falls through to FieldAsString, which
    // throws for it. Cached blobs also take that path and come back without the "%base64%" prefix.
    if (mode() == Mode::Live && I < ColCount() && IsBlobFamily(FLive->kinds[I])) {
        QBuffer buffer;
        buffer.setData(FieldAsBlob(I));
        buffer.open(QIODevice::ReadOnly);
        return QStringLiteral("%base64%") + TLumFMUtils::StreamToBase64(buffer);
    }
    return FieldAsString(I);
}

// Gives null outside live mode, so a table served from the cache has no stream. The caller owns
// the buffer, which is open for reading at its start.
std::unique_ptr<QBuffer> TLumTable::FieldAsStream(quint32 i) const
{
    if (mode() != Mode::Live)
        return nullptr;
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(FieldAsBlob(i));
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

bool TLumTable::FieldAsStreamFile(quint32 i, const QString& lFileName) const
{
    auto stream = FieldAsStream(i);
    if (!stream)
        return false;
    // False from this method means that no stream was available and nothing was written; a failed
    // write throws instead.
    if (QString error; !WriteFileAtomically(lFileName, stream->data(), &error))
        throw EFCreateError(error);
    return true;
}

int TLumTable::liveIndexOf(const QString& FieldName) const
{
    // With duplicate names, as in a join that returns two "id" columns, the first one wins.
    for (qsizetype i = 0; i < FLive->names.size(); ++i)
        if (FLive->names[i].compare(FieldName, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

int TLumTable::indexForName(const QString& FieldName) const
{
    switch (mode()) {
    case Mode::Cached:
        return fQueryCache->FindField(FieldName);
    case Mode::Live: {
        const int i = liveIndexOf(FieldName);
        // An unknown name throws only in live mode. Elsewhere the index stays negative, which the
        // readers by name turn into an empty value or 0.
        if (i < 0)
            throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(FieldName));
        return i;
    }
    default:
        return -1;
    }
}

QString TLumTable::GetFieldByName(const QString& FieldName) const
{
    const int i = indexForName(FieldName);
    return i < 0 ? QString() : GetFields(static_cast<quint32>(i));
}

QByteArray TLumTable::GetAnsiFieldByName(const QString& FieldName) const
{
    const int i = indexForName(FieldName);
    return i < 0 ? QByteArray() : GetAnsiFields(static_cast<quint32>(i));
}

double TLumTable::GetFloatFieldByName(const QString& FieldName) const
{
    const int i = indexForName(FieldName);
    return i < 0 ? 0 : FieldAsDouble(static_cast<quint32>(i));
}

QString TLumTable::FieldByNameIfExists(const QString& FieldName, const QString& Default) const
{
    // Asking first keeps indexForName from throwing in live mode. Default stands in for a missing
    // column only, not for an empty value in an existing one.
    if (!FieldExists(FieldName))
        return Default;
    return GetFields(static_cast<quint32>(indexForName(FieldName)));
}

bool TLumTable::FieldExists(const QString& FieldName) const
{
    switch (mode()) {
    case Mode::Cached:
        return fQueryCache->FindField(FieldName) >= 0;
    case Mode::Live:
        return liveIndexOf(FieldName) >= 0;
    default:
        return false;
    }
}
