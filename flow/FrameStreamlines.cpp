#include "flow/FrameStreamlines.h"

#include <algorithm>
#include <cmath>

namespace flow {

namespace {

// The frame of the stream: e along w, n across it.
struct Frame {
    Vec2 c, e, n;
    double R;

    Vec2 ToPlane(double x, double y) const { return c + x * e + y * n; }
};

// y' > 0 on the line psi = level > 0 above x'. psi grows strictly with y'
// outside the cylinder (d psi / d y' = 1 - R^2 (x'^2 - y'^2) / r^4 > 0 there),
// from 0 on the axis or the surface to infinity, and the root lies in
// (level, level + R]: safeguarded Newton on that bracket.
double Across(double x, double level, double R)
{
    const double surface = std::fabs(x) < R ? std::sqrt(R * R - x * x) : 0.0;
    double lo = std::max(level, surface), hi = level + R;
    double y = hi;
    for (int i = 0; i < 100; ++i) {
        const double r2 = x * x + y * y;
        const double f = y * (1 - R * R / r2) - level;
        if (f > 0)
            hi = y;
        else
            lo = y;
        const double df = 1 - R * R * (x * x - y * y) / (r2 * r2);
        double next = y - f / df;
        if (!(next > lo && next < hi))
            next = (lo + hi) / 2;
        if (std::fabs(next - y) <= 1e-12 * std::max(1.0, hi) || hi - lo <= 1e-12 * std::max(1.0, hi))
            return next;
        y = next;
    }
    return y;
}

// Distance from p to the line through a and b.
double OffChord(Vec2 p, Vec2 a, Vec2 b)
{
    const Vec2 d = b - a;
    const double len = Length(d);
    if (len == 0)
        return Length(p - a);
    return std::fabs(d.x * (p.y - a.y) - d.y * (p.x - a.x)) / len;
}

// Whether the segment ab meets the rectangle (Liang-Barsky).
bool SegmentMeets(Vec2 a, Vec2 b, const Rect& r)
{
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - r.left, r.right - a.x, a.y - r.top, r.bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

bool Meets(const std::vector<Vec2>& line, const Rect& r)
{
    if (line.size() == 1)
        return r.Contains(line[0]);
    for (std::size_t i = 1; i < line.size(); ++i)
        if (SegmentMeets(line[i - 1], line[i], r))
            return true;
    return false;
}

constexpr double kSag = 0.25;  // px, chord to curve

// The points of level (> 0, or < 0 by the symmetry psi(-y') = -psi) for
// x' from x0 to x1: a grid refined where a chord's midpoint strays.
void Trace(const Frame& f, double level, double x0, double x1, std::vector<Vec2>& out)
{
    const double sign = level < 0 ? -1 : 1;
    const double a = std::fabs(level);
    auto point = [&](double x) { return f.ToPlane(x, sign * Across(x, a, f.R)); };
    auto refine = [&](auto&& self, double xa, Vec2 pa, double xb, Vec2 pb, int depth) -> void {
        const double xm = (xa + xb) / 2;
        const Vec2 pm = point(xm);
        if (depth < 40 && OffChord(pm, pa, pb) > kSag / 2) {
            self(self, xa, pa, xm, pm, depth + 1);
            self(self, xm, pm, xb, pb, depth + 1);
        } else {
            // A chord is kept only when its midpoint lies close; the halves'
            // own midpoints were close too at the level above.
            out.push_back(pm);
            out.push_back(pb);
        }
    };
    const double step = std::clamp(f.R / 2, 1.0, 30.0);
    const int n = std::max(1, static_cast<int>(std::ceil((x1 - x0) / step)));
    double xa = x0;
    Vec2 pa = point(xa);
    out.push_back(pa);
    for (int i = 1; i <= n; ++i) {
        const double xb = i == n ? x1 : x0 + (x1 - x0) * i / n;
        const Vec2 pb = point(xb);
        refine(refine, xa, pa, xb, pb, 0);
        xa = xb;
        pa = pb;
    }
}

}  // namespace

double StreamFunction(Vec2 z, Vec2 c, Vec2 w, double R)
{
    const double speed = Length(w);
    if (!(speed > 0))
        return 0;
    const Vec2 e = (1 / speed) * w, n{-e.y, e.x};
    const Vec2 d = z - c;
    const double x = Dot(d, e), y = Dot(d, n);
    return y * (1 - R * R / (x * x + y * y));
}

FrameStreamlines StreamlinesPastCylinder(Vec2 c, Vec2 w, double R, const Rect& area, double spacing)
{
    FrameStreamlines result;
    const double speed = Length(w);
    if (!(speed > 0) || !std::isfinite(speed) || !std::isfinite(c.x) || !std::isfinite(c.y) || !(R >= 0) ||
        !std::isfinite(R) || area.Empty() || !(spacing > 0))
        return result;
    const Vec2 e = (1 / speed) * w;
    const Frame f{c, e, {-e.y, e.x}, R};
    result.stagnation = {c - R * e, c + R * e};

    // The area's extent in x' and y'.
    double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    for (const Vec2 corner : {Vec2{area.left, area.top}, Vec2{area.right, area.top}, Vec2{area.left, area.bottom},
                              Vec2{area.right, area.bottom}}) {
        const Vec2 d = corner - c;
        x0 = std::min(x0, Dot(d, f.e));
        x1 = std::max(x1, Dot(d, f.e));
        y0 = std::min(y0, Dot(d, f.n));
        y1 = std::max(y1, Dot(d, f.n));
    }
    x0 -= 1;
    x1 += 1;
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1))
        return result;

    // The dividing streamline's rays.
    if (x0 <= -R)
        result.lines.push_back({f.ToPlane(x0, 0), f.ToPlane(std::min(x1, -R), 0)});
    if (x1 >= R)
        result.lines.push_back({f.ToPlane(std::max(x0, R), 0), f.ToPlane(x1, 0)});
    std::erase_if(result.lines, [&](const std::vector<Vec2>& l) { return !Meets(l, area); });

    // Level a > 0 lies in a < y' <= a + R, level -a in the mirror image:
    // only the levels whose band meets the area's y' range are traced.
    const double kMost = 1e5;  // levels; more could never be told apart on a screen
    const double lo = std::max(std::floor((y0 - R) / spacing), -kMost);
    const double hi = std::min(std::ceil((y1 + R) / spacing), kMost);
    for (double k = lo; k <= hi; ++k) {
        if (k == 0)
            continue;
        std::vector<Vec2> line;
        Trace(f, spacing * k, x0, x1, line);
        if (Meets(line, area))
            result.lines.push_back(std::move(line));
    }
    return result;
}

}  // namespace flow
