#include "render/Particles.h"

#include <algorithm>
#include <cmath>

#include "render/DrawingMath.h"

namespace render {

int NearestPixel(double v)
{
    return Trunc32(std::floor(static_cast<long double>(v) + 0.5L));
}

void DrawParticles(TBitmap& bitmap, const flow::ParticleField& field, flow::Vec2 offset)
{
    TCanvas& canvas = bitmap.Canvas();
    canvas.Pen.Color = kParticleColour;
    canvas.Pen.Width = 1;
    canvas.Pen.Style = PenStyle::Solid;
    const int w = bitmap.Width(), h = bitmap.Height();
    const TCanvas::Exclusive exclusive(canvas);
    field.ForEach([&](const flow::ParticleField::Particle& p) {
        const int x = NearestPixel(p.at.x - offset.x), y = NearestPixel(p.at.y - offset.y);
        if (x < -1 || y < -1 || x > w || y > h)
            return;
        for (int row = y - 1; row <= y + 1; ++row) {
            canvas.MoveTo(x - 1, row);
            canvas.LineTo(x + 2, row);
        }
    });
}

namespace {

void LaboratoryPath(TCanvas& canvas, const flow::Path& path, flow::Vec2 offset)
{
    bool first = true;
    path.ForEachCorner([&](const flow::Path::Corner& c) {
        const int x = NearestPixel(c.at.x - offset.x), y = NearestPixel(c.at.y - offset.y);
        if (first)
            canvas.MoveTo(x, y);
        else
            canvas.LineTo(x, y);
        first = false;
    });
}

// The relative path tick by tick. Runs of up to kChunk ticks that cannot
// reach the picture are stepped over: the position moves from the run's
// start by at most the corners' chord plus the centre's travel.
void CylinderPath(TCanvas& canvas, const flow::Path& path, const flow::Motion& m, flow::Vec2 shift, double width,
                  double height)
{
    constexpr int kChunk = 16;
    bool pending = true;  // the next point starts a new line
    auto plot = [&](flow::Vec2 q) {
        const int x = NearestPixel(q.x), y = NearestPixel(q.y);
        if (pending)
            canvas.MoveTo(x, y);
        else
            canvas.LineTo(x, y);
        pending = false;
    };
    const flow::Rect picture{-2, -2, width + 2, height + 2};
    flow::Path::Corner a{-1, {}};
    path.ForEachCorner([&](const flow::Path::Corner& b) {
        if (a.tick < 0) {
            plot(b.at - m.Centre(0) + shift);
            a = b;
            return;
        }
        const double span = b.tick - a.tick;
        for (int s0 = a.tick; s0 < b.tick; s0 += kChunk) {
            const int s1 = std::min(s0 + kChunk, b.tick);
            auto at = [&](int s) { return a.at + ((s - a.tick) / span) * (b.at - a.at) - m.Centre(s) + shift; };
            const double speed = std::max(Length(m.Velocity(s0)), Length(m.Velocity(s1)));
            const double reach = Length((1 / span) * (b.at - a.at)) * (s1 - s0) + speed * (s1 - s0) + 1;
            if (!(flow::Distance(at(s0), picture) <= reach)) {
                pending = true;
                continue;
            }
            if (pending)
                plot(at(s0));
            for (int s = s0 + 1; s <= s1; ++s)
                plot(at(s));
        }
        a = b;
    });
}

}  // namespace

void DrawParticlePaths(TBitmap& bitmap, const flow::ParticleField& field, PathFrame frame, flow::Vec2 offset)
{
    TCanvas& canvas = bitmap.Canvas();
    canvas.Pen.Color = kPathColour;
    canvas.Pen.Width = 1;
    canvas.Pen.Style = PenStyle::Solid;
    const flow::Motion& m = field.Of();
    const flow::Vec2 shift = m.Centre(field.Tick()) - offset;
    const TCanvas::Exclusive exclusive(canvas);
    field.ForEach([&](const flow::ParticleField::Particle& p) {
        if (frame == PathFrame::Laboratory)
            LaboratoryPath(canvas, p.path, offset);
        else
            CylinderPath(canvas, p.path, m, shift, bitmap.Width(), bitmap.Height());
    });
}

}  // namespace render
