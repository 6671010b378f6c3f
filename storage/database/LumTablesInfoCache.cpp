/*
 * Reads a table's column names and types through the engine's own structure query and keeps them
 * as two parallel lists. The entries of a database are searched by lower-cased table name, one
 * after another. An entry is analysed in its constructor, before it joins the list, so a structure
 * query that raises leaves no half-read entry behind.
 */
#include "storage/database/LumTablesInfoCache.h"

#include "storage/BlankText.h"
#include "storage/database/LumDatabase.h"
#include "storage/database/LumSchemaText.h"

using LumSql::TEngine;

TLumTableInfoCache::TLumTableInfoCache(TLumDatabase* lLumDB, const QString& lTable) : fLumDB(lLumDB), fTable(lTable)
{
    AnalyzeTable(lTable);
}

void TLumTableInfoCache::AnalyzeTable(const QString& lTable)
{
    // Emptied before the query runs, so when there is no structure query the table ends with no
    // columns rather than old ones.
    fFields.clear();
    fTypes.clear();
    const TEngine engine = fLumDB->Engine();
    const LumSql::TSqlText query = LumSchema::StructureQuery(engine, lTable);
    if (query.text.isEmpty())
        return;
    auto t = fLumDB->GetTable(query.text, 0, 0, query.params);
    if (!t)
        return;
    QStringList fields;
    QStringList types;
    // SQLite's list begins with the column's number.
    const quint32 first = engine == TEngine::SQLite ? 1 : 0;
    for (; !t->Eof(); t->Next()) {
        // Firebird pads its catalogue names with blanks.
        const QString name = TrimBlanks(t->GetFields(first)).toLower();
        QString type = t->GetFields(first + 1);
        if (engine == TEngine::SQLite && TrimBlanks(type).isEmpty()) {
            type = QStringLiteral("varchar");  // a column declared by its name alone
        } else if (engine == TEngine::MSSQL || engine == TEngine::PostgreSQL || engine == TEngine::Firebird) {
            // Firebird gives a length for character columns only (NULL, an empty field, else).
            const QString length = TrimBlanks(t->GetFields(2));
            // For MSSQL the word null, in any letter case, also counts as no length.
            const bool hasLength = engine == TEngine::MSSQL
                                       ? !length.isEmpty() && length.compare(QLatin1String("null"), Qt::CaseInsensitive) != 0
                                       : !length.isEmpty();
            // Type varchar with length 200 becomes varchar(200) before NormaliseType sees it.
            if (hasLength)
                type += u'(' + length + u')';
        }
        fields << name;
        types << LumSchema::NormaliseType(type);
    }
    // Assigned only after the last row, so a read that raises midway leaves both lists empty,
    // never partly filled.
    fFields = fields;
    fTypes = types;
}

int TLumTableInfoCache::indexOf(const QString& lName) const
{
    const QString n = lName.toLower();
    for (int i = 0; i < fFields.size(); ++i)
        if (fFields[i] == n)
            return i;
    return -1;
}

QString TLumTableInfoCache::FieldType(const QString& lName) const
{
    const int i = indexOf(lName);
    return i < 0 ? QString() : fTypes[i];
}

bool TLumTableInfoCache::FieldExists(const QString& lName) const { return indexOf(lName) >= 0; }

TLumTableInfoCache* TLumTablesInfoCache::FindTable(const QString& lTable) const
{
    const QString key = lTable.toLower();
    for (const auto& [name, entry] : fTables)
        if (name == key)
            return entry.get();
    return nullptr;
}

TLumTableInfoCache* TLumTablesInfoCache::AddTable(const QString& lTable)
{
    auto entry = std::make_unique<TLumTableInfoCache>(fLumDB, lTable);
    TLumTableInfoCache* out = entry.get();
    // Adding the same table twice keeps both entries, and FindTable answers the first. The
    // returned pointer survives growth of the vector, but not Clear.
    fTables.emplace_back(lTable.toLower(), std::move(entry));
    return out;
}
