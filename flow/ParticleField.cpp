#include "flow/ParticleField.h"

#include <algorithm>
#include <cmath>

namespace flow {

namespace {

constexpr double kSpacing = 30;  // between lattice points
constexpr double kFirst = 15;    // lattice coordinate of index 0
constexpr int kSide = 2;         // lattice points along a block's side
constexpr double kBlockSpan = kSpacing * kSide;
// Blocks further than this beyond the margin and the reach are let go, so a
// block on the border does not come and go with every tick.
constexpr double kSlack = kBlockSpan;
// A block let go with its particles within this of their seeds is looked up
// by its key about the view and the centre; one further off (few: those near
// the cylinder's track) is checked on every cover.
constexpr double kNearSeeds = kBlockSpan;
// No view spans more blocks than this along a side; a larger (or non-finite)
// rectangle is treated as this many around its corner rather than exhausting
// memory.
constexpr double kMostBlocks = 4096;
// How far the positions a long step of a late-woken particle fills in may
// stray from a straight piece of its path, of the path's tolerance.
constexpr double kBarelyBent = 0.02;

Rect Extent(const std::vector<ParticleField::Particle>& particles, bool withDormant = false)
{
    Rect r;
    for (const auto& p : particles) {
        if (p.dormant && !withDormant)
            continue;
        if (r.Empty()) {
            r = {p.at.x, p.at.y, p.at.x, p.at.y};
            continue;
        }
        r.left = std::min(r.left, p.at.x);
        r.right = std::max(r.right, p.at.x);
        r.top = std::min(r.top, p.at.y);
        r.bottom = std::max(r.bottom, p.at.y);
    }
    return r;
}

// Block indices whose seed squares may meet [lo, hi] along one axis.
bool BlockRange(double lo, double hi, std::int64_t& first, std::int64_t& last)
{
    if (!(std::isfinite(lo) && std::isfinite(hi)) || lo > hi)
        return false;
    const double a = std::floor((lo - kFirst - kSpacing * (kSide - 1)) / kBlockSpan);
    double b = std::floor((hi - kFirst) / kBlockSpan);
    b = std::min(b, a + kMostBlocks);
    if (!(std::fabs(a) < 1e15 && std::fabs(b) < 1e15))
        return false;
    first = static_cast<std::int64_t>(a);
    last = static_cast<std::int64_t>(b);
    return true;
}

}  // namespace

void ParticleField::Reset(const Motion& motion)
{
    motion_ = motion;
    tick_ = 0;
    live_.clear();
    asleep_.clear();
    strays_.clear();
}

double ParticleField::Margin() const
{
    return 1.05 * motion_.R + 5;
}

double ParticleField::Reach() const
{
    return 6 * motion_.R + 2 * kSpacing;
}

std::size_t ParticleField::LiveCount() const
{
    std::size_t n = 0;
    for (const auto& [key, block] : live_)
        for (const Particle& p : block.particles)
            n += p.dormant ? 0 : 1;
    return n;
}

Rect ParticleField::SeedSquare(Key key)
{
    const double x = kFirst + kBlockSpan * static_cast<double>(key.first);
    const double y = kFirst + kBlockSpan * static_cast<double>(key.second);
    const double side = kSpacing * (kSide - 1);
    return {x, y, x + side, y + side};
}

void ParticleField::Advance()
{
    const double t0 = tick_, t1 = tick_ + 1.0;
    // Particles pushed ahead of the cylinder end on the same point, to the
    // last bit, and ride there one after another in the order of the blocks:
    // carrying the same point again gives the same result.
    Vec2 from{std::nan(""), 0}, to;
    for (auto& [key, block] : live_) {
        for (Particle& p : block.particles) {
            if (p.dormant)
                continue;
            if (!(p.at == from)) {
                from = p.at;
                to = Carry(p.at, motion_, t0, t1);
            }
            p.at = to;
            p.path.Append(p.at);
        }
        block.extent = Extent(block.particles);
    }
    ++tick_;
}

// Far from the centre a particle's motion changes slowly, so one RK4 step
// spans several ticks as long as Carry would take it in one step (the centre
// travels at most 1/22 of the distance), and the ticks in between are filled
// by the cubic that matches the positions and the fluid's velocities at both
// ends: its error is of the fourth order in that ratio.
void ParticleField::CatchUp(Particle& p) const
{
    constexpr int kLongest = 64;
    int s = 0;
    while (s < tick_) {
        int k = std::min(kLongest, tick_ - s);
        const Vec2 c0 = motion_.Centre(s);
        const Vec2 d = p.at - c0;
        for (; k > 1; k /= 2) {
            const Vec2 w0 = motion_.Velocity(s), w1 = motion_.Velocity(s + k);
            const double travel = std::sqrt(std::max(Dot(w0, w0), Dot(w1, w1))) * k;
            if (Dot(d, d) >= (22 * travel) * (22 * travel) && motion_.R < 20 * travel)
                break;
        }
        if (k == 1) {
            p.at = Carry(p.at, motion_, s, s + 1.0);
            p.path.Append(p.at);
            ++s;
            continue;
        }
        const Vec2 from = p.at;
        const Vec2 v0 = FluidVelocity(from, c0, motion_.Velocity(s), motion_.R);
        const Vec2 to = Carry(from, motion_, s, static_cast<double>(s + k));
        const Vec2 v1 = FluidVelocity(to, motion_.Centre(s + k), motion_.Velocity(s + k), motion_.R);
        // The cubic is the chord plus h10 (k v0 - chord) + h11 (k v1 - chord),
        // and neither weight exceeds 4/27 on the span: when that stays within
        // kBarelyBent the path takes the span as one straight piece.
        const Vec2 chord = to - from;
        const double bent = 4.0 / 27 * (Length(k * v0 - chord) + Length(k * v1 - chord));
        if (bent <= kBarelyBent) {
            p.path.AppendLinear(k, to, bent);
        } else {
            for (int j = 1; j < k; ++j) {
                const double u = static_cast<double>(j) / k, u2 = u * u, u3 = u2 * u;
                const double h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2,
                             h11 = u3 - u2;
                p.path.Append(h00 * from + (h10 * k) * v0 + h01 * to + (h11 * k) * v1);
            }
            p.path.Append(to);
        }
        p.at = to;
        s += k;
    }
}

void ParticleField::Wake(Key key)
{
    Block block;
    const Rect square = SeedSquare(key);
    for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i) {
            const Vec2 seed{square.left + kSpacing * i, square.top + kSpacing * j};
            if (Length(seed - motion_.P) > motion_.R)
                block.particles.push_back({seed, Path(seed)});
        }
    for (Particle& p : block.particles)
        CatchUp(p);
    block.extent = Extent(block.particles);
    live_.insert_or_assign(key, std::move(block));
}

bool ParticleField::BlockMayMatter(const Rect& extent, const Rect& view, Vec2 centre, double slack) const
{
    if (extent.Empty())
        return false;
    return extent.Grown(Margin() + slack).Intersects(view) || Distance(centre, extent) < Reach() + slack;
}

// The same test as for whole blocks, particle by particle: one let go lies
// beyond the margin and the reach as a sleeping block's particles do.
bool ParticleField::SortParticles(Block& block, const Rect& view, Vec2 centre)
{
    bool changed = false, awake = false;
    for (Particle& p : block.particles) {
        const Rect at{p.at.x, p.at.y, p.at.x, p.at.y};
        if (p.dormant) {
            if (!BlockMayMatter(at, view, centre, 0)) {
                continue;
            }
            const Vec2 seed = p.path.At(0);
            p = Particle{seed, Path(seed)};
            CatchUp(p);
            changed = true;
        } else if (!BlockMayMatter(at, view, centre, kSlack)) {
            p.dormant = true;
            changed = true;
            continue;
        }
        awake = true;
    }
    if (changed) {
        block.extent = Extent(block.particles);
        block.anyDormant = false;
        for (const Particle& p : block.particles)
            block.anyDormant |= p.dormant;
    }
    return awake;
}

void ParticleField::Cover(const Rect& view)
{
    const Vec2 centre = motion_.Centre(tick_);
    // The blocks by key about the view and the centre: those never woken,
    // their particles still at the seeds, and those asleep near their seeds.
    auto visit = [&](const Rect& area) {
        std::int64_t i0, i1, j0, j1;
        const Rect keys = area.Grown(kNearSeeds);
        if (!BlockRange(keys.left, keys.right, i0, i1) || !BlockRange(keys.top, keys.bottom, j0, j1))
            return;
        for (std::int64_t j = j0; j <= j1; ++j)
            for (std::int64_t i = i0; i <= i1; ++i) {
                const Key key{i, j};
                if (live_.count(key))
                    continue;
                if (const auto a = asleep_.find(key); a != asleep_.end()) {
                    if (BlockMayMatter(a->second, view, centre, 0)) {
                        asleep_.erase(a);
                        Wake(key);
                    }
                    continue;
                }
                if (!strays_.count(key) && BlockMayMatter(SeedSquare(key), view, centre, 0))
                    Wake(key);
            }
    };
    if (!view.Empty())
        visit(view.Grown(Margin()));
    visit(Rect{centre.x, centre.y, centre.x, centre.y}.Grown(Reach()));

    for (auto it = strays_.begin(); it != strays_.end();) {
        if (BlockMayMatter(it->second, view, centre, 0)) {
            Wake(it->first);
            it = strays_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = live_.begin(); it != live_.end();) {
        const Rect& e = it->second.extent;
        // Particles of one block are let go one by one only once they have
        // drifted far apart, which few do.
        const bool scattered = it->second.anyDormant || e.right - e.left > Reach() || e.bottom - e.top > Reach();
        if (!BlockMayMatter(e, view, centre, kSlack) ||
            (scattered && !SortParticles(it->second, view, centre))) {
            // A sleeping block's extent holds every particle, awake or not.
            const Rect e = Extent(it->second.particles, true);
            const Rect near = SeedSquare(it->first).Grown(kNearSeeds);
            const bool nearSeeds = e.left >= near.left && e.right <= near.right && e.top >= near.top &&
                                   e.bottom <= near.bottom;
            (nearSeeds ? asleep_ : strays_).insert_or_assign(it->first, e);
            it = live_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace flow
