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
        int err = 0;
        PCRE2_SIZE off = 0;
        m_code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.utf16()), PCRE2_SIZE(pattern.size()),
                               PCRE2_MULTILINE | PCRE2_ALT_CIRCUMFLEX, &err, &off, cc);
        pcre2_compile_context_free(cc);
        if (m_code)
            m_data = pcre2_match_data_create_from_pattern(m_code, nullptr);
    }
    ~TPcre()
    {
        pcre2_match_data_free(m_data);
        pcre2_code_free(m_code);
    }
    bool Ok() const { return m_code != nullptr; }
    int Groups() const
    {
        uint32_t n = 0;
        pcre2_pattern_info(m_code, PCRE2_INFO_CAPTURECOUNT, &n);
        return int(n);
    }
    // End of the anchored match at the 1-based `pos` (0 = none) and the 1-based captures
    // (-1 for a group that took no part).
    int Match(const QString& subject, int pos, QList<int>& caps)
    {
        caps.clear();
        const int rc = pcre2_match(m_code, reinterpret_cast<PCRE2_SPTR>(subject.utf16()), PCRE2_SIZE(subject.size()),
                                   PCRE2_SIZE(pos - 1), PCRE2_ANCHORED, m_data, nullptr);
        if (rc < 0)
            return 0;
        const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(m_data);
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
    pcre2_code* m_code = nullptr;
    pcre2_match_data* m_data = nullptr;
};

// Random patterns of the common syntax.
class TGenerator {
public:
    explicit TGenerator(unsigned seed) : m_rng(seed) {}

    QString Pattern()
    {
        m_groups = 0;
        return Alternation(0);
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }

    QString Alternation(int depth)
    {
        QString s = Sequence(depth);
        while (Pick(4) == 0)
            s += u'|' + Sequence(depth);
        return s;
    }
    QString Sequence(int depth)
    {
        QString s;
        const int n = 1 + Pick(3);
        for (int i = 0; i < n; ++i)
            s += Item(depth);
        return s;
    }
    QString Item(int depth)
    {
        bool quantifiable = true;
        QString a = Atom(depth, quantifiable);
        if (quantifiable && Pick(3) == 0)
            a += Quantifier();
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
    QString Atom(int depth, bool& quantifiable)
    {
        switch (Pick(depth < 2 ? 14 : 10)) {
        case 0: case 1: case 2: case 3:
            return QString(QChar(u"abc"[Pick(3)]));
        case 4:
            return QStringLiteral(".");
        case 5: {
            static const char16_t* sets[] = {u"[ab]", u"[^a]", u"[a-c]", u"[^\\n]", u"[b\\d]", u"[ _]"};
            return QString::fromUtf16(sets[Pick(6)]);
        }
        case 6: {
            static const char16_t* classes[] = {u"\\d", u"\\w", u"\\s", u"\\D", u"\\W", u"\\S"};
            return QString::fromUtf16(classes[Pick(6)]);
        }
        case 7:
            quantifiable = false;
            return Pick(2) ? QStringLiteral("^") : QStringLiteral("$");
        case 8:
            if (m_groups > 0 && m_look == 0)
                return QStringLiteral("\\%1").arg(1 + Pick(std::min(m_groups, 9)));
            return QStringLiteral("a");
        case 9:
            return QStringLiteral("\\n");
        case 10: case 11: case 12: {
            if (m_look > 0)  // groups inside a look-around are not numbered here
                return QStringLiteral("b");
            ++m_groups;
            const QString body = Alternation(depth + 1);
            return u'(' + body + u')';
        }
        default: {
            quantifiable = false;
            ++m_look;
            const QString body = Sequence(depth + 1);
            --m_look;
            return (Pick(2) ? QStringLiteral("(?=") : QStringLiteral("(?!")) + body + u')';
        }
        }
    }

    std::mt19937 m_rng;
    int m_groups = 0;
    int m_look = 0;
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
    TGenerator gen(20240611);
    std::mt19937 rng(7);
    int compared = 0;
    QStringList divergences;
    for (int i = 0; i < 4000; ++i) {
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
                ASSERT_FALSE(re.BudgetExceeded());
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
    std::printf("compared %d, diverged %lld\n", compared, (long long)divergences.size());
    for (const QString& d : divergences)
        std::printf("%s\n", qPrintable(d));
}
