/*
 * Exercises TLumDatabase against real SQLite files: statements and their new keys, the log and
 * change events, paging, retries, nested transactions, the lock and use from several threads. Many
 * tests run a statement and then compare what it returned with the lines in log and the entries in
 * events, which the fixture's handlers fill. MakeNumbers or a clear comes first where earlier
 * statements must not count. Lost connections are imitated by an SQL function that fails a set
 * number of times.
 */
#include "DatabaseFixture.h"

#include <QSqlDriver>
#include <sqlite3.h>
#include <thread>

namespace {

// The driver returns a QVariant that holds the sqlite3 pointer, so its data is a pointer to that
// pointer. The handle still belongs to the driver and must not be closed here.
sqlite3* handleOf(TLumDatabase& db) { return *static_cast<sqlite3* const*>(db.ZC().driver()->handle().constData()); }

// flaky(n): fails with a lost-connection message on its first n calls (per registration).
struct Flaky {
    int calls = 0;
    int failures = 0;
};

void flakyFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto* f = static_cast<Flaky*>(sqlite3_user_data(ctx));
    ++f->calls;
    // With argument 1 the first call fails and the second gives 42; with 100 it goes on failing
    // for 100 calls.
    if (f->failures < sqlite3_value_int(argv[0])) {
        ++f->failures;
        sqlite3_result_error(ctx, "Lost connection to server during query", -1);
        return;
    }
    sqlite3_result_int(ctx, 42);
}

}  // namespace

TEST_F(DatabaseTest, DatabaseInsertAnswersTheNewKey)
{
    db->ExecSQL(u"CREATE TABLE k (id INTEGER PRIMARY KEY, v TEXT)"_qs);
    EXPECT_EQ(db->ExecSQL(u"INSERT INTO k (v) VALUES ('a')"_qs), 1);
    EXPECT_EQ(db->ExecSQL(u"INSERT INTO k (id, v) VALUES (5000000000, 'b')"_qs), 5000000000LL);
    // SQLite gives the next key after the largest in the table, 5000000000 here, which also checks
    // that keys are not cut to 32 bits.
    EXPECT_EQ(db->ExecSQL(u"INSERT INTO k (v) VALUES (?)"_qs, {u"c"_qs}), 5000000001LL);
    EXPECT_EQ(db->GetLastInsertRowID(), 5000000001LL);
    // An INSERT that adds no row has no key, whatever the last one was.
    EXPECT_EQ(db->ExecSQL(u"INSERT INTO k (v) SELECT v FROM k WHERE 0"_qs), 0);
    EXPECT_EQ(db->GetLastInsertRowID(), 0);
    EXPECT_EQ(db->ExecSQL(u"UPDATE k SET v='x' WHERE id=1"_qs), 0);
}

TEST_F(DatabaseTest, DatabaseLogsEachStatementWithItsMilliseconds)
{
    db->ExecSQL(u"  CREATE TABLE w (a INT, b TEXT)  "_qs);
    db->ExecSQL(u"INSERT INTO w VALUES (?, ?)"_qs, {7, u"it's"_qs});
    auto t = db->GetTable(u"SELECT * FROM w"_qs, 20, 0);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].text, u"CREATE TABLE w (a INT, b TEXT)"_qs);
    // The log shows values in place of the question marks, quoted as SQL needs them: the quote in
    // it's is doubled.
    EXPECT_EQ(log[1].text, u"INSERT INTO w VALUES (7, 'it''s')"_qs);
    // With 0 as the second number, the first is the row count: 20, 0 becomes LIMIT 20.
    EXPECT_EQ(log[2].text, u"SELECT * FROM w LIMIT 20"_qs);
    for (const auto& l : log)
        EXPECT_GE(l.ms, 0);
    EXPECT_EQ(db->LastQuery(), u"SELECT * FROM w LIMIT 20"_qs);
    EXPECT_TRUE(db->LastQueryTimeS().endsWith(u" s"_qs));
    EXPECT_TRUE(db->LastQueryTimeS().contains(u'.'));

    // Passwords never reach the log.
    db->ExecSQL(u"INSERT INTO w VALUES (?, ?)"_qs, {1, LumSql::Secret(u"hasło"_qs)});
    EXPECT_EQ(log.back().text, u"INSERT INTO w VALUES (1, '***')"_qs);
    EXPECT_EQ(db->GetValue(u"SELECT b FROM w WHERE a=1"_qs, QString()), u"hasło"_qs);
    EXPECT_NO_THROW(db->ExecSQLInline(u"PRAGMA key='tajne'"_qs));
    EXPECT_EQ(log.back().text, u"PRAGMA key='***'"_qs);
    db->ExecSQLInline(u"SELECT 1 WHERE 'x' = 'PASSWORD' OR 1 = ?"_qs, {LumSql::Secret(u"tajne"_qs)});
    for (const QString& line : LogTexts())
        EXPECT_FALSE(line.contains(u"tajne"_qs) || line.contains(u"hasło"_qs)) << line.toStdString();
}

TEST_F(DatabaseTest, DatabaseSyntaxErrorLogsTwoLinesAndRaises)
{
    try {
        db->ExecSQL(u"SELEC 1"_qs);
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(u"syntax error"_qs)) << e.what();
    }
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(log[0].text.startsWith(u"***ERROR: SELEC 1 ["_qs)) << log[0].text.toStdString();
    EXPECT_TRUE(log[0].text.endsWith(u"]"_qs));
    EXPECT_GE(log[0].ms, 0);
    EXPECT_EQ(log[1].text, log[0].text);  // the classification line names LastQuery
    EXPECT_EQ(log[1].ms, 0);

    log.clear();
    EXPECT_THROW(db->GetTable(u"SELECT * FROM brak"_qs), EDatabaseError);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].text, u"***ERROR: SELECT * FROM brak [no such table: brak]"_qs);
    EXPECT_EQ(log[1].text, log[0].text);
    EXPECT_EQ(log[1].ms, 0);
    // The lock was released: the next statement runs.
    EXPECT_EQ(db->GetValue(u"SELECT 5"_qs, QString()), u"5"_qs);
}

TEST_F(DatabaseTest, DatabaseChangeEventsNameOperationTableAndKey)
{
    db->ExecSQL(u"CREATE TABLE tx_config (id INTEGER PRIMARY KEY, value TEXT)"_qs);
    db->ExecSQL(u"CREATE TABLE tx_mru (id INTEGER PRIMARY KEY)"_qs);
    events.clear();
    db->ExecSQL(u"UPDATE tx_config SET value='x' WHERE id=7"_qs);
    EXPECT_EQ(db->LastTable(), u"tx_config"_qs);
    db->ExecSQL(u"DELETE FROM tx_mru"_qs);
    EXPECT_EQ(db->LastTable(), u"tx_mru"_qs);
    const qint64 key = db->ExecSQL(u"INSERT INTO tx_mru DEFAULT VALUES"_qs);
    db->ExecSQL(u"SELECT 1"_qs);
    EXPECT_EQ(db->LastTable(), u"tx_mru"_qs);  // an unclassified statement keeps it
    // Four statements, with one event before and one after each. The codes are 2 for the UPDATE, 3
    // for the DELETE, 4 for the INSERT and 1 for the SELECT.
    ASSERT_EQ(events.size(), 8u);
    // The 7 comes from the text of the UPDATE, since the table is empty and no row matches. The
    // DELETE without WHERE has 0, and the INSERT knows its key only in the event after it.
    const ChangeEvent expected[] = {{2, u"tx_config"_qs, 7, true},  {2, u"tx_config"_qs, 7, false},
                                    {3, u"tx_mru"_qs, 0, true},     {3, u"tx_mru"_qs, 0, false},
                                    {4, u"tx_mru"_qs, 0, true},     {4, u"tx_mru"_qs, key, false},
                                    {1, u"tx_mru"_qs, 0, true},     {1, u"tx_mru"_qs, 0, false}};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(events[i].code, expected[i].code) << i;
        EXPECT_EQ(events[i].table, expected[i].table) << i;
        EXPECT_EQ(events[i].id, expected[i].id) << i;
        EXPECT_EQ(events[i].before, expected[i].before) << i;
    }
    // Inline statements send none.
    events.clear();
    db->ExecSQLInline(u"DELETE FROM tx_mru"_qs);
    EXPECT_TRUE(events.empty());
}

TEST_F(DatabaseTest, DatabaseQueriesPageAndRewrite)
{
    MakeNumbers(50);
    auto first = db->GetTable(u"SELECT n FROM t ORDER BY n"_qs, 20, 0);
    EXPECT_EQ(first->RowCount(), 20u);
    // With both numbers set, the first is the rows to skip and the second the page size: 40, 20
    // asks for rows 41 to 60, and 10 of them exist.
    auto page = db->GetTable(u"SELECT n FROM t ORDER BY n"_qs, 40, 20);
    EXPECT_EQ(page->RowCount(), 10u);
    EXPECT_EQ(page->GetFields(0), u"41"_qs);
    EXPECT_EQ(db->GetAll(u"SELECT n FROM t"_qs)->RowCount(), 50u);
    // A typed LIMIT wins over the arguments.
    EXPECT_EQ(db->GetTable(u"SELECT n FROM t LIMIT 3"_qs, 20, 0)->RowCount(), 3u);

    auto d = db->GetTable(u"DESCRIBE t"_qs);
    // DESCRIBE is rewritten for SQLite, and the log shows the rewritten text. One row comes back
    // for each of the three columns of t.
    EXPECT_EQ(log.back().text, u"PRAGMA table_info (t)"_qs);
    EXPECT_EQ(d->RowCount(), 3u);
    EXPECT_EQ(d->GetFieldByName(u"name"_qs), u"id"_qs);
    EXPECT_GE(db->GetAll(u"SHOW TABLES"_qs)->RowCount(), 1u);

    // A changing statement goes the statement way and answers no cursor.
    EXPECT_EQ(db->GetUniTable(u"UPDATE t SET name='z' WHERE n=1"_qs), nullptr);
    EXPECT_EQ(db->GetValue(u"SELECT name FROM t WHERE n=1"_qs, QString()), u"z"_qs);
}

TEST_F(DatabaseTest, DatabaseValueReads)
{
    MakeNumbers(3);
    EXPECT_EQ(db->GetValue(u"SELECT name FROM t WHERE n=2"_qs, u"d"_qs), u"r2"_qs);
    EXPECT_EQ(db->GetValue(u"SELECT name FROM t WHERE n=9"_qs, u"d"_qs), u"d"_qs);
    // 1 is the column to return, counted from 0, so name is read and not n. The call adds LIMIT 1
    // by itself.
    EXPECT_EQ(db->GetValue(u"SELECT n, name FROM t WHERE n=?"_qs, u"d"_qs, 1, {3}), u"r3"_qs);
    EXPECT_EQ(log.back().text, u"SELECT n, name FROM t WHERE n=3 LIMIT 1"_qs);
    EXPECT_EQ(db->GetAnsiValue(u"SELECT 'żółw'"_qs, QByteArray()), QByteArray("\xbf\xf3\xb3w"));
    EXPECT_EQ(db->GetValueI(u"SELECT n FROM t WHERE n=3"_qs, -1), 3);
    // Digits followed by a letter are no number: the default comes back, not 12.
    EXPECT_EQ(db->GetValueI(u"SELECT '12a'"_qs, -1), -1);
    EXPECT_EQ(db->GetValueI(u"SELECT n FROM t WHERE n=9"_qs, -1), -1);
    // Rounded to four decimals: 2.123456 becomes 2.1235.
    EXPECT_DOUBLE_EQ(db->GetValueC(u"SELECT 2.123456"_qs, 0), 2.1235);
    EXPECT_DOUBLE_EQ(db->GetValueC(u"SELECT 'abc'"_qs, 7), 7);
    EXPECT_EQ(db->CountSQL(u"SELECT count(*) FROM t"_qs), 3);
    const auto dict = db->GetValuesDict(u"SELECT n, name FROM t WHERE n=1"_qs);
    ASSERT_TRUE(dict.has_value());
    EXPECT_EQ(dict->value(u"name"_qs), u"r1"_qs);
    EXPECT_FALSE(db->GetValuesDict(u"SELECT n FROM t WHERE n=9"_qs).has_value());
    EXPECT_NE(db->GetRow(u"SELECT * FROM t WHERE n=1"_qs), nullptr);
    EXPECT_EQ(db->GetRow(u"SELECT * FROM t WHERE n=9"_qs), nullptr);
}

TEST_F(DatabaseTest, DatabaseInlineRunsTheTextAsTyped)
{
    MakeNumbers(3);
    EXPECT_EQ(db->GetTableInline(u"DELETE FROM t WHERE n=3"_qs), nullptr);
    auto t = db->GetTableInline(u"SELECT n FROM t"_qs);
    EXPECT_EQ(t->RowCount(), 2u);
    EXPECT_EQ(LogTexts(), (QStringList{u"DELETE FROM t WHERE n=3"_qs, u"SELECT n FROM t"_qs}));
    EXPECT_TRUE(events.empty());
    // No classification, no retry: the error comes as it is, unlogged.
    EXPECT_THROW(db->ExecSQLInline(u"SELEC"_qs), EDatabaseError);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(DatabaseTest, DatabaseRetriesOnlyReadsAfterALostConnection)
{
    MakeNumbers(1);
    Flaky f;
    // Registered on this one connection, with the address of f, so f has to live as long as the
    // function may run. The resets below assign to f and keep that address.
    ASSERT_EQ(sqlite3_create_function(handleOf(*db), "flaky", 1, SQLITE_UTF8, &f, flakyFunction, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(db->GetValue(u"SELECT flaky(1)"_qs, QString()), u"42"_qs);
    EXPECT_EQ(f.calls, 2);
    EXPECT_TRUE(LogTexts().contains(u"**** Lost Connection *** - lost connection to server during query"_qs));

    // Bounded: three tries, then the error.
    f = Flaky{};
    EXPECT_THROW(db->GetValue(u"SELECT flaky(100)"_qs, QString()), EDatabaseError);
    EXPECT_EQ(f.calls, 1 + TLumDatabase::kMaxReadRetries);

    // A write is never repeated.
    f = Flaky{};
    // t has one row, so one run of the statement calls the function once; a second call would mean
    // a repeat.
    EXPECT_THROW(db->ExecSQL(u"UPDATE t SET n = flaky(1)"_qs), EDatabaseError);
    EXPECT_EQ(f.calls, 1);

    // Nor a read inside a transaction.
    f = Flaky{};
    db->BeginTransaction();
    EXPECT_THROW(db->GetValue(u"SELECT flaky(1)"_qs, QString()), EDatabaseError);
    EXPECT_EQ(f.calls, 1);
    db->Rollback();
}

TEST_F(DatabaseTest, DatabaseTransactionsNest)
{
    MakeNumbers(1);
    auto other = db->CloneDB(false);
    db->BeginTransaction();
    db->BeginTransaction();
    EXPECT_EQ(db->TransactionCount(), 2);
    EXPECT_TRUE(db->InTransaction());
    db->ExecSQL(u"INSERT INTO t (n) VALUES (2)"_qs);
    // Ends the inner pair: the count drops to 1 and no COMMIT is sent yet.
    db->Commit();
    EXPECT_TRUE(db->InTransaction());
    EXPECT_EQ(other->CountSQL(u"SELECT count(*) FROM t"_qs), 1);  // not yet committed
    db->Commit();
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(other->CountSQL(u"SELECT count(*) FROM t"_qs), 2);
    const QStringList lines = LogTexts();
    EXPECT_EQ(lines.count(u"START TRANSACTION"_qs), 1);
    EXPECT_EQ(lines.count(u"COMMIT"_qs), 1);
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.front().code, LumSql::opBeginTransaction);
    EXPECT_EQ(events.back().code, LumSql::opCommit);

    // Two begins, one rollback: everything is undone when the outer pair ends.
    db->BeginTransaction();
    db->BeginTransaction();
    db->ExecSQL(u"INSERT INTO t (n) VALUES (3)"_qs);
    db->Rollback();
    // The inner rollback lowers the count and marks the whole transaction as lost. The outer call
    // is still needed to end it.
    EXPECT_EQ(db->TransactionCount(), 1);
    db->ExecSQL(u"INSERT INTO t (n) VALUES (4)"_qs);
    // The inner rollback has already spoiled the transaction, so Commit rolls back and raises.
    // Rows 3 and 4 are both gone, and the table keeps 1 and 2.
    EXPECT_THROW(db->Commit(), EDatabaseError);
    EXPECT_EQ(db->TransactionCount(), 0);
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(db->CountSQL(u"SELECT count(*) FROM t"_qs), 2);
    EXPECT_EQ(events.back().code, LumSql::opRollback);

    // Two begins, two rollbacks: undone, no error.
    db->BeginTransaction();
    db->BeginTransaction();
    db->ExecSQL(u"INSERT INTO t (n) VALUES (5)"_qs);
    db->Rollback();
    db->Rollback();
    EXPECT_EQ(db->TransactionCount(), 0);
    EXPECT_EQ(db->CountSQL(u"SELECT count(*) FROM t"_qs), 2);
    // One ROLLBACK from the refused commit above and one from the outer rollback here; the inner
    // rollbacks log nothing.
    EXPECT_EQ(LogTexts().count(u"ROLLBACK"_qs), 2);

    // A commit without a transaction does nothing.
    db->Commit();
    db->Rollback();
    EXPECT_EQ(db->TransactionCount(), 0);
}

TEST_F(DatabaseTest, DatabaseFailedCommitIsLoggedAsAnErrorAndUndone)
{
    // A deferred key check fails only when the transaction commits.
    db->ExecSQL(u"PRAGMA foreign_keys=ON"_qs);
    db->ExecSQL(u"CREATE TABLE parent (id INTEGER PRIMARY KEY)"_qs);
    db->ExecSQL(u"CREATE TABLE child (id INTEGER PRIMARY KEY, p INT REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED)"_qs);
    log.clear();
    events.clear();
    db->BeginTransaction();
    db->ExecSQL(u"INSERT INTO child (p) VALUES (42)"_qs);
    EXPECT_THROW(db->Commit(), EDatabaseError);

    const QStringList lines = LogTexts();
    EXPECT_FALSE(lines.contains(u"COMMIT"_qs)) << lines.join(u'\n').toStdString();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.back().startsWith(u"***ERROR: COMMIT ["_qs)) << lines.back().toStdString();
    EXPECT_TRUE(lines.back().contains(u"FOREIGN KEY"_qs, Qt::CaseInsensitive));
    // SQLite leaves a transaction open when a deferred check stops its COMMIT, so the database has
    // to roll back itself; otherwise the row would still be counted below.
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(db->CountSQL(u"SELECT count(*) FROM child"_qs), 0);
    ASSERT_FALSE(events.empty());
    EXPECT_NE(events.back().code, LumSql::opCommit);
}

TEST_F(DatabaseTest, DatabaseLockIsOwnedAndCounted)
{
    MakeNumbers(1);
    // Takes the lock and keeps it across calls, until the matching SetBlock(false). Statements of
    // this same thread still run in between.
    db->SetBlock(true);
    // The holder is not stopped by its own lock.
    EXPECT_EQ(db->CountSQL(u"SELECT count(*) FROM t"_qs), 1);
    db->ExecSQL(u"INSERT INTO t (n) VALUES (2)"_qs);
    // Another thread may not release it.
    bool refused = false;
    // The exception is caught inside the thread, since one that left it would end the process.
    // join comes before refused is read, so a plain bool is enough.
    std::thread([&] {
        try {
            db->Unlock();
        } catch (const EDatabaseError&) {
            refused = true;
        }
    }).join();
    EXPECT_TRUE(refused);
    db->SetBlock(false);
    EXPECT_THROW(db->SetBlock(false), EDatabaseError);
    // Free again: another thread takes and releases it.
    bool done = false;
    std::thread([&] {
        db->Lock(u"worker"_qs);
        db->Unlock();
        done = true;
    }).join();
    EXPECT_TRUE(done);
}

TEST_F(DatabaseTest, DatabaseLogHandlerMayNotUseItsOwnDatabase)
{
    MakeNumbers(1);
    int calls = 0;
    db->setOnLogEvent([&](TLumDatabase* d, const QString&, int) {
        ++calls;
        d->ExecSQL(u"INSERT INTO t (n) VALUES (99)"_qs);
    });
    try {
        db->ExecSQL(u"INSERT INTO t (n) VALUES (2)"_qs);
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(u"log handler"_qs)) << e.what();
    }
    EXPECT_EQ(calls, 1);
    db->setOnLogEvent(nullptr);
    // The handler's row is missing, while the row with n = 2 stays although its ExecSQL raised:
    // the log line is sent after the statement has run.
    EXPECT_EQ(db->CountSQL(u"SELECT count(*) FROM t WHERE n=99"_qs), 0);
    // The lock was given back.
    EXPECT_EQ(db->CountSQL(u"SELECT count(*) FROM t"_qs), 2);
    // A handler logging into another database is fine.
    auto logDb = TLumDatabase::CreateSQLite(folder + u"/log.db"_qs, QString());
    logDb->ExecSQL(u"CREATE TABLE l (s TEXT, ms INT)"_qs);
    db->setOnLogEvent([&](TLumDatabase*, const QString& s, int ms) {
        logDb->ExecSQL(u"INSERT INTO l VALUES (?, ?)"_qs, {s, ms});
    });
    db->ExecSQL(u"DELETE FROM t WHERE n=2"_qs);
    EXPECT_EQ(logDb->GetValue(u"SELECT s FROM l"_qs, QString()), u"DELETE FROM t WHERE n=2"_qs);
}

TEST_F(DatabaseTest, DatabaseClonesServeTwoThreads)
{
    db->ExecSQL(u"CREATE TABLE w (id INTEGER PRIMARY KEY, who INT, n INT)"_qs);
    // The fixture's handlers append to plain vectors, and a clone takes over the log handler. With
    // two threads writing that would be a data race, so both are removed before cloning.
    db->setOnLogEvent(nullptr);
    db->setOnTriggerEvent(nullptr);
    constexpr int kRows = 100;
    auto work = [&](int who, int* failures) {
        try {
            // Cloned inside the thread, because Qt expects a connection to be used by the thread
            // that created it.
            auto mine = db->CloneDB(true);
            for (int i = 0; i < kRows; i += 10) {
                mine->BeginTransaction();
                for (int j = i; j < i + 10; ++j) {
                    // Counts this thread's own rows, with the uncommitted ones of its own
                    // transaction, so n runs 0, 1, 2 up to 99.
                    const int before = mine->CountSQL(u"SELECT count(*) FROM w WHERE who=?"_qs, {who});
                    mine->ExecSQL(u"INSERT INTO w (who, n) VALUES (?, ?)"_qs, {who, before});
                }
                mine->Commit();
            }
        } catch (const Exception&) {
            ++*failures;
        }
    };
    int failuresA = 0, failuresB = 0;
    std::thread a(work, 1, &failuresA);
    std::thread b(work, 2, &failuresB);
    a.join();
    b.join();
    EXPECT_EQ(failuresA + failuresB, 0);
    EXPECT_EQ(db->CountSQL(u"SELECT count(*) FROM w"_qs), 2 * kRows);
    // 100 different values of n show that the second thread saw its own rows correctly at each
    // step.
    EXPECT_EQ(db->CountSQL(u"SELECT count(DISTINCT n) FROM w WHERE who=2"_qs), kRows);
}
