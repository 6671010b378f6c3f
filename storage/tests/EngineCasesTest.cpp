// The same statements, cursors, schema operations, structure cache and row builder on every
// engine checked live: what a caller writes once must answer the same on each of them.

#include "EngineFixture.h"

#include "storage/database/LumInsertUpdateRow.h"
#include "storage/database/LumTablesInfoCache.h"

#include <QRandomGenerator>

namespace {

// NUL bytes, invalid UTF-8 and every byte value.
QByteArray BinaryBytes(qsizetype size)
{
    // Every byte is written by the loop below, so the buffer may start uninitialised.
    QByteArray b(size, Qt::Uninitialized);
    // A fixed seed gives the same bytes on every run, so a failing comparison can be repeated.
    QRandomGenerator gen(20140415);
    // The first 256 bytes count from 0 to 255 and the rest are drawn, so 4096 bytes are one full
    // count and 3840 drawn values. A size below 256 would not hold every byte value.
    for (qsizetype i = 0; i < size; ++i)
        b[i] = static_cast<char>(i < 256 ? i : gen.bounded(256));
    return b;
}

// The emoji lies outside the 16-bit range: two QChars and four UTF-8 bytes, while each Polish
// letter takes two bytes. A column or connection limited to three-byte characters would lose it.
const QString kPolish = QStringLiteral("Zażółć 😀");
// Once C++ has read its escapes the text is O'Reilly \"x\" \' -- ; \\n %_ and so holds quotes, a
// backslash before a quote, a comment mark, a semicolon, a doubled backslash and the LIKE
// wildcards.
const QString kHostile = QStringLiteral("O'Reilly \\\"x\\\" \\' -- ; \\\\n %_");

}  // namespace

using EngineCase = EngineTest;

TEST_P(EngineCase, StatementsAnswerKeysValuesAndCounts)
{
    // Columns are parted by "@" and a column's name, type and length by ";". The id column queried
    // below is not listed: CreateTable adds it itself.
    db->CreateTable(u"t"_qs, u"n;int@name;varchar;40"_qs);
    const qint64 first = db->ExecSQL(u"INSERT INTO t (n, name) VALUES (?, ?)"_qs, {7, kPolish});
    const qint64 second = db->ExecSQL(u"INSERT INTO t (n, name) VALUES (?, ?)"_qs, {8, kHostile});
    EXPECT_GT(first, 0);
    // This holds because the table is new and nothing else inserts between the two statements.
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(db->GetLastInsertRowID(), second);

    EXPECT_EQ(db->GetValue(u"SELECT name FROM t WHERE id=?"_qs, QString(), 0, {first}), kPolish);
    EXPECT_EQ(db->GetValue(u"SELECT name FROM t WHERE name=?"_qs, QString(), 0, {kHostile}), kHostile);
    EXPECT_EQ(db->GetValueI(u"SELECT n FROM t WHERE id=?"_qs, -1, {second}), 8);
    EXPECT_EQ(db->CountSQL(u"SELECT COUNT(*) FROM t"_qs), 2);
    // No row has the id -5, so the caller's default comes back instead of an empty text.
    EXPECT_EQ(db->GetValue(u"SELECT name FROM t WHERE id=-5"_qs, u"brak"_qs), u"brak"_qs);
    const auto dict = db->GetValuesDict(u"SELECT n, name FROM t WHERE id=?"_qs, {first});
    ASSERT_TRUE(dict);
    EXPECT_EQ(dict->value(u"name"_qs), kPolish);

    // A statement that inserts nothing answers 0, not the last key and not the count of changed
    // rows.
    EXPECT_EQ(db->ExecSQL(u"UPDATE t SET n=n+1 WHERE id=?"_qs, {first}), 0);
    EXPECT_EQ(db->GetValueI(u"SELECT n FROM t WHERE id=?"_qs, -1, {first}), 8);
    // The update raised the first row from 7 to 8, the value the second already had, so this one
    // condition removes both rows.
    db->ExecSQL(u"DELETE FROM t WHERE n=8"_qs);
    EXPECT_EQ(db->CountSQL(u"SELECT COUNT(*) FROM t"_qs), 0);

    // An engine error raises with the engine's message and is logged, never answered as success.
    EXPECT_THROW(db->ExecSQL(u"INSERT INTO brak (n) VALUES (1)"_qs), EDatabaseError);
    EXPECT_THROW(db->GetTable(u"SELECT nic FROM t"_qs), EDatabaseError);
    // Only the last log entry is looked at, so this checks the failed SELECT; the failed INSERT
    // before it is checked by its exception alone.
    EXPECT_TRUE(LogTexts().last().startsWith(u"***ERROR: "_qs));
}

// Inner calls only change the nesting depth: the outermost Commit is the one that writes. An inner
// Rollback undoes the work of the outer level too, and the Commit that follows it must raise
// instead of reporting success.
TEST_P(EngineCase, TransactionsNestAndRollBackAsAWhole)
{
    db->CreateTable(u"t"_qs, u"n;int"_qs);
    db->BeginTransaction();
    db->ExecSQL(u"INSERT INTO t (n) VALUES (1)"_qs);
    db->BeginTransaction();
    db->ExecSQL(u"INSERT INTO t (n) VALUES (2)"_qs);
    db->Commit();
    EXPECT_TRUE(db->InTransaction());
    db->Commit();
    EXPECT_FALSE(db->InTransaction());
    // The count is taken through Reopen() and not db, since a connection also sees its own
    // uncommitted rows and would prove nothing here.
    EXPECT_EQ(Reopen()->CountSQL(u"SELECT COUNT(*) FROM t"_qs), 2);

    db->BeginTransaction();
    db->ExecSQL(u"INSERT INTO t (n) VALUES (3)"_qs);
    db->BeginTransaction();
    db->Rollback();
    EXPECT_THROW(db->Commit(), EDatabaseError);
    // Row 3 was inserted at the outer level, before the inner transaction began, yet it is gone
    // too. The depth must be back at 0 although Commit raised, or the next BeginTransaction would
    // count as nested.
    EXPECT_EQ(db->CountSQL(u"SELECT COUNT(*) FROM t"_qs), 2);
    EXPECT_EQ(db->TransactionCount(), 0);
}

TEST_P(EngineCase, CursorMovesLimitsAndTellsNullFromEmptyText)
{
    db->CreateTable(u"t"_qs, u"n;int@name;varchar;20"_qs);
    db->BeginTransaction();
    for (int i = 1; i <= 5; ++i)
        db->ExecSQL(u"INSERT INTO t (n, name) VALUES (?, ?)"_qs, {i, QStringLiteral("r%1").arg(i)});
    // The rows for empty text and NULL take the numbers 10 and 11, so the queries with n < 10 see
    // just the five plain rows.
    db->ExecSQL(u"INSERT INTO t (n, name) VALUES (?, ?)"_qs, {10, QString(u""_qs)});
    db->ExecSQL(u"INSERT INTO t (n, name) VALUES (?, ?)"_qs, {11, QVariant()});
    db->Commit();

    auto c = db->GetTable(u"SELECT n, name FROM t WHERE n < 10 ORDER BY n"_qs);
    EXPECT_EQ(c->RowCount(), 5u);
    EXPECT_EQ(c->GetFields(0), u"1"_qs);
    EXPECT_TRUE(c->MoveLast());
    EXPECT_EQ(c->GetFieldByName(u"NAME"_qs), u"r5"_qs);
    // Stepping on from the last row still answers true, and the fields keep showing that row, so a
    // loop cannot take the result of Next() here as its end mark.
    EXPECT_TRUE(c->Next());
    EXPECT_EQ(c->GetFields(0), u"5"_qs);

    // LIMIT in the caller's dialect: the offset and count hold on every engine.
    auto page = db->GetTable(u"SELECT n FROM t WHERE n < 10 ORDER BY n"_qs, 1, 2);
    // Offset 1 and count 2 skip the row 1 and leave 2 and 3.
    ASSERT_EQ(page->RowCount(), 2u);
    EXPECT_EQ(page->GetFields(0), u"2"_qs);
    page->Next();
    EXPECT_EQ(page->GetFields(0), u"3"_qs);
    // The offset comes first in this form: 3 rows are skipped, and of the 10 asked for only 4 and
    // 5 remain.
    EXPECT_EQ(db->GetTable(u"SELECT n FROM t WHERE n < 10 ORDER BY n LIMIT 3,10"_qs)->RowCount(), 2u);

    // NULL and the empty text are two values: each is found only by its own condition.
    EXPECT_EQ(db->GetValueI(u"SELECT n FROM t WHERE name = ?"_qs, -1, {u""_qs}), 10);
    EXPECT_EQ(db->GetValueI(u"SELECT n FROM t WHERE name IS NULL"_qs, -1), 11);
    auto empty = db->GetRow(u"SELECT name, n FROM t WHERE n = 10"_qs);
    auto null = db->GetRow(u"SELECT name, n FROM t WHERE n = 11"_qs);
    ASSERT_TRUE(empty && null);
    // The raw values are read because the text getters cannot tell the two apart: a null QString
    // compares equal to an empty one, so GetFields would pass for either row.
    EXPECT_TRUE(empty->ZQ()->rows[0][0].toString().isEmpty());
    EXPECT_FALSE(empty->ZQ()->rows[0][0].isNull());
    EXPECT_TRUE(null->ZQ()->rows[0][0].isNull());
    EXPECT_EQ(null->GetFields(0), QString());
}

TEST_P(EngineCase, TextsAndBlobsRoundTripCachedAndUncached)
{
    db->CreateTable(u"t"_qs, u"name;varchar;100@note;text@b;blob"_qs);
    const struct {
        const char* label;
        QString text;
        QByteArray bytes;
    } cases[] = {
        {"polish and emoji", kPolish, kPolish.toUtf8()},
        {"quotes and backslashes", kHostile, kHostile.toUtf8()},
        {"empty blob", u"pusty"_qs, QByteArray("", 0)},
        {"binary 256", u"bajty"_qs, BinaryBytes(256)},
        {"binary 2.5 MiB", u"duży"_qs, BinaryBytes(2621440)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const qint64 id = db->ExecSQL(u"INSERT INTO t (name, note) VALUES (?, ?)"_qs, {c.text, c.text});
        ASSERT_GT(id, 0);
        // The bytes are written by a second statement after the insert, with the id bound to the
        // condition's placeholder.
        db->UpdateBlobSQL(u"t"_qs, u"b"_qs, u"id=?"_qs, QString(), c.bytes, {}, {}, false, {id});
        const QString sql = QStringLiteral("SELECT name, note, b FROM t WHERE id=%1").arg(id);
        // The first read passes the cache by and the next two ask for it, so the values are
        // compared both as the engine sends them and as the cache hands them back.
        for (const bool cached : {false, true, true}) {
            auto row = db->GetUniTable(sql, 0, 0, cached);
            ASSERT_FALSE(row->Eof());
            EXPECT_EQ(row->FieldAsString(0), c.text) << "cached " << cached;
            EXPECT_EQ(row->GetFieldByName(u"note"_qs), c.text) << "cached " << cached;
            const QByteArray blob = row->FieldAsBlob(2);
            // Compared inside EXPECT_TRUE so that a mismatch prints the size and not megabytes of
            // bytes.
            EXPECT_TRUE(blob == c.bytes) << "cached " << cached << ": " << blob.size() << " bytes";
            EXPECT_TRUE(row->GetAnsiFields(2) == c.bytes) << "cached " << cached;
        }
        // Without this check the cached passes above could all have gone to the engine unnoticed.
        EXPECT_TRUE(db->GetUniTable(sql, 0, 0, true)->FromCache());
    }
    // A blob of zero bytes is no NULL.
    EXPECT_EQ(db->CountSQL(u"SELECT COUNT(*) FROM t WHERE b IS NULL"_qs), 0);
}

TEST_P(EngineCase, QueryCacheIsDroppedByAChange)
{
    db->CreateTable(u"t"_qs, u"n;int"_qs);
    db->ExecSQL(u"INSERT INTO t (n) VALUES (1)"_qs);
    const QString sql = u"SELECT n FROM t"_qs;
    EXPECT_FALSE(db->GetUniTable(sql, 0, 0, true)->FromCache());
    EXPECT_TRUE(db->GetUniTable(sql, 0, 0, true)->FromCache());
    // A cache that outlived this update would still answer 1 to the same query text below.
    db->ExecSQL(u"UPDATE t SET n=2"_qs);
    auto fresh = db->GetUniTable(sql, 0, 0, true);
    EXPECT_FALSE(fresh->FromCache());
    EXPECT_EQ(fresh->GetFields(0), u"2"_qs);
}

TEST_P(EngineCase, SchemaOperationsAndStructureCache)
{
    EXPECT_TRUE(db->CreateTable(u"tx_config"_qs, u"section;varchar;255;;1@value;varchar;250@n;int@b;blob"_qs));
    EXPECT_TRUE(db->TableExists(u"tx_config"_qs));
    EXPECT_FALSE(db->TableExists(u"brak"_qs));
    // Columns in the order they were declared; each engine's own spelling of the types.
    QStringList names, types;
    db->TableInfo(u"tx_config"_qs, names, types);
    EXPECT_EQ(names, (QStringList{u"id"_qs, u"section"_qs, u"value"_qs, u"n"_qs, u"b"_qs}));
    // The next check indexes types[1], so a short list has to stop the test here.
    ASSERT_EQ(types.size(), 5);
    EXPECT_EQ(types[1], u"varchar(255)"_qs);
    int len = 0;
    // TableInfo gives the length inside the type, as varchar(255), while FieldTypeExt parts them:
    // the bare type is answered and the length goes to len. The column name matches in any case.
    EXPECT_EQ(db->FieldTypeExt(u"VALUE"_qs, u"tx_config"_qs, len), u"varchar"_qs);
    EXPECT_EQ(len, 250);
    const QString blobType = GetParam() == TestEngine::MariaDB     ? u"longblob"_qs
                             : GetParam() == TestEngine::SqlServer ? u"varbinary"_qs
                                                                   : u"blob"_qs;
    EXPECT_EQ(db->FieldTypeExt(u"b"_qs, u"tx_config"_qs, len), blobType);
    EXPECT_TRUE(db->FieldExists(u"Section"_qs, u"tx_config"_qs));

    // Added columns show at once: the schema statement drops the cached structure.
    EXPECT_TRUE(db->AlterTable(u"tx_config"_qs, u"section;varchar;255@extra;varchar;30@kiedy;datetime"_qs));
    EXPECT_TRUE(db->FieldExists(u"extra"_qs, u"tx_config"_qs));
    EXPECT_TRUE(db->FieldExists(u"kiedy"_qs, u"tx_config"_qs));
    db->TableInfo(u"tx_config"_qs, names, types);
    EXPECT_EQ(names.mid(5), (QStringList{u"extra"_qs, u"kiedy"_qs}));
    db->ExecSQL(u"INSERT INTO tx_config (section, extra) VALUES (?, ?)"_qs, {u"a"_qs, u"b"_qs});

    if (IsFirebird()) {
        // Firebird 3 renames no table: refused before anything runs, table and rows as they were.
        EXPECT_THROW(db->RenameTable(u"tx_config"_qs, u"tx_old"_qs), EDatabaseError);
        EXPECT_TRUE(db->TableExists(u"tx_config"_qs));
        EXPECT_FALSE(db->TableExists(u"tx_old"_qs));
        EXPECT_EQ(db->GetValue(u"SELECT extra FROM tx_config WHERE section=?"_qs, QString(), 0, {u"a"_qs}), u"b"_qs);
        return;
    }
    EXPECT_TRUE(db->RenameTable(u"tx_config"_qs, u"tx_old"_qs));
    EXPECT_FALSE(db->TableExists(u"tx_config"_qs));
    EXPECT_TRUE(db->TableExists(u"tx_old"_qs));
    // Tables() is one text parted by semicolons. It is split first so that a whole name must
    // match, not a part of a longer one.
    EXPECT_TRUE(db->Tables().split(u';', Qt::SkipEmptyParts).contains(u"tx_old"_qs));
    EXPECT_TRUE(db->EmptyTable(u"tx_old"_qs, true));
    EXPECT_EQ(db->CountSQL(u"SELECT COUNT(*) FROM tx_old"_qs), 0);
}

TEST_P(EngineCase, IdentifiersWithQuotesAndBackslashesAreQuotedNotRun)
{
    // Names given to the schema operations are lower-cased first.
    const QString table = u"ceny \"o'brien\" \\ `x`"_qs;
    const QString column = u"kol'umna \"a\" \\"_qs;
    // The name may hold any of these quotes, but not ";" or "@", which would end it early in the
    // column list.
    db->CreateTable(table, column + u";varchar;40"_qs);
    EXPECT_TRUE(db->TableExists(table));
    EXPECT_TRUE(db->FieldExists(column, table));
    auto row = db->InsertUpdateRow(table);
    row->Add(column, QString(), u""_qs, kHostile);
    const qint64 id = row->Execute(0);
    EXPECT_GT(id, 0);
    EXPECT_EQ(db->GetValue(u"SELECT "_qs + db->QuoteIdentifier(column) + u" FROM "_qs + db->QuoteIdentifier(table),
                           QString()),
              kHostile);
}

TEST_P(EngineCase, RowBuilderInsertsUpdatesAndWritesBlobs)
{
    db->CreateTable(u"tx_mru"_qs, u"name;varchar;200@note;text@n;int@b;blob@created;datetime@price;double"_qs);
    const QByteArray bytes = BinaryBytes(4096);
    auto row = db->InsertUpdateRow(u"tx_mru"_qs);
    row->Add(u"name"_qs, u"varchar"_qs, u""_qs, u"  "_qs + kPolish + u"  "_qs);
    row->Add(u"note"_qs, QString(), u""_qs, kHostile);
    row->AddI(u"n"_qs, QString(), u""_qs, 42);
    row->AddD(u"price"_qs, QString(), u""_qs, 12.5);
    row->Add(u"created"_qs, u"datetime"_qs, u""_qs, u"2014-04-15 10:20:30"_qs);
    row->Add(u"b"_qs, QString(), u""_qs, QString(), false, bytes);
    const qint64 id = row->Execute(0);
    ASSERT_GT(id, 0);
    auto c = db->GetRow(u"SELECT name, note, n, price, created, b FROM tx_mru WHERE id=?"_qs, {id});
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GetFields(0), kPolish);  // typed text loses its outer blanks
    EXPECT_EQ(c->GetFields(1), kHostile);
    EXPECT_EQ(c->GetFields(2), u"42"_qs);
    EXPECT_DOUBLE_EQ(c->FieldAsDouble(3), 12.5);
    EXPECT_EQ(c->GetFields(4), u"2014-04-15 10:20:30"_qs);
    EXPECT_TRUE(c->FieldAsBlob(5) == bytes);

    auto update = db->InsertUpdateRow(u"tx_mru"_qs);
    update->AddI(u"n"_qs, QString(), u""_qs, 43);
    // Execute(0) inserted and answered the new key; given a key, it updates that row and answers
    // the same key. Columns not added to the builder keep their values, as the name shows below.
    EXPECT_EQ(update->Execute(id), id);
    EXPECT_EQ(db->GetValueI(u"SELECT n FROM tx_mru WHERE id=?"_qs, -1, {id}), 43);
    EXPECT_EQ(db->GetValue(u"SELECT name FROM tx_mru WHERE id=?"_qs, QString(), 0, {id}), kPolish);

    // Row operations on the same table.
    const qint64 copy = db->DuplicateRow(u"tx_mru"_qs, id);
    EXPECT_GT(copy, id);
    EXPECT_TRUE(db->GetRow(u"SELECT b FROM tx_mru WHERE id=?"_qs, {copy})->FieldAsBlob(0) == bytes);
    // Both the row and its copy hold 43 here, so deleting the copy leaves one.
    EXPECT_TRUE(db->RowExists(u"tx_mru"_qs, u"n=?"_qs, {43}));
    EXPECT_TRUE(db->DeleteRow(u"tx_mru"_qs, QString::number(copy)));
    EXPECT_EQ(db->CountSQL(u"SELECT COUNT(*) FROM tx_mru"_qs), 1);
    // No row is named nowy yet, so SetValue inserts one with n = 5 and answers its id. The second
    // call finds that row, changes n to 6 and answers the same id.
    const qint64 set = db->SetValue(u"tx_mru"_qs, u"n"_qs, u"5"_qs, u"name"_qs, u"nowy"_qs);
    EXPECT_EQ(set, db->GetValueI(u"SELECT id FROM tx_mru WHERE name='nowy'"_qs, -1));
    EXPECT_EQ(db->SetValue(u"tx_mru"_qs, u"n"_qs, u"6"_qs, u"name"_qs, u"nowy"_qs), set);
    EXPECT_EQ(db->GetValueI(u"SELECT n FROM tx_mru WHERE id=?"_qs, -1, {set}), 6);
}

// A copied row carries its dates as stored. A date the engine keeps beyond the years 1 to
// 9999 (year 0, before Christ, year 10000) has no day count here: the copy is refused with
// the reason, never written as another date or as no date.
TEST_P(EngineCase, RowCopyKeepsDatesAndRefusesOnesOutsideYearsOneTo9999)
{
    db->CreateTable(u"t"_qs, u"name;varchar;20@created;datetime"_qs);
    const qint64 id = db->ExecSQL(u"INSERT INTO t (name, created) VALUES ('a', '2014-04-15 10:20:30')"_qs);
    ASSERT_GT(id, 0);
    const QString created = u"SELECT created FROM t WHERE id=?"_qs;
    const qint64 copy = db->DuplicateRow(u"t"_qs, id);
    ASSERT_GT(copy, id);
    EXPECT_EQ(db->GetValue(created, QString(), 0, {copy}), db->GetValue(created, QString(), 0, {id}));

    QStringList outside;
    // The values differ by engine because each must first accept the date itself: MariaDB's range
    // ends with the year 9999, and PostgreSQL has no year 0 but writes years before Christ with
    // BC. Engines skipped here have already passed the plain copy above.
    switch (GetParam()) {
    case TestEngine::SQLite: outside = {u"10000-01-01 00:00:00"_qs, u"0000-06-01 00:00:00"_qs}; break;
    case TestEngine::MariaDB: outside = {u"0000-06-01 00:00:00"_qs}; break;
    case TestEngine::PostgreSQL: outside = {u"10000-01-01 00:00:00"_qs, u"0044-03-15 10:00:00 BC"_qs}; break;
    default: GTEST_SKIP() << "the engine keeps no date outside the years 1 to 9999";
    }
    for (const QString& v : outside) {
        SCOPED_TRACE(v.toStdString());
        db->ExecSQLInline(u"UPDATE t SET created = '"_qs + v + u"' WHERE id = "_qs + QString::number(id));
        // Counted again for each date, so a refused copy that still left a row behind would show.
        const qint64 rows = db->CountSQL(u"SELECT COUNT(*) FROM t"_qs);
        EXPECT_THROW(db->DuplicateRow(u"t"_qs, id), EConvertError);
        EXPECT_EQ(db->CountSQL(u"SELECT COUNT(*) FROM t"_qs), rows);
    }
}

TALDRIX_ON_EVERY_ENGINE(EngineCase);
