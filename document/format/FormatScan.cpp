/*
 * Finds where comments, strings, blocks and here-documents end in a text held by the caller. The
 * functions keep no state: they take a start position and give back a position. SkipComment and
 * SkipString are the steps the CSS searches are built on, so both agree on what is quoted.
 * Something left open mostly gives the end of the text; FindBlockClose reports it with -1.
 */
#include "document/format/FormatScan.h"

#include "document/format/HTMLToken.h"

namespace FormatScan {

qsizetype SkipComment(const QString& s, qsizetype p)
{
    const qsizetype end = s.indexOf(QLatin1String("*/"), p + 2);
    return end < 0 ? s.size() : end + 2;
}

// `p` must be the position of the quote itself, since the character there decides what closes the
// string.
qsizetype SkipString(const QString& s, qsizetype p)
{
    const QChar quote = s[p];
    const qsizetype n = s.size();
    for (qsizetype i = p + 1; i < n; ++i) {
        if (s[i] == u'\\')
            ++i;
        else if (s[i] == quote)
            return i + 1;
    }
    return n;
}

// In "a:is(b,c),d" a search for "," passes the one at 6, where the depth is 1, and gives 9. A ")"
// without its "(" leaves the depth at 0.
qsizetype FindCssStop(const QString& s, qsizetype p, const QString& stops)
{
    const qsizetype n = s.size();
    int depth = 0;
    while (p < n) {
        const QChar c = s[p];
        if (c == u'/' && p + 1 < n && s[p + 1] == u'*') {
            p = SkipComment(s, p);
            continue;
        }
        if (c == u'"' || c == u'\'') {
            p = SkipString(s, p);
            continue;
        }
        if (c == u'(')
            ++depth;
        else if (c == u')' && depth > 0)
            --depth;
        else if (depth == 0 && stops.contains(c))
            return p;
        ++p;
    }
    return n;
}

// `p` must stand at the "{", which takes the depth to 1; "{a{b}c}" gives 6. Parentheses are not
// followed here, so a brace inside them counts.
qsizetype FindBlockClose(const QString& s, qsizetype p)
{
    const qsizetype n = s.size();
    int depth = 0;
    while (p < n) {
        const QChar c = s[p];
        if (c == u'/' && p + 1 < n && s[p + 1] == u'*') {
            p = SkipComment(s, p);
            continue;
        }
        if (c == u'"' || c == u'\'') {
            p = SkipString(s, p);
            continue;
        }
        if (c == u'{')
            ++depth;
        else if (c == u'}' && --depth == 0)
            return p;
        ++p;
    }
    return -1;
}

// The end of the here-document or now-document that starts at `p` ("<<<"), or -1 when
// `p` starts none: the closing name stands first on a line (after blanks) and is not
// followed by a letter of a name.
qsizetype HeredocEnd(const QString& s, qsizetype p)
{
    const qsizetype n = s.size();
    qsizetype i = p + 3;
    while (i < n && FormatChars::IsBlank(s[i]))
        ++i;
    QChar quote;
    if (i < n && (s[i] == u'\'' || s[i] == u'"'))
        quote = s[i++];
    const qsizetype nameStart = i;
    while (i < n && (s[i].isLetterOrNumber() || s[i] == u'_'))
        ++i;
    if (i == nameStart)
        return -1;
    const QString name = s.mid(nameStart, i - nameStart);
    if (!quote.isNull()) {
        // The name must be closed by the same quote that opened it.
        if (i >= n || s[i] != quote)
            return -1;
        ++i;
    }
    if (i >= n || !FormatChars::IsBreak(s[i]))
        return -1;
    // Each pass goes on to the next line that is not empty. For "<<<EOT", "hi" and "  EOT;" on
    // three lines, the result is the position of the ";", which is not part of the here-document.
    while (i < n) {
        while (i < n && !FormatChars::IsBreak(s[i]))
            ++i;
        while (i < n && FormatChars::IsBreak(s[i]))
            ++i;
        qsizetype j = i;
        while (j < n && FormatChars::IsBlank(s[j]))
            ++j;
        if (QStringView(s).mid(j).startsWith(name)) {
            const qsizetype after = j + name.size();
            if (after >= n || !(s[after].isLetterOrNumber() || s[after] == u'_'))
                return after;
        }
    }
    // One that is never closed takes the rest of the text; -1 is kept for "no here-document starts
    // here".
    return n;
}

QString CollapseWhite(const QString& s)
{
    QString out;
    out.reserve(s.size());
    const qsizetype n = s.size();
    bool pendingBlank = false;
    qsizetype p = 0;
    while (p < n) {
        const QChar c = s[p];
        if (FormatChars::IsWhite(c)) {
            pendingBlank = true;
            ++p;
            continue;
        }
        // The blank is written only when another character follows, so none is left at either end.
        if (pendingBlank && !out.isEmpty())
            out += u' ';
        pendingBlank = false;
        if (c == u'"' || c == u'\'') {
            const qsizetype e = SkipString(s, p);
            out += QStringView(s).mid(p, e - p);
            p = e;
            continue;
        }
        out += c;
        ++p;
    }
    return out;
}

}  // namespace FormatScan
