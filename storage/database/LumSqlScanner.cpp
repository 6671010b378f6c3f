/*
 * Splits a statement into tokens in one left-to-right pass, so that callers can tell keywords from
 * the same letters in literals or quoted names. At each position the first character picks a
 * branch, which finds the end of the token, records it and moves on past it. Tokens hold positions
 * into the text and no copies, so they only make sense together with the very string that was
 * scanned. The engine matters only for backslash escapes, "#" comments and bracketed names.
 */
#include "storage/database/LumSqlScanner.h"

namespace LumSql {

namespace {

bool isWordStart(QChar c) { return c.isLetter() || c == u'_' || c == u'$' || c == u'@'; }
bool isWordPart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'@' || c == u'#'; }

// End of a literal or quoted name opened at `at` by `quote` (doubling the quote continues
// it; MySQL also escapes with a backslash inside strings).
qsizetype quotedEnd(const QString& s, qsizetype at, QChar quote, QChar close, bool backslash)
{
    // With backslash set, 'a\'b' is one literal because the escaped quote is stepped over. A
    // backslash as the last character pushes i past the end, which is why the fallthrough returns
    // s.size() and not i.
    qsizetype i = at + 1;
    while (i < s.size()) {
        const QChar c = s[i];
        if (backslash && c == u'\\') {
            i += 2;
            continue;
        }
        if (c == close) {
            if (close == quote && i + 1 < s.size() && s[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return s.size();
}

}  // namespace

std::vector<TSqlToken> ScanSql(TEngine engine, const QString& s)
{
    std::vector<TSqlToken> out;
    int depth = 0;
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto push = [&](TSqlToken::Type t, qsizetype from, qsizetype to) {
        // Reads depth at the moment of the call, so a branch must adjust depth before or after
        // pushing on purpose.
        out.push_back(TSqlToken{t, from, to - from, depth});
    };
    while (i < n) {
        const QChar c = s[i];
        if (c.unicode() <= 0x20) {
            ++i;
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n')
                ++i;
        } else if (c == u'#' && engine == TEngine::MySQL) {
            while (i < n && s[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u'\'') {
            const qsizetype end = quotedEnd(s, i, c, c, engine == TEngine::MySQL);
            push(TSqlToken::String, i, end);
            i = end;
        } else if (c == u'"' || c == u'`') {
            const qsizetype end = quotedEnd(s, i, c, c, false);
            push(TSqlToken::QuotedName, i, end);
            i = end;
        } else if (c == u'[' && engine == TEngine::MSSQL) {
            // Passing "]" as both quote and close makes "]]" continue the name: [a]]b] is one
            // token.
            const qsizetype end = quotedEnd(s, i, u']', u']', false);
            push(TSqlToken::QuotedName, i, end);
            i = end;
        } else if (isWordStart(c)) {
            qsizetype e = i + 1;
            while (e < n && isWordPart(s[e]))
                ++e;
            push(TSqlToken::Word, i, e);
            i = e;
        } else if (c.isDigit()) {
            qsizetype e = i + 1;
            // Letters and dots belong to the number, so "1.5e3" is one token, while "1e-5" becomes
            // three.
            while (e < n && (s[e].isLetterOrNumber() || s[e] == u'.'))
                ++e;
            push(TSqlToken::Number, i, e);
            i = e;
        } else if (c == u'?') {
            push(TSqlToken::Placeholder, i, i + 1);
            ++i;
        } else {
            // Lowering depth before the push and raising it after gives both parentheses the depth
            // outside them: in "f(x)" only x has depth 1. A stray ")" leaves depth at 0.
            if (c == u')' && depth > 0)
                --depth;
            push(TSqlToken::Symbol, i, i + 1);
            if (c == u'(')
                ++depth;
            ++i;
        }
    }
    return out;
}

}  // namespace LumSql
