#pragma once

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

// Operands of mixed magnitudes and signs for timing arithmetic, the same for
// every type timed.
namespace extended_bench {

constexpr std::size_t kOperands = 1024;

template <typename T>
std::vector<T> Operands(unsigned seed)
{
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    std::uniform_int_distribution<int> exponent(-40, 40);
    std::vector<T> values;
    for (std::size_t i = 0; i < kOperands; ++i) {
        const double d = std::ldexp(mantissa(rng), exponent(rng)) * ((rng() & 1) ? -1 : 1);
        // A few more bits than a double has, through one extended division.
        values.push_back(T(d) / T(3.0));
    }
    return values;
}

}  // namespace extended_bench
