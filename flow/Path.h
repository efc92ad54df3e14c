#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "flow/Vec2.h"

namespace flow {

// The positions of one particle at tick 0 and at every tick since, kept as
// the corners of a polyline in time: between two kept corners the position
// is their linear interpolation in the tick, within kTolerance of the
// position actually passed. A particle at rest or in even motion keeps few
// corners, so the memory follows how much the path bends, not its length.
class Path {
public:
    static constexpr double kTolerance = 0.1;  // px

    struct Corner {
        int tick = 0;
        Vec2 at;
    };

    explicit Path(Vec2 start);

    // The position at the tick after the last one.
    void Append(Vec2 p);

    // The positions at the next `ticks` ticks, each within `slack` (below
    // kTolerance) of the linear interpolation in the tick from the last
    // position to p, which is the position at the last of them. Keeps the
    // path within kTolerance of those positions at the cost of one Append.
    void AppendLinear(int ticks, Vec2 p, double slack);

    // The last tick appended (0 for a new path).
    int LastTick() const { return lastTick_; }
    // The position at tick s, 0 <= s <= LastTick(), within kTolerance.
    Vec2 At(int s) const;
    // The corners in the order of their ticks, the first at tick 0, the last
    // at LastTick(). Joining them gives the path within kTolerance.
    template <class F>
    void ForEachCorner(F&& f) const
    {
        for (const Corner& c : corners_)
            f(c);
        if (lastTick_ > anchor_.tick)
            f(Corner{lastTick_, last_});
    }
    // The corners of ForEachCorner from the last at or before tick `from`
    // to the first at or after tick `to`: the path over [from, to].
    template <class F>
    void ForEachCornerOver(int from, int to, F&& f) const
    {
        std::size_t i = FirstCornerOver(from);
        for (; i < corners_.size(); ++i) {
            f(corners_[i]);
            if (corners_[i].tick >= to)
                return;
        }
        if (lastTick_ > anchor_.tick)
            f(Corner{lastTick_, last_});
    }
    // The corners that stay as they are while the path grows: the first
    // SettledCount() corners of ForEachCorner. The path's last position,
    // Last(), follows them as a corner of its own when its tick is later.
    std::size_t SettledCount() const { return corners_.size(); }
    const Corner& Settled(std::size_t i) const { return corners_[i]; }
    Corner Last() const { return {lastTick_, last_}; }
    // Each path made anew gets an id no path had before; a copy keeps it.
    // Since corners are only appended, paths of one id grown by the same
    // positions agree on the settled corners they both have.
    std::uint64_t Id() const { return id_; }
    // The smallest rectangle holding every corner.
    const Rect& Extent() const { return extent_; }
    std::size_t CornerCount() const { return corners_.size() + (lastTick_ > anchor_.tick ? 1 : 0); }

private:
    // Velocities u of chords from the last corner that pass within the
    // tolerance of every position since: a box inside the intersection of
    // the discs each position allows.
    void EndAt(Vec2 p, int tick);
    void Settle(Corner c);
    void Restart();
    // The index of the last corner at or before the tick (0 before the first).
    std::size_t FirstCornerOver(int tick) const;
    void Allow(Vec2 p, int tick, double tolerance = kTolerance);

    std::uint64_t id_;
    std::vector<Corner> corners_;
    Corner anchor_;  // the last of corners_
    Vec2 last_;
    int lastTick_ = 0;
    Rect extent_;
    double uLeft_ = 0, uTop_ = 0, uRight_ = 0, uBottom_ = 0;
};

}  // namespace flow
