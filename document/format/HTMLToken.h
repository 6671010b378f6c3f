#pragma once
// One token of the formatters' tokenizers. The kind numbers are each formatter's own (see
// the tokenizers); the flags carry the line layout the token had in the input, so that a
// formatter can keep comments and blank lines where the author put them.

#include <QString>

struct THTMLToken {
    int fType = -1;
    QString fText;
    QString fTag;                 // lower-case tag name, tags only ("/p" for a closing tag)
    bool fInlineCloseTag = false; // the tag ends with "/>"
    bool fBreakBefore = false;    // a line break stood between the previous token and this one
    bool fBreakAfter = false;     // a line break follows the token (comments)
    bool fBlankBefore = false;    // an empty line stood before the token
    bool fSpaceBefore = false;    // any white space stood before the token
};

namespace FormatChars {

// Blanks (BEL, TAB, space) and white space (every character up to the space), the two
// character classes the formatters lay text out by.
inline bool IsBlank(QChar c) { return c == u'\a' || c == u'\t' || c == u' '; }
inline bool IsWhite(QChar c) { return c.unicode() <= 32; }
inline bool IsBreak(QChar c) { return c == u'\r' || c == u'\n'; }

// Indentation stops growing at this column, 32 levels of two blanks. Nesting deeper than
// any real page or program (thousands of unclosed tags or braces) would otherwise make the
// layout grow with the square of the input; the levels are still counted, so the closing
// ones bring the indentation back where it belongs.
constexpr int MaxIndent = 64;
inline int CappedIndent(int Indent) { return Indent < MaxIndent ? Indent : MaxIndent; }
// The largest layout of a text of `InputSize` characters a formatter gives: a few times the
// text (every short tag on a line of its own, indented) and a margin for small texts.
inline qsizetype MaxOutputSize(qsizetype InputSize) { return 16 * InputSize + 65536; }

// Drops blanks from the end of `s`, never its first character.
inline void DropTrailingBlanks(QString& s)
{
    qsizetype n = s.size();
    while (n > 1 && IsBlank(s[n - 1]))
        --n;
    s.truncate(n);
}

// The text after the last line break of `s`: the indentation a caller's line-break text
// carries after its break.
inline QString AfterLastBreak(const QString& s)
{
    qsizetype i = s.size();
    while (i > 0 && !IsBreak(s[i - 1]))
        --i;
    return s.mid(i);
}

// The line break of `s` without what follows it.
inline QString BreakPart(const QString& s)
{
    qsizetype i = s.size();
    while (i > 0 && !IsBreak(s[i - 1]))
        --i;
    return i > 0 ? s.left(i) : QStringLiteral("\r\n");
}

}  // namespace FormatChars
