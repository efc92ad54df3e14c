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
// No view spans more blocks than this along a side; a larger (or non-finite)
// rectangle is treated as this many around its corner rather than exhausting
// memory.
constexpr double kMostBlocks = 4096;

Rect Extent(const std::vector<ParticleField::Particle>& particles)
{
    Rect r;
    for (const auto& p : particles) {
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
        n += block.particles.size();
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
    for (auto& [key, block] : live_) {
        for (Particle& p : block.particles) {
            p.at = Carry(p.at, motion_, t0, t1);
            p.path.Append(p.at);
        }
        block.extent = Extent(block.particles);
    }
    ++tick_;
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
        for (int s = 0; s < tick_; ++s) {
            p.at = Carry(p.at, motion_, s, s + 1.0);
            p.path.Append(p.at);
        }
    block.extent = Extent(block.particles);
    live_.insert_or_assign(key, std::move(block));
}

bool ParticleField::BlockMayMatter(const Rect& extent, const Rect& view, Vec2 centre, double slack) const
{
    if (extent.Empty())
        return false;
    return extent.Grown(Margin() + slack).Intersects(view) || Distance(centre, extent) < Reach() + slack;
}

void ParticleField::Cover(const Rect& view)
{
    const Vec2 centre = motion_.Centre(tick_);
    // Blocks never woken, their particles still at the seeds.
    auto wakeUnseen = [&](const Rect& area) {
        std::int64_t i0, i1, j0, j1;
        if (!BlockRange(area.left, area.right, i0, i1) || !BlockRange(area.top, area.bottom, j0, j1))
            return;
        for (std::int64_t j = j0; j <= j1; ++j)
            for (std::int64_t i = i0; i <= i1; ++i) {
                const Key key{i, j};
                if (live_.count(key) || asleep_.count(key))
                    continue;
                const Rect square = SeedSquare(key);
                if (BlockMayMatter(square, view, centre, 0))
                    Wake(key);
            }
    };
    if (!view.Empty())
        wakeUnseen(view.Grown(Margin()));
    wakeUnseen(Rect{centre.x, centre.y, centre.x, centre.y}.Grown(Reach()));

    for (auto it = asleep_.begin(); it != asleep_.end();) {
        if (BlockMayMatter(it->second, view, centre, 0)) {
            Wake(it->first);
            it = asleep_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = live_.begin(); it != live_.end();) {
        if (!BlockMayMatter(it->second.extent, view, centre, kSlack)) {
            asleep_.insert_or_assign(it->first, it->second.extent);
            it = live_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace flow
