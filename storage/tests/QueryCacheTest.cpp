/*
 * Exercises the query cache behind GetUniTable, whose last argument asks for a cached result. The
 * first such call runs the statement and stores its rows under an ID; later calls with the same
 * text, ignoring letter case, share that entry and its cursor position. The tests then follow what
 * empties the cache (data changes, rollback, clearing by ID or table) and how a cached cursor
 * behaves beyond its rows.
 */
#include "DatabaseFixture.h"

TEST_F(DatabaseTest, QueryCacheSharesOneEntryPerStatement)
{
    MakeNumbers(3);
    // The call that fills the cache reports FromCache false yet already carries a valid CacheID.
    auto a = db->GetUniTable(u"SELECT id, n, name AS Nazwa FROM t ORDER BY id"_qs, 0, 0, true);
    EXPECT_FALSE(a->FromCache());
    EXPECT_NE(a->CacheID(), -1);
    EXPECT_EQ(a->GetFields(2), u"r1"_qs);
    a->Next();
    a->Next();
    EXPECT_EQ(a->GetFields(2), u"r3"_qs);
    const size_t lines = log.size();
    // The same statement in other letters: the same entry, rewound for both cursors, no query run.
    auto b = db->GetUniTable(u"select id, n, name as nazwa from T order by ID"_qs, 0, 0, true);
    EXPECT_TRUE(b->FromCache());
    EXPECT_EQ(b->CacheID(), a->CacheID());
    // Both cursors share one position, so fetching b moved a from r3 back to r1.
    EXPECT_EQ(a->GetFields(2), u"r1"_qs);
    EXPECT_EQ(log.size(), lines);
    EXPECT_EQ(b->GetColumnName(2), u"nazwa"_qs);  // cached names are lower-cased
    EXPECT_EQ(b->RowCount(), 3u);
    // Without the flag the statement runs.
    auto live = db->GetUniTable(u"SELECT id, n, name AS Nazwa FROM t ORDER BY id"_qs);
    EXPECT_FALSE(live->FromCache());
    EXPECT_EQ(live->GetColumnName(2), u"Nazwa"_qs);
}

TEST_F(DatabaseTest, QueryCacheIsDroppedByAnyChange)
{
    MakeNumbers(2);
    db->ExecSQL(u"CREATE TABLE tx_mru (id INTEGER PRIMARY KEY, f TEXT)"_qs);
    db->ExecSQL(u"INSERT INTO tx_mru (f) VALUES ('a.txt')"_qs);
    auto held = db->GetUniTable(u"SELECT * FROM tx_mru ORDER BY id"_qs, 0, 0, true);
    // The semicolon makes this a different text, so it gets an entry of its own.
    auto semi = db->GetUniTable(u"SELECT * FROM tx_mru;"_qs, 0, 0, true);
    auto other = db->GetUniTable(u"SELECT count(*) FROM t"_qs, 0, 0, true);
    EXPECT_EQ(db->QueriesCache().Count(), 3);

    // The count query reads only t, yet a change to tx_mru drops it as well: the whole cache goes,
    // not just one table's entries.
    db->ExecSQL(u"UPDATE tx_mru SET f='b.txt'"_qs);
    EXPECT_EQ(db->QueriesCache().Count(), 0);
    // A cursor keeps reading the rows it had.
    EXPECT_EQ(held->GetFields(1), u"a.txt"_qs);
    auto again = db->GetUniTable(u"SELECT * FROM tx_mru ORDER BY id"_qs, 0, 0, true);
    EXPECT_FALSE(again->FromCache());
    EXPECT_EQ(again->GetFields(1), u"b.txt"_qs);
    EXPECT_NE(again->CacheID(), held->CacheID());

    // Inline changes and rollbacks drop it too.
    db->GetUniTable(u"SELECT * FROM t"_qs, 0, 0, true);
    db->ExecSQLInline(u"DELETE FROM t WHERE n=2"_qs);
    EXPECT_EQ(db->QueriesCache().Count(), 0);
    db->BeginTransaction();
    db->ExecSQL(u"DELETE FROM t"_qs);
    // Caches the empty table seen inside the transaction. If Rollback kept this entry, the last
    // line would read 0 rows instead of the 1 left after the inline delete.
    db->GetUniTable(u"SELECT * FROM t"_qs, 0, 0, true);
    db->Rollback();
    EXPECT_EQ(db->QueriesCache().Count(), 0);
    EXPECT_EQ(db->GetUniTable(u"SELECT * FROM t"_qs, 0, 0, true)->RowCount(), 1u);
}

TEST_F(DatabaseTest, QueryCacheEntriesByIdAndTable)
{
    MakeNumbers(2);
    auto a = db->GetUniTable(u"SELECT n FROM t"_qs, 0, 0, true);
    auto b = db->GetUniTable(u"SELECT name FROM t"_qs, 0, 0, true);
    EXPECT_GT(b->CacheID(), a->CacheID());
    db->ClearCachedQuery(a->CacheID());
    EXPECT_EQ(db->QueriesCache().Count(), 1);
    EXPECT_EQ(db->QueriesCache().FindQuery(u"select NAME from t"_qs)->ID(), b->CacheID());
    // An ID of -1 clears every entry.
    db->ClearCachedQuery(-1);
    EXPECT_EQ(db->QueriesCache().Count(), 0);

    EXPECT_EQ(TLumQueriesCache::TableOf(u"SELECT * FROM Tx_Mru ORDER BY id"_qs), u"tx_mru"_qs);
    EXPECT_EQ(TLumQueriesCache::TableOf(u"SELECT * FROM tx_mru;"_qs), u"tx_mru;"_qs);
    EXPECT_EQ(TLumQueriesCache::TableOf(u"SELECT 1"_qs), QString());
    db->GetUniTable(u"SELECT * FROM t"_qs, 0, 0, true);
    // The replace builds SELECT * FROM t WHERE 1, a second entry for table t; clearing T must drop
    // both.
    db->GetUniTable(u"SELECT * FROM x"_qs.replace(u"x"_qs, u"t WHERE 1"_qs), 0, 0, true);
    db->QueriesCache().ClearCacheTable(u"T"_qs);
    EXPECT_EQ(db->QueriesCache().Count(), 0);
}

TEST_F(DatabaseTest, QueryCacheCursorOffTheRowsReadsEmpty)
{
    MakeNumbers(2);
    auto c = db->GetUniTable(u"SELECT n, 1 AS N, 2 AS n FROM t ORDER BY n"_qs, 0, 0, true);
    // Columns of one name stay apart; by name the first answers.
    EXPECT_EQ(c->ColCount(), 3u);
    EXPECT_EQ(c->GetFields(1), u"1"_qs);
    EXPECT_EQ(c->GetFields(2), u"2"_qs);
    // On this row the first two columns hold 1 and the third 2, so the answer shows the last
    // duplicate did not win.
    EXPECT_EQ(c->GetFieldByName(u"N"_qs), u"1"_qs);
    // Next returns true only once it has left the rows: false on reaching row 2, true after it.
    // Previous mirrors this at the front.
    EXPECT_FALSE(c->Next());
    EXPECT_TRUE(c->Next());
    EXPECT_TRUE(c->Eof());
    EXPECT_TRUE(c->GetFields(0).isEmpty());
    EXPECT_FALSE(c->MoveLast());
    EXPECT_EQ(c->GetFields(0), u"2"_qs);
    EXPECT_FALSE(c->Previous());
    EXPECT_TRUE(c->Previous());  // before the first row
    EXPECT_TRUE(c->GetFields(0).isEmpty());
    EXPECT_TRUE(c->GetFieldByName(u"brak"_qs).isEmpty());
    EXPECT_DOUBLE_EQ(c->GetFloatFieldByName(u"brak"_qs), 0);
    EXPECT_EQ(c->FieldAsStream(0), nullptr);
    // An index past the last column raises, even with the cursor off the rows, while an unknown
    // name just reads as empty or 0.
    EXPECT_THROW(c->GetFields(3), EListError);
}
