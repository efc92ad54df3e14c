#include "render/Particles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_set>
#include <utility>

#include "render/DrawingMath.h"

using platform::PenStyle;
using platform::TBitmap;
using platform::TCanvas;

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
//
// Paths seen from the cylinder run across the whole picture, and those of
// the particles of one lattice row lie on the same pixel row while the
// cylinder moves along it (those riding ahead of it all the more), so a
// long run along a row or a column is painted once a drawing: such a run
// paints the same pixels whatever of it lies outside the picture, so it is
// cut to the picture and remembered.
class Polyline {
public:
    Polyline(TCanvas& canvas, int width, int height) : canvas_(canvas), width_(width), height_(height) {}
    ~Polyline() { Flush(); }

    void Break() { fresh_ = true; }
    void To(flow::Vec2 q)
    {
        const int x = NearestPixel(q.x), y = NearestPixel(q.y);
        if (!fresh_ && (x != x_ || y != y_))
            Line(x, y);
        x_ = x;
        y_ = y;
        fresh_ = false;
    }

private:
    // Runs shorter than this are cheaper painted than looked up.
    static constexpr long long kLongRun = 32;

    // The pixels from (x_, y_) towards (x, y), the end excluded. Runs along a
    // row that meet the one before on the same row join it first, so a path
    // running along a row in short steps is one run.
    void Line(int x, int y)
    {
        if (y == y_) {
            const long long lo = std::min(x_, x + (x > x_ ? -1 : 1)), hi = std::max(x_, x + (x > x_ ? -1 : 1));
            if (pending_ && y == row_ && lo <= hi_ + 1 && hi >= lo_ - 1) {
                lo_ = std::min(lo_, lo);
                hi_ = std::max(hi_, hi);
                return;
            }
            Flush();
            pending_ = true;
            row_ = y;
            lo_ = lo;
            hi_ = hi;
            return;
        }
        Flush();
        if (x == x_) {
            const long long lo = std::min(y_, y + (y > y_ ? -1 : 1)), hi = std::max(y_, y + (y > y_ ? -1 : 1));
            if (Run(lo, hi, x, height_, width_, 1))
                return;
        }
        canvas_.MoveTo(x_, y_);
        canvas_.LineTo(x, y);
    }

    void Flush()
    {
        if (!pending_)
            return;
        pending_ = false;
        if (!Run(lo_, hi_, row_, width_, height_, 0)) {
            canvas_.MoveTo(static_cast<int>(lo_), row_);
            canvas_.LineTo(static_cast<int>(hi_) + 1, row_);
        }
    }

    // The run of pixels lo to hi along one axis at `across`, in a picture
    // `size` long along it and `breadth` across: true when it was painted or
    // is painted already.
    bool Run(long long lo, long long hi, int across, int size, int breadth, int axis)
    {
        if (across < 0 || across >= breadth)
            return true;  // wholly outside the picture
        lo = std::max(lo, 0LL);
        hi = std::min(hi, static_cast<long long>(size) - 1);
        if (lo > hi)
            return true;
        if (hi - lo < kLongRun || size > 0xFFFF || breadth > 0xFFFF)
            return false;
        const std::uint64_t key = static_cast<std::uint64_t>(axis) << 48 | static_cast<std::uint64_t>(across) << 32 |
                                  static_cast<std::uint64_t>(lo) << 16 | static_cast<std::uint64_t>(hi);
        if (!painted_.insert(key).second)
            return true;
        if (axis == 0) {
            canvas_.MoveTo(static_cast<int>(lo), across);
            canvas_.LineTo(static_cast<int>(hi) + 1, across);
        } else {
            canvas_.MoveTo(across, static_cast<int>(lo));
            canvas_.LineTo(across, static_cast<int>(hi) + 1);
        }
        return true;
    }

    TCanvas& canvas_;
    const int width_, height_;
    bool fresh_ = true;
    int x_ = 0, y_ = 0;
    // A run along a row not yet painted.
    bool pending_ = false;
    int row_ = 0;
    long long lo_ = 0, hi_ = 0;
    std::unordered_set<std::uint64_t> painted_;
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

// The smallest interval of ticks in [0, t] holding every s with
// lo <= p + v s + a s^2 <= hi; false when there is none. The ends of the
// pieces on which the quadratic lies wholly inside or outside are its
// crossings of lo and hi and its vertex.
bool TicksWithin(double p, double v, double a, double t, double lo, double hi, double& first, double& last)
{
    double cuts[7] = {0, t};
    int n = 2;
    auto cut = [&](double s) {
        if (s > 0 && s < t)
            cuts[n++] = s;
    };
    for (const double level : {lo, hi}) {
        const double c = p - level;
        if (a == 0) {
            if (v != 0)
                cut(-c / v);
            continue;
        }
        const double disc = v * v - 4 * a * c;
        if (disc < 0)
            continue;
        // The roots without the cancellation of -v + root for small a.
        const double q = -(v + std::copysign(std::sqrt(disc), v)) / 2;
        cut(q / a);
        if (q != 0)
            cut(c / q);
    }
    if (a != 0)
        cut(-v / (2 * a));
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j)
            std::swap(cuts[j], cuts[j - 1]);
    auto inside = [&](double s) {
        const double c = p + v * s + a * s * s;
        return c >= lo && c <= hi;
    };
    bool any = false;
    for (int i = 0; i < n; ++i) {
        // Each cut and the middle of each piece after it stand for the piece.
        const bool here = inside(cuts[i]) || (i + 1 < n && inside((cuts[i] + cuts[i + 1]) / 2));
        if (!here)
            continue;
        if (!any)
            first = cuts[i];
        last = i + 1 < n ? cuts[i + 1] : cuts[i];
        any = true;
    }
    return any;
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
    // Only while C(s) is within the picture less the shift, widened by the
    // path's extent and a pixel for the rounding, can p(s) - C(s) + shift
    // meet the picture: the corners over those ticks are all there is to draw.
    double x0, x1, y0, y1;
    if (!TicksWithin(m.P.x, m.V.x, m.A.x, tick, e.left + shift.x - picture.right - 1,
                     e.right + shift.x - picture.left + 1, x0, x1) ||
        !TicksWithin(m.P.y, m.V.y, m.A.y, tick, e.top + shift.y - picture.bottom - 1,
                     e.bottom + shift.y - picture.top + 1, y0, y1))
        return;
    const double from = std::max(x0, y0), to = std::min(x1, y1);
    if (from > to)
        return;
    const double bend = std::sqrt(Length(m.A));
    const double speed = std::max(Length(m.Velocity(0)), Length(m.Velocity(tick)));
    line.Break();
    flow::Path::Corner a{-1, {}};
    path.ForEachCornerOver(static_cast<int>(std::floor(from)), static_cast<int>(std::ceil(to)),
                           [&](const flow::Path::Corner& b) {
        if (a.tick < 0) {
            line.To(b.at - m.Centre(b.tick) + shift);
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
    Polyline line(canvas, bitmap.Width(), bitmap.Height());
    field.ForEach([&](const flow::ParticleField::Particle& p) {
        if (frame == PathFrame::Laboratory)
            LaboratoryPath(line, p.path, offset, picture);
        else
            CylinderPath(line, p.path, m, shift, field.Tick(), picture);
    });
}

}  // namespace render
