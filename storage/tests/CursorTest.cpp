/*
 * Checks a cursor over a query result: how it turns column values into text, numbers and raw
 * bytes, and how it moves between rows. Most tests open the fixture's SQLite file, fill a table
 * and read it back through TLumTable. The value tests share table v, where row 1 holds nulls
 * beside its id and row 2 holds real values, and they often address columns by position. The last
 * test calls the LumFields conversions directly, with no database at all.
 */
#include "DatabaseFixture.h"

#include "storage/LumFMUtils.h"

#include <QBuffer>
#include <QFile>

namespace {

// The length 7 is needed because the data starts with a NUL, where a plain C string would end. The
// literal is split after \xfe because A is a hex digit and would be read into the escape.
const QByteArray kBlob("\x00\xff\xfe" "A\x00\xc3(", 7);  // NUL bytes and invalid UTF-8

}  // namespace

class CursorTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Tests read by position with id as 0: i is 1, f is 3, b is 6, t is 8, x is 9. A column
        // put in the middle shifts them.
        db->ExecSQL(u"CREATE TABLE v (id INTEGER PRIMARY KEY, i INT, s SMALLINT, f FLOAT, d DOUBLE, m MONEY, "
                    "b BIGINT, n NUMERIC, t VARCHAR(20), x TEXT, bl BLOB, dt DATE, Nazwa VARCHAR(20))"_qs);
        db->ExecSQL(u"INSERT INTO v (id) VALUES (1)"_qs);
        db->ExecSQL(u"INSERT INTO v VALUES (2, -7, 3, 2.5, 0.1, 12.5, 5000000000, 1.5, ?, ?, ?, '2014-04-15', 'ala')"_qs,
                    {u"Zażółć 😀"_qs, u"4294967296"_qs, kBlob});
    }
};

TEST_F(CursorTest, CursorNullsReadAsZeroForSmallNumbersOnly)
{
    auto c = db->GetTable(u"SELECT * FROM v WHERE id=1"_qs);
    const struct {
        const char* name;
        const char* text;
    } cases[] = {{"i", "0"}, {"s", "0"}, {"f", "0"}, {"d", "0"}, {"m", "0"}, {"b", ""},
                 {"n", ""},  {"t", ""},  {"x", ""},  {"bl", ""}, {"dt", ""}};
    for (const auto& k : cases) {
        EXPECT_EQ(c->GetFieldByName(QString::fromUtf8(k.name)), QString::fromUtf8(k.text)) << k.name;
        // FieldAsString tells a null apart: it is empty even for i, s, f, d and m, where
        // GetFieldByName gives "0".
        EXPECT_TRUE(c->FieldAsString(static_cast<quint32>(c->ZQ()->names.indexOf(QString::fromUtf8(k.name)))).isEmpty())
            << k.name;
    }
    EXPECT_EQ(c->FieldAsInteger(1), 0);
    EXPECT_EQ(c->FieldAsDouble(3), 0.0);
}

TEST_F(CursorTest, CursorReadsValuesOfEachType)
{
    auto c = db->GetTable(u"SELECT * FROM v WHERE id=2"_qs);
    EXPECT_EQ(c->GetFieldByName(u"i"_qs), u"-7"_qs);
    EXPECT_EQ(c->FieldAsInteger(1), -7);
    EXPECT_EQ(c->GetFieldByName(u"f"_qs), u"2.5"_qs);
    EXPECT_DOUBLE_EQ(c->GetFloatFieldByName(u"F"_qs), 2.5);
    EXPECT_EQ(c->GetFieldByName(u"d"_qs), u"0.1"_qs);
    // The text keeps all digits. The 32-bit read that follows gives 0, not the low half of the
    // number, which would be 705032704.
    EXPECT_EQ(c->GetFieldByName(u"b"_qs), u"5000000000"_qs);
    // Integers beyond 32 bits are no 32-bit integer.
    EXPECT_EQ(c->FieldAsInteger(6), 0);
    EXPECT_EQ(c->FieldAsInteger(9), 0);  // the text "4294967296"
    EXPECT_EQ(c->GetFieldByName(u"t"_qs), u"Zażółć 😀"_qs);
    // Windows-1250 has one byte for each Polish letter here. The emoji, two UTF-16 units, becomes
    // a single "?".
    EXPECT_EQ(c->FieldAsAnsiString(8), QByteArray("Za\xbf\xf3\xb3\xe6 ?"));
    EXPECT_EQ(c->GetFieldByName(u"dt"_qs), u"2014-04-15"_qs);
    EXPECT_EQ(c->FieldByNameIfExists(u"brak"_qs, u"domyślna"_qs), u"domyślna"_qs);
    EXPECT_TRUE(c->FieldExists(u"NAZWA"_qs));
    EXPECT_THROW(c->GetFieldByName(u"brak"_qs), EDatabaseError);
    EXPECT_THROW(c->GetFields(99), EListError);
}

TEST_F(CursorTest, CursorBlobsKeepTheirBytes)
{
    auto c = db->GetTable(u"SELECT bl, t FROM v WHERE id=2"_qs);
    EXPECT_EQ(c->FieldAsBlob(0), kBlob);
    EXPECT_EQ(c->GetAnsiFields(0), kBlob);
    EXPECT_EQ(c->GetFields(0), QString::fromUtf8(kBlob));
    EXPECT_TRUE(c->GetFields(0).contains(QChar(0xFFFD)));
    EXPECT_EQ(c->GetFields(0).at(0), QChar(0));

    const QString b64 = c->FieldAsBinaryString(0);
    ASSERT_TRUE(b64.startsWith(u"%base64%"_qs));
    // "%base64%" is 8 characters long, hence mid(8). The prefix marks bytes; the text column comes
    // back without it.
    EXPECT_EQ(QByteArray::fromBase64(b64.mid(8).toLatin1()), kBlob);
    EXPECT_EQ(c->FieldAsBinaryString(1), u"Zażółć 😀"_qs);

    auto stream = c->FieldAsStream(0);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->pos(), 0);
    EXPECT_EQ(stream->readAll(), kBlob);

    const QString file = folder + u"/blob.bin"_qs;
    EXPECT_TRUE(c->FieldAsStreamFile(0, file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), kBlob);
    EXPECT_THROW(c->FieldAsStreamFile(0, folder + u"/brak/blob.bin"_qs), EFCreateError);
}

TEST_F(CursorTest, CursorMovesAsADataset)
{
    MakeNumbers(3);
    auto c = db->GetTable(u"SELECT n FROM t ORDER BY n"_qs);
    EXPECT_FALSE(c->Eof());
    EXPECT_EQ(c->GetFields(0), u"1"_qs);
    // Next answers the end flag, not success: false means that there is a row to read.
    EXPECT_FALSE(c->Next());
    EXPECT_FALSE(c->Next());
    EXPECT_EQ(c->GetFields(0), u"3"_qs);
    // Past the last row: the end flag, and the last row still answers.
    EXPECT_TRUE(c->Next());
    EXPECT_TRUE(c->Next());
    EXPECT_TRUE(c->Eof());
    EXPECT_EQ(c->GetFields(0), u"3"_qs);
    EXPECT_FALSE(c->Previous());
    EXPECT_EQ(c->GetFields(0), u"2"_qs);
    EXPECT_FALSE(c->Previous());
    EXPECT_TRUE(c->Previous());  // before the first
    EXPECT_EQ(c->GetFields(0), u"1"_qs);
    // The two answers have opposite senses: MoveLast gives true when there is a row, MoveFirst
    // gives true when there is none.
    EXPECT_TRUE(c->MoveLast());
    EXPECT_EQ(c->GetFields(0), u"3"_qs);
    EXPECT_FALSE(c->MoveFirst());
    EXPECT_EQ(c->GetFields(0), u"1"_qs);
    EXPECT_EQ(c->RowCount(), 3u);
    EXPECT_EQ(c->ColCount(), 1u);
    EXPECT_EQ(c->CacheID(), -1);

    // Rows skipped on the client are not counted.
    auto all = db->GetTable(u"SELECT n, name AS Nazwa FROM t ORDER BY n"_qs);
    // Two of three rows are dropped: RowCount becomes 1, decLimitA keeps the 2, and reading starts
    // at n = 3.
    all->SkipLeadingRows(2);
    EXPECT_EQ(all->RowCount(), 1u);
    EXPECT_EQ(all->decLimitA(), 2);
    EXPECT_EQ(all->GetFields(0), u"3"_qs);
    EXPECT_EQ(all->GetColumnName(1), u"Nazwa"_qs);

    auto none = db->GetTable(u"SELECT n FROM t WHERE n > 10"_qs);
    EXPECT_TRUE(none->Eof());
    EXPECT_EQ(none->RowCount(), 0u);
    EXPECT_EQ(none->ColCount(), 1u);
    EXPECT_TRUE(none->GetFields(0).isEmpty());
    EXPECT_TRUE(none->MoveFirst());
}

TEST_F(CursorTest, CursorWithoutStatementIsEmpty)
{
    // An empty statement on a live database, then a statement on the empty one. The loop body
    // takes over each pointer, so the cursor is deleted at the end of its turn.
    for (auto* c : {new TLumTable(db.get(), QString()), new TLumTable(TLumDatabase::EmptyDB(), u"SELECT 1"_qs)}) {
        std::unique_ptr<TLumTable> owned(c);
        EXPECT_TRUE(c->Eof());
        EXPECT_TRUE(c->Next());
        EXPECT_TRUE(c->Previous());
        EXPECT_TRUE(c->MoveFirst());
        EXPECT_FALSE(c->MoveLast());
        EXPECT_EQ(c->RowCount(), 0u);
        EXPECT_EQ(c->ColCount(), 0u);
        EXPECT_EQ(c->CacheID(), -1);
        EXPECT_TRUE(c->GetFields(0).isEmpty());
        EXPECT_TRUE(c->GetFieldByName(u"x"_qs).isEmpty());
        EXPECT_EQ(c->FieldAsInteger(0), 0);
        EXPECT_EQ(c->FieldAsDouble(0), 0.0);
        EXPECT_TRUE(c->FieldAsBlob(0).isEmpty());
        EXPECT_FALSE(c->FieldExists(u"x"_qs));
        EXPECT_EQ(c->FieldByNameIfExists(u"x"_qs, u"d"_qs), u"d"_qs);
        EXPECT_EQ(c->FieldAsStream(0), nullptr);
        EXPECT_FALSE(c->FieldAsStreamFile(0, folder + u"/nic.bin"_qs));
        EXPECT_FALSE(QFile::exists(folder + u"/nic.bin"_qs));
    }
    EXPECT_EQ(TLumTable(TLumDatabase::EmptyDB(), u"SELECT 1"_qs).Query(), u"SELECT 1"_qs);
}

TEST(Cursor, SqlServerTextBlobsReadThroughTheAnsiCodePage)
{
    // The bytes of "żółw" in Windows-1250. The last argument picks that code page; without it the
    // first three bytes are read as broken UTF-8 and give three replacement characters.
    const QVariant bytes(QByteArray("\xbf\xf3\xb3w"));
    EXPECT_EQ(LumFields::ValueText(bytes, TLumFieldKind::Blob, true), u"żółw"_qs);
    EXPECT_EQ(LumFields::ValueText(bytes, TLumFieldKind::Memo, true), u"żółw"_qs);
    // Every other engine decodes UTF-8; the same bytes are no UTF-8.
    EXPECT_EQ(LumFields::ValueText(bytes, TLumFieldKind::Blob, false).count(QChar(0xFFFD)), 3);
    EXPECT_EQ(LumFields::ValueText(QVariant(QByteArray("\xc5\xbc")), TLumFieldKind::Blob, false), u"ż"_qs);
    // Characters the code page lacks become "?", a real SUB stays.
    EXPECT_EQ(LumFields::ToAnsi(u"ż😀\x1a"_qs), QByteArray("\xbf?\x1a"));
}
