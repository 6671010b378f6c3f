#pragma once
// Scanning helpers the style-sheet formatter and the formatting check share: they step
// over comments, quoted strings and parenthesised groups, so that a ";", "," or brace
// inside "url(data:...;...)", a string or a comment never ends a piece of a style sheet.

#include <QString>

namespace FormatScan {

// The position just past the comment that starts at `p` ("/*"), or the end of `s`.
qsizetype SkipComment(const QString& s, qsizetype p);
// The position just past the string whose quote is at `p`; a backslash escapes the next
// character. The end of `s` when it is never closed.
qsizetype SkipString(const QString& s, qsizetype p);
// The first position from `p` holding one of `stops` outside comments, strings and
// parentheses; the end of `s` when there is none.
qsizetype FindCssStop(const QString& s, qsizetype p, const QString& stops);
// The position of the "}" that closes the "{" at `p`, counting nested braces outside
// comments and strings; -1 when the block is never closed.
qsizetype FindBlockClose(const QString& s, qsizetype p);
// The end of the PHP here-document or now-document that starts at `p` ("<<<"), or -1 when
// none starts there.
qsizetype HeredocEnd(const QString& s, qsizetype p);
// `s` trimmed, with every run of white space outside strings reduced to one blank.
QString CollapseWhite(const QString& s);

}  // namespace FormatScan
