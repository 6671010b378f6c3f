/*
 * Turns Pascal source into tokens on demand: each call to Next steps over blanks and comments,
 * notes where the token starts, then picks a reader by the first character. The readers share one
 * position, FPos, which only moves forward and is left on the first character after the token.
 * FLine and FLineStart must be updated together at each line end, because columns are worked out
 * from FLineStart. Text that fits no token ends the read with a PascalCompileError, with no
 * attempt to resume. Reserved words come from one table, which also supplies their spelling for
 * messages.
 */
#include "scripting/pascal/PascalLexer.h"

#include "platform/FixedFormats.h"

#include <QHash>
#include <cmath>

namespace {

struct Keyword {
    const char* text;
    PascalTok kind;
};

// Entries must be in lower case, since they are looked up by the folded text of a word. Words
// absent from here, such as string or private, reach the caller as plain identifiers. A new word
// longer than 14 characters also needs the length test in Next raised, or it would never be found.
const Keyword kKeywords[] = {
    {"and", PascalTok::And}, {"array", PascalTok::Array}, {"as", PascalTok::As}, {"asm", PascalTok::Asm},
    {"begin", PascalTok::Begin}, {"case", PascalTok::Case}, {"class", PascalTok::Class},
    {"const", PascalTok::Const}, {"constructor", PascalTok::Constructor},
    {"destructor", PascalTok::Destructor}, {"dispinterface", PascalTok::Dispinterface},
    {"div", PascalTok::Div}, {"do", PascalTok::Do}, {"downto", PascalTok::Downto},
    {"else", PascalTok::Else}, {"end", PascalTok::End}, {"except", PascalTok::Except},
    {"exports", PascalTok::Exports}, {"file", PascalTok::File}, {"finalization", PascalTok::Finalization},
    {"finally", PascalTok::Finally}, {"for", PascalTok::For}, {"function", PascalTok::Function},
    {"goto", PascalTok::Goto}, {"if", PascalTok::If}, {"implementation", PascalTok::Implementation},
    {"in", PascalTok::In}, {"inherited", PascalTok::Inherited}, {"initialization", PascalTok::Initialization},
    {"inline", PascalTok::Inline}, {"interface", PascalTok::Interface}, {"is", PascalTok::Is},
    {"label", PascalTok::Label}, {"library", PascalTok::Library}, {"mod", PascalTok::Mod},
    {"nil", PascalTok::Nil}, {"not", PascalTok::Not}, {"object", PascalTok::Object}, {"of", PascalTok::Of},
    {"or", PascalTok::Or}, {"packed", PascalTok::Packed}, {"procedure", PascalTok::Procedure},
    {"program", PascalTok::Program}, {"property", PascalTok::Property}, {"raise", PascalTok::Raise},
    {"record", PascalTok::Record}, {"repeat", PascalTok::Repeat}, {"resourcestring", PascalTok::Resourcestring},
    {"set", PascalTok::Set}, {"shl", PascalTok::Shl}, {"shr", PascalTok::Shr}, {"then", PascalTok::Then},
    {"threadvar", PascalTok::Threadvar}, {"to", PascalTok::To}, {"try", PascalTok::Try},
    {"type", PascalTok::Type}, {"unit", PascalTok::Unit}, {"until", PascalTok::Until},
    {"uses", PascalTok::Uses}, {"var", PascalTok::Var}, {"while", PascalTok::While},
    {"with", PascalTok::With}, {"xor", PascalTok::Xor},
};

const QHash<QString, PascalTok>& KeywordTable()
{
    // Built on the first call and only read afterwards; C++ guarantees that the initialisation of
    // a local static runs once even when several threads arrive together.
    static const QHash<QString, PascalTok> table = [] {
        QHash<QString, PascalTok> t;
        for (const Keyword& k : kKeywords)
            t.insert(QLatin1String(k.text), k.kind);
        return t;
    }();
    return table;
}

bool IsIdentStart(char16_t c)
{
    // Spelled out as ASCII ranges because QChar's letter test would also let accented and
    // non-Latin letters into names.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

bool IsIdentPart(char16_t c)
{
    return IsIdentStart(c) || (c >= u'0' && c <= u'9');
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

int HexDigit(char16_t c)
{
    // The -1 for a character that is no hex digit doubles as the stop signal of the digit loops,
    // so callers test for >= 0 before they use the value.
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

QString CharDescription(char16_t c)
{
    // Control characters are shown by code alone so that they can't break up the message: a line
    // feed gives #$000A, while an é gives 'é' ($00E9).
    const QString hex = QString::number(c, 16).toUpper().rightJustified(4, u'0');
    if (c < 32 || c == 127)
        return QStringLiteral("#$%1").arg(hex);
    return QStringLiteral("'%1' ($%2)").arg(QChar(c)).arg(hex);
}

}  // namespace

// The text is borrowed, not copied: FSource is a reference and FText points into the same buffer.
// The QString passed in must therefore outlive the lexer and stay unmodified while tokens are
// read.
PascalLexer::PascalLexer(const QString& source, QString unitName)
    : FSource(source),
      FText(reinterpret_cast<const char16_t*>(source.utf16())),
      FSize(source.size()),
      FUnitName(std::move(unitName))
{
}

void PascalLexer::Fail(int line, int column, const QString& text) const
{
    // Leaves by exception and never returns, which is why callers need no return or clean-up after
    // it. The unit name is read at this moment, so a name given through SetUnitName applies to
    // later errors only.
    throw PascalCompileError(FUnitName, line, column, text);
}

void PascalLexer::NewLineAt(qsizetype pos)
{
    // CR LF counts once; a lone CR or LF each end a line.
    if (FText[pos] == u'\r' && pos + 1 < FSize && FText[pos + 1] == u'\n')
        ++pos;
    // Moves the line count and the line start but not FPos; callers continue from FLineStart. For
    // CR LF at index 10 and 11 the new line starts at 12, for a lone LF at index 10 it starts at
    // 11.
    ++FLine;
    FLineStart = pos + 1;
}

void PascalLexer::SkipBlanksAndComments()
{
    for (;;) {
        if (FPos >= FSize)
            return;
        const char16_t c = FText[FPos];
        // Line ends are handled apart from other blanks because they must pass through NewLineAt,
        // or every later line and column would be off.
        if (c == u'\r' || c == u'\n') {
            NewLineAt(FPos);
            FPos = FLineStart;
        } else if (c == u' ' || c == u'\t' || c == u'\f' || c == u'\v' || c == 0xFEFF) {
            ++FPos;
        } else if (c == u'/' && At(FPos + 1) == u'/') {
            // Stops in front of the line end rather than after it, so that the next round of the
            // outer loop counts the line.
            while (FPos < FSize && FText[FPos] != u'\r' && FText[FPos] != u'\n')
                ++FPos;
        } else if (c == u'{' || (c == u'(' && At(FPos + 1) == u'*')) {
            // Comments do not nest: the first closing mark ends one.
            const int line = FLine;
            // The opening position is kept because FLine and FLineStart move on inside a long
            // comment, and an unterminated one is reported where it began.
            const int column = ColumnOf(FPos);
            const bool brace = c == u'{';
            // Both characters of the (* mark are skipped before the search for the end starts, so
            // the star in (*) can't serve as part of the closing mark too. A {$...} directive
            // takes this path as well and is dropped like any comment.
            FPos += brace ? 1 : 2;
            for (;;) {
                if (FPos >= FSize)
                    Fail(line, column, QStringLiteral("Unterminated comment"));
                const char16_t d = FText[FPos];
                if (brace && d == u'}') {
                    ++FPos;
                    break;
                }
                if (!brace && d == u'*' && At(FPos + 1) == u')') {
                    FPos += 2;
                    break;
                }
                if (d == u'\r' || d == u'\n') {
                    NewLineAt(FPos);
                    FPos = FLineStart;
                } else {
                    ++FPos;
                }
            }
        } else {
            return;
        }
    }
}

PascalToken PascalLexer::Next()
{
    SkipBlanksAndComments();
    PascalToken t;
    t.Line = FLine;
    t.Column = ColumnOf(FPos);
    // FPos stays at the end, so further calls keep returning EndOfFile and a parser may ask again
    // without harm.
    if (FPos >= FSize) {
        t.Kind = PascalTok::EndOfFile;
        return t;
    }
    const char16_t c = FText[FPos];
    if (IsIdentStart(c)) {
        const qsizetype start = FPos;
        while (FPos < FSize && IsIdentPart(FText[FPos]))
            ++FPos;
        // A name stops at the first character outside ASCII letters, digits and underscore.
        // Without this test a word such as naïve would be read as the name na, and the complaint
        // about the ï would come only with the next token.
        if (FPos < FSize && FText[FPos] >= 0x80)
            Fail(FLine, ColumnOf(FPos),
                 QStringLiteral("Illegal character in identifier %1").arg(CharDescription(FText[FPos])));
        t.Text = FSource.mid(start, FPos - start);
        bool lower = true;
        for (qsizetype i = start; i < FPos && lower; ++i)
            lower = !(FText[i] >= u'A' && FText[i] <= u'Z');
        // Folding is skipped when the word has no capital, and Folded then simply shares the
        // string held by Text. Begin folds to begin and is found in the table, while Text keeps
        // the capital for messages.
        t.Folded = lower ? t.Text : PascalFold(t.Text);
        // The longest reserved words, such as implementation and resourcestring, have 14
        // characters, so a longer name can't be one and needs no lookup.
        t.Kind = t.Folded.size() <= 14 ? KeywordTable().value(t.Folded, PascalTok::Identifier) : PascalTok::Identifier;
        return t;
    }
    if (IsDigit(c) || c == u'$') {
        ReadNumber(t);
        return t;
    }
    if (c == u'\'' || c == u'#') {
        ReadString(t);
        return t;
    }
    const char16_t n = At(FPos + 1);
    // Sets the kind and steps over the mark. Two-character marks are tested before their
    // one-character beginnings in the cases below; otherwise := would come out as a colon and an
    // equals sign.
    auto single = [&](PascalTok kind, int length = 1) {
        t.Kind = kind;
        FPos += length;
        return t;
    };
    switch (c) {
    case u'+': return single(PascalTok::Plus);
    case u'-': return single(PascalTok::Minus);
    case u'*': return single(PascalTok::Star);
    case u'/': return single(PascalTok::Slash);
    case u'=': return single(PascalTok::Equal);
    case u'<':
        if (n == u'>')
            return single(PascalTok::NotEqual, 2);
        if (n == u'=')
            return single(PascalTok::LessEqual, 2);
        return single(PascalTok::Less);
    case u'>':
        if (n == u'=')
            return single(PascalTok::GreaterEqual, 2);
        return single(PascalTok::Greater);
    case u'(': return single(PascalTok::LParen);
    case u')': return single(PascalTok::RParen);
    case u'[': return single(PascalTok::LBracket);
    case u']': return single(PascalTok::RBracket);
    case u'.':
        if (n == u'.')
            return single(PascalTok::DotDot, 2);
        return single(PascalTok::Dot);
    case u',': return single(PascalTok::Comma);
    case u';': return single(PascalTok::Semicolon);
    case u':':
        if (n == u'=')
            return single(PascalTok::Assign, 2);
        return single(PascalTok::Colon);
    case u'^': return single(PascalTok::Caret);
    case u'@': return single(PascalTok::At);
    default: break;
    }
    Fail(FLine, t.Column, QStringLiteral("Illegal character in input file %1").arg(CharDescription(c)));
}

void PascalLexer::ReadNumber(PascalToken& t)
{
    const qsizetype start = FPos;
    if (FText[FPos] == u'$') {
        ++FPos;
        quint64 value = 0;
        int digits = 0;
        while (FPos < FSize && HexDigit(FText[FPos]) >= 0) {
            // Only digits from the first non-zero one on are counted, so leading zeros are free:
            // $00000000000000001 has 17 digits but counts as one. A seventeenth significant digit
            // would push the top four bits out of the 64-bit value, hence the stop before the
            // shift.
            if (digits == 16 && value != 0)
                Fail(t.Line, t.Column, QStringLiteral("Integer constant too large"));
            if (value != 0 || HexDigit(FText[FPos]) != 0)
                ++digits;
            value = (value << 4) | quint64(HexDigit(FText[FPos]));
            ++FPos;
        }
        if (FPos == start + 1)
            Fail(t.Line, t.Column, QStringLiteral("Hexadecimal digit expected"));
        if (FPos < FSize && IsIdentPart(FText[FPos]))
            Fail(t.Line, ColumnOf(FPos), QStringLiteral("Illegal character in number %1").arg(CharDescription(FText[FPos])));
        t.Kind = PascalTok::IntegerLiteral;
        // Up to 16 hex digits: the top bit set reads as a negative 64-bit number.
        t.IntValue = static_cast<qint64>(value);
        t.Text = FSource.mid(start, FPos - start);
        return;
    }
    while (FPos < FSize && IsDigit(FText[FPos]))
        ++FPos;
    bool real = false;
    // The point belongs to the number only when a digit follows. In 1..5 the second character
    // after the 1 is another point, so the 1 stays an integer and the range mark is read by the
    // next call.
    if (At(FPos) == u'.' && IsDigit(At(FPos + 1))) {
        real = true;
        ++FPos;
        while (FPos < FSize && IsDigit(FText[FPos]))
            ++FPos;
    }
    if (At(FPos) == u'e' || At(FPos) == u'E') {
        // The exponent is tried with a separate position and FPos moves only once a digit is seen.
        // 1e5 and 1e-5 become reals; for 1e the position stays on the e, and the test below
        // rejects it as an illegal character.
        qsizetype p = FPos + 1;
        if (At(p) == u'+' || At(p) == u'-')
            ++p;
        if (IsDigit(At(p))) {
            real = true;
            FPos = p;
            while (FPos < FSize && IsDigit(FText[FPos]))
                ++FPos;
        }
    }
    if (FPos < FSize && IsIdentPart(FText[FPos]))
        Fail(t.Line, ColumnOf(FPos), QStringLiteral("Illegal character in number %1").arg(CharDescription(FText[FPos])));
    t.Text = FSource.mid(start, FPos - start);
    if (real) {
        double d = 0;
        if (!TryStrToFloat(t.Text, d) || !std::isfinite(d))
            Fail(t.Line, t.Column, QStringLiteral("Real constant out of range"));
        t.Kind = PascalTok::RealLiteral;
        t.RealValue = d;
        return;
    }
    quint64 value = 0;
    for (QChar ch : t.Text) {
        const quint64 digit = ch.unicode() - u'0';
        // Tests before multiplying, so the value never passes INT64_MAX. With 922337203685477580
        // read so far, a final 7 gives a limit of 922337203685477580 and is accepted, while an 8
        // gives 922337203685477579 and fails.
        if (value > (quint64(INT64_MAX) - digit) / 10)
            Fail(t.Line, t.Column, QStringLiteral("Integer constant too large"));
        value = value * 10 + digit;
    }
    t.Kind = PascalTok::IntegerLiteral;
    t.IntValue = static_cast<qint64>(value);
}

void PascalLexer::ReadString(PascalToken& t)
{
    // Quoted pieces and #nn / #$hh character codes run together into one literal.
    QString value;
    const qsizetype start = FPos;
    // Each round reads one piece and appends it, with no blanks allowed between pieces: 'It''s'#33
    // gives It's!, while 'a' 'b' ends after the first piece and leaves the second for the next
    // token.
    for (;;) {
        const char16_t c = At(FPos);
        if (FPos < FSize && c == u'\'') {
            ++FPos;
            for (;;) {
                // A quoted piece can't cross a line end, so a string token always lies on one line
                // and t.Line stays right for the errors raised further on.
                if (FPos >= FSize || FText[FPos] == u'\r' || FText[FPos] == u'\n')
                    Fail(t.Line, t.Column, QStringLiteral("Unterminated string"));
                if (FText[FPos] == u'\'') {
                    // A doubled quote stands for one quote inside the text. Two quotes alone give
                    // an empty string, and four give a string of a single quote.
                    if (At(FPos + 1) == u'\'') {
                        value += u'\'';
                        FPos += 2;
                        continue;
                    }
                    ++FPos;
                    break;
                }
                value += QChar(FText[FPos]);
                ++FPos;
            }
        } else if (FPos < FSize && c == u'#') {
            const int column = ColumnOf(FPos);
            ++FPos;
            quint32 code = 0;
            if (At(FPos) == u'$') {
                ++FPos;
                const qsizetype digitsStart = FPos;
                while (FPos < FSize && HexDigit(FText[FPos]) >= 0) {
                    code = code * 16 + quint32(HexDigit(FText[FPos]));
                    // Checked after every digit, not at the end, so that a long run of digits
                    // can't wrap round the 32-bit code and slip back into range.
                    if (code > 0xFFFF)
                        Fail(t.Line, column, QStringLiteral("Character code out of range"));
                    ++FPos;
                }
                if (FPos == digitsStart)
                    Fail(t.Line, column, QStringLiteral("Hexadecimal digit expected"));
            } else {
                const qsizetype digitsStart = FPos;
                while (FPos < FSize && IsDigit(FText[FPos])) {
                    code = code * 10 + quint32(FText[FPos] - u'0');
                    if (code > 0xFFFF)
                        Fail(t.Line, column, QStringLiteral("Character code out of range"));
                    ++FPos;
                }
                if (FPos == digitsStart)
                    Fail(t.Line, column, QStringLiteral("Character code expected"));
            }
            value += QChar(char16_t(code));
        } else {
            break;
        }
    }
    t.Kind = PascalTok::StringLiteral;
    t.Text = value;
    Q_UNUSED(start);
}

QString PascalLexer::Spelling(PascalTok kind)
{
    switch (kind) {
    case PascalTok::EndOfFile: return QStringLiteral("end of file");
    case PascalTok::Identifier: return QStringLiteral("identifier");
    case PascalTok::IntegerLiteral: return QStringLiteral("integer constant");
    case PascalTok::RealLiteral: return QStringLiteral("real constant");
    case PascalTok::StringLiteral: return QStringLiteral("string constant");
    case PascalTok::Plus: return QStringLiteral("'+'");
    case PascalTok::Minus: return QStringLiteral("'-'");
    case PascalTok::Star: return QStringLiteral("'*'");
    case PascalTok::Slash: return QStringLiteral("'/'");
    case PascalTok::Equal: return QStringLiteral("'='");
    case PascalTok::NotEqual: return QStringLiteral("'<>'");
    case PascalTok::Less: return QStringLiteral("'<'");
    case PascalTok::Greater: return QStringLiteral("'>'");
    case PascalTok::LessEqual: return QStringLiteral("'<='");
    case PascalTok::GreaterEqual: return QStringLiteral("'>='");
    case PascalTok::LParen: return QStringLiteral("'('");
    case PascalTok::RParen: return QStringLiteral("')'");
    case PascalTok::LBracket: return QStringLiteral("'['");
    case PascalTok::RBracket: return QStringLiteral("']'");
    case PascalTok::Dot: return QStringLiteral("'.'");
    case PascalTok::DotDot: return QStringLiteral("'..'");
    case PascalTok::Comma: return QStringLiteral("','");
    case PascalTok::Semicolon: return QStringLiteral("';'");
    case PascalTok::Colon: return QStringLiteral("':'");
    case PascalTok::Assign: return QStringLiteral("':='");
    case PascalTok::Caret: return QStringLiteral("'^'");
    case PascalTok::At: return QStringLiteral("'@'");
    default: break;
    }
    // Punctuation and literals were answered above, so only reserved words get here; a linear
    // search is enough for a message. Begin is shown as 'BEGIN'.
    for (const Keyword& k : kKeywords)
        if (k.kind == kind)
            return QStringLiteral("'%1'").arg(QLatin1String(k.text).toString().toUpper());
    return QStringLiteral("token");
}

QString PascalLexer::Describe(const PascalToken& token)
{
    // Names and numbers are quoted as written in the source, but a string literal is only named,
    // since its decoded text may be long or hold control characters.
    switch (token.Kind) {
    case PascalTok::Identifier: return QStringLiteral("identifier '%1'").arg(token.Text);
    case PascalTok::IntegerLiteral:
    case PascalTok::RealLiteral:
        return QStringLiteral("number %1").arg(token.Text);
    case PascalTok::StringLiteral: return QStringLiteral("string constant");
    default: return Spelling(token.Kind);
    }
}
