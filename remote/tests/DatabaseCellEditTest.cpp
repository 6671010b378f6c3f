// The database window's results as kept and edited: a result is editable only when its
// first column is the whole primary key of its one table, a write changes exactly the row
// shown (or none, and says so), rows are kept compactly, a running statement stops on
// Escape and changes tell how many rows they changed. All on SQLite files of the test's own.

#include "DatabaseWindowRig.h"

#include "document/Okno.h"
#include "editor/ecSyntMemo.h"
#include "storage/database/LumRowBlock.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>
#include <random>
#include <set>

namespace {

const QStringList kOrders = {
    QStringLiteral("CREATE TABLE orders (id INTEGER PRIMARY KEY, customer_id INTEGER, note TEXT)"),
    QStringLiteral("INSERT INTO orders VALUES (1, 3, 'first'), (2, 1, 'second'), (3, 2, 'third')"),
    QStringLiteral("CREATE TABLE loose (id INTEGER, note TEXT)"),
    QStringLiteral("INSERT INTO loose VALUES (1, 'a'), (1, 'b'), (2, 'c')"),
    QStringLiteral("CREATE TABLE pair (a INTEGER, b INTEGER, note TEXT, PRIMARY KEY (a, b))"),
    QStringLiteral("INSERT INTO pair VALUES (1, 1, 'x'), (1, 2, 'y')"),
    QStringLiteral("CREATE VIEW v AS SELECT id, note FROM orders"),
    QStringLiteral("CREATE TABLE textkey (code TEXT PRIMARY KEY, note TEXT)"),
    QStringLiteral("INSERT INTO textkey VALUES ('A-1', 'p'), ('B-2', 'q')"),
};

// Every row of a table as text, for comparing the database before and after.
QStringList Rows(TLumDatabase& db, const QString& sql)
{
    QStringList out;
    auto t = db.GetTable(sql);
    while (t && !t->Eof()) {
        QStringList row;
        for (quint32 c = 0; c < t->ColCount(); ++c)
            row << t->GetFields(c);
        out << row.join(u'|');
        t->Next();
    }
    return out;
}

QString ErrorsText(const DatabaseWindowRig& r) { return r.Errors().join(u'\n'); }

}  // namespace

TEST(CellEditKey, OnlyAFirstColumnThatIsTheTablesWholeKeyMakesAResultEditable)
{
    DatabaseWindowRig r;
    r.ConnectSqlite(r.MakeDatabase(kOrders));
    const struct {
        const char* sql;
        bool editable;
        const char* reason;
    } cases[] = {
        {"SELECT customer_id AS id, note FROM orders WHERE id = 1", false, "kluczem"},
        {"SELECT id, note FROM loose", false, "kluczem"},
        {"SELECT a, note FROM pair", false, "kluczem"},
        {"SELECT id, note FROM v", false, "nie pochodzi z tabeli v"},
        {"SELECT orders.id, loose.note FROM orders JOIN loose ON loose.id = orders.id", false, "jednej tabeli"},
        // The engine names the first part's columns for every row, yet the second part's
        // rows are no rows of that table.
        {"SELECT id, note FROM orders WHERE id = 1 UNION ALL SELECT customer_id, note FROM orders", false, "jednej tabeli"},
        {"SELECT id, upper(note) FROM orders", false, "wprost"},
        {"SELECT id, note FROM orders", true, ""},
        {"SELECT id AS nr, note AS uwagi FROM orders", true, ""},
        {"SELECT rowid, note FROM loose", true, ""},
        {"SELECT code, note FROM textkey", true, ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(r.Run(QString::fromUtf8(c.sql))) << c.sql;
        DatabaseRowsModel* rows = r.w().Rows();
        ASSERT_TRUE(rows) << c.sql << r.results.error.toStdString();
        EXPECT_EQ(!r.results.table.isEmpty(), c.editable) << c.sql;
        EXPECT_EQ(rows->ColumnEditable(1), c.editable) << c.sql;
        if (!c.editable) {
            EXPECT_TRUE(r.LastStatus().contains(QStringLiteral("tylko do odczytu: "))) << r.LastStatus().toStdString();
            EXPECT_TRUE(r.LastStatus().contains(QString::fromUtf8(c.reason))) << c.sql << " " << r.LastStatus().toStdString();
        } else {
            EXPECT_FALSE(r.LastStatus().contains(QStringLiteral("tylko do odczytu"))) << r.LastStatus().toStdString();
        }
    }
}

TEST(CellEditKey, AnAliasNamedIdNeverWritesAnotherRow)
{
    DatabaseWindowRig r;
    r.ConnectSqlite(r.MakeDatabase(kOrders));
    TLumDatabase& db = *r.w().LumDB();
    const QStringList before = Rows(db, QStringLiteral("SELECT * FROM orders ORDER BY id"));
    // Order 1's note, shown beside its customer's number under the heading "id".
    ASSERT_TRUE(r.Run(QStringLiteral("SELECT customer_id AS id, note FROM orders WHERE id = 1")));
    ASSERT_EQ(r.results.RowCount(), 1);
    EXPECT_FALSE(r.w().ZapiszKomorke(0, 1, QStringLiteral("changed")));
    EXPECT_TRUE(ErrorsText(r).contains(QStringLiteral("tylko do odczytu"))) << ErrorsText(r).toStdString();
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT * FROM orders ORDER BY id")), before);
}

TEST(CellEditKey, AnEditWritesTheColumnItComesFromInExactlyTheRowShown)
{
    DatabaseWindowRig r;
    r.ConnectSqlite(r.MakeDatabase(kOrders));
    TLumDatabase& db = *r.w().LumDB();
    ASSERT_TRUE(r.Run(QStringLiteral("SELECT id AS nr, note AS uwagi FROM orders ORDER BY id")));
    const QString hostile = QStringLiteral("x'; DROP TABLE orders; --");
    EXPECT_TRUE(r.w().ZapiszKomorke(1, 1, hostile)) << ErrorsText(r).toStdString();
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT * FROM orders ORDER BY id")),
              (QStringList{QStringLiteral("1|3|first"), QStringLiteral("2|1|") + hostile, QStringLiteral("3|2|third")}));
    EXPECT_EQ(r.w().Rows()->Text(1, 1), hostile);

    // A table without a key of its own is edited by its row id: the twin row stays.
    ASSERT_TRUE(r.Run(QStringLiteral("SELECT rowid, note FROM loose ORDER BY rowid")));
    EXPECT_TRUE(r.w().ZapiszKomorke(1, 1, QStringLiteral("bb"))) << ErrorsText(r).toStdString();
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT id, note FROM loose ORDER BY rowid")),
              (QStringList{QStringLiteral("1|a"), QStringLiteral("1|bb"), QStringLiteral("2|c")}));

    // A text key is bound as text.
    ASSERT_TRUE(r.Run(QStringLiteral("SELECT code, note FROM textkey ORDER BY code")));
    EXPECT_TRUE(r.w().ZapiszKomorke(1, 1, QStringLiteral("qq"))) << ErrorsText(r).toStdString();
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT * FROM textkey ORDER BY code")),
              (QStringList{QStringLiteral("A-1|p"), QStringLiteral("B-2|qq")}));
}

TEST(CellEditConflict, ARowChangedOrDeletedMeanwhileIsNotWrittenAndTheCellShowsTheDatabase)
{
    DatabaseWindowRig r;
    const QString path = r.MakeDatabase(kOrders);
    r.ConnectSqlite(path);
    TLumDatabase& db = *r.w().LumDB();
    ASSERT_TRUE(r.Run(QStringLiteral("SELECT id, note FROM orders ORDER BY id")));
    auto other = TLumDatabase::CreateSQLite(path, QString());
    other->ExecSQLInline(QStringLiteral("UPDATE orders SET note = 'someone else' WHERE id = 2"));
    other->ExecSQLInline(QStringLiteral("DELETE FROM orders WHERE id = 3"));

    EXPECT_FALSE(r.w().ZapiszKomorke(1, 1, QStringLiteral("mine")));
    EXPECT_TRUE(ErrorsText(r).contains(QStringLiteral("zmieniony przez kogoś innego"))) << ErrorsText(r).toStdString();
    EXPECT_EQ(r.w().Rows()->Text(1, 1), QStringLiteral("someone else"));
    EXPECT_FALSE(r.w().ZapiszKomorke(2, 1, QStringLiteral("mine")));
    EXPECT_TRUE(ErrorsText(r).contains(QStringLiteral("usunięty"))) << ErrorsText(r).toStdString();
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT * FROM orders ORDER BY id")),
              (QStringList{QStringLiteral("1|3|first"), QStringLiteral("2|1|someone else")}));
    // The value the database now holds is the old value of the next edit.
    EXPECT_TRUE(r.w().ZapiszKomorke(1, 1, QStringLiteral("mine"))) << ErrorsText(r).toStdString();
    EXPECT_EQ(db.GetValue(QStringLiteral("SELECT note FROM orders WHERE id = 2"), {}), QStringLiteral("mine"));
}

TEST(CellEditConflict, NullsAndBytesThatAreNoTextAreComparedAsStored)
{
    DatabaseWindowRig r;
    const QString path = r.MakeDatabase(kOrders);
    {
        auto db = TLumDatabase::CreateSQLite(path, QString());
        db->ExecSQLInline(QStringLiteral("INSERT INTO orders VALUES (4, 4, NULL), (5, 5, CAST(X'6100620AFF' AS TEXT))"));
    }
    r.ConnectSqlite(path);
    TLumDatabase& db = *r.w().LumDB();
    ASSERT_TRUE(r.Run(QStringLiteral("SELECT id, note FROM orders WHERE id >= 4 ORDER BY id")));
    DatabaseRowsModel* rows = r.w().Rows();
    ASSERT_TRUE(rows);
    EXPECT_TRUE(rows->Cell(0, 1).IsNull());
    // NUL stays a character, the stray byte shows as a replacement character.
    EXPECT_EQ(rows->Text(1, 1), QString(QStringLiteral("a")) + QChar(0) + QStringLiteral("b\n") + QChar(0xFFFD));
    EXPECT_TRUE(r.w().ZapiszKomorke(0, 1, QStringLiteral("was null"))) << ErrorsText(r).toStdString();
    EXPECT_EQ(db.GetValue(QStringLiteral("SELECT note FROM orders WHERE id = 4"), {}), QStringLiteral("was null"));
    // Its text as shown is not what is stored: never written over.
    EXPECT_FALSE(r.w().ZapiszKomorke(1, 1, QStringLiteral("x")));
    EXPECT_TRUE(ErrorsText(r).contains(QStringLiteral("nie da się porównać"))) << ErrorsText(r).toStdString();
    EXPECT_EQ(db.GetValue(QStringLiteral("SELECT hex(note) FROM orders WHERE id = 5"), {}), QStringLiteral("6100620AFF"));
}

TEST(RowsModelCompact, CellsKeepTheEnginesValuesAcrossTheRowIndex)
{
    TLumRowBlock block(3);
    const qint64 numbers[] = {0, -1, 127, 128, -128, -129, 32767, 1 << 23, qint64(1) << 40,
                              std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    const QByteArray longText(300, 'z');
    const QByteArray nul("a\0b", 3);
    for (int row = 0; row < 40; ++row) {
        block.AddInteger(numbers[row % std::size(numbers)]);
        switch (row % 5) {
        case 0: block.AddText(QByteArray()); break;
        case 1: block.AddText(longText); break;
        case 2: block.AddNull(row % 2 == 0); break;
        case 3: block.AddBytes(nul); break;
        default: block.AddReal(row + 0.25); break;
        }
        if (row % 3 == 0)
            block.AddText(QByteArray(223, 'y'));
        block.EndRow();  // short rows end in NULLs
    }
    ASSERT_EQ(block.RowCount(), 40);
    for (int row = 0; row < 40; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(block.Cell(row, 0).kind, TLumCellKind::Integer);
        EXPECT_EQ(block.Cell(row, 0).integer, numbers[row % std::size(numbers)]);
        const TLumCell c = block.Cell(row, 1);
        switch (row % 5) {
        case 0: EXPECT_EQ(c.kind, TLumCellKind::Text); EXPECT_TRUE(c.bytes.isEmpty()); break;
        case 1: EXPECT_EQ(c.bytes, longText); break;
        case 2: EXPECT_EQ(c.Text(), row % 2 == 0 ? QStringLiteral("0") : QString()); EXPECT_TRUE(c.IsNull()); break;
        case 3: EXPECT_EQ(c.kind, TLumCellKind::Bytes); EXPECT_EQ(c.bytes, nul); break;
        default: EXPECT_EQ(c.real, row + 0.25); break;
        }
        if (row % 3 == 0)
            EXPECT_EQ(block.Cell(row, 2).bytes.size(), 223);
        else
            EXPECT_TRUE(block.Cell(row, 2).IsNull());
        const TLumCell again = TLumRowBlock::Decode(TLumRowBlock::Encode(c));
        EXPECT_EQ(again.Text(), c.Text());
    }
}

TEST(RowsModelCompact, FiveShortColumnsCostFewerThanSixtyBytesARow)
{
    TLumRowBlock block(5);
    const int n = 50000;
    for (int i = 1; i <= n; ++i) {
        block.AddInteger(i);
        block.AddInteger(i * 7);
        block.AddInteger(i % 1000);
        block.AddText(QStringLiteral("nazwa %1").arg(i, 14, 10, QLatin1Char('0')).toUtf8());
        block.AddText(QStringLiteral("miasto %1").arg(i, 13, 10, QLatin1Char('0')).toUtf8());
        block.EndRow();
    }
    block.Squeeze();
    EXPECT_LT(block.ByteSize(), qsizetype(60) * n);
    EXPECT_EQ(block.Cell(n - 1, 3).Text(), QStringLiteral("nazwa 00000000050000"));
}

TEST(RowsModelCompact, TextsSharedWithTheRowBeforeReadBackWholeFromAnyRow)
{
    // Texts of a column that begin alike, repeat, grow past what is shared, hold NUL and
    // invalid UTF-8 bytes, with other kinds between them; each row read on its own (from its
    // noted row onwards) and after an edited copy, compared with what was added.
    const QByteArray stem = QByteArray("nazwisko \0\xff\xc4", 13);
    const QByteArray huge(3000, 'h');
    std::mt19937 random(1833);
    const int rows = 2000;
    std::vector<std::vector<TLumCell>> added(rows);
    std::vector<QByteArray> texts;  // owns the bytes the added cells point to
    texts.reserve(rows * 3);
    TLumRowBlock block(3);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < 3; ++column) {
            TLumCell c;
            const int pick = static_cast<int>(random() % 12);
            if (pick == 0) {
                c.kind = TLumCellKind::Null;
            } else if (pick == 1) {
                c.kind = TLumCellKind::Integer;
                c.integer = row;
            } else if (pick == 2) {
                c.kind = TLumCellKind::Bytes;
                texts.push_back(stem);
                c.bytes = texts.back();
            } else {
                c.kind = TLumCellKind::Text;
                QByteArray t;
                switch (pick) {
                case 3: t = stem + QByteArray::number(row / 3); break;           // repeats in runs
                case 4: t = stem.left(static_cast<int>(random() % 14)); break;  // a piece of the one before
                case 5: t = huge.left(200 + static_cast<int>(random() % 100)); break;  // around the longest shared
                case 6: t = huge; break;
                case 7: t = QByteArray(); break;
                default: t = stem + QByteArray::number(row * 7919 % 100003); break;
                }
                texts.push_back(t);
                c.bytes = texts.back();
            }
            block.AddCell(c);
            added[row].push_back(c);
        }
        block.EndRow();
        if (row == rows / 2)
            block.Squeeze();  // rows may follow a squeeze
    }
    block.Squeeze();
    ASSERT_EQ(block.RowCount(), rows);
    std::vector<int> order(rows);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), random);
    for (int row : order)
        for (int column = 0; column < 3; ++column) {
            const TLumCell& want = added[row][column];
            const TLumCell got = block.Cell(row, column);
            ASSERT_EQ(got.kind, want.kind) << row << " " << column;
            ASSERT_EQ(got.integer, want.integer) << row << " " << column;
            ASSERT_TRUE(got.bytes == want.bytes) << row << " " << column << ": " << got.bytes.size();
            const TLumCell copy = got;  // a copy keeps the text it was put together from
            const TLumCell again = TLumRowBlock::Decode(TLumRowBlock::Encode(copy));
            ASSERT_TRUE(again.bytes == want.bytes) << row << " " << column;
        }
}

TEST(RowsModelCompact, RepeatedAndNumberedTextsCostLittleMoreThanTheirChanges)
{
    const struct {
        const char* what;
        std::function<QByteArray(int)> text;
        qsizetype maxBytesARow;
    } cases[] = {
        {"one value over and over", [](int) { return QByteArray("zamówienie wysłane"); }, 5},
        {"numbered codes", [](int i) { return QByteArray("FV/2026/") + QByteArray::number(100000 + i); }, 8},
        {"nothing alike", [](int i) { return QByteArray::number(i * 2654435761u, 36).rightJustified(8, 'x'); }, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TLumRowBlock block(1);
        const int n = 10000;
        for (int i = 0; i < n; ++i) {
            block.AddText(c.text(i));
            block.EndRow();
        }
        block.Squeeze();
        EXPECT_LE(block.ByteSize(), c.maxBytesARow * n);
        for (int i : {0, 1, 15, 16, 17, n - 1})
            EXPECT_EQ(block.Cell(i, 0).bytes, c.text(i)) << i;
    }
}

TEST(RowsModelCompact, AViewIsToldOfRowsInStepsAndASearchFindsWhatAFullOneFinds)
{
    // 10 000 rows in blocks of uneven size: an id and a text repeating every 1000 rows.
    const auto fill = [](DatabaseRowsModel& model) {
        int id = 0;
        for (int size : {300, 3700, 6000}) {
            auto block = std::make_shared<TLumRowBlock>(2);
            for (int i = 0; i < size; ++i, ++id) {
                block->AddInteger(id);
                block->AddText(QByteArray("k") + QByteArray::number(id % 1000));
                block->EndRow();
            }
            model.AppendBlock(block);
        }
    };
    const QStringList headers{QStringLiteral("id"), QStringLiteral("k")};
    {
        // Rows told while a view asks for more as it hears of them stay in step; the tester
        // asks at every change.
        DatabaseRowsModel checked(headers);
        QAbstractItemModelTester tester(&checked, QAbstractItemModelTester::FailureReportingMode::Fatal);
        fill(checked);
        checked.SetReading(false);
        EXPECT_EQ(checked.rowCount(), 10000);
    }
    DatabaseRowsModel stepped(headers);
    fill(stepped);
    EXPECT_EQ(stepped.RowCount(), 10000);
    EXPECT_EQ(stepped.rowCount(), DatabaseRowsModel::FetchStep);
    // While rows still arrive the view may always ask; once all are told it stops.
    std::vector<int> told;
    while (stepped.canFetchMore({}) && stepped.rowCount() < 10000) {
        stepped.fetchMore({});
        told.push_back(stepped.rowCount());
    }
    EXPECT_EQ(told, (std::vector<int>{2048, 4096, 8192, 10000}));
    EXPECT_TRUE(stepped.canFetchMore({}));
    stepped.fetchMore({});
    // A view that asked ahead of the rows is told of the next ones as they arrive.
    auto late = std::make_shared<TLumRowBlock>(2);
    late->AddInteger(10000);
    late->AddText("k0");
    late->EndRow();
    stepped.AppendBlock(late);
    EXPECT_EQ(stepped.rowCount(), 10001);
    stepped.SetReading(false);
    EXPECT_FALSE(stepped.canFetchMore({}));

    DatabaseRowsModel whole(headers);
    fill(whole);
    whole.FetchAll();
    ASSERT_EQ(whole.rowCount(), 10000);
    const auto startsWrap = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap);
    const struct {
        int start;
        const char* value;
        int hits;
        Qt::MatchFlags flags;
        int toldAtMost;  // a hit near the start tells the view of few rows
    } cases[] = {
        {0, "k5", 1, startsWrap, DatabaseRowsModel::FetchStep},
        {0, "k999", -1, Qt::MatchExactly, 10000},
        {200, "k150", 3, Qt::MatchExactly, 4096},
        {9500, "k100", 1, Qt::MatchExactly, 10000},  // nothing after the start, no wrapping
        {9500, "k100", 2, Qt::MatchFlags(Qt::MatchExactly | Qt::MatchWrap), 10000},
        {3000, "k7", 4, startsWrap, 4096},
        {0, "none", 1, startsWrap, 10000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " from " + std::to_string(c.start));
        DatabaseRowsModel model(headers);
        fill(model);
        // The search starts where the view's current row is: the view knows that row.
        while (model.rowCount() <= c.start)
            model.fetchMore({});
        const QVariant value(QString::fromUtf8(c.value));
        const auto rowsOf = [](const QModelIndexList& found) {
            std::vector<int> out;
            for (const QModelIndex& i : found)
                out.push_back(i.row() * 10 + i.column());
            return out;
        };
        const QModelIndexList got = model.match(model.index(c.start, 1), Qt::DisplayRole, value, c.hits, c.flags);
        EXPECT_EQ(rowsOf(got), rowsOf(whole.match(whole.index(c.start, 1), Qt::DisplayRole, value, c.hits, c.flags)));
        EXPECT_LE(model.rowCount(), c.toldAtMost);
        for (const QModelIndex& i : got)
            EXPECT_LT(i.row(), model.rowCount());
    }
}

// A big result on the grid as the window shows it: its first paint, and a paint after every
// row was told (Ctrl+End), read the cells on screen and nothing more: no row is measured and
// no row number is asked for, however many rows the grid knows.
TEST(RowsModelCompact, TheGridsPaintsOfAMillionRowsReadOnlyTheRowsOnScreen)
{
    struct Counting : DatabaseRowsModel {
        using DatabaseRowsModel::DatabaseRowsModel;
        mutable std::set<int> rows;
        mutable int cells = 0;
        mutable int rowNumbers = 0;
        QVariant data(const QModelIndex& index, int role) const override
        {
            ++cells;
            rows.insert(index.row());
            return DatabaseRowsModel::data(index, role);
        }
        QVariant headerData(int section, Qt::Orientation orientation, int role) const override
        {
            rowNumbers += orientation == Qt::Vertical;
            return DatabaseRowsModel::headerData(section, orientation, role);
        }
        void Forget()
        {
            rows.clear();
            cells = rowNumbers = 0;
        }
    };
    // Rows in blocks as the worker hands them: a small first one, then large ones.
    const auto block = [](int from, int count) {
        auto b = std::make_shared<TLumRowBlock>(3);
        for (int i = from; i < from + count; ++i) {
            b->AddInteger(i + 1);
            b->AddInteger(i % 1000);
            b->AddText(QByteArray("miasto-") + QByteArray::number(i + 1));
            b->EndRow();
        }
        b->Squeeze();
        return b;
    };
    constexpr int n = 1000000;
    const QStringList headers{QStringLiteral("id"), QStringLiteral("b"), QStringLiteral("s")};
    QTableView grid;
    grid.resize(600, 400);
    DatabaseRowsModel empty(headers);
    ShowRowsInGrid(grid, empty);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    Counting rows(headers);
    rows.AppendBlock(block(0, 200));
    ShowRowsInGrid(grid, rows);
    grid.viewport()->repaint();
    const int onScreen = grid.viewport()->height() / grid.verticalHeader()->defaultSectionSize() + 1;
    const auto expectOnly = [&](int first, const char* when) {
        SCOPED_TRACE(when);
        ASSERT_FALSE(rows.rows.empty());
        EXPECT_GE(*rows.rows.begin(), first);
        EXPECT_LT(*rows.rows.rbegin(), first + onScreen);
        // A few roles for each cell shown.
        EXPECT_LE(rows.cells, onScreen * 3 * 10);
        EXPECT_EQ(rows.rowNumbers, 0);
    };
    expectOnly(0, "first paint");

    for (int at = 200; at < n; at += 16384)
        rows.AppendBlock(block(at, std::min(16384, n - at)));
    rows.SetReading(false);
    QCoreApplication::processEvents();
    rows.FetchAll();
    QCoreApplication::processEvents();
    ASSERT_EQ(rows.rowCount(), n);
    rows.Forget();
    grid.scrollToBottom();
    grid.viewport()->repaint();
    expectOnly(n - onScreen, "every row told, at the end");
    EXPECT_EQ(rows.index(n - 1, 2).data().toString(), QStringLiteral("miasto-1000000"));
}

TEST(RowsModelCompact, TheGridGetsTheCursorsTextsAndAShortenedHugeCell)
{
    DatabaseWindowRig r;
    const QString path = r.MakeDatabase({QStringLiteral("CREATE TABLE big (id INTEGER PRIMARY KEY, f REAL, v BLOB)")});
    {
        auto db = TLumDatabase::CreateSQLite(path, QString());
        db->ExecSQL(QStringLiteral("INSERT INTO big VALUES (1, 1e20, ?)"), {QByteArray(10 * 1024 * 1024, 'b')});
        db->ExecSQL(QStringLiteral("INSERT INTO big VALUES (2, NULL, NULL)"));
    }
    r.ConnectSqlite(path);
    ASSERT_TRUE(r.Run(QStringLiteral("SELECT * FROM big ORDER BY id")));
    DatabaseRowsModel* rows = r.w().Rows();
    ASSERT_TRUE(rows);
    auto whole = r.w().LumDB()->GetTable(QStringLiteral("SELECT id, f FROM big ORDER BY id"));
    for (int row = 0; row < 2; ++row, whole->Next())
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(rows->Text(row, c), whole->GetFields(static_cast<quint32>(c))) << row << " " << c;
    const QString shown = rows->data(rows->index(0, 2)).toString();
    EXPECT_EQ(shown.size(), DatabaseRowsModel::ShownChars + 1);
    EXPECT_EQ(rows->data(rows->index(0, 2), Qt::EditRole).toString().size(), 10 * 1024 * 1024);
}

TEST(RowsModelCompact, FiveMillionRowsStoppedWithEscapeKeepTheRowsShownCompactAndReadOnly)
{
    DatabaseWindowRig r;
    r.ConnectSqlite(r.MakeDatabase(kOrders));
    r.w().show();
    // Five short columns of five million rows, made by the engine as they are read.
    r.w().fEdit->Edytor->SetText(QStringLiteral(
        "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 5000000) "
        "SELECT i, i * 7, i % 1000, printf('nazwa %014d', i), printf('miasto %013d', i) FROM c"));
    QTest::keyClick(r.w().fEdit->Edytor, Qt::Key_F9);
    ASSERT_TRUE(r.w().Running());
    ASSERT_TRUE(QTest::qWaitFor([&r] { return r.w().Rows() && r.w().Rows()->RowCount() >= 50000; }, 60000));
    EXPECT_TRUE(r.LastStatus().startsWith(QStringLiteral("Wczytywanie wierszy: "))) << r.LastStatus().toStdString();
    QTest::keyClick(r.w().fEdit->Edytor, Qt::Key_Escape);
    EXPECT_FALSE(r.w().Running());
    ASSERT_TRUE(r.WaitIdle(20000));
    QCoreApplication::processEvents();

    // The rows read stay, as many as the status says, and no block arrives after the stop.
    DatabaseRowsModel* rows = r.w().Rows();
    ASSERT_TRUE(rows);
    const int shown = rows->RowCount();
    EXPECT_LT(shown, 5000000);
    EXPECT_TRUE(r.LastStatus().startsWith(QStringLiteral("Przerwano: wczytano wierszy: ") + QString::number(shown) +
                                          QStringLiteral(" (Czas: ")))
        << r.LastStatus().toStdString() << " / " << shown;
    EXPECT_EQ(rows->Text(shown - 1, 0), QString::number(shown));
    EXPECT_EQ(rows->Text(shown - 1, 4), QStringLiteral("miasto %1").arg(shown, 13, 10, QLatin1Char('0')));
    // Kept by the bytes of their values, not a text per cell.
    EXPECT_LT(rows->ByteSize(), qsizetype(60) * shown);
    // A cut result is never written back.
    EXPECT_FALSE(r.w().ZapiszKomorke(0, 1, QStringLiteral("1")));

    // The window serves the next statement at once.
    ASSERT_TRUE(r.Run(QStringLiteral("SELECT count(*) FROM orders")));
    EXPECT_EQ(r.w().Rows()->Text(0, 0), QStringLiteral("3"));
}

TEST(SqlCancel, EscapeInTheEditorStopsAStatementThatWouldNeverEnd)
{
    DatabaseWindowRig r;
    r.ConnectSqlite(r.MakeDatabase(kOrders));
    r.w().show();
    r.w().fEdit->Edytor->SetText(
        QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c) SELECT count(*) FROM c"));
    QTest::keyClick(r.w().fEdit->Edytor, Qt::Key_F9);
    ASSERT_TRUE(r.w().Running());
    EXPECT_EQ(r.w().btnWykonaj->text(), QStringLiteral("&Zatrzymaj [Esc]"));
    EXPECT_TRUE(r.LastStatus().startsWith(QStringLiteral("Trwa wykonywanie zapytania (Czas: "))) << r.LastStatus().toStdString();
    QTest::keyClick(r.w().fEdit->Edytor, Qt::Key_Escape);
    EXPECT_FALSE(r.w().Running());
    EXPECT_EQ(r.w().btnWykonaj->text(), QStringLiteral("&Wykonaj [F9]"));
    EXPECT_TRUE(r.LastStatus().startsWith(QStringLiteral("Zapytanie przerwane (Czas: "))) << r.LastStatus().toStdString();
    // The engine was told: its worker ends, and the connection serves the next statement.
    ASSERT_TRUE(r.WaitIdle(20000));
    ASSERT_TRUE(r.Run(QStringLiteral("SELECT count(*) FROM orders")));
    EXPECT_EQ(r.w().Rows()->Text(0, 0), QStringLiteral("3"));

    // The stop button does the same, and a new statement stops the one before.
    r.w().Wykonaj(r.w().fEdit->Edytor->Text());
    ASSERT_TRUE(r.w().Running());
    QTest::mouseClick(r.w().btnWykonaj, Qt::LeftButton);
    EXPECT_FALSE(r.w().Running());
    r.w().Wykonaj(r.w().fEdit->Edytor->Text());
    ASSERT_TRUE(r.Run(QStringLiteral("SELECT note FROM orders WHERE id = 2")));
    EXPECT_EQ(r.w().Rows()->Text(0, 0), QStringLiteral("second"));
}

TEST(SqlCancel, AStopBeforeTheStatementHasBegunIsNotLost)
{
    // A stop that reaches the engine before the worker has begun the statement must still
    // end it: a statement that would never end stops here every time.
    DatabaseWindowRig r;
    r.ConnectSqlite(r.MakeDatabase(kOrders));
    const QString forever =
        QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c) SELECT count(*) FROM c");
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        r.w().Wykonaj(forever);
        ASSERT_TRUE(r.w().Running());
        r.w().Zatrzymaj();
        ASSERT_TRUE(r.WaitIdle(10000));
    }
    ASSERT_TRUE(r.Run(QStringLiteral("SELECT count(*) FROM orders")));
    EXPECT_EQ(r.w().Rows()->Text(0, 0), QStringLiteral("3"));
}

TEST(RowsChanged, ChangesTellHowManyRowsTheyChanged)
{
    DatabaseWindowRig r;
    r.ConnectSqlite(r.MakeDatabase(kOrders));
    const struct {
        const char* sql;
        const char* status;
    } cases[] = {
        {"UPDATE orders SET note = 'n' WHERE id > 1", "^Zapytanie wykonano, zmienione wiersze: 2 \\(Czas: "},
        {"INSERT INTO orders (customer_id, note) VALUES (9, 'new')", "^Zapytanie wykonano, zmienione wiersze: 1 \\(Czas: "},
        {"DELETE FROM orders WHERE id > 100", "^Zapytanie wykonano, zmienione wiersze: 0 \\(Czas: "},
        {"CREATE TABLE t2 (a INT)", "^Zapytanie wykonano \\(Czas: "},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(r.Run(QString::fromUtf8(c.sql)));
        EXPECT_TRUE(QRegularExpression(QString::fromUtf8(c.status)).match(r.LastStatus()).hasMatch())
            << c.sql << ": " << r.LastStatus().toStdString();
    }
}
