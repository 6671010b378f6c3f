// The column lists of the structure cache on SQLite: whatever the CREATE text looked like,
// one query per table until the buffers are dropped.

#include "DatabaseFixture.h"

#include "storage/database/LumInsertUpdateRow.h"
#include "storage/database/LumTablesInfoCache.h"

class StructureCache : public DatabaseTest {
protected:
    std::pair<QStringList, QStringList> Info(const QString& table)
    {
        QStringList names, types;
        db->TableInfo(table, names, types);
        return {names, types};
    }

    int StructureQueries() const
    {
        int n = 0;
        for (const auto& l : log)
            n += l.text.contains(u"PRAGMA table_info"_qs) ? 1 : 0;
        return n;
    }
};

TEST_F(StructureCache, ProgramTableGivesIntKeyAndVarcharLength)
{
    db->CreateTable(u"tx_config"_qs, u"section;varchar;255;;0@value;varchar;250;;0@n;int"_qs);
    const auto [names, types] = Info(u"tx_config"_qs);
    EXPECT_EQ(names, (QStringList{u"id"_qs, u"section"_qs, u"value"_qs, u"n"_qs}));
    EXPECT_EQ(types, (QStringList{u"int"_qs, u"varchar(255)"_qs, u"varchar(250)"_qs, u"int"_qs}));
}

TEST_F(StructureCache, DoesNotDependOnHowTheTableWasWritten)
{
    db->ExecSQL(u"CREATE TABLE a (id INTEGER PRIMARY KEY,name VARCHAR(20),price DECIMAL(10,2),bare)"_qs);
    db->ExecSQL(u"CREATE TABLE b (\n  id INTEGER PRIMARY KEY,\n  name VARCHAR(20),  price DECIMAL( 10, 2 ) ,\n"
                u"  bare\n)"_qs);
    const auto a = Info(u"a"_qs);
    EXPECT_EQ(a.first, (QStringList{u"id"_qs, u"name"_qs, u"price"_qs, u"bare"_qs}));
    EXPECT_EQ(a.second, (QStringList{u"int"_qs, u"varchar(20)"_qs, u"decimal(10,2)"_qs, u"varchar"_qs}));
    const auto b = Info(u"b"_qs);
    EXPECT_EQ(b.first, a.first);
    EXPECT_EQ(b.second.mid(0, 2), a.second.mid(0, 2));
    EXPECT_EQ(b.second[3], u"varchar"_qs);
    EXPECT_TRUE(b.second[2].startsWith(u"decimal(10,"_qs));

    // Composite keys and quoted names: table constraints are no columns, quotes are no part of a name.
    db->ExecSQL(u"CREATE TABLE \"Ceny Produktów\" (\"Kod, Główny\" VARCHAR(10), `rok` INT, [uwagi] TEXT, "
                u"PRIMARY KEY(\"Kod, Główny\", rok), UNIQUE (rok, uwagi))"_qs);
    const auto q = Info(u"Ceny Produktów"_qs);
    EXPECT_EQ(q.first, (QStringList{u"kod, główny"_qs, u"rok"_qs, u"uwagi"_qs}));
    EXPECT_EQ(q.second, (QStringList{u"varchar(10)"_qs, u"int"_qs, u"text"_qs}));
    EXPECT_TRUE(db->FieldExists(u"KOD, GŁÓWNY"_qs, u"ceny produktów"_qs));
    EXPECT_FALSE(db->FieldExists(u"primary"_qs, u"Ceny Produktów"_qs));
}

TEST_F(StructureCache, IsReadOncePerTableUntilBuffersDrop)
{
    db->CreateTable(u"t"_qs, u"Name;varchar;30"_qs);
    log.clear();
    EXPECT_EQ(db->FieldType(u"NAME"_qs, u"t"_qs), u"varchar(30)"_qs);
    EXPECT_TRUE(db->FieldExists(u"name"_qs, u"T"_qs));
    EXPECT_FALSE(db->FieldExists(u"brak"_qs, u"t"_qs));
    Info(u"t"_qs);
    EXPECT_EQ(StructureQueries(), 1);
    db->ClearBuffers();
    EXPECT_EQ(db->FieldType(u"name"_qs, u"t"_qs), u"varchar(30)"_qs);
    EXPECT_EQ(StructureQueries(), 2);

    // A table that does not exist has an empty entry; FieldExists does not even ask.
    EXPECT_TRUE(Info(u"brak"_qs).first.isEmpty());
    EXPECT_FALSE(db->FieldExists(u"id"_qs, u"brak"_qs));

    // The cache objects on their own.
    TLumTablesInfoCache& cache = db->TablesCache();
    EXPECT_NE(cache.FindTable(u"T"_qs), nullptr);
    EXPECT_EQ(cache.FindTable(u"inna"_qs), nullptr);
    TLumTableInfoCache* e = cache.AddTable(u"T"_qs);
    EXPECT_EQ(e->Table(), u"T"_qs);
    EXPECT_EQ(e->FieldType(u"ID"_qs), u"int"_qs);
    cache.Clear();
    EXPECT_EQ(cache.Count(), 0);
}

TEST_F(StructureCache, FollowsColumnsAddedByStatements)
{
    db->CreateTable(u"t"_qs, u"a;int"_qs);
    EXPECT_FALSE(db->FieldExists(u"b"_qs, u"t"_qs));
    // A column added by a typed statement must be seen, or a checked write would drop its value.
    db->ExecSQL(u"ALTER TABLE t ADD b VARCHAR(5)"_qs);
    EXPECT_TRUE(db->FieldExists(u"b"_qs, u"t"_qs));
    auto row = db->InsertUpdateRow(u"t"_qs);
    row->Add(u"b"_qs, u"varchar"_qs, u"x"_qs, true);
    EXPECT_EQ(row->Count(), 1);
}
