// Cost of one add, multiply, divide and square root in double, the hardware's
// long double and the software x87 extended type, on operands of mixed
// magnitudes (ns per operation; each operation is independent of the last).

#include "bench/ExtendedOperands.h"
#include "platform/SoftExtended.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using platform::SoftExtended;

using extended_bench::kOperands;
using extended_bench::Operands;

// Taking the callable as its own type `Op` lets the compiler inline the lambda, so the figure
// holds the operation plus the loop and the operand reads.
template <typename T, typename Op>
void Run(benchmark::State& state, Op op)
{
    // Fixed seeds repeat the same operands in each run. None is zero: the smallest magnitude is
    // about 2^-40 / 3, so Divide needs no guard.
    const std::vector<T> a = Operands<T>(1);
    const std::vector<T> b = Operands<T>(2);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kOperands; ++i) {
            T r = op(a[i], b[i]);
            // Without this the unused result could be optimised away together with the operation.
            benchmark::DoNotOptimize(r);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kOperands));
    // The rate, inverted, is seconds per operation: 1000 iterations make 1,024,000 operations, and
    // 2.048 ms for them gives 2e-9.
    state.counters["ns/op"] = benchmark::Counter(static_cast<double>(state.iterations() * kOperands),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <typename T>
void Add(benchmark::State& state)
{
    Run<T>(state, [](T x, T y) { return x + y; });
}
template <typename T>
void Multiply(benchmark::State& state)
{
    Run<T>(state, [](T x, T y) { return x * y; });
}
template <typename T>
void Divide(benchmark::State& state)
{
    Run<T>(state, [](T x, T y) { return x / y; });
}
template <typename T>
void SquareRoot(benchmark::State& state)
{
    using std::sqrt;
    // Negative operands are negated first, since their root would be NaN; that test is timed too.
    // The unqualified call also finds a `sqrt` declared beside SoftExtended.
    Run<T>(state, [](T x, T) { return sqrt(x < T(0) ? -x : x); });
}

BENCHMARK_TEMPLATE(Add, double);
BENCHMARK_TEMPLATE(Add, long double);
BENCHMARK_TEMPLATE(Add, SoftExtended);
BENCHMARK_TEMPLATE(Multiply, double);
BENCHMARK_TEMPLATE(Multiply, long double);
BENCHMARK_TEMPLATE(Multiply, SoftExtended);
BENCHMARK_TEMPLATE(Divide, double);
BENCHMARK_TEMPLATE(Divide, long double);
BENCHMARK_TEMPLATE(Divide, SoftExtended);
BENCHMARK_TEMPLATE(SquareRoot, double);
BENCHMARK_TEMPLATE(SquareRoot, long double);
BENCHMARK_TEMPLATE(SquareRoot, SoftExtended);

}  // namespace

BENCHMARK_MAIN();
