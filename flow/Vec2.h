#pragma once

#include <cmath>

namespace flow {

// A point or a displacement of the plane in pixels, y downward as on the screen.
struct Vec2 {
    double x = 0;
    double y = 0;
};

constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vec2 operator*(double s, Vec2 a) { return {s * a.x, s * a.y}; }
constexpr bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
constexpr double Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline double Length(Vec2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }

// An axis-aligned rectangle of the plane, edges included; empty when left > right or top > bottom.
struct Rect {
    double left = 0, top = 0, right = -1, bottom = -1;

    constexpr bool Empty() const { return !(left <= right && top <= bottom); }
    constexpr bool Contains(Vec2 p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
    constexpr bool Intersects(const Rect& o) const
    {
        return !Empty() && !o.Empty() && left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
    }
    constexpr Rect Grown(double by) const { return {left - by, top - by, right + by, bottom + by}; }
    constexpr Rect Shifted(Vec2 by) const { return {left + by.x, top + by.y, right + by.x, bottom + by.y}; }
};

// Distance from p to the rectangle (0 inside it).
inline double Distance(Vec2 p, const Rect& r)
{
    const double dx = std::fmax(std::fmax(r.left - p.x, p.x - r.right), 0.0);
    const double dy = std::fmax(std::fmax(r.top - p.y, p.y - r.bottom), 0.0);
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace flow
