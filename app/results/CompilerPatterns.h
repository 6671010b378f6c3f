#pragma once
// Reading a compiler's output lines against a variant's result patterns: every pattern a
// line matches gives one row of the results grid (file, line, message).
//
// A pattern is literal text around the tokens %file%, %line%, %desc% and %temp%; the text
// after a token up to the next "%" is the separator that ends the token's value. Patterns
// are separated by "|" and compared without case; values keep the case of the line. A
// pattern that begins with "@" makes the whole line the message of a match.

#include <QList>
#include <QString>

struct CompilerResultRow {
    QString file;
    QString line;
    QString message;
    bool operator==(const CompilerResultRow&) const = default;
};

// The rows one output line gives: one for each pattern of Patterns it matches, in the
// order of the patterns.
QList<CompilerResultRow> MatchCompilerPatterns(const QString& Patterns, const QString& OutputLine);
