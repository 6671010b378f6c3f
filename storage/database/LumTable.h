#pragma once
// The result cursor of the database layer. A cursor reads rows fetched whole when its
// statement ran ("live"), a shared entry of the query cache ("cached"; texts only, column
// names lower-cased), or nothing ("empty": every read answers its empty value).
//
// Live rows: MoveLast and a Next past the last row set EOF and stay on the last row, so
// reads there answer the last row. Cached rows move by index; a read while the index is
// off the rows answers the empty value.
// The end flag is Eof(): EOF is a macro of the C library.

#include "storage/database/LumQueryCache.h"
#include "storage/database/LumResultSet.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <memory>

#include <QBuffer>
class TLumDatabase;

class TLumTable {
public:
    // Runs SQL on DB (unchanged, with its bound values) and opens the cursor on its rows;
    // with lCache the rows come from, or go to, the database's query cache (statements
    // without bound values only: the text alone is the key). Empty SQL or
    // a database without a connection gives an empty cursor. Engine errors raise
    // EDatabaseError.
    TLumTable(TLumDatabase* DB, const QString& SQL, bool lCache = false, const QVariantList& Params = {});
    ~TLumTable();
    TLumTable(const TLumTable&) = delete;
    TLumTable& operator=(const TLumTable&) = delete;

    const QString& Query() const { return fQuery; }
    TLumDatabase* DB() const { return fDB; }
    // The live rows with their column kinds; nullptr for cached and empty cursors.
    std::shared_ptr<const TLumResultSet> ZQ() const { return FLive; }
    int CacheID() const { return fQueryCache ? fQueryCache->ID() : -1; }
    bool FromCache() const { return fFromCache; }
    int decLimitA() const { return fdecLimitA; }
    // Rows skipped on the client: the cursor moves past them and RowCount leaves them out.
    void SkipLeadingRows(int n);

    bool Next();
    bool Previous();
    bool MoveFirst();
    bool MoveLast();
    bool Eof() const;
    quint32 ColCount() const;
    quint32 RowCount() const;

    QString GetColumnName(int I) const;
    QString GetFields(quint32 I) const;
    QByteArray GetAnsiFields(quint32 I) const;
    QString FieldAsString(quint32 I) const;
    QByteArray FieldAsAnsiString(quint32 I) const;
    qint64 FieldAsInteger(quint32 I) const;
    double FieldAsDouble(quint32 I) const;
    QByteArray FieldAsBlob(quint32 I) const;
    QString FieldAsBinaryString(quint32 I) const;
    // A new read stream over the field's bytes, at position 0; nullptr without live rows.
    std::unique_ptr<QBuffer> FieldAsStream(quint32 i) const;
    // Writes the field's bytes to the file (beside it first, then renamed into place); False
    // without live rows, the file untouched. Raises EFCreateError when it cannot be written.
    bool FieldAsStreamFile(quint32 i, const QString& lFileName) const;

    // By name: live fields as the engine names them (letter case ignored), raising
    // EDatabaseError for a name the result lacks; cached columns by the lower-cased name,
    // empty when missing.
    QString GetFieldByName(const QString& FieldName) const;
    QByteArray GetAnsiFieldByName(const QString& FieldName) const;
    double GetFloatFieldByName(const QString& FieldName) const;
    QString FieldByNameIfExists(const QString& FieldName, const QString& Default) const;
    bool FieldExists(const QString& FieldName) const;

    // The property forms.
    QString Fields(quint32 I) const { return GetFields(I); }
    QByteArray AnsiFields(quint32 I) const { return GetAnsiFields(I); }
    QString FieldByName(const QString& N) const { return GetFieldByName(N); }
    QByteArray AnsiFieldByName(const QString& N) const { return GetAnsiFieldByName(N); }
    double FloatFieldByName(const QString& N) const { return GetFloatFieldByName(N); }
    QString Columns(int I) const { return GetColumnName(I); }

private:
    enum class Mode { Empty, Live, Cached };
    Mode mode() const;
    void checkIndex(quint32 I) const;
    const QVariant* liveValue(quint32 I) const;
    const QString* cachedValue(quint32 I) const;
    int liveIndexOf(const QString& FieldName) const;
    int indexForName(const QString& FieldName) const;  // raises for a live name the rows lack

    TLumDatabase* fDB = nullptr;
    std::shared_ptr<const TLumResultSet> FLive;
    QString fQuery;
    int fdecLimitA = 0;
    std::shared_ptr<TLumQueryCache> fQueryCache;
    bool fFromCache = false;
    // Live position.
    qsizetype fPos = 0;
    bool FEof = true;
    bool FBof = true;
};
