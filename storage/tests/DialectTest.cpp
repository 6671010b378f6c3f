/*
 * Pins down, as input and expected text, how SQL written in one common style is turned into the
 * dialect of SQLite, MySQL, PostgreSQL, SQL Server and Firebird. A statement and an engine go into
 * a rewriting function, and the returned text, bound values and row skip are compared exactly or
 * by fragment. Paging cases run through one shared helper, while the other tests loop over local
 * tables or call the functions directly. Where values are bound instead of written into the text,
 * the log renderer is often used to check both at once. The tests share no state and open no
 * database, so they can run in any order.
 */
#include "storage/database/LumSqlDialect.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace LumSql;

namespace {

// Supplies the engine label for failure messages, so a failed row in a shared loop shows which
// dialect it belongs to. An engine without its own case prints as "other".
const char* engineName(TEngine e)
{
    switch (e) {
    case TEngine::SQLite: return "sqlite";
    case TEngine::MySQL: return "mysql";
    case TEngine::PostgreSQL: return "postgresql";
    case TEngine::MSSQL: return "mssql";
    case TEngine::Firebird: return "firebird";
    default: return "other";
    }
}

// One paging case. With limitB at 0, limitA is the row count; with both set, limitA is the offset
// and limitB the count, so 40,20 means twenty rows after the first forty. Both at 0 asks for no
// added limit.
struct QueryCase {
    const char* sql;
    int limitA;
    int limitB;
    const char* expected;
    // Rows at the front of the result that the rewritten query still returns although they lie
    // before the requested page. It stands last and defaults to 0, so rows of engines that can
    // express the offset in SQL may leave it out.
    int skip = 0;
};

// Runs a table of cases against one engine. EXPECT is used rather than ASSERT so that one bad row
// does not hide the rest, and the SQL is streamed because the reported line lies in this helper,
// not in the table.
void checkQueries(TEngine engine, std::initializer_list<QueryCase> cases, const QString& dbName = QString())
{
    for (const QueryCase& c : cases) {
        const TQueryRewrite rw = RewriteQuery(engine, QString::fromUtf8(c.sql), c.limitA, c.limitB, dbName);
        EXPECT_EQ(rw.query.text, QString::fromUtf8(c.expected)) << engineName(engine) << ": " << c.sql;
        // Checked for rows that omit skip too, so a rewrite that puts the offset into the SQL and
        // also reports rows to skip fails here. Otherwise the offset would be applied twice.
        EXPECT_EQ(rw.skipRows, c.skip) << engineName(engine) << ": " << c.sql;
    }
}

}  // namespace

TEST(Dialect, ProtocolsNormaliseToEngineNames)
{
    // Normalising trims spaces, lowers case, drops trailing digits and maps MariaDB to mysql. An
    // unknown name survives as text, so "Oracle10" gives "oracle", but its engine is Other; an
    // empty name stays empty and is Other as well.
    const struct {
        const char* in;
        const char* out;
        TEngine engine;
    } cases[] = {{"MariaDB", "mysql", TEngine::MySQL},           {"SQLite", "sqlite", TEngine::SQLite},
                 {"  PostgreSQL ", "postgresql", TEngine::PostgreSQL}, {"sqlite3", "sqlite", TEngine::SQLite},
                 {"Firebird3", "firebird", TEngine::Firebird},   {"MSSQL2008", "mssql", TEngine::MSSQL},
                 {"mysql", "mysql", TEngine::MySQL},             {"Oracle10", "oracle", TEngine::Other},
                 {"", "", TEngine::Other}};
    for (const auto& c : cases) {
        EXPECT_EQ(NormaliseProtocol(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
        // EngineOf gets the normalised name here, so this checks the two calls in sequence and
        // says nothing about passing a raw protocol name straight to EngineOf.
        EXPECT_EQ(EngineOf(NormaliseProtocol(QString::fromUtf8(c.in))), c.engine) << c.in;
    }
}

TEST(Dialect, StatementsAreClassifiedByTheirBeginning)
{
    // Leading spaces and letter case must not affect the code, while the table name keeps the case
    // it was written in, as with Tx_Lists. Statements classed as opOther report an empty table
    // even when they name one, as SELECT and REPLACE do here.
    const struct {
        const char* sql;
        int code;
        const char* table;
    } cases[] = {
        {"UPDATE tx_config SET value='x' WHERE id=7", opUpdate, "tx_config"},
        {"  DELETE FROM tx_mru", opDelete, "tx_mru"},
        {"insert into Tx_Lists (idn) values (1)", opInsert, "Tx_Lists"},
        {"ALTER TABLE t MODIFY name varchar(100)", opAlterTable, "t"},
        {"CREATE TABLE nowa (id int)", opCreateTable, "nowa"},
        {"drop table stara", opDropTable, "stara"},
        {"SELECT * FROM t", opOther, ""},
        {"REPLACE INTO t VALUES (1)", opOther, ""},
    };
    for (const auto& c : cases) {
        const TStatementKind k = ClassifyStatement(QString::fromUtf8(c.sql));
        EXPECT_EQ(k.code, c.code) << c.sql;
        EXPECT_EQ(k.table, QString::fromUtf8(c.table)) << c.sql;
    }
}

TEST(Dialect, ChangeEventIdComesFromAFinalKeyCondition)
{
    // The second argument is the fallback id. It is 0 here, so the 7 can have come only from the
    // statement text.
    EXPECT_EQ(TriggerId(u"update tx_config set value='x' where id=7"_qs, 0), 7);
    EXPECT_EQ(TriggerId(u"delete from t where id=12 and a=1"_qs, 0), 12);
    EXPECT_EQ(TriggerId(u"delete from tx_mru"_qs, 3), 3);
    // A WHERE clause on another column counts as no key condition, so the fallback 3 comes back,
    // just as it does without any WHERE.
    EXPECT_EQ(TriggerId(u"delete from t where name='x'"_qs, 3), 3);
    // Once a key condition is found the fallback no longer applies: text that is not a number
    // yields 0, not 3.
    EXPECT_EQ(TriggerId(u"delete from t where id=abc"_qs, 3), 0);
}

TEST(Dialect, SQLiteQueries)
{
    checkQueries(TEngine::SQLite,
                 {
                     {"SELECT * FROM t", 20, 0, "SELECT * FROM t LIMIT 20"},
                     {"SELECT * FROM t", 40, 20, "SELECT * FROM t LIMIT 40,20"},
                     {"SELECT * FROM t", 0, 20, "SELECT * FROM t LIMIT 20"},
                     {"SELECT * FROM t;", 5, 0, "SELECT * FROM t LIMIT 5"},
                     {"SELECT * FROM t limit 5,10", 40, 20, "SELECT * FROM t limit 5,10"},
                     // The words inside a literal, a comment or a subquery are no clause.
                     {"SELECT * FROM t WHERE a=' limit 5'", 10, 0, "SELECT * FROM t WHERE a=' limit 5' LIMIT 10"},
                     {"SELECT * FROM (SELECT * FROM t LIMIT 3) x", 2, 0, "SELECT * FROM (SELECT * FROM t LIMIT 3) x LIMIT 2"},
                     {"SELECT * FROM t -- limit 4", 0, 0, "SELECT * FROM t -- limit 4"},
                     {"DESCRIBE tx_config", 0, 0, "PRAGMA table_info (tx_config)"},
                     {"DESCRIBE a\"b", 0, 0, "PRAGMA table_info (\"a\"\"b\")"},
                     {"show tables", 0, 0, "SELECT name FROM sqlite_master"},
                     {"PRAGMA table_info(t)", 10, 0, "PRAGMA table_info(t)"},
                 });
}

TEST(Dialect, MySQLQueries)
{
    // MySQL understands DESCRIBE, SHOW TABLES and the comma form of LIMIT, so those pass through
    // unchanged. In the last row, a scanner that ended the literal at the escaped quote would take
    // "limit 5" for a real clause and leave out LIMIT 3.
    checkQueries(TEngine::MySQL, {
                                     {"SELECT * FROM t", 20, 0, "SELECT * FROM t LIMIT 20"},
                                     {"SELECT * FROM t", 40, 20, "SELECT * FROM t LIMIT 40,20"},
                                     {"SELECT * FROM t limit 5,10", 0, 0, "SELECT * FROM t limit 5,10"},
                                     {"DESCRIBE tx_config", 0, 0, "DESCRIBE tx_config"},
                                     {"SHOW TABLES", 0, 0, "SHOW TABLES"},
                                     // A backslash escapes the quote inside a MySQL literal.
                                     {"SELECT 'it\\'s limit 5' FROM t", 3, 0, "SELECT 'it\\'s limit 5' FROM t LIMIT 3"},
                                 });
}

TEST(Dialect, PostgreSQLQueries)
{
    // PostgreSQL has no comma form, so the two numbers change places: "limit 5,10" becomes LIMIT
    // 10 OFFSET 5. Forms the server already accepts keep their original spelling, and the same
    // words inside a literal stay untouched.
    checkQueries(TEngine::PostgreSQL,
                 {
                     {"SELECT * FROM t", 20, 0, "SELECT * FROM t LIMIT 20"},
                     {"SELECT * FROM t", 40, 20, "SELECT * FROM t LIMIT 20 OFFSET 40"},
                     {"SELECT * FROM t limit 5,10", 0, 0, "SELECT * FROM t LIMIT 10 OFFSET 5"},
                     {"SELECT * FROM t limit 10", 0, 0, "SELECT * FROM t limit 10"},
                     {"SELECT * FROM t limit 10 OFFSET 3", 0, 0, "SELECT * FROM t limit 10 OFFSET 3"},
                     {"SELECT * FROM t WHERE a = ' limit 5,10'", 0, 0, "SELECT * FROM t WHERE a = ' limit 5,10'"},
                     {"show tables", 0, 0,
                      "SELECT table_name FROM information_schema.tables WHERE table_schema='public' AND "
                      "table_type='BASE TABLE'"},
                 });
    // DESCRIBE becomes a catalogue query with the table name as a bound parameter. The parameter
    // list is checked first, then the log rendering puts the value back into the text so the whole
    // query can be compared in one string.
    const TQueryRewrite d = RewriteQuery(TEngine::PostgreSQL, u"DESCRIBE tx_config"_qs, 0, 0, QString());
    EXPECT_EQ(d.query.params, QVariantList{u"tx_config"_qs});
    EXPECT_EQ(RenderForLog(TEngine::PostgreSQL, d.query.text, d.query.params),
              u"select column_name, data_type,character_maximum_length from INFORMATION_SCHEMA.COLUMNS where "
              "table_name = 'tx_config'"_qs);
    // A hostile name stays a value.
    const TQueryRewrite h = RewriteQuery(TEngine::PostgreSQL, u"DESCRIBE x' OR '1'='1"_qs, 0, 0, QString());
    EXPECT_FALSE(h.query.text.contains(u"'1'"_qs));
    EXPECT_EQ(h.query.params, QVariantList{u"x' OR '1'='1"_qs});
}

TEST(Dialect, FirebirdQueries)
{
    // Firebird takes the limit right after SELECT, so a trailing clause must be cut out and moved:
    // "limit 5,10" becomes FIRST 10 SKIP 5. A limit found in the text gets SKIP 0 when it has no
    // offset, whereas one from the arguments leaves SKIP out. A placeholder in the limit is not a
    // number, so that statement stays as written.
    checkQueries(TEngine::Firebird,
                 {
                     {"SELECT * FROM t", 20, 0, "SELECT FIRST 20 * FROM t"},
                     {"SELECT * FROM t", 40, 20, "SELECT FIRST 20 SKIP 40 * FROM t"},
                     {"SELECT * FROM t limit 5,10", 0, 0, "SELECT FIRST 10 SKIP 5 * FROM t"},
                     {"SELECT * FROM t limit 10", 0, 0, "SELECT FIRST 10 SKIP 0 * FROM t"},
                     {"SELECT * FROM t limit ?", 0, 0, "SELECT * FROM t limit ?"},
                     {"show tables", 0, 0, "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0"},
                 });
    const TQueryRewrite d = RewriteQuery(TEngine::Firebird, u"DESCRIBE tx_config"_qs, 0, 0, QString());
    // Firebird stores unquoted names in upper case, so the bound name must be upper-cased too;
    // tx_config would match no row in the system tables.
    EXPECT_EQ(d.query.params, QVariantList{u"TX_CONFIG"_qs});
    EXPECT_TRUE(d.query.text.contains(u"RDB$RELATION_NAME = ? AND RDB$RELATIONS.RDB$SYSTEM_FLAG = 0 AND"_qs));
}

TEST(Dialect, SqlServerQueries)
{
    // TOP has no offset, so offset and count are added and the surplus is reported as rows to
    // skip: 40,20 gives TOP 60 with 40 skipped, and "limit 5,10" gives TOP 15 with 5 skipped. TOP
    // must follow DISTINCT or ALL, which are matched as whole words so that a column called
    // distinctive is not split. A limit in a subquery or in brackets is left alone. The database
    // name appears in the show tables query as the prefix baza.
    checkQueries(TEngine::MSSQL,
                 {
                     {"SELECT * FROM t", 20, 0, "SELECT TOP 20 * FROM t"},
                     {"SELECT * FROM t", 40, 20, "SELECT TOP 60 * FROM t", 40},
                     {"SELECT * FROM t limit 5,10", 0, 0, "SELECT TOP 15 * FROM t", 5},
                     {"SELECT * FROM t limit 10", 0, 0, "SELECT TOP 10 * FROM t"},
                     {"SELECT * FROM t limit 10;", 0, 0, "SELECT TOP 10 * FROM t"},
                     {"SELECT DISTINCT a FROM t", 5, 0, "SELECT DISTINCT TOP 5 a FROM t"},
                     {"select distinct a FROM t limit 2,3", 0, 0, "select distinct TOP 5 a FROM t", 2},
                     {"SELECT ALL a FROM t", 5, 0, "SELECT ALL TOP 5 a FROM t"},
                     {"SELECT distinctive FROM t", 5, 0, "SELECT TOP 5 distinctive FROM t"},
                     {"SELECT * FROM (SELECT a FROM t LIMIT 3) x", 0, 0, "SELECT * FROM (SELECT a FROM t LIMIT 3) x"},
                     {"SELECT [limit] FROM t", 0, 0, "SELECT [limit] FROM t"},
                     {"show tables", 0, 0, "select name from baza..sysobjects where xtype = 'U';"},
                 },
                 u"baza"_qs);
    const TQueryRewrite d = RewriteQuery(TEngine::MSSQL, u"DESCRIBE tx_config"_qs, 0, 0, QString());
    EXPECT_EQ(RenderForLog(TEngine::MSSQL, d.query.text, d.query.params),
              u"SELECT column_name, data_type, character_maximum_length, column_default, is_nullable FROM "
              "information_schema.columns WHERE table_name = 'tx_config'"_qs);
}

TEST(Dialect, AlterTableByEngine)
{
    // PostgreSQL needs the word type between column and type, and SQL Server needs ALTER COLUMN,
    // DROP COLUMN and sp_rename. COLUMN is not added a second time when already present. Type
    // words are replaced by position: in "ADD double double" for Firebird the first word is the
    // column and stays, and the second becomes double precision.
    const struct {
        TEngine engine;
        const char* sql;
        const char* expected;
    } cases[] = {
        {TEngine::SQLite, "ALTER TABLE t MODIFY name varchar(100)", "ALTER TABLE t MODIFY name varchar(100)"},
        {TEngine::MySQL, "ALTER TABLE t MODIFY name varchar(100)", "ALTER TABLE t MODIFY name varchar(100)"},
        {TEngine::MSSQL, "ALTER TABLE t MODIFY name varchar(100)", "ALTER TABLE t ALTER COLUMN name varchar(100)"},
        {TEngine::PostgreSQL, "ALTER TABLE t MODIFY name varchar(100)", "ALTER TABLE t ALTER COLUMN name type varchar(100)"},
        {TEngine::PostgreSQL, "ALTER TABLE t ADD x int", "ALTER TABLE t ADD x int"},
        {TEngine::MSSQL, "ALTER TABLE t RENAME TO u", "sp_rename t, u"},
        {TEngine::MSSQL, "ALTER TABLE t DROP x", "ALTER TABLE t DROP COLUMN x"},
        {TEngine::MSSQL, "ALTER TABLE t DROP COLUMN x", "ALTER TABLE t DROP COLUMN x"},
        {TEngine::MSSQL, "ALTER TABLE t ADD x double", "ALTER TABLE t ADD x float"},
        {TEngine::MSSQL, "ALTER TABLE t ADD data longblob", "ALTER TABLE t ADD data varbinary(max)"},
        {TEngine::MSSQL, "ALTER TABLE t ADD opis TEXT", "ALTER TABLE t ADD opis nvarchar(max)"},
        // Types change, names never: a column called date_created or text stays so.
        {TEngine::MSSQL, "ALTER TABLE t ADD date_created date", "ALTER TABLE t ADD date_created datetime"},
        {TEngine::MSSQL, "ALTER TABLE t ADD stamp datetime", "ALTER TABLE t ADD stamp datetime"},
        {TEngine::MSSQL, "ALTER TABLE t CHANGE text text text", "ALTER TABLE t ALTER COLUMN text text nvarchar(max)"},
        {TEngine::MSSQL, "ALTER TABLE t ENABLE TRIGGER ALL", "ALTER TABLE t ENABLE TRIGGER ALL"},
        {TEngine::Firebird, "ALTER TABLE t ADD double double", "ALTER TABLE t ADD double double precision"},
        {TEngine::Firebird, "ALTER TABLE t ADD x int", "ALTER TABLE t ADD x int"},
    };
    for (const auto& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        // The table name comes from ClassifyStatement, so these rows also depend on it finding the
        // name in an ALTER TABLE statement.
        const TAlterRewrite r = RewriteAlter(c.engine, sql, ClassifyStatement(sql).table);
        EXPECT_EQ(r.statement.text, QString::fromUtf8(c.expected)) << engineName(c.engine) << ": " << c.sql;
        // The rewrites in this table must fit in a single statement; only the Firebird rename
        // below needs one to run beforehand.
        EXPECT_TRUE(r.before.isEmpty());
    }
    // A Firebird rename is done as two updates of the system tables: RDB$RELATIONS first, through
    // before, and then RDB$RELATION_FIELDS as the main statement. Both names are upper-cased to
    // match how the server stores them. The call leaves out the version, which must allow the
    // rename just as version 2 does.
    const TAlterRewrite fb = RewriteAlter(TEngine::Firebird, u"ALTER TABLE t RENAME TO u"_qs, u"t"_qs);
    // ASSERT stops the test here if the list is empty, because before[0] is read next.
    ASSERT_EQ(fb.before.size(), 1);
    EXPECT_EQ(RenderForLog(TEngine::Firebird, fb.before[0].text, fb.before[0].params),
              u"UPDATE RDB$RELATIONS SET RDB$RELATION_NAME='U' WHERE RDB$RELATION_NAME='T'"_qs);
    EXPECT_EQ(RenderForLog(TEngine::Firebird, fb.statement.text, fb.statement.params),
              u"UPDATE RDB$RELATION_FIELDS SET RDB$RELATION_NAME='U' WHERE RDB$RELATION_NAME='T' and RDB$SYSTEM_FLAG=0"_qs);
    EXPECT_TRUE(fb.refusal.isEmpty());
    EXPECT_EQ(RewriteAlter(TEngine::Firebird, u"ALTER TABLE t RENAME TO u"_qs, u"t"_qs, 2).before.size(), 1);
}

TEST(Dialect, FirebirdFromVersionThreeRefusesARenameInsteadOfDoingHalf)
{
    for (int version : {3, 4, 5}) {
        // A refused rename returns no statement at all, neither in before nor as the main one, so
        // a caller has nothing to run by mistake and finds the reason in refusal.
        const TAlterRewrite r = RewriteAlter(TEngine::Firebird, u"ALTER TABLE t RENAME TO u"_qs, u"t"_qs, version);
        EXPECT_TRUE(r.before.isEmpty());
        EXPECT_TRUE(r.statement.text.isEmpty());
        EXPECT_TRUE(r.refusal.contains(u"not supported"_qs)) << r.refusal.toStdString();
    }
    // Other changes of a table are the server's own statements and stay allowed.
    const TAlterRewrite add = RewriteAlter(TEngine::Firebird, u"ALTER TABLE t ADD x double"_qs, u"t"_qs, 4);
    EXPECT_EQ(add.statement.text, u"ALTER TABLE t ADD x double precision"_qs);
    EXPECT_TRUE(add.refusal.isEmpty());

    EXPECT_EQ(ServerVersionQuery(TEngine::Firebird),
              u"SELECT rdb$get_context('SYSTEM', 'ENGINE_VERSION') FROM rdb$database"_qs);
    // An empty query means there is no version to ask the server for.
    EXPECT_TRUE(ServerVersionQuery(TEngine::SQLite).isEmpty());
    // The major version is the first run of digits, whatever stands before it: "WI-V2.5.9.27139
    // Firebird 2.5" gives 2. "10.1" guards against reading a single digit, and text without digits
    // gives 0.
    const struct {
        const char* text;
        int major;
    } versions[] = {{"3.0.11", 3}, {"2.5.9", 2}, {"WI-V2.5.9.27139 Firebird 2.5", 2}, {"LI-V4.0.2.2816", 4},
                    {"10.1", 10}, {"", 0}, {"unknown", 0}};
    for (const auto& v : versions)
        EXPECT_EQ(MajorVersion(QString::fromUtf8(v.text)), v.major) << v.text;
}

TEST(Dialect, InsertKeyIsReadInTheSameStatement)
{
    // Shared insert that names the key column and fills it from a generator. Engines differ in how
    // the new key is read back, and the kind field tells the caller where to look for it.
    const QString ins = u"INSERT INTO t (id,name) values ((gen_id(t_id_seq,1)),'a')"_qs;
    EXPECT_EQ(InsertKeyForm(TEngine::SQLite, ins, u"id"_qs).kind, TInsertKeyForm::FromDriver);
    EXPECT_EQ(InsertKeyForm(TEngine::MySQL, ins, u"id"_qs).text, ins);
    // The semicolon has to be removed first, or RETURNING would stand after the end of the
    // statement. If the statement already has a RETURNING clause, a second one is not added and
    // the kind is None.
    const TInsertKeyForm pg = InsertKeyForm(TEngine::PostgreSQL, u"INSERT INTO t (name) VALUES ('a');"_qs, u"id"_qs);
    EXPECT_EQ(pg.text, u"INSERT INTO t (name) VALUES ('a') RETURNING *"_qs);
    EXPECT_EQ(pg.kind, TInsertKeyForm::ReturningRow);
    EXPECT_EQ(InsertKeyForm(TEngine::PostgreSQL, u"INSERT INTO t (a) VALUES (1) RETURNING a"_qs, u"id"_qs).kind,
              TInsertKeyForm::None);
    const TInsertKeyForm fb = InsertKeyForm(TEngine::Firebird, ins, u"id"_qs);
    // Only the key column is returned here, in contrast to the whole row asked of PostgreSQL. In
    // the next case the word id occurs just as a value, which must not count as the key column
    // being listed.
    EXPECT_EQ(fb.text, ins + u" RETURNING id"_qs);
    // Without the key column in its list the statement runs as written and reports no key.
    EXPECT_EQ(InsertKeyForm(TEngine::Firebird, u"INSERT INTO t (name) values ('id')"_qs, u"id"_qs).kind,
              TInsertKeyForm::None);
    // A table known to have the key column (its trigger fills it) is asked for the key as well.
    EXPECT_EQ(InsertKeyForm(TEngine::Firebird, u"INSERT INTO t (name) values ('id')"_qs, u"id"_qs, true).text,
              u"INSERT INTO t (name) values ('id') RETURNING id"_qs);
    // The key is read by a second SELECT in the same text because SCOPE_IDENTITY covers only the
    // current scope; sent as a separate batch it would not see this insert. The caller must
    // therefore move on to the second result.
    const TInsertKeyForm ms = InsertKeyForm(TEngine::MSSQL, u"INSERT INTO t (name) values ('a')"_qs, u"id"_qs);
    EXPECT_EQ(ms.text, u"INSERT INTO t (name) values ('a'); SELECT CAST(SCOPE_IDENTITY() AS BIGINT)"_qs);
    EXPECT_EQ(ms.kind, TInsertKeyForm::SecondResult);
}

TEST(Dialect, TextLiteralsFollowEachEngine)
{
    // In C++ source the double backslash is one character, so the value holds one quote and one
    // backslash. The quote is doubled for each engine, but the backslash only for MySQL, where it
    // is an escape character inside literals.
    const QString s = u"O'Brien \\ x"_qs;
    EXPECT_EQ(AddSlashes(TEngine::SQLite, s), u"O''Brien \\ x"_qs);
    EXPECT_EQ(AddSlashes(TEngine::MySQL, s), u"O''Brien \\\\ x"_qs);
    // PostgreSQL reads backslashes in plain literals as themselves.
    EXPECT_EQ(AddSlashes(TEngine::PostgreSQL, s), u"O''Brien \\ x"_qs);
    EXPECT_EQ(AddSlashes(TEngine::MSSQL, s), u"O''Brien \\ x"_qs);
    EXPECT_EQ(AddSlashes(TEngine::Firebird, s), u"O''Brien \\ x"_qs);
    EXPECT_EQ(QuoteValue(TEngine::SQLite, u"a'b"_qs, u"varchar"_qs), u"'a''b'"_qs);
    // Whatever the type, a value that is not a plain number stays a literal.
    const struct {
        // A value goes out bare only if its type is numeric and its whole text is a plain ASCII
        // number, or if it is NULL. "12" with a trailing newline is there because a pattern ending
        // in $ can match before that newline. An empty value becomes an empty literal even for
        // int.
        const char* value;
        const char* type;
        const char* literal;
    } quoted[] = {
        {"12", "int", "12"},
        {"-3.5e2", "double", "-3.5e2"},
        {"NULL", "int", "NULL"},
        {"12", "varchar", "'12'"},
        {"1 OR 1=1", "int", "'1 OR 1=1'"},
        {"0; DROP TABLE t", "int", "'0; DROP TABLE t'"},
        {"1'--", "decimal", "'1''--'"},
        {"12\n", "int", "'12\n'"},
        {"\xD9\xA1\xD9\xA2", "int", "'\xD9\xA1\xD9\xA2'"},  // digits of another script
        {"", "int", "''"},
        {"now()", "datetime", "'now()'"},
    };
    for (const auto& q : quoted)
        EXPECT_EQ(QuoteValue(TEngine::MySQL, QString::fromUtf8(q.value), QString::fromUtf8(q.type)),
                  QString::fromUtf8(q.literal))
            << q.value;
    // Plain names stay unquoted; others get the engine's own quotes, with the closing character
    // doubled inside. For SQL Server that is only the right bracket, so "x]" turns into "[x]]"
    // plus the rest of the name. Letters outside ASCII also cause quoting.
    EXPECT_EQ(IdentifierForSql(TEngine::MySQL, u"tx_mru"_qs), u"tx_mru"_qs);
    EXPECT_EQ(IdentifierForSql(TEngine::MySQL, u"a`b"_qs), u"`a``b`"_qs);
    EXPECT_EQ(IdentifierForSql(TEngine::MSSQL, u"x]; DROP TABLE t"_qs), u"[x]]; DROP TABLE t]"_qs);
    EXPECT_EQ(IdentifierForSql(TEngine::PostgreSQL, u"zażółć"_qs), u"\"zażółć\""_qs);
}

TEST(Dialect, DateLiterals)
{
    // One value at midnight and one with a time, because a midnight value is written without a
    // time part, even by AddDateTime. SQL Server gets the form without dashes, which it reads the
    // same way under any date order setting.
    const TDateTime day = ToTDateTime(QDateTime(QDate(2014, 4, 15), QTime(0, 0)));
    const TDateTime moment = ToTDateTime(QDateTime(QDate(2014, 4, 15), QTime(13, 45, 10)));
    EXPECT_EQ(AddDate(TEngine::SQLite, day), u"'2014-04-15'"_qs);
    EXPECT_EQ(AddDate(TEngine::MSSQL, day), u"CAST('20140415' as datetime)"_qs);
    EXPECT_EQ(AddDateTime(TEngine::PostgreSQL, moment), u"'2014-04-15 13:45:10'"_qs);
    EXPECT_EQ(AddDateTime(TEngine::MySQL, day), u"'2014-04-15'"_qs);
    EXPECT_EQ(AddDateTime(TEngine::MSSQL, moment), u"CAST('20140415 13:45:10' as datetime)"_qs);
    // For dates given as text, the type argument decides whether the time is kept: "date" cuts it
    // off and "datetime" keeps it.
    EXPECT_EQ(AddDate(TEngine::MSSQL, u"2014-04-15 13:45:10"_qs, u"date"_qs), u"CAST('20140415' as datetime)"_qs);
    EXPECT_EQ(AddDate(TEngine::MSSQL, u"2014-04-15 13:45:10"_qs, u"datetime"_qs),
              u"CAST('20140415 13:45:10' as datetime)"_qs);
    // SQLite takes the text as it is, only quoted and escaped, so a time without seconds stays so.
    // SQL Server needs the text parsed to build its CAST, which is why a day-first date throws
    // EConvertError below.
    EXPECT_EQ(AddDateTime(TEngine::SQLite, u"2014-04-15 13:45"_qs), u"'2014-04-15 13:45'"_qs);
    EXPECT_EQ(AddDate(TEngine::SQLite, u"x' OR 1=1 --"_qs, u"date"_qs), u"'x'' OR 1=1 --'"_qs);
    EXPECT_THROW(AddDateTime(TEngine::MSSQL, u"15.04.2014"_qs), EConvertError);
}

TEST(Dialect, LogTextShowsValuesAsLiteralsAndHidesPasswords)
{
    // One value for each way of rendering: text, integer, null, bytes, floating point and secret.
    // The byte array is given its length because it starts with a zero byte, which would otherwise
    // end it at once. Bytes appear in the log just as a count.
    const QVariantList params{u"O'x"_qs, 5, QVariant(), QByteArray("\0\1\2", 3), 2.5, Secret(u"tajne"_qs)};
    EXPECT_EQ(RenderForLog(TEngine::SQLite, u"INSERT INTO t VALUES (?,?,?,?,?,?)"_qs, params),
              u"INSERT INTO t VALUES ('O''x',5,NULL,<3 bytes>,2.5,'***')"_qs);
    // A question mark inside a literal is text, not a placeholder.
    EXPECT_EQ(RenderForLog(TEngine::SQLite, u"SELECT '?', ?"_qs, {7}), u"SELECT '?', 7"_qs);

    // Passwords written straight into a statement are found by the words around the literal, so
    // only the literal is masked and the rest stays readable. The last row is the counter-example:
    // a column called password and a literal 'by' must not trigger masking.
    const struct {
        TEngine engine;
        const char* sql;
        const char* shown;
    } cases[] = {
        {TEngine::MySQL, "CREATE USER u IDENTIFIED BY 'tajne'", "CREATE USER u IDENTIFIED BY '***'"},
        {TEngine::MySQL, "CREATE USER u IDENTIFIED WITH mysql_native_password BY 'tajne'",
         "CREATE USER u IDENTIFIED WITH mysql_native_password BY '***'"},
        {TEngine::MySQL, "SET PASSWORD = PASSWORD('tajne')", "SET PASSWORD = PASSWORD('***')"},
        {TEngine::PostgreSQL, "ALTER ROLE r WITH PASSWORD 'tajne'", "ALTER ROLE r WITH PASSWORD '***'"},
        {TEngine::MSSQL, "CREATE LOGIN l WITH PASSWORD = 'tajne'", "CREATE LOGIN l WITH PASSWORD = '***'"},
        {TEngine::SQLite, "PRAGMA rekey='tajne'", "PRAGMA rekey='***'"},
        {TEngine::Firebird, "CREATE USER u PASSWORD 'tajne'", "CREATE USER u PASSWORD '***'"},
        {TEngine::SQLite, "SELECT password FROM tx_sqlprofiles WHERE name='by'", "SELECT password FROM tx_sqlprofiles WHERE name='by'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RenderForLog(c.engine, QString::fromUtf8(c.sql)), QString::fromUtf8(c.shown)) << c.sql;
}

TEST(Dialect, LostConnectionMessages)
{
    // An empty message counts as a lost connection. The others cover wording from several servers
    // and client libraries, including one that spans two lines.
    for (const char* m : {"", "Lost connection to MySQL server during query", "Can't connect to server",
                          "server shutdown in progress", "Cannot connect to host", "MySQL server has gone away",
                          "Server has gone away",
                          "server closed the connection unexpectedly\n\tThis probably means the server terminated",
                          "FATAL:  terminating connection due to administrator command", "no connection to the server"})
        EXPECT_TRUE(IsLostConnection(QString::fromUtf8(m))) << m;
    // Errors about the statement or a lock arrive over a working connection, so they must not be
    // taken for a lost one.
    for (const char* m : {"near \"SELEC\": syntax error", "no such table: t", "database is locked"})
        EXPECT_FALSE(IsLostConnection(QString::fromUtf8(m))) << m;
}
