#include "AnalysisTestSupport.h"

#include <cstdio>
#include <functional>
#include <random>

namespace {

struct Language {
    const char* lexer;
    QStringList pieces;  // what random edits insert
};

const Language kLanguages[] = {
    {"Blocks",
     {"begin ", "end ", "a", "x", "B", "{", "}", "(", ")", ";", " ", "\r\n", "\n", "// c\n", "/* k */", "/*", "*/",
      "\"s\"", "\"", "#off ", "#on ", "1", "func f(", "end x", "begin x "}},
    {"Host",
     {"!js", "</js>", "[[", "]]", "]", "[", "{", "}", "a", " ", "b;", "!x", "\n", "begin q ", "end q", "<p>", "f(1)"}},
    {"States", {"(", ")", "1", "=", "==", "a", ";", " ", "x = 1 ;", "\n", "22"}},
    {"Front", {"###", "---", "-", "a", " ", "\n", "{", "}", "[", "]", "b c"}},
    // Element rules walking back over a tag's attributes from its end, one after the
    // other: edits inside a tag change the walk they share.
    {"Markup",
     {"<", "</", ">", "/>", "DIV", "P", "BR", "MAIN", "id", "ID", "class", "=", "\"x\"", "\"", " ", "\n", "7",
      "<DIV id=\"a\">", "</DIV>", "<P class=\"c\" id=1>", "<MAIN>"}},
};

// Random edits, each followed by some of the work the editor would do meanwhile
// (a few idle slices, a paint parsing ahead, nothing); every so often the idle pass runs
// to its end and the whole result must equal a fresh analysis of the text.
// AfterStep, when given, looks at the document after every edit and the work after it,
// finished or not.
// StartWhole: the document is first analysed whole at once (no log of what the steps
// did), as a one-off analysis does, and edited after that.
void CheckEquivalence(const Language& language, unsigned seed, const std::function<void(const Doc&)>& AfterStep = {},
                      bool StartWhole = false)
{
    FixtureLexers l;
    TSyntAnalyzer* lexer = l.Get(language.lexer);
    ASSERT_NE(lexer, nullptr);
    std::mt19937 rng(seed);
    const auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const auto piece = [&] { return language.pieces[pick(int(language.pieces.size()))]; };

    QString start;
    for (int i = 0; i < 12; ++i)
        start += piece();
    Doc d(lexer, start);
    d.an->SetIdleSliceMicroseconds(0);
    if (StartWhole)
        d.an->AnalyzeOnce();
    else if (pick(2))
        d.RunIdle();

    for (int step = 0; step < 150; ++step) {
        const int length = d.text.TextLength();
        switch (pick(10)) {
        case 0:
            d.Insert(0, piece());
            break;
        case 1:
            d.Insert(length, piece());
            break;
        case 2:
        case 3:
        case 4:
            d.Insert(pick(length + 1), piece());
            break;
        case 5:
        case 6:
            if (length > 0) {
                const int at = pick(length);
                d.Delete(at, 1 + pick(std::min(6, length - at)));
            }
            break;
        case 7:
            if (length > 0)
                d.Delete(length - 1, 1);
            break;
        case 8:
            if (pick(8) == 0) {
                QString text;
                for (int i = 0; i < 6; ++i)
                    text += piece();
                d.text.SetTextStr(text);
            }
            break;
        default:
            break;
        }
        switch (pick(5)) {
        case 0:
            for (int i = pick(30); i > 0; --i)
                d.an->IdleTimerTick();
            break;
        case 1:
            d.an->AppendToPos(pick(d.text.TextLength() + 1));
            break;
        case 2:
            d.an->TryAppend(pick(d.text.TextLength() + 1));
            break;
        case 3:
            d.RunIdle();
            break;
        default:
            break;
        }
        if (AfterStep) {
            AfterStep(d);
            if (testing::Test::HasFatalFailure())
                return;
        }
        if (step % 10 == 9 || step == 149) {
            d.RunIdle();
            ASSERT_TRUE(d.an->IsFinished());
            Doc fresh(lexer, d.text.Text());
            fresh.an->Analyze(true);
            fresh.RunIdle();  // an empty text is parsed by the idle step only
            ASSERT_EQ(DumpAnalysis(*d.an), DumpAnalysis(*fresh.an))
                << language.lexer << " seed " << seed << " step " << step << " text:\n"
                << d.text.Text().toStdString();
        }
    }
}

}  // namespace

TEST(AnalysisProperty, IncrementalAnalysisEqualsAFreshOneAfterRandomEdits)
{
    // ANALYSIS_PROPERTY_SEED and ANALYSIS_PROPERTY_SEEDS run another series, and one of
    // another length (many short runs under a sanitizer, say). The series is printed first:
    // a crash prints no assertion, and the series replays it.
    const int first = qEnvironmentVariableIntValue("ANALYSIS_PROPERTY_SEED");
    const int length = qEnvironmentVariableIntValue("ANALYSIS_PROPERTY_SEEDS");
    const unsigned from = first > 0 ? unsigned(first) : 1u;
    const unsigned count = length > 0 ? unsigned(length) : 40u;
    std::printf("seeds %u..%u (ANALYSIS_PROPERTY_SEED=%u ANALYSIS_PROPERTY_SEEDS=%u replay them)\n", from,
                from + count - 1, from, count);
    std::fflush(stdout);
    for (const Language& language : kLanguages)
        for (unsigned seed = from; seed < from + count; ++seed) {
            CheckEquivalence(language, seed);
            if (testing::Test::HasFatalFailure())
                return;
        }
}

TEST(AnalysisProperty, EditsAfterAWholeTextAnalysisEqualAFreshOne)
{
    for (const Language& language : kLanguages)
        for (unsigned seed = 1; seed <= 20; ++seed) {
            CheckEquivalence(language, seed, {}, true);
            if (testing::Test::HasFatalFailure())
                return;
        }
}

// The region lookup painting uses against a walk over the regions from the text start,
// in every state an edit leaves the regions in: erased, reopened, half parsed again.
TEST(AnalysisProperty, AnalyzerAtPosEqualsAWalkOverTheRegionsAfterRandomEdits)
{
    const auto walk = [](const TClientSyntAnalyzer& a, int pos) {
        TSyntAnalyzer* result = a.Owner();
        for (int i = 0; pos >= 0 && i < a.SubLexerRangeCount(); ++i) {
            const TSubLexerRange* r = a.SubLexerRanges(i);
            if (r->StartPos() > pos)
                break;
            if (r->IsOpen() || r->EndPos() > pos)
                result = r->Rule() && r->Rule()->SyntAnalyzer() ? r->Rule()->SyntAnalyzer() : a.Owner();
        }
        return result;
    };
    int checkedWithRegions = 0;
    const auto check = [&](const Doc& d) {
        checkedWithRegions += d.an->SubLexerRangeCount() > 1;
        for (int pos = -1; pos <= d.text.TextLength() + 1; ++pos)
            ASSERT_EQ(d.an->AnalyzerAtPos(pos), walk(*d.an, pos)) << "at " << pos << " in:\n"
                                                                  << d.text.Text().toStdString();
    };
    for (const Language& language : kLanguages) {
        if (QByteArray(language.lexer) != "Host" && QByteArray(language.lexer) != "Front")
            continue;
        for (unsigned seed = 1; seed <= 15; ++seed) {
            CheckEquivalence(language, seed, check);
            if (testing::Test::HasFatalFailure())
                return;
        }
    }
    // The random texts do make several regions most of the time.
    EXPECT_GT(checkedWithRegions, 1000);
}
