#include "flow/Path.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace flow {

namespace {
std::atomic<std::uint64_t> lastId{0};
}  // namespace

Path::Path(Vec2 start)
    : id_(lastId.fetch_add(1, std::memory_order_relaxed) + 1), last_(start), extent_{start.x, start.y, start.x, start.y}
{
    Settle({0, start});
}

// The chord restarts from the new corner, whose copy is kept beside the
// corners: the advance of every particle reads it at every tick, and the
// list's end lies in memory of its own.
void Path::Settle(Corner c)
{
    corners_.push_back(c);
    anchor_ = c;
    Restart();
}

void Path::Restart()
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    uLeft_ = uTop_ = -inf;
    uRight_ = uBottom_ = inf;
}

// The chord v + u (s - tv) passes within the tolerance of p at tick s when u
// lies in the disc about (p - v) / (s - tv) of radius tolerance / (s - tv);
// the box keeps the square inscribed in it.
void Path::Allow(Vec2 p, int tick, double tolerance)
{
    const Corner& v = anchor_;
    const double dt = tick - v.tick;
    const Vec2 centre = (1 / dt) * (p - v.at);
    const double half = tolerance / (dt * std::sqrt(2.0));
    uLeft_ = std::max(uLeft_, centre.x - half);
    uRight_ = std::min(uRight_, centre.x + half);
    uTop_ = std::max(uTop_, centre.y - half);
    uBottom_ = std::min(uBottom_, centre.y + half);
}

void Path::Append(Vec2 p)
{
    const int tick = lastTick_ + 1;
    const Corner& v = anchor_;
    const Vec2 u = (1.0 / (tick - v.tick)) * (p - v.at);
    const bool fits = u.x >= uLeft_ && u.x <= uRight_ && u.y >= uTop_ && u.y <= uBottom_;
    if (!fits)
        Settle({lastTick_, last_});
    // Positions strictly between corners constrain the chord; the new end
    // itself lies on it exactly.
    Allow(p, tick);
    EndAt(p, tick);
}

// Along a span linear in the tick the chord's distance from the interpolated
// position is affine in the tick, so its length is convex: holding it within
// the reduced tolerance at both ends of the span holds it at every tick
// between. When the chord cannot, a corner at the span's start makes the
// span itself the chord.
void Path::AppendLinear(int ticks, Vec2 p, double slack)
{
    if (ticks <= 0)
        return;
    const double tolerance = kTolerance - std::clamp(slack, 0.0, kTolerance);
    const int tick = lastTick_ + ticks;
    const Corner& v = anchor_;
    bool fits = true;
    if (lastTick_ > v.tick) {
        Allow(last_, lastTick_, tolerance);
        const Vec2 u = (1.0 / (tick - v.tick)) * (p - v.at);
        fits = u.x >= uLeft_ && u.x <= uRight_ && u.y >= uTop_ && u.y <= uBottom_;
    }
    if (!fits)
        Settle({lastTick_, last_});
    Allow(p, tick, tolerance);
    EndAt(p, tick);
}

// The path's new end, inside its extent.
void Path::EndAt(Vec2 p, int tick)
{
    extent_.left = std::min(extent_.left, p.x);
    extent_.right = std::max(extent_.right, p.x);
    extent_.top = std::min(extent_.top, p.y);
    extent_.bottom = std::max(extent_.bottom, p.y);
    last_ = p;
    lastTick_ = tick;
}

std::size_t Path::FirstCornerOver(int tick) const
{
    const auto after = std::upper_bound(corners_.begin(), corners_.end(), tick,
                                        [](int t, const Corner& c) { return t < c.tick; });
    return after == corners_.begin() ? 0 : static_cast<std::size_t>(after - corners_.begin()) - 1;
}

Vec2 Path::At(int s) const
{
    if (s >= lastTick_)
        return last_;
    // The first corner after s.
    auto after = std::upper_bound(corners_.begin(), corners_.end(), s,
                                  [](int tick, const Corner& c) { return tick < c.tick; });
    Corner b = after == corners_.end() ? Corner{lastTick_, last_} : *after;
    const Corner& a = *(after - 1);
    if (a.tick == s)
        return a.at;
    const double f = static_cast<double>(s - a.tick) / (b.tick - a.tick);
    return a.at + f * (b.at - a.at);
}

}  // namespace flow
