// ns per add, multiply, divide and square root of the software x87 extended
// type against double, for runs under node (no Google Benchmark there).
// Built with the benchmarks (-DCYLFLOW_BENCH=ON), natively or by emcmake.

#include "platform/SoftExtended.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

using platform::SoftExtended;

namespace {

constexpr std::size_t kOperands = 1024;
volatile double sink;

template <typename T>
std::vector<T> Operands(unsigned seed)
{
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    std::uniform_int_distribution<int> exponent(-40, 40);
    std::vector<T> values;
    for (std::size_t i = 0; i < kOperands; ++i) {
        const double d = std::ldexp(mantissa(rng), exponent(rng)) * ((rng() & 1) ? -1 : 1);
        values.push_back(T(d) / T(3.0));
    }
    return values;
}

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
