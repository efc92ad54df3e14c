#include "Streamlines.h"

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
// points at a time, in SSE2 where it is there.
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

constexpr double kEstimateRange = 2e9;

// Estimated truncations of two points, and whether each decides.
struct Estimate2 {
    int t[2];
    bool sure[2];
};

#if defined(__SSE2__)
// trunc(c + sum), or trunc(c - sum) when subtracting, with sum = f r + shift.
template <bool subtract>
inline Estimate2 EstimatePair(double c, const double* f, __m128d r, double shift, double error)
{
    const __m128d abs = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d e = _mm_set1_pd(error);
    const __m128d sum = _mm_add_pd(_mm_mul_pd(_mm_loadu_pd(f), r), _mm_set1_pd(shift));
    const __m128d w = subtract ? _mm_sub_pd(_mm_set1_pd(c), sum) : _mm_add_pd(_mm_set1_pd(c), sum);
    const __m128d inRange = _mm_cmplt_pd(_mm_and_pd(w, abs), _mm_set1_pd(kEstimateRange));  // false for NaN
    // Clamped, NaN to the lower end, so that the conversion is always defined.
    const __m128d v = _mm_min_pd(_mm_max_pd(w, _mm_set1_pd(-kEstimateRange)), _mm_set1_pd(kEstimateRange));
    const __m128i t = _mm_cvttpd_epi32(v);
    const __m128d truncated = _mm_cvtepi32_pd(t);
    const __m128d below = _mm_sub_pd(truncated, _mm_and_pd(_mm_cmpgt_pd(truncated, v), one));
    const __m128d decides = _mm_and_pd(
        inRange, _mm_and_pd(_mm_cmpgt_pd(_mm_sub_pd(v, below), e), _mm_cmpgt_pd(_mm_sub_pd(_mm_add_pd(below, one), v), e)));
    const int bits = _mm_movemask_pd(decides);
    return {{_mm_cvtsi128_si32(t), _mm_cvtsi128_si32(_mm_srli_si128(t, 4))}, {(bits & 1) != 0, (bits & 2) != 0}};
}
#else
template <bool subtract>
inline Estimate2 EstimatePair(double c, const double* f, const double* r, double shift, double error)
{
    Estimate2 e{};
    for (int k = 0; k < 2; ++k) {
        const double sum = f[k] * r[k] + shift;
        const double w = subtract ? c - sum : c + sum;
        if (!(std::fabs(w) < kEstimateRange))
            continue;
        e.t[k] = static_cast<int>(w);
        const double t = e.t[k];
        const double below = t > w ? t - 1 : t;
        e.sure[k] = w - below > error && below + 1 - w > error;
    }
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
    const double errorX = EstimateError(cx, m.rMax, w.shiftXd);
    const double errorY = EstimateError(cy, m.rMax, w.shiftYd);
    bool started = false;
    for (int i = 0; i < kPoints; i += 2) {
        if (!outside[i] && !outside[i + 1])
            continue;
        const double r[2] = {sign * m.r[i], sign * m.r[i + 1]};
        // dx = cos(phi) r + shiftX and dy = sin(phi) r - shiftY, rounded to
        // doubles; the point is (cx + dx, cy - dy).
#if defined(__SSE2__)
        const __m128d rs = _mm_loadu_pd(r);
#else
        const double* rs = r;
#endif
        const Estimate2 x = EstimatePair<false>(cx, &w.cosPhi[i], rs, w.shiftXd, errorX);
        const Estimate2 y = EstimatePair<true>(cy, &w.sinPhi[i], rs, -w.shiftYd, errorY);
        for (int k = 0; k < 2; ++k) {
            if (!outside[i + k])
                continue;
            const int px = x.sure[k] ? x.t[k] : Exact(cx, +1, w.cosPhi[i + k], r[k], w.shiftX);
            const int py = y.sure[k] ? y.t[k] : Exact(cy, -1, w.sinPhi[i + k], r[k], -w.shiftY);
            if (!started) {
                canvas.MoveTo(px, py);
                started = true;
            }
            canvas.LineTo(px, py);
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
