#pragma once
// Tokens of a statement text, enough to tell top-level keywords from the same letters
// inside literals, quoted names, comments or parentheses. Not a parser: the engine
// still judges the statement.

#include "storage/database/LumSqlDialect.h"

#include <QString>
#include <vector>

namespace LumSql {

struct TSqlToken {
    enum Type { Word, String, QuotedName, Number, Symbol, Placeholder };
    Type type = Symbol;
    qsizetype pos = 0;
    qsizetype len = 0;
    int depth = 0;  // parentheses open before the token

    QStringView view(const QString& text) const { return QStringView(text).mid(pos, len); }
    bool isWord(const QString& text, QLatin1StringView w) const
    {
        return type == Word && view(text).compare(w, Qt::CaseInsensitive) == 0;
    }
};

// Comments and blanks are dropped. Unterminated literals and comments run to the end.
std::vector<TSqlToken> ScanSql(TEngine engine, const QString& text);

}  // namespace LumSql
