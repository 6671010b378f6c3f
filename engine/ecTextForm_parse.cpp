#include "engine/ecTextForm.h"

#include "engine/ecStrUtils.h"

#include <QLocale>
#include <QStringDecoder>
#include <limits>

namespace {

enum class Tok { End, Ident, Integer, Float, String, Symbol };

struct Token {
    Tok kind = Tok::End;
    QString text;  // identifier, symbol, or the decoded string
    qint64 integer = 0;
    double real = 0;
    int line = 1;
};

bool FormIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
bool FormIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }
bool FormDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool FormHexDigit(QChar c)
{
    return FormDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

class Parser {
public:
    explicit Parser(QString text) : m_text(std::move(text)) { Next(); }

    TFormObject ParseFile()
    {
        if (!IsKeyword(u"object"))
            Error(QStringLiteral("'object' expected"));
        TFormObject root = ParseObject(0);
        if (m_tok.kind != Tok::End)
            Error(QStringLiteral("End of file expected"));
        return root;
    }

private:
    [[noreturn]] void Error(const QString& message) const { ErrorAt(m_tok.line, message); }
    [[noreturn]] void ErrorAt(int line, const QString& message) const
    {
        throw EParserError(QStringLiteral("Line %1: %2").arg(line).arg(message));
    }

    bool IsKeyword(QStringView word) const
    {
        return m_tok.kind == Tok::Ident && QStringView(m_tok.text).compare(word, Qt::CaseInsensitive) == 0;
    }
    bool IsSymbol(char16_t c) const { return m_tok.kind == Tok::Symbol && m_tok.text.front() == c; }
    void Expect(char16_t c)
    {
        if (!IsSymbol(c))
            Error(QStringLiteral("'%1' expected").arg(QChar(c)));
        Next();
    }
    void CheckDepth(int depth) const
    {
        if (depth >= TextFormMaxDepth)
            Error(QStringLiteral("Objects nested too deeply"));
    }

    // ---- objects and values ----

    TFormObject ParseObject(int depth)
    {
        CheckDepth(depth);
        TFormObject obj;
        obj.Line = m_tok.line;
        Next();  // "object"
        if (m_tok.kind != Tok::Ident || m_tok.text.contains(u'.'))
            Error(QStringLiteral("Identifier expected"));
        QString first = m_tok.text;
        Next();
        if (IsSymbol(u':')) {
            Next();
            if (m_tok.kind != Tok::Ident || m_tok.text.contains(u'.'))
                Error(QStringLiteral("Class name expected"));
            obj.Name = first;
            obj.ClassName = m_tok.text;
            Next();
        } else {
            obj.ClassName = first;
        }
        while (!IsKeyword(u"end") && !IsKeyword(u"object")) {
            if (m_tok.kind != Tok::Ident)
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

    TFormProperty ParseProperty(int depth)
    {
        TFormProperty prop;
        prop.Name = m_tok.text;
        prop.Line = m_tok.line;
        Next();
        Expect(u'=');
        prop.Value = ParseValue(depth);
        return prop;
    }

    TFormValue ParseValue(int depth)
    {
        TFormValue v;
        v.Line = m_tok.line;
        switch (m_tok.kind) {
        case Tok::Integer:
            v.Type = TFormValueType::Integer;
            v.Int = m_tok.integer;
            Next();
            return v;
        case Tok::Float:
            v.Type = TFormValueType::Float;
            v.Float = m_tok.real;
            Next();
            return v;
        case Tok::String:
            v.Type = TFormValueType::String;
            v.Text = m_tok.text;
            Next();
            // A long string continues on the next line after " +".
            while (IsSymbol(u'+')) {
                Next();
                if (m_tok.kind != Tok::String)
                    Error(QStringLiteral("String expected"));
                v.Text += m_tok.text;
                Next();
            }
            return v;
        case Tok::Ident:
            if (m_tok.text.contains(u'.'))
                Error(QStringLiteral("Invalid value"));
            v.Type = m_tok.text.compare(u"nil", Qt::CaseInsensitive) == 0 ? TFormValueType::Nil : TFormValueType::Ident;
            v.Text = m_tok.text;
            Next();
            return v;
        case Tok::Symbol: break;
        case Tok::End: Error(QStringLiteral("Unexpected end of file"));
        }
        switch (m_tok.text.front().unicode()) {
        case u'[': return ParseSet(v);
        case u'(': return ParseList(v, depth);
        case u'<': return ParseCollection(v, depth);
        case u'{': return ParseBinary(v);
        default: Error(QStringLiteral("Invalid value '%1'").arg(m_tok.text));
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
        for (;;) {
            if (m_tok.kind != Tok::Ident || m_tok.text.contains(u'.'))
                Error(QStringLiteral("Identifier expected"));
            v.Names << m_tok.text;
            Next();
            if (IsSymbol(u']')) {
                Next();
                return v;
            }
            Expect(u',');
        }
    }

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

    TFormValue ParseCollection(TFormValue v, int depth)
    {
        CheckDepth(depth);
        v.Type = TFormValueType::Collection;
        Next();
        while (!IsSymbol(u'>')) {
            if (!IsKeyword(u"item"))
                Error(QStringLiteral("'item' expected"));
            TFormItem item;
            item.Line = m_tok.line;
            Next();
            while (!IsKeyword(u"end")) {
                if (m_tok.kind != Tok::Ident)
                    Error(QStringLiteral("Property name expected"));
                item.Props.push_back(ParseProperty(depth + 1));
            }
            Next();
            v.Items.push_back(std::move(item));
        }
        Next();
        return v;
    }

    TFormValue ParseBinary(TFormValue v)
    {
        v.Type = TFormValueType::Binary;
        // The tokenizer stands right after "{": hexadecimal digits and blanks up to "}".
        int high = -1;
        for (;;) {
            if (m_pos >= m_text.size())
                ErrorAt(m_line, QStringLiteral("'}' expected"));
            const QChar c = m_text[m_pos++];
            if (c == u'}')
                break;
            if (c == u'\n')
                ++m_line;
            if (c.isSpace())
                continue;
            if (!FormHexDigit(c))
                ErrorAt(m_line, QStringLiteral("Invalid binary value"));
            const int d = c.digitValue() >= 0 ? c.digitValue() : (c.toLower().unicode() - u'a' + 10);
            if (high < 0) {
                high = d;
            } else {
                v.Bytes.append(char(high << 4 | d));
                high = -1;
            }
        }
        if (high >= 0)
            ErrorAt(m_line, QStringLiteral("Invalid binary value"));
        Next();
        return v;
    }

    // ---- tokens ----

    void Next()
    {
        SkipBlanks();
        m_tok = Token();
        m_tok.line = m_line;
        if (m_pos >= m_text.size())
            return;
        const QChar c = m_text[m_pos];
        if (FormIdentStart(c)) {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() &&
                   (FormIdentChar(m_text[m_pos]) ||
                    (m_text[m_pos] == u'.' && m_pos + 1 < m_text.size() && FormIdentStart(m_text[m_pos + 1]))))
                ++m_pos;
            m_tok.kind = Tok::Ident;
            m_tok.text = m_text.mid(start, m_pos - start);
            return;
        }
        if (FormDigit(c) || c == u'$' ||
            (c == u'-' && m_pos + 1 < m_text.size() && (FormDigit(m_text[m_pos + 1]) || m_text[m_pos + 1] == u'$'))) {
            ReadNumber();
            return;
        }
        if (c == u'\'' || c == u'#') {
            ReadString();
            return;
        }
        if (QStringView(u"=:<>()[]{},+").contains(c)) {
            ++m_pos;
            m_tok.kind = Tok::Symbol;
            m_tok.text = c;
            return;
        }
        Error(QStringLiteral("Invalid character %1").arg(c.unicode()));
    }

    void SkipBlanks()
    {
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos];
            if (c == u'\n')
                ++m_line;
            else if (c != u' ' && c != u'\t' && c != u'\r')
                return;
            ++m_pos;
        }
    }

    void ReadNumber()
    {
        const bool negative = m_text[m_pos] == u'-';
        if (negative)
            ++m_pos;
        const qsizetype start = m_pos;
        bool ok = false;
        if (m_text[m_pos] == u'$') {
            ++m_pos;
            const qsizetype digits = m_pos;
            while (m_pos < m_text.size() && FormHexDigit(m_text[m_pos]))
                ++m_pos;
            const quint64 u = QStringView(m_text).mid(digits, m_pos - digits).toULongLong(&ok, 16);
            if (!ok && m_pos > digits)
                Error(QStringLiteral("Number out of range"));
            if (!ok)
                Error(QStringLiteral("Invalid number"));
            // A hex literal is a magnitude: one that does not fit a signed 64-bit value is
            // refused rather than read as another number.
            constexpr quint64 maxMagnitude = quint64(std::numeric_limits<qint64>::max());
            if (u > maxMagnitude + (negative ? 1 : 0))
                Error(QStringLiteral("Number out of range"));
            m_tok.kind = Tok::Integer;
            m_tok.integer = !negative ? qint64(u) : u == maxMagnitude + 1 ? std::numeric_limits<qint64>::min() : -qint64(u);
        } else {
            while (m_pos < m_text.size() && FormDigit(m_text[m_pos]))
                ++m_pos;
            bool isFloat = false;
            if (m_pos + 1 < m_text.size() && m_text[m_pos] == u'.' && FormDigit(m_text[m_pos + 1])) {
                isFloat = true;
                ++m_pos;
                while (m_pos < m_text.size() && FormDigit(m_text[m_pos]))
                    ++m_pos;
            }
            if (m_pos < m_text.size() && (m_text[m_pos] == u'e' || m_text[m_pos] == u'E')) {
                qsizetype p = m_pos + 1;
                if (p < m_text.size() && (m_text[p] == u'+' || m_text[p] == u'-'))
                    ++p;
                if (p < m_text.size() && FormDigit(m_text[p])) {
                    isFloat = true;
                    m_pos = p;
                    while (m_pos < m_text.size() && FormDigit(m_text[m_pos]))
                        ++m_pos;
                }
            }
            const QString digits = (negative ? QStringLiteral("-") : QString()) + m_text.mid(start, m_pos - start);
            if (isFloat) {
                m_tok.kind = Tok::Float;
                m_tok.real = QLocale::c().toDouble(digits, &ok);
            } else {
                m_tok.kind = Tok::Integer;
                m_tok.integer = digits.toLongLong(&ok, 10);
                // Only digits were taken: a refusal is a value beyond 64 bits.
                if (!ok)
                    Error(QStringLiteral("Number out of range"));
            }
            if (!ok)
                Error(QStringLiteral("Invalid number"));
        }
        if (m_pos < m_text.size() && FormIdentChar(m_text[m_pos]))
            Error(QStringLiteral("Invalid number"));
    }

    // Quoted runs and #codes written one after the other make one string.
    void ReadString()
    {
        QString s;
        for (;;) {
            if (m_pos >= m_text.size())
                break;
            const QChar c = m_text[m_pos];
            if (c == u'\'') {
                ++m_pos;
                for (;;) {
                    if (m_pos >= m_text.size() || m_text[m_pos] == u'\n' || m_text[m_pos] == u'\r')
                        Error(QStringLiteral("Unterminated string"));
                    const QChar q = m_text[m_pos++];
                    if (q == u'\'') {
                        // A doubled apostrophe inside a run stands for one.
                        if (m_pos < m_text.size() && m_text[m_pos] == u'\'') {
                            s += u'\'';
                            ++m_pos;
                            continue;
                        }
                        break;
                    }
                    s += q;
                }
            } else if (c == u'#') {
                ++m_pos;
                qint64 code = -1;
                bool ok = false;
                if (m_pos < m_text.size() && m_text[m_pos] == u'$') {
                    ++m_pos;
                    const qsizetype start = m_pos;
                    while (m_pos < m_text.size() && FormHexDigit(m_text[m_pos]))
                        ++m_pos;
                    code = QStringView(m_text).mid(start, m_pos - start).toLongLong(&ok, 16);
                } else {
                    const qsizetype start = m_pos;
                    while (m_pos < m_text.size() && FormDigit(m_text[m_pos]))
                        ++m_pos;
                    code = QStringView(m_text).mid(start, m_pos - start).toLongLong(&ok, 10);
                }
                // Codes are UTF-16 units: characters beyond them come as two codes.
                if (!ok || code < 0 || code > 0xFFFF)
                    Error(QStringLiteral("Invalid character code"));
                s += QChar(char16_t(code));
            } else {
                break;
            }
        }
        m_tok.kind = Tok::String;
        m_tok.text = s;
    }

    QString m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
    Token m_tok;
};

QString DecodeText(const QByteArray& data)
{
    static const QByteArray bom("\xEF\xBB\xBF", 3);
    const bool hasBom = data.startsWith(bom);
    const QByteArray body = hasBom ? data.mid(3) : data;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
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
