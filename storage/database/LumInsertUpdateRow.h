#pragma once
// Writes one row of one table: the caller adds the row's fields as texts with an SQL type
// word and a meaning word, and runs the row as an INSERT (key 0 or -1: a new row) or an
// UPDATE of the row with the given key. The statement has the engine's key and date forms;
// every value travels as a bound parameter, and Query() shows it as literal text. Blob
// fields are written after the statement, in the same transaction.

#include "storage/database/LumSqlDialect.h"

#include <QByteArray>
#include <QString>
#include <vector>

class TLumDatabase;

struct TLumInsertRowItem {
    QString fName;         // lower-cased
    QString fType;         // SQL type word, lower-cased, without its length
    QString fmType;        // meaning word: refines the conversion within one type
    QString fValue;
    QByteArray fAnsiValue;  // the bytes of a blob field
    int fLength = -1;      // the number in the type's parentheses, else -1
    QString fFileName;     // a blob read from this file (AddBlobFile) instead of fAnsiValue
};

// A statement of the builder, before it runs.
struct TLumRowStatement {
    enum Kind { Nothing, Insert, Update };
    Kind kind = Nothing;
    LumSql::TSqlText sql;
    QString shown;            // with the values as literals, as the log shows it
    bool identityInsert = false;  // SQL Server: the key is given for an identity column
    bool newKey = false;
    QVariant rowKey;          // the key of an UPDATE, or of an INSERT that gives one
};

class TLumInsertUpdateRow {
public:
    // TableName "table" or "table#key" (the key column, "id" when not given).
    TLumInsertUpdateRow(TLumDatabase* M, const QString& TableName);
    TLumInsertUpdateRow(const TLumInsertUpdateRow&) = delete;
    TLumInsertUpdateRow& operator=(const TLumInsertUpdateRow&) = delete;

    // Adds field N or replaces the field of that name. An empty T takes the column's type
    // from the table; with Verify a column the table lacks is left out.
    void Add(const QString& N, const QString& T, const QString& T2, const QString& V, bool Verify = false,
             const QByteArray& AnsiV = {});
    void Add(const QString& N, const QString& T, const QString& V, bool Verify, const QByteArray& AnsiV = {});
    void AddS(const QString& N, const QString& T, const QString& V);
    void AddX(const QString& N, const QString& T, const QString& T2, const QString& V);
    void AddI(const QString& N, const QString& T, const QString& T2, int V, bool Verify = false);
    void AddL(const QString& N, const QString& T, int V);
    void AddD(const QString& N, const QString& T, const QString& T2, double V, bool Verify = false);
    void AddF(const QString& N, const QString& T, double V);
    // add_time, add_id_user, modyf_time, modyf_id_user, each only where the table has it.
    void AddStandardFields(int IDU);
    // A blob field filled from a file the program itself chose. A field's text never names
    // a file: values come from documents, servers and users.
    void AddBlobFile(const QString& N, const QString& FileName, const QString& T = QStringLiteral("blob"));

    // ExecuteS with "0" for ID <= 0.
    qint64 Execute(qint64 ID);
    // Runs the row: the new row's key for an INSERT, the key for an UPDATE (0 when it is
    // not a number), -1 without fields. A date that does not parse raises EConvertError
    // before anything runs; a failing statement or blob write undoes the whole row.
    qint64 ExecuteS(const QString& ID);
    // The statement ExecuteS builds for ID on an engine of that protocol.
    TLumRowStatement Statement(const QString& ID, const QString& protocol);

    void Clear();

    // Texts of "varchar" and "text" fields lose blanks at both ends as typed values should;
    // copies of rows and stored settings keep them.
    void setTrimValues(bool v) { FTrimValues = v; }
    bool TrimValues() const { return FTrimValues; }

    const QString& Query() const { return fQuery; }
    int Count() const { return static_cast<int>(fLista.size()); }
    const TLumInsertRowItem& Item(int i) const { return fLista.at(static_cast<size_t>(i)); }
    const QString& TableName() const { return fTableName; }
    const QString& TablePrimaryKey() const { return fTablePrimaryKey; }
    int AddIDIndex() const { return fAddIDIndex; }

private:
    std::vector<TLumInsertRowItem> fLista;
    QString fTableName;
    QString fTablePrimaryKey;
    int fAddIDIndex = -1;
    TLumDatabase* fLumDB;
    QString fQuery;
    bool FTrimValues = true;
};
