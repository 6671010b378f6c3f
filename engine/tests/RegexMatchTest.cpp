// Matching: anchoring, repetition, alternatives, captures, backward matching,
// look-arounds, the step budget and substitution.

#include "engine/tests/RegexTestSupport.h"


using regextest::MatchAt;

namespace {

constexpr quint16 kDefault = TecRegExpr::DefaultModifiers;
constexpr quint16 kNoGreedy = TecRegExpr::DefaultModifiers & ~TecRegExpr::mfG;

struct Captures {
    QList<int> pos;
    QList<int> len;
};

Captures CapturesOf(const TecRegExpr& re, int groups)
{
    Captures c;
    for (int i = 0; i <= groups; ++i) {
        c.pos << re.MatchPos(i);
        c.len << re.MatchLen(i);
    }
    return c;
}

}  // namespace

TEST(RegexMatch, IsAnchoredAtThePosition)
{
    TecRegExpr re;
    re.SetExpression(QStringLiteral("abc"));
    int p = 1;
    EXPECT_FALSE(re.Match(u"xABC", p));
    EXPECT_EQ(p, 1);
    p = 2;
    EXPECT_TRUE(re.Match(u"xABC", p));
    EXPECT_EQ(p, 5);
    p = -7;  // taken as 1
    EXPECT_TRUE(re.Match(u"abc", p));
    EXPECT_EQ(p, 4);
}

TEST(RegexMatch, RepetitionCounts)
{
    struct Case {
        const char16_t* pattern;
        const char16_t* text;
        int length;  // -1 = no match
        quint16 mods = kDefault;
    };
    const Case cases[] = {
        {u"a*?", u"aaa", 0},
        {u"a*", u"aaa", 3},
        {u"a?a", u"a", 1},
        {u"a+", u"aaa", 1, kNoGreedy},   // without g every quantifier is lazy
        {u"a+?", u"aaa", 1, kNoGreedy},
        {u"a+?", u"aaa", 1},
        {u"a*b", u"aaab", 4},
        {u"a*?b", u"aaab", 4},
        {u"a{2,}a", u"aaaa", 4},
        {u"(ab)+", u"ababa", 4},
        {u"(ab)+?", u"abab", 2},
        {u"(a|b)*c", u"abbac", 5},
        {u"[a-c]*c", u"abcbc", 5},
        {u"\\w+\\d", u"ab12", 4},
        {u"(a*)*b", u"aab", 3},      // a repetition that consumes nothing ends its loop
        {u"(a?)+", u"", 0},
        {u"x*", u"", 0},
        {u"\\Z?a", u"a", 1},       // an optional end anchor does not rule out a first character
        {u"(\\Z?|b)a", u"a", 1},
    };
    TecRegExpr re;
    for (const Case& c : cases) {
        re.SetModifierMask(c.mods);
        re.SetExpression(QString::fromUtf16(c.pattern));
        int p = 1;
        const bool ok = re.Match(QString::fromUtf16(c.text), p);
        EXPECT_EQ(ok ? p - 1 : -1, c.length) << QString::fromUtf16(c.pattern).toStdString();
        EXPECT_EQ(re.MatchLength(QString::fromUtf16(c.text), 1), std::max(c.length, 0));
    }
}

TEST(RegexMatch, GreedyGroupPrefersTheAlternativeThatCarriesThePattern)
{
    TecRegExpr re;
    re.SetExpression(QStringLiteral("(a|ab)c"));
    const QString text = QStringLiteral("abc");
    int p = 1;
    ASSERT_TRUE(re.Match(text, p));
    EXPECT_EQ(p, 4);
    EXPECT_EQ(re.GetMatch(text, 0), QStringLiteral("abc"));
    EXPECT_EQ(re.GetMatch(text, 1), QStringLiteral("ab"));
    EXPECT_EQ(re.SubExprMatchCount(), 1);

    // A lazy repetition of it too: an alternative that only reaches the group's end
    // does not stop the search for one that carries the pattern.
    re.SetExpression(QStringLiteral("(a|ab)??c"));
    p = 1;
    ASSERT_TRUE(re.Match(text, p));
    EXPECT_EQ(re.GetMatch(text, 1), QStringLiteral("ab"));
    re.SetExpression(QStringLiteral("(<.*?>)x"));
    p = 1;
    ASSERT_TRUE(re.Match(u"<a><b>x", p));
    EXPECT_EQ(p, 8);
    // A longer count that only reaches the group's end keeps the one that matched.
    re.SetExpression(QStringLiteral("(x*y?)x"));
    p = 1;
    ASSERT_TRUE(re.Match(u"xx", p));
    EXPECT_EQ(re.GetMatch(u"xx", 1), QStringLiteral("x"));
}

// A repeated group whose alternatives each take one character, with look-arounds beside
// it (the shape of most comment and string rules): the count the rest of the pattern
// needs, and the group's capture is its last repetition.
TEST(RegexMatch, RepeatedGroupOfSingleCharacters)
{
    struct Case {
        const char16_t* pattern;
        const char16_t* text;
        int length;                   // -1 = no match
        const char16_t* group;        // group 1, null when it took no part
    };
    const Case cases[] = {
        {u"([^\"<]|<(?!\\?))*\"", u"ab<c\"x", 5, u"c"},
        {u"([^\"<]|<(?!\\?))*\"", u"a<?\"", -1, nullptr},
        {u"([^\"<]|<(?!\\?))*(\"|\\Z)", u"ab<c", 4, u"c"},
        {u"(x|y(?!z))*y", u"xyyz", 3, u"y"},   // z stops the walk; the rest reads the second y
        {u"([ab])*\\1", u"abb", 3, u"b"},     // a back-reference reads the last repetition
        {u"(a|b)*c", u"c", 1, nullptr},
        {u"((?<=a)b|a)+", u"abab", 4, u"b"},
        {u"(\\ba|b)*", u"aab", 1, u"a"},
        {u"(a|b){2,3}b", u"ab", -1, nullptr},
        {u"(a|b){2,3}b", u"abbb", 4, u"b"},
    };
    TecRegExpr re;
    for (const Case& c : cases) {
        re.SetExpression(QString::fromUtf16(c.pattern));
        const QString text = QString::fromUtf16(c.text);
        int p = 1;
        const bool ok = re.Match(text, p);
        const std::string name = QString::fromUtf16(c.pattern).toStdString();
        EXPECT_EQ(ok ? p - 1 : -1, c.length) << name;
        if (ok && c.group) {
            EXPECT_EQ(re.GetMatch(text, 1), QString::fromUtf16(c.group)) << name;
        } else if (ok) {
            EXPECT_EQ(re.MatchPos(1), -1) << name;
        }
    }
}

TEST(RegexMatch, CapturesOfGroupsThatTookNoPart)
{
    TecRegExpr re;
    re.SetExpression(QStringLiteral("(a)|b"));
    int p = 1;
    ASSERT_TRUE(re.Match(u"b", p));
    EXPECT_EQ(re.MatchPos(1), -1);
    EXPECT_EQ(re.MatchLen(1), -1);
    EXPECT_EQ(re.SubExprMatchCount(), 0);
    EXPECT_EQ(re.GetMatch(u"b", 1), QString());
    EXPECT_EQ(re.GetMatch(u"b", 0), QStringLiteral("b"));
    EXPECT_EQ(re.GetMatch(u"b", 7), QString());  // no such group
    EXPECT_EQ(re.MatchPos(7), -1);

    p = 1;
    ASSERT_FALSE(re.Match(u"c", p));
    EXPECT_EQ(re.SubExprMatchCount(), -1);
    EXPECT_EQ(re.MatchPos(0), -1);
    EXPECT_EQ(re.GetMatch(u"c", 0), QString());
}

TEST(RegexMatch, NestedCaptures)
{
    TecRegExpr re;
    re.SetExpression(QStringLiteral("((\\w+)=(\\d+))(;)?"));
    const QString text = QStringLiteral("x key=42 y");
    int p = 3;
    ASSERT_TRUE(re.Match(text, p));
    EXPECT_EQ(p, 9);
    const Captures c = CapturesOf(re, 4);
    EXPECT_EQ(c.pos, (QList<int>{3, 3, 3, 7, -1}));
    EXPECT_EQ(c.len, (QList<int>{6, 6, 3, 2, -1}));
    EXPECT_EQ(re.SubExprMatchCount(), 3);
}

TEST(RegexMatch, BackwardMatchReadsLeftwardsInWrittenOrder)
{
    EXPECT_EQ(MatchAt(u"ba"_qs, u"ab"_qs, 3, true), 1);
    EXPECT_EQ(MatchAt(u"ab"_qs, u"ab"_qs, 3, true), 0);
    EXPECT_EQ(MatchAt(u"\\d+"_qs, u"x123"_qs, 5, true), 2);
    EXPECT_EQ(MatchAt(u"a"_qs, u"a"_qs, 1, true), 0);  // nothing before position 1
    EXPECT_EQ(MatchAt(u"x*"_qs, u"a"_qs, 1, true), 1);  // an empty match there is fine

    TecRegExpr re;
    re.SetExpression(QStringLiteral("(\\d+)\\s*=\\s*(\\w+)"));
    const QString text = QStringLiteral("a = 12;");
    int p = 7;
    ASSERT_TRUE(re.Match(text, p, true));
    EXPECT_EQ(p, 1);
    EXPECT_EQ(re.GetMatch(text, 0), QStringLiteral("a = 12"));
    EXPECT_EQ(re.GetMatch(text, 1), QStringLiteral("12"));
    EXPECT_EQ(re.GetMatch(text, 2), QStringLiteral("a"));
    EXPECT_EQ(re.MatchLength(text, 7, true), 6);
}

TEST(RegexMatch, LineAnchors)
{
    struct Case {
        const char16_t* pattern;
        const char16_t* text;
        int pos;
        int end;
    };
    const Case cases[] = {
        {u"^", u"\nx", 1, 1},
        {u"^", u"x\r", 3, 3},     // after a final CR
        {u"^", u"\r\nx", 2, 0},   // not between CR and LF
        {u"^", u"\r\nx", 3, 3},
        {u"^x", u"a\rx", 3, 4},
        {u"^", u"ab", 3, 0},
        {u"$", u"\nx", 1, 1},     // before an LF at the start
        {u"$", u"a\r\n", 2, 2},
        {u"$", u"a\r\n", 3, 0},
        {u"$", u"ab", 3, 3},
        {u"$", u"ab", 2, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchAt(QString::fromUtf16(c.pattern), QString::fromUtf16(c.text), c.pos), c.end)
            << QString::fromUtf16(c.pattern).toStdString() << " at " << c.pos;
    }
}

TEST(RegexMatch, BackReferences)
{
    EXPECT_EQ(MatchAt(u"(a)\\1"_qs, u"aA"_qs), 3);
    EXPECT_EQ(MatchAt(u"(\u00e9)\\1"_qs, u"\u00e9\u00c9"_qs), 0);  // ASCII letters only
    EXPECT_EQ(MatchAt(u"(a)\\1"_qs, u"aA"_qs, 1, false, kDefault & ~TecRegExpr::mfI), 0);
    EXPECT_EQ(MatchAt(u"(\\w+) \\1"_qs, u"ab ab"_qs, 1, false, kDefault & ~TecRegExpr::mfX), 6);
    EXPECT_EQ(MatchAt(u"(a*)b\\1"_qs, u"b"_qs), 0);  // an empty group fails the reference
    EXPECT_EQ(MatchAt(u"(a)?b\\1"_qs, u"b"_qs), 0);  // so does one that took no part
    EXPECT_EQ(MatchAt(u"(a)\\1"_qs, u"a"_qs), 0);
    EXPECT_EQ(MatchAt(u"\\1(a)"_qs.mid(2), u"a"_qs), 2);
    // Backwards the reference compares the text to its left.
    EXPECT_EQ(MatchAt(u"(a)\\1b"_qs, u"baa"_qs, 4, true), 1);
}

TEST(RegexLookAround, AheadAndBehind)
{
    struct Case {
        const char16_t* pattern;
        const char16_t* text;
        int pos;
        int end;
    };
    const Case cases[] = {
        {u"x(?=a)", u"xa", 1, 2},
        {u"x(?=a)", u"xb", 1, 0},
        {u"x(?!a)", u"xb", 1, 2},
        {u"x(?!a)", u"x", 1, 2},
        {u"x(?=a|b)\\w", u"xb", 1, 3},  // the body is a full alternation
        {u"x(?=a|b)y", u"b", 1, 0},     // and does not leak into the outer pattern
        {u"x(?=(a|b)c)", u"xbc", 1, 2},
        {u"(?<=a)b", u"ab", 2, 3},
        {u"(?<=a)b", u"cb", 2, 0},
        {u"(?<!a)b", u"cb", 2, 3},
        {u"(?<!a)b", u"b", 1, 2},
        {u"(?<=ab|xyz)c", u"xyzc", 4, 5},  // alternatives of different lengths
        {u"(?<=ab|xyz)c", u"abc", 3, 4},
        {u"(?<=a+)b", u"aaab", 4, 5},      // any length
        {u"(?<=\\d{2,})x", u"12x", 3, 4},
        {u"(?<=\\d{2,})x", u"a2x", 3, 0},
        {u"(?<=(ab)c)d", u"abcd", 4, 5},   // groups inside read leftwards too
        {u"(?<=^a)b", u"ab", 2, 3},
        {u"(?<=a(?=b))b", u"ab", 2, 3},    // a look-ahead inside a look-behind looks right
        {u"(?<=a(?!b))b", u"ab", 2, 0},
        {u"(?=)a", u"a", 1, 2},
        {u"(?!)a", u"a", 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchAt(QString::fromUtf16(c.pattern), QString::fromUtf16(c.text), c.pos), c.end)
            << QString::fromUtf16(c.pattern).toStdString();
    }
}

TEST(RegexLookAround, BackwardMatchMirrorsTheirDirection)
{
    // Backwards "a(?=b)" reads "a" leftwards and then looks further left for "b".
    EXPECT_EQ(MatchAt(u"a(?=b)"_qs, u"ba"_qs, 3, true), 2);
    EXPECT_EQ(MatchAt(u"a(?=b)"_qs, u"ca"_qs, 3, true), 0);
    // and a look-behind looks to the right of the position, as mirrored as the rest: its
    // body "xy" ends at the position when read leftwards, so the text right of it is "yx".
    EXPECT_EQ(MatchAt(u"(?<=x)a"_qs, u"ax"_qs, 2, true), 1);
    EXPECT_EQ(MatchAt(u"(?<=xy)a"_qs, u"ayx"_qs, 2, true), 1);
    EXPECT_EQ(MatchAt(u"(?<=xy)a"_qs, u"axy"_qs, 2, true), 0);
}

// A body of fixed runs of one-character tests is answered by comparing characters; the
// same body inside a group goes through the group procedure. Both must agree at every
// position, forwards and backwards, at both ends of the text and past Latin-1.
TEST(RegexLookAround, PlainBodiesAgreeWithTheGroupProcedure)
{
    const std::pair<const char16_t*, const char16_t*> pairs[] = {
        {u"(?<=<|</)[a-z]+", u"(?<=(<|</))[a-z]+"},
        {u"<(?![?!])", u"<(?!([?!]))"},
        {u"a(?=b\\w|c)", u"a(?=(b\\w|c))"},
        {u"(?<=ab)c", u"(?<=(ab))c"},
        {u"(?<!\\\\)\"", u"(?<!(\\\\))\""},
        {u"\\w(?=.ł|\\s)", u"\\w(?=(.ł|\\s))"},
        {u"(?<=Ż)ó", u"(?<=(Ż))ó"},
    };
    const char16_t* texts[] = {
        u"<a></b> <?x <!y", u"abc ABC abx", u"\\\" x\"", u"żółw Żółw ół", u"a", u"", u"c\nb",
    };
    for (const auto& [plainPattern, groupPattern] : pairs) {
        TecRegExpr plain;
        plain.SetExpression(QString::fromUtf16(plainPattern));
        TecRegExpr general;
        general.SetExpression(QString::fromUtf16(groupPattern));
        for (const char16_t* text : texts) {
            const QString subject = QString::fromUtf16(text);
            for (const bool back : {false, true}) {
                for (int pos = 1; pos <= subject.size() + 1; ++pos) {
                    int a = pos;
                    int b = pos;
                    SCOPED_TRACE(QStringLiteral("%1 on %2 at %3 %4")
                                     .arg(QString::fromUtf16(plainPattern), subject)
                                     .arg(pos)
                                     .arg(back ? u"back" : u"forward")
                                     .toStdString());
                    ASSERT_EQ(plain.Match(subject, a, back), general.Match(subject, b, back));
                    EXPECT_EQ(a, b);
                }
            }
        }
    }
}

TEST(RegexLookAround, CapturesInsideAreNotNumbered)
{
    TecRegExpr re;
    re.SetExpression(QStringLiteral("(?=(a))(a)"));
    int p = 1;
    ASSERT_TRUE(re.Match(u"a", p));
    EXPECT_EQ(re.GetMatch(u"a", 1), QStringLiteral("a"));
    EXPECT_EQ(re.SubExprMatchCount(), 1);
    EXPECT_EQ(re.MatchPos(2), -1);
}

// Patterns of greedy single-character tests, and patterns that begin with a look-behind,
// have shortcuts of their own; the same pattern inside a group goes through the node
// procedure, and both must agree on every start, end and budget outcome.
TEST(RegexMatch, ShortcutsAgreeWithTheNodeProcedure)
{
    const char16_t* patterns[] = {
        u"[^\\s<&]{1,4000}", u"\\d{1,4000}\\d", u"-{0,2}[a-z_][\\w-]{0,4000}", u"a*", u"a{2,3}b?c*",
        u"(?i)[a-z]{2}x", u".{0,3}", u"\\w+\\s*", u"[żó]+ł?", u"(?<=<|</)[a-z]+", u"(?<==\\s*)[^\\s\"]{1,40}",
        u"(?<=ab)c", u"(?<=a?)b", u"(?<=\\w)\\W", u"<!--", u"<![a-z]", u"</(?=[a-z])", u"<style\\b", u"a.b",
        u"a\\zb", u"<!-?-", u"ab+c", u"(?<=<|</)(?r)[\\l_:][\\w:.\\-]{0,4000}", u"<(?=[a-z_:])", u"a+(?=b)c?",
        u"(?<!x)a{2}(?!b)", u"\\w(?=;|\\s)\\s*", u"a(?=b)+", u"\\w+(?=a)",
        u"\\s*\\?>", u"[ab]*b", u"a{1,3}ab", u"x?a*b", u"\\d*\\.?\\d+", u"\\s*\\w\\s*=",
    };
    const char16_t* texts[] = {
        u"--ab", u"-", u"12345", u"aabbcc", u"<div></span>", u"x = 'y' =zz", u"AAxaax", u"ŻÓŁW żółw łó", u"abc", u"",
        u"<!-- c --><!DOCTYPE x></Div><STYLE>", u"<!-", u"<!", u"a\r\nb aXb a\nb", u"ABBC", u"xaab aaac aaaab w; w ",
        u"  ?> ?x ? >", u"12.5 .5 7. x = y",
    };
    for (const char16_t* pattern : patterns) {
        TecRegExpr shortcut;
        shortcut.SetExpression(QString::fromUtf16(pattern));
        TecRegExpr general;
        general.SetExpression(u'(' + QString::fromUtf16(pattern) + u')');
        for (const char16_t* text : texts) {
            const QString subject = QString::fromUtf16(text);
            for (int pos = 1; pos <= subject.size() + 2; ++pos) {
                int a = pos;
                int b = pos;
                const bool matched = shortcut.Match(subject, a);
                SCOPED_TRACE(QStringLiteral("%1 on %2 at %3").arg(QString::fromUtf16(pattern), subject).arg(pos).toStdString());
                ASSERT_EQ(matched, general.Match(subject, b));
                if (matched) {
                    EXPECT_EQ(a, b);
                    EXPECT_EQ(shortcut.MatchPos(0), general.MatchPos(0));
                    EXPECT_EQ(shortcut.MatchLen(0), general.MatchLen(0));
                }
            }
        }
    }

    // A walk that could pass the budget is left to the node procedure, which reports it.
    TecRegExpr re;
    re.SetExpression(u"a*"_qs);
    re.SetStepLimit(100);
    int p = 1;
    EXPECT_FALSE(re.Match(QString(500, u'a'), p));
    EXPECT_TRUE(re.BudgetExceeded());
    p = 1;
    EXPECT_TRUE(re.Match(QString(50, u'a'), p));
    EXPECT_EQ(p, 51);
}

// A pattern of several alternatives is walked alternative by alternative where it can
// be: the first that gets to the end is the match, and an alternative of another shape
// leaves the decision to the node procedure. Inside a group the same pattern always goes
// through the node procedure; both must agree on every start, end and capture.
TEST(RegexMatch, AlternativesWalkedInTurnAgreeWithTheNodeProcedure)
{
    const char16_t* patterns[] = {
        u"\\.\\.\\.|=>|[{}()\\[\\];]|/=?|<(<=?|=)?|[\\-+*%&|^>=!?:~@]{1,4000}",
        u"0b[01_]{1,4000}n?|0o[0-7_]{1,4000}n?|\\d[\\d_]{0,4000}n?",
        u"a|ab",               // the first alternative that gets to the end wins
        u"ab|a",
        u"a+b|a+",             // the first falls short after a varying test
        u"x|(y)z|y+",          // the middle one is left to the node procedure
        u"(y)z|y+",
        u"a*|b",               // an empty match of the first
        u"\\s*\\?>|\\s+",
        u"[,.](?!\\.\\.)|\\.\\.",
        u"(?<=a)b|b+c",
        u"(a)|b|(c)d",
        u"a(?=b)|[ab]{2,3}|c?",
        // A repeated group of fixed runs between single tests: string literals.
        uR"("([^"\\\r\n<]|\\(\r\n|[\s\S])|<(?!/script))*"?|'([^'\\\r\n<]|\\(\r\n|[\s\S])|<(?!/script))*'?)",
        uR"("([^"\\]|\\.)*")",
        uR"('(ab|a|\\(x|xy))+b?'?)",  // the first alternative that matches, at each level
        u"<(a|b)*",
        u"x(ab|a(c|d))*d?",
        u"q(a){0,2}a?",
        // Alternatives of other shapes, passed over by their first two characters.
        uR"((\d[\d_]{0,4000}\.[\d_]{0,4000}|\.\d[\d_]{0,4000})(e[+\-]?\d[\d_]{0,4000})?|\d[\d_]{0,4000}e[+\-]?\d[\d_]{0,4000})",
        u"(a|b+)c|x",
        u"(?=a)(ab|b)|c",
        u"(ab)?c|a",
        u"a(b|c)|a\\Z|ab",
    };
    const char16_t* texts[] = {
        u"a >>>= b ... => <<= <= < != x", u"0b101n 0o17 12_3n 0x", u"aab abbb ab a", u"yyz yz xyyy y",
        u"  ?> ? \t>", u"a,b...c.d", u"abbbc bbc", u"abcd cd", u"",
        uR"("a\"b" 'c\)" u"\r\n" uR"(d' "e<f</script>" "\\" 'open)", uR"('abab\xy\xb' 'aab'b 'ab)",
        u"<abba xacadd xad qaaaa", u"1.5e3 .x 3e 0x .7 a.b 12_3e+4 bbbc abc ac a",
    };
    for (const char16_t* pattern : patterns) {
        TecRegExpr walked;
        walked.SetExpression(QString::fromUtf16(pattern));
        TecRegExpr general;
        general.SetExpression(u'(' + QString::fromUtf16(pattern) + u')');
        ASSERT_FALSE(walked.IsInvalid()) << QString::fromUtf16(pattern).toStdString();
        for (const char16_t* text : texts) {
            const QString subject = QString::fromUtf16(text);
            // Every position, from the left and then again from the right, so that each
            // match follows matches that wrote other groups.
            for (int round = 0; round < 2; ++round)
                for (int i = 1; i <= subject.size() + 2; ++i) {
                    const int pos = round == 0 ? i : subject.size() + 3 - i;
                    int a = pos;
                    int b = pos;
                    const bool matched = walked.Match(subject, a);
                    SCOPED_TRACE(QStringLiteral("%1 on %2 at %3").arg(QString::fromUtf16(pattern), subject).arg(pos).toStdString());
                    ASSERT_EQ(matched, general.Match(subject, b));
                    if (!matched)
                        continue;
                    EXPECT_EQ(a, b);
                    EXPECT_EQ(walked.SubExprMatchCount() + 1, general.SubExprMatchCount());
                    EXPECT_EQ(walked.MatchPos(0), general.MatchPos(0));
                    EXPECT_EQ(walked.MatchLen(0), general.MatchLen(0));
                    for (int g = 1; g <= 6; ++g) {
                        EXPECT_EQ(walked.MatchPos(g), general.MatchPos(g + 1)) << "group " << g;
                        EXPECT_EQ(walked.MatchLen(g), general.MatchLen(g + 1)) << "group " << g;
                    }
                }
        }
    }

    // A walk that could pass the budget, counting what the alternatives passed over
    // could have cost, is left to the node procedure, which reports it.
    TecRegExpr re;
    re.SetExpression(u"b|c|a*"_qs);
    re.SetStepLimit(100);
    int p = 1;
    EXPECT_FALSE(re.Match(QString(500, u'a'), p));
    EXPECT_TRUE(re.BudgetExceeded());
    p = 1;
    EXPECT_TRUE(re.Match(QString(20, u'a'), p));
    EXPECT_EQ(p, 21);
    EXPECT_FALSE(re.BudgetExceeded());

    TecRegExpr literal;
    literal.SetExpression(uR"("(a|\\.)*"?)"_qs);
    literal.SetStepLimit(10000);
    p = 1;
    EXPECT_FALSE(literal.Match(u'"' + QString(5000, u'a'), p));
    EXPECT_TRUE(literal.BudgetExceeded());
    p = 1;
    EXPECT_TRUE(literal.Match(uR"("aa\"a")"_qs, p));
    EXPECT_EQ(p, 8);
}

TEST(RegexBudget, CatastrophicPatternsEndWithinTheBudget)
{
    const QString as(30, u'a');
    const char16_t* patterns[] = {
        u"(a+)+b",
        u"(a|aa)*b",
        u"(a*)*b",
        u"a*a*a*a*a*a*a*a*a*a*a*a*b",
        u"((a+)+)+b",
        u"(a|a?)+b",
    };
    for (const char16_t* pattern : patterns) {
        TecRegExpr re;
        re.SetExpression(QString::fromUtf16(pattern));
        for (int pos = 1; pos <= as.size(); ++pos) {
            int p = pos;
            EXPECT_FALSE(re.Match(as, p)) << QString::fromUtf16(pattern).toStdString();
        }
    }
}

TEST(RegexBudget, OverrunIsNoMatchAndIsReported)
{
    TecRegExpr re;
    re.SetExpression(QStringLiteral("a*a*a*a*a*a*a*a*a*a*a*a*b"));
    const QString as(30, u'a');
    int p = 1;
    EXPECT_FALSE(re.Match(as, p));
    EXPECT_TRUE(re.BudgetExceeded());
    EXPECT_EQ(p, 1);
    EXPECT_EQ(re.MatchPos(0), -1);
    EXPECT_EQ(re.SubExprMatchCount(), -1);
    // The next match starts with a fresh budget and a clear report.
    EXPECT_TRUE(re.Match(u"aab", p));
    EXPECT_FALSE(re.BudgetExceeded());

    // A smaller budget is met by less.
    re.SetExpression(QStringLiteral("a*b"));
    re.SetStepLimit(5);
    p = 1;
    EXPECT_FALSE(re.Match(QString(100, u'a') + u'b', p));
    EXPECT_TRUE(re.BudgetExceeded());
    re.SetStepLimit(TecRegExpr::DefaultStepLimit);
    EXPECT_TRUE(re.Match(QString(100, u'a') + u'b', p));
}

// Keeping and putting back captures is work like trying a node: with a hundred or a
// thousand groups one attempt used to copy every capture at every step, uncounted, and
// took most of a second or several seconds. Now the steps bound that work too, and a
// path that only writes a few captures costs a few steps whatever the number of groups.
TEST(RegexBudget, ManyGroupsAreBoundedByTheSteps)
{
    for (const int groups : {100, 1000}) {
        QString pattern;
        for (int i = 0; i < groups; ++i)
            pattern += u"(a?)"_qs;
        pattern += u'b';
        SCOPED_TRACE(groups);
        TecRegExpr re;
        re.SetExpression(pattern);

        // Every group takes part, empty: a few steps per group.
        int p = 1;
        ASSERT_TRUE(re.Match(u"b", p));
        EXPECT_EQ(p, 2);
        EXPECT_EQ(re.MatchPos(groups), 1);
        EXPECT_EQ(re.MatchLen(groups), 0);
        EXPECT_LT(re.LastMatchSteps(), 20 * groups);

        // Tried to the end this has more paths than any budget: it stops at the limit.
        const QString as(groups, u'a');
        p = 1;
        EXPECT_FALSE(re.Match(as, p));
        EXPECT_TRUE(re.BudgetExceeded());
        EXPECT_EQ(re.LastMatchSteps(), re.StepLimit() + 1);
    }
}

TEST(RegexBudget, LongPatternsDoNotExhaustTheStack)
{
    // Plain characters are walked in a loop: any length matches.
    const QString text = QString(100000, u'q');
    EXPECT_EQ(MatchAt(text, text), text.size() + 1);
    // A chain of quantified atoms recurses once per atom: past the depth bound it is
    // reported like a budget overrun instead of overflowing the stack.
    QString chain;
    for (int i = 0; i < 20000; ++i)
        chain += u"q?"_qs;
    TecRegExpr re;
    re.SetExpression(chain);
    int p = 1;
    EXPECT_FALSE(re.Match(text, p));
    EXPECT_TRUE(re.BudgetExceeded());
}

TEST(RegexSubstitute, TemplatesAgainstTheLastMatch)
{
    TecRegExpr re;
    re.SetExpression(QStringLiteral("(a)(x)?(b)c"));
    const QString text = QStringLiteral("abc");
    int p = 1;
    ASSERT_TRUE(re.Match(text, p));
    struct Case {
        const char16_t* tmpl;
        const char16_t* result;
    };
    const Case cases[] = {
        {u"[\\0]\\n", u"[abc]\n"},
        {u"\\x41", u"A"},
        {u"\\x{105}", u"\u0105"},
        {u"\\\\", u"\\"},
        {u"\\12", u"a2"},       // one digit only
        {u"<\\2>", u"<>"},      // a group that took no part
        {u"<\\9>", u"<>"},      // one that does not exist
        {u"\\3\\1", u"ba"},
        {u"\\t\\r\\e\\a\\f", u"\t\r\x1b\a\f"},
        {u"\\q\\$", u"q$"},
        {u"end\\", u"end\\"},   // a backslash at the very end stays
        {u"\\x", u"x"},         // a malformed hex escape is its letter
        {u"\\x00", u"x00"},
        {u"\\xZZ", u"xZZ"},
        {u"\\\u0663", u"\u0663"},  // a digit of another script is copied as a character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(re.Substitute(text, QString::fromUtf16(c.tmpl)), QString::fromUtf16(c.result))
            << QString::fromUtf16(c.tmpl).toStdString();
    }
    // After a failed match every group is empty.
    p = 1;
    ASSERT_FALSE(re.Match(u"zz", p));
    EXPECT_EQ(re.Substitute(text, u"[\\0\\1]"), QStringLiteral("[]"));
}
