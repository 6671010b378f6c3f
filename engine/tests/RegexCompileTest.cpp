// Expression syntax: modifiers, extended syntax, sets, escapes, quantifier parsing and the
// compile errors.

#include "engine/tests/RegexTestSupport.h"

#include <QMetaProperty>

using regextest::CompileError;
using regextest::MatchAt;

namespace {

// Every modifier off, extended syntax included, so blanks in a pattern count as characters.
constexpr quint16 kNoMods = 0;
// Only g is on, which switches off i, r, m and x together; cases use it to show what the defaults
// add.
constexpr quint16 kG = TecRegExpr::mfG;

}  // namespace

// The letters follow the bits from the lowest up: i, r, s, g, m, x. 0x3B is 111011 in binary, so
// only the third bit, s, is off and goes behind the dash.
TEST(RegexModifiers, DefaultMaskReadsBackAsLetters)
{
    TecRegExpr re;
    EXPECT_EQ(re.ModifierMask(), 0x3B);
    EXPECT_EQ(re.CodePage(), 0u);
    EXPECT_EQ(re.ModifierStr(), QStringLiteral("(?irgmx-s)"));
    re.SetModifierMask(0x3F);
    EXPECT_EQ(re.ModifierStr(), QStringLiteral("(?irsgmx)"));
    re.SetModifierMask(0);
    EXPECT_EQ(re.ModifierStr(), QStringLiteral("(?-irsgmx)"));
}

TEST(RegexModifiers, ModifierStrAppliesLettersAndKeepsStaticBits)
{
    TecRegExpr re;
    // Letters work in either case, and modifiers that aren't named keep their state.
    re.SetModifierStr(QStringLiteral("(?-iX)"));
    EXPECT_EQ(re.ModifierMask(), 0x3B & ~(TecRegExpr::mfI | TecRegExpr::mfX));
    re.SetModifierStr(QStringLiteral("(?s)"));
    EXPECT_TRUE(re.ModifierS());
    // x was switched off above, so it would read true here if the text had been taken.
    re.SetModifierStr(QStringLiteral("x"));  // not "(?...": ignored
    EXPECT_FALSE(re.ModifierX());

    // A static modifier can't be changed by a modifier text: i is off at this point and "(?i)"
    // leaves it off.
    re.SetModifiersStatic(TecRegExpr::mfI);
    re.SetModifierStr(QStringLiteral("(?i)"));
    EXPECT_FALSE(re.ModifierI());
    EXPECT_THROW(re.SetModifierStr(QStringLiteral("(?q)")), ERegExprError);
    EXPECT_TRUE(re.ModifierS());  // a refused text changes nothing
}

// A stored match belongs to the settings it was made with. Changing a modifier or the code page
// therefore discards it, and positions read -1 until the next match, which compiles again with the
// new settings.
TEST(RegexModifiers, ChangesDropTheCompiledTreeAndTheLastMatch)
{
    TecRegExpr re;
    re.SetExpression(QStringLiteral("(a)"));
    int p = 1;
    ASSERT_TRUE(re.Match(u"a", p));
    EXPECT_EQ(re.MatchPos(1), 1);
    re.SetModifierI(false);
    EXPECT_EQ(re.MatchPos(1), -1);
    EXPECT_EQ(re.SubExprMatchCount(), -1);
    p = 1;
    // Case now matters, so the tree used here isn't the one from the first match.
    EXPECT_FALSE(re.Match(u"A", p));

    re.SetModifier(TecRegExpr::mfI, true);
    p = 1;
    EXPECT_TRUE(re.Match(u"A", p));
    re.SetCodePage(1250);
    EXPECT_EQ(re.MatchPos(0), -1);

    TecRegExpr copy;
    copy.Assign(&re);
    EXPECT_EQ(copy.Expression(), re.Expression());
    EXPECT_EQ(copy.ModifierMask(), re.ModifierMask());
    EXPECT_EQ(copy.CodePage(), 1250u);
    // Only another expression can be assigned; a different TPersistent raises an error.
    TPersistent other;
    EXPECT_THROW(copy.Assign(&other), EConvertError);
}

// The properties are reached through Qt's meta-object system, so their names are part of the
// interface and renaming one breaks callers that no compiler checks.
TEST(RegexModifiers, PublishedPropertiesAreReachableByName)
{
    TecRegExpr re;
    ASSERT_TRUE(re.setProperty("Expression", QStringLiteral("a+")));
    ASSERT_TRUE(re.setProperty("ModifierStr", QStringLiteral("(?-g)")));
    EXPECT_EQ(re.Expression(), QStringLiteral("a+"));
    EXPECT_FALSE(re.ModifierG());
    const QMetaObject* mo = re.metaObject();
    const QMetaProperty ms = mo->property(mo->indexOfProperty("ModifierStr"));
    // The letters are just another form of the mask, so they aren't marked for storing.
    EXPECT_FALSE(ms.isStored());
    const QMetaProperty flags = mo->property(mo->indexOfProperty("ModifierFlags"));
    EXPECT_TRUE(flags.isFlagType());
    // Turns the mask into key names; 0x3B lists every modifier but mfS.
    EXPECT_EQ(QString::fromLatin1(flags.enumerator().valueToKeys(0x3B)),
              QStringLiteral("mfI|mfR|mfG|mfM|mfX"));
}

// MatchAt gives the position after the match, counted from 1, or 0 for no match. A one-character
// match at the start therefore gives 2.
TEST(RegexModifiers, InlineGroupsLastToTheEndOfTheirAlternative)
{
    EXPECT_EQ(MatchAt(u"a"_qs, u"A"_qs), 2);
    EXPECT_EQ(MatchAt(u"(?-i)a"_qs, u"A"_qs), 0);
    // The next alternative starts again with the group's modifiers.
    EXPECT_EQ(MatchAt(u"(?-i)a|b"_qs, u"B"_qs), 2);
    // A group opened later in the alternative inherits them; its own do not leak out.
    EXPECT_EQ(MatchAt(u"(?-i)x(b)"_qs, u"xB"_qs), 0);
    // The modifier ends with its group, so "b" outside it ignores case again and matches "B".
    EXPECT_EQ(MatchAt(u"((?-i)x)b"_qs, u"xB"_qs), 3);

    TecRegExpr re;
    // A static i also holds against an inline group: "(?-i)" has no effect and "A" still matches.
    re.SetModifiersStatic(TecRegExpr::mfI);
    re.SetExpression(QStringLiteral("(?-i)a"));
    int p = 1;
    EXPECT_TRUE(re.Match(u"A", p));
}

TEST(RegexSyntax, ExtendedModeIgnoresBlanksAndCommentsEverywhere)
{
    EXPECT_EQ(MatchAt(u"a b"_qs, u"ab"_qs), 3);
    EXPECT_EQ(MatchAt(u" a"_qs, u"a"_qs), 2);
    // The comment runs to the line break, so "b" on the next line is part of the pattern again.
    EXPECT_EQ(MatchAt(u"a # comment\nb"_qs, u"ab"_qs), 3);
    EXPECT_EQ(MatchAt(u"[ a b ]+"_qs, u"ab "_qs), 3);   // also inside a set
    // Reads as {2,3}: it takes three of the four letters and ends at 4.
    EXPECT_EQ(MatchAt(u"a{ 2 , 3 }"_qs, u"aaaa"_qs), 4);  // and inside {m,n}
    EXPECT_EQ(MatchAt(u"a\\ b"_qs, u"a b"_qs), 4);       // an escaped blank stays
    // With x off the blank is an ordinary character, and all three characters match.
    EXPECT_EQ(MatchAt(u"a b"_qs, u"a b"_qs, 1, false, kNoMods), 4);
    // "#" opens a comment inside a set too: the set is never closed.
    EXPECT_EQ(CompileError(u"[#]"_qs), u"Unexpected end of expression"_qs);
    // A backslash makes "#" an ordinary member of the set.
    EXPECT_EQ(MatchAt(u"[\\#]"_qs, u"#"_qs), 2);
    // Turning x off midway makes the blanks after it count.
    EXPECT_EQ(MatchAt(u"a (?-x) b"_qs, u"a b"_qs), 4);
}

TEST(RegexSyntax, AtomsAndEscapes)
{
    struct Case {
        const char16_t* pattern;
        const char16_t* text;
        int end;  // 0 = no match
        // Cases that don't name modifiers run with the defaults: ignore case, Unicode classes,
        // multi-line "$" and extended syntax.
        quint16 mods = TecRegExpr::DefaultModifiers;
    };
    // Each end is one past the last matched character, counted from 1. "\z" takes a whole line
    // break, so "\r\n" is used up by one and gives 3, while "\n\r" needs two. "a$" gives 2 because
    // "$" stops before the line break without taking it; "\Z" accepts only the real end of the
    // text and fails there.
    const Case cases[] = {
        {u"\\x{41}", u"A", 2},
        {u"\\x41", u"A", 2},
        {u"\\x{ 4a }", u"J", 2},
        {u"\\x{104}", u"\u0104", 2},
        {u"\\t\\n\\r\\f\\e\\a", u"\t\n\r\f\x1b\a", 7},
        {u"\\.\\[\\q", u".[q", 4},
        {u"a\\", u"a\\", 3},  // a backslash at the very end is itself
        {u"\\0", u"0", 2},
        {u"\\w", u"\u00e9", 2},
        {u"\\w", u"\u00e9", 0, kG},  // without r: ASCII identifier characters only
        {u"\\d\\D", u"\u0663x", 3},
        {u"\\d", u"\u0663", 0, kG},
        {u"\\l", u"\u0105", 2},
        {u"\\l", u"\u0105", 0, kG},
        {u"\\l", u"1", 0},
        {u"\\c+", u"a_1\u00e9", 4},
        {u"\\g\\g", u"_a", 3},
        {u"\\g", u"1", 0},
        {u"\\k+\\K", u"12a", 4},
        {u"\\h+\\H", u"0fF9g", 6},
        {u"\\s\\S", u"\u00a0x", 3},
        {u".", u"\n", 0},
        {u".", u"\u2028", 0},
        {u"(?s).", u"\n", 2},
        {u"\\z", u"\r\n", 3},
        {u"\\z\\z", u"\n\r", 3},
        {u"\\z", u"\u0085", 2},
        {u"\\z", u"a", 0},
        {u"x\\b", u"x y", 2},
        {u"x\\B", u"xy", 2},
        {u"x\\B", u"x y", 0},
        {u"\\Aa", u"a", 2},
        {u"a\\Z", u"a\n", 0},
        {u"a$", u"a\n", 2},
        {u"a$", u"a\n", 0, kG},  // without m, $ is the end of the text
        {u"*a", u"*a", 3},       // a quantifier with nothing to repeat is a character
        {u"a|*", u"*", 2},
        {u"^*", u"*", 2},
        {u"a**", u"aa**", 4},    // a second star is a character
        {u"(?!b)+", u"+", 2},   // after a look-around too
        {u"(?#note)a", u"a", 2},
        {u"\\b+x", u"x", 2},     // zero-width escapes take quantifiers
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchAt(QString::fromUtf16(c.pattern), QString::fromUtf16(c.text), 1, false, c.mods), c.end)
            << QString::fromUtf16(c.pattern).toStdString();
    }
}

TEST(RegexSyntax, BracketSets)
{
    struct Case {
        const char16_t* pattern;
        const char16_t* text;
        int end;
    };
    // The end tells how far the set reached: "[a-\d]+" takes all of "a-5" and gives 4, and
    // "[\x41-\x{43}]+" stops before "D", which also gives 4.
    const Case cases[] = {
        {u"[a-]+", u"a-a-b", 5},
        {u"[-a]+", u"-a", 3},
        {u"[]a]+", u"]a]", 4},
        {u"[^]a]", u"xa]", 4},     // the set closes at the first "]": any character, then "a]"
        {u"[^]a]", u"x]", 0},
        {u"[a-c-e]+", u"ab-ec", 6},  // "-" after a range is a literal
        {u"[\\w-z]+", u"a-z", 4},    // "-" after a class too
        {u"[a-\\d]+", u"a-5", 4},    // a class after "-": character, "-" and the class
        {u"[\\]\\-\\\\]+", u"]-\\", 4},
        {u"[\\b]", u"b", 2},         // \b in a set is the letter
        {u"[\\x41-\\x{43}]+", u"ABCD", 4},
        {u"[\\n\\t]+", u"\n\t", 3},
        {u"[^\\s]+", u"ab c", 3},
        {u"[A-Z]", u"\u00e9", 0},
        {u"[a-z]", u"Q", 2},        // ignore case (default)
        {u"[\u0105]", u"\u0104", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchAt(QString::fromUtf16(c.pattern), QString::fromUtf16(c.text)), c.end)
            << QString::fromUtf16(c.pattern).toStdString();
    }
    // The same set without i refuses "Q", so the match in the table comes from the modifier and
    // not from the range.
    EXPECT_EQ(MatchAt(u"[a-z]"_qs, u"Q"_qs, 1, false, TecRegExpr::DefaultModifiers & ~TecRegExpr::mfI), 0);
}

// The text is longer than the quantifier needs in most cases, so the end shows exactly how many
// letters were taken.
TEST(RegexSyntax, QuantifierForms)
{
    EXPECT_EQ(MatchAt(u"a{2}"_qs, u"aaa"_qs), 3);
    EXPECT_EQ(MatchAt(u"a{2,}"_qs, u"aaaa"_qs), 5);
    EXPECT_EQ(MatchAt(u"a{2,3}"_qs, u"aaaa"_qs), 4);
    // The lazy form stops at the minimum of two and ends at 3, where the greedy one above goes on
    // to 4.
    EXPECT_EQ(MatchAt(u"a{2,3}?"_qs, u"aaaa"_qs), 3);
    EXPECT_EQ(MatchAt(u"a{3}"_qs, u"aa"_qs), 0);
    // {0} repeats nothing (it does not mean "unbounded").
    EXPECT_EQ(MatchAt(u"a{0}b"_qs, u"aab"_qs), 0);
    // With nothing to repeat, "b" has to stand right at the start; in the text above an "a" is in
    // the way.
    EXPECT_EQ(MatchAt(u"a{0}b"_qs, u"b"_qs), 2);
    // An empty match ends where it began, at 1, which differs from 0 for no match.
    EXPECT_EQ(MatchAt(u"a{0,0}"_qs, u"aa"_qs), 1);
}

// Messages are compared whole, so rewording one in the engine fails here. Similar patterns can end
// in different messages: "a{2" breaks off where a comma or brace must follow, while "a{2,3" lacks
// only the closing brace.
TEST(RegexCompileErrors, EachFixedText)
{
    struct Case {
        const char16_t* pattern;
        const char16_t* message;
    };
    const Case cases[] = {
        {u"a\\x", u"Invalid escape char"},
        {u"\\x00", u"Invalid HEX char"},
        {u"\\x{0}", u"Invalid HEX char"},
        {u"[ab", u"Unexpected end of expression"},
        {u"[a\\", u"Unexpected end of expression"},
        {u"(?", u"Unexpected end of expression"},
        {u"(?<", u"Unexpected end of expression"},
        {u"(?=", u"Unexpected end of expression"},
        {u"(?!", u"Unexpected end of expression"},
        {u"a{x}", u"Number is expected"},
        {u"a{2,x}", u"Number is expected"},
        {u"a{2", u"Invalid loop specifier"},
        {u"a{2x}", u"Invalid loop specifier"},
        {u"a{2,3", u"There is no closing \"}\""},
        {u"a{3,2}", u"Loop minimum must be less then loop maximum"},
        {u"[z-a]", u"Invalid set range"},
        {u"(a)\\2", u"Invalid reference"},
        {u"\\1(a)", u"Invalid reference"},
        {u"(?<x)", u"Invalid zero-width expression"},
        {u"(a", u"Do not closed sub expression"},
        {u"(?=a", u"Do not closed sub expression"},
        {u"(?q)", u"Unexpected modifier"},
        {u"(?:a)", u"Unexpected modifier"},
        {u"(?:", u"Unexpected modifier"},
        // Beyond the fixed set.
        {u"a)b", u"Unmatched \")\""},
        {u"(?=(a)\\1)", u"Back reference or modifiers inside zero-width expression"},
        {u"(?=(?i)a)", u"Back reference or modifiers inside zero-width expression"},
        {u"\\x{10000}", u"Invalid character code"},
        {u"\\xZZ", u"'ZZ' is not a valid hexadecimal number"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompileError(QString::fromUtf16(c.pattern)), QString::fromUtf16(c.message))
            << QString::fromUtf16(c.pattern).toStdString();
    }
    // An empty text means the expression compiled. These are the valid counterparts of the
    // reference errors: the group is already closed when the reference comes, even if, as in the
    // second one, the group around both is still open.
    EXPECT_EQ(CompileError(u"(a)\\1"_qs), QString());
    EXPECT_EQ(CompileError(u"(a(b)\\2)"_qs), QString());
}

// SetExpression accepts a faulty text without raising anything; the fault shows in IsInvalid and
// in matches that fail. Compile, called directly, raises it.
TEST(RegexCompileErrors, InvalidExpressionsMatchNothingAndRaiseNothing)
{
    TecRegExpr re;
    EXPECT_TRUE(re.IsInvalid());  // empty
    re.SetExpression(QStringLiteral("a{3,2}"));
    EXPECT_TRUE(re.IsInvalid());
    int p = 1;
    EXPECT_FALSE(re.Match(u"aaa", p));
    // A failed match leaves the position as it was passed in.
    EXPECT_EQ(p, 1);
    EXPECT_EQ(re.MatchLength(u"aaa", 1), 0);
    re.SetExpression(QStringLiteral("(?i)"));  // compiles to no alternative at all
    EXPECT_TRUE(re.IsInvalid());
    // A failed explicit compile drops the tree.
    re.SetExpression(QStringLiteral("a"));
    EXPECT_FALSE(re.IsInvalid());
    EXPECT_THROW(re.Compile(QStringLiteral("(")), ERegExprError);
    p = 1;
    EXPECT_TRUE(re.Match(u"a", p));  // compiled again from Expression
}

TEST(RegexCompileErrors, DeepNestingIsRefusedWithoutCrashing)
{
    // Far more levels than the engine accepts, though the brackets balance, so the depth is the
    // only thing wrong with it.
    const QString deep = QString(10000, u'(') + u'a' + QString(10000, u')');
    EXPECT_EQ(CompileError(deep), u"Sub expressions are nested too deeply"_qs);
    // The brackets are never closed either, but the depth limit is reached before the end of the
    // text.
    EXPECT_EQ(CompileError(QString(10000, u'(')), u"Sub expressions are nested too deeply"_qs);
    QString looks;
    // Look-arounds nest as well and run into the same limit.
    for (int i = 0; i < 5000; ++i)
        looks += u"(?="_qs;
    EXPECT_EQ(CompileError(looks), u"Sub expressions are nested too deeply"_qs);
    // Moderate nesting has to keep working, so the limit can't be lowered below this depth.
    const QString fine = QString(50, u'(') + u'a' + QString(50, u')');
    EXPECT_EQ(MatchAt(fine, u"a"_qs), 2);
}

// Each round adds one group and one look-around, so 2000 rounds make 4000. That number still
// compiles, and one more of either kind is refused.
TEST(RegexCompileErrors, GroupCountIsBounded)
{
    QString groups;
    for (int i = 0; i < 2000; ++i)
        groups += u"(a)(?=b)"_qs;  // look-arounds count too
    EXPECT_EQ(CompileError(groups), QString());
    EXPECT_EQ(CompileError(groups + u"(a)"_qs), u"Too many sub expressions"_qs);
    EXPECT_EQ(CompileError(groups + u"(?!a)"_qs), u"Too many sub expressions"_qs);
}

// The whole expression is refused. If only the part before the ")" were compiled, "a" would match
// here.
TEST(RegexCompileErrors, UnmatchedCloseNoLongerDropsTheRest)
{
    TecRegExpr re;
    re.SetExpression(QStringLiteral("a)b"));
    int p = 1;
    EXPECT_FALSE(re.Match(u"a", p));
    EXPECT_TRUE(re.IsInvalid());
}
