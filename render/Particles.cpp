#include "render/Particles.h"

#include <algorithm>
#include <cmath>

#include "render/DrawingMath.h"

namespace render {

int NearestPixel(double v)
{
    // Below 2^30 the sum v + 0.5 is exact but for values within a rounding
    // of a half: floor by truncation and a correction, without a call.
    if (std::fabs(v) < 0x1p30) {
        const double u = v + 0.5;
        const int t = static_cast<int>(u);
        return u < t ? t - 1 : t;
    }
    return Trunc32(std::floor(static_cast<long double>(v) + 0.5L));
}

void DrawParticles(TBitmap& bitmap, const flow::ParticleField& field, flow::Vec2 offset)
{
    TCanvas& canvas = bitmap.Canvas();
    canvas.Pen.Color = kParticleColour;
    canvas.Pen.Width = 3;  // the square about each pixel a line paints
    canvas.Pen.Style = PenStyle::Solid;
    const int w = bitmap.Width(), h = bitmap.Height();
    const TCanvas::Exclusive exclusive(canvas);
    field.ForEach([&](const flow::ParticleField::Particle& p) {
        const int x = NearestPixel(p.at.x - offset.x), y = NearestPixel(p.at.y - offset.y);
        if (x < -1 || y < -1 || x > w || y > h)
            return;
        // A line of one pixel, its end excluded.
        canvas.MoveTo(x, y);
        canvas.LineTo(x + 1, y);
    });
}

namespace {

// Lines through the points in turn, the first starting afresh; a point on the
// pixel of the one before adds nothing and is passed over.
class Polyline {
public:
    explicit Polyline(TCanvas& canvas) : canvas_(canvas) {}

    void Break() { fresh_ = true; }
    void To(flow::Vec2 q)
    {
        const int x = NearestPixel(q.x), y = NearestPixel(q.y);
        if (fresh_)
            canvas_.MoveTo(x, y);
        else if (x != x_ || y != y_)
            canvas_.LineTo(x, y);
        x_ = x;
        y_ = y;
        fresh_ = false;
    }

private:
    TCanvas& canvas_;
    bool fresh_ = true;
    int x_ = 0, y_ = 0;
};

void LaboratoryPath(Polyline& line, const flow::Path& path, flow::Vec2 offset, const flow::Rect& picture)
{
    if (!path.Extent().Shifted(flow::Vec2{} - offset).Intersects(picture))
        return;
    line.Break();
    path.ForEachCorner([&](const flow::Path::Corner& c) { line.To(c.at - offset); });
}

// The range of c(s) = p + v s + a s^2 over 0 <= s <= t.
void Span(double p, double v, double a, double t, double& lo, double& hi)
{
    auto at = [&](double s) { return p + v * s + a * s * s; };
    lo = std::min(at(0), at(t));
    hi = std::max(at(0), at(t));
    if (a != 0) {
        const double s = -v / (2 * a);
        if (s > 0 && s < t) {
            lo = std::min(lo, at(s));
            hi = std::max(hi, at(s));
        }
    }
}

// The path relative to the cylinder, p(s) - C(s) + shift. Between two
// corners p is linear in s and C quadratic, so the curve is a parabola's arc
// whose chord over an interval of length d strays by |A| d^2 / 4: pieces with
// d at most 1 / sqrt|A| stay within a quarter pixel. Pieces that cannot
// reach the picture are passed over.
void CylinderPath(Polyline& line, const flow::Path& path, const flow::Motion& m, flow::Vec2 shift, int tick,
                  const flow::Rect& picture)
{
    double xlo, xhi, ylo, yhi;
    Span(m.P.x, m.V.x, m.A.x, tick, xlo, xhi);
    Span(m.P.y, m.V.y, m.A.y, tick, ylo, yhi);
    const flow::Rect& e = path.Extent();
    const flow::Rect reach{e.left - xhi + shift.x, e.top - yhi + shift.y, e.right - xlo + shift.x,
                           e.bottom - ylo + shift.y};
    if (!reach.Intersects(picture))
        return;
    const double bend = std::sqrt(Length(m.A));
    const double speed = std::max(Length(m.Velocity(0)), Length(m.Velocity(tick)));
    line.Break();
    flow::Path::Corner a{-1, {}};
    path.ForEachCorner([&](const flow::Path::Corner& b) {
        if (a.tick < 0) {
            line.To(b.at - m.Centre(0) + shift);
            a = b;
            return;
        }
        const double span = b.tick - a.tick;
        const int pieces = static_cast<int>(std::clamp(std::ceil(span * bend), 1.0, span));
        auto at = [&](double s) { return a.at + ((s - a.tick) / span) * (b.at - a.at) - m.Centre(s) + shift; };
        const double step = span / pieces;
        const double stride = Length(b.at - a.at) / pieces + speed * step + 1;
        flow::Vec2 from = at(a.tick);
        for (int i = 1; i <= pieces; ++i) {
            const flow::Vec2 to = at(i == pieces ? b.tick : a.tick + step * i);
            if (flow::Distance(from, picture) > stride) {
                line.Break();
            } else {
                line.To(from);
                line.To(to);
            }
            from = to;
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
    const flow::Rect picture{-2, -2, bitmap.Width() + 2.0, bitmap.Height() + 2.0};
    const TCanvas::Exclusive exclusive(canvas);
    Polyline line(canvas);
    field.ForEach([&](const flow::ParticleField::Particle& p) {
        if (frame == PathFrame::Laboratory)
            LaboratoryPath(line, p.path, offset, picture);
        else
            CylinderPath(line, p.path, m, shift, field.Tick(), picture);
    });
}

}  // namespace render
