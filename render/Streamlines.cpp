#include "render/Streamlines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <type_traits>

#include "platform/CpuFeatures.h"
#include "platform/Extended.h"
#include "render/DrawingMath.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

// The extended type's functions are found by their argument, the others here.
using std::fabs;
using std::floor;
using std::isnan;

using platform::TCanvas;
using platform::UsableCpuFeatures;

namespace render {

using platform::Extended;

namespace {

constexpr int kPoints = 180;

// 1e-12 in the extended format, as the literal 1e-12L reads on x87.
Extended Trillionth()
{
    static const Extended value = platform::ExtendedOf(0x3FD7, 0x8CBCCC096F5088CCULL);
    return value;
}

// sin(i degrees) for the whole degrees of one walk; these never change.
const std::array<double, kPoints>& SineOfDegree()
{
    static const std::array<double, kPoints> table = [] {
        std::array<double, kPoints> t{};
        for (int i = 0; i < kPoints; ++i)
            t[i] = std::sin(DegreesToRadians(static_cast<Extended>(i)));
        return t;
    }();
    return table;
}

// Everything of a call that does not depend on the member or the sign, computed
// with exactly the operations of the per-point formula so the pixels are the same.
struct Walk {
    std::array<Extended, kPoints> strength;  // sin(i) * D * Radius * (Accel*Time + Speed)
    // Each strength as the sum of its double nearest and the rest, exactly.
    std::array<double, kPoints> strengthHigh, strengthLow;
    std::array<double, kPoints> cosPhi, sinPhi;  // of (i - Heading) in radians
    Extended shiftX, shiftY;  // displacement of the centre at Time
    double shiftXd, shiftYd;  // the same rounded, for the estimates
    Extended maxStrength;
};

}  // namespace

// The angles follow only the heading and the strengths the speed, the density
// and the radius, none of which changes from tick to tick of a steady motion:
// they are kept from the last walk made with this object and made anew when
// what they come from differs (the heading in its bits, the speed in value and
// sign, a NaN speed always). Only the shift is the time's own.
struct KeptWalk::State {
    Walk walk;
    bool angles = false, strengths = false;
    std::uint64_t heading = 0;
    Extended speed = 0;
    int density = 0, radius = 0;
};

KeptWalk::KeptWalk() : state_(std::make_unique<State>())
{
}
KeptWalk::~KeptWalk() = default;

namespace {

// The walk of a flow at its time, from what the kept one still holds.
const Walk& PreparedWalk(KeptWalk::State& kept, const FlowState& f, int density)
{
    Walk& w = kept.walk;

    std::uint64_t heading = 0;
    static_assert(sizeof heading == sizeof f.Heading);
    std::memcpy(&heading, &f.Heading, sizeof heading);
    if (!kept.angles || heading != kept.heading) {
        for (int i = 0; i < kPoints; ++i) {
            const double phi = DegreesToRadians(static_cast<Extended>(i) - f.Heading);
            w.cosPhi[i] = std::cos(phi);
            w.sinPhi[i] = std::sin(phi);
        }
        kept.heading = heading;
        kept.angles = true;
    }

    const Extended speedNow = static_cast<Extended>(f.Accel) * f.Time + f.Speed;
    if (!kept.strengths || !SameValue(speedNow, kept.speed) || density != kept.density || f.Radius != kept.radius) {
        const auto& sine = SineOfDegree();
        w.maxStrength = 0;
        for (int i = 0; i < kPoints; ++i) {
            w.strength[i] = static_cast<Extended>(sine[i]) * density * f.Radius * speedNow;
            w.strengthHigh[i] = static_cast<double>(w.strength[i]);
            w.strengthLow[i] = static_cast<double>(w.strength[i] - w.strengthHigh[i]);
            const Extended m = fabs(w.strength[i]);
            if (!(m <= w.maxStrength))  // also catches NaN, which then never lets a member be skipped
                w.maxStrength = isnan(m) ? m : std::max(m, w.maxStrength);
        }
        kept.speed = speedNow;
        kept.density = density;
        kept.radius = f.Radius;
        kept.strengths = true;
    }

    w.shiftX = (static_cast<Extended>(f.AccelX) * f.Time + f.SpeedX) * f.Time;
    w.shiftY = (static_cast<Extended>(f.AccelY) * f.Time + f.SpeedY) * f.Time;
    w.shiftXd = static_cast<double>(w.shiftX);
    w.shiftYd = static_cast<double>(w.shiftY);
    return w;
}

// The pixel coordinate trunc(c + side * d) with d = (double)(f * r + shift)
// evaluated in long double, as the formula has it. A double estimate of the
// sum decides whenever it lies further from a whole number than its error can
// reach; only then is the long double formula run, so the result is always
// the formula's, bit for bit. The estimates are made for two neighbouring
// points at a time, in SSE2 where it is there; when either coordinate of a
// point is undecided both are computed by the formula.
int Exact(int c, int side, double f, double r, Extended shift)
{
    const double d = static_cast<double>(f * static_cast<Extended>(r) + shift);
    return Trunc32(c + side * static_cast<Extended>(d));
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
    const double reach = rMax + fabs(shift);
    return 0x1p-50 * (fabs(static_cast<double>(c)) + 3 * reach) * (1 + 0x1p-40) + 0x1p-1000;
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

// A member whose every point lies within the cylinder draws nothing; the test
// keeps a margin for the rounding of r so that it only ever skips such members.
bool WhollyInside(const Walk& w, Extended n, int radius)
{
    if (radius < 0 || isnan(w.maxStrength))
        return false;
    return w.maxStrength / fabs(n) < (static_cast<Extended>(radius) + 1) * (1 - Trillionth());
}

// Steps over the leading members that lie wholly inside the cylinder in one
// go, so that the work does not grow with N. Keeps n's fractional part.
double FirstMemberReachingOut(const Walk& w, double n, int radius)
{
    if (!WhollyInside(w, n, radius))
        return n;
    const Extended bound = w.maxStrength / ((static_cast<Extended>(radius) + 1) * (1 - Trillionth()));
    const Extended skip = floor(static_cast<Extended>(n) - bound) - 1;
    if (skip > 0 && skip < n)
        n -= static_cast<double>(skip);
    return n;
}

// |trunc(r)| > Radius; a double within the 32-bit range truncates alike.
bool Outside(double r, int radius)
{
    return fabs(r) < 2e9 ? std::llabs(static_cast<long long>(r)) > radius : std::llabs(Trunc32(r)) > radius;
}

// The radii of one member's points and which of them lie outside the cylinder.
struct Member {
    // r of every point of circle A; circle B's are their negatives, exactly,
    // since negating the strength and dividing both round symmetrically.
    std::array<double, kPoints> r;
    std::array<bool, kPoints> outsideA, outsideB;
    double rMax;  // at least the largest |r|; NaN when a strength is NaN
};

// The arithmetic of a group of neighbouring points, done together: four at a
// time in AVX2 with FMA where the processor has them, two in SSE2 otherwise,
// one by one elsewhere. Each function also says, a bit per point, where its
// answer is sure; the callers compute the others by the formula.
//
// Quotients: r = (double)(strength / n), the quotient rounded to long double
// and then to double; n > 1. With FMA, q = high / n is rounded once and the
// remainder high - q n is exact, so strength - q n = that + low is within
// 2^-53 of itself. The true quotient lies (strength - q n) / n from q; where
// that is clearly less than half a unit u of q the long double quotient,
// within u / 4096 of the true one, rounds to q, and where clearly between a
// half and one and a half units, to the neighbour on that side. Near a half
// unit, for q a power of two (whose lower neighbour is nearer) and for tiny,
// huge or non-finite values the answer is not sure. Without FMA the long
// double division is as fast as the check would be, and is used.
//
// Estimates: trunc(c + sum) and trunc(c - sum) with sum = f r + shift for the
// two coordinates. The estimate is clamped into the 32-bit range, NaN to the
// lower end, so that the conversion is always defined; beyond the range or
// NaN, w - t is then 1 or more, or NaN, and does not decide.
// The check of the quotient in plain double arithmetic, for where the
// extended type is computed in software and its division is dear: the
// product q n is split exactly into its rounded value and its error (Dekker),
// which makes the remainder high - q n exact as a fused multiply-add does.
// The decision is Avx2::Quotients' own, one lane at a time.
double ProductError(double a, double b, double product)
{
    const auto split = [](double v, double& high, double& low) {
        const double c = 0x1p27 * v + v;
        high = c - (c - v);
        low = v - high;
    };
    double ah, al, bh, bl;
    split(a, ah, al);
    split(b, bh, bl);
    return ((ah * bh - product) + ah * bl + al * bh) + al * bl;
}

bool SureQuotient(double high, double low, double n, double& out)
{
    const double q = high / n;
    const double product = q * n;
    const double rest = ((high - product) - ProductError(q, n, product)) + low;
    std::uint64_t bits;
    std::memcpy(&bits, &q, sizeof bits);
    const std::uint64_t unitBits = (bits & 0x7FF0000000000000) - (std::uint64_t{52} << 52);
    double unit;
    std::memcpy(&unit, &unitBits, sizeof unit);
    const double half = n * unit * 0.5;
    const double distance = std::fabs(rest);
    const bool keep = distance < half * (1 - 0x1p-10);
    const bool step = distance > half * (1 + 0x1p-10) && distance < half * (3 * (1 - 0x1p-10));
    const double size = std::fabs(q);
    const bool normal = size >= 0x1p-900 && size <= 0x1p900;
    const bool powerOfTwo = (bits & 0x000FFFFFFFFFFFFF) == 0;
    out = keep ? q : q + std::copysign(unit, rest);
    return normal && (keep || (!powerOfTwo && step));
}

struct OneByOne {
    static constexpr int kLanes = 2;

    static unsigned Quotients(const Walk& w, int i, Extended n, double* out)
    {
        if constexpr (!platform::kLongDoubleIsX87 || std::is_same_v<Extended, platform::SoftExtended>) {
            unsigned sure = 0;
            const double nd = static_cast<double>(n);
            for (int k = 0; k < kLanes; ++k)
                if (SureQuotient(w.strengthHigh[i + k], w.strengthLow[i + k], nd, out[k]))
                    sure |= 1u << k;
            return sure;
        }
        for (int k = 0; k < kLanes; ++k)
            out[k] = static_cast<double>(w.strength[i + k] / n);
        return (1u << kLanes) - 1;
    }

    static bool EstimateOne(double c, double side, double f, double r, double shift, Margin margin, int& t)
    {
        const double w = c + side * (f * r + shift);
        if (!(fabs(w) < 2e9))
            return false;
        t = static_cast<int>(w);
        const double fraction = fabs(w - t);
        return fraction > margin.error && fraction < margin.rest;
    }

    static unsigned Estimates(const Walk& w, int i, int cx, int cy, const double* r, Margin mx, Margin my, int* x,
                              int* y)
    {
        unsigned sure = 0;
        for (int k = 0; k < kLanes; ++k)
            if (EstimateOne(cx, +1, w.cosPhi[i + k], r[k], w.shiftXd, mx, x[k]) &&
                EstimateOne(cy, -1, w.sinPhi[i + k], r[k], -w.shiftYd, my, y[k]))
                sure |= 1u << k;
        return sure;
    }
};

#if defined(__SSE2__)
struct Sse2 {
    static constexpr int kLanes = 2;

    static unsigned Quotients(const Walk& w, int i, Extended n, double* out)
    {
        return OneByOne::Quotients(w, i, n, out);
    }

    template <bool subtract>
    static __m128i Truncations(double c, const double* f, __m128d r, double shift, Margin margin, __m128d& decides)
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

    static unsigned Estimates(const Walk& w, int i, int cx, int cy, const double* r, Margin mx, Margin my, int* x,
                              int* y)
    {
        const __m128d rs = _mm_loadu_pd(r);
        __m128d sureX, sureY;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(x), Truncations<false>(cx, &w.cosPhi[i], rs, w.shiftXd, mx, sureX));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(y), Truncations<true>(cy, &w.sinPhi[i], rs, -w.shiftYd, my, sureY));
        return static_cast<unsigned>(_mm_movemask_pd(_mm_and_pd(sureX, sureY)));
    }
};
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#define CYLFLOW_AVX2 __attribute__((target("avx2,fma")))
struct Avx2 {
    static constexpr int kLanes = 4;

    CYLFLOW_AVX2 static unsigned Quotients(const Walk& w, int i, Extended n, double* out)
    {
        const __m256d h = _mm256_loadu_pd(&w.strengthHigh[i]);
        const __m256d nn = _mm256_set1_pd(static_cast<double>(n));
        const __m256d q = _mm256_div_pd(h, nn);
        const __m256d rest = _mm256_add_pd(_mm256_fnmadd_pd(q, nn, h), _mm256_loadu_pd(&w.strengthLow[i]));
        const __m256i bits = _mm256_castpd_si256(q);
        const __m256i exponent = _mm256_and_si256(bits, _mm256_set1_epi64x(0x7FF0000000000000));
        const __m256d unit =
            _mm256_castsi256_pd(_mm256_sub_epi64(exponent, _mm256_set1_epi64x(std::int64_t{52} << 52)));
        const __m256d abs = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF));
        const __m256d half = _mm256_mul_pd(_mm256_mul_pd(nn, unit), _mm256_set1_pd(0.5));
        const __m256d distance = _mm256_and_pd(rest, abs);
        const __m256d keep = _mm256_cmp_pd(distance, _mm256_mul_pd(half, _mm256_set1_pd(1 - 0x1p-10)), _CMP_LT_OQ);
        const __m256d step =
            _mm256_and_pd(_mm256_cmp_pd(distance, _mm256_mul_pd(half, _mm256_set1_pd(1 + 0x1p-10)), _CMP_GT_OQ),
                          _mm256_cmp_pd(distance, _mm256_mul_pd(half, _mm256_set1_pd(3 * (1 - 0x1p-10))), _CMP_LT_OQ));
        const __m256d size = _mm256_and_pd(q, abs);
        const __m256d normal = _mm256_and_pd(_mm256_cmp_pd(size, _mm256_set1_pd(0x1p-900), _CMP_GE_OQ),
                                             _mm256_cmp_pd(size, _mm256_set1_pd(0x1p900), _CMP_LE_OQ));
        const __m256d powerOfTwo = _mm256_castsi256_pd(
            _mm256_cmpeq_epi64(_mm256_and_si256(bits, _mm256_set1_epi64x(0x000FFFFFFFFFFFFF)), _mm256_setzero_si256()));
        const __m256d sure = _mm256_and_pd(normal, _mm256_or_pd(keep, _mm256_andnot_pd(powerOfTwo, step)));
        const __m256d sign = _mm256_and_pd(rest, _mm256_castsi256_pd(_mm256_set1_epi64x(std::int64_t{1} << 63)));
        _mm256_storeu_pd(out, _mm256_add_pd(q, _mm256_andnot_pd(keep, _mm256_or_pd(unit, sign))));
        return static_cast<unsigned>(_mm256_movemask_pd(sure));
    }

    CYLFLOW_AVX2 static __m256d Decides(__m256d w, __m128i t, Margin margin)
    {
        const __m256d fraction = _mm256_and_pd(_mm256_sub_pd(w, _mm256_cvtepi32_pd(t)),
                                               _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF)));
        return _mm256_and_pd(_mm256_cmp_pd(fraction, _mm256_set1_pd(margin.error), _CMP_GT_OQ),
                             _mm256_cmp_pd(fraction, _mm256_set1_pd(margin.rest), _CMP_LT_OQ));
    }

    CYLFLOW_AVX2 static __m128i Truncate(__m256d w)
    {
        return _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_max_pd(w, _mm256_set1_pd(-2e9)), _mm256_set1_pd(2e9)));
    }

    CYLFLOW_AVX2 static unsigned Estimates(const Walk& w, int i, int cx, int cy, const double* r, Margin mx, Margin my,
                                           int* x, int* y)
    {
        const __m256d rs = _mm256_loadu_pd(r);
        const __m256d wx =
            _mm256_add_pd(_mm256_set1_pd(cx),
                          _mm256_add_pd(_mm256_mul_pd(_mm256_loadu_pd(&w.cosPhi[i]), rs), _mm256_set1_pd(w.shiftXd)));
        const __m256d wy =
            _mm256_sub_pd(_mm256_set1_pd(cy),
                          _mm256_add_pd(_mm256_mul_pd(_mm256_loadu_pd(&w.sinPhi[i]), rs), _mm256_set1_pd(-w.shiftYd)));
        const __m128i tx = Truncate(wx), ty = Truncate(wy);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(x), tx);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(y), ty);
        return static_cast<unsigned>(_mm256_movemask_pd(_mm256_and_pd(Decides(wx, tx, mx), Decides(wy, ty, my))));
    }
};
#endif

// The radii of member n, the lanes' quotients checked by the formula where
// they are not sure, and which points lie outside the cylinder.
template <class Lanes>
[[gnu::always_inline]] inline void MemberRadii(const Walk& w, Extended n, int radius, Member& m)
{
    static_assert(kPoints % Lanes::kLanes == 0);
    // Each |r| is |strength| / |n| rounded twice, by less than 2^-52 of it.
    m.rMax = static_cast<double>(w.maxStrength / fabs(n) * (1 + Extended(0x1p-50)));
    for (int i = 0; i < kPoints; i += Lanes::kLanes) {
        const unsigned sure = Lanes::Quotients(w, i, n, &m.r[i]);
        for (int k = 0; k < Lanes::kLanes; ++k)
            if (!(sure & (1u << k)))
                m.r[i + k] = static_cast<double>(w.strength[i + k] / n);
    }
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
            m.outsideA[i] = m.outsideB[i] = fabs(m.r[i]) >= threshold;
    } else {
        for (int i = 0; i < kPoints; ++i) {
            m.outsideA[i] = Outside(m.r[i], radius);
            m.outsideB[i] = Outside(-m.r[i], radius);
        }
    }
}

template <class Lanes>
[[gnu::always_inline]] inline void WalkCircle(TCanvas& canvas, const Walk& w, int cx, int cy, const Member& m, int sign)
{
    constexpr int L = Lanes::kLanes;
    const std::array<bool, kPoints>& outside = sign > 0 ? m.outsideA : m.outsideB;
    const Margin mx = MarginOf(EstimateError(cx, m.rMax, w.shiftXd));
    const Margin my = MarginOf(EstimateError(cy, m.rMax, w.shiftYd));
    bool started = false;
    for (int i = 0; i < kPoints; i += L) {
        bool any = false;
        for (int k = 0; k < L; ++k)
            any |= outside[i + k];
        if (!any)
            continue;
        double r[L];
        for (int k = 0; k < L; ++k)
            r[k] = sign * m.r[i + k];
        // dx = cos(phi) r + shiftX and dy = sin(phi) r - shiftY, rounded to
        // doubles; the point is (cx + dx, cy - dy).
        int x[L], y[L];
        const unsigned sure = Lanes::Estimates(w, i, cx, cy, r, mx, my, x, y);
        for (int k = 0; k < L; ++k) {
            if (!outside[i + k])
                continue;
            if (!(sure & (1u << k))) {
                x[k] = Exact(cx, +1, w.cosPhi[i + k], r[k], w.shiftX);
                y[k] = Exact(cy, -1, w.sinPhi[i + k], r[k], -w.shiftY);
            }
            if (!started) {
                canvas.MoveTo(x[k], y[k]);
                started = true;
            }
            canvas.LineTo(x[k], y[k]);
        }
    }
}

// Members n, n - 1, ... while n > 1: both circles of each that reaches out
// of the cylinder.
template <class Lanes>
[[gnu::always_inline]] inline void DrawMembers(TCanvas& canvas, const Walk& walk, int cx, int cy, double n, int radius)
{
    for (; n > 1; n -= 1) {
        if (n - 1 == n)  // beyond 2^53 stepping by one no longer changes n
            break;
        if (WhollyInside(walk, n, radius))
            continue;
        Member member;
        MemberRadii<Lanes>(walk, n, radius, member);
        WalkCircle<Lanes>(canvas, walk, cx, cy, member, +1);
        WalkCircle<Lanes>(canvas, walk, cx, cy, member, -1);
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
CYLFLOW_AVX2 void DrawMembersAvx2(TCanvas& canvas, const Walk& walk, int cx, int cy, double n, int radius)
{
    DrawMembers<Avx2>(canvas, walk, cx, cy, n, radius);
}
#endif

void DrawMembersDefault(TCanvas& canvas, const Walk& walk, int cx, int cy, double n, int radius)
{
#if defined(__SSE2__)
    DrawMembers<Sse2>(canvas, walk, cx, cy, n, radius);
#else
    DrawMembers<OneByOne>(canvas, walk, cx, cy, n, radius);
#endif
}

}  // namespace

void DrawStreamlines(KeptWalk& kept, platform::TBitmap& bitmap, int cx, int cy, platform::TColor colour, float count,
                     int width, const FlowState& flow, const std::function<int()>& density)
{
    TCanvas& canvas = bitmap.Canvas();
    canvas.Pen.Color = colour;
    canvas.Pen.Width = width;
    canvas.Pen.Style = platform::PenStyle::Dot;

    // Stepping down by one while n > 1 draws exactly the members N .. 2 for a
    // whole N, and ends for every other N too (0, negative, fractional, NaN).
    double n = count;
    if (!(n > 1))
        return;
    const Walk& walk = PreparedWalk(*kept.state_, flow, density());
    n = FirstMemberReachingOut(walk, n, flow.Radius);
    // Only the canvas runs from here on, thousands of lines of it.
    const TCanvas::Exclusive exclusive(canvas);
#if defined(__x86_64__) && defined(__GNUC__)
    if (UsableCpuFeatures().avx2 && UsableCpuFeatures().fma) {
        DrawMembersAvx2(canvas, walk, cx, cy, n, flow.Radius);
        return;
    }
#endif
    DrawMembersDefault(canvas, walk, cx, cy, n, flow.Radius);
}

void DrawStreamlines(platform::TBitmap& bitmap, int cx, int cy, platform::TColor colour, float count, int width,
                     const FlowState& flow, const std::function<int()>& density)
{
    KeptWalk fresh;
    DrawStreamlines(fresh, bitmap, cx, cy, colour, count, width, flow, density);
}

}  // namespace render
