/*
 * Takes one output line apart by each "|"-separated pattern and returns a row per match.
 * MatchCompilerPatterns lower-cases each pattern and gives MatchOne a fresh row, which may be left
 * half filled on failure and is then dropped. MatchOne eats pattern and line from the left in
 * turns: literal text must match, and a token then takes the text up to its separator.
 */
#include "app/results/CompilerPatterns.h"

#include <QStringList>

namespace {

enum class Token { None, File, Line, Desc, Temp };

// Removes a known token from the front of pattern; on None the pattern is untouched. The tokens
// are compared in lower case, so the pattern must have been lowered first.
Token TakeToken(QString& pattern)
{
    static const struct {
        QLatin1String text;
        Token token;
    } kTokens[] = {{QLatin1String("%file%"), Token::File},
                   {QLatin1String("%line%"), Token::Line},
                   {QLatin1String("%desc%"), Token::Desc},
                   {QLatin1String("%temp%"), Token::Temp}};
    for (const auto& t : kTokens) {
        if (pattern.startsWith(t.text)) {
            pattern.remove(0, t.text.size());
            return t.token;
        }
    }
    return Token::None;
}

// Lower case unit by unit: a letter whose lower case is longer keeps its own, so the
// positions in the lower-case text are those of the line.
QString LowerInPlace(QString text)
{
    for (QChar& c : text)
        c = c.toLower();
    return text;
}

bool MatchOne(QString pattern, const QString& outputLine, CompilerResultRow& row)
{
    bool wholeLine = false;
    if (pattern.startsWith(u'@')) {
        pattern.remove(0, 1);
        wholeLine = true;
    }
    // The line and its lower-case form are cut in step, so one position serves both.
    QString rest = outputLine;
    QString lower = LowerInPlace(outputLine);
    bool messageFound = false;
    while (pattern.contains(u'%')) {
        const qsizetype literal = pattern.indexOf(u'%');
        if (lower.size() < literal || QStringView(lower).first(literal) != QStringView(pattern).first(literal))
            return false;
        pattern.remove(0, literal);
        rest.remove(0, literal);
        lower.remove(0, literal);
        const Token token = TakeToken(pattern);
        // An unknown "%" ends the matching without failing it: the row stands if %desc% was
        // already read.
        if (token == Token::None)
            break;
        QString value;
        bool taken = false;
        if (const qsizetype next = pattern.indexOf(u'%'); next >= 0) {
            const QString separator = pattern.left(next);
            // A file name's separator ":" is looked for after a drive letter's colon.
            const qsizetype from = token == Token::File && separator == QLatin1String(":") ? 2 : 0;
            // For "%file%:%line%: %desc%" and "C:\a.c:12: bad" the search starts at 2 and finds
            // the ":" at 6, so the file is "C:\a.c"; from 0 it would be "C".
            const qsizetype found = from <= lower.size() ? lower.indexOf(separator, from) : -1;
            if (found >= 0) {
                value = rest.left(found);
                rest.remove(0, found);
                lower.remove(0, found);
                taken = true;
            }
        } else {
            value = rest;
            rest.clear();
            lower.clear();
            taken = true;
        }
        // Nothing was cut, so the next pass tests the missing separator against the start of the
        // same rest.
        if (!taken)
            continue;
        switch (token) {
        case Token::File: row.file = value; break;
        case Token::Line: row.line = value; break;
        case Token::Desc:
            row.message = value;
            messageFound = true;
            break;
        default: break;
        }
    }
    // %desc% is required: a pattern without it, such as the empty one in "a||b", gives no row even
    // when all else matched.
    if (!messageFound)
        return false;
    if (wholeLine)
        row.message = outputLine;
    return true;
}

}  // namespace

QList<CompilerResultRow> MatchCompilerPatterns(const QString& Patterns, const QString& OutputLine)
{
    QList<CompilerResultRow> rows;
    for (const QString& pattern : Patterns.split(u'|')) {
        CompilerResultRow row;
        if (MatchOne(LowerInPlace(pattern), OutputLine, row))
            rows << row;
    }
    return rows;
}
