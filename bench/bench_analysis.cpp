// The incremental analysis on large generated texts (C-like code for the "Blocks" lexer of
// the analysis test fixtures).
//
// First the responsiveness probe: a 10 MiB text is analysed by the idle analysis through
// the event loop, as in the editor, while a 1 ms timer records the longest gap between
// two of its ticks (how long input or painting would have waited at worst). It runs once
// per idle slice length and prints a Markdown table; then the time of two keystrokes at
// the top, in the middle and at the end of the analysed text (the invalidation, which is
// not sliced). Then Google benchmarks of
// whole analyses and of an edit followed by re-analysis.
//
//   bench_analysis [--probe-mib=10] [--benchmark_filter=...]

#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

namespace {

constexpr qsizetype kMiB = 1024 * 1024;

QString GenerateText(qsizetype size)
{
    static const char* const lines[] = {
        "func compute(a, b) {",     "  var total = a + b;",        "  if (total > 10) {",
        "    return total * 2;",    "  }",                          "  // a line comment",
        "  /* a block comment */",  "  name = \"some text\";",      "begin section",
        "  value = 42;",            "  call(value, 7);",            "end section",
        "}",                        "",                             "  x = y;"};
    std::mt19937 rng(20240611);
    QString out;
    out.reserve(size + 64);
    int depth = 0;
    while (out.size() < size) {
        QString line = QString::fromLatin1(lines[rng() % std::size(lines)]);
        // Keep the braces roughly balanced so ranges open and close.
        if (line == u"}" && depth == 0)
            line = QStringLiteral("  x = y;");
        if (line.endsWith(u'{'))
            ++depth;
        else if (line == u"}" || line == u"  }")
            depth = std::max(0, depth - 1);
        out += line;
        out += u'\n';
    }
    out.truncate(size);
    return out;
}

struct Fixture {
    TComponent owner;
    TSyntaxManager* lib = nullptr;
    TSyntAnalyzer* lexer = nullptr;
    Fixture()
    {
        RegisterLexerClasses();
        lib = new TSyntaxManager(&owner);
        lib->LoadFromFile(QStringLiteral(TALDRIX_BENCH_LEXERS));
        lexer = lib->FindAnalyzer(QStringLiteral("Test::Blocks"));
        if (!lexer) {
            std::fprintf(stderr, "lexer Test::Blocks not found in %s\n", TALDRIX_BENCH_LEXERS);
            std::exit(1);
        }
        lexer->SetIdleAppendDelayInit(0);
        lexer->SetIdleAppendDelay(0);
    }
};

struct FinishWatch : IecSyntClient {
    QEventLoop* loop = nullptr;
    bool finished = false;
    void FormatChanged() override {}
    void Finished() override
    {
        finished = true;
        if (loop)
            loop->quit();
    }
};

struct ProbeResult {
    double totalMs = 0;
    double longestGapMs = 0;
    double p99GapMs = 0;
    int ticks = 0;
    int tokens = 0;
    int ranges = 0;
};

ProbeResult Probe(Fixture& f, const QString& text, int sliceUs)
{
    TSyntMemoStrings store;
    store.SetTextStr(text);
    FinishWatch watch;
    QEventLoop loop;
    watch.loop = &loop;
    TClientSyntAnalyzer analysis(f.lexer, [&] { return &store; }, &watch);
    analysis.SetIdleSliceMicroseconds(sliceUs);

    std::vector<double> gaps;
    gaps.reserve(100000);
    QElapsedTimer sinceTick;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        gaps.push_back(double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    QElapsedTimer total;
    total.start();
    sinceTick.start();
    probe.start();
    analysis.IdleAppend();
    if (!watch.finished)
        loop.exec();
    probe.stop();

    ProbeResult r;
    r.totalMs = double(total.nsecsElapsed()) / 1e6;
    r.ticks = int(gaps.size());
    r.tokens = analysis.TagCount();
    r.ranges = analysis.RangeCount();
    if (!gaps.empty()) {
        std::sort(gaps.begin(), gaps.end());
        r.longestGapMs = gaps.back();
        r.p99GapMs = gaps[size_t(double(gaps.size() - 1) * 0.99)];
    }
    return r;
}

struct EditTimes {
    double firstMs = 0;   // the first keystroke after a finished pass: the tokens after it are saved
    double secondMs = 0;  // the next one, right after it: the tokens after it are dropped
};

// Two characters typed one after the other at a fraction of the analysed text (the
// invalidations, which are not sliced).
EditTimes EditAt(Fixture& f, const QString& text, double where)
{
    TSyntMemoStrings store;
    store.SetTextStr(text);
    const int at = int(double(text.size()) * where);
    // The text store's own one-off costs stay out of the keystrokes: the copy of text
    // shared with `text` and the first growth of the buffer (the text store's benchmark
    // leaves them out the same way).
    store.InsertTxt(QStringLiteral("xy"), at);
    store.DeleteTxt(at, 2);
    TClientSyntAnalyzer analysis(f.lexer, [&] { return &store; }, nullptr);
    store.OnChange = [&](TSyntMemoStrings*, int pos, int count, int) { analysis.TextChanged(pos, count, 0, 0); };
    analysis.Analyze(true);
    EditTimes r;
    QElapsedTimer t;
    t.start();
    store.InsertTxt(QStringLiteral("x"), at);
    r.firstMs = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    store.InsertTxt(QStringLiteral("y"), at + 1);
    r.secondMs = double(t.nsecsElapsed()) / 1e6;
    store.OnChange = nullptr;
    return r;
}

void RunProbe(int mib)
{
    Fixture f;
    const QString text = GenerateText(mib * kMiB);
    std::printf("\nResponsiveness probe: %d MiB generated text, lexer Test::Blocks, 1 ms timer\n\n", mib);
    std::printf("| idle slice | analysis (wall) | tokens | ranges | timer ticks | longest gap | 99th percentile gap |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (int sliceUs : {8000, 4000, 16000}) {
        const ProbeResult r = Probe(f, text, sliceUs);
        std::printf("| %d ms | %.0f ms | %d | %d | %d | %.1f ms | %.1f ms |\n", sliceUs / 1000, r.totalMs, r.tokens,
                    r.ranges, r.ticks, r.longestGapMs, r.p99GapMs);
    }
    std::printf("\nCharacters typed into the analysed text (the text store's insertion and the analysis's invalidation, which is not sliced)\n\n");
    std::printf("| where | first keystroke | second keystroke |\n");
    std::printf("|---|---|---|\n");
    for (const auto& [name, where] : {std::pair{"top", 0.0}, std::pair{"middle", 0.5}, std::pair{"end", 1.0}}) {
        const EditTimes r = EditAt(f, text, where);
        std::printf("| %s | %.2f ms | %.2f ms |\n", name, r.firstMs, r.secondMs);
    }
    std::printf("\n");
    std::fflush(stdout);
}

// ---- Google benchmarks ----

Fixture& Shared()
{
    static Fixture f;
    return f;
}

void BM_AnalyzeWhole(benchmark::State& state)
{
    const QString text = GenerateText(state.range(0) * kMiB);
    TSyntMemoStrings store;
    store.SetTextStr(text);
    for (auto _ : state) {
        TClientSyntAnalyzer analysis(Shared().lexer, [&] { return &store; }, nullptr);
        analysis.Analyze(true);
        benchmark::DoNotOptimize(analysis.TagCount());
    }
    state.SetBytesProcessed(state.iterations() * qint64(text.size()) * 2);
}
BENCHMARK(BM_AnalyzeWhole)->Arg(1)->Unit(benchmark::kMillisecond);

// One character typed in the middle of an analysed text, then the analysis completed again
// (what the idle slices do after an edit, without the event loop).
void BM_EditMiddleAndComplete(benchmark::State& state)
{
    const QString text = GenerateText(state.range(0) * kMiB);
    TSyntMemoStrings store;
    store.SetTextStr(text);
    TClientSyntAnalyzer analysis(Shared().lexer, [&] { return &store; }, nullptr);
    store.OnChange = [&](TSyntMemoStrings*, int pos, int count, int) { analysis.TextChanged(pos, count, 0, 0); };
    analysis.Analyze(true);
    const int at = int(text.size() / 2);
    bool inserted = false;
    for (auto _ : state) {
        if (inserted)
            store.DeleteTxt(at, 1);
        else
            store.InsertTxt(QStringLiteral("z"), at);
        inserted = !inserted;
        analysis.CompleteAnalysis();
        benchmark::DoNotOptimize(analysis.TagCount());
    }
    store.OnChange = nullptr;
}
BENCHMARK(BM_EditMiddleAndComplete)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int mib = 10;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--probe-mib=", 12) == 0)
            mib = std::atoi(argv[i] + 12);
        else
            rest.push_back(argv[i]);
    }
    if (mib > 0)
        RunProbe(mib);
    int n = int(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
