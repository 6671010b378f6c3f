// The SQL Server dump as statement text: what the writer makes of given catalogue
// answers, and that the restore splits it back into the statements it wrote. No server
// is needed; DumpRoundTrip/SqlServer runs the same writer against one when named.

#include "storage/database/LumDump.h"
#include "storage/database/LumDatabaseError.h"
#include "storage/database/LumDumpMssql.h"

#include <gtest/gtest.h>

using namespace LumDumpMssql;

namespace {

// The catalogue's answers handed over as they are, remembering the row queries asked.
class FixedCatalogue : public TCatalogue {
public:
    QList<TTable> tables;
    QHash<QString, QList<QVariantList>> rows;
    QStringList queries;

    QList<TTable> Tables(const QStringList& only) override
    {
        QList<TTable> out;
        for (const TTable& t : tables)
            if (only.isEmpty() || only.contains(t.name, Qt::CaseInsensitive))
                out << t;
        return out;
    }

    void Rows(const TTable& table, const QString& select,
              const std::function<void(const QVariantList&)>& row) override
    {
        queries << select;
        for (const QVariantList& r : rows.value(table.name))
            row(r);
    }
};

TColumn SqlServerColumn(const QString& name, const QString& type, int maxLength = 0, bool nullable = true)
{
    TColumn c;
    c.name = name;
    c.type = type;
    c.maxLength = maxLength;
    c.nullable = nullable;
    return c;
}

// One table with awkward names (a "]", a quote, a semicolon), an identity whose counter
// ran ahead of the rows, a primary and a unique key, a check, a filtered index, a foreign
// key to itself, columns the rows cannot carry (a row version, a computed one), and rows
// with NULL next to empty text and an empty BLOB, Polish text, dates to the last fraction;
// and an empty table whose counter has been used.
FixedCatalogue SqlServerFixture()
{
    FixedCatalogue f;
    TTable t;
    t.name = u"ta]b'la;x"_qs;
    TColumn id = SqlServerColumn(u"id"_qs, u"int"_qs, 4, false);
    id.identity = true;
    id.seed = u"1"_qs;
    id.increment = u"1"_qs;
    id.lastValue = u"7"_qs;
    TColumn text = SqlServerColumn(u"te]kst"_qs, u"nvarchar"_qs, 400);
    text.collation = u"Polish_CI_AS"_qs;
    TColumn amount = SqlServerColumn(u"kwota"_qs, u"decimal"_qs, 17);
    amount.precision = 30;
    amount.scale = 10;
    TColumn when = SqlServerColumn(u"kiedy"_qs, u"datetime2"_qs, 8);
    when.scale = 7;
    TColumn zone = SqlServerColumn(u"strefa"_qs, u"datetimeoffset"_qs, 10);
    zone.scale = 7;
    TColumn flag = SqlServerColumn(u"flaga"_qs, u"bit"_qs, 1, false);
    flag.defaultName = u"DF_flaga"_qs;
    flag.defaultDefinition = u"((0))"_qs;
    TColumn twice = SqlServerColumn(u"podwojone"_qs, u"int"_qs, 4);
    twice.computed = u"([id]*(2))"_qs;
    twice.persisted = true;
    t.columns = {id,
                 text,
                 SqlServerColumn(u"dane"_qs, u"varbinary"_qs, -1),
                 when,
                 SqlServerColumn(u"dzien"_qs, u"date"_qs, 3),
                 zone,
                 amount,
                 SqlServerColumn(u"ile"_qs, u"float"_qs, 8),
                 flag,
                 SqlServerColumn(u"rodzic"_qs, u"int"_qs, 4),
                 SqlServerColumn(u"wersja"_qs, u"timestamp"_qs, 8, false),
                 twice};
    t.keys = {TKey{u"PK_tabela"_qs, true, true, {{u"id"_qs, false}}},
              TKey{u"UQ_te]kst"_qs, false, false, {{u"te]kst"_qs, false}}}};
    t.checks = {TCheck{u"CK_kwota"_qs, u"([kwota]>=(0))"_qs}};
    t.indexes = {TIndex{u"i'dx"_qs, false, false, {{u"kiedy"_qs, true}}, {u"dzien"_qs}, u"([kiedy] IS NOT NULL)"_qs}};
    t.foreign = {TForeignKey{u"FK_rodzic"_qs, {u"rodzic"_qs}, t.name, {u"id"_qs}, u"NO_ACTION"_qs, u"NO_ACTION"_qs}};
    f.tables << t;
    f.rows[t.name] = {
        {1, u"Zażółć 'cytat' \"i\" back\\slash; -- nie komentarz\nnowa linia"_qs, QByteArray("\0\x01\xff'\\", 5),
         u"2026-12-18 10:20:30.1234567"_qs, u"2026-12-18"_qs, u"2026-12-18 10:20:30.0000000 -05:00"_qs,
         u"12345678901234567890.0123456789"_qs, 1.25, true, QVariant()},
        {2, u""_qs, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), false, 1},
        {5, QVariant(), QByteArray(""), u"1999-01-02 03:04:05.0000000"_qs, u"1999-01-02"_qs, QVariant(),
         u"-0.5000000000"_qs, -0.5, false, 1},
    };

    TTable empty;
    empty.name = u"puste"_qs;
    TColumn key = SqlServerColumn(u"id"_qs, u"bigint"_qs, 8, false);
    key.identity = true;
    key.seed = u"5"_qs;
    key.increment = u"5"_qs;
    key.lastValue = u"15"_qs;
    empty.columns = {key, SqlServerColumn(u"opis"_qs, u"varchar"_qs, -1)};
    empty.keys = {TKey{u"PK_puste"_qs, true, false, {{u"id"_qs, false}}}};
    f.tables << empty;
    return f;
}

QStringList WrittenScript(FixedCatalogue& catalogue, const QStringList& only = {})
{
    QStringList lines;
    WriteScript(catalogue, only, [&](const QString& s) { lines << s; });
    return lines;
}

}  // namespace

TEST(DumpSqlServerScript, WritesTheTablesKeysIndexesAndRowsInTheDialect)
{
    FixedCatalogue catalogue = SqlServerFixture();
    const QStringList script = WrittenScript(catalogue);
    const QStringList expected{
        u"CREATE TABLE [ta]]b'la;x] (\n"
        "  [id] int IDENTITY(1, 1) NOT NULL,\n"
        "  [te]]kst] nvarchar(200) COLLATE Polish_CI_AS NULL,\n"
        "  [dane] varbinary(max) NULL,\n"
        "  [kiedy] datetime2(7) NULL,\n"
        "  [dzien] date NULL,\n"
        "  [strefa] datetimeoffset(7) NULL,\n"
        "  [kwota] decimal(30, 10) NULL,\n"
        "  [ile] float NULL,\n"
        "  [flaga] bit NOT NULL CONSTRAINT [DF_flaga] DEFAULT ((0)),\n"
        "  [rodzic] int NULL,\n"
        "  [wersja] timestamp NOT NULL,\n"
        "  [podwojone] AS ([id]*(2)) PERSISTED,\n"
        "  CONSTRAINT [PK_tabela] PRIMARY KEY CLUSTERED ([id] ASC),\n"
        "  CONSTRAINT [UQ_te]]kst] UNIQUE NONCLUSTERED ([te]]kst] ASC),\n"
        "  CONSTRAINT [CK_kwota] CHECK ([kwota]>=(0))\n"
        ");"_qs,
        u"SET IDENTITY_INSERT [ta]]b'la;x] ON;"_qs,
        u"INSERT INTO [ta]]b'la;x] ([id], [te]]kst], [dane], [kiedy], [dzien], [strefa], [kwota], [ile], [flaga], "
        "[rodzic]) VALUES (1, N'Zażółć ''cytat'' \"i\" back\\slash; -- nie komentarz\nnowa linia', 0x0001FF275C, "
        "CAST('20261218 10:20:30.1234567' as datetime2), CAST('20261218' as date), "
        "CAST('20261218 10:20:30.0000000 -05:00' as datetimeoffset), 12345678901234567890.0123456789, 1.25, 1, "
        "NULL);"_qs,
        u"INSERT INTO [ta]]b'la;x] ([id], [te]]kst], [dane], [kiedy], [dzien], [strefa], [kwota], [ile], [flaga], "
        "[rodzic]) VALUES (2, N'', NULL, NULL, NULL, NULL, NULL, NULL, 0, 1);"_qs,
        u"INSERT INTO [ta]]b'la;x] ([id], [te]]kst], [dane], [kiedy], [dzien], [strefa], [kwota], [ile], [flaga], "
        "[rodzic]) VALUES (5, NULL, 0x, CAST('19990102 03:04:05.0000000' as datetime2), CAST('19990102' as date), "
        "NULL, -0.5000000000, -0.5, 0, 1);"_qs,
        u"SET IDENTITY_INSERT [ta]]b'la;x] OFF;"_qs,
        // Rows were written: the next one drawn follows the value given.
        u"DBCC CHECKIDENT (N'[ta]]b''la;x]', RESEED, 7);"_qs,
        u"CREATE NONCLUSTERED INDEX [i'dx] ON [ta]]b'la;x] ([kiedy] DESC) INCLUDE ([dzien]) "
        "WHERE ([kiedy] IS NOT NULL);"_qs,
        u"CREATE TABLE [puste] (\n"
        "  [id] bigint IDENTITY(5, 5) NOT NULL,\n"
        "  [opis] varchar(max) NULL,\n"
        "  CONSTRAINT [PK_puste] PRIMARY KEY NONCLUSTERED ([id] ASC)\n"
        ");"_qs,
        // No row ever went into the restored table: the value given is the next one drawn.
        u"DBCC CHECKIDENT (N'[puste]', RESEED, 20);"_qs,
        u"ALTER TABLE [ta]]b'la;x] ADD CONSTRAINT [FK_rodzic] FOREIGN KEY ([rodzic]) REFERENCES [ta]]b'la;x] "
        "([id]);"_qs,
    };
    EXPECT_EQ(script.size(), expected.size());
    for (qsizetype i = 0; i < qMin(script.size(), expected.size()); ++i)
        EXPECT_EQ(script[i].toStdString(), expected[i].toStdString()) << "line " << i;

    // The rows are read with the server's own text of exact numbers and dates, in key order,
    // without the columns the server fills itself.
    EXPECT_EQ(catalogue.queries,
              QStringList({u"SELECT [id], CONVERT(nvarchar(max), [te]]kst]), CONVERT(varbinary(max), [dane]), "
                           "CONVERT(varchar(40), [kiedy], 121), CONVERT(varchar(40), [dzien], 121), "
                           "CONVERT(varchar(40), [strefa], 121), CONVERT(varchar(64), [kwota]), [ile], [flaga], "
                           "[rodzic] FROM [ta]]b'la;x] ORDER BY [id] ASC"_qs,
                           u"SELECT [id], CONVERT(nvarchar(max), [opis]) FROM [puste] ORDER BY [id] ASC"_qs}));

    // The restore finds exactly these statements again: no split inside a quoted name, a
    // text or a comment.
    QStringList statements;
    for (QString s : expected) {
        s.chop(1);
        statements << s;
    }
    const QString file = u"-- Kopia zapasowa bazy danych test (MSSQL)\n"_qs + script.join(u'\n') + u'\n';
    EXPECT_EQ(TLumDump::SplitScript(file, LumSql::TEngine::MSSQL), statements);
}

TEST(DumpSqlServerScript, NamedTablesOnlyAndTypesItCannotWriteBackRaise)
{
    FixedCatalogue catalogue = SqlServerFixture();
    const QStringList only = WrittenScript(catalogue, {u"PUSTE"_qs});
    ASSERT_EQ(only.size(), 2);
    EXPECT_TRUE(only.first().startsWith(u"CREATE TABLE [puste]"_qs));

    // A value of any type could come back as another: refused before a line is written.
    catalogue.tables[1].columns << SqlServerColumn(u"cokolwiek"_qs, u"sql_variant"_qs, 8016);
    QStringList lines;
    try {
        WriteScript(catalogue, {u"puste"_qs}, [&](const QString& s) { lines << s; });
        ADD_FAILURE() << "a sql_variant column was written";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(u"cokolwiek"_qs)) << e.what();
        EXPECT_TRUE(e.Message().contains(u"sql_variant"_qs)) << e.what();
    }
    EXPECT_TRUE(lines.isEmpty());
}

// Texts the server would read otherwise: a backslash before a line break joins the lines,
// a NUL cannot stand inside the statement; a join of short texts is cut at 4000.
TEST(DumpSqlServerScript, TextLiteralsReadBackAsTheText)
{
    const struct {
        QString text;
        QString literal;
    } cases[] = {
        {u""_qs, u"N''"_qs},
        {u"it's"_qs, u"N'it''s'"_qs},
        {u"\\"_qs, u"N'\\'"_qs},
        {u"Zażółć 😀"_qs, u"N'Zażółć 😀'"_qs},
        {u"a\\\nb"_qs, u"CAST(N'a\\' AS nvarchar(max)) + N'\nb'"_qs},
        {u"a\\\r\nb"_qs, u"CAST(N'a\\' AS nvarchar(max)) + N'\r\nb'"_qs},
        {u"a\0b'"_qs, u"CAST(N'a' AS nvarchar(max)) + NCHAR(0) + N'b'''"_qs},
        {QString(1, QChar(0)), u"NCHAR(0)"_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextLiteral(c.text), c.literal) << c.text.toStdString();
}
