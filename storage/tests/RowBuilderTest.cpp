// The row builder: its statements on every engine (without a server), then rows written
// to SQLite and the row operations built on it.

#include "DatabaseFixture.h"

#include "storage/database/LumInsertUpdateRow.h"

#include <QFile>

namespace {

TLumInsertUpdateRow Builder(const QString& table) { return TLumInsertUpdateRow(TLumDatabase::EmptyDB(), table); }

}  // namespace

TEST(RowBuilder, InsertForEveryProtocol)
{
    const struct {
        const char* protocol;
        const char16_t* shown;
    } cases[] = {
        {"sqlite", u"INSERT INTO tx_mru (id,name) values (null,'a.txt')"},
        {"mysql", u"INSERT INTO tx_mru (id,name) values (null,'a.txt')"},
        {"postgresql", u"INSERT INTO tx_mru (id,name) values ((select nextval('tx_mru_id_seq')),'a.txt')"},
        {"mssql", u"INSERT INTO tx_mru (name) values ('a.txt')"},
        {"firebird", u"INSERT INTO tx_mru (id,name) values ((gen_id(tx_mru_id_seq,1)),'a.txt')"},
        {"oracle", u"INSERT INTO tx_mru (id,name) values ((tx_mru_id_seq.nextval),'a.txt')"},
    };
    TLumInsertUpdateRow r(TLumDatabase::EmptyDB(), u"tx_mru"_qs);
    r.AddS(u"name"_qs, u"varchar"_qs, u"a.txt"_qs);
    for (const auto& c : cases) {
        const TLumRowStatement st = r.Statement(u"0"_qs, QString::fromLatin1(c.protocol));
        EXPECT_EQ(st.kind, TLumRowStatement::Insert);
        EXPECT_EQ(st.shown, QString::fromUtf16(c.shown)) << c.protocol;
        EXPECT_FALSE(st.identityInsert);
        EXPECT_EQ(st.sql.params.size(), 1);  // the value is bound, not written into the text
    }
    EXPECT_EQ(r.Statement(u"-1"_qs, u"sqlite"_qs).kind, TLumRowStatement::Insert);
    EXPECT_EQ(r.Statement(QString(), u"sqlite"_qs).kind, TLumRowStatement::Insert);

    // The key given on SQL Server: listed, and the INSERT is allowed to set an identity.
    r.AddS(u"id"_qs, u"int"_qs, u"5"_qs);
    const TLumRowStatement keyed = r.Statement(u"0"_qs, u"mssql"_qs);
    EXPECT_EQ(keyed.shown, u"INSERT INTO tx_mru (name,id) values ('a.txt',5)"_qs);
    EXPECT_TRUE(keyed.identityInsert);
    EXPECT_EQ(r.Statement(u"0"_qs, u"sqlite"_qs).shown, u"INSERT INTO tx_mru (name,id) values ('a.txt',5)"_qs);

    // table#key names the key column.
    TLumInsertUpdateRow lists(TLumDatabase::EmptyDB(), u"tx_lists#IDN"_qs);
    EXPECT_EQ(lists.TableName(), u"tx_lists"_qs);
    EXPECT_EQ(lists.TablePrimaryKey(), u"idn"_qs);
    lists.AddS(u"v1"_qs, u"varchar"_qs, u"x"_qs);
    EXPECT_EQ(lists.Statement(u"0"_qs, u"sqlite"_qs).shown, u"INSERT INTO tx_lists (idn,v1) values (null,'x')"_qs);
    EXPECT_EQ(lists.Statement(u"0"_qs, u"postgresql"_qs).shown,
              u"INSERT INTO tx_lists (idn,v1) values ((select nextval('tx_lists_idn_seq')),'x')"_qs);
    EXPECT_EQ(lists.Statement(u"4"_qs, u"sqlite"_qs).shown, u"UPDATE tx_lists SET v1='x' WHERE idn=4"_qs);
    lists.AddS(u"IDN"_qs, u"int"_qs, u"9"_qs);
    EXPECT_EQ(lists.AddIDIndex(), 1);
}

TEST(RowBuilder, UpdateAndItsKey)
{
    TLumInsertUpdateRow r(TLumDatabase::EmptyDB(), u"tx_mru"_qs);
    r.AddS(u"name"_qs, u"varchar"_qs, u"x"_qs);
    r.AddS(u"size"_qs, u"bigint"_qs, QString());
    const TLumRowStatement st = r.Statement(u"15"_qs, u"sqlite"_qs);
    EXPECT_EQ(st.kind, TLumRowStatement::Update);
    EXPECT_EQ(st.shown, u"UPDATE tx_mru SET name='x' WHERE id=15"_qs);  // the empty bigint is left out

    // A key that is not a number is compared as a value, never read as SQL.
    for (const QString& key : {u"abc"_qs, u"1 OR 1=1"_qs, u"id"_qs}) {
        const TLumRowStatement s = r.Statement(key, u"mysql"_qs);
        EXPECT_EQ(s.sql.text, u"UPDATE tx_mru SET name=? WHERE id=?"_qs);
        EXPECT_EQ(s.sql.params.last(), QVariant(key));
    }
    EXPECT_EQ(r.Statement(u"abc"_qs, u"sqlite"_qs).shown, u"UPDATE tx_mru SET name='x' WHERE id='abc'"_qs);

    // Stamps of the row's creation are kept unless the value asks for "@".
    TLumInsertUpdateRow s = Builder(u"t"_qs);
    s.AddX(u"created"_qs, u"datetime"_qs, u"add_time"_qs, u"2014-04-15 10:00:00"_qs);
    s.AddX(u"b"_qs, u"blob"_qs, u"blob"_qs, u"dane"_qs);
    EXPECT_EQ(s.Statement(u"3"_qs, u"sqlite"_qs).kind, TLumRowStatement::Nothing);
    EXPECT_EQ(s.Statement(u"0"_qs, u"sqlite"_qs).shown,
              u"INSERT INTO t (id,created,b) values (null,'2014-04-15 10:00:00',<0 bytes>)"_qs);
}

TEST(RowBuilder, LiteralsByTypeAndMeaning)
{
    const struct {
        const char* protocol;
        bool insert;
        const char16_t* type;
        const char16_t* meaning;
        const char16_t* value;
        const char16_t* literal;  // nullptr: the field adds nothing
    } cases[] = {
        {"sqlite", true, u"varchar", u"varchar", u"it's", u"'it''s'"},
        {"mysql", true, u"text", u"text", u"a\\b", u"'a\\\\b'"},
        {"sqlite", false, u"longtext", u"longtext", u"x", u"'x'"},
        {"sqlite", true, u"date", u"date", u"2014-04-15", u"'2014-04-15'"},
        {"mssql", true, u"date", u"date", u"2014-04-15 10:11:12", u"CAST('20140415' as datetime)"},
        {"sqlite", true, u"date", u"date", u"", u"NULL"},
        {"sqlite", false, u"date", u"date", u"", u"null"},
        {"sqlite", true, u"datetime", u"datetime", u"2014-04-15 10:20:30", u"'2014-04-15 10:20:30'"},
        {"sqlite", true, u"datetime", u"datetime", u"86400", u"'1970-01-02'"},
        {"mssql", false, u"datetime", u"datetime", u"2014-04-15 10:20:30", u"CAST('20140415 10:20:30' as datetime)"},
        {"mysql", true, u"timestamp", u"timestamp", u"x", u"now()"},
        {"firebird", true, u"timestamp", u"timestamp", u"", u"CURRENT_TIMESTAMP"},
        {"oracle", true, u"timestamp", u"timestamp", u"", u"sysdate"},
        {"mssql", true, u"timestamp(3)", u"timestamp", u"", u"getdate()"},
        {"postgresql", false, u"timestamp", u"timestamp", u"", u"now()"},
        {"firebird", false, u"timestamp", u"timestamp", u"", u"CURRENT_TIMESTAMP"},
        {"mysql", false, u"timestamp", u"timestamp", u"", nullptr},
        {"sqlite", true, u"int", u"int", u"1 234", u"1234"},
        {"sqlite", true, u"int", u"int", u"", u"0"},
        {"sqlite", true, u"int", u"date", u"1970-01-02", u"86400"},
        {"sqlite", true, u"int", u"datecheck", u"NuLL", u"0"},
        {"sqlite", false, u"int", u"datetime", u"", u"0"},
        {"sqlite", true, u"int", u"flag", u"7", u"'7'"},
        {"sqlite", true, u"double", u"double", u"2.5", u"2.5"},
        {"sqlite", true, u"double", u"currency", u"1 234,555", u"1234.56"},
        {"sqlite", true, u"double precision", u"double precision", u"3", u"3"},
        {"sqlite", false, u"double precision", u"double precision", u"3", u"'3'"},
        {"sqlite", true, u"bigint", u"bigint", u"12", u"'12'"},
        {"sqlite", true, u"bigint", u"bigint", u"", u"NULL"},
        {"sqlite", false, u"bigint", u"bigint", u"", nullptr},
        {"sqlite", true, u"tinyint", u"tinyint", u"1); DROP TABLE t; --", u"'1); DROP TABLE t; --'"},
        {"sqlite", true, u"blob", u"blob", u"dane", u"<0 bytes>"},
        {"sqlite", false, u"longblob", u"longblob", u"dane", nullptr},
    };
    for (const auto& c : cases) {
        TLumInsertUpdateRow r = Builder(u"t"_qs);
        r.AddX(u"x"_qs, QString::fromUtf16(c.type), QString::fromUtf16(c.meaning), QString::fromUtf16(c.value));
        const QString protocol = QString::fromLatin1(c.protocol);
        const TLumRowStatement st = r.Statement(c.insert ? u"0"_qs : u"3"_qs, protocol);
        const QString what = QString::fromUtf16(c.type) + u'/' + QString::fromUtf16(c.meaning) + u'/' + protocol;
        if (!c.literal) {
            EXPECT_EQ(st.kind, TLumRowStatement::Nothing) << what.toStdString();
            continue;
        }
        const QString lit = QString::fromUtf16(c.literal);
        QString expected;
        if (!c.insert)
            expected = u"UPDATE t SET x="_qs + lit + u" WHERE id=3"_qs;
        else if (protocol == u"mssql"_qs)
            expected = u"INSERT INTO t (x) values ("_qs + lit + u')';
        else if (protocol == u"sqlite"_qs || protocol == u"mysql"_qs)
            expected = u"INSERT INTO t (id,x) values (null,"_qs + lit + u')';
        if (expected.isEmpty())
            EXPECT_TRUE(st.shown.endsWith(u","_qs + lit + u')')) << st.shown.toStdString();
        else
            EXPECT_EQ(st.shown, expected) << what.toStdString();
    }

    // SQLite stamps carry the current Unix time as a number.
    TLumInsertUpdateRow stamp = Builder(u"t"_qs);
    stamp.AddS(u"x"_qs, u"timestamp"_qs, QString());
    const TLumRowStatement st = stamp.Statement(u"0"_qs, u"sqlite"_qs);
    ASSERT_EQ(st.sql.params.size(), 1);
    EXPECT_GT(st.sql.params[0].toLongLong(), 1600000000LL);

    // A Unix time given for a datetime stays replaced by its date text.
    TLumInsertUpdateRow unix = Builder(u"t"_qs);
    unix.AddS(u"x"_qs, u"datetime"_qs, u"86400"_qs);
    unix.Statement(u"0"_qs, u"sqlite"_qs);
    EXPECT_EQ(unix.Item(0).fValue, u"1970-01-02"_qs);

    // Dates and numbers that do not convert raise before anything runs.
    const struct {
        const char16_t* type;
        const char16_t* meaning;
        const char16_t* value;
        const char16_t* id;
    } bad[] = {{u"datetime", u"datetime", u"0", u"0"},   {u"datetime", u"datetime", u"-5", u"0"},
               {u"datetime", u"datetime", u"86400", u"3"}, {u"date", u"date", u"jutro", u"0"},
               {u"int", u"int", u"12a", u"0"},             {u"double", u"double", u"1.2.3", u"3"}};
    for (const auto& b : bad) {
        TLumInsertUpdateRow r = Builder(u"t"_qs);
        r.AddX(u"x"_qs, QString::fromUtf16(b.type), QString::fromUtf16(b.meaning), QString::fromUtf16(b.value));
        EXPECT_THROW(r.Statement(QString::fromUtf16(b.id), u"sqlite"_qs), EConvertError)
            << QString::fromUtf16(b.value).toStdString();
    }
}

TEST(RowBuilder, AddNormalisesTypesAndValues)
{
    TLumInsertUpdateRow r = Builder(u"t"_qs);
    r.AddI(u"N"_qs, u"int"_qs, u"int"_qs, 1234);
    r.AddD(u"p"_qs, u"double"_qs, u"double"_qs, 2.5);
    r.AddL(u"e"_qs, u"int"_qs, 0);
    r.Add(u"z"_qs, u"double"_qs, QString(), false);
    r.AddS(u"s"_qs, u"String"_qs, u"  ala  "_qs);
    r.AddX(u"l"_qs, u"varchar(255)"_qs, u"varchar(10)"_qs, u"x"_qs);
    r.AddS(u"d"_qs, u"decimal(10,2)"_qs, u"1.5"_qs);
    r.AddS(u"t"_qs, u"text"_qs, u"\r\n tekst \t"_qs);
    r.AddS(u"lt"_qs, u"longtext"_qs, u"  cały  "_qs);
    ASSERT_EQ(r.Count(), 9);
    EXPECT_EQ(r.Item(0).fName, u"n"_qs);
    EXPECT_EQ(r.Item(0).fValue, u"1234"_qs);
    EXPECT_EQ(r.Item(1).fValue, u"2.5"_qs);
    EXPECT_EQ(r.Item(2).fValue, u"0"_qs);
    EXPECT_EQ(r.Item(3).fValue, u"0"_qs);  // an empty number is 0
    EXPECT_EQ(r.Item(4).fType, u"varchar"_qs);
    EXPECT_EQ(r.Item(4).fValue, u"ala"_qs);
    EXPECT_EQ(r.Item(5).fType, u"varchar"_qs);
    EXPECT_EQ(r.Item(5).fmType, u"varchar"_qs);
    EXPECT_EQ(r.Item(5).fLength, 255);
    EXPECT_EQ(r.Item(6).fType, u"decimal"_qs);
    EXPECT_EQ(r.Item(6).fLength, -1);  // "10,2" is no number
    EXPECT_EQ(r.Item(7).fValue, u"tekst"_qs);
    EXPECT_EQ(r.Item(8).fValue, u"  cały  "_qs);
    EXPECT_EQ(r.Item(8).fAnsiValue, u"  cały  "_qs.toUtf8());

    // Long values are never cut: the engine takes them or reports that it cannot.
    const QString longText(300, u'ą');
    r.AddS(u"s"_qs, u"varchar"_qs, longText);
    r.AddX(u"L"_qs, u"varchar(20)"_qs, QString(), longText);
    EXPECT_EQ(r.Count(), 9);  // replaced by name, whatever its letter case
    EXPECT_EQ(r.Item(4).fValue, longText);
    EXPECT_EQ(r.Item(5).fValue, longText);

    TLumInsertUpdateRow keep = Builder(u"t"_qs);
    keep.setTrimValues(false);
    keep.AddS(u"s"_qs, u"varchar"_qs, u"  ala \r\n"_qs);
    EXPECT_EQ(keep.Item(0).fValue, u"  ala \r\n"_qs);

    TLumInsertUpdateRow none = Builder(u"t"_qs);
    EXPECT_EQ(none.ExecuteS(u"0"_qs), -1);
    EXPECT_EQ(none.Statement(u"0"_qs, u"sqlite"_qs).kind, TLumRowStatement::Nothing);
    r.Clear();
    EXPECT_EQ(r.Count(), 0);
    EXPECT_EQ(r.AddIDIndex(), -1);
}

// ---- live, on SQLite ----

class RowBuilderDb : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        db->CreateTable(u"tx_mru"_qs, u"name;varchar;200@note;clob2@n;int@b;blob@created;datetime"_qs);
        log.clear();
    }
};

TEST_F(RowBuilderDb, InsertsAndUpdates)
{
    auto r = db->InsertUpdateRow(u"tx_mru"_qs);
    r->AddS(u"name"_qs, u"varchar"_qs, u"a.txt"_qs);
    EXPECT_EQ(r->ExecuteS(u"0"_qs), 1);
    EXPECT_EQ(r->Query(), u"INSERT INTO tx_mru (id,name) values (null,'a.txt')"_qs);
    EXPECT_EQ(r->Execute(-3), 2);  // executed again: another row
    r->AddS(u"name"_qs, u"varchar"_qs, u"b.txt"_qs);
    EXPECT_EQ(r->Execute(1), 1);
    EXPECT_EQ(r->Query(), u"UPDATE tx_mru SET name='b.txt' WHERE id=1"_qs);
    EXPECT_EQ(db->GetValue(u"SELECT group_concat(name) FROM tx_mru"_qs, QString()), u"b.txt,a.txt"_qs);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().id, 1);  // the change event sees the key

    // A key that is not a number matches nothing and changes nothing.
    for (const QString& key : {u"1 OR 1=1"_qs, u"abc"_qs, u"id"_qs})
        EXPECT_EQ(r->ExecuteS(key), 0);
    EXPECT_EQ(db->GetValue(u"SELECT group_concat(name) FROM tx_mru"_qs, QString()), u"b.txt,a.txt"_qs);
}

TEST_F(RowBuilderDb, StoresHostileValuesAsGiven)
{
    const QString values[] = {
        u"it's \"quoted\""_qs,
        u"back\\slash\\"_qs,
        u"line\r\nbreak\n"_qs,
        QString::fromUtf16(u"nul\0inside", 10),
        u"@#@%/etc/hostname"_qs,  // a value, never a file to copy in
        u"'); DELETE FROM tx_mru; --"_qs,
        u"Zażółć 😀"_qs,
    };
    for (const QString& v : values) {
        auto r = db->InsertUpdateRow(u"tx_mru"_qs);
        r->setTrimValues(false);
        r->AddS(u"name"_qs, u"varchar"_qs, v);
        r->AddS(u"note"_qs, u"clob2"_qs, v);  // a type the builder does not know
        r->Add(u"b"_qs, u"blob"_qs, v, false);
        const qint64 id = r->Execute(0);
        ASSERT_GT(id, 0);
        const QVariantList key{id};
        EXPECT_EQ(db->GetValue(u"SELECT name FROM tx_mru WHERE id=?"_qs, QString(), 0, key), v);
        EXPECT_EQ(db->GetValue(u"SELECT note FROM tx_mru WHERE id=?"_qs, QString(), 0, key), v);
        EXPECT_EQ(db->GetAnsiValue(u"SELECT b FROM tx_mru WHERE id=?"_qs, QByteArray(), 0, key), v.toUtf8());
    }
    EXPECT_EQ(db->CountSQL(u"SELECT count(*) FROM tx_mru"_qs), 7);
}

TEST_F(RowBuilderDb, WritesBlobsWithTheRowOrNothing)
{
    QByteArray bytes("\0\1\2\xff", 4);
    const QString file = folder + u"/plik.bin"_qs;
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    auto r = db->InsertUpdateRow(u"tx_mru"_qs);
    r->AddS(u"name"_qs, u"varchar"_qs, u"z pliku"_qs);
    r->AddBlobFile(u"b"_qs, file);
    const qint64 id = r->Execute(0);
    EXPECT_EQ(db->GetAnsiValue(u"SELECT b FROM tx_mru WHERE id=?"_qs, QByteArray(), 0, {id}), bytes);
    EXPECT_FALSE(db->InTransaction());

    // A file that cannot be read: the row is not written either.
    auto missing = db->InsertUpdateRow(u"tx_mru"_qs);
    missing->AddS(u"name"_qs, u"varchar"_qs, u"brak"_qs);
    missing->AddBlobFile(u"b"_qs, folder + u"/brak.bin"_qs);
    EXPECT_THROW(missing->Execute(0), EFOpenError);
    EXPECT_EQ(db->CountSQL(u"SELECT count(*) FROM tx_mru"_qs), 1);
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(db->TransactionCount(), 0);

    // An UPDATE whose only fields are a creation stamp and a blob still writes the blob.
    auto stamp = db->InsertUpdateRow(u"tx_mru"_qs);
    stamp->Add(u"created"_qs, QString(), QString(), u"2020-01-01"_qs);
    EXPECT_EQ(stamp->Item(0).fmType, u"datetime"_qs);  // the table's type; only add_time is a stamp by name
    stamp->AddX(u"created"_qs, u"datetime"_qs, u"add_time"_qs, u"2020-01-01"_qs);
    stamp->Add(u"b"_qs, u"blob"_qs, QString(), false, QByteArray("nowe"));
    log.clear();
    EXPECT_EQ(stamp->ExecuteS(QString::number(id)), id);
    for (const auto& l : log)
        EXPECT_FALSE(l.text.contains(u"created"_qs)) << l.text.toStdString();
    EXPECT_EQ(db->GetAnsiValue(u"SELECT b FROM tx_mru WHERE id=?"_qs, QByteArray(), 0, {id}), QByteArray("nowe"));
}

TEST_F(RowBuilderDb, TakesTypesFromTheTableAndChecksColumns)
{
    db->CreateTable(u"t"_qs, u"name;varchar;20@n;int@add_time;datetime@add_id_user;int"_qs);
    auto r = db->InsertUpdateRow(u"t"_qs);
    r->Add(u"NAME"_qs, QString(), QString(), u" x "_qs);
    r->Add(u"brak"_qs, u"varchar"_qs, u"v"_qs, true);  // the table has no such column: left out
    r->AddStandardFields(7);
    ASSERT_EQ(r->Count(), 3);  // name, add_time, add_id_user
    EXPECT_EQ(r->Item(0).fType, u"varchar"_qs);
    EXPECT_EQ(r->Item(0).fLength, 20);
    EXPECT_EQ(r->Item(1).fName, u"add_time"_qs);
    EXPECT_EQ(r->Item(1).fType, u"datetime"_qs);
    EXPECT_EQ(r->Item(1).fmType, u"add_time"_qs);
    EXPECT_EQ(r->Item(2).fValue, u"7"_qs);
    const qint64 id = r->Execute(0);
    EXPECT_EQ(db->GetValue(u"SELECT name || '|' || add_id_user FROM t WHERE id=?"_qs, QString(), 0, {id}), u" x |7"_qs);
    EXPECT_FALSE(db->GetValue(u"SELECT add_time FROM t"_qs, QString()).isEmpty());

    // A date that does not parse: nothing runs.
    auto bad = db->InsertUpdateRow(u"t"_qs);
    bad->AddS(u"add_time"_qs, u"datetime"_qs, u"wczoraj"_qs);
    log.clear();
    EXPECT_THROW(bad->Execute(0), EConvertError);
    EXPECT_THROW(bad->ExecuteS(QString::number(id)), EConvertError);
    EXPECT_TRUE(log.empty());
}

TEST_F(RowBuilderDb, RowOperations)
{
    // SetValue: the row found by its second column is updated, else inserted.
    const qint64 a = db->SetValue(u"tx_mru"_qs, u"note"_qs, u"pierwsza"_qs, u"name"_qs, u"O'Brien"_qs);
    EXPECT_GT(a, 0);
    EXPECT_EQ(db->SetValue(u"tx_mru"_qs, u"note"_qs, u"druga"_qs, u"name"_qs, u"O'Brien"_qs), a);
    EXPECT_EQ(db->GetValue(u"SELECT note FROM tx_mru WHERE name=?"_qs, QString(), 0, {u"O'Brien"_qs}), u"druga"_qs);
    EXPECT_EQ(db->CountSQL(u"SELECT count(*) FROM tx_mru"_qs), 1);

    EXPECT_TRUE(db->RowExists(u"tx_mru"_qs, QString()));
    EXPECT_TRUE(db->RowExists(u"tx_mru"_qs, u"name=?"_qs, {u"O'Brien"_qs}));
    EXPECT_FALSE(db->RowExists(u"tx_mru"_qs, u"name=?"_qs, {u"x' OR '1'='1"_qs}));
    EXPECT_FALSE(TLumDatabase::EmptyDB()->RowExists(u"tx_mru"_qs, QString()));

    // DuplicateRow copies the row as stored, blanks and blob bytes included.
    auto r = db->InsertUpdateRow(u"tx_mru"_qs);
    r->setTrimValues(false);
    r->AddS(u"name"_qs, u"varchar"_qs, u"  z odstępami "_qs);
    r->AddS(u"n"_qs, u"int"_qs, u"12"_qs);
    r->AddS(u"created"_qs, u"datetime"_qs, u"2014-04-15 10:20:30"_qs);
    r->Add(u"b"_qs, u"blob"_qs, QString(), false, QByteArray("\xff\0\x01", 3));
    const qint64 src = r->Execute(0);
    const qint64 copy = db->DuplicateRow(u"tx_mru"_qs, src);
    ASSERT_GT(copy, src);
    const QString row = u"SELECT name || '|' || n || '|' || created FROM tx_mru WHERE id=?"_qs;
    EXPECT_EQ(db->GetValue(row, QString(), 0, {copy}), db->GetValue(row, QString(), 0, {src}));
    EXPECT_EQ(db->GetAnsiValue(u"SELECT b FROM tx_mru WHERE id=?"_qs, QByteArray(), 0, {copy}),
              QByteArray("\xff\0\x01", 3));
    EXPECT_EQ(db->DuplicateRow(u"tx_mru"_qs, 999), 0);
    EXPECT_EQ(db->DuplicateRow(u"brak"_qs, src), 0);

    // CopyRow: to another table, limited to the columns named, or to those the target has.
    db->CreateTable(u"archiwum"_qs, u"name;varchar;200@n;int"_qs);
    const qint64 c1 = db->CopyRow(u"tx_mru"_qs, src, u"archiwum"_qs, u"N"_qs, false);
    EXPECT_EQ(db->GetValue(u"SELECT coalesce(name, '-') || '|' || n FROM archiwum WHERE id=?"_qs, QString(), 0, {c1}),
              u"-|12"_qs);
    const qint64 c2 = db->CopyRow(u"tx_mru"_qs, src, u"archiwum"_qs, QString(), true);
    EXPECT_EQ(db->GetValue(u"SELECT name FROM archiwum WHERE id=?"_qs, QString(), 0, {c2}), u"  z odstępami "_qs);
    EXPECT_THROW(db->CopyRow(u"tx_mru"_qs, src, u"archiwum"_qs, QString(), false), EDatabaseError);
    EXPECT_EQ(db->CopyRow(u"tx_mru"_qs, src, u"brak"_qs, QString(), true), 0);

    // DeleteRow: a key, or a condition with its values bound.
    log.clear();
    EXPECT_TRUE(db->DeleteRow(u"tx_mru"_qs, QString::number(copy)));
    EXPECT_EQ(log.front().text, u"DELETE FROM tx_mru WHERE id="_qs + QString::number(copy));
    EXPECT_TRUE(db->DeleteRow(u"tx_mru"_qs, u"name=?"_qs, {u"O'Brien"_qs}));
    EXPECT_EQ(db->CountSQL(u"SELECT count(*) FROM tx_mru"_qs), 1);
}

// Every path that writes a row through the builder meets the day-count decoder's range
// (years 1 to 9999): a date outside it is reported before anything is written, never
// stored as another date. Only CopyRow and DuplicateRow hand the builder dates they did not
// make (the settings store, the profiles and the lists write only texts and numbers).
TEST_F(RowBuilderDb, DatesOutsideTheDecodersRangeAreReportedAndNothingIsWritten)
{
    const qint64 rows = db->CountSQL(u"SELECT count(*) FROM tx_mru"_qs);
    // A new row whose datetime is given in seconds since 1970, beyond the year 9999.
    for (const QString& v : {u"253402300800"_qs, u"9223372036854775807"_qs, u"0000-12-31 00:00:00"_qs,
                             u"10000-01-01 00:00:00"_qs}) {
        SCOPED_TRACE(v.toStdString());
        auto r = db->InsertUpdateRow(u"tx_mru"_qs);
        r->AddS(u"name"_qs, u"varchar"_qs, u"d"_qs);
        r->AddS(u"created"_qs, u"datetime"_qs, v);
        EXPECT_THROW(r->Execute(0), EConvertError);
    }
    EXPECT_EQ(db->CountSQL(u"SELECT count(*) FROM tx_mru"_qs), rows);

    // A row whose stored date the decoder cannot read is not copied as a wrong one.
    auto good = db->InsertUpdateRow(u"tx_mru"_qs);
    good->AddS(u"name"_qs, u"varchar"_qs, u"src"_qs);
    const qint64 src = good->Execute(0);
    for (const char* stored : {"10000-01-01 00:00:00", "0000-06-01 00:00:00", "253402300800"}) {
        SCOPED_TRACE(stored);
        db->ExecSQLInline(u"UPDATE tx_mru SET created = ? WHERE id = ?"_qs, {QString::fromLatin1(stored), src});
        EXPECT_THROW(db->DuplicateRow(u"tx_mru"_qs, src), EConvertError);
        EXPECT_EQ(db->CountSQL(u"SELECT count(*) FROM tx_mru"_qs), rows + 1);
    }
    // An UPDATE with such a date leaves the row as it was.
    auto update = db->InsertUpdateRow(u"tx_mru"_qs);
    update->AddS(u"name"_qs, u"varchar"_qs, u"changed"_qs);
    update->AddS(u"created"_qs, u"datetime"_qs, u"10000-01-01 00:00:00"_qs);
    EXPECT_THROW(update->Execute(src), EConvertError);
    EXPECT_EQ(db->GetValue(u"SELECT name FROM tx_mru WHERE id=?"_qs, QString(), 0, {src}), u"src"_qs);
}
