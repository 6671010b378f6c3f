/*
 * Splits the code of one PHP block into tokens and writes them back with its own line breaks,
 * indentation and a bare minimum of blanks. Parse sets the cursor, the break text and the starting
 * indentation, then pulls tokens until NextToken finds nothing but white space. Each token first
 * gets the empty line or blank it is due and is then written by its kind: comment (2), operator
 * (12), word (11) or string (0). LineBreak and AtLineStart work on the tail of fOutput, so they
 * can replace indentation that was written too early. fNewLine must be set before Parse, which
 * splits it once at the start.
 */
#include "document/format/LumPHPFormatter.h"

#include "document/format/FormatScan.h"

#include <QSet>

using namespace FormatChars;

namespace {

bool IsOperatorChar(QChar c)
{
    // Signs left out of this list, such as "<", ">", "?", "[" and "$", count as word characters,
    // so "$i<3" and "$a[0]" are each one word token.
    switch (c.unicode()) {
    case '!': case '%': case '&': case '(': case ')': case '*': case '+': case ',': case '-':
    case '.': case '/': case ':': case ';': case '=': case '@': case '^': case '{': case '|':
    case '}':
        return true;
    default:
        return false;
    }
}

// Words after which a blank is written. Besides the classic keywords, the newer ones
// that also stand before a name or an expression.
const QSet<QString>& Keywords()
{
    // All entries are lower case; callers lower the word first, because PHP reads its keywords in
    // any case.
    static const QSet<QString> words = {
        QStringLiteral("and"), QStringLiteral("as"), QStringLiteral("case"), QStringLiteral("catch"),
        QStringLiteral("class"), QStringLiteral("clone"), QStringLiteral("const"), QStringLiteral("declare"),
        QStringLiteral("default"), QStringLiteral("do"), QStringLiteral("echo"), QStringLiteral("else"),
        QStringLiteral("elseif"), QStringLiteral("enddeclare"), QStringLiteral("endfor"),
        QStringLiteral("endforeach"), QStringLiteral("endif"), QStringLiteral("endswitch"),
        QStringLiteral("endwhile"), QStringLiteral("extends"), QStringLiteral("final"), QStringLiteral("for"),
        QStringLiteral("foreach"), QStringLiteral("function"), QStringLiteral("global"), QStringLiteral("goto"),
        QStringLiteral("if"), QStringLiteral("implements"), QStringLiteral("include"),
        QStringLiteral("include_once"), QStringLiteral("instanceof"), QStringLiteral("insteadof"),
        QStringLiteral("interface"), QStringLiteral("namespace"), QStringLiteral("new"), QStringLiteral("or"),
        QStringLiteral("print"), QStringLiteral("private"), QStringLiteral("protected"), QStringLiteral("public"),
        QStringLiteral("require"), QStringLiteral("require_once"), QStringLiteral("return"),
        QStringLiteral("static"), QStringLiteral("switch"), QStringLiteral("throw"), QStringLiteral("trait"),
        QStringLiteral("try"), QStringLiteral("use"), QStringLiteral("var"), QStringLiteral("while"),
        QStringLiteral("xor"),
        QStringLiteral("abstract"), QStringLiteral("enum"), QStringLiteral("fn"), QStringLiteral("match"),
        QStringLiteral("readonly"), QStringLiteral("yield"), QStringLiteral("from"), QStringLiteral("finally"),
    };
    return words;
}

// Whether two tokens written side by side would read back as one (or as a different
// pair): "- -1" must not become "--1", "$a . 5" not "$a.5", "/ /" not a comment.
bool WouldJoin(QChar last, QChar first)
{
    const bool lastOp = IsOperatorChar(last);
    const bool firstOp = IsOperatorChar(first);
    // Two word characters: without a blank "return $a" would become one word.
    if (!lastOp && !firstOp)
        return true;
    if (lastOp && firstOp) {
        // These signs do not combine with a neighbour, so a blank beside them can go: "; $i"
        // becomes ";$i".
        static const QString free = QStringLiteral("(){};,");
        return !free.contains(last) && !free.contains(first);
    }
    if (last == u'.' && first.isDigit())
        return true;
    if (last.isDigit() && first == u'.')
        return true;
    // ">" is no operator character here, so the test for two operators above misses this pair.
    if (last == u'-' && first == u'>')
        return true;
    return false;
}

}  // namespace

void TLumPHPFormatter::LineBreak()
{
    // Blanks go first, so a second call in a row replaces the indentation of the line just begun,
    // perhaps with another depth, and adds no break.
    DropTrailingBlanks(fOutput);
    // Before the first token there is only the first line's indentation: no break yet.
    if (fOutput.size() == 1 && IsBlank(fOutput[0]))
        fOutput.clear();
    // No second break after a break: this method alone cannot make an empty line, and Parse adds
    // the extra break for one itself.
    if (!fOutput.isEmpty() && !IsBreak(fOutput.back()))
        fOutput += FBreak;
    fOutput += FIndent;
    fOutput += QString(CappedIndent(fIdent), u' ');
}

bool TLumPHPFormatter::AtLineStart() const
{
    // Indentation does not count as content, so a line holding only blanks is still at its start.
    qsizetype i = fOutput.size();
    while (i > 0 && IsBlank(fOutput[i - 1]))
        --i;
    return i == 0 || IsBreak(fOutput[i - 1]);
}

bool TLumPHPFormatter::NextToken(THTMLToken& Token)
{
    const qsizetype start = fP;
    int breaks = 0;
    while (fP < fLen && IsWhite(fCode[fP])) {
        // CR LF is one break; a lone CR or LF is one too.
        if (fCode[fP] == u'\n' || (fCode[fP] == u'\r' && (fP + 1 >= fLen || fCode[fP + 1] != u'\n')))
            ++breaks;
        ++fP;
    }
    if (fP >= fLen)
        return false;
    Token = THTMLToken();
    Token.fSpaceBefore = fP > start;
    Token.fBreakBefore = breaks > 0;
    Token.fBlankBefore = breaks > 1;
    // The order of the tests matters: "/" is also an operator character, so comments must be
    // recognised before operators.
    const QChar c = fCode[fP];
    const QChar next = fP + 1 < fLen ? fCode[fP + 1] : QChar();
    qsizetype end = fP + 1;

    if (c == u'/' && next == u'*') {
        // A comment without its end takes the rest of the code.
        const qsizetype close = fCode.indexOf(QLatin1String("*/"), fP + 2);
        end = close < 0 ? fLen : close + 2;
        Token.fType = 2;
    } else if ((c == u'/' && next == u'/') || c == u'#') {
        // A line comment always ends its line: the code after it belongs to the next line.
        while (end < fLen && !IsBreak(fCode[end]))
            ++end;
        Token.fType = 2;
        Token.fTag = QStringLiteral("//");
    } else if (c == u'\'' || c == u'"' || c == u'`') {
        // A backslash skips the character after it, so the quote in 'it\'s' does not end the
        // string. That skip can carry end past the text, as with a last backslash, hence the cap
        // below.
        while (end < fLen && fCode[end] != c) {
            if (fCode[end] == u'\\')
                ++end;
            ++end;
        }
        end = qMin(end + 1, fLen);
        Token.fType = 0;
    } else if (c == u'<' && QStringView(fCode).mid(fP).startsWith(u"<<<") && FormatScan::HeredocEnd(fCode, fP) >= 0) {
        // Taken whole, because its lines and its end marker depend on their own breaks and blanks.
        // A "<<<" for which no end is found falls through to the word branch.
        end = FormatScan::HeredocEnd(fCode, fP);
        Token.fType = 0;
    } else if (IsOperatorChar(c)) {
        Token.fType = 12;
        const QChar third = fP + 2 < fLen ? fCode[fP + 2] : QChar();
        qsizetype len = 1;
        // Later tests override earlier ones: "===" gets 2 here and 3 below. An operator not
        // covered, such as ".=", comes out as two tokens but stays joined, since Parse adds a
        // blank only where the code had white space.
        if (QStringLiteral("!&*+-/=|").contains(c) && next == u'=')
            len = 2;
        if (QStringLiteral("&+-|").contains(c) && next == c)
            len = 2;
        if (next == u'=' && third == u'=')
            len = 3;
        if (c == u'-' && next == u'>')
            len = 2;
        if (c == u':' && next == u':')
            len = 2;
        end = qMin(fP + len, fLen);
    } else {
        // The first character is already taken (end starts at fP + 1), so the cursor moves on even
        // for an unexpected sign and the loop in Parse comes to its end.
        while (end < fLen) {
            const QChar w = fCode[end];
            if (IsWhite(w) || IsOperatorChar(w) || w == u'\'' || w == u'"' || w == u'`' || w == u'#')
                break;
            ++end;
        }
        Token.fType = 11;
    }
    Token.fText = fCode.mid(fP, end - fP);
    fP = end;
    if (Token.fType == 2) {
        // Only looks ahead: fP stays put, so the next token still counts these breaks for its own
        // flags.
        for (qsizetype i = fP; i < fLen && IsWhite(fCode[i]); ++i)
            if (IsBreak(fCode[i])) {
                Token.fBreakAfter = true;
                break;
            }
    }
    return true;
}

void TLumPHPFormatter::Parse(const QString& Code)
{
    fCode = Code;
    fLen = Code.size();
    fP = 0;
    fIdent = 2;
    // Break and indentation are kept apart because LineBreak leaves out the break where the output
    // already ends in one, but writes the indentation each time.
    FBreak = BreakPart(fNewLine);
    FIndent = AfterLastBreak(fNewLine);
    fOutput = FIndent + QString(CappedIndent(fIdent), u' ');
    // Both counters use -1 for "not counting", 0 for "keyword seen, bracket not yet open" and
    // higher values for open brackets. "if (f($a))" runs 0, 1, 2, 1, 0 and is then set back to -1.
    int conditionDepth = -1;
    int forDepth = -1;
    // The blank after a keyword waits for the next token, so that "return;" does not become
    // "return ;".
    bool pendingBlank = false;
    bool wroteSomething = false;
    QString previous;

    THTMLToken token;
    while (NextToken(token)) {
        const QString& t = token.fText;
        // Blank lines before the first token are dropped. Later ones shrink to one, however many
        // there were, because the flag says only that there was more than one break.
        if (token.fBlankBefore && wroteSomething) {
            LineBreak();
            DropTrailingBlanks(fOutput);
            fOutput += FBreak + FIndent + QString(CappedIndent(fIdent), u' ');
            pendingBlank = false;
        }
        if (pendingBlank) {
            if (!(token.fType == 12 && (t == u";" || t == u"," || t == u")")))
                fOutput += u' ';
            // Apart from the blanks the layout itself asks for, white space survives only where
            // dropping it would change the reading: "$a - -1" becomes "$a- -1".
            pendingBlank = false;
        } else if (token.fSpaceBefore && !fOutput.isEmpty() && !IsWhite(fOutput.back()) &&
                   WouldJoin(fOutput.back(), t[0])) {
            fOutput += u' ';
        }

        if (token.fType == 2) {
            const bool line = token.fTag == u"//";
            if (token.fBreakBefore) {
                if (!AtLineStart())
                    LineBreak();
            } else if (AtLineStart() && wroteSomething) {
                // A comment that closed a line of code stays on that line, though the code
                // ended in a statement break.
                DropTrailingBlanks(fOutput);
                // Takes back the break and indentation written after the statement, so "b(); //
                // end" is one line again.
                while (!fOutput.isEmpty() && IsWhite(fOutput.back()))
                    fOutput.chop(1);
                fOutput += u' ';
            }
            fOutput += line ? t.trimmed() : t;
            // Without the break after a line comment the next statement would become part of the
            // comment. A block comment followed by code on its line stays inline.
            if (line || token.fBreakAfter)
                LineBreak();
            wroteSomething = true;
            previous = t;
            continue;
        }

        if (token.fType == 12) {
            if (t == u"(") {
                if (conditionDepth >= 0)
                    ++conditionDepth;
                if (forDepth >= 0)
                    ++forDepth;
                fOutput += t;
            } else if (t == u")") {
                fOutput += t;
                // Only the bracket that closes the whole condition asks for the blank: in "if
                // (f($a)) x();" the first ")" takes the count from 2 to 1 and nothing happens.
                if (conditionDepth >= 0 && --conditionDepth <= 0) {
                    pendingBlank = true;
                    conditionDepth = -1;
                }
                if (forDepth >= 0 && --forDepth <= 0)
                    forDepth = -1;
            } else if (t == u"&&" || t == u"||") {
                // Input with and without blanks around "&&" gives the same text, since a blank
                // already there is not doubled.
                if (!fOutput.isEmpty() && !IsWhite(fOutput.back()))
                    fOutput += u' ';
                fOutput += t + u' ';
            } else if (t == u"{") {
                LineBreak();
                fOutput += t;
                // Raised between the two breaks: the brace stands at the outer level, what follows
                // it one level deeper.
                fIdent += 2;
                LineBreak();
            } else if (t == u"}") {
                // Lowered before the break so that the brace lines up with its opening one; the
                // floor keeps surplus closing braces from making the indentation negative.
                fIdent = qMax(0, fIdent - 2);
                LineBreak();
                fOutput += t;
                LineBreak();
            } else if (t == u";") {
                fOutput += t;
                // Inside the brackets of a "for" the semicolons separate its three parts, so the
                // header stays on one line.
                if (forDepth < 0)
                    LineBreak();
            } else if (t == u",") {
                fOutput += QStringLiteral(", ");
            } else {
                fOutput += t;
            }
            wroteSomething = true;
            previous = t;
            continue;
        }

        // Words and strings.
        // A class declaration starts a line; "final class", "new class" and "Name::class"
        // stay whole.
        if (token.fType == 11 && t == u"class" && !AtLineStart() && !Keywords().contains(previous.toLower()) &&
            previous != u"::" && previous != u"->")
            LineBreak();
        fOutput += t;
        if (token.fType == 11) {
            const QString lower = t.toLower();
            // A variable such as "$for" does not match, because its "$" is part of the word.
            if (lower == u"for")
                forDepth = 0;
            if (lower == u"if" || lower == u"foreach" || lower == u"for" || lower == u"while")
                conditionDepth = 0;
            if (Keywords().contains(lower))
                pendingBlank = true;
        }
        wroteSomething = true;
        previous = t;
    }
}
