#include "Streamlines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "DrawingMath.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
// the formula's, bit for bit. The estimates are made for two neighbouring
// points at a time, in SSE2 where it is there; when either coordinate of a
// point is undecided both are computed by the formula.
int Exact(int c, int side, double f, double r, long double shift)
{
    const double d = static_cast<double>(f * static_cast<long double>(r) + shift);
    return Trunc32(c + side * static_cast<long double>(d));
}

// How far an estimate of one circle may lie from the formula's sum. With
// |f| <= 1 and |r| <= rMax the values involved are at most |a| <= rMax,
// |sum| <= rMax + |shift| and |c + sum| <= |c| + rMax + |shift| (each but a
// rounding larger); the estimate and the formula each round a few times, by at
// most half a unit in the last place of those, and 2^-50 of their total covers
// all of it with room to spare. Infinite or NaN for a circle of such radii,
// which then never decides.
double EstimateError(int c, double rMax, double shift)
{
    const double reach = rMax + std::fabs(shift);
    return 0x1p-50 * (std::fabs(static_cast<double>(c)) + 3 * reach) * (1 + 0x1p-40) + 0x1p-1000;
}

// The estimate w of c + sum decides when its distance to the whole numbers
// on either side is more than the error e: with t = trunc(w), when
// e < |w - t| < 1 - e (w - t is exact). The bounds of one circle.
struct Margin {
    double error, rest;  // rest is at most 1 - error
};

Margin MarginOf(double error)
{
    // 1 - error, rounded down by at least the rounding of the subtraction.
    return {error, 1 - std::max(error, 0x1p-50) * 2};
}

// Estimated truncations of two points, and whether each decides.
struct Estimate2 {
    int x[2], y[2];
    bool sure[2];  // both coordinates decided
};

#if defined(__SSE2__)
// trunc(c + sum), or trunc(c - sum) when subtracting, with sum = f r + shift,
// and a lane of all ones where it decides. The estimate is clamped into the
// 32-bit range, NaN to the lower end, so that the conversion is always
// defined; beyond the range or NaN, w - t is then 1 or more, or NaN.
template <bool subtract>
inline __m128i EstimateLanes(double c, const double* f, __m128d r, double shift, Margin margin, __m128d& decides)
{
    const __m128d sum = _mm_add_pd(_mm_mul_pd(_mm_loadu_pd(f), r), _mm_set1_pd(shift));
    const __m128d w = subtract ? _mm_sub_pd(_mm_set1_pd(c), sum) : _mm_add_pd(_mm_set1_pd(c), sum);
    const __m128d v = _mm_min_pd(_mm_max_pd(w, _mm_set1_pd(-2e9)), _mm_set1_pd(2e9));
    const __m128i t = _mm_cvttpd_epi32(v);
    const __m128d fraction =
        _mm_and_pd(_mm_sub_pd(w, _mm_cvtepi32_pd(t)), _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF)));
    decides = _mm_and_pd(_mm_cmpgt_pd(fraction, _mm_set1_pd(margin.error)),
                         _mm_cmplt_pd(fraction, _mm_set1_pd(margin.rest)));
    return t;
}

inline Estimate2 EstimatePair(const Walk& w, int i, int cx, int cy, const double* r, Margin mx, Margin my)
{
    const __m128d rs = _mm_loadu_pd(r);
    __m128d sureX, sureY;
    const __m128i x = EstimateLanes<false>(cx, &w.cosPhi[i], rs, w.shiftXd, mx, sureX);
    const __m128i y = EstimateLanes<true>(cy, &w.sinPhi[i], rs, -w.shiftYd, my, sureY);
    const int bits = _mm_movemask_pd(_mm_and_pd(sureX, sureY));
    Estimate2 e;
    alignas(16) int xy[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(xy), _mm_unpacklo_epi32(x, y));
    e.x[0] = xy[0];
    e.y[0] = xy[1];
    e.x[1] = xy[2];
    e.y[1] = xy[3];
    e.sure[0] = (bits & 1) != 0;
    e.sure[1] = (bits & 2) != 0;
    return e;
}
#else
inline bool EstimateOne(double c, double side, double f, double r, double shift, Margin margin, int& t)
{
    const double w = c + side * (f * r + shift);
    if (!(std::fabs(w) < 2e9))
        return false;
    t = static_cast<int>(w);
    const double fraction = std::fabs(w - t);
    return fraction > margin.error && fraction < margin.rest;
}

inline Estimate2 EstimatePair(const Walk& w, int i, int cx, int cy, const double* r, Margin mx, Margin my)
{
    Estimate2 e{};
    for (int k = 0; k < 2; ++k)
        e.sure[k] = EstimateOne(cx, +1, w.cosPhi[i + k], r[k], w.shiftXd, mx, e.x[k]) &
                    EstimateOne(cy, -1, w.sinPhi[i + k], r[k], -w.shiftYd, my, e.y[k]);
    return e;
}
#endif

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

// |trunc(r)| > Radius; a double within the 32-bit range truncates alike.
bool Outside(double r, int radius)
{
    return std::fabs(r) < 2e9 ? std::llabs(static_cast<long long>(r)) > radius : std::llabs(Trunc32(r)) > radius;
}

// The radii of one member's points and which of them lie outside the cylinder.
struct Member {
    // r of every point of circle A; circle B's are their negatives, exactly,
    // since negating the strength and dividing both round symmetrically.
    std::array<double, kPoints> r;
    std::array<bool, kPoints> outsideA, outsideB;
    double rMax;  // at least the largest |r|; NaN when a strength is NaN
};

void MemberRadii(const Walk& w, long double n, int radius, Member& m)
{
    // Each |r| is |strength| / |n| rounded twice, by less than 2^-52 of it.
    m.rMax = static_cast<double>(w.maxStrength / std::fabs(n) * (1 + 0x1p-50L));
    for (int i = 0; i < kPoints; ++i)
        m.r[i] = static_cast<double>(w.strength[i] / n);
    // For a radius of 0 up to below the 32-bit limit, |trunc(r)| > Radius is
    // |r| >= Radius + 1 on both circles (NaN: neither); a negative radius has
    // every point outside; only a radius near the limit meets the saturation
    // of trunc, which is not symmetric.
    if (radius < 0) {
        m.outsideA.fill(true);
        m.outsideB.fill(true);
    } else if (radius < 2000000000) {
        const double threshold = static_cast<double>(radius) + 1;
        for (int i = 0; i < kPoints; ++i)
            m.outsideA[i] = m.outsideB[i] = std::fabs(m.r[i]) >= threshold;
    } else {
        for (int i = 0; i < kPoints; ++i) {
            m.outsideA[i] = Outside(m.r[i], radius);
            m.outsideB[i] = Outside(-m.r[i], radius);
        }
    }
}

void WalkCircle(TCanvas& canvas, const Walk& w, int cx, int cy, const Member& m, int sign)
{
    static_assert(kPoints % 2 == 0);
    const std::array<bool, kPoints>& outside = sign > 0 ? m.outsideA : m.outsideB;
    const Margin mx = MarginOf(EstimateError(cx, m.rMax, w.shiftXd));
    const Margin my = MarginOf(EstimateError(cy, m.rMax, w.shiftYd));
    bool started = false;
    for (int i = 0; i < kPoints; i += 2) {
        if (!outside[i] && !outside[i + 1])
            continue;
        const double r[2] = {sign * m.r[i], sign * m.r[i + 1]};
        // dx = cos(phi) r + shiftX and dy = sin(phi) r - shiftY, rounded to
        // doubles; the point is (cx + dx, cy - dy).
        const Estimate2 e = EstimatePair(w, i, cx, cy, r, mx, my);
        for (int k = 0; k < 2; ++k) {
            if (!outside[i + k])
                continue;
            int x = e.x[k], y = e.y[k];
            if (!e.sure[k]) {
                x = Exact(cx, +1, w.cosPhi[i + k], r[k], w.shiftX);
                y = Exact(cy, -1, w.sinPhi[i + k], r[k], -w.shiftY);
            }
            if (!started) {
                canvas.MoveTo(x, y);
                started = true;
            }
            canvas.LineTo(x, y);
        }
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
        Member member;
        MemberRadii(walk, n, flow.Radius, member);
        WalkCircle(canvas, walk, cx, cy, member, +1);
        WalkCircle(canvas, walk, cx, cy, member, -1);
    }
}
