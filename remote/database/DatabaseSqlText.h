#pragma once
// What the database window reads from the SQL text the user typed, before and after the
// engine has run it: whole-line comments dropped, whether the text is a change or a
// query, and whether its result comes from one table whose cells may be written back.

#include "storage/database/LumSqlDialect.h"

#include <QString>
#include <QStringList>

// Lines whose first non-blank characters are "#" or "--" become empty; every other line
// loses the blanks at its ends (a line of blanks stays as it was). Each line then ends in
// CR LF. Comments inside a line and block comments stay for the engine.
QString UsunKomentarze(const QString& S);

// A change runs without a result; anything else is asked for its rows. The statement's
// first keyword decides, comments and literals never do: "SELECT last_update FROM t" is a
// query.
bool IsChangeStatement(LumSql::TEngine Engine, const QString& S);

// The table a SELECT reads when its text names exactly one: the plain name (letters,
// digits, "_") right after the first " from ", with no join word and no list of tables.
// Empty otherwise.
QString OneTableOfText(const QString& S);

// Whether the text joins tables or unites results anywhere (the word JOIN or UNION outside
// literals and comments): a table joined with itself reports one table for every column,
// and an engine may name the first part's columns for every row of a union, yet a row of
// such a result is no row of that table.
bool JoinsOrUnites(LumSql::TEngine Engine, const QString& S);

// Whether the result of `S` may be written back into `Table`: the text names that one
// table and every result column reports it (a join the text misses reports another, an
// expression none).
bool ResultFromOneTable(const QString& Table, const QStringList& ColumnTables);
