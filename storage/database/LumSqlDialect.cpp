/*
 * Turns SQL written in one common dialect, close to MySQL's (LIMIT a,b, DESCRIBE, SHOW TABLES,
 * ALTER ... MODIFY), into what the connected engine understands, and writes values, names and log
 * text for it. A protocol name passes through NormaliseProtocol and then EngineOf to give the
 * engine the rewriters work for. ALTER statements are taken apart by words and blanks; where
 * nesting or quoting matters, ScanSql's tokens are used instead. Nothing is executed here and
 * nothing is remembered between calls but constant tables and compiled patterns. Secrets are
 * wrapped by Secret, unwrapped by BindableValue for binding, and masked on the way to the log.
 */
#include "storage/database/LumSqlDialect.h"

#include "storage/BlankText.h"
#include "storage/database/LumSqlScanner.h"

#include <QDateTime>
#include <QRegularExpression>

namespace LumSql {

namespace {

QString lower(const QString& s) { return s.toLower(); }

// Up to the first blank, or all of it.
QString wordAt(const QString& s)
{
    // A text that starts with a blank gives an empty word, which is why FirstWord trims before it
    // asks.
    for (qsizetype i = 0; i < s.size(); ++i)
        if (IsBlank(s[i]))
            return s.left(i);
    return s;
}

QString stripTrailingSemicolons(QString s)
{
    // The callers append a clause to the result, and behind a semicolon it would no longer belong
    // to the statement. Trimming again in each round lets "a ; ;" come down to "a".
    s = TrimBlanks(s);
    while (s.endsWith(u';'))
        s = TrimBlanks(s.chopped(1));
    return s;
}

// Position after the first word and the blank behind it ("select " gives 7).
qsizetype afterFirstWord(const QString& s)
{
    const qsizetype w = wordAt(s).size();
    // A text of one word has no blank to step over; its size is returned, so the result is still a
    // valid place to insert at.
    return w < s.size() ? w + 1 : w;
}

bool isPlainName(const QString& s)
{
    // Names with a dollar sign, a blank, a leading digit or a letter outside ASCII do not match,
    // and IdentifierForSql quotes them.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

// Takes one parameter, the table name as the catalogue stores it. RDB$TYPES holds the codes of
// several catalogue fields side by side, so the condition on its RDB$FIELD_NAME is needed to keep
// one row per column; system tables are left out.
const QString kFirebirdDescribe = QStringLiteral(
    "SELECT RDB$RELATION_FIELDS.RDB$FIELD_NAME AS COLUMN_NAME,RDB$TYPES.RDB$TYPE_NAME AS DATA_TYPE,"
    "RDB$FIELDS.RDB$CHARACTER_LENGTH AS CHARACTER_MAXIMUM_LENGTH "
    "FROM RDB$RELATIONS INNER JOIN RDB$RELATION_FIELDS ON RDB$RELATIONS.RDB$RELATION_NAME = "
    "RDB$RELATION_FIELDS.RDB$RELATION_NAME LEFT JOIN RDB$FIELDS ON RDB$RELATION_FIELDS.RDB$FIELD_SOURCE = "
    "RDB$FIELDS.RDB$FIELD_NAME LEFT JOIN RDB$TYPES ON RDB$FIELDS.RDB$FIELD_TYPE = RDB$TYPES.RDB$TYPE "
    "WHERE RDB$RELATIONS.RDB$RELATION_NAME = ? AND RDB$RELATIONS.RDB$SYSTEM_FLAG = 0 "
    "AND RDB$TYPES.RDB$FIELD_NAME='RDB$FIELD_TYPE' ORDER BY RDB$RELATION_FIELDS.RDB$FIELD_POSITION");

// Type words in the column part of an ALTER, replaced as whole words only. The first
// `skipNames` words are column names and stay as written, whatever they are called.
QString mapTypeWords(const QString& r, int skipNames, const QList<QPair<QString, QString>>& map)
{
    QString out;
    qsizetype i = 0;
    int word = 0;
    while (i < r.size()) {
        // Blanks are copied one by one and do not count as words, so the spacing of the statement
        // comes through unchanged.
        if (IsBlank(r[i])) {
            out += r[i++];
            continue;
        }
        qsizetype e = i;
        while (e < r.size() && !IsBlank(r[e]))
            ++e;
        QString token = r.mid(i, e - i);
        if (word >= skipNames) {
            // Splits the token into its leading letters and the rest: "blob(100)," gives the head
            // "blob" and the tail "(100),". Heads are compared whole, so "datetime" is not taken
            // for "date".
            qsizetype w = 0;
            while (w < token.size() && (token[w].isLetter() || token[w] == u'_'))
                ++w;
            const QString head = token.left(w);
            for (const auto& [from, to] : map) {
                // A type already written in its long form ("double precision") stays.
                if (to.startsWith(from + u' ', Qt::CaseInsensitive) && token.size() == w) {
                    // With "double" mapped to "double precision", the rest is "precision". If that
                    // already follows in the text, the entry is passed over, otherwise the result
                    // would read "double precision precision". The character behind it is checked
                    // so that a longer word starting the same way does not count.
                    const QString rest = to.mid(from.size() + 1);
                    const QString next = TrimBlanks(r.mid(e));
                    if (next.startsWith(rest, Qt::CaseInsensitive) &&
                        (next.size() == rest.size() || !next[rest.size()].isLetterOrNumber()))
                        continue;
                }
                if (head.compare(from, Qt::CaseInsensitive) == 0) {
                    QString tail = token.mid(w);
                    // A mapped type brings its own length: drop the old one.
                    if (to.contains(u'(') && tail.startsWith(u'(')) {
                        // "blob(100)," mapped to "varbinary(max)" keeps only the comma of its tail
                        // and becomes "varbinary(max),".
                        const qsizetype close = tail.indexOf(u')');
                        tail = close < 0 ? QString() : tail.mid(close + 1);
                    }
                    token = to + tail;
                    // The first matching entry ends the search, so a replacement is not mapped a
                    // second time.
                    break;
                }
            }
        }
        out += token;
        ++word;
        i = e;
    }
    return out;
}

// "COLUMN" after ADD, DROP, MODIFY or CHANGE is optional in the callers' dialect.
QString withoutColumnKeyword(const QString& r)
{
    // "column age int" becomes "age int". The word standing alone is left as it is, since nothing
    // would remain after it.
    if (lower(wordAt(r)) == QLatin1String("column") && r.size() > 6)
        return TrimBlanks(r.mid(6));
    return r;
}

QString replaceRenameTo(const QString& s)
{
    QString out = s;
    static const QRegularExpression re(QStringLiteral(" rename to "), QRegularExpression::CaseInsensitiveOption);
    out.replace(re, QStringLiteral(" rename "));
    return out;
}

QString dateText(const QDateTime& v, bool withTime) { return withTime ? DateTimeToStr(v) : DateToStr(v.date()); }

QString mssqlDate(const QString& text) { return MssqlDate(text, QStringLiteral("datetime")); }


// Text that cannot be read raises EConvertError here, before any SQL is built from it.
QDateTime parseDateTime(const QString& n)
{
    QDateTime v;
    if (!TryStrToDateTime(n, v))
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(n));
    return v;
}

}  // namespace

QString MssqlDate(const QString& text, const QString& type)
{
    // Only the date loses its dashes: a time zone's offset keeps its sign.
    QString t = text;
    // Without a blank the whole text counts as the date. "2024-03-05 10:20:30 -02:00" becomes
    // "20240305 10:20:30 -02:00"; SQL Server reads the form without dashes the same way whatever
    // the session's date order is.
    qsizetype end = t.indexOf(u' ');
    if (end < 0)
        end = t.size();
    // Runs from the back, so a removal does not shift the positions still to be looked at.
    for (qsizetype i = end - 1; i >= 0; --i)
        if (t.at(i) == u'-')
            t.remove(i, 1);
    return QStringLiteral("CAST('") + t + QStringLiteral("' as ") + type + u')';
}

// Folds names that carry a suffix, so "SQLite-3" gives "sqlite", and treats MariaDB as MySQL. Any
// other name comes back trimmed and in lower case; "postgresql" passes through that way.
QString NormaliseProtocol(const QString& protocol)
{
    const QString p = lower(TrimBlanks(protocol));
    if (p.startsWith(QLatin1String("firebird")))
        return QStringLiteral("firebird");
    if (p.startsWith(QLatin1String("oracle")))
        return QStringLiteral("oracle");
    if (p.startsWith(QLatin1String("sqlite")))
        return QStringLiteral("sqlite");
    if (p.startsWith(QLatin1String("mssql")))
        return QStringLiteral("mssql");
    if (p.startsWith(QLatin1String("mariadb")))
        return QStringLiteral("mysql");
    return p;
}

// Compares exactly, so it expects the output of NormaliseProtocol: a raw "MariaDB" would give
// Other. For Other the rewriters below add and translate nothing.
TEngine EngineOf(const QString& dbProtocol)
{
    if (dbProtocol == QLatin1String("sqlite"))
        return TEngine::SQLite;
    if (dbProtocol == QLatin1String("mysql"))
        return TEngine::MySQL;
    if (dbProtocol == QLatin1String("postgresql"))
        return TEngine::PostgreSQL;
    if (dbProtocol == QLatin1String("mssql"))
        return TEngine::MSSQL;
    if (dbProtocol == QLatin1String("firebird"))
        return TEngine::Firebird;
    return TEngine::Other;
}

// Only a blank ends the word, so punctuation stays attached: "commit;" is returned with its
// semicolon. Blank input gives an empty word.
QString FirstWord(const QString& sql) { return lower(TrimBlanks(wordAt(TrimBlanks(sql)))); }

TStatementKind ClassifyStatement(const QString& sql)
{
    // skip is the length of the prefix plus the one blank behind it, so a new entry must keep the
    // two in step: "delete from" has 11 characters and skips 12.
    static const struct {
        const char* prefix;
        int code;
        int skip;
    } kinds[] = {{"update", opUpdate, 7},       {"delete from", opDelete, 12},      {"insert into", opInsert, 12},
                 {"alter table", opAlterTable, 12}, {"create table", opCreateTable, 13}, {"drop table", opDropTable, 11}};
    // The prefix is matched on the lowered copy, but the table name is cut from the original text,
    // so it keeps its case: "UPDATE Users SET ..." gives "Users".
    const QString text = TrimBlanks(sql);
    const QString l = lower(text);
    for (const auto& k : kinds) {
        if (l.startsWith(QLatin1String(k.prefix))) {
            TStatementKind kind;
            kind.code = k.code;
            kind.table = TrimBlanks(wordAt(TrimBlanks(text.mid(k.skip))));
            return kind;
        }
    }
    return {};
}

QString ServerVersionQuery(TEngine engine)
{
    // Firebird is the one engine for which RewriteAlter looks at the server's version; an empty
    // text means there is nothing to ask.
    if (engine == TEngine::Firebird)
        return QStringLiteral("SELECT rdb$get_context('SYSTEM', 'ENGINE_VERSION') FROM rdb$database");
    return QString();
}

int MajorVersion(const QString& versionText)
{
    // Takes the first number that is followed by a dot and a digit: "LI-V3.0.7" gives 3, and in
    // "build 12, 4.0" the 12 is passed over for 4. Without a match the answer is 0, which
    // RewriteAlter treats as older than version 3.
    static const QRegularExpression major(QStringLiteral("(?<![0-9.])([0-9]+)\\.[0-9]"));
    const QRegularExpressionMatch m = major.match(versionText);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

TAlterRewrite RewriteAlter(TEngine engine, const QString& sql, const QString& table, int serverMajorVersion)
{
    TAlterRewrite out;
    const QString text = TrimBlanks(sql);
    out.statement.text = text;
    // The remaining engines get the statement as written, merely trimmed.
    if (engine != TEngine::MSSQL && engine != TEngine::Firebird && engine != TEngine::PostgreSQL)
        return out;

    // After "alter table": the table word, the verb, then the rest R.
    const QString afterTable = TrimBlanks(TrimBlanks(text.mid(12)).mid(wordAt(TrimBlanks(text.mid(12))).size()));
    // For "alter table t add column age int" the verb is "add" and r becomes "column age int". The
    // cut at 12 characters relies on the text starting with "alter table" and one blank, which is
    // what ClassifyStatement recognises.
    const QString verbWord = wordAt(afterTable);
    const QString verb = verbWord.toLower();
    const QString r = TrimBlanks(afterTable.mid(verbWord.size()));

    if (engine == TEngine::MSSQL) {
        // Since heads are compared whole, "longblob" needs an entry of its own beside "blob".
        static const QList<QPair<QString, QString>> map = {
            {QStringLiteral("double"), QStringLiteral("float")},
            {QStringLiteral("longblob"), QStringLiteral("varbinary(max)")},
            {QStringLiteral("blob"), QStringLiteral("varbinary(max)")},
            {QStringLiteral("text"), QStringLiteral("nvarchar(max)")},
            {QStringLiteral("date"), QStringLiteral("datetime")}};
        const QString cols = withoutColumnKeyword(r);
        // SQL Server renames through a procedure, and the TO is optional here: for table a, both
        // "rename to b" and "rename b" give "sp_rename a, b".
        if (verb == QLatin1String("rename"))
            out.statement.text = QStringLiteral("sp_rename ") + table + QStringLiteral(", ") +
                                 TrimBlanks(r.startsWith(QLatin1String("to "), Qt::CaseInsensitive) ? r.mid(3) : r);
        else if (verb == QLatin1String("modify"))
            out.statement.text = QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ALTER COLUMN ") + mapTypeWords(cols, 1, map);
        else if (verb == QLatin1String("change"))
            out.statement.text = QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ALTER COLUMN ") + mapTypeWords(cols, 2, map);
        else if (verb == QLatin1String("drop"))
            out.statement.text = QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" DROP COLUMN ") + cols;
        else if (verb == QLatin1String("add"))
            out.statement.text = QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD ") + mapTypeWords(cols, 1, map);
        else
            out.statement.text = replaceRenameTo(text);
        return out;
    }

    if (engine == TEngine::Firebird) {
        if (verb == QLatin1String("rename")) {
            // From version 3 the catalogue is read-only and there is no other way to rename a
            // table: say so instead of failing half-way.
            if (serverMajorVersion >= 3) {
                // The statement is emptied together with setting the refusal, so a caller has no
                // text left that it could run by mistake.
                out.statement = {};
                out.refusal = QStringLiteral("Renaming a table is not supported on Firebird 3 and later "
                                             "(the server is version %1)")
                                  .arg(serverMajorVersion);
                return out;
            }
            // Firebird stores unquoted names in upper case, so both names must be raised to match
            // the rows in its catalogue.
            const QString to = TrimBlanks(r.startsWith(QLatin1String("to "), Qt::CaseInsensitive) ? r.mid(3) : r).toUpper();
            const QString from = table.toUpper();
            // The rename takes two updates, the table's own row and then the rows of its columns.
            // Both list the new name first, in the order of their placeholders, and both are
            // needed, or the columns would stay under the old name.
            out.before.append(TSqlText{
                QStringLiteral("UPDATE RDB$RELATIONS SET RDB$RELATION_NAME=? WHERE RDB$RELATION_NAME=?"), {to, from}});
            out.statement = TSqlText{QStringLiteral("UPDATE RDB$RELATION_FIELDS SET RDB$RELATION_NAME=? WHERE "
                                                    "RDB$RELATION_NAME=? and RDB$SYSTEM_FLAG=0"),
                                     {to, from}};
            return out;
        }
        // Firebird's FLOAT is single precision: a double stays a double.
        static const QList<QPair<QString, QString>> map = {{QStringLiteral("double"), QStringLiteral("double precision")}};
        // CHANGE names the old and the new column before the type, the other verbs name one.
        const int skip = verb == QLatin1String("change") ? 2 : 1;
        if (verb == QLatin1String("add") || verb == QLatin1String("modify") || verb == QLatin1String("change")) {
            // r is the tail of the trimmed text, so the difference in length is where it starts,
            // and everything before it stays as written. The word COLUMN is kept here and
            // therefore counts as one more word to pass over: in "add column double double" the
            // first "double" is the name and stays, the second becomes "double precision".
            const qsizetype at = text.size() - r.size();
            out.statement.text = text.left(at) + mapTypeWords(r, lower(wordAt(r)) == QLatin1String("column") ? skip + 1 : skip, map);
        }
        return out;
    }

    // PostgreSQL
    if (verb == QLatin1String("modify")) {
        // "modify age bigint" becomes "ALTER TABLE t ALTER COLUMN age type bigint". The type is
        // taken over without mapping, and the other verbs go to PostgreSQL as written.
        const QString cols = withoutColumnKeyword(r);
        const QString name = wordAt(cols);
        out.statement.text = QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ALTER COLUMN ") + name +
                             QStringLiteral(" type ") + TrimBlanks(cols.mid(name.size()));
    }
    return out;
}

TLimitClause FindLimitClause(TEngine engine, const QString& sql)
{
    TLimitClause out;
    const auto tokens = ScanSql(engine, sql);
    qsizetype at = -1;
    // Searches from the end and at depth 0, so the LIMIT of a subquery in parentheses is not
    // mistaken for the statement's own.
    for (qsizetype i = static_cast<qsizetype>(tokens.size()) - 1; i >= 0; --i) {
        if (tokens[i].depth == 0 && tokens[i].isWord(sql, QLatin1StringView("limit"))) {
            at = i;
            break;
        }
    }
    if (at < 0)
        return out;
    // found without simple is a result of its own: for "limit ?" or "limit 10 offset 5"
    // RewriteQuery knows that it must not add a second limit, and leaves the statement alone.
    out.found = true;
    qsizetype start = tokens[at].pos;
    // The blanks before LIMIT belong to the cut, so the text left of start ends in a word and a
    // new clause can bring its own blank.
    while (start > 0 && IsBlank(sql[start - 1]))
        --start;
    out.start = start;
    // Only plain numbers may follow: they are moved into TOP, FIRST or OFFSET as they stand.
    static const QRegularExpression tail(QStringLiteral("^\\s+(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?;?\\s*$"));
    const auto m = tail.match(sql.mid(tokens[at].pos + tokens[at].len));
    if (m.hasMatch()) {
        // "limit 20, 10" gives first 20 and second 10; "limit 10" gives first 10 and leaves second
        // empty, by which RewriteQuery tells the two forms apart.
        out.simple = true;
        out.first = m.captured(1);
        out.second = m.captured(2);
    }
    return out;
}

TQueryRewrite RewriteQuery(TEngine engine, const QString& sql, int limitA, int limitB, const QString& dbName)
{
    TQueryRewrite out;
    QString s = TrimBlanks(sql);
    out.query.text = s;
    // A single limit given in limitA is a count, not an offset: (10, 0) becomes (0, 10). From here
    // on limitA is the number of rows to skip and limitB the number to return.
    if (limitA > 0 && limitB < 1) {
        limitB = limitA;
        limitA = 0;
    }
    const QString first = FirstWord(s);
    if (first == QLatin1String("describe")) {
        // Nine characters are "describe" and its blank. MySQL understands the statement itself, so
        // it falls to the default and goes out unchanged.
        const QString t = TrimBlanks(s.mid(9));
        switch (engine) {
        case TEngine::SQLite:
            out.query.text = QStringLiteral("PRAGMA table_info (") + IdentifierForSql(engine, t) + QStringLiteral(")");
            break;
        case TEngine::PostgreSQL:
            out.query = {QStringLiteral("select column_name, data_type,character_maximum_length from "
                                        "INFORMATION_SCHEMA.COLUMNS where table_name = ?"),
                         {t}};
            break;
        case TEngine::Firebird:
            // The name is compared with what the catalogue stores, so a plain one has to be raised
            // to upper case first.
            out.query = {kFirebirdDescribe, {CatalogueName(engine, t)}};
            break;
        case TEngine::MSSQL:
            out.query = {QStringLiteral("SELECT column_name, data_type, character_maximum_length, column_default, "
                                        "is_nullable FROM information_schema.columns WHERE table_name = ?"),
                         {t}};
            break;
        default:
            break;
        }
        return out;
    }
    if (lower(s) == QLatin1String("show tables")) {
        switch (engine) {
        case TEngine::SQLite:
            out.query.text = QStringLiteral("SELECT name FROM sqlite_master");
            break;
        case TEngine::PostgreSQL:
            out.query.text = QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                                            "table_schema='public' AND table_type='BASE TABLE'");
            break;
        case TEngine::Firebird:
            out.query.text = QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0");
            break;
        case TEngine::MSSQL:
            // With a database name the list is read from that database ("shop..sysobjects"),
            // without one from the current database. The type 'U' keeps user tables only.
            out.query.text = QStringLiteral("select name from ") +
                             (dbName.isEmpty() ? QString() : IdentifierForSql(engine, dbName) + QStringLiteral("..")) +
                             QStringLiteral("sysobjects where xtype = 'U';");
            break;
        default:
            break;
        }
        return out;
    }
    // Limits are applied to statements that open with SELECT; whatever else arrives is returned
    // trimmed.
    if (first != QLatin1String("select"))
        return out;

    const TLimitClause limit = FindLimitClause(engine, s);
    // Positions in limit and insertAt both refer to s as it is now. They stay valid because the
    // branches below change only the end of s before they insert.
    qsizetype insertAt = afterFirstWord(s);
    // SQL Server takes TOP after DISTINCT or ALL ("SELECT TOP n DISTINCT" is no statement);
    // Firebird's FIRST and SKIP come before them, right after the select.
    if (engine == TEngine::MSSQL) {
        const QString next = wordAt(s.mid(insertAt)).toLower();
        // In "select distinct a" the position moves from 7 to 16, which gives "select distinct TOP
        // 10 a". The extra 1 is the blank behind the word, left out when the text ends there.
        if (next == QLatin1String("distinct") || next == QLatin1String("all"))
            insertAt += next.size() + (insertAt + next.size() < s.size() ? 1 : 0);
    }
    // Captures s by reference, so it inserts into the text as it stands when called, for instance
    // after the old LIMIT has been cut off.
    auto insertAfterSelect = [&](const QString& piece) { s.insert(insertAt, piece); };

    if (!limit.found) {
        if (limitA + limitB <= 0)
            return out;
        // limitB is above zero from here on: a positive limitA with no limitB was swapped above,
        // and a sum of zero or less has returned. So this is true exactly when there are no rows
        // to skip.
        const bool countOnly = limitA < 1 || limitB < 1;
        // Skipping 20 rows and returning 10 gives " LIMIT 20,10" on SQLite and MySQL, " LIMIT 10
        // OFFSET 20" on PostgreSQL, "FIRST 10 SKIP 20 " on Firebird, and "TOP 30 " with skipRows
        // 20 on SQL Server.
        switch (engine) {
        case TEngine::SQLite:
        case TEngine::MySQL:
            s = stripTrailingSemicolons(s);
            s += countOnly ? QStringLiteral(" LIMIT ") + QString::number(limitB)
                           : QStringLiteral(" LIMIT ") + QString::number(limitA) + u',' + QString::number(limitB);
            break;
        case TEngine::PostgreSQL:
            s = stripTrailingSemicolons(s) + QStringLiteral(" LIMIT ") + QString::number(limitB) +
                (countOnly ? QString() : QStringLiteral(" OFFSET ") + QString::number(limitA));
            break;
        case TEngine::Firebird:
            insertAfterSelect(QStringLiteral("FIRST ") + QString::number(limitB) +
                              (countOnly ? QString() : QStringLiteral(" SKIP ") + QString::number(limitA)) + u' ');
            break;
        case TEngine::MSSQL: {
            const qint64 top = qint64(limitA) + limitB;
            if (top != 0)
                insertAfterSelect(QStringLiteral("TOP ") + QString::number(top) + u' ');
            // TOP cannot skip, so the rows before the wanted ones are fetched too, and whoever
            // reads the result has to pass over this many.
            out.skipRows = qMax(0, limitA);
            break;
        }
        default:
            return out;
        }
        out.query.text = s;
        return out;
    }

    // A LIMIT in the statement wins: limitA and limitB are not looked at any more. SQLite and
    // MySQL understand both of its plain forms themselves.
    if (!limit.simple || engine == TEngine::SQLite || engine == TEngine::MySQL || engine == TEngine::Other)
        return out;
    const bool comma = !limit.second.isEmpty();
    const QString head = s.left(limit.start);
    switch (engine) {
    case TEngine::PostgreSQL:
        // PostgreSQL accepts "limit 10" as it is but not the form with a comma: "limit 20, 10"
        // becomes " LIMIT 10 OFFSET 20".
        if (comma)
            s = head + QStringLiteral(" LIMIT ") + limit.second + QStringLiteral(" OFFSET ") + limit.first;
        break;
    case TEngine::Firebird:
        // The old clause must go before the new one is inserted, because limit.start counts from
        // the text without the insertion.
        s = head;
        insertAfterSelect(comma ? QStringLiteral("FIRST ") + limit.second + QStringLiteral(" SKIP ") + limit.first + u' '
                                : QStringLiteral("FIRST ") + limit.first + QStringLiteral(" SKIP 0 "));
        break;
    case TEngine::MSSQL:
        s = head;
        if (comma) {
            const qint64 a = limit.first.toLongLong();
            // "limit 20, 10" asks for rows 21 to 30, so TOP has to be 30 and the first 20 are left
            // to the reader.
            const qint64 top = a + limit.second.toLongLong();
            insertAfterSelect(QStringLiteral("TOP ") + QString::number(top) + u' ');
            // The offset comes from the text and can be larger than an int; it is held within the
            // range before the cast.
            out.skipRows = static_cast<int>(qBound(qint64(0), a, qint64(INT32_MAX)));
        } else {
            insertAfterSelect(QStringLiteral("TOP ") + limit.first + u' ');
        }
        break;
    default:
        break;
    }
    out.query.text = s;
    return out;
}

TInsertKeyForm InsertKeyForm(TEngine engine, const QString& sql, const QString& keyColumn, bool keyInTable)
{
    TInsertKeyForm out;
    out.text = sql;
    if (engine == TEngine::SQLite || engine == TEngine::MySQL || engine == TEngine::Other)
        return out;
    const auto tokens = ScanSql(engine, sql);
    // Only words outside parentheses count, so a column called "output" in the column list or a
    // subquery among the values does not set these.
    bool returning = false, values = false, select = false, output = false;
    for (const auto& t : tokens) {
        if (t.depth != 0)
            continue;
        returning |= t.isWord(sql, QLatin1StringView("returning"));
        values |= t.isWord(sql, QLatin1StringView("values"));
        select |= t.isWord(sql, QLatin1StringView("select"));
        output |= t.isWord(sql, QLatin1StringView("output"));
    }
    // Set after the early return above, so SQLite, MySQL and Other keep the kind that a new
    // TInsertKeyForm starts with.
    out.kind = TInsertKeyForm::None;
    switch (engine) {
    case TEngine::PostgreSQL:
        // A statement with its own RETURNING stays as it is, since a second one would be a syntax
        // error.
        if (!returning) {
            // The whole row: a table without the key column still inserts, it just reports 0.
            out.text = stripTrailingSemicolons(sql) + QStringLiteral(" RETURNING *");
            out.kind = TInsertKeyForm::ReturningRow;
        }
        break;
    case TEngine::Firebird: {
        // Firebird names its RETURNING columns and takes one VALUES row only: ask for the key
        // only where the statement lists the key column or the table is known to have it
        // (a table made here fills a missing key from its generator).
        if (returning || !values || select || !isPlainName(keyColumn))
            break;
        // Depth 1 is the inside of the statement's outer parentheses. "insert into t (id, name)
        // values (?, ?)" with the key column "id" gets " RETURNING id" even when keyInTable is
        // false.
        bool listed = keyInTable;
        for (const auto& t : tokens)
            if (t.depth == 1 && t.type == TSqlToken::Word && t.view(sql).compare(keyColumn, Qt::CaseInsensitive) == 0)
                listed = true;
        if (listed) {
            out.text = stripTrailingSemicolons(sql) + QStringLiteral(" RETURNING ") + keyColumn;
            out.kind = TInsertKeyForm::ReturningRow;
        }
        break;
    }
    case TEngine::MSSQL:
        if (!output) {
            // The key arrives as a second result behind that of the insert. Both must travel in
            // one batch, because SCOPE_IDENTITY sees only the identities made in its own scope;
            // the cast turns its decimal type into a plain 64-bit integer. An OUTPUT clause
            // already returns rows, so such a statement is not extended.
            out.text = stripTrailingSemicolons(sql) + QStringLiteral("; SELECT CAST(SCOPE_IDENTITY() AS BIGINT)");
            out.kind = TInsertKeyForm::SecondResult;
        }
        break;
    default:
        break;
    }
    return out;
}

QString AddSlashes(TEngine engine, const QString& S)
{
    QString out = S;
    // A backslash is an escape character in MySQL's literals: left single at the end of a value,
    // it would take the closing quote with it. The other engines get it unchanged.
    if (engine == TEngine::MySQL)
        out.replace(u'\\', QLatin1String("\\\\"));
    out.replace(u'\'', QLatin1String("''"));
    return out;
}

QString QuoteValue(TEngine engine, const QString& S, const QString& fType)
{
    // Bare only what cannot change the statement: a plain number for a column that is not
    // text, or NULL. Anything else is a literal, whatever type the caller names.
    static const QRegularExpression plainNumber(
        QRegularExpression::anchoredPattern(QStringLiteral("[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?")));
    // For an "int" column, "42", "-1.5" and "1e3" go bare, while "0x1F" or "1 or 1=1" become
    // literals, because the pattern has to match the whole value. For "varchar" even 42 is quoted,
    // and the word NULL becomes a text.
    if (fType != QLatin1String("varchar") &&
        (plainNumber.match(S).hasMatch() || S.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0))
        return S;
    return u'\'' + AddSlashes(engine, S) + u'\'';
}

QString AddDate(TEngine engine, TDateTime value)
{
    const QString t = dateText(FromTDateTime(value), false);
    return engine == TEngine::MSSQL ? mssqlDate(t) : u'\'' + t + u'\'';
}

QString AddDateTime(TEngine engine, TDateTime value)
{
    const QString t = dateText(FromTDateTime(value), true);
    return engine == TEngine::MSSQL ? mssqlDate(t) : u'\'' + t + u'\'';
}

QString AddDate(TEngine engine, const QString& N, const QString& MT)
{
    // Only SQL Server's branch reads the text as a date, and so only it can raise EConvertError;
    // the others quote what they are given. The time is dropped when MT is "date" and kept
    // otherwise.
    if (engine == TEngine::MSSQL)
        return mssqlDate(dateText(parseDateTime(N), MT != QLatin1String("date")));
    return u'\'' + AddSlashes(engine, N) + u'\'';
}

QString AddDateTime(TEngine engine, const QString& N)
{
    if (engine == TEngine::MSSQL)
        return mssqlDate(dateText(parseDateTime(N), true));
    return u'\'' + AddSlashes(engine, N) + u'\'';
}

// The mark that closes the name is doubled inside it, so the name cannot end early: a]b becomes
// [a]]b] on SQL Server, and a"b becomes "a""b" with double quotes.
QString QuoteIdentifier(TEngine engine, const QString& name)
{
    QString n = name;
    switch (engine) {
    case TEngine::MySQL:
        return u'`' + n.replace(u'`', QLatin1String("``")) + u'`';
    case TEngine::MSSQL:
        return u'[' + n.replace(u']', QLatin1String("]]")) + u']';
    default:
        return u'"' + n.replace(u'"', QLatin1String("\"\"")) + u'"';
    }
}

// Firebird raises unquoted names to upper case and stores quoted ones as written, so only a plain
// name is changed.
QString CatalogueName(TEngine engine, const QString& name)
{
    return engine == TEngine::Firebird && isPlainName(name) ? name.toUpper() : name;
}

// The way back from CatalogueName: "USER_ID" is reported as "user_id", while "UserId" can only
// come from a quoted name and keeps its case.
QString ResultColumnName(TEngine engine, const QString& name)
{
    return engine == TEngine::Firebird && isPlainName(name) && name == name.toUpper() ? name.toLower() : name;
}

QString IdentifierForSql(TEngine engine, const QString& name)
{
    // Quoting fixes the case of a name on some engines, so a plain name goes bare and is folded by
    // the engine just as in a handwritten statement.
    return isPlainName(name) ? name : QuoteIdentifier(engine, name);
}

// The wrapper's own type is what marks a value as secret. It has to be taken off with
// BindableValue before the value is bound, or the driver would be handed the wrapper.
QVariant Secret(const QVariant& value) { return QVariant::fromValue(TSecretValue{value}); }

bool IsSecret(const QVariant& value) { return value.metaType() == QMetaType::fromType<TSecretValue>(); }

QVariant BindableValue(const QVariant& value) { return IsSecret(value) ? value.value<TSecretValue>().value : value; }

QString LiteralForLog(TEngine engine, const QVariant& value)
{
    // Tested before everything else, so neither the type nor the length of a secret, nor whether
    // it is null, shows in the log.
    if (IsSecret(value))
        return QStringLiteral("'***'");
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NULL");
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        return FloatToStr(value.toDouble());
    case QMetaType::QByteArray:
        // Blob contents would drown the log; their size tells what was sent.
        return QStringLiteral("<%1 bytes>").arg(value.toByteArray().size());
    case QMetaType::QDate:
        return u'\'' + DateToStr(value.toDate()) + u'\'';
    case QMetaType::QDateTime:
        return u'\'' + DateTimeToStr(value.toDateTime()) + u'\'';
    default:
        return u'\'' + AddSlashes(engine, value.toString()) + u'\'';
    }
}

QString RenderForLog(TEngine engine, const QString& text, const QVariantList& params)
{
    QString out = text;
    if (!params.isEmpty()) {
        const auto tokens = ScanSql(engine, text);
        out.clear();
        qsizetype from = 0;
        int next = 0;
        for (const auto& t : tokens) {
            // Parameters are used up in the order of the placeholders; when there are fewer of
            // them, the placeholders left over stay visible in the text.
            if (t.type != TSqlToken::Placeholder || next >= params.size())
                continue;
            out += QStringView(text).mid(from, t.pos - from);
            out += LiteralForLog(engine, params[next++]);
            // A placeholder is taken to be one character long, so the copying goes on right behind
            // it.
            from = t.pos + 1;
        }
        out += QStringView(text).mid(from);
    }
    // Masks the finished text, so a password is covered whether it stood in the statement or was
    // just filled in: "password = ?" with a plain value first becomes "password = 'abc'" and then
    // "password = '***'".
    return MaskSecrets(engine, out);
}

QString MaskSecrets(TEngine engine, const QString& text)
{
    const auto tokens = ScanSql(engine, text);
    if (tokens.empty())
        return text;
    const bool pragma = tokens.front().isWord(text, QLatin1StringView("pragma"));
    // Stays set for the rest of the statement, so a BY counts once IDENTIFIED has been seen, even
    // with words between them, while the one in "order by" alone does not.
    bool identified = false;
    QList<QPair<qsizetype, qsizetype>> masks;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const TSqlToken& t = tokens[i];
        if (t.type != TSqlToken::Word)
            continue;
        if (t.isWord(text, QLatin1StringView("identified")))
            identified = true;
        const bool trigger = t.isWord(text, QLatin1StringView("password")) || t.isWord(text, QLatin1StringView("pwd")) ||
                             (identified && t.isWord(text, QLatin1StringView("by"))) ||
                             (pragma && (t.isWord(text, QLatin1StringView("key")) || t.isWord(text, QLatin1StringView("rekey")) ||
                                         t.isWord(text, QLatin1StringView("hexkey")) ||
                                         t.isWord(text, QLatin1StringView("hexrekey"))));
        if (!trigger)
            continue;
        // Steps over "=" and "(" to reach the value, so "password = 'abc'" and "password('abc')"
        // are both covered. Quoted names are masked too, since a value may stand in double quotes.
        // The first other token ends the search.
        for (size_t j = i + 1; j < tokens.size(); ++j) {
            const TSqlToken& u = tokens[j];
            if (u.type == TSqlToken::Symbol && (text[u.pos] == u'=' || text[u.pos] == u'('))
                continue;
            if (u.type == TSqlToken::String || u.type == TSqlToken::QuotedName)
                masks.append({u.pos, u.len});
            break;
        }
    }
    QString out = text;
    // Replaces from the back, because the mask differs in length from what it covers and would
    // shift the positions behind it.
    for (qsizetype k = masks.size() - 1; k >= 0; --k)
        out.replace(masks[k].first, masks[k].second, QStringLiteral("'***'"));
    return out;
}

bool IsLostConnection(const QString& message)
{
    const QString l = lower(message);
    // An empty message counts as a lost connection. The searches run on the lowered text, so any
    // phrase added here or to the list below must be in lower case.
    if (l.isEmpty() || l.contains(QLatin1String("lost connection")) || l.contains(QLatin1String("cannot connect")) ||
        l.contains(QLatin1String("shutdown")) || l.contains(QLatin1String("can't connect")))
        return true;
    // How the client libraries say the same: a server restarted or gone under an open
    // connection (MariaDB/MySQL, PostgreSQL).
    static const char* const kClientTexts[] = {"server has gone away", "server closed the connection",
                                               "terminating connection", "no connection to the server",
                                               "connection to server was lost", "could not receive data from server",
                                               "could not send data to server"};
    for (const char* t : kClientTexts)
        if (l.contains(QLatin1String(t)))
            return true;
    return false;
}

qint64 TriggerId(const QString& lowerText, qint64 id)
{
    // The comparisons respect case, so the text must already be in lower case. The last WHERE is
    // taken, which passes over one in an earlier subquery.
    const qsizetype at = lowerText.lastIndexOf(QLatin1String(" where "));
    if (at < 0)
        return id;
    QString rest = TrimBlanks(lowerText.mid(at + 7));
    if (!rest.startsWith(QLatin1String("id=")))
        return id;
    // "update t set a=1 where id=42 and b=2" is cut down to "42" and gives 42.
    rest = rest.mid(3);
    const qsizetype blank = rest.indexOf(u' ');
    if (blank > 0)
        rest = rest.left(blank);
    bool ok = false;
    const qint64 v = TrimBlanks(rest).toLongLong(&ok);
    // There are two kinds of failure: a statement without "id=" right after its WHERE returns the
    // id passed in, while one whose value is not a number, such as "id=?", returns 0.
    return ok ? v : 0;
}

}  // namespace LumSql
