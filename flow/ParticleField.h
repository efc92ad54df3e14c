#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "flow/Motion.h"
#include "flow/Path.h"
#include "flow/Vec2.h"

namespace flow {

// The fluid particles of one run: at tick 0 one on every lattice point
// (15 + 30 i, 15 + 30 j) further than R from the placing point, each carried
// by the flow of the run's motion from tick to tick.
//
// The plane holds infinitely many particles, so the field keeps alive only
// those that may be seen: the lattice is cut into blocks of 2 x 2 points, and
// a block lives while its particles may lie within the margin of the view
// (the rectangle last given to Cover) or within the reach of the centre. A
// block that comes to life later is carried from tick 0 to the current tick
// on the spot, to the same accuracy as if it had lived all along (with longer
// steps while it was far from the cylinder).
//
// Why the margin suffices: a sleeping particle stays beyond the reach d of
// the centre, where the fluid's speed is R^2 |W| / r^2, so one pass of the
// cylinder along a straight line moves it by at most pi R^2 / d, and a
// parabolic track passes a point at most twice: 2 pi R^2 / (6 R + 60) is
// below 1.05 R, within the margin 1.05 R + 5.
class ParticleField {
public:
    struct Particle {
        Vec2 at;
        Path path;
        // Let go on its own while the rest of its block lives (as the
        // particles left behind by one the cylinder pushes ahead of itself):
        // neither carried nor visited, and carried anew from its seed when
        // it may matter again. `at` is where it was let go.
        bool dormant = false;
    };

    // Forgets every particle and starts a run of this motion at tick 0.
    void Reset(const Motion& motion);

    // Carries every living particle one tick on. Tick() counts the ticks.
    void Advance();
    int Tick() const { return tick_; }
    const Motion& Of() const { return motion_; }

    // Brings to life, at the current tick, every particle that may lie in the
    // view (a rectangle of the laboratory plane: the drawing area plus the
    // camera offset), and lets blocks far from the view and the cylinder go.
    void Cover(const Rect& view);

    // Calls f(const Particle&) for every living particle.
    template <class F>
    void ForEach(F&& f) const
    {
        for (const auto& [key, block] : live_)
            for (const Particle& p : block.particles)
                if (!p.dormant)
                    f(p);
    }
    std::size_t LiveCount() const;

    // How far from the view the field keeps particles, and from the centre.
    double Margin() const;
    double Reach() const;

private:
    using Key = std::pair<std::int64_t, std::int64_t>;
    struct Block {
        std::vector<Particle> particles;
        Rect extent;  // of the awake particles' positions
        bool anyDormant = false;
    };

    void Wake(Key key);
    // Carries a particle at its seed to the current tick, filling its path.
    void CatchUp(Particle& p) const;
    bool BlockMayMatter(const Rect& extent, const Rect& view, Vec2 centre, double slack) const;
    // Lets go or brings back single particles of a living block; false when
    // none of them remains awake.
    bool SortParticles(Block& block, const Rect& view, Vec2 centre);
    static Rect SeedSquare(Key key);

    Motion motion_;
    int tick_ = 0;
    std::map<Key, Block> live_;
    // Blocks that lived and were let go, with the extent of their particles
    // then, near their seeds or strayed further; blocks in none of the maps
    // have their particles still at the seeds.
    std::map<Key, Rect> asleep_;
    std::map<Key, Rect> strays_;
};

}  // namespace flow
