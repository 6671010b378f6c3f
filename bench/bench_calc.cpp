// The calculator's product of two real 1000 x 1000 matrices beside a plain triple loop
// over double on the same numbers: the figure to keep is the ratio of the two.

#include "calc/SysMathOperators.h"
#include "calc/SysMathValue.h"

#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace {

// Side length of both matrices. The flat vectors hold them row by row, so element (2, 5) sits at 2
// * 1000 + 5 = 2005.
constexpr int kN = 1000;

// The same seed gives the same numbers again, so both benchmarks multiply equal operands: seed 1
// on the left, seed 2 on the right.
std::vector<double> Numbers(unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> pick(-10, 10);
    std::vector<double> v(static_cast<size_t>(kN) * kN);
    for (double& x : v)
        x = pick(rng);
    return v;
}

CalcValue AsMatrix(const std::vector<double>& v)
{
    CalcMatrix m(kN, kN);
    for (int r = 0; r < kN; ++r)
        for (int c = 0; c < kN; ++c)
            m.At(r, c) = CalcValue::FromReal(v[static_cast<size_t>(r) * kN + c]);
    return m;
}

void CalculatorProduct(benchmark::State& state)
{
    // Built before the loop, so filling the matrices is not timed.
    const CalcValue a = AsMatrix(Numbers(1));
    const CalcValue b = AsMatrix(Numbers(2));
    for (auto _ : state)
        benchmark::DoNotOptimize(CalcMultiply(a, b));
}

void PlainTripleLoop(benchmark::State& state)
{
    const std::vector<double> a = Numbers(1);
    const std::vector<double> b = Numbers(2);
    std::vector<double> c(a.size());
    for (auto _ : state) {
        for (int i = 0; i < kN; ++i)
            for (int j = 0; j < kN; ++j) {
                double sum = 0;
                // Walks a along row i but b down column j, so successive reads of b lie 1000
                // doubles apart.
                for (int k = 0; k < kN; ++k)
                    sum += a[static_cast<size_t>(i) * kN + k] * b[static_cast<size_t>(k) * kN + j];
                c[static_cast<size_t>(i) * kN + j] = sum;
            }
        benchmark::DoNotOptimize(c.data());
    }
}

}  // namespace

// A fixed count of three replaces the library's own choice of iterations, which keeps these slow
// products short.
BENCHMARK(CalculatorProduct)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PlainTripleLoop)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
