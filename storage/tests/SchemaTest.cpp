// Field-definition texts and the schema statements they become on each engine, without a
// server; then the schema operations on a live SQLite file.

#include "DatabaseFixture.h"

#include "storage/database/LumSchemaText.h"
#include "storage/database/LumTablesInfoCache.h"

#include <QFile>
#include <sqlite3.h>

using LumSql::TEngine;
namespace S = LumSchema;

namespace {

// Pins down the path from a field-definition text to executed SQL. The first tests call the text
// builders directly and compare whole strings, so a changed space or letter case in a generated
// statement fails them. The SchemaDb tests run the same kind of definitions through the database
// object, then read the result back from the table, the statement log or the cached table list.
// The log keeps growing during a test, so a test that checks one call clears it just before that
// call.
const QString kConfigBody = u"section;varchar;200;;0@name;varchar;200;;0@value;varchar;250;;0"_qs;
// The parts of a definition are name, type, length, default and index flag, split by ";", with "@"
// between fields. Here place has no length, defaults to 1 and gets no index.
const QString kMruBody = u"filename;varchar;200;;0@place;int;;1;0"_qs;

// Only the first field counts, so the text passed in must hold at least one named definition;
// at(0) on an empty list is out of range.
QString typeOf(TEngine e, const QString& definition) { return S::ColumnType(e, S::ParseFieldDefinitions(definition).at(0)); }

}  // namespace

// Everything is folded to lower case, default values included, so a default of "Ala" is stored as
// "ala".
TEST(Schema, FieldDefinitionsAreParsedLowerCased)
{
    // Split at "@" this gives seven pieces, of which four become fields. The empty pieces and
    // ";int", which has a type but no name, are skipped without an error. The trailing ";" after
    // "true" adds nothing.
    const auto defs = S::ParseFieldDefinitions(u"@Name;VARCHAR(100);;Ala;1@;int@@size;int;;;true;@x@place;int;20"_qs);
    ASSERT_EQ(defs.size(), 4);
    EXPECT_EQ(defs[0].name, u"name"_qs);
    EXPECT_EQ(defs[0].type, u"varchar"_qs);
    EXPECT_EQ(defs[0].length, u"100"_qs);  // from the parentheses, the length part being empty
    EXPECT_EQ(defs[0].defaultValue, u"ala"_qs);
    EXPECT_TRUE(defs[0].index);
    EXPECT_EQ(defs[1].name, u"size"_qs);
    // The index flag is accepted as "true" as well as "1".
    EXPECT_TRUE(defs[1].index);
    EXPECT_EQ(defs[2].name, u"x"_qs);  // a bare name: every other part empty
    EXPECT_TRUE(defs[2].type.isEmpty());
    EXPECT_FALSE(defs[2].index);
    EXPECT_EQ(defs[3].length, u"20"_qs);

    EXPECT_EQ(S::SplitTableName(u"TX_Lists#IDN"_qs).table, u"tx_lists"_qs);
    EXPECT_EQ(S::SplitTableName(u"TX_Lists#IDN"_qs).key, u"idn"_qs);
    // Without a "#" part the key column falls back to id.
    EXPECT_EQ(S::SplitTableName(u"t"_qs).key, u"id"_qs);
}

// All flags in kConfigBody are 0, so no engine gets an index statement, and whatever stands in
// "after" comes from the key column alone. Only Firebird quotes value, because the word is
// reserved there; the quoted form is upper case, which is how Firebird stores unquoted names, so
// both spellings reach the same column.
TEST(Schema, CreateTableTextForEveryEngine)
{
    const struct {
        TEngine engine;
        const char16_t* create;
    } cases[] = {
        {TEngine::SQLite,
         u"CREATE TABLE tx_config (id INTEGER PRIMARY KEY AUTOINCREMENT,section VARCHAR(200),name VARCHAR(200),"
         u"value VARCHAR(250))"},
        {TEngine::MySQL,
         u"CREATE TABLE tx_config (id INT NOT NULL AUTO_INCREMENT, PRIMARY KEY(id),section varchar(200),"
         u"name varchar(200),value varchar(250)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"},
        {TEngine::PostgreSQL,
         u"CREATE TABLE tx_config (id SERIAL,PRIMARY KEY(id),section varchar(200),name varchar(200),value varchar(250))"},
        {TEngine::Firebird,
         u"CREATE TABLE tx_config (id INTEGER, PRIMARY KEY(id),section varchar(200),name varchar(200),"
         u"\"VALUE\" varchar(250))"},
        {TEngine::MSSQL,
         u"CREATE TABLE tx_config (id INT NOT NULL IDENTITY(1,1),section varchar(200),name varchar(200),"
         u"value varchar(250))"},
    };
    for (const auto& c : cases) {
        const S::TCreateTable ct = S::CreateTableText(c.engine, u"tx_config"_qs, kConfigBody, false);
        EXPECT_EQ(ct.create, QString::fromUtf16(c.create));
        // The order matters: the trigger calls GEN_ID on the generator, so the generator has to
        // exist first. The trigger fills in the key only when the INSERT gives none, which leaves
        // explicitly given keys alone.
        const QStringList firebirdAfter{
            u"CREATE GENERATOR tx_config_id_seq"_qs,
            u"CREATE TRIGGER tx_config_bi FOR tx_config ACTIVE BEFORE INSERT POSITION 0 "
            u"AS BEGIN IF (NEW.id IS NULL) THEN NEW.id = GEN_ID(tx_config_id_seq, 1); END"_qs};
        EXPECT_EQ(ct.after, c.engine == TEngine::Firebird ? firebirdAfter : QStringList{});
    }

    // The default of an int column is written without quotes, and the index flag 0 leaves no trace
    // in the statement.
    EXPECT_EQ(S::CreateTableText(TEngine::SQLite, u"tx_mru"_qs, kMruBody, false).create,
              u"CREATE TABLE tx_mru (id INTEGER PRIMARY KEY AUTOINCREMENT,filename VARCHAR(200),place INT default 1)"_qs);
    // The key column named after "#"; the table is created under the name before it.
    const S::TCreateTable keyed = S::CreateTableText(TEngine::SQLite, u"T#K"_qs, u"a;int"_qs, true);
    // The last argument, true, makes the table temporary. Both halves of "T#K" are lower-cased,
    // and the key takes the name k in place of id.
    EXPECT_EQ(keyed.create, u"CREATE TEMPORARY TABLE t (k INTEGER PRIMARY KEY AUTOINCREMENT,a INT)"_qs);
    EXPECT_EQ(keyed.table, u"t"_qs);
    EXPECT_EQ(keyed.key, u"k"_qs);
    // No definitions: the key column alone.
    EXPECT_EQ(S::CreateTableText(TEngine::PostgreSQL, u"e"_qs, QString(), false).create,
              u"CREATE TABLE e (id SERIAL,PRIMARY KEY(id))"_qs);
}

// The check covers derived names too, not just the table's own. It raises while the text is being
// built, so a refused table leaves no half-finished set of table, generator and trigger behind.
TEST(Schema, FirebirdRefusesNamesOverItsLimitBeforeAnythingRuns)
{
    // 24 letters leave the generator's "_id_seq" at 31 bytes, the limit; one more is too long.
    EXPECT_NO_THROW(S::CreateTableText(TEngine::Firebird, QString(24, u'a'), u"n;int"_qs, false));
    // 25 letters plus the 7 of "_id_seq" make 32 bytes, although the table name alone would fit.
    EXPECT_THROW(S::CreateTableText(TEngine::Firebird, QString(25, u'a'), u"n;int"_qs, false), EDatabaseError);
    // A column name has no suffix added, so it is measured as it stands: 32 bytes is one over the
    // limit.
    EXPECT_THROW(S::CreateTableText(TEngine::Firebird, u"t"_qs, QString(32, u'k') + u";int"_qs, false), EDatabaseError);
    // Bytes, not letters: 16 Polish letters take 32.
    EXPECT_THROW(S::CreateTableText(TEngine::Firebird, u"t"_qs, QString(16, u'ż') + u";int"_qs, false), EDatabaseError);
    // Other engines have their own, longer limits and are left to say so.
    EXPECT_NO_THROW(S::CreateTableText(TEngine::PostgreSQL, QString(40, u'a'), u"n;int"_qs, false));
}

// The reserved words start and max are quoted in upper case, while kwota stays bare. Both double
// and float become double precision.
TEST(Schema, FirebirdKeepsStartMaxAndDoubles)
{
    const S::TCreateTable ct =
        S::CreateTableText(TEngine::Firebird, u"okres"_qs, u"start;date@max;double@kwota;float;;;1"_qs, false);
    EXPECT_EQ(ct.create,
              u"CREATE TABLE okres (id INTEGER, PRIMARY KEY(id),\"START\" date,\"MAX\" double precision,"
              u"kwota double precision)"_qs);
    // The follow-up statements come in a fixed order: generator, trigger, then one index for the
    // only field flagged 1. The size is asserted first because the lines below read the list by
    // position.
    ASSERT_EQ(ct.after.size(), 3);
    EXPECT_EQ(ct.after[0], u"CREATE GENERATOR okres_id_seq"_qs);
    EXPECT_TRUE(ct.after[1].startsWith(u"CREATE TRIGGER okres_bi FOR okres "_qs));
    // The 0 in the index name is not the column's position, since kwota is the third field
    // defined.
    EXPECT_EQ(ct.after[2], u"CREATE INDEX iokres0 ON okres (kwota)"_qs);
    // Added columns keep DOUBLE PRECISION through the engine's ALTER rewriting.
    const QString add = S::AddColumnText(TEngine::Firebird, u"okres"_qs, S::ParseFieldDefinitions(u"max;double"_qs)[0]);
    EXPECT_EQ(add, u"ALTER TABLE okres ADD \"MAX\" double precision"_qs);
    // Text that already says double precision must pass through unchanged, or the second word
    // would be doubled.
    EXPECT_EQ(LumSql::RewriteAlter(TEngine::Firebird, add, u"okres"_qs).statement.text, add);
    EXPECT_EQ(LumSql::RewriteAlter(TEngine::Firebird, u"ALTER TABLE t ADD x DOUBLE"_qs, u"t"_qs).statement.text,
              u"ALTER TABLE t ADD x double precision"_qs);
    // The type is recognised by whole words. "precisionx" is not "precision", so the lone double
    // is expanded and the unknown word stays behind it for the engine to reject.
    EXPECT_EQ(LumSql::RewriteAlter(TEngine::Firebird, u"ALTER TABLE t ADD x double precisionx"_qs, u"t"_qs).statement.text,
              u"ALTER TABLE t ADD x double precision precisionx"_qs);
    // SQL Server: a column named after a type word keeps its name.
    const QString mssql =
        S::AddColumnText(TEngine::MSSQL, u"t"_qs, S::ParseFieldDefinitions(u"date_created;datetime"_qs)[0]);
    EXPECT_EQ(LumSql::RewriteAlter(TEngine::MSSQL, mssql, u"t"_qs).statement.text,
              u"ALTER TABLE t ADD date_created datetime"_qs);
}

// An explicit length part wins over the one in parentheses, so "varchar(100);20" gives 20, and a
// varchar with neither gets 50. Decimal and numeric keep their parentheses as written.
TEST(Schema, ColumnTypesAndDefaultsByEngine)
{
    const struct {
        TEngine engine;
        // Defaults are escaped by engine: a quote is doubled, so Ab'c becomes 'ab''c', and MySQL
        // also doubles a backslash, which would otherwise escape the closing quote.
        const char16_t* definition;
        // The date 1899-12-30 is written as 1900-12-30. SQL Server drops the dashes as well, and
        // does so even for a varchar column, which gives '19001230'.
        const char16_t* type;
    } cases[] = {
        {TEngine::SQLite, u"a;int;;1", u"INT default 1"},
        {TEngine::SQLite, u"a;varchar", u"VARCHAR(50)"},
        {TEngine::SQLite, u"a;varchar(100)", u"VARCHAR(100)"},
        {TEngine::SQLite, u"a;varchar(100);20", u"VARCHAR(20)"},
        {TEngine::SQLite, u"a;double", u"DOUBLE"},
        {TEngine::SQLite, u"a;longtext;;Ab'c", u"TEXT default 'ab''c'"},
        {TEngine::SQLite, u"a;blob", u"BLOB"},
        {TEngine::SQLite, u"a;date;;1899-12-30", u"DATE default '1900-12-30'"},
        {TEngine::SQLite, u"a;datetime", u"DATETIME"},
        {TEngine::SQLite, u"a;timestamp", u"TIMESTAMP"},
        {TEngine::SQLite, u"a;decimal(10,2)", u"DECIMAL(10,2)"},
        {TEngine::SQLite, u"a;bigint", u"BIGINT"},
        {TEngine::MySQL, u"a;int", u"int"},
        {TEngine::MySQL, u"a;float", u"double"},
        {TEngine::MySQL, u"a;text", u"longtext"},
        {TEngine::MySQL, u"a;blob", u"longblob"},
        {TEngine::MySQL, u"a;varchar;30;x\\", u"varchar(30) default 'x\\\\'"},
        {TEngine::PostgreSQL, u"a;int;;5", u"bigint default 5"},
        {TEngine::PostgreSQL, u"a;double", u"float"},
        {TEngine::PostgreSQL, u"a;longblob", u"bytea"},
        {TEngine::PostgreSQL, u"a;datetime", u"timestamp"},
        {TEngine::PostgreSQL, u"a;numeric(12,4)", u"numeric(12,4)"},
        {TEngine::Firebird, u"a;double", u"double precision"},
        {TEngine::Firebird, u"a;text", u"blob"},
        {TEngine::Firebird, u"a;datetime", u"timestamp"},
        {TEngine::MSSQL, u"a;blob", u"varbinary(max)"},
        {TEngine::MSSQL, u"a;longblob", u"varbinary(max)"},
        {TEngine::MSSQL, u"a;text", u"nvarchar(max)"},
        {TEngine::MSSQL, u"a;longtext", u"nvarchar(max)"},
        {TEngine::MSSQL, u"a;date;;1899-12-30", u"datetime"},  // no default for dates
        {TEngine::MSSQL, u"a;datetime;;2001-01-01", u"datetime"},
        {TEngine::MSSQL, u"a;varchar;10;1899-12-30", u"varchar(10) default '19001230'"},
        {TEngine::MSSQL, u"a;timestamp", u"datetime not null default (getdate())"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(typeOf(c.engine, QString::fromUtf16(c.definition)), QString::fromUtf16(c.type))
            << QString::fromUtf16(c.definition).toStdString();

    // Names that are not plain identifiers are quoted for the engine.
    EXPECT_EQ(S::CreateTableText(TEngine::MySQL, u"moja tabela"_qs, u"nazwa pola;int"_qs, false).create,
              u"CREATE TABLE `moja tabela` (id INT NOT NULL AUTO_INCREMENT, PRIMARY KEY(id),`nazwa pola` int) "
              u"ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"_qs);
    // A length that is no number never reaches the statement.
    EXPECT_THROW(typeOf(TEngine::SQLite, u"a;varchar;1) x"_qs), EDatabaseError);
}

// The placeholder for the deleted row's key is matched in any letter case and becomes OLD.id. The
// line breaks are part of the expected text. PostgreSQL yields an empty text here.
TEST(Schema, TriggerAndCounterTexts)
{
    EXPECT_EQ(S::TriggerText(TEngine::SQLite, u"doc"_qs, u"doc"_qs, u"DELETE FROM part WHERE doc=:OldID:"_qs),
              u"CREATE TRIGGER del_doc BEFORE DELETE ON doc\r\nFOR EACH ROW\r\nBEGIN\r\n"
              u"DELETE FROM part WHERE doc=OLD.id;\r\nEND;"_qs);
    EXPECT_EQ(S::TriggerText(TEngine::MySQL, u"doc"_qs, u"doc"_qs, u"DELETE FROM part WHERE doc=:oldid:"_qs),
              u"CREATE TRIGGER del_doc BEFORE DELETE ON doc\r\nFOR EACH ROW BEGIN \r\n"
              u"DELETE FROM part WHERE doc=OLD.id;\r\nEND\r\n"_qs);
    EXPECT_TRUE(S::TriggerText(TEngine::PostgreSQL, u"doc"_qs, u"doc"_qs, u"x"_qs).isEmpty());

    const struct {
        TEngine engine;
        const char16_t* shown;
    } counters[] = {
        {TEngine::PostgreSQL, u"SELECT setval('tx_mru_id_seq', 42,false)"},
        {TEngine::Firebird, u"SET GENERATOR tx_mru_id_seq TO 42"},
        {TEngine::MySQL, u"ALTER TABLE tx_mru AUTO_INCREMENT=42"},
        {TEngine::MSSQL, u"DBCC CHECKIDENT ('tx_mru',RESEED,42)"},
        {TEngine::SQLite, u""},
    };
    // RenderForLog puts the parameters into the text, so one string can be compared whether an
    // engine binds the number or writes it inline. The false in PostgreSQL's setval makes 42
    // itself the next key, not 43. For SQLite the text is empty.
    for (const auto& c : counters) {
        const LumSql::TSqlText t = S::CounterText(c.engine, u"tx_mru"_qs, 42);
        EXPECT_EQ(LumSql::RenderForLog(c.engine, t.text, t.params), QString::fromUtf16(c.shown));
    }
}

// The type word is translated apart from its parentheses, so int4(0) becomes int(0), and blanks
// inside the parentheses are dropped. An unclosed parenthesis is cut off with its number:
// "VARCHAR(200" gives a plain varchar. Smalldatetime becomes date, while datetime stays as it is.
TEST(Schema, TypesAreNormalised)
{
    const struct {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"INTEGER", u"int"},
        {u"int4", u"int"},
        {u"int4(0)", u"int(0)"},
        {u"LONG", u"int"},
        {u"FLOAT", u"double"},
        {u"timestamp without time zone", u"timestamp"},
        {u"character varying(100)", u"varchar(100)"},
        {u"VARYING", u"varchar"},
        {u"smalldatetime(0)", u"date(0)"},
        {u"nvarchar(-1)", u"nvarchar(-1)"},
        {u"bytea", u"blob"},
        {u"CLOB", u"blob"},
        {u"DECIMAL( 10,2 )", u"decimal(10,2)"},
        {u"VARCHAR(200", u"varchar"},
        {u" bigint ", u"bigint"},
        {u"datetime", u"datetime"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S::NormaliseType(QString::fromUtf16(c.in)), QString::fromUtf16(c.out))
            << QString::fromUtf16(c.in).toStdString();
}

// The 2621440 bytes are 2.5 MiB, and they travel as one bound parameter, never as part of the SQL
// text.
TEST(Schema, BlobsAreWrittenInOneStatement)
{
    const QByteArray big(2621440, 'x');
    for (const TEngine e : {TEngine::MySQL, TEngine::PostgreSQL, TEngine::SQLite}) {
        const auto s = S::BlobWriteStatement(e, u"t"_qs, u"b"_qs, u"id=?"_qs, {7}, big);
        EXPECT_EQ(s.text, u"UPDATE t SET b=? WHERE id=?"_qs);
        // The blob comes first because its "?" in SET stands before the one in WHERE; the caller's
        // parameters follow in their own order.
        ASSERT_EQ(s.params.size(), 2);
        EXPECT_EQ(s.params[0].toByteArray(), big);
        EXPECT_EQ(s.params[1], QVariant(7));
    }
    // An empty blob is zero bytes, not NULL.
    const auto empty = S::BlobWriteStatement(TEngine::MySQL, u"t"_qs, u"b"_qs, u"id=1"_qs, {}, QByteArray());
    EXPECT_FALSE(empty.params[0].isNull());
    EXPECT_TRUE(empty.params[0].toByteArray().isEmpty());
}

// ---- live, on SQLite ----

class SchemaDb : public DatabaseTest {
protected:
    // Counts log entries, not occurrences: an entry that holds the piece twice adds one. The match
    // is case-sensitive.
    int CountLogged(const QString& piece) const
    {
        int n = 0;
        for (const auto& l : log)
            n += l.text.contains(piece) ? 1 : 0;
        return n;
    }
};

TEST_F(SchemaDb, CreateTableMakesWhatTheTextSays)
{
    EXPECT_TRUE(db->CreateTable(u"TX_MRU"_qs, u"FileName;VARCHAR;200;Brak;0@place;int;;1;1"_qs));
    // Two entries are needed because log[0] and log[1] are read next; further entries are allowed.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0].text,
              u"CREATE TABLE tx_mru (id INTEGER PRIMARY KEY AUTOINCREMENT,filename VARCHAR(200) default 'brak',"
              u"place INT default 1)"_qs);
    // The number counts from 0 over the indexed fields: place is the second field defined but the
    // first with a flag.
    EXPECT_EQ(log[1].text, u"CREATE INDEX itx_mru0 ON tx_mru (place)"_qs);
    EXPECT_TRUE(db->TableExists(u"Tx_Mru"_qs));
    // A NULL key makes SQLite assign one, and the columns left out take their defaults, which
    // shows that the defaults reached the table and not just the text.
    db->ExecSQL(u"INSERT INTO tx_mru (id) VALUES (NULL)"_qs);
    EXPECT_EQ(db->GetValue(u"SELECT filename || '/' || place FROM tx_mru"_qs, QString()), u"brak/1"_qs);
    QStringList names, types;
    db->TableInfo(u"tx_mru"_qs, names, types);
    EXPECT_EQ(names, (QStringList{u"id"_qs, u"filename"_qs, u"place"_qs}));
    // Types come back normalised, so the key declared as INTEGER reads int.
    EXPECT_EQ(types, (QStringList{u"int"_qs, u"varchar(200)"_qs, u"int"_qs}));
    // A failing statement raises the engine's error.
    EXPECT_THROW(db->CreateTable(u"tx_mru"_qs, kMruBody), EDatabaseError);
}

// Fields are compared by name without regard to case. Those already present are skipped, and each
// missing one costs a single ALTER statement.
TEST_F(SchemaDb, AlterTableAddsOnlyWhatIsMissing)
{
    // A missing table is created.
    EXPECT_TRUE(db->AlterTable(u"tx_mru"_qs, u"filename;varchar;200;;0"_qs));
    EXPECT_TRUE(db->TableExists(u"tx_mru"_qs));
    QStringList fields;
    EXPECT_EQ(db->Fields(fields, u"tx_mru"_qs), (QStringList{u"id"_qs, u"filename"_qs}));
    log.clear();
    EXPECT_TRUE(db->AlterTable(u"tx_mru"_qs, u"FILENAME;varchar;200;;0"_qs));
    // The log was cleared just before the call, so an empty log means that not one statement ran
    // for FILENAME.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(db->TablesCache().Count(), 1);  // nothing added: the caches stay

    db->ExecSQL(u"INSERT INTO tx_mru (filename) VALUES ('a.txt')"_qs);
    log.clear();
    EXPECT_TRUE(db->AlterTable(u"tx_mru"_qs, kMruBody));
    // One statement only: filename is recognised as present and place alone is added.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, u"ALTER TABLE tx_mru ADD place INT default 1"_qs);
    // The ALTER emptied the cache, so the next lookup reads the new structure.
    EXPECT_EQ(db->TablesCache().Count(), 0);
    // The row was inserted before the column existed, so its 1 comes from the default in the
    // ALTER.
    EXPECT_EQ(db->GetValue(u"SELECT place FROM tx_mru"_qs, QString()), u"1"_qs);
    EXPECT_TRUE(db->FieldExists(u"PLACE"_qs, u"tx_mru"_qs));
}

TEST_F(SchemaDb, TableListIsKeptAndFollowsSchemaStatements)
{
    // This first lookup is what loads the list. It has to come before the other connection creates
    // the table, or the list would already contain it.
    EXPECT_FALSE(db->TableExists(u"a"_qs));
    // Another connection's table is not seen until the buffers are dropped: the list is read once.
    sqlite3* other = nullptr;
    // A raw SQLite handle bypasses the database object, which therefore has no statement of its
    // own to react to.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE a (id INTEGER PRIMARY KEY)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_FALSE(db->TableExists(u"a"_qs));
    EXPECT_TRUE(db->ClearBuffers());
    EXPECT_TRUE(db->TableExists(u"A"_qs));

    // Schema statements of this connection are seen at once.
    db->ExecSQL(u"CREATE TABLE b (id INTEGER PRIMARY KEY, x TEXT)"_qs);
    EXPECT_TRUE(db->TableExists(u"b"_qs));
    EXPECT_TRUE(db->FieldExists(u"x"_qs, u"b"_qs));
    db->ExecSQL(u"ALTER TABLE b ADD y INT"_qs);
    EXPECT_TRUE(db->FieldExists(u"y"_qs, u"b"_qs));
    // ExecSQLInline must refresh the list just as ExecSQL does, and the table's fields have to go
    // along with its name.
    db->ExecSQLInline(u"DROP TABLE b"_qs);
    EXPECT_FALSE(db->TableExists(u"b"_qs));
    EXPECT_FALSE(db->FieldExists(u"x"_qs, u"b"_qs));

    const QStringList all = db->Tables().split(u';');
    EXPECT_TRUE(all.contains(u"a"_qs));
    EXPECT_TRUE(all.last().isEmpty());  // every name is followed by ";"
    QStringList l{u"stare"_qs};
    EXPECT_TRUE(db->TablesAsArray(l).contains(u"a"_qs));
    // The passed list is replaced, not appended to, so its earlier entry is gone.
    EXPECT_FALSE(l.contains(u"stare"_qs));
}

TEST_F(SchemaDb, RenameEmptyTriggerAndCounter)
{
    db->CreateTable(u"doc"_qs, u"name;varchar"_qs);
    db->CreateTable(u"part"_qs, u"doc;int"_qs);
    EXPECT_FALSE(db->RenameTable(u"doc"_qs, u"part"_qs));  // the new name is taken
    // A missing source table is reported as false, like a name already taken, and not raised.
    EXPECT_FALSE(db->RenameTable(u"brak"_qs, u"nowa"_qs));
    EXPECT_TRUE(db->RenameTable(u"part"_qs, u"czesc"_qs));
    EXPECT_TRUE(db->TableExists(u"czesc"_qs));
    EXPECT_FALSE(db->TableExists(u"part"_qs));

    EXPECT_TRUE(db->CreateTrigger(u"doc"_qs, u"doc"_qs, u"DELETE FROM czesc WHERE doc=:OLDID:"_qs));
    // A trigger body the engine rejects gives false, whereas a failing CreateTable raises.
    EXPECT_FALSE(db->CreateTrigger(u"doc"_qs, u"zly"_qs, u"DELETE FROM WHERE"_qs));
    // ExecSQL returns the key of the new row. One czesc row points to d and one to d + 1, so the
    // single row left after the delete shows that the trigger removed only the matching one.
    const qint64 d = db->ExecSQL(u"INSERT INTO doc (name) VALUES ('a')"_qs);
    db->ExecSQL(u"INSERT INTO czesc (doc) VALUES (?)"_qs, {d});
    db->ExecSQL(u"INSERT INTO czesc (doc) VALUES (?)"_qs, {d + 1});
    EXPECT_TRUE(db->DeleteRow(u"doc"_qs, QString::number(d)));
    EXPECT_EQ(db->CountSQL(u"SELECT count(*) FROM czesc"_qs), 1);

    // The table still holds a row here. With false the call is refused; with true it empties the
    // table. A table that does not exist counts as emptied.
    EXPECT_FALSE(db->EmptyTable(u"czesc"_qs, false));
    EXPECT_TRUE(db->EmptyTable(u"czesc"_qs, true));
    EXPECT_EQ(db->CountSQL(u"SELECT count(*) FROM czesc"_qs), 0);
    EXPECT_TRUE(db->EmptyTable(u"brak"_qs, true));

    // The row with key 41 would make a counter worked out from the table 42, yet both calls below
    // hand back just the number they were given.
    db->ExecSQL(u"INSERT INTO doc (id, name) VALUES (41, 'b')"_qs);
    log.clear();
    EXPECT_EQ(db->SetCounterTable(u"doc"_qs, -1), -1);  // SQLite has no counter to set
    EXPECT_EQ(db->SetCounterTable(u"doc"_qs, 7), 7);
    EXPECT_EQ(CountLogged(u"setval"_qs), 0);
}

TEST_F(SchemaDb, FieldTypesFromTheStructure)
{
    db->CreateTable(u"t"_qs, u"name;varchar;100@n;int@price;decimal(10,2)"_qs);
    int len = 0;
    EXPECT_EQ(db->FieldTypeExt(u"NAME"_qs, u"t"_qs, len), u"varchar"_qs);
    EXPECT_EQ(len, 100);
    EXPECT_EQ(db->FieldTypeExt(u"n"_qs, u"t"_qs, len), u"int"_qs);
    // The length is reset to -1 for a type without one, so the 100 from the previous call does not
    // linger.
    EXPECT_EQ(len, -1);
    EXPECT_EQ(db->FieldTypeExt(u"price"_qs, u"t"_qs, len), u"decimal"_qs);
    EXPECT_EQ(len, -1);  // "10,2" is not a number
    // An unknown field gives an empty type instead of an error.
    EXPECT_EQ(db->FieldType(u"brak"_qs, u"t"_qs), QString());
    EXPECT_FALSE(db->FieldExists(u"name"_qs, u"brak"_qs));
}

TEST_F(SchemaDb, BlobFromFileIsReadBeforeAnythingChanges)
{
    db->CreateTable(u"f"_qs, u"b;blob"_qs);
    const qint64 id = db->ExecSQL(u"INSERT INTO f (b) VALUES (?)"_qs, {QByteArray("stare")});
    const QString where = u"id=?"_qs;

    // The fourth argument names a file to read. Opening it fails before the UPDATE, so the old
    // value is still there afterwards.
    EXPECT_THROW(db->UpdateBlobSQL(u"f"_qs, u"b"_qs, where, folder + u"/brak.bin"_qs, QByteArray(), {}, {}, false, {id}),
                 EFOpenError);
    EXPECT_EQ(db->GetAnsiValue(u"SELECT b FROM f"_qs, QByteArray()), QByteArray("stare"));

    QByteArray bytes;
    // Since 7 and 256 share no factor, the pattern runs through all 256 byte values, zero
    // included, before it repeats. The size, 273 full rounds and 112 bytes more, also exceeds 64
    // KiB.
    for (int i = 0; i < 70000; ++i)
        bytes += char(i * 7 % 256);
    const QString file = folder + u"/dane.bin"_qs;
    {
        // The inner scope closes the file, which flushes the bytes to disk before UpdateBlobSQL
        // reads them.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    db->UpdateBlobSQL(u"f"_qs, u"b"_qs, where, file, QByteArray(), {}, {}, false, {id});
    EXPECT_EQ(db->GetAnsiValue(u"SELECT b FROM f"_qs, QByteArray()), bytes);
    EXPECT_FALSE(db->InTransaction());

    // With an empty file name the bytes argument is written. The length 5 is given because the
    // data starts with a zero byte, at which a plain C string would end.
    db->UpdateBlobSQL(u"f"_qs, u"b"_qs, u"id="_qs + QString::number(id), QString(), QByteArray("\0a\r\n'", 5));
    EXPECT_EQ(db->GetAnsiValue(u"SELECT b FROM f"_qs, QByteArray()), QByteArray("\0a\r\n'", 5));
    // A failing write leaves no transaction behind.
    EXPECT_THROW(db->UpdateBlobSQL(u"f"_qs, u"brak"_qs, where, QString(), QByteArray("x"), {}, {}, false, {id}),
                 EDatabaseError);
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(db->TransactionCount(), 0);
}
