// The regular-expression engine side by side with PCRE2 (interpreter and JIT) and
// Oniguruma, on the same UTF-16 text:
//  - Lexer: a lexer's pass over C-like source, trying typical token rules anchored at
//    each token start in turn (what the syntax analysis does all day);
//  - Search: an unanchored search for every match over 10 MiB of text (the engine is
//    anchored only, so it is tried position by position, as the text store's Find does).
// Every peer uses the same patterns, case-sensitive, ^ and $ at line breaks, ASCII \w \d.
// bench/peers/regex.sh prints the ratios.

#define PCRE2_CODE_UNIT_WIDTH 16
#include <oniguruma.h>
#include <pcre2.h>

#include "engine/ecZRegExpr.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <random>
#include <stdexcept>

namespace {

const char* const kTokenRules[] = {
    R"(\s+)",
    R"(//[^\n]*)",
    R"(/\*(.|\n)*?\*/)",
    R"("([^"\\\n]|\\.)*")",
    R"(\b(if|else|while|for|return|struct|static|const|void|int|char)\b)",
    R"([a-zA-Z_]\w*)",
    R"(\d+(\.\d+)?([eE][+\-]?\d+)?)",
    R"(0[xX][0-9a-fA-F]+)",
    R"([\-+*/%=<>!&|^~]{1,2})",
    R"([{}()\[\];,.:?#])",
};

const char* const kSearchPattern = R"(\b[Ee]rr(or)?_\d+\b)";

// C-like source made of a fixed set of lines in random order.
QString MakeSource(int bytes)
{
    static const char* const lines[] = {
        "static int count_items(const struct item *list, int n)\n",
        "{\n",
        "    int total = 0; /* running sum */\n",
        "    for (int i = 0; i < n; ++i) {\n",
        "        if (list[i].weight > 0x1F && list[i].flags != 0)\n",
        "            total += list[i].weight * 3.25e2;\n",
        "        else\n",
        "            total -= 17; // keep it small\n",
        "    }\n",
        "    printf(\"total: %d\\n\", total);\n",
        "    return total;\n",
        "}\n",
        "\n",
    };
    std::mt19937 rng(42);
    QString s;
    while (s.size() < bytes / 2)
        s += QString::fromLatin1(lines[std::uniform_int_distribution<int>(0, 12)(rng)]);
    return s;
}

// Words with a match now and then.
QString MakeProse(int bytes)
{
    static const char* const words[] = {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog",
                                        "error", "errand", "Err_x", "value", "error_", "lines", "and"};
    std::mt19937 rng(7);
    QString s;
    s.reserve(bytes / 2);
    int n = 0;
    while (s.size() < bytes / 2) {
        if (++n % 997 == 0)
            s += QStringLiteral("Error_%1 ").arg(n);
        else
            s += QString::fromLatin1(words[std::uniform_int_distribution<int>(0, 14)(rng)]) + u' ';
        if (n % 13 == 0)
            s += u'\n';
    }
    return s;
}

const QString& Source()
{
    static const QString s = MakeSource(512 * 1024);
    return s;
}

const QString& Prose()
{
    static const QString s = MakeProse(10 * 1024 * 1024);
    return s;
}

// --- the engines behind one face: anchored length at a position, and a search

class TEngine {
public:
    virtual ~TEngine() = default;
    // Length of the anchored match at the 0-based `pos`, -1 when none.
    virtual int Anchored(const QString& s, int pos) = 0;
    // Start of the first match at or after `from`, and its length; false when none.
    virtual bool Search(const QString& s, int from, int& start, int& len) = 0;
};

class TOurs final : public TEngine {
public:
    explicit TOurs(const char* pattern)
    {
        m_re.SetModifierMask(TecRegExpr::mfG | TecRegExpr::mfM);
        m_re.SetExpression(QString::fromLatin1(pattern));
        if (m_re.IsInvalid())
            throw std::runtime_error(pattern);
    }
    int Anchored(const QString& s, int pos) override
    {
        int p = pos + 1;
        return m_re.Match(s, p) ? p - pos - 1 : -1;
    }
    bool Search(const QString& s, int from, int& start, int& len) override
    {
        for (int pos = from; pos <= s.size(); ++pos) {
            int p = pos + 1;
            if (m_re.Match(s, p)) {
                start = pos;
                len = p - pos - 1;
                return true;
            }
        }
        return false;
    }

private:
    TecRegExpr m_re;
};

class TPcre final : public TEngine {
public:
    TPcre(const char* pattern, bool jit)
    {
        const QString p = QString::fromLatin1(pattern);
        int err = 0;
        PCRE2_SIZE off = 0;
        m_code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(p.utf16()), PCRE2_SIZE(p.size()), PCRE2_MULTILINE, &err,
                               &off, nullptr);
        if (!m_code)
            throw std::runtime_error(pattern);
        if (jit && pcre2_jit_compile(m_code, PCRE2_JIT_COMPLETE) != 0)
            throw std::runtime_error("no JIT");
        m_data = pcre2_match_data_create_from_pattern(m_code, nullptr);
    }
    ~TPcre() override
    {
        pcre2_match_data_free(m_data);
        pcre2_code_free(m_code);
    }
    int Anchored(const QString& s, int pos) override
    {
        const int rc = pcre2_match(m_code, reinterpret_cast<PCRE2_SPTR>(s.utf16()), PCRE2_SIZE(s.size()),
                                   PCRE2_SIZE(pos), PCRE2_ANCHORED, m_data, nullptr);
        if (rc < 0)
            return -1;
        const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(m_data);
        return int(ov[1] - ov[0]);
    }
    bool Search(const QString& s, int from, int& start, int& len) override
    {
        const int rc = pcre2_match(m_code, reinterpret_cast<PCRE2_SPTR>(s.utf16()), PCRE2_SIZE(s.size()),
                                   PCRE2_SIZE(from), 0, m_data, nullptr);
        if (rc < 0)
            return false;
        const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(m_data);
        start = int(ov[0]);
        len = int(ov[1] - ov[0]);
        return true;
    }

private:
    pcre2_code* m_code = nullptr;
    pcre2_match_data* m_data = nullptr;
};

class TOnig final : public TEngine {
public:
    explicit TOnig(const char* pattern)
    {
        static const bool initialized = [] {
            OnigEncoding enc = ONIG_ENCODING_UTF16_LE;
            onig_initialize(&enc, 1);
            return true;
        }();
        (void)initialized;
        const QString p = QString::fromLatin1(pattern);
        const auto* b = reinterpret_cast<const UChar*>(p.utf16());
        OnigErrorInfo info;
        // Oniguruma's Ruby-like default: ^ and $ at line breaks; "." not across them.
        if (onig_new(&m_re, b, b + 2 * p.size(), ONIG_OPTION_NONE, ONIG_ENCODING_UTF16_LE, ONIG_SYNTAX_PERL,
                     &info) != ONIG_NORMAL)
            throw std::runtime_error(pattern);
        m_region = onig_region_new();
    }
    ~TOnig() override
    {
        onig_region_free(m_region, 1);
        onig_free(m_re);
    }
    int Anchored(const QString& s, int pos) override
    {
        const auto* b = reinterpret_cast<const UChar*>(s.utf16());
        const int r = onig_match(m_re, b, b + 2 * s.size(), b + 2 * pos, m_region, ONIG_OPTION_NONE);
        return r >= 0 ? r / 2 : -1;
    }
    bool Search(const QString& s, int from, int& start, int& len) override
    {
        const auto* b = reinterpret_cast<const UChar*>(s.utf16());
        const UChar* end = b + 2 * s.size();
        const int r = onig_search(m_re, b, end, b + 2 * from, end, m_region, ONIG_OPTION_NONE);
        if (r < 0)
            return false;
        start = r / 2;
        len = (m_region->end[0] - m_region->beg[0]) / 2;
        return true;
    }

private:
    OnigRegex m_re = nullptr;
    OnigRegion* m_region = nullptr;
};

enum TPeer { kOurs, kPcre, kPcreJit, kOnig };

std::unique_ptr<TEngine> Make(TPeer peer, const char* pattern)
{
    switch (peer) {
    case kOurs: return std::make_unique<TOurs>(pattern);
    case kPcre: return std::make_unique<TPcre>(pattern, false);
    case kPcreJit: return std::make_unique<TPcre>(pattern, true);
    default: return std::make_unique<TOnig>(pattern);
    }
}

// One lexer pass: at each token start the rules are tried in order; the first that
// matches a non-empty text makes the token, else one character is skipped.
void BM_Lexer(benchmark::State& state)
{
    const auto peer = TPeer(state.range(0));
    std::vector<std::unique_ptr<TEngine>> rules;
    for (const char* r : kTokenRules)
        rules.push_back(Make(peer, r));
    const QString& text = Source();
    long tokens = 0;
    for (auto _ : state) {
        tokens = 0;
        for (int pos = 0; pos < text.size();) {
            int len = -1;
            for (auto& rule : rules) {
                len = rule->Anchored(text, pos);
                if (len > 0)
                    break;
            }
            pos += len > 0 ? len : 1;
            ++tokens;
        }
        benchmark::DoNotOptimize(tokens);
    }
    state.counters["tokens"] = double(tokens);
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

void BM_Search(benchmark::State& state)
{
    const auto peer = TPeer(state.range(0));
    auto re = Make(peer, kSearchPattern);
    const QString& text = Prose();
    long matches = 0;
    for (auto _ : state) {
        matches = 0;
        int start = 0;
        int len = 0;
        for (int from = 0; re->Search(text, from, start, len);) {
            ++matches;
            from = start + std::max(len, 1);
        }
        benchmark::DoNotOptimize(matches);
    }
    state.counters["matches"] = double(matches);
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

void Peers(benchmark::internal::Benchmark* b)
{
    b->ArgName("peer");
    for (int p : {kOurs, kPcre, kPcreJit, kOnig})
        b->Arg(p);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Lexer)->Apply(Peers);
BENCHMARK(BM_Search)->Apply(Peers);

}  // namespace

BENCHMARK_MAIN();
