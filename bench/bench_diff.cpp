// The line comparison engine beside dtl (Wu's O(NP) edit distance, the same shortest edit
// script by another algorithm) in one process, on the same key arrays: code-like texts of
// 10 000, 100 000 and 1 000 000 lines with 0.1 %, 1 % and 10 % of the lines changed (a
// third replaced, a third deleted, a third inserted) and two unrelated 20 000-line texts.
// One line in six comes from a small stock of common lines (braces, blank lines) that
// repeat; the rest are distinct. The "stock" rows draw every changed line from that stock,
// so no changed line can be set aside before the search. TDiff/sliced runs the comparison
// in slices of 10 000 units, as the window does between events. LineKeys numbers the text
// lines of both sides (100 000 each).
//
// dtl is left out where one run takes minutes (1 000 000 lines with 10 % changed).

#include "workspace/DiffLineKeys.h"
#include "workspace/TDiff.h"

#include <benchmark/benchmark.h>
#include <dtl/dtl.hpp>

#include <random>

namespace {

constexpr int StockLines = 10;

struct Texts {
    std::vector<int> Left, Right;
};

// Keys standing for lines: below StockLines the common lines, above them distinct lines.
Texts Make(int lines, int permille, bool fromStock, unsigned seed)
{
    std::mt19937 random(seed);
    int next = StockLines;
    auto line = [&](bool stockOnly) {
        if (stockOnly || random() % 6 == 0)
            return int(random() % StockLines);
        return next++;
    };
    Texts t;
    for (int i = 0; i < lines; ++i)
        t.Left.push_back(line(false));
    if (permille < 0) {  // unrelated
        for (int i = 0; i < lines; ++i)
            t.Right.push_back(line(false));
        return t;
    }
    std::vector<int> places(static_cast<size_t>(lines));
    for (int i = 0; i < lines; ++i)
        places[size_t(i)] = i;
    std::shuffle(places.begin(), places.end(), random);
    places.resize(size_t(qint64(lines) * permille / 1000));
    std::sort(places.begin(), places.end(), std::greater<>());
    t.Right = t.Left;
    for (int at : places) {
        switch (random() % 3) {
        case 0:
            t.Right[size_t(at)] = line(fromStock);
            break;
        case 1:
            t.Right.erase(t.Right.begin() + at);
            break;
        default:
            t.Right.insert(t.Right.begin() + at, line(fromStock));
            break;
        }
    }
    return t;
}

void RunTDiff(benchmark::State& state, const Texts& t, qint64 slice)
{
    for (auto _ : state) {
        TDiff diff;
        if (slice == 0) {
            diff.Execute(t.Left, t.Right);
        } else {
            diff.Start(t.Left, t.Right);
            while (!diff.Step(slice)) {
            }
        }
        benchmark::DoNotOptimize(diff.Count());
        const TDiff::TDiffStats& s = diff.DiffStats();
        state.counters["distance"] = s.Added + s.Deleted + 2 * s.Modified;
    }
}

// dtl making its edit script (as TDiff does), or computing the distance alone. The script
// mode stops its search once the path holds two million points and goes on from there,
// so on large inputs its script can be longer than the shortest: the "distance" counter
// shows it.
void RunDtl(benchmark::State& state, const Texts& t, bool distanceOnly)
{
    for (auto _ : state) {
        dtl::Diff<int, std::vector<int>> diff(t.Left, t.Right);
        if (distanceOnly)
            diff.onOnlyEditDistance();
        else if (t.Left.size() + t.Right.size() > 200000)
            diff.onHuge();
        diff.compose();
        benchmark::DoNotOptimize(diff.getSes().getSequence().size());
        state.counters["distance"] = double(diff.getEditDistance());
    }
}

void LineKeys(benchmark::State& state)
{
    std::mt19937 random(3);
    QStringList left, right;
    for (int i = 0; i < 100000; ++i) {
        const QString line = QStringLiteral("    value%1 = count(index, %2);").arg(random() % 1000).arg(random() % 100000);
        left << line;
        right << (i % 100 == 0 ? line + u';' : line);
    }
    for (auto _ : state) {
        TDiffKeyArrays keys = MakeDiffKeys(left, right, {});
        benchmark::DoNotOptimize(keys.Keys1.data());
    }
}

void Register()
{
    struct Case {
        int Lines, Permille;
        bool FromStock;
    };
    std::vector<Case> cases;
    for (int lines : {10000, 100000, 1000000})
        for (int permille : {1, 10, 100})
            cases.push_back({lines, permille, false});
    cases.push_back({100000, 10, true});
    cases.push_back({100000, 100, true});
    cases.push_back({20000, -1, false});
    for (const Case& c : cases) {
        const std::string share = c.Permille < 0 ? "unrelated"
                                  : c.Permille == 1 ? "0.1%"
                                                    : std::to_string(c.Permille / 10) + "%";
        const std::string label = std::to_string(c.Lines) + "/" + share + (c.FromStock ? "/stock" : "");
        auto texts = std::make_shared<Texts>(Make(c.Lines, c.Permille, c.FromStock, unsigned(c.Lines + c.Permille)));
        benchmark::RegisterBenchmark(("TDiff/" + label).c_str(), [texts](benchmark::State& s) { RunTDiff(s, *texts, 0); })
            ->Unit(benchmark::kMillisecond);
        if (c.Lines == 100000 && !c.FromStock)
            benchmark::RegisterBenchmark(("TDiff/sliced/" + label).c_str(),
                                         [texts](benchmark::State& s) { RunTDiff(s, *texts, 10000); })
                ->Unit(benchmark::kMillisecond);
        if (!(c.Lines == 1000000 && c.Permille == 100)) {
            benchmark::RegisterBenchmark(("Dtl/" + label).c_str(),
                                         [texts](benchmark::State& s) { RunDtl(s, *texts, false); })
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("Dtl/distance/" + label).c_str(),
                                         [texts](benchmark::State& s) { RunDtl(s, *texts, true); })
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RegisterBenchmark("LineKeys/100000", LineKeys)->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv)
{
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
