// Queries read forward a block at a time: the same texts as the whole-result cursor, the
// same statement rewriting, the busy lock taken per block, and statements without rows.

#include "DatabaseFixture.h"

#include "storage/database/LumBlockReader.h"

// Compares the block reader with the whole-result cursor on one table, then checks column origins,
// dialect translation, statements without rows and errors. Each test fills the fixture's database,
// opens a reader with OpenBlockReader and pulls rows with ReadBlock until AtEnd. Opening already
// runs the statement, so a bad query throws there and not at the first read.
class BlockReaderTest : public DatabaseTest {};

TEST_F(BlockReaderTest, BlocksGiveTheCursorsTextsInOrderUntilTheEnd)
{
    db->ExecSQL(u"CREATE TABLE v (id INTEGER PRIMARY KEY, i INT, f FLOAT, b BIGINT, t VARCHAR(20), bl BLOB, dt DATE)"_qs);
    db->ExecSQL(u"INSERT INTO v (id) VALUES (1)"_qs);
    // Row 1 has only its id, so NULL texts are compared as well, while this row gives every column
    // a value: a negative integer, a number beyond 32 bits, non-ASCII text and bytes.
    db->ExecSQL(u"INSERT INTO v VALUES (2, -7, 2.5, 5000000000, ?, ?, '2014-04-15')"_qs,
                {u"Zażółć 😀"_qs, QByteArray("ab")});
    for (const char* sql : {"SELECT * FROM v ORDER BY id", "SELECT id, i + 1, t || '!' FROM v ORDER BY id"}) {
        SCOPED_TRACE(sql);
        auto whole = db->GetTable(QString::fromUtf8(sql));
        auto reader = db->OpenBlockReader(QString::fromUtf8(sql));
        ASSERT_TRUE(reader->IsSelect());
        ASSERT_EQ(reader->ColCount(), static_cast<int>(whole->ColCount()));
        for (int c = 0; c < reader->ColCount(); ++c)
            EXPECT_EQ(reader->ColumnNames()[c], whole->GetColumnName(c));
        // The table has two rows: the first call stops after one, and the second asks for 10 but
        // gets the single row left, which also brings the reader to its end.
        const QList<QStringList> first = reader->ReadBlock(1);
        const QList<QStringList> rest = reader->ReadBlock(10);
        ASSERT_EQ(first.size(), 1);
        ASSERT_EQ(rest.size(), 1);
        EXPECT_TRUE(reader->AtEnd());
        EXPECT_EQ(reader->RowsRead(), 2);
        EXPECT_TRUE(reader->ReadBlock(10).isEmpty());
        for (const QStringList& row : {first[0], rest[0]}) {
            for (int c = 0; c < reader->ColCount(); ++c)
                EXPECT_EQ(row[c], whole->GetFields(static_cast<quint32>(c))) << c;
            // The cursor already stands on its first row, so it moves on only after that row is
            // compared.
            whole->Next();
        }
    }
}

TEST_F(BlockReaderTest, ColumnsReportTheirTableAndTheDialectIsTranslated)
{
    MakeNumbers(3);
    auto reader = db->OpenBlockReader(u"SELECT id, n * 2 FROM t"_qs);
    // The expression n * 2 belongs to no table, so its entry is an empty string, yet it keeps its
    // place in the list.
    EXPECT_EQ(reader->ColumnTables(), (QStringList{u"t"_qs, QString()}));
    // SHOW TABLES is the dialect's; as typed, SQLite refuses it.
    auto tables = db->OpenBlockReader(u"SHOW TABLES"_qs);
    QStringList names;
    for (const QStringList& row : tables->ReadBlock(10))
        names << row[0];
    EXPECT_TRUE(names.contains(u"t"_qs)) << names.join(u',').toStdString();
    EXPECT_THROW(db->OpenBlockReader(u"SHOW TABLES"_qs, true), EDatabaseError);
}

TEST_F(BlockReaderTest, StatementsWithoutRowsRunAndErrorsRaise)
{
    MakeNumbers(3);
    auto reader = db->OpenBlockReader(u"DELETE FROM t WHERE n > 1"_qs);
    EXPECT_FALSE(reader->IsSelect());
    EXPECT_TRUE(reader->AtEnd());
    // No ReadBlock was called, so the count of 1 shows that opening the reader ran the DELETE.
    EXPECT_EQ(db->CountSQL(u"SELECT count(*) FROM t"_qs), 1);
    EXPECT_THROW(db->OpenBlockReader(u"SELECT * FROM brak"_qs), EDatabaseError);
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(log.back().text.startsWith(u"***ERROR: "_qs));
    // Not held between blocks: another statement runs while the reader is open.
    auto open = db->OpenBlockReader(u"SELECT * FROM t"_qs);
    EXPECT_FALSE(db->LastQueryTimeS().isEmpty());
    db->ExecSQL(u"INSERT INTO t (n, name) VALUES (9, 'x')"_qs);
    EXPECT_FALSE(open->ReadBlock(5).isEmpty());
}
