// Plain and regular-expression search in the text store.

#include "engine/ecMemoStrings.h"


namespace {

// Outcome of one search: a 1-based start and an end one past the last matched character, so "ab"
// at the head of a text is 1..3. The defaulted comparison checks all three fields, which is why a
// miss needs fixed positions.
struct Found {
    bool ok;
    int start;
    int end;
    bool operator==(const Found&) const = default;
};

// Start and end go in as the span to search and come back as the match, because Find writes to the
// variables it is given. The default 1, 0 spans the whole text, since an end of 0 stands for its
// last character. On a miss both positions are replaced by zeros, so a table row can state a
// failure without knowing what Find left in them.
Found FindIn(const QString& text, const QString& what, int flags, int start = 1, int end = 0)
{
    TSyntMemoStrings store;
    store.SetTextStr(text);
    const bool ok = store.Find(start, end, what, flags);
    return ok ? Found{true, start, end} : Found{false, 0, 0};
}

constexpr int kCase = TSyntMemoStrings::sfMatchCase;
constexpr int kWords = TSyntMemoStrings::sfWholeWords;
constexpr int kBack = TSyntMemoStrings::sfBackward;
constexpr int kRegex = TSyntMemoStrings::sfRegExpr;

// Found here so GoogleTest prints results readably.
[[maybe_unused]] std::ostream& operator<<(std::ostream& os, const Found& f)
{
    return f.ok ? os << "found " << f.start << ".." << f.end : os << "not found";
}

}  // namespace

TEST(StoreSearch, PlainTextCases)
{
    struct Case {
        const char16_t* text;
        const char16_t* what;
        int flags;
        int start;
        int end;
        Found want;
    };
    // The span's end names its last character and the whole match must fit inside. In "abab" the
    // span 2..4 holds the "ab" at 3, giving 3..5, but 2..3 holds only "ba" and finds nothing.
    // Bounds outside the text are tolerated: -3..99 acts as the whole text, while a start of 9 in
    // four characters is a miss.
    const Case cases[] = {
        // the empty text is found after the start, never at it
        {u"0123456789", u"", 0, 5, 0, {true, 6, 6}},
        {u"0123456789", u"", kBack, 1, 5, {true, 4, 4}},
        // whole words
        {u"xab c", u"ab", kWords, 1, 0, {false, 0, 0}},
        {u"ab;c", u"ab", kWords, 1, 0, {true, 1, 3}},
        {u"abc", u"ab", kWords, 1, 0, {false, 0, 0}},
        {u"xab ab", u"ab", kWords, 1, 0, {true, 5, 7}},
        {u"a;b", u"a;", kWords, 1, 0, {true, 1, 3}},     // ends with a non-word character
        // case
        {u"xABc", u"ab", 0, 1, 0, {true, 2, 4}},
        {u"xABc", u"ab", kCase, 1, 0, {false, 0, 0}},
        {u"za\u0104b", u"\u0105B", 0, 1, 0, {true, 3, 5}},
        {u"gro\u1e9e", u"gro\u00df", 0, 1, 0, {true, 1, 5}},  // simple case folding
        {u"caf\u00e9", u"cafe", 0, 1, 0, {false, 0, 0}},      // accents are not case
        // direction and span
        {u"ab ab", u"ab", kBack, 1, 0, {true, 4, 6}},
        {u"abab", u"ab", 0, 2, 4, {true, 3, 5}},
        {u"abab", u"ab", kBack, 1, 3, {true, 1, 3}},
        {u"abab", u"ab", 0, 2, 3, {false, 0, 0}},  // the span is too short
        {u"abab", u"ab", 0, 9, 0, {false, 0, 0}},
        {u"abab", u"b", 0, -3, 99, {true, 2, 3}},
        {u"", u"a", 0, 1, 0, {false, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindIn(QString::fromUtf16(c.text), QString::fromUtf16(c.what), c.flags, c.start, c.end), c.want)
            << QString::fromUtf16(c.text).toStdString() << " / " << QString::fromUtf16(c.what).toStdString();
    }
}

TEST(StoreSearch, RegularExpressionCases)
{
    struct Case {
        const char16_t* text;
        const char16_t* what;
        int flags;
        int start;
        int end;
        Found want;
    };
    // An expression obeys the span less strictly than plain text: only the place where a match
    // begins is limited. An empty match must also lie away from the point the search sets out
    // from: x* from 2 in "abc" gives 3..3, and backward from the last character, 3, it gives 2..2.
    // In the last row "^" has to match after the CR LF, at 8, and not just at the head of the
    // text.
    const Case cases[] = {
        {u"aabbbc", u"b+", kRegex, 1, 0, {true, 3, 6}},
        {u"a1 a2", u"a\\d", kRegex | kBack, 1, 0, {true, 4, 6}},
        {u"xABC", u"abc", kRegex, 1, 0, {true, 2, 5}},  // case-insensitive by default
        {u"xABC", u"abc", kRegex | kCase, 1, 0, {false, 0, 0}},
        {u"xABC", u"(?i)abc", kRegex | kCase, 1, 0, {true, 2, 5}},
        {u"aaa", u"a+", kRegex, 1, 1, {true, 1, 4}},    // a match may run past the span
        {u"abc", u"x*", kRegex, 3, 0, {false, 0, 0}},   // empty, and only at the start
        {u"abc", u"x*", kRegex, 2, 0, {true, 3, 3}},
        {u"abc", u"x*", kRegex | kBack, 1, 0, {true, 2, 2}},
        {u"cat concat", u"cat", kRegex | kWords, 2, 0, {false, 0, 0}},
        {u"concat cat", u"cat", kRegex | kWords, 1, 0, {true, 8, 11}},
        {u"abc", u"a{3,2}", kRegex, 1, 0, {false, 0, 0}},  // invalid: nothing found
        {u"line1\r\nline2", u"^line\\d$", kRegex | kBack, 1, 0, {true, 8, 13}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindIn(QString::fromUtf16(c.text), QString::fromUtf16(c.what), c.flags, c.start, c.end), c.want)
            << QString::fromUtf16(c.text).toStdString() << " / " << QString::fromUtf16(c.what).toStdString();
    }
}

// The text has no "b", so the chained stars can divide the run of letters in a huge number of ways
// before failing. Giving up is reported like an ordinary miss.
TEST(StoreSearch, RunawayExpressionGivesUpInsteadOfStalling)
{
    TSyntMemoStrings store;
    store.SetTextStr(QString(200000, u'a'));
    int start = 1;
    int end = 0;
    // Each position would cost the whole step budget: the search stops at the first.
    EXPECT_FALSE(store.Find(start, end, QStringLiteral("a*a*a*a*a*a*a*a*a*a*a*a*b"), kRegex));
    // A failed search leaves the caller's start as it was passed in; FindIn hides this behind its
    // zeros.
    EXPECT_EQ(start, 1);
}

// The position is 1-based and the last argument turns case matching on. The letters from 2 are
// "ażó", so the capitals match only while it is off.
TEST(StoreSearch, MatchAtPosComparesOneSpan)
{
    TSyntMemoStrings store;
    store.SetTextStr(QStringLiteral("Za\u017c\u00f3\u0142\u0107"));
    EXPECT_TRUE(store.MatchAtPos(2, QStringLiteral("A\u017b\u00d3"), false));
    EXPECT_FALSE(store.MatchAtPos(2, QStringLiteral("A\u017b\u00d3"), true));
    EXPECT_TRUE(store.MatchAtPos(2, QStringLiteral("a\u017c\u00f3"), true));
    // An empty string matches at a position inside the text, even with case matching on.
    EXPECT_TRUE(store.MatchAtPos(6, QString(), true));
    EXPECT_FALSE(store.MatchAtPos(5, QStringLiteral("\u0142\u0107x"), false));  // past the end
}
