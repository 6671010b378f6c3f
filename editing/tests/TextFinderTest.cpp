// The finder on plain strings: range handling, whole words, case, expressions, the
// repeat rule for empty matches, runaway and broken expressions, and the history.

#include "editing/search/ecTextFinder.h"
#include "engine/ecZRegExpr.h"

#include <gtest/gtest.h>

namespace {

using F = TTextFinder;

struct Hit {
    bool found;
    int start;
    int end;
};

Hit FindIn(TTextFinder& finder, const QString& text, int start, int end, bool backward = false)
{
    const bool found = finder.Find(text, start, end, backward);
    return {found, start, end};
}

TEST(TextFinder, WholeWordsNeedNonWordNeighbours)
{
    struct Case {
        const char* text;
        bool found;
    };
    const Case cases[] = {{"abc", false}, {"xab", false}, {"ab", true}, {"ab c", true},
                          {"(ab)", true},  {"x ab", true}, {"_ab", false}, {"ąab", false}};
    for (bool regExpr : {false, true}) {
        for (const Case& c : cases) {
            TTextFinder finder;
            finder.SetFindText(QStringLiteral("ab"));
            finder.SetFlags(F::ftWholeWordOnly | (regExpr ? F::ftRegularExpr : F::TSearchOptions()));
            EXPECT_EQ(FindIn(finder, QString::fromUtf8(c.text), 1, 100).found, c.found)
                << c.text << (regExpr ? " (expression)" : "");
        }
    }
}

TEST(TextFinder, RangeIsClampedAndPlainMatchesStayInside)
{
    TTextFinder finder;
    finder.SetFindText(QStringLiteral("cd"));
    // An end outside the text means its end; a start past it finds nothing.
    Hit h = FindIn(finder, QStringLiteral("abcdcd"), -5, 0);
    EXPECT_TRUE(h.found);
    EXPECT_EQ(h.start, 3);
    EXPECT_EQ(h.end, 5);
    EXPECT_FALSE(FindIn(finder, QStringLiteral("abcdcd"), 7, 9).found);
    // A match that would run one character past the range end is not found.
    EXPECT_FALSE(FindIn(finder, QStringLiteral("abcdcd"), 1, 3).found);
    h = FindIn(finder, QStringLiteral("abcdcd"), 1, 6, true);
    EXPECT_EQ(h.start, 5);
    // Case counts only with the option.
    finder.SetFindText(QStringLiteral("CD"));
    EXPECT_TRUE(FindIn(finder, QStringLiteral("abcd"), 1, 4).found);
    finder.SetFlags(F::ftCaseSensitive);
    EXPECT_FALSE(FindIn(finder, QStringLiteral("abcd"), 1, 4).found);
}

TEST(TextFinder, ExpressionMatchMayRunPastTheRangeEnd)
{
    TTextFinder finder;
    finder.SetFindText(QStringLiteral("b+"));
    finder.SetFlags(F::ftRegularExpr);
    const Hit h = FindIn(finder, QStringLiteral("abbbc"), 1, 2);
    EXPECT_TRUE(h.found);
    EXPECT_EQ(h.start, 2);
    EXPECT_EQ(h.end, 5);
    // Case follows the option for expressions too.
    finder.SetFindText(QStringLiteral("B"));
    EXPECT_TRUE(FindIn(finder, QStringLiteral("abc"), 1, 3).found);
    finder.SetFlags(F::ftRegularExpr | F::ftCaseSensitive);
    EXPECT_FALSE(FindIn(finder, QStringLiteral("abc"), 1, 3).found);
}

TEST(TextFinder, EmptyMatchIsNotFoundTwiceFromTheSamePlace)
{
    TTextFinder finder;
    finder.SetFindText(QStringLiteral("x*"));
    finder.SetFlags(F::ftRegularExpr);
    const QString text = QStringLiteral("ab");
    Hit h = FindIn(finder, text, 1, 2);
    ASSERT_TRUE(h.found);
    EXPECT_EQ(h.start, 1);
    EXPECT_EQ(h.end, 1);
    h = FindIn(finder, text, 1, 2);  // the same search again moves on
    ASSERT_TRUE(h.found);
    EXPECT_EQ(h.start, 2);
    // Backwards the repeat rule looks at the range end.
    TTextFinder back;
    back.SetFindText(QStringLiteral("x*"));
    back.SetFlags(F::ftRegularExpr);
    h = FindIn(back, text, 1, 2, true);
    ASSERT_TRUE(h.found);
    EXPECT_EQ(h.start, 2);
    h = FindIn(back, text, 1, 2, true);
    ASSERT_TRUE(h.found);
    EXPECT_EQ(h.start, 1);
}

TEST(TextFinder, BrokenExpressionGivesTheEngineMessage)
{
    TTextFinder finder;
    finder.SetFindText(QStringLiteral("a(b"));
    finder.SetFlags(F::ftRegularExpr);
    EXPECT_FALSE(FindIn(finder, QStringLiteral("a(b"), 1, 3).found);
    EXPECT_EQ(finder.LastFailure(), TTextFinder::TFindFailure::BadExpression);
    QString engineMessage;
    try {
        TecRegExpr re;
        re.Compile(QStringLiteral("a(b"));
    } catch (const ERegExprError& e) {
        engineMessage = e.Message();
    }
    ASSERT_FALSE(engineMessage.isEmpty());
    EXPECT_TRUE(finder.LastFailureMessage().contains(engineMessage)) << finder.LastFailureMessage().toStdString();
    // A good expression afterwards clears the failure.
    finder.SetFindText(QStringLiteral("a\\(b"));
    EXPECT_TRUE(FindIn(finder, QStringLiteral("a(b"), 1, 3).found);
    EXPECT_EQ(finder.LastFailure(), TTextFinder::TFindFailure::None);
}

TEST(TextFinder, RunawayExpressionEndsWithAFailureInsteadOfHanging)
{
    TTextFinder finder;
    finder.SetFindText(QStringLiteral("(x+x+)+y"));
    finder.SetFlags(F::ftRegularExpr);
    const QString text(100 * 1024, QLatin1Char('x'));
    EXPECT_FALSE(FindIn(finder, text, 1, int(text.size())).found);
    EXPECT_EQ(finder.LastFailure(), TTextFinder::TFindFailure::BudgetExceeded);
    EXPECT_FALSE(finder.LastFailureMessage().isEmpty());
}

TEST(TextFinder, HistoryKeepsOneEntryPerTextNewestFirst)
{
    QStringList history{QStringLiteral("bar"), QStringLiteral("foo")};
    AddToSearchHistory(history, QStringLiteral("Foo"));
    EXPECT_EQ(history, (QStringList{QStringLiteral("Foo"), QStringLiteral("bar")}));
    // The single-text form survives line breaks, its own escape characters and letters
    // outside the ANSI range.
    const QStringList entries{QStringLiteral("a\r\nb"), QStringLiteral("#1 $2"), QStringLiteral("zażółć ŁÓDŹ"),
                              QStringLiteral("tab\there"), QString()};
    const QString encoded = EncodeSearchHistory(entries);
    EXPECT_EQ(encoded.split(QStringLiteral("\r\n")).size(), entries.size());
    EXPECT_EQ(DecodeSearchHistory(encoded), entries);
}

}  // namespace
