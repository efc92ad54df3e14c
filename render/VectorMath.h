#pragma once

#include <cmath>
#include <cstdint>

#include "render/DrawingMath.h"
#include "platform/Extended.h"

// The arithmetic of a vector dragged from a centre to the pointer, with the
// roundings the shown values and the stored heading rely on: the offsets are
// exact in 64 bits, the squares are summed in long double and the sum rounded
// to a double before its root is taken.
namespace render {

// The offset from the pointer back to the centre, along one axis.
inline double BackOffset(int centre, int pointer)
{
    return static_cast<double>(static_cast<std::int64_t>(centre) - pointer);
}

// The offset from the centre to the pointer, along one axis.
inline platform::Extended ForwardOffset(int pointer, int centre)
{
    return static_cast<platform::Extended>(pointer - std::int64_t{centre});
}

inline double VectorLength(double dx, double dy)
{
    return std::sqrt(static_cast<double>(static_cast<platform::Extended>(std::pow(dx, 2)) + std::pow(dy, 2)));
}

// The angle between the x axis and the offset (dx, dy) of the given length,
// in degrees as the program converts them, from 0 to a half turn; the length
// must not be 0.
inline platform::Extended AngleFromXAxis(double dx, double length)
{
    return RadiansToDegrees(std::acos(static_cast<double>(dx / static_cast<platform::Extended>(length))));
}

}  // namespace render
