// The lexer: every token kind with its value, positions over every kind of line break, and
// the texts that are no tokens.

#include "scripting/pascal/PascalLexer.h"

#include <gtest/gtest.h>
#include <string_view>

namespace {

using namespace std::string_view_literals;

// Feeds source texts to a PascalLexer and compares the tokens, either as one compact line made by
// Describe or field by field for text, line and column. Lex calls Next until EndOfFile, which it
// leaves out of the result. It catches nothing, so a PascalCompileError from the lexer reaches the
// caller, and the test of invalid texts relies on that. The unit name u given to the lexer has to
// come back in those errors.
std::vector<PascalToken> Lex(const QString& text)
{
    PascalLexer lexer(text, QStringLiteral("u"));
    std::vector<PascalToken> out;
    for (;;) {
        PascalToken t = lexer.Next();
        if (t.Kind == PascalTok::EndOfFile)
            return out;
        out.push_back(std::move(t));
    }
}

// Token kinds and texts in a compact form: "id:foo kw:begin int:5 str:a'b".
QString Describe(const std::vector<PascalToken>& tokens)
{
    QStringList parts;
    for (const PascalToken& t : tokens) {
        switch (t.Kind) {
        // Uses the folded text, so Foo and fOO both show as id:foo.
        case PascalTok::Identifier: parts << QStringLiteral("id:") + t.Folded; break;
        case PascalTok::IntegerLiteral: parts << QStringLiteral("int:") + QString::number(t.IntValue); break;
        // Fifteen significant digits in g format print 2e3 as 2000 and 1.25E-2 as 0.0125.
        case PascalTok::RealLiteral: parts << QStringLiteral("real:") + QString::number(t.RealValue, 'g', 15); break;
        case PascalTok::StringLiteral: parts << QStringLiteral("str:") + t.Text; break;
        default:
            // Keywords carry a folded text and symbols do not; this is what tells them apart here
            // without listing every kind.
            if (!t.Folded.isEmpty())
                parts << QStringLiteral("kw:") + t.Folded;
            else
                parts << PascalLexer::Spelling(t.Kind).remove(u'\'');
        }
    }
    return parts.join(u' ');
}

TEST(PascalLexer, ReadsEveryTokenKind)
{
    // A brace comment ends at the first closing brace, so the later *) comes out as two symbols.
    // Quoted parts and # codes that touch merge into one string. Hex may fill all 64 bits and is
    // read as signed, so sixteen F digits give -1, and leading zeros do not count towards the
    // size. A dot starts a fraction only before a digit: 1..5 and 3.x keep their integers.
    const struct {
        const char16_t* source;
        const char16_t* tokens;
    } cases[] = {
        {u"Foo fOO _a1", u"id:foo id:foo id:_a1"},
        {u"BEGIN End Div", u"kw:begin kw:end kw:div"},
        {u"{ a } x (* b *) y // c\nz", u"id:x id:y id:z"},
        {u"{$R+} x", u"id:x"},
        {u"{ (* } x *)", u"id:x * )"},
        {u"'it''s' '' 'a'#13#10'b' #$41#66", u"str:it's str: str:a\r\nb str:AB"},
        {u"0 42 9223372036854775807 $ff $FFFFFFFFFFFFFFFF $0000000000000000001", u"int:0 int:42 int:9223372036854775807 int:255 int:-1 int:1"},
        {u"1.5 2e3 1.25E-2 3E+1", u"real:1.5 real:2000 real:0.0125 real:30"},
        {u"1..5 a.b", u"int:1 .. int:5 id:a . id:b"},
        {u":= = <> < > <= >= + - * / ( ) [ ] , ; : ^ @", u":= = <> < > <= >= + - * / ( ) [ ] , ; : ^ @"},
        {u"x1e5", u"id:x1e5"},
        {u"3.x", u"int:3 . id:x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Describe(Lex(QString::fromUtf16(c.source))), QString::fromUtf16(c.tokens)) << QString::fromUtf16(c.source).toStdString();
}

TEST(PascalLexer, StringsKeepNulAndNonAscii)
{
    const QString source = QStringLiteral("'Zażółć\u0000😀'#0");
    const auto tokens = Lex(source);
    // The quoted part and the #0 right after it form a single token, and the NUL in the middle
    // does not cut it short.
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].Text, QStringLiteral("Zażółć") + QChar(0) + QStringLiteral("😀") + QChar(0));
}

TEST(PascalLexer, LinesAndColumnsOverEveryBreak)
{
    // LF, CR LF, lone CR, a break inside a comment, and a tab (one column).
    const QString source = QStringLiteral("a\nbb c\r\n d\r\te\r{\r\n}\n  f");
    const auto tokens = Lex(source);
    const std::vector<std::tuple<QString, int, int>> expected = {
        {"a", 1, 1}, {"bb", 2, 1}, {"c", 2, 4}, {"d", 3, 2}, {"e", 4, 2}, {"f", 7, 3},
    };
    // ASSERT, because the loop indexes expected by the token's position.
    ASSERT_EQ(tokens.size(), expected.size());
    for (size_t i = 0; i < tokens.size(); ++i) {
        EXPECT_EQ(tokens[i].Text, std::get<0>(expected[i]));
        EXPECT_EQ(tokens[i].Line, std::get<1>(expected[i])) << i;
        EXPECT_EQ(tokens[i].Column, std::get<2>(expected[i])) << i;
    }
}

TEST(PascalLexer, TextsThatAreNoTokensFailAtTheirStart)
{
    // Unterminated strings and comments are reported where they open, not where the text ends. In
    // zażółć and 12abc the column is that of the first character that does not fit, 3 in both. The
    // numeric rows sit just past a limit: 9223372036854775808 is one above the largest signed
    // 64-bit value, $10000000000000000 needs a 65th bit, and #$10000 is one above the largest
    // 16-bit code.
    const struct {
        // A view instead of a pointer, so that the row with the sv suffix keeps its NUL character.
        std::u16string_view source;
        int line;
        int column;
        const char* message;
    } cases[] = {
        {u"x\n  'abc\ndef'", 2, 3, "Unterminated string"},
        {u"x\r'abc", 2, 1, "Unterminated string"},
        {u"a\n{ open\n\n\n", 2, 1, "Unterminated comment"},
        {u"a (* open *", 1, 3, "Unterminated comment"},
        {u"zażółć", 1, 3, "Illegal character in identifier"},
        {u"x ? y", 1, 3, "Illegal character in input file"},
        {u"x \u0000"sv, 1, 3, "Illegal character in input file #$0000"},
        {u"\n 9223372036854775808", 2, 2, "Integer constant too large"},
        {u"$10000000000000000", 1, 1, "Integer constant too large"},
        {u"99999999999999999999999", 1, 1, "Integer constant too large"},
        {u"1e999", 1, 1, "Real constant out of range"},
        {u"#$10000", 1, 1, "Character code out of range"},
        {u"$", 1, 1, "Hexadecimal digit expected"},
        {u"12abc", 1, 3, "Illegal character in number"},
    };
    for (const auto& c : cases) {
        // The size is passed on, since reading up to a terminator would drop that NUL.
        const QString source = QString::fromUtf16(c.source.data(), static_cast<qsizetype>(c.source.size()));
        try {
            Lex(source);
            // Reached only when Lex returns normally; it records the failure and the loop goes on
            // with the next row.
            ADD_FAILURE() << "no error for " << source.toStdString();
        } catch (const PascalCompileError& e) {
            EXPECT_EQ(e.Line(), c.line) << source.toStdString();
            EXPECT_EQ(e.Column(), c.column) << source.toStdString();
            // The row gives only the beginning of the message, so the lexer may add detail after
            // it.
            EXPECT_TRUE(e.Text().startsWith(QLatin1String(c.message))) << e.Text().toStdString();
            EXPECT_EQ(e.UnitName(), u"u");
        }
    }
}

}  // namespace
