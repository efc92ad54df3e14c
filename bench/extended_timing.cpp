// ns per add, multiply, divide and square root of the software x87 extended
// type against double, for runs under node (no Google Benchmark there).
// Built with the benchmarks (-DCYLFLOW_BENCH=ON), natively or by emcmake.

#include "bench/ExtendedOperands.h"
#include "platform/SoftExtended.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

using platform::SoftExtended;

namespace {

using extended_bench::kOperands;
using extended_bench::Operands;
// Volatile, so the store counts as a visible effect and the optimizer cannot drop the timed work
// as unused.
volatile double sink;

// Gives a mean over at least 300 ms, not a best batch; the array loads, the store and the loop
// itself count in the figure.
template <typename T, typename Op>
double NanosecondsPerOperation(Op op)
{
    const std::vector<T> a = Operands<T>(1);
    const std::vector<T> b = Operands<T>(2);
    std::vector<T> r(kOperands);
    long long operations = 0;
    const auto start = std::chrono::steady_clock::now();
    auto now = start;
    do {
        // The clock is read once per 100 passes, so its cost is spread thin. The pass number also
        // indexes r below, so kOperands must be at least 100.
        for (int repeat = 0; repeat < 100; ++repeat) {
            for (std::size_t i = 0; i < kOperands; ++i) {
                r[i] = op(a[i], b[i]);
            }
            sink = static_cast<double>(r[static_cast<std::size_t>(repeat)]);
        }
        operations += 100 * static_cast<long long>(kOperands);
        now = std::chrono::steady_clock::now();
    } while (now - start < std::chrono::milliseconds(300));
    return std::chrono::duration<double, std::nano>(now - start).count() / static_cast<double>(operations);
}

// The using declaration supplies sqrt for double, while the unqualified call lets
// argument-dependent lookup find one for SoftExtended. Negative operands are negated first, so no
// root is NaN for its sign.
template <typename T>
void Report(const char* name)
{
    using std::sqrt;
    std::printf("%-13s add %7.2f  mul %7.2f  div %7.2f  sqrt %7.2f ns/op\n", name,
                NanosecondsPerOperation<T>([](T x, T y) { return x + y; }),
                NanosecondsPerOperation<T>([](T x, T y) { return x * y; }),
                NanosecondsPerOperation<T>([](T x, T y) { return x / y; }),
                NanosecondsPerOperation<T>([](T x, T) { return sqrt(x < T(0) ? -x : x); }));
}

}  // namespace

int main()
{
    Report<double>("double");
    Report<SoftExtended>("SoftExtended");
    return 0;
}
