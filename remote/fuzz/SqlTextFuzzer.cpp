// SQL text from anywhere, as typed into the database window. Whatever it holds: comment
// stripping keeps one line per line and leaves no whole-line comment; a change is only a
// text whose first keyword is a changing one, and a comment before the text changes no
// decision; the one table is a plain name that follows " from " in the text, never of a
// text with a join word; a result is one table's only when every column reports it.

#include "remote/database/DatabaseSqlText.h"
#include "storage/database/LumSqlScanner.h"

#include <QRegularExpression>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

bool Blank(QChar c) { return c.unicode() <= u' '; }

QString Trimmed(const QString& s)
{
    qsizetype a = 0;
    qsizetype b = s.size();
    while (a < b && Blank(s.at(a)))
        ++a;
    while (b > a && Blank(s.at(b - 1)))
        --b;
    return s.mid(a, b - a);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList in = text.split(lineBreak);
    const QString stripped = UsunKomentarze(text);
    Check(stripped.endsWith(QLatin1String("\r\n")));
    QStringList out = stripped.split(QStringLiteral("\r\n"));
    out.removeLast();
    Check(out.size() == in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QString t = Trimmed(in[i]);
        if (t.isEmpty())
            Check(out[i] == in[i]);
        else if (t.startsWith(u'#') || t.startsWith(QLatin1String("--")))
            Check(out[i].isEmpty());
        else
            Check(out[i] == t);
    }

    for (const LumSql::TEngine engine : {LumSql::TEngine::SQLite, LumSql::TEngine::MySQL, LumSql::TEngine::PostgreSQL}) {
        const bool change = IsChangeStatement(engine, stripped);
        if (change) {
            const auto tokens = LumSql::ScanSql(engine, stripped);
            Check(!tokens.empty() && tokens.front().type == LumSql::TSqlToken::Word);
            const QString first = tokens.front().view(stripped).toString().toLower();
            Check(QStringList{QStringLiteral("delete"), QStringLiteral("update"), QStringLiteral("insert"),
                              QStringLiteral("drop"), QStringLiteral("create"), QStringLiteral("alter")}
                      .contains(first));
        }
        if (!text.contains(QLatin1String("*/")))
            Check(IsChangeStatement(engine, QStringLiteral("/* uwaga */\r\n") + stripped) == change);
    }

    const QString table = OneTableOfText(stripped);
    if (!table.isEmpty()) {
        for (QChar c : table)
            Check((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_');
        Check(stripped.contains(QStringLiteral(" from ") + table, Qt::CaseInsensitive));
        for (const char* join : {" left ", " right ", " inner "})
            Check(!stripped.contains(QLatin1String(join), Qt::CaseInsensitive));
    }
    const QStringList columns = text.left(200).split(u',');
    if (ResultFromOneTable(table, columns)) {
        Check(!table.isEmpty());
        for (const QString& c : columns)
            Check(c.compare(table, Qt::CaseInsensitive) == 0);
    }
    return 0;
}
