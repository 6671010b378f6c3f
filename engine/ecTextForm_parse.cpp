/*
 * Turns the bytes of a file into a TFormObject tree without touching a component. DecodeText makes
 * one string of them, the Parser constructor reads the first token, and ParseFile descends through
 * objects, properties and values. The parse methods share one token of lookahead, FTok: each is
 * entered with FTok on its first token and leaves it on the one after its last. Next fills FTok
 * from FText at FPos, while FLine counts line breaks for the error messages.
 */
#include "engine/ecTextForm.h"

#include "engine/ecStrUtils.h"

#include <QLocale>
#include <QStringDecoder>
#include <limits>

namespace {

enum class Tok { End, Ident, Integer, Float, String, Symbol };

// The kind decides which field counts: numbers leave text empty, and a default token means the end
// of the text.
struct Token {
    Tok kind = Tok::End;
    QString text;  // identifier, symbol, or the decoded string
    qint64 integer = 0;
    double real = 0;
    int line = 1;
};

// Letters are meant in the Unicode sense, so names beyond ASCII pass; the digit tests below take
// ASCII only.
bool FormIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
bool FormIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }
bool FormDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool FormHexDigit(QChar c)
{
    return FormDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

class Parser {
public:
    // The parse methods expect FTok to be filled, so the first token is read here; a fault in it
    // is thrown from the constructor already.
    explicit Parser(QString text) : FText(std::move(text)) { Next(); }

    TFormObject ParseFile()
    {
        if (!IsKeyword(u"object"))
            Error(QStringLiteral("'object' expected"));
        TFormObject root = ParseObject(0);
        // A second object or stray text after the closing "end" is refused, so a tree has exactly
        // one root.
        if (FTok.kind != Tok::End)
            Error(QStringLiteral("End of file expected"));
        return root;
    }

private:
    // Reports the line where the current token starts. ParseBinary reads on past its token and
    // passes FLine to ErrorAt instead.
    [[noreturn]] void Error(const QString& message) const { ErrorAt(FTok.line, message); }
    [[noreturn]] void ErrorAt(int line, const QString& message) const
    {
        throw EParserError(QStringLiteral("Line %1: %2").arg(line).arg(message));
    }

    bool IsKeyword(QStringView word) const
    {
        // Keywords come from the tokenizer as plain identifiers and are told apart only here, in
        // either case.
        return FTok.kind == Tok::Ident && QStringView(FTok.text).compare(word, Qt::CaseInsensitive) == 0;
    }
    bool IsSymbol(char16_t c) const { return FTok.kind == Tok::Symbol && FTok.text.front() == c; }
    void Expect(char16_t c)
    {
        if (!IsSymbol(c))
            Error(QStringLiteral("'%1' expected").arg(QChar(c)));
        Next();
    }
    void CheckDepth(int depth) const
    {
        // The root has depth 0, so with a limit of 32 the depths 0 to 31 pass. Checking before the
        // descent keeps deeply nested input from exhausting the call stack.
        if (depth >= TextFormMaxDepth)
            Error(QStringLiteral("Objects nested too deeply"));
    }

    // ---- objects and values ----

    TFormObject ParseObject(int depth)
    {
        CheckDepth(depth);
        TFormObject obj;
        obj.Line = FTok.line;
        Next();  // "object"
        // The tokenizer takes "A.B" as one identifier, so places that need a simple name have to
        // refuse the dot themselves.
        if (FTok.kind != Tok::Ident || FTok.text.contains(u'.'))
            Error(QStringLiteral("Identifier expected"));
        QString first = FTok.text;
        Next();
        // Only the colon tells what the first name was: "object A: B" gives name A and class B,
        // "object B" gives class B and no name.
        if (IsSymbol(u':')) {
            Next();
            if (FTok.kind != Tok::Ident || FTok.text.contains(u'.'))
                Error(QStringLiteral("Class name expected"));
            obj.Name = first;
            obj.ClassName = FTok.text;
            Next();
        } else {
            obj.ClassName = first;
        }
        // Properties come before child objects: the word "object" ends this loop, and a property
        // after the first child fails below with "'end' expected".
        while (!IsKeyword(u"end") && !IsKeyword(u"object")) {
            if (FTok.kind != Tok::Ident)
                Error(QStringLiteral("Property name expected"));
            obj.Props.push_back(ParseProperty(depth + 1));
        }
        while (!IsKeyword(u"end")) {
            if (!IsKeyword(u"object"))
                Error(QStringLiteral("'end' expected"));
            obj.Children.push_back(ParseObject(depth + 1));
        }
        Next();  // "end"
        return obj;
    }

    // Both callers have checked that FTok is an identifier. Dots are allowed here, as they lead to
    // sub-objects.
    TFormProperty ParseProperty(int depth)
    {
        TFormProperty prop;
        prop.Name = FTok.text;
        prop.Line = FTok.line;
        Next();
        Expect(u'=');
        prop.Value = ParseValue(depth);
        return prop;
    }

    TFormValue ParseValue(int depth)
    {
        TFormValue v;
        // Taken before the value is read, because a continued string or a list can end many lines
        // further down.
        v.Line = FTok.line;
        switch (FTok.kind) {
        case Tok::Integer:
            v.Type = TFormValueType::Integer;
            v.Int = FTok.integer;
            Next();
            return v;
        case Tok::Float:
            v.Type = TFormValueType::Float;
            v.Float = FTok.real;
            Next();
            return v;
        case Tok::String:
            v.Type = TFormValueType::String;
            v.Text = FTok.text;
            Next();
            // A long string continues on the next line after " +".
            while (IsSymbol(u'+')) {
                Next();
                if (FTok.kind != Tok::String)
                    Error(QStringLiteral("String expected"));
                v.Text += FTok.text;
                Next();
            }
            return v;
        case Tok::Ident:
            if (FTok.text.contains(u'.'))
                Error(QStringLiteral("Invalid value"));
            // "nil" is recognized in either case, so it cannot serve as an ordinary identifier
            // value.
            v.Type = FTok.text.compare(u"nil", Qt::CaseInsensitive) == 0 ? TFormValueType::Nil : TFormValueType::Ident;
            v.Text = FTok.text;
            Next();
            return v;
        // Symbols leave this switch and are told apart by their character in the next one.
        case Tok::Symbol: break;
        case Tok::End: Error(QStringLiteral("Unexpected end of file"));
        }
        switch (FTok.text.front().unicode()) {
        case u'[': return ParseSet(v);
        case u'(': return ParseList(v, depth);
        case u'<': return ParseCollection(v, depth);
        case u'{': return ParseBinary(v);
        default: Error(QStringLiteral("Invalid value '%1'").arg(FTok.text));
        }
    }

    TFormValue ParseSet(TFormValue v)
    {
        v.Type = TFormValueType::Set;
        Next();
        if (IsSymbol(u']')) {
            Next();
            return v;
        }
        // After a comma another name is required, so "[a, b]" gives two names and "[a,]" is an
        // error.
        for (;;) {
            if (FTok.kind != Tok::Ident || FTok.text.contains(u'.'))
                Error(QStringLiteral("Identifier expected"));
            v.Names << FTok.text;
            Next();
            if (IsSymbol(u']')) {
                Next();
                return v;
            }
            Expect(u',');
        }
    }

    // Elements follow each other without a separator: "('a' 'b')" holds two strings, "('a' + 'b')"
    // only one. At the end of the text ParseValue raises the error, so the loop cannot run on.
    TFormValue ParseList(TFormValue v, int depth)
    {
        CheckDepth(depth);
        v.Type = TFormValueType::List;
        Next();
        while (!IsSymbol(u')'))
            v.List.push_back(ParseValue(depth + 1));
        Next();
        return v;
    }

    // Each entry is "item", its properties and "end"; "<>" gives an empty collection. Items carry
    // no depth of their own, the values in them count one level deeper than the collection.
    TFormValue ParseCollection(TFormValue v, int depth)
    {
        CheckDepth(depth);
        v.Type = TFormValueType::Collection;
        Next();
        while (!IsSymbol(u'>')) {
            if (!IsKeyword(u"item"))
                Error(QStringLiteral("'item' expected"));
            TFormItem item;
            item.Line = FTok.line;
            Next();
            while (!IsKeyword(u"end")) {
                if (FTok.kind != Tok::Ident)
                    Error(QStringLiteral("Property name expected"));
                item.Props.push_back(ParseProperty(depth + 1));
            }
            Next();
            v.Items.push_back(std::move(item));
        }
        Next();
        return v;
    }

    // Reads the characters directly instead of through Next, which would take the digits for
    // numbers and names. This works because Next stops right behind the "{" and does not look
    // further ahead.
    TFormValue ParseBinary(TFormValue v)
    {
        v.Type = TFormValueType::Binary;
        // The tokenizer stands right after "{": hexadecimal digits and blanks up to "}".
        int high = -1;
        for (;;) {
            if (FPos >= FText.size())
                ErrorAt(FLine, QStringLiteral("'}' expected"));
            const QChar c = FText[FPos++];
            if (c == u'}')
                break;
            if (c == u'\n')
                ++FLine;
            // Blanks may stand even between the two digits of a byte: "{4 1}" gives the single
            // byte 65, from 4 << 4 | 1.
            if (c.isSpace())
                continue;
            if (!FormHexDigit(c))
                ErrorAt(FLine, QStringLiteral("Invalid binary value"));
            // After the check above digitValue is 0 to 9 for a digit and -1 for a letter, which is
            // then counted from "a": "B" gives 11.
            const int d = c.digitValue() >= 0 ? c.digitValue() : (c.toLower().unicode() - u'a' + 10);
            if (high < 0) {
                high = d;
            } else {
                v.Bytes.append(char(high << 4 | d));
                high = -1;
            }
        }
        // A digit still waiting for its partner means an odd number of digits.
        if (high >= 0)
            ErrorAt(FLine, QStringLiteral("Invalid binary value"));
        Next();
        return v;
    }

    // ---- tokens ----

    void Next()
    {
        // Blanks go first so that FTok.line is the line the token starts on, also for faults found
        // inside the token.
        SkipBlanks();
        FTok = Token();
        FTok.line = FLine;
        if (FPos >= FText.size())
            return;
        const QChar c = FText[FPos];
        if (FormIdentStart(c)) {
            const qsizetype start = FPos;
            // A dot joins the name only when a letter or underscore follows: "Font.Color" is one
            // token, while "Font." ends before the dot, which then fails as an invalid character.
            while (FPos < FText.size() &&
                   (FormIdentChar(FText[FPos]) ||
                    (FText[FPos] == u'.' && FPos + 1 < FText.size() && FormIdentStart(FText[FPos + 1]))))
                ++FPos;
            FTok.kind = Tok::Ident;
            FTok.text = FText.mid(start, FPos - start);
            return;
        }
        // A minus sign is accepted only directly before a digit or "$"; it is not among the
        // symbols, so alone it is an invalid character.
        if (FormDigit(c) || c == u'$' ||
            (c == u'-' && FPos + 1 < FText.size() && (FormDigit(FText[FPos + 1]) || FText[FPos + 1] == u'$'))) {
            ReadNumber();
            return;
        }
        if (c == u'\'' || c == u'#') {
            ReadString();
            return;
        }
        if (QStringView(u"=:<>()[]{},+").contains(c)) {
            ++FPos;
            FTok.kind = Tok::Symbol;
            FTok.text = c;
            return;
        }
        Error(QStringLiteral("Invalid character %1").arg(c.unicode()));
    }

    // Lines are counted by LF alone and CR is passed over, so a CR LF pair counts once.
    void SkipBlanks()
    {
        while (FPos < FText.size()) {
            const QChar c = FText[FPos];
            if (c == u'\n')
                ++FLine;
            else if (c != u' ' && c != u'\t' && c != u'\r')
                return;
            ++FPos;
        }
    }

    // Entered at a digit, "$" or a minus sign before one of them. "-$10" gives the integer -16,
    // "1.5" and "1e5" give floats.
    void ReadNumber()
    {
        const bool negative = FText[FPos] == u'-';
        if (negative)
            ++FPos;
        const qsizetype start = FPos;
        bool ok = false;
        if (FText[FPos] == u'$') {
            ++FPos;
            const qsizetype digits = FPos;
            while (FPos < FText.size() && FormHexDigit(FText[FPos]))
                ++FPos;
            const quint64 u = QStringView(FText).mid(digits, FPos - digits).toULongLong(&ok, 16);
            // The conversion fails both for too many digits and for none; whether FPos moved tells
            // the two apart.
            if (!ok && FPos > digits)
                Error(QStringLiteral("Number out of range"));
            if (!ok)
                Error(QStringLiteral("Invalid number"));
            // A hex literal is a magnitude: one that does not fit a signed 64-bit value is
            // refused rather than read as another number.
            constexpr quint64 maxMagnitude = quint64(std::numeric_limits<qint64>::max());
            // The negative range reaches one further: "-$8000000000000000" is the lowest 64-bit
            // value, the same digits without the sign are refused.
            if (u > maxMagnitude + (negative ? 1 : 0))
                Error(QStringLiteral("Number out of range"));
            FTok.kind = Tok::Integer;
            // The lowest value is given directly, since its magnitude does not fit into qint64 and
            // could not be negated there.
            FTok.integer = !negative ? qint64(u) : u == maxMagnitude + 1 ? std::numeric_limits<qint64>::min() : -qint64(u);
        } else {
            while (FPos < FText.size() && FormDigit(FText[FPos]))
                ++FPos;
            bool isFloat = false;
            // The point belongs to the number only when a digit follows; otherwise it stays for
            // the next token and fails there.
            if (FPos + 1 < FText.size() && FText[FPos] == u'.' && FormDigit(FText[FPos + 1])) {
                isFloat = true;
                ++FPos;
                while (FPos < FText.size() && FormDigit(FText[FPos]))
                    ++FPos;
            }
            if (FPos < FText.size() && (FText[FPos] == u'e' || FText[FPos] == u'E')) {
                // The exponent is looked at through p, and FPos moves only once a digit is found.
                // "1e" therefore stops at the "e", which the last check of this method refuses.
                qsizetype p = FPos + 1;
                if (p < FText.size() && (FText[p] == u'+' || FText[p] == u'-'))
                    ++p;
                if (p < FText.size() && FormDigit(FText[p])) {
                    isFloat = true;
                    FPos = p;
                    while (FPos < FText.size() && FormDigit(FText[FPos]))
                        ++FPos;
                }
            }
            // The sign is put back before the conversion, because the digits of the lowest 64-bit
            // value would be out of range without it.
            const QString digits = (negative ? QStringLiteral("-") : QString()) + FText.mid(start, FPos - start);
            if (isFloat) {
                FTok.kind = Tok::Float;
                FTok.real = QLocale::c().toDouble(digits, &ok);
            } else {
                FTok.kind = Tok::Integer;
                FTok.integer = digits.toLongLong(&ok, 10);
                // Only digits were taken: a refusal is a value beyond 64 bits.
                if (!ok)
                    Error(QStringLiteral("Number out of range"));
            }
            if (!ok)
                Error(QStringLiteral("Invalid number"));
        }
        // Keeps "12ab" from being read as a number followed by a name.
        if (FPos < FText.size() && FormIdentChar(FText[FPos]))
            Error(QStringLiteral("Invalid number"));
    }

    // Quoted runs and #codes written one after the other make one string.
    void ReadString()
    {
        QString s;
        // Ends at the first character that is neither an apostrophe nor "#", so a blank ends the
        // string too: 'a'#66'c' gives "aBc", while 'a' 'c' makes two tokens.
        for (;;) {
            if (FPos >= FText.size())
                break;
            const QChar c = FText[FPos];
            if (c == u'\'') {
                ++FPos;
                for (;;) {
                    // A run has to close on its own line; longer strings are continued with "+",
                    // which ParseValue handles.
                    if (FPos >= FText.size() || FText[FPos] == u'\n' || FText[FPos] == u'\r')
                        Error(QStringLiteral("Unterminated string"));
                    const QChar q = FText[FPos++];
                    if (q == u'\'') {
                        // A doubled apostrophe inside a run stands for one.
                        if (FPos < FText.size() && FText[FPos] == u'\'') {
                            s += u'\'';
                            ++FPos;
                            continue;
                        }
                        break;
                    }
                    s += q;
                }
            } else if (c == u'#') {
                ++FPos;
                qint64 code = -1;
                bool ok = false;
                // "#$41" and "#65" both give "A". A "#" without digits leaves ok false and is
                // refused below.
                if (FPos < FText.size() && FText[FPos] == u'$') {
                    ++FPos;
                    const qsizetype start = FPos;
                    while (FPos < FText.size() && FormHexDigit(FText[FPos]))
                        ++FPos;
                    code = QStringView(FText).mid(start, FPos - start).toLongLong(&ok, 16);
                } else {
                    const qsizetype start = FPos;
                    while (FPos < FText.size() && FormDigit(FText[FPos]))
                        ++FPos;
                    code = QStringView(FText).mid(start, FPos - start).toLongLong(&ok, 10);
                }
                // Codes are UTF-16 units: characters beyond them come as two codes.
                if (!ok || code < 0 || code > 0xFFFF)
                    Error(QStringLiteral("Invalid character code"));
                s += QChar(char16_t(code));
            } else {
                break;
            }
        }
        FTok.kind = Tok::String;
        FTok.text = s;
    }

    QString FText;
    qsizetype FPos = 0;
    int FLine = 1;
    Token FTok;
};

// UTF-8 is tried first, which covers plain ASCII as well. The ANSI code page is used only for text
// that fails this test and has no byte-order mark; with the mark the file has declared its
// encoding, and the failure is an error.
QString DecodeText(const QByteArray& data)
{
    static const QByteArray bom("\xEF\xBB\xBF", 3);
    const bool hasBom = data.startsWith(bom);
    const QByteArray body = hasBom ? data.mid(3) : data;
    // Stateless makes a sequence cut off at the end of the data count as an error, instead of
    // being kept for a further call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode converts only when its result becomes a QString, so hasError has a meaning only after
    // this assignment.
    QString text = utf8.decode(body);
    if (!utf8.hasError())
        return text;
    if (hasBom)
        throw EParserError(QStringLiteral("Line 1: The file is not valid UTF-8"));
    // Files from older tools may name things in the ANSI code page.
    return AnsiToUnicodeCP(body, CP_ACP);
}

}  // namespace

TFormObject ParseTextForm(const QByteArray& data)
{
    Parser parser(DecodeText(data));
    return parser.ParseFile();
}
