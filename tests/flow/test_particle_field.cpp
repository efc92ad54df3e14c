// The field of particles: where its particles are, that every particle that
// may be seen is there, and what their paths keep.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "flow/ParticleField.h"

using flow::Motion;
using flow::ParticleField;
using flow::Path;
using flow::Rect;
using flow::Vec2;

namespace {

constexpr double kA = 30;
const Rect kArea{0, 0, 809, 569};

// The particle whose path starts at seed, or null.
const ParticleField::Particle* Find(const ParticleField& field, Vec2 seed)
{
    const ParticleField::Particle* found = nullptr;
    field.ForEach([&](const ParticleField::Particle& p) {
        if (p.path.At(0) == seed)
            found = &p;
    });
    return found;
}

TEST(ParticleField, LatticeParticlesDriftAsDarwinSaysOverAFiniteTrack)
{
    // The centre from -10a to +10a about the lattice point (15, 15 + h): the
    // particles at offsets a/2, a and 2a from the track end displaced by the
    // finite track's drift.
    const struct {
        double trackY;
        double h;
        double drift;  // / a
    } rows[] = {{0, 15, 0.6860988997}, {15, 30, 0.1982227754}, {15, 60, -0.0770058441}};
    for (const auto& row : rows) {
        for (const double speed : {1.0, 5.0}) {
            ParticleField field;
            field.Reset({{15 - 10 * kA, row.trackY}, {speed, 0}, {0, 0}, kA});
            const int ticks = static_cast<int>(20 * kA / speed);
            for (int s = 0; s < ticks; ++s) {
                field.Cover(kArea);
                field.Advance();
            }
            field.Cover(kArea);
            const Vec2 seed{15, row.trackY + row.h};
            const ParticleField::Particle* p = Find(field, seed);
            ASSERT_NE(p, nullptr);
            EXPECT_NEAR(p->at.x - 15, row.drift * kA, 0.05) << "h " << row.h << " speed " << speed;
            EXPECT_EQ(p->path.LastTick(), ticks);
        }
    }
}

TEST(ParticleField, SeedsOnlyOutsideTheCylinder)
{
    ParticleField field;
    field.Reset({{45, 45}, {5, 0}, {0, 0}, 31});
    field.Cover(kArea);
    // (45, 45) is the centre, (15, 45), (45, 15), (75, 45) and (45, 75) lie
    // 30 from it, within the radius 31; (15, 15) lies 42.4 from it.
    for (const Vec2 inside : {Vec2{45, 45}, Vec2{15, 45}, Vec2{45, 15}, Vec2{75, 45}, Vec2{45, 75}})
        EXPECT_EQ(Find(field, inside), nullptr) << inside.x << "," << inside.y;
    for (const Vec2 outside : {Vec2{15, 15}, Vec2{105, 45}, Vec2{795, 555}})
        EXPECT_NE(Find(field, outside), nullptr) << outside.x << "," << outside.y;
    field.ForEach([](const ParticleField::Particle& p) { EXPECT_EQ(p.at, p.path.At(0)); });
}

// Every lattice point of a wide region carried tick by tick on its own: the
// particles as they are, by seed.
std::map<std::pair<double, double>, Vec2> AllCarried(const Motion& m, const Rect& region, int ticks)
{
    std::map<std::pair<double, double>, Vec2> out;
    for (double y = 15 + 30 * std::ceil((region.top - 15) / 30); y <= region.bottom; y += 30)
        for (double x = 15 + 30 * std::ceil((region.left - 15) / 30); x <= region.right; x += 30) {
            if (Length(Vec2{x, y} - m.P) <= m.R)
                continue;
            Vec2 p{x, y};
            for (int s = 0; s < ticks; ++s)
                p = flow::Carry(p, m, s, s + 1.0);
            out[{x, y}] = p;
        }
    return out;
}

TEST(ParticleField, HoldsEveryParticleInViewWhereverTheViewMoves)
{
    // The view follows the cylinder from tick `follow` on, as the cylinder's
    // frame makes it, so particles come into view long after tick 0, among
    // them those the cylinder pushed ahead of itself and left behind. Each
    // seen particle must be there, within a thousandth of a pixel of where
    // carrying it alone, tick by tick, from its seed puts it.
    const struct {
        Motion m;
        int follow;
        int ticks;
    } rows[] = {
        {{{300, 285}, {5, 0}, {0, 0}, kA}, 40, 160},
        {{{100, 500}, {4, -3}, {0.04, 0.02}, kA}, 0, 110},
        {{{700, 285}, {-6, 0.5}, {0.05, 0}, kA}, 30, 200},  // turns back
        {{{405, 285}, {0.8, 0.3}, {0, 0}, 75}, 0, 150},
        // Along a lattice row, pushing particles ahead, then back over those
        // left behind.
        {{{300, 285}, {6, 0}, {-0.01, 0}, kA}, 0, 600},
    };
    for (const auto& row : rows) {
        ParticleField field;
        field.Reset(row.m);
        Vec2 k{0, 0};
        field.Cover(kArea);
        for (int t = 1; t <= row.ticks; ++t) {
            field.Advance();
            if (t > row.follow)
                k = k + (row.m.Centre(t) - row.m.Centre(t - 1));
            field.Cover(kArea.Shifted(k));
        }
        const Rect view = kArea.Shifted(k);
        const auto all = AllCarried(row.m, view.Grown(600), row.ticks);
        int seen = 0;
        for (const auto& [seed, at] : all) {
            if (!view.Contains(at))
                continue;
            ++seen;
            const ParticleField::Particle* p = Find(field, {seed.first, seed.second});
            ASSERT_NE(p, nullptr) << "seed " << seed.first << "," << seed.second;
            EXPECT_LT(Length(p->at - at), 1e-3) << "seed " << seed.first << "," << seed.second;
        }
        EXPECT_GT(seen, 400);
        // Blocks far behind were let go: the field does not grow with the track.
        EXPECT_LT(field.LiveCount(), 2500u);
    }
}

TEST(ParticleField, LetsGoOfParticlesLeftFarBehindWhileTheirBlockLives)
{
    // The cylinder runs 15,000 px along a lattice row with the camera on it:
    // the particles on the row ride ahead of it for good, and those of
    // their blocks beside the row are left behind. Each particle kept lies
    // about the view or the centre, whatever its block.
    const Motion m{{100, 285}, {5, 0}, {0, 0}, kA};
    ParticleField field;
    field.Reset(m);
    field.Cover(kArea);
    for (int t = 1; t <= 3000; ++t) {
        field.Advance();
        field.Cover(kArea.Shifted(m.Centre(t) - m.P));
    }
    const Rect view = kArea.Shifted(m.Centre(3000) - m.P);
    const Vec2 centre = m.Centre(3000);
    int riders = 0;
    field.ForEach([&](const ParticleField::Particle& p) {
        const double slack = 2 * 30;  // a block's side
        EXPECT_TRUE(view.Grown(field.Margin() + field.Reach() + slack).Contains(p.at) ||
                    Length(p.at - centre) <= 2 * field.Reach() + slack)
            << "seed " << p.path.At(0).x << "," << p.path.At(0).y << " at " << p.at.x << "," << p.at.y;
        riders += Length(p.at - centre) < kA + 1e-6 ? 1 : 0;
    });
    EXPECT_GT(riders, 400);
}

TEST(ParticleField, ResetForgetsEveryParticle)
{
    ParticleField field;
    field.Reset({{300, 285}, {5, 0}, {0, 0}, kA});
    field.Cover(kArea);
    for (int t = 0; t < 20; ++t)
        field.Advance();
    field.Reset({{300, 285}, {5, 0}, {0, 0}, kA});
    EXPECT_EQ(field.LiveCount(), 0u);
    EXPECT_EQ(field.Tick(), 0);
    field.Cover(kArea);
    field.ForEach([](const ParticleField::Particle& p) {
        EXPECT_EQ(p.at, p.path.At(0));
        EXPECT_EQ(p.path.LastTick(), 0);
    });
}

TEST(Path, EveryTickWithinItsToleranceWithFewCornersWhereItBarelyBends)
{
    // A loop of the fluid (a particle beside the track), a particle far from
    // it and one pushed along the surface: each tick's position is returned
    // within the tolerance, and the far one keeps few corners.
    const Motion m{{0, 0}, {5, 0}, {0.01, 0}, kA};
    const struct {
        Vec2 start;
        std::size_t mostCorners;
    } rows[] = {{{300, 20}, 400}, {{300, 600}, 40}, {{300, 0.5}, 400}};
    for (const auto& row : rows) {
        std::vector<Vec2> truth{row.start};
        Path path(row.start);
        Vec2 p = row.start;
        for (int s = 0; s < 400; ++s) {
            p = flow::Carry(p, m, s, s + 1.0);
            truth.push_back(p);
            path.Append(p);
        }
        ASSERT_EQ(path.LastTick(), 400);
        double worst = 0;
        for (int s = 0; s <= 400; ++s)
            worst = std::max(worst, Length(path.At(s) - truth[s]));
        EXPECT_LE(worst, Path::kTolerance);
        EXPECT_LE(path.CornerCount(), row.mostCorners);
        // The corners are positions actually passed, in order of ticks.
        int previous = -1;
        path.ForEachCorner([&](const Path::Corner& c) {
            EXPECT_GT(c.tick, previous);
            EXPECT_EQ(c.at, truth[c.tick]);
            previous = c.tick;
        });
        EXPECT_EQ(previous, 400);
    }
}

TEST(Path, SpansTakenAsStraightPiecesStayWithinTheTolerance)
{
    // Circles run in spans of `span` ticks, each passed to AppendLinear with
    // how far its positions stray from the span's chord (and every third span
    // tick by tick): every tick's position is returned within the tolerance,
    // with few corners where the spans are nearly straight.
    const struct {
        double radius;
        int period;
        int span;
        std::size_t mostCorners;
    } rows[] = {{50, 2000, 16, 60}, {3, 400, 8, 400}, {400, 6000, 24, 400}, {150, 1000, 10, 400}, {0.02, 50, 10, 3}};
    for (const auto& row : rows) {
        auto truth = [&](int s) {
            const double a = 2 * M_PI * s / row.period;
            return Vec2{100 + row.radius * std::cos(a), 200 + row.radius * std::sin(a)};
        };
        constexpr int kTicks = 1200;
        Path path(truth(0));
        int s = 0;
        for (int n = 0; s < kTicks; ++n) {
            const int k = std::min(row.span, kTicks - s);
            if (n % 3 == 2) {
                for (int j = 1; j <= k; ++j)
                    path.Append(truth(s + j));
            } else {
                double stray = 0;
                for (int j = 1; j < k; ++j) {
                    const Vec2 chord = truth(s) + (static_cast<double>(j) / k) * (truth(s + k) - truth(s));
                    stray = std::max(stray, Length(truth(s + j) - chord));
                }
                path.AppendLinear(k, truth(s + k), stray);
            }
            s += k;
        }
        ASSERT_EQ(path.LastTick(), kTicks);
        double worst = 0;
        for (int t = 0; t <= kTicks; ++t)
            worst = std::max(worst, Length(path.At(t) - truth(t)));
        EXPECT_LE(worst, Path::kTolerance) << "radius " << row.radius;
        EXPECT_LE(path.CornerCount(), row.mostCorners) << "radius " << row.radius;
    }
}

}  // namespace
