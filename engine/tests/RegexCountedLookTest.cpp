// Look-arounds whose body has one test of varying count per alternative ("(?<==\s*)")
// are answered by a walk; with the walk off the group procedure answers them. Both must
// agree on every match, end, capture and, where the procedure stays within the budget,
// on the budget too, forwards and backwards.

#include "RegexOutcome.h"

namespace {

using TOutcome = TRegexOutcome;

TOutcome MatchWith(const QString& Pattern, const QString& Text, int Pos, bool Back, int StepLimit, bool Walk)
{
    return MatchOutcome(SetCountedLooksEnabled, Walk, Pattern, Text, Pos, Back, StepLimit, 4);
}

// A walk inside the procedure never costs more steps than the procedure's answer: where
// the procedure ran out of them the walk may still answer, anywhere else both say the
// same. A pattern walked whole (Strict) agrees on the budget as well.
void ExpectAgree(const QString& Pattern, const QString& Text, int Pos, bool Back, int StepLimit, bool Strict = false)
{
    const TOutcome walked = MatchWith(Pattern, Text, Pos, Back, StepLimit, true);
    const TOutcome general = MatchWith(Pattern, Text, Pos, Back, StepLimit, false);
    const auto trace = [&] {
        return Pattern.toStdString() + " on \"" + Text.left(40).toStdString() + "\" at " + std::to_string(Pos) +
               (Back ? " back" : " forward") + " limit " + std::to_string(StepLimit) +
               "\n  walk:      " + Describe(walked).toStdString() + "\n  procedure: " + Describe(general).toStdString();
    };
    if (general.Budget && !Strict)
        EXPECT_TRUE(!walked.Budget || walked == general) << trace();
    else
        EXPECT_EQ(walked, general) << trace();
}

}  // namespace

TEST(RegexCountedLook, AgreesWithTheGroupProcedure)
{
    const QStringList patterns = {
        // Lexer rules: an unquoted attribute value, a value after "=" or ":", a key.
        u"(?<==\\s*)[^\\s\"'<>=\\x60]{1,4000}"_qs,
        u"(?<=[=:][\\x20\\t]*)\\w+"_qs,
        u"\\w+(?=\\s*:)"_qs,
        // The varying test first, last, between fixed ones, lazy, with a least count,
        // bounded, beside a fixed alternative, negated, and a body of two varying tests
        // (left to the procedure).
        u"(?<=ab*)c"_qs,
        u"a(?=b{2,3}c|d)"_qs,
        u"(?<=x[ab]*?y)z"_qs,
        u"(?<=\\s{2,})\\w"_qs,
        u"(?<!=\\s*)\\w+"_qs,
        u"x(?![ab]*c)"_qs,
        u"(?<=x?y+)z"_qs,
        u"(?<=ż\\s*)ó"_qs,
        // Inside patterns the node procedure matches, with captures around.
        u"(\\w+)\\s*=(?<==\\s*)\\s*(\\S+)?"_qs,
        u"(a|b)+(?=\\s*(x|y))"_qs,
        u"(?<=^|=\\s*)(\\w)"_qs,
    };
    const QStringList texts = {
        u"x = 'y' =zz a=  b"_qs, u"key:\tval k :v"_qs, u"ab c abbbc ac"_qs, u"aabbc abbbbc bd ad"_qs,
        u"xy z xaby xabaz xz"_qs, u"  w\tq x  \ny"_qs, u"xac xabc xz x"_qs, u"żółw ż  ó Ż\tÓ"_qs,
        u"abba  x ab y"_qs, u""_qs, u"="_qs,
    };
    for (const int limit : {TecRegExpr::DefaultStepLimit, 60, 12})
        for (const QString& pattern : patterns)
            for (const QString& text : texts)
                for (const bool back : {false, true})
                    for (int pos = 1; pos <= text.size() + 1; ++pos)
                        ExpectAgree(pattern, text, pos, back, limit);
}

TEST(RegexCountedLook, LongRunsAgreeAtEveryBudget)
{
    // Runs shorter and longer than the walk reads before it leaves the answer to the
    // procedure, at budgets the procedure stays within and budgets it runs out of.
    for (const int n : {3, 1000, 1030, 5000}) {
        const QString blanks(n, u' ');
        const QString text = u"k="_qs + blanks + u"v x"_qs + blanks + u"y"_qs;
        const QString last = u"k="_qs + blanks + u"v"_qs;
        const int value = 3 + n;
        for (const int limit : {TecRegExpr::DefaultStepLimit, 50000, 5000, 100}) {
            const QString unquoted = u"(?<==\\s*)[^\\s\"'<>=\\x60]{1,4000}"_qs;
            ExpectAgree(unquoted, text, value, false, limit, true);
            ExpectAgree(unquoted, text, text.size(), false, limit, true);
            ExpectAgree(unquoted, last, last.size(), false, limit, true);
            ExpectAgree(u"(\\w)(?<==\\s*)"_qs, text, value + 1, true, limit);
            ExpectAgree(u"k(?==\\s*v)"_qs, text, 1, false, limit);
        }
    }
}
