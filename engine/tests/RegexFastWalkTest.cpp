// The sequence walk against the node procedure: every anchored forward match, with the
// walk on and off, must agree on whether it matches, where it ends, every capture and
// whether the step budget ran out, at budgets from generous to tight.

#include "RegexOutcome.h"

#include <random>

namespace {

using TOutcome = TRegexOutcome;

TOutcome MatchWith(const QString& Pattern, const QString& Text, int Pos, int StepLimit, bool Walk)
{
    return MatchOutcome(SetFastWalkEnabled, Walk, Pattern, Text, Pos, false, StepLimit, 10);
}

// Compares the two at every position of Text; the number of disagreements.
int Compare(const QString& Pattern, const QString& Text, int StepLimit)
{
    int bad = 0;
    for (int pos = 1; pos <= Text.size() + 1; ++pos) {
        const TOutcome walked = MatchWith(Pattern, Text, pos, StepLimit, true);
        const TOutcome general = MatchWith(Pattern, Text, pos, StepLimit, false);
        if (walked != general && ++bad <= 3)
            ADD_FAILURE() << "pattern " << Pattern.toStdString() << " text \"" << Text.toStdString() << "\" at "
                          << pos << " limit " << StepLimit << "\n  walk:      " << Describe(walked).toStdString()
                          << "\n  procedure: " << Describe(general).toStdString();
    }
    return bad;
}

}  // namespace

TEST(RegexFastWalk, LexerShapesAgreeWithTheNodeProcedure)
{
    // The rules the walk is for, and shapes next to them where it must step aside.
    const QStringList patterns = {
        u"\"([^\"\\\\]|\\\\[\\s\\S])*\"?|'([^'\\\\]|\\\\[\\s\\S])*'?"_qs,
        u"\\?->|->|=>|::|\\.\\.\\.|\\#\\[|[{}()\\[\\];]|([\\-+*/%&|^<>=!~@.:]|\\?(?!>))+"_qs,
        u"\\\\?[a-z_\\x80-\\x{FFFF}][\\w\\x80-\\x{FFFF}]{0,4000}(\\\\[a-z_\\x80-\\x{FFFF}][\\w\\x80-\\x{FFFF}]{0,4000})*"_qs,
        u"(//|\\#(?!\\[))([^\\r\\n?]|\\?(?!>))*"_qs,
        u"/\\*([^*]|\\*(?!/))*(\\*/)?"_qs,
        u"\\\\([a-z@]+\\*?|[\\s\\S])"_qs,
        u"\\$\\$(?s).*?(\\$\\$|\\Z) | \\\\\\[(?s).*?(\\\\\\]|\\Z)"_qs,
        u"\\d*\\.?\\d+(pt|mm)?"_qs,
        u"(\\d[\\d_]{0,40}\\.[\\d_]{0,40}|\\.\\d[\\d_]{0,40})(e[+\\-]?\\d[\\d_]{0,40})?|\\d[\\d_]{0,40}e[+\\-]?\\d+"_qs,
        u"\\(\\s*(int|integer|bool)\\s*\\)"_qs,
        u"a*ab|\\s*\\?>"_qs,
        u".{2,3}(b?.?a)"_qs,
        u"(b?a|c)(b?a|bc)x"_qs,
        u",|\\.(?![.=])"_qs,
        // A repetition picks its count by what follows the group, not by what a later
        // repetition would allow: the path of largest counts is not the answer here.
        u"(\\\\a*)*[ab]"_qs,
        u"(a|ab)*c"_qs,
        u"(ab|a)(b)?c"_qs,
        u"(ab|a)bc"_qs,
        u"(a|[ab]b)+c"_qs,
        u"(a)*(b)*a"_qs,
        u"(\"[^\"]*\")+x?"_qs,
        u"x(ab){2,3}b?"_qs,
        u"(a|b)?b"_qs,
        u"(a)|(b)|()"_qs,
        // A first alternative of one test walked in a loop of its own, where another
        // alternative may begin on the same character, with a bound on the repetitions,
        // and over characters past Latin-1.
        u"\"([^\"<]|<(?!\\?))*\"|'([^'<]|<(?!\\?))*'"_qs,
        u"([a-z]|ab)*x"_qs,
        u"x([^x]|xy){2,3}z"_qs,
        u"\"([^\"]|\"\")*\""_qs,
    };
    const QStringList texts = {
        u"\"ab\\\"c\" x"_qs, u"'it\\'s'"_qs, u"\"open\\"_qs, u"?->a->b::c...#[x];?>"_qs,
        u"<<=!==?x"_qs, u"\\Foo\\Bar\\1 baz_9"_qs, u"// note ?> after\n"_qs, u"# x #[y]"_qs,
        u"/* a * b */ c"_qs, u"/* open *"_qs, u"\\section*{x} \\\\ \\@a"_qs, u"$$x$$ \\[y\\]"_qs,
        u"12.5pt .5mm 3"_qs, u"1_000.5e-3 12e4 7 (int) ( integer )(integer (boolx) ?> aab"_qs, u",.=..a"_qs, u"c_ac a bax bcx"_qs, u"\\aa\\ab"_qs, u"abac ac abc"_qs, u"abbc abc ac"_qs,
        u"aab ba"_qs, u"\"a\"\"b\"x \"c"_qs, u"xababab xab"_qs, u"ab b"_qs, u""_qs,
        u"\"a<b\" \"c<?d\" 'e<' \"żł\""_qs, u"abx aabx zx"_qs, u"xaaz xxyaz xababz xxyxyxyz xżz"_qs,
    };
    for (const int limit : {TecRegExpr::DefaultStepLimit, 400, 60, 5})
        for (const QString& pattern : patterns)
            for (const QString& text : texts)
                Compare(pattern, text, limit);
}

TEST(RegexFastWalk, RandomSequencesAgreeWithTheNodeProcedure)
{
    // Patterns of the pieces the walk takes and some it leaves, over texts of the same
    // few characters.
    const QStringList tests = {u"a"_qs, u"b"_qs, u"[ab]"_qs, u"[^a]"_qs, u"\\\\"_qs, u"\""_qs, u"."_qs,
                               u"\\w"_qs, u"[^\"\\\\]"_qs, u"\\s"_qs, u"\\z"_qs, u"^"_qs, u"\\b"_qs};
    const QStringList counts = {u""_qs, u""_qs, u"?"_qs, u"*"_qs, u"+"_qs, u"{2}"_qs, u"{1,3}"_qs, u"*?"_qs, u"{0,2}"_qs};
    const QStringList looks = {u"(?!a)"_qs, u"(?=b)"_qs, u"(?<=a)"_qs, u"(?!ab)"_qs, u"(?=(a)b)"_qs};
    const QString alphabet = u"ab\\\" \nx"_qs;
    std::mt19937 rng(20261215);
    auto pick = [&](const QStringList& from) { return from[int(rng() % unsigned(from.size()))]; };
    auto test = [&]() { return rng() % 6 == 0 ? pick(looks) : pick(tests) + pick(counts); };
    auto sequence = [&](int most) {
        QString s;
        const int n = 1 + int(rng() % unsigned(most));
        for (int i = 0; i < n; ++i)
            s += test();
        return s;
    };
    int bad = 0;
    for (int round = 0; round < 3000 && bad < 10; ++round) {
        QStringList alternatives;
        const int alts = 1 + int(rng() % 3);
        for (int a = 0; a < alts; ++a) {
            QString alt;
            const int items = 1 + int(rng() % 4);
            for (int i = 0; i < items; ++i) {
                if (rng() % 3 == 0) {
                    QStringList inner;
                    const int n = 1 + int(rng() % 3);
                    for (int k = 0; k < n; ++k)
                        inner << sequence(3);
                    alt += u'(' + inner.join(u'|') + u')' + pick(counts);
                } else {
                    alt += test();
                }
            }
            alternatives << alt;
        }
        const QString pattern = alternatives.join(u'|');
        for (int t = 0; t < 4; ++t) {
            QString text;
            const int len = int(rng() % 12);
            for (int i = 0; i < len; ++i)
                text += alphabet[int(rng() % unsigned(alphabet.size()))];
            bad += Compare(pattern, text, t == 0 ? 40 : TecRegExpr::DefaultStepLimit);
        }
    }
    EXPECT_EQ(bad, 0);
}

TEST(RegexFastWalk, LongMatchesNearTheBudgetAgree)
{
    // Strings, names and comments longer than the walk may read at the tighter budgets,
    // and a repeated group whose rest the procedure tries again after every repetition
    // (steps growing with the square of the length): the walk must leave to the
    // procedure every match that runs out of steps there.
    struct TCase {
        QString Pattern;
        QString Text;
    };
    QList<TCase> cases;
    for (const int n : {40, 1000, 1500, 3000}) {
        const QString body(n, u'a');
        cases.append({u"\"([^\"\\\\]|\\\\[\\s\\S])*\"?"_qs, u'"' + body + u"\\\""_qs + body + u'"'});
        cases.append({u"[a-z]\\w*(\\\\[a-z]\\w*)*"_qs, body + u'\\' + body});
        cases.append({u"(//)([^\\r\\n?]|\\?(?!>))*"_qs, u"//"_qs + body + u'?' + body});
        cases.append({u"(a|bc)*[abc]*d"_qs, QString(n, u'a') + u'd'});
        cases.append({u"\"([^\"<]|<(?!\\?))*\""_qs, u'"' + body + u'<' + body + u'"'});
    }
    for (const TCase& c : cases)
        for (const int limit : {TecRegExpr::DefaultStepLimit, 200000, 20000, 6500, 3000, 1000}) {
            const TOutcome walked = MatchWith(c.Pattern, c.Text, 1, limit, true);
            const TOutcome general = MatchWith(c.Pattern, c.Text, 1, limit, false);
            EXPECT_EQ(walked, general) << c.Pattern.toStdString() << " length " << c.Text.size() << " limit "
                                       << limit << "\n  walk:      " << Describe(walked).toStdString()
                                       << "\n  procedure: " << Describe(general).toStdString();
        }
}
