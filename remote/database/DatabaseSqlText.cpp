/*
 * Judges typed SQL in two ways: by plain text search over lines and letters, and by the tokens of
 * ScanSql where literals and comments must not count. The functions share no state and need no
 * order of calls. OneTableOfText answers with an empty name when it finds no single table, and
 * ResultFromOneTable refuses an empty name, so the first result can go straight into the second.
 */
#include "remote/database/DatabaseSqlText.h"

#include "storage/database/LumSqlScanner.h"

#include <QRegularExpression>

namespace {

bool isBlank(QChar c) { return c.unicode() <= u' '; }

QString trimmedLine(const QString& line)
{
    qsizetype a = 0;
    qsizetype b = line.size();
    while (a < b && isBlank(line.at(a)))
        ++a;
    while (b > a && isBlank(line.at(b - 1)))
        --b;
    return line.mid(a, b - a);
}

// Letters A-Z only, so every position of the copy is the same character of the original.
QString asciiLower(const QString& s)
{
    QString out = s;
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return out;
}

bool isNameChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

}  // namespace

QString UsunKomentarze(const QString& S)
{
    // The pair comes first in the pattern, so CR LF counts as one break and not as two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QString out;
    for (const QString& line : S.split(lineBreak)) {
        const QString t = trimmedLine(line);
        if (t.isEmpty())
            out += line;
        else if (!t.startsWith(u'#') && !t.startsWith(QLatin1String("--")))
            out += t;
        // A dropped comment still gets its line end, so the lines after it keep their numbers.
        out += QLatin1String("\r\n");
    }
    return out;
}

bool IsChangeStatement(LumSql::TEngine Engine, const QString& S)
{
    const auto tokens = LumSql::ScanSql(Engine, S);
    if (tokens.empty() || tokens.front().type != LumSql::TSqlToken::Word)
        return false;
    const auto& first = tokens.front();
    for (const char* w : {"delete", "update", "insert", "drop", "create", "alter"})
        if (first.isWord(S, QLatin1StringView(w)))
            return true;
    return false;
}

bool JoinsOrUnites(LumSql::TEngine Engine, const QString& S)
{
    for (const auto& token : LumSql::ScanSql(Engine, S))
        if (token.isWord(S, QLatin1StringView("join")) || token.isWord(S, QLatin1StringView("union")))
            return true;
    return false;
}

QString OneTableOfText(const QString& S)
{
    const QString L = asciiLower(S);
    for (const char* join : {" left ", " right ", " inner "})
        if (L.contains(QLatin1String(join)))
            return {};
    if (!L.contains(QLatin1String("select ")))
        return {};
    const qsizetype from = L.indexOf(QLatin1String(" from "));
    if (from < 0)
        return {};
    // The position found in the lower-case copy cuts the original, so the name keeps its case:
    // "SELECT a FROM Users WHERE b=1" gives "Users". A quote or bracket right after " from " ends
    // the scan at once and leaves the name empty.
    const QString rest = S.mid(from + 6);
    qsizetype k = 0;
    while (k < rest.size() && isNameChar(rest.at(k)))
        ++k;
    const QString table = trimmedLine(rest.left(k));
    if (trimmedLine(rest.mid(k)).startsWith(u','))
        return {};
    return table;
}

bool ResultFromOneTable(const QString& Table, const QStringList& ColumnTables)
{
    // Without this test an empty column list would skip the loop and count as coming from one
    // table.
    if (Table.isEmpty() || ColumnTables.isEmpty())
        return false;
    for (const QString& t : ColumnTables)
        if (t.compare(Table, Qt::CaseInsensitive) != 0)
            return false;
    return true;
}
