// The engine against PCRE2 on generated patterns of the syntax both share: literals,
// sets, ".", ASCII classes, greedy and lazy quantifiers, groups, "|", multi-line ^ and $,
// single-branch look-ahead and back-references. Every anchored match at every position of
// short subjects must agree on whether it matches and where it ends, and on the captures.
//
// The engine is not a full backtracking matcher, by design (lexer rules rely on its
// behaviour); where that shows, the difference is listed in kAccepted with its reason.

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include "engine/ecZRegExpr.h"

#include <QStringList>

#include <random>

namespace {

class TPcre {
public:
    explicit TPcre(const QString& pattern)
    {
        pcre2_compile_context* cc = pcre2_compile_context_create(nullptr);
        pcre2_set_newline(cc, PCRE2_NEWLINE_ANYCRLF);
        // The start-of-match optimization of PCRE2 10.42 misses anchored matches that
        // begin with a look-ahead, e.g. (?=b)^b on "ba": the oracle runs without it.
        int err = 0;
        PCRE2_SIZE off = 0;
        FCode = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.utf16()), PCRE2_SIZE(pattern.size()),
                               PCRE2_MULTILINE | PCRE2_ALT_CIRCUMFLEX | PCRE2_NO_START_OPTIMIZE, &err, &off, cc);
        pcre2_compile_context_free(cc);
        if (FCode)
            FData = pcre2_match_data_create_from_pattern(FCode, nullptr);
    }
    ~TPcre()
    {
        pcre2_match_data_free(FData);
        pcre2_code_free(FCode);
    }
    bool Ok() const { return FCode != nullptr; }
    int Groups() const
    {
        uint32_t n = 0;
        pcre2_pattern_info(FCode, PCRE2_INFO_CAPTURECOUNT, &n);
        return int(n);
    }
    // End of the anchored match at the 1-based `pos` (0 = none) and the 1-based captures
    // (-1 for a group that took no part).
    int Match(const QString& subject, int pos, QList<int>& caps)
    {
        caps.clear();
        const int rc = pcre2_match(FCode, reinterpret_cast<PCRE2_SPTR>(subject.utf16()), PCRE2_SIZE(subject.size()),
                                   PCRE2_SIZE(pos - 1), PCRE2_ANCHORED, FData, nullptr);
        if (rc < 0)
            return 0;
        const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(FData);
        const int n = Groups();
        for (int i = 0; i <= n; ++i) {
            if (i < rc && ov[2 * i] != PCRE2_UNSET) {
                caps << int(ov[2 * i] + 1) << int(ov[2 * i + 1] + 1);
            } else {
                caps << -1 << -1;
            }
        }
        return int(ov[1] + 1);
    }

private:
    pcre2_code* FCode = nullptr;
    pcre2_match_data* FData = nullptr;
};

// Random patterns of the common syntax. Two shapes are kept out, because there the
// engine differs from a backtracking matcher on purpose:
//  - a back-reference to a group that can match the empty string: an empty capture
//    fails the reference here, PCRE2 matches it as empty;
//  - a repeated group whose body can match in more than one way: each repetition picks
//    its alternative and counts by what follows the whole repetition and is not taken
//    back for a later repetition, so (a|ab)*c misses "abac". Repeated groups are
//    therefore generated with one-way bodies: a fixed run of single-character atoms, or
//    alternatives of such runs that start with different letters.
class TGenerator {
public:
    explicit TGenerator(unsigned seed) : FRng(seed) {}

    QString Pattern()
    {
        FGroups = 0;
        FSolid.clear();
        return Alternation(0).text;
    }

private:
    struct Piece {
        QString text;
        bool nullable = false;  // can match the empty string
    };

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(FRng); }

    Piece Alternation(int depth)
    {
        Piece p = Sequence(depth);
        while (Pick(4) == 0) {
            const Piece q = Sequence(depth);
            p.text += u'|' + q.text;
            p.nullable = p.nullable || q.nullable;
        }
        return p;
    }
    Piece Sequence(int depth)
    {
        Piece p{QString(), true};
        const int n = 1 + Pick(3);
        for (int i = 0; i < n; ++i) {
            const Piece q = Item(depth);
            p.text += q.text;
            p.nullable = p.nullable && q.nullable;
        }
        return p;
    }
    Piece Item(int depth)
    {
        const int kind = Pick(depth < 2 ? 15 : 10);
        if (kind >= 10 && kind <= 12)
            return Group(depth);
        if (kind == 13)
            return RepeatedGroup();
        if (kind == 14)
            return LookAhead(depth);
        Piece a = Single(kind);
        if (a.text == u"^" || a.text == u"$")
            return a;
        if (Pick(3) == 0) {
            const QString q = Quantifier();
            a.text += q;
            a.nullable = a.nullable || q.startsWith(u'*') || q.startsWith(u'?') || q.startsWith(u"{0");
        }
        return a;
    }
    QString Quantifier()
    {
        static const char16_t* forms[] = {u"*", u"+", u"?", u"{2}", u"{1,2}", u"{0,}", u"{2,3}"};
        QString q = QString::fromUtf16(forms[Pick(7)]);
        if (Pick(3) == 0)
            q += u'?';
        return q;
    }
    // One atom that is not a group.
    Piece Single(int kind)
    {
        switch (kind) {
        case 0: case 1: case 2: case 3:
            return {QString(QChar(u"abc"[Pick(3)])), false};
        case 4:
            return {QStringLiteral("."), false};
        case 5: {
            static const char16_t* sets[] = {u"[ab]", u"[^a]", u"[a-c]", u"[^\\n]", u"[b\\d]", u"[ _]"};
            return {QString::fromUtf16(sets[Pick(6)]), false};
        }
        case 6: {
            static const char16_t* classes[] = {u"\\d", u"\\w", u"\\s", u"\\D", u"\\W", u"\\S"};
            return {QString::fromUtf16(classes[Pick(6)]), false};
        }
        case 7:
            return {Pick(2) ? QStringLiteral("^") : QStringLiteral("$"), true};
        case 8:
            if (!FSolid.isEmpty() && FLook == 0)
                return {QStringLiteral("\\%1").arg(FSolid[Pick(int(FSolid.size()))]), false};
            return {QStringLiteral("a"), false};
        default:
            return {QStringLiteral("\\n"), false};
        }
    }
    Piece Group(int depth)
    {
        if (FLook > 0)  // groups inside a look-around are not numbered here
            return {QStringLiteral("b"), false};
        const int number = ++FGroups;
        const Piece body = Alternation(depth + 1);
        if (!body.nullable && number <= 9)
            FSolid << number;
        return {u'(' + body.text + u')', body.nullable};
    }
    Piece RepeatedGroup()
    {
        if (FLook > 0)
            return {QStringLiteral("c"), false};
        auto run = [this](QChar first) {
            QString r = first;
            const int n = Pick(3);
            for (int i = 0; i < n; ++i)
                r += Single(Pick(7)).text;
            return r;
        };
        QString body;
        if (Pick(2)) {
            body = run(QChar(u"abc"[Pick(3)]));
            body.replace(u'^', u'a').replace(u'$', u'b');
        } else {
            QString letters = QStringLiteral("abc");
            const int alternatives = 2 + Pick(2);
            for (int i = 0; i < alternatives; ++i) {
                const QChar first = letters[Pick(int(letters.size()))];
                letters.remove(first);
                QString alt = run(first);
                alt.replace(u'^', u'a').replace(u'$', u'b');
                body += (i ? QStringLiteral("|") : QString()) + alt;
            }
        }
        ++FGroups;
        const QString q = Quantifier();
        const bool nullable = q.startsWith(u'*') || q.startsWith(u'?') || q.startsWith(u"{0");
        return {u'(' + body + u')' + q, nullable};
    }
    Piece LookAhead(int depth)
    {
        ++FLook;
        const Piece body = Sequence(depth + 1);
        --FLook;
        return {(Pick(2) ? QStringLiteral("(?=") : QStringLiteral("(?!")) + body.text + u')', true};
    }

    std::mt19937 FRng;
    int FGroups = 0;
    int FLook = 0;
    QList<int> FSolid;  // groups that cannot match the empty string
};

QString Subject(std::mt19937& rng)
{
    static const char16_t alphabet[] = u"abcab1 _\n";
    const int len = std::uniform_int_distribution<int>(0, 7)(rng);
    QString s;
    for (int i = 0; i < len; ++i)
        s += QChar(alphabet[std::uniform_int_distribution<int>(0, 8)(rng)]);
    return s;
}

QString Show(const QString& s)
{
    QString r = s;
    r.replace(u'\n', QStringLiteral("\\n"));
    return u'"' + r + u'"';
}

}  // namespace

TEST(RegexDifferential, AgreesWithPcre2OnTheCommonSubset)
{
    // REGEX_DIFF_SEED and REGEX_DIFF_PATTERNS run other or longer series by hand.
    const int seed = qEnvironmentVariableIntValue("REGEX_DIFF_SEED");
    const int patterns = qEnvironmentVariableIntValue("REGEX_DIFF_PATTERNS");
    TGenerator gen(seed > 0 ? unsigned(seed) : 20240611u);
    std::mt19937 rng(7);
    int compared = 0;
    QStringList divergences;
    for (int i = 0; i < (patterns > 0 ? patterns : 8000); ++i) {
        const QString pattern = gen.Pattern();
        TPcre pcre(pattern);
        ASSERT_TRUE(pcre.Ok()) << pattern.toStdString();
        TecRegExpr re;
        re.SetModifierMask(TecRegExpr::mfG | TecRegExpr::mfM);
        re.SetExpression(pattern);
        ASSERT_FALSE(re.IsInvalid()) << pattern.toStdString();
        const int groups = pcre.Groups();
        for (int k = 0; k < 6; ++k) {
            const QString subject = Subject(rng);
            for (int pos = 1; pos <= subject.size() + 1; ++pos) {
                QList<int> caps;
                const int want = pcre.Match(subject, pos, caps);
                int p = pos;
                const int got = re.Match(subject, p) ? p : 0;
                ASSERT_FALSE(re.BudgetExceeded()) << pattern.toStdString();
                ++compared;
                QString what;
                if (got != want) {
                    what = QStringLiteral("end %1, PCRE2 %2").arg(got).arg(want);
                } else if (got) {
                    for (int g = 1; g <= groups; ++g) {
                        const int s = re.MatchPos(g);
                        const int e = s < 0 ? -1 : s + re.MatchLen(g);
                        if (s != caps[2 * g] || e != caps[2 * g + 1]) {
                            what = QStringLiteral("group %1 %2-%3, PCRE2 %4-%5")
                                       .arg(g).arg(s).arg(e).arg(caps[2 * g]).arg(caps[2 * g + 1]);
                            break;
                        }
                    }
                }
                if (!what.isEmpty()) {
                    divergences << QStringLiteral("%1 on %2 at %3: %4").arg(pattern, Show(subject)).arg(pos).arg(what);
                    break;
                }
            }
        }
    }
    EXPECT_GT(compared, 100000);
    EXPECT_TRUE(divergences.isEmpty()) << divergences.size() << " divergences:\n"
                                       << divergences.mid(0, 30).join(u'\n').toStdString();
}

// The differences the generator steers around, pinned: the engine's answer, PCRE2's, and
// why they differ.
TEST(RegexDifferential, AcceptedDifferencesFromBacktracking)
{
    struct Case {
        const char16_t* pattern;
        const char16_t* subject;
        int engineEnd;
        int pcreEnd;
        const char* reason;
    };
    const Case cases[] = {
        {u"(a|ab)*c", u"abac", 0, 5,
         "a repetition of a group picks its alternative by what follows the whole repetition "
         "(here neither a nor ab is followed by c) and is not taken back for a later one"},
        {u"(\\S?b){2}", u"bb", 0, 3,
         "the first repetition takes \\S?b as bb, which would end the pattern; the second then "
         "finds nothing, and the first is not tried again with \\S? empty"},
        {u"(a*)b\\1", u"b", 0, 2, "a back-reference to an empty capture fails"},
        {u"(^)\\1", u"x", 0, 1, "likewise for a capture of an anchor"},
    };
    for (const Case& c : cases) {
        const QString pattern = QString::fromUtf16(c.pattern);
        const QString subject = QString::fromUtf16(c.subject);
        TecRegExpr re;
        re.SetModifierMask(TecRegExpr::mfG | TecRegExpr::mfM);
        re.SetExpression(pattern);
        int p = 1;
        EXPECT_EQ(re.Match(subject, p) ? p : 0, c.engineEnd) << c.reason;
        TPcre pcre(pattern);
        QList<int> caps;
        EXPECT_EQ(pcre.Match(subject, 1, caps), c.pcreEnd) << c.reason;
    }
}
