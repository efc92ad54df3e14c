#include "render/Streamlines.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "render/DrawingMath.h"

namespace render {

namespace {

constexpr int kPoints = 180;

// sin(i degrees) for the whole degrees of one walk; these never change.
const std::array<double, kPoints>& SineOfDegree()
{
    static const std::array<double, kPoints> table = [] {
        std::array<double, kPoints> t{};
        for (int i = 0; i < kPoints; ++i)
            t[i] = std::sin(DegreesToRadians(static_cast<long double>(i)));
        return t;
    }();
    return table;
}

// Everything of a call that does not depend on the member or the sign, computed
// with exactly the operations of the per-point formula so the pixels are the same.
struct Walk {
    std::array<long double, kPoints> strength;  // sin(i) * D * Radius * (Accel*Time + Speed)
    std::array<double, kPoints> cosPhi, sinPhi;  // of (i - Heading) in radians
    long double shiftX, shiftY;                  // displacement of the centre at Time
    double shiftXd, shiftYd;                     // the same rounded, for the estimates
    long double maxStrength;
};

void Prepare(Walk& w, const FlowState& f, int density)
{
    const auto& sine = SineOfDegree();
    const long double speedNow = static_cast<long double>(f.Accel) * f.Time + f.Speed;
    w.maxStrength = 0;
    for (int i = 0; i < kPoints; ++i) {
        w.strength[i] = static_cast<long double>(sine[i]) * density * f.Radius * speedNow;
        const double phi = DegreesToRadians(static_cast<long double>(i) - f.Heading);
        w.cosPhi[i] = std::cos(phi);
        w.sinPhi[i] = std::sin(phi);
        const long double m = std::fabs(w.strength[i]);
        if (!(m <= w.maxStrength))  // also catches NaN, which then never lets a member be skipped
            w.maxStrength = std::isnan(m) ? m : std::max(m, w.maxStrength);
    }
    w.shiftX = (static_cast<long double>(f.AccelX) * f.Time + f.SpeedX) * f.Time;
    w.shiftY = (static_cast<long double>(f.AccelY) * f.Time + f.SpeedY) * f.Time;
    w.shiftXd = static_cast<double>(w.shiftX);
    w.shiftYd = static_cast<double>(w.shiftY);
}

// The pixel coordinate trunc(c + side * d) with d = (double)(f * r + shift)
// evaluated in long double, as the formula has it. A double estimate of the
// sum decides whenever it lies further from a whole number than its error can
// reach; only then is the long double formula run, so the result is always
// the formula's, bit for bit.
inline int Coordinate(int c, int side, double f, double r, long double shift, double shiftD)
{
    const double a = f * r;
    const double sum = a + shiftD;
    const double w = c + side * sum;
    // The estimate and the formula each round a few times, by at most half a
    // unit in the last place of the values involved; 2^-50 of their sizes
    // covers all of it with room to spare.
    const double error = 0x1p-50 * (std::fabs(a) + std::fabs(shiftD) + std::fabs(sum) + std::fabs(w)) + 0x1p-1000;
    if (std::fabs(w) < 2e9) {
        const long long t = static_cast<long long>(w);
        const double below = static_cast<double>(t) > w ? static_cast<double>(t - 1) : static_cast<double>(t);
        if (w - below > error && below + 1 - w > error)
            return static_cast<int>(t);
    }
    const double d = static_cast<double>(f * static_cast<long double>(r) + shift);
    return Trunc32(c + side * static_cast<long double>(d));
}

// A member whose every point lies within the cylinder draws nothing; the test
// keeps a margin for the rounding of r so that it only ever skips such members.
bool WhollyInside(const Walk& w, long double n, int radius)
{
    if (radius < 0 || std::isnan(w.maxStrength))
        return false;
    return w.maxStrength / std::fabs(n) < (static_cast<long double>(radius) + 1) * (1 - 1e-12L);
}

// Steps over the leading members that lie wholly inside the cylinder in one
// go, so that the work does not grow with N. Keeps n's fractional part.
double FirstMemberReachingOut(const Walk& w, double n, int radius)
{
    if (!WhollyInside(w, n, radius))
        return n;
    const long double bound = w.maxStrength / ((static_cast<long double>(radius) + 1) * (1 - 1e-12L));
    const long double skip = std::floor(static_cast<long double>(n) - bound) - 1;
    if (skip > 0 && skip < n)
        n -= static_cast<double>(skip);
    return n;
}

// r of every point of circle A of member n; circle B's are their negatives,
// exactly, since negating the strength and dividing both round symmetrically.
void MemberRadii(const Walk& w, long double n, std::array<double, kPoints>& r)
{
    for (int i = 0; i < kPoints; ++i)
        r[i] = static_cast<double>(w.strength[i] / n);
}

void WalkCircle(TCanvas& canvas, const Walk& w, int cx, int cy, const std::array<double, kPoints>& radii, int sign,
                int radius)
{
    bool started = false;
    for (int i = 0; i < kPoints; ++i) {
        const double r = sign * radii[i];
        // |trunc(r)| > Radius; a double within the 32-bit range truncates alike.
        const bool outside = std::fabs(r) < 2e9 ? std::llabs(static_cast<long long>(r)) > radius
                                                : std::llabs(Trunc32(r)) > radius;
        if (!outside)
            continue;
        // dx = cos(phi) r + shiftX and dy = sin(phi) r - shiftY, rounded to
        // doubles; the point is (cx + dx, cy - dy).
        const int x = Coordinate(cx, +1, w.cosPhi[i], r, w.shiftX, w.shiftXd);
        const int y = Coordinate(cy, -1, w.sinPhi[i], r, -w.shiftY, -w.shiftYd);
        if (!started) {
            canvas.MoveTo(x, y);
            started = true;
        }
        canvas.LineTo(x, y);
    }
}

}  // namespace

void DrawStreamlines(TBitmap& bitmap, int cx, int cy, TColor colour, float count, int width,
                     const FlowState& flow, const std::function<int()>& density)
{
    TCanvas& canvas = bitmap.Canvas();
    canvas.Pen.Color = colour;
    canvas.Pen.Width = width;
    canvas.Pen.Style = PenStyle::Dot;

    // Stepping down by one while n > 1 draws exactly the members N .. 2 for a
    // whole N, and ends for every other N too (0, negative, fractional, NaN).
    double n = count;
    if (!(n > 1))
        return;
    Walk walk;
    Prepare(walk, flow, density());
    n = FirstMemberReachingOut(walk, n, flow.Radius);
    for (; n > 1; n -= 1) {
        if (n - 1 == n)  // beyond 2^53 stepping by one no longer changes n
            break;
        if (WhollyInside(walk, n, flow.Radius))
            continue;
        std::array<double, kPoints> radii;
        MemberRadii(walk, n, radii);
        WalkCircle(canvas, walk, cx, cy, radii, +1, flow.Radius);
        WalkCircle(canvas, walk, cx, cy, radii, -1, flow.Radius);
    }
}

}  // namespace render
