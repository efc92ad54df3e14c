#include "render/Particles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "render/DrawingMath.h"
#include "platform/Extended.h"

// The extended type's functions are found by their argument, the others here.
using std::fabs;
using std::floor;

using platform::PenStyle;
using platform::TBitmap;
using platform::TCanvas;

namespace render {

using platform::Extended;

int NearestPixel(double v)
{
    // Below 2^30 the sum v + 0.5 is exact but for values within a rounding
    // of a half: floor by truncation and a correction, without a call.
    if (fabs(v) < 0x1p30) {
        const double u = v + 0.5;
        const int t = static_cast<int>(u);
        return u < t ? t - 1 : t;
    }
    return Trunc32(floor(static_cast<Extended>(v) + Extended(0.5)));
}

void DrawParticles(TBitmap& bitmap, const flow::ParticleField& field, flow::Vec2 offset)
{
    TCanvas& canvas = bitmap.Canvas();
    canvas.Pen.Color = kParticleColour;
    canvas.Pen.Width = 3;  // the square about each pixel a line paints
    canvas.Pen.Style = PenStyle::Solid;
    const int w = bitmap.Width(), h = bitmap.Height();
    field.ForEach([&](const flow::ParticleField::Particle& p) {
        const int x = NearestPixel(p.at.x - offset.x), y = NearestPixel(p.at.y - offset.y);
        if (x < -1 || y < -1 || x > w || y > h)
            return;
        // A line of one pixel, its end excluded.
        canvas.MoveTo(x, y);
        canvas.LineTo(x + 1, y);
    });
}

}  // namespace render
