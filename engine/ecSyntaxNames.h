#pragma once
// The language key of a lexer: the short lower-case name ("html", "css", "php", "c++", …)
// by which the document window picks completion, formatting and checking for the text.

#include <QString>

// Lower-cases the ASCII letters of `LexerName`, keeps the text after its first "::"
// (trimmed) when there is one, then maps the long names "html documents", "style sheets",
// "java script" and "mysql sql" to "html", "css", "javascript" and "mysql".
QString DecodeSyntaxName(const QString& LexerName);
