#include "platform/TCanvas.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "platform/CpuFeatures.h"
#include "platform/Extended.h"
#include "platform/LineSteps.h"
#include "platform/TBitmap.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

// The extended type's functions are found by their argument, the others here.
using std::fabs;
using std::floor;
using std::sqrt;

namespace platform {

namespace {

using i64 = std::int64_t;
using i128 = __int128;

// Colours are compared without the alpha byte, which Format_RGB32 leaves
// undefined in principle.
constexpr std::uint32_t kRgbMask = 0x00FFFFFFu;

constexpr int kDotOn = 3;
constexpr int kDotPeriod = 6;

struct Span {
    i64 lo;
    i64 hi;
};

std::optional<Span> Intersect(std::optional<Span> a, std::optional<Span> b)
{
    if (!a || !b)
        return std::nullopt;
    const Span s{std::max(a->lo, b->lo), std::min(a->hi, b->hi)};
    if (s.lo > s.hi)
        return std::nullopt;
    return s;
}

// The rectangle [x1, x2) x [y1, y2) with x2 > x1 and y2 > y1 and the ellipse
// inscribed in it. A pixel belongs to the ellipse when its centre lies inside
// or on it. The test works in doubled coordinates, where the pixel centre is
// u = 2px + 1 - (x1 + x2) from the ellipse centre and the semi-axes are the
// rectangle's width and height.
struct Oval {
    i64 x1, y1, x2, y2;

    bool Valid() const { return x2 > x1 && y2 > y1; }

    // The pixels of row py inside the ellipse.
    std::optional<Span> Row(i64 py) const
    {
        const i64 height = y2 - y1;
        const i64 width = x2 - x1;
        const i64 v = 2 * py + 1 - (y1 + y2);
        if (v < -height || v > height)
            return std::nullopt;
        const i128 rest = static_cast<i128>(height - v) * (height + v);
        // |u| may reach a where a is the largest whole number with
        // a^2 h^2 <= w^2 rest. Exact in 128 bits up to sides of 2^31, which
        // covers every ellipse that can meet an image; beyond, long double.
        i64 reach;
        if (width <= (i64{1} << 31) && height <= (i64{1} << 31)) {
            const i128 bound = static_cast<i128>(width) * width * rest;
            const i128 h2 = static_cast<i128>(height) * height;
            reach = static_cast<i64>(sqrt(static_cast<Extended>(bound)) / static_cast<Extended>(height));
            while (reach > 0 && static_cast<i128>(reach) * reach * h2 > bound)
                --reach;
            while (static_cast<i128>(reach + 1) * (reach + 1) * h2 <= bound)
                ++reach;
        } else {
            reach = static_cast<i64>(static_cast<Extended>(width) * sqrt(static_cast<Extended>(rest)) /
                                     static_cast<Extended>(height));
        }
        const i64 centre = x1 + x2 - 1;
        const i64 lo = static_cast<i64>(CeilDiv(centre - reach, 2));
        const i64 hi = static_cast<i64>(FloorDiv(centre + reach, 2));
        if (lo > hi)
            return std::nullopt;
        return Span{lo, hi};
    }
};

}  // namespace

TCanvas::TCanvas(TBitmap& target) : bitmap_(target), drawn_(target.drawn_) {}

// The pixels stay where they are until the owning bitmap tells otherwise.
bool TCanvas::Ready()
{
    if (pixels_.bits)
        return true;
    if (bitmap_.pixels_.empty())
        return false;
    pixels_ = {bitmap_.pixels_.data(), bitmap_.width_, bitmap_.width_, bitmap_.height_};
    return true;
}

void TCanvas::Drawn(i64 x1, i64 y1, i64 x2, i64 y2)
{
    x1 = std::max<i64>(x1, 0);
    y1 = std::max<i64>(y1, 0);
    x2 = std::min<i64>(x2, pixels_.width - 1);
    y2 = std::min<i64>(y2, pixels_.height - 1);
    if (x1 <= x2 && y1 <= y2)
        drawn_.Add(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2), static_cast<int>(y2));
}

void TCanvas::PixelsMoved()
{
    pixels_ = {};
}

void TCanvas::PaintSpan(const Pixels& px, i64 y, i64 x1, i64 x2, std::uint32_t colour)
{
    x1 = std::max<i64>(x1, 0);
    x2 = std::min<i64>(x2, px.width - 1);
    if (x1 > x2 || y < 0 || y >= px.height)
        return;
    std::uint32_t* row = px.bits + y * px.stride;
    std::fill(row + x1, row + x2 + 1, colour);
}

void TCanvas::Stamp(const Pixels& px, i64 x, i64 y, int width, std::uint32_t colour)
{
    if (width <= 1) {
        if (x >= 0 && x < px.width && y >= 0 && y < px.height)
            px.bits[y * px.stride + x] = colour;
        return;
    }
    const i64 before = (width - 1) / 2;
    const i64 after = width / 2;
    const i64 top = std::max<i64>(y - before, 0);
    const i64 bottom = std::min<i64>(y + after, px.height - 1);
    for (i64 row = top; row <= bottom; ++row)
        PaintSpan(px, row, x - before, x + after, colour);
}

void TCanvas::MoveTo(int x, int y)
{
    penX_ = x;
    penY_ = y;
    dotPhase_ = 0;
}

// The pen and brush are public and may change between any two lines; the
// pixels made of them are kept as long as they stay the same.
inline const TCanvas::LineColours& TCanvas::Colours()
{
    if (!colours_.made || Pen.Color != colours_.penColour || Brush.Color != colours_.brushColour ||
        Pen.Style != colours_.style) {
        colours_.made = true;
        colours_.penColour = Pen.Color;
        colours_.brushColour = Brush.Color;
        colours_.style = Pen.Style;
        colours_.pen = ToPixel(Pen.Color);
        colours_.gapBits = Pen.Style == PenStyle::Dot ? colours_.pen ^ ToPixel(Brush.Color) : 0;
    }
    return colours_;
}

// The line of a one-pixel pen from (x0, y0) by (dx, dy), both ends inside
// the pixels fetched: no clipping and no bounds checks. The pixels are those
// of the general case below, stepped along by the same error term, without
// branches: the segments of the streamline family are a pixel or two long,
// and their steps and dots follow no pattern a predictor could learn.
inline void TCanvas::PaintInside(i64 x0, i64 y0, i64 dx, i64 dy)
{
    const Pixels& px = pixels_;
    drawn_.Add(static_cast<int>(std::min(x0, x0 + dx)), static_cast<int>(std::min(y0, y0 + dy)),
               static_cast<int>(std::max(x0, x0 + dx)), static_cast<int>(std::max(y0, y0 + dy)));
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const i64 n = xMajor ? std::llabs(dx) : std::llabs(dy);
    const i64 m = xMajor ? std::llabs(dy) : std::llabs(dx);
    const i64 stepX = dx < 0 ? -1 : 1;
    const i64 stepY = dy < 0 ? -px.stride : px.stride;
    const i64 stepMajor = xMajor ? stepX : stepY;
    const i64 stepMinor = xMajor ? stepY : stepX;
    std::uint32_t* p = px.bits + y0 * px.stride + x0;
    const LineColours& colours = Colours();
    const std::uint32_t pen = colours.pen;
    const std::uint32_t gapBits = colours.gapBits;
    i64 dot = dotPhase_;
    i64 error = n - 2 * n;  // the error term less 2n: negative until the minor step
    for (i64 k = 0; k < n; ++k) {
        *p = pen ^ (gapBits & -static_cast<std::uint32_t>(dot >= kDotOn));
        dot = (dot + 1) & -static_cast<i64>(dot != kDotPeriod - 1);
        error += 2 * m;
        const i64 minor = ~(error >> 63);  // all ones once the term reaches 2n
        error -= 2 * n & minor;
        p += stepMajor + (stepMinor & minor);
    }
    dotPhase_ = dot;
}

// The line's pixels are, for k = 0 .. n-1 with n the length along the major
// axis, major = start + k and minor = start + floor((2k|dminor| + n) / 2n),
// each signed by the direction. The minor offset never decreases with k, so
// the k whose pixels (grown by the pen) touch the image form one interval,
// found in exact integer arithmetic before any pixel is visited.
void TCanvas::LineTo(int x, int y)
{
    const i64 x0 = penX_;
    const i64 y0 = penY_;
    penX_ = x;
    penY_ = y;
    const i64 dx = x - x0;
    const i64 dy = y - y0;
    if (dx == 0 && dy == 0)
        return;

    // The common case first, with nothing computed that it does not need: a
    // one-pixel pen, both ends inside pixels that are ours already.
    const Pixels& px = pixels_;
    if (Pen.Width <= 1 && px.bits && static_cast<std::uint64_t>(x0) < static_cast<std::uint64_t>(px.width) &&
        static_cast<std::uint64_t>(x) < static_cast<std::uint64_t>(px.width) &&
        static_cast<std::uint64_t>(y0) < static_cast<std::uint64_t>(px.height) &&
        static_cast<std::uint64_t>(y) < static_cast<std::uint64_t>(px.height)) {
        PaintInside(x0, y0, dx, dy);
        return;
    }
    PaintClipped(x0, y0, dx, dy);
}

// Kept out of LineTo so that its common case above needs no large frame.
__attribute__((noinline)) void TCanvas::PaintClipped(i64 x0, i64 y0, i64 dx, i64 dy)
{
    const LineWalk w = Walk(x0, y0, dx, dy);
    const i64 phase = dotPhase_;
    dotPhase_ = (dotPhase_ + w.n) % kDotPeriod;
    if (!Ready())
        return;

    const Pixels& px = pixels_;
    const int width = std::max(Pen.Width, 1);
    i64 first = 0, last = 0;
    if (!VisibleSteps(w, (width - 1) / 2, width / 2, w.xMajor ? px.width : px.height,
                      w.xMajor ? px.height : px.width, first, last))
        return;

    const std::uint32_t pen = ToPixel(Pen.Color);
    const std::uint32_t gap = ToPixel(Brush.Color);
    const bool dotted = Pen.Style == PenStyle::Dot;
    const i128 numerator = 2 * i128(first) * w.m + w.n;
    i64 offset = static_cast<i64>(numerator / (2 * i128(w.n)));
    {
        // The first and the last visible pixel, grown by the pen; the minor
        // offset only grows along the line.
        const i64 lastOffset = static_cast<i64>((2 * i128(last) * w.m + w.n) / (2 * i128(w.n)));
        const i64 majorA = w.major0 + w.majorSign * first, majorB = w.major0 + w.majorSign * last;
        const i64 minorA = w.minor0 + w.minorSign * offset, minorB = w.minor0 + w.minorSign * lastOffset;
        const i64 before = (width - 1) / 2, after = width / 2;
        const i64 majorLo = std::min(majorA, majorB) - before, majorHi = std::max(majorA, majorB) + after;
        const i64 minorLo = std::min(minorA, minorB) - before, minorHi = std::max(minorA, minorB) + after;
        if (w.xMajor)
            Drawn(majorLo, minorLo, majorHi, minorHi);
        else
            Drawn(minorLo, majorLo, minorHi, majorHi);
    }
    i64 error = static_cast<i64>(numerator % (2 * i128(w.n)));
    const i64 errorStep = 2 * w.m;
    const i64 errorWrap = 2 * w.n;
    for (i64 k = first; k <= last; ++k) {
        const i64 major = w.major0 + w.majorSign * k;
        const i64 minor = w.minor0 + w.minorSign * offset;
        const std::uint32_t colour = !dotted || (phase + k) % kDotPeriod < kDotOn ? pen : gap;
        if (w.xMajor)
            Stamp(px, major, minor, width, colour);
        else
            Stamp(px, minor, major, width, colour);
        error += errorStep;
        if (error >= errorWrap) {
            error -= errorWrap;
            ++offset;
        }
    }
}

// The tiles are marked a band of tile rows at a time, each tile's box grown
// around its bits of the band at once.
void TCanvas::PaintMask(const PixelMask& mask, const MaskHole& hole)
{
    if (!Ready())
        return;
    const Pixels& px = pixels_;
    const std::uint32_t pen = ToPixel(Pen.Color);
    const i64 height = std::min<i64>(px.height, mask.Height());
    const int words = std::min<int>(mask.WordsPerRow(), static_cast<int>((px.width + 63) / 64));
    static_assert(DrawnTiles::kWidth == 32 && PixelMask::kWordBits == 64);
    struct Column {
        std::uint32_t bits = 0;
        i64 top = 0, bottom = 0;
    };
    std::vector<Column> columns(static_cast<std::size_t>(words) * 2);
    for (i64 band = 0; band < height; band += DrawnTiles::kHeight) {
        const i64 bandEnd = std::min<i64>(band + DrawnTiles::kHeight, height);
        for (i64 y = band; y < bandEnd; ++y) {
            const std::uint64_t* bits = mask.Row(static_cast<int>(y));
            std::uint32_t* row = px.bits + y * px.stride;
            // The columns lo..hi of the row that lie in the hole; none when lo > hi.
            i64 lo = 1, hi = 0;
            const double dy = static_cast<double>(y) - hole.y;
            if (hole.radius >= 0 && fabs(dy) <= hole.radius) {
                const double half = sqrt(hole.radius * hole.radius - dy * dy);
                lo = static_cast<i64>(std::max(std::ceil(hole.x - half), -1.0));
                hi = static_cast<i64>(std::min(floor(hole.x + half), static_cast<double>(px.width)));
            }
            for (int i = 0; i < words; ++i) {
                std::uint64_t word = bits[i];
                const i64 x0 = i64{i} * PixelMask::kWordBits;
                if (px.width - x0 < PixelMask::kWordBits)
                    word &= (std::uint64_t{1} << (px.width - x0)) - 1;
                if (lo <= hi && hi >= x0 && lo < x0 + PixelMask::kWordBits) {
                    const i64 from = std::max(lo, x0) - x0, to = std::min(hi, x0 + PixelMask::kWordBits - 1) - x0;
                    const std::uint64_t span = to - from == 63 ? ~std::uint64_t{0}
                                                               : ((std::uint64_t{1} << (to - from + 1)) - 1) << from;
                    word &= ~span;
                }
                if (word == 0)
                    continue;
                for (int half = 0; half < 2; ++half) {
                    const auto part = static_cast<std::uint32_t>(word >> (32 * half));
                    Column& c = columns[static_cast<std::size_t>(2 * i + half)];
                    if (part == 0)
                        continue;
                    if (c.bits == 0)
                        c.top = y;
                    c.bits |= part;
                    c.bottom = y;
                }
                for (; word != 0; word &= word - 1)
                    row[x0 + __builtin_ctzll(word)] = pen;
            }
        }
        for (std::size_t k = 0; k < columns.size(); ++k) {
            Column& c = columns[k];
            if (c.bits == 0)
                continue;
            const int x0 = static_cast<int>(k) * DrawnTiles::kWidth;
            drawn_.Add(x0 + __builtin_ctz(c.bits), static_cast<int>(c.top), x0 + 31 - __builtin_clz(c.bits),
                        static_cast<int>(c.bottom));
            c.bits = 0;
        }
    }
}

// The outline is always solid. A pen of width w grows the ellipse by
// floor((w - 1) / 2) and shrinks it by the rest; the outline is what lies in
// the grown one but not in the interior of the shrunk one. Every 4-neighbour
// of an interior pixel lies in the grown ellipse, so the outline closes.
void TCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    i64 left = x1, right = x2, top = y1, bottom = y2;
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    if (left == right || top == bottom || !Ready())
        return;

    const int width = std::max(Pen.Width, 1);
    const i64 grow = (width - 1) / 2;
    const i64 shrink = (width - 1) - grow;
    const Oval outer{left - grow, top - grow, right + grow, bottom + grow};
    const Oval inner{left + shrink, top + shrink, right - shrink, bottom - shrink};

    const std::uint32_t pen = ToPixel(Pen.Color);
    const std::uint32_t fill = ToPixel(Brush.Color);
    const i64 firstRow = std::max<i64>(outer.y1, 0);
    const i64 lastRow = std::min<i64>(outer.y2 - 1, pixels_.height - 1);
    if (firstRow > lastRow)
        return;
    Drawn(outer.x1, firstRow, outer.x2 - 1, lastRow);
    const Pixels& px = pixels_;
    // Each row needs the spans of its neighbours too; every span is computed once.
    std::optional<Span> outerRows[3] = {outer.Row(firstRow - 1), outer.Row(firstRow), {}};
    std::optional<Span> innerRows[3] = {{}, {}, {}};
    const bool hasInner = inner.Valid();
    if (hasInner) {
        innerRows[0] = inner.Row(firstRow - 1);
        innerRows[1] = inner.Row(firstRow);
    }
    for (i64 py = firstRow; py <= lastRow; ++py) {
        outerRows[2] = outer.Row(py + 1);
        if (hasInner)
            innerRows[2] = inner.Row(py + 1);
        const std::optional<Span>& ring = outerRows[1];
        if (ring) {
            std::optional<Span> hole;
            if (hasInner && innerRows[1]) {
                // The interior of the shrunk ellipse: its pixels whose four
                // neighbours lie in it too.
                hole = Intersect(Intersect(Span{innerRows[1]->lo + 1, innerRows[1]->hi - 1}, innerRows[0]),
                                 innerRows[2]);
                hole = Intersect(hole, Span{ring->lo + 1, ring->hi - 1});
                hole = Intersect(Intersect(hole, outerRows[0]), outerRows[2]);
            }
            if (hole) {
                PaintSpan(px, py, ring->lo, hole->lo - 1, pen);
                PaintSpan(px, py, hole->lo, hole->hi, fill);
                PaintSpan(px, py, hole->hi + 1, ring->hi, pen);
            } else {
                PaintSpan(px, py, ring->lo, ring->hi, pen);
            }
        }
        outerRows[0] = outerRows[1];
        outerRows[1] = outerRows[2];
        innerRows[0] = innerRows[1];
        innerRows[1] = innerRows[2];
    }
}

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
// Fills [x, end) with the fill colour up to the first group of 16 (SSE2) or
// 32 (AVX2) pixels that holds one of the border colour, which is left, with
// any tail shorter than a group, to the caller. Returns where it stopped.
int FillRightSse2(std::uint32_t* row, int x, int end, std::uint32_t border, std::uint32_t fill)
{
    const __m128i rgb = _mm_set1_epi32(static_cast<int>(kRgbMask));
    const __m128i b = _mm_set1_epi32(static_cast<int>(border));
    const __m128i f = _mm_set1_epi32(static_cast<int>(fill));
#define CYLFLOW_HITS(p) _mm_cmpeq_epi32(_mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), rgb), b)
    for (; x + 16 <= end; x += 16) {
        const __m128i any = _mm_or_si128(_mm_or_si128(CYLFLOW_HITS(row + x), CYLFLOW_HITS(row + x + 4)),
                                         _mm_or_si128(CYLFLOW_HITS(row + x + 8), CYLFLOW_HITS(row + x + 12)));
        if (_mm_movemask_epi8(any) != 0)
            break;
        for (int k = 0; k < 16; k += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x + k), f);
    }
#undef CYLFLOW_HITS
    return x;
}

__attribute__((target("avx2"))) int FillRightAvx2(std::uint32_t* row, int x, int end, std::uint32_t border,
                                                 std::uint32_t fill)
{
    const __m256i rgb = _mm256_set1_epi32(static_cast<int>(kRgbMask));
    const __m256i b = _mm256_set1_epi32(static_cast<int>(border));
    const __m256i f = _mm256_set1_epi32(static_cast<int>(fill));
#define CYLFLOW_HITS(p) \
    _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), rgb), b)
    for (; x + 32 <= end; x += 32) {
        const __m256i any = _mm256_or_si256(_mm256_or_si256(CYLFLOW_HITS(row + x), CYLFLOW_HITS(row + x + 8)),
                                            _mm256_or_si256(CYLFLOW_HITS(row + x + 16), CYLFLOW_HITS(row + x + 24)));
        if (!_mm256_testz_si256(any, any))
            break;
        for (int k = 0; k < 32; k += 8)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x + k), f);
    }
#undef CYLFLOW_HITS
    return FillRightSse2(row, x, end, border, fill);
}
#endif

// Where the fill may go: pixels not of the border colour and, when the brush
// differs from the border, not filled yet (a mask of the filled pixels then
// tells them apart). Filled pixels are closed from then on.
class FillRegion {
public:
    FillRegion(std::uint32_t* bits, i64 stride, int width, int height, std::uint32_t border, std::uint32_t fill,
               DrawnTiles& drawn)
        : bits_(bits), stride_(stride), width_(width), border_(border), fill_(fill), drawn_(drawn)
    {
        if ((fill & kRgbMask) != border)
            visited_.assign(static_cast<std::size_t>(width) * height, 0);
    }

    bool Open(int x, int y) const { return IsOpen(Row(y), x, y); }

    // The first open pixel of row y in [x, end), or end.
    int FirstOpen(int x, int end, int y) const
    {
        const std::uint32_t* row = Row(y);
        while (x < end && !IsOpen(row, x, y))
            ++x;
        return x;
    }

    // Fills the open run of row y that holds the open pixel x, looking left
    // of x only when asked (the caller knows when the pixel there is closed).
    // Returns the run's ends.
    std::pair<int, int> FillRun(int x, int y, bool lookLeft)
    {
        std::uint32_t* row = Row(y);
        int lo = x;
        if (lookLeft) {
            while (lo > 0 && IsOpen(row, lo - 1, y))
                --lo;
            Paint(row, lo, x - 1, y);
        }
        int hi;
        if (visited_.empty()) {
            hi = FillRightWithoutMask(row, x) - 1;
        } else {
            hi = x;
            while (hi + 1 < width_ && IsOpen(row, hi + 1, y))
                ++hi;
            Paint(row, x, hi, y);
        }
        drawn_.Add(lo, y, hi, y);
        return {lo, hi};
    }

private:
    std::uint32_t* Row(int y) const { return bits_ + y * stride_; }

    bool IsOpen(const std::uint32_t* row, int x, int y) const
    {
        return (row[x] & kRgbMask) != border_ &&
               (visited_.empty() || !visited_[static_cast<std::size_t>(y) * width_ + x]);
    }

    void Paint(std::uint32_t* row, int lo, int hi, int y)
    {
        if (lo > hi)
            return;
        std::fill(row + lo, row + hi + 1, fill_);
        if (!visited_.empty()) {
            const auto base = visited_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
            std::fill(base + lo, base + hi + 1, std::uint8_t{1});
        }
    }

    // Without the mask the whole-picture fill is the common case, so runs
    // are searched and filled in one pass, many pixels at a time. Returns
    // the first pixel at or after x that is closed, or the width.
    int FillRightWithoutMask(std::uint32_t* row, int x) const
    {
#if defined(__x86_64__) && defined(__GNUC__)
        x = UsableCpuFeatures().avx2 ? FillRightAvx2(row, x, width_, border_, fill_)
                                     : FillRightSse2(row, x, width_, border_, fill_);
#endif
        for (; x < width_ && (row[x] & kRgbMask) != border_; ++x)
            row[x] = fill_;
        return x;
    }

    std::uint32_t* bits_;
    i64 stride_;
    int width_;
    std::uint32_t border_;
    std::uint32_t fill_;
    DrawnTiles& drawn_;
    std::vector<std::uint8_t> visited_;
};

// A run of row y to look at, [lo, hi], which touches the filled run of row
// y - dy above or below it.
struct Segment {
    int y, lo, hi, dy;
};

}  // namespace

// Span fill: each open run is found along its row and filled at once; the
// runs next to it in the row beyond are looked for under it, and those in the
// row it came from only where it reaches past the segment it was found in
// (under that segment the pixels are filled already). The result is the
// 4-connected region around the seed, whatever the order of the runs.
void TCanvas::FloodFill(int x, int y, TColor colour, FillStyle)
{
    if (!Ready())
        return;
    const int width = pixels_.width;
    const int height = pixels_.height;
    if (x < 0 || x >= width || y < 0 || y >= height)
        return;
    FillRegion region(pixels_.bits, pixels_.stride, width, height, ToPixel(colour) & kRgbMask,
                      ToPixel(Brush.Color), drawn_);
    if (!region.Open(x, y))
        return;

    std::vector<Segment> stack;
    auto push = [&](int row, int lo, int hi, int dy) {
        if (row >= 0 && row < height && lo <= hi)
            stack.push_back({row, lo, hi, dy});
    };
    const auto [lo, hi] = region.FillRun(x, y, true);
    push(y - 1, lo, hi, -1);
    push(y + 1, lo, hi, +1);
    while (!stack.empty()) {
        const Segment s = stack.back();
        stack.pop_back();
        for (int px = region.FirstOpen(s.lo, s.hi + 1, s.y); px <= s.hi;
             px = region.FirstOpen(px, s.hi + 1, s.y)) {
            // Only a run that starts at the segment's left end can reach
            // further left; elsewhere the pixel before it is closed.
            const auto [runLo, runHi] = region.FillRun(px, s.y, px == s.lo);
            push(s.y + s.dy, runLo, runHi, s.dy);
            push(s.y - s.dy, runLo, s.lo - 1, -s.dy);
            push(s.y - s.dy, s.hi + 1, runHi, -s.dy);
            px = runHi + 2;
        }
    }
}

void TCanvas::TextOut(const TextPainter& painter, int x, int y, const std::u16string& text)
{
    if (!Ready())
        return;
    const PixelView view{pixels_.bits, static_cast<int>(pixels_.stride), static_cast<int>(pixels_.width),
                         static_cast<int>(pixels_.height)};
    const Rect touched = painter.Draw(view, Font, Brush.Color, x, y, text);
    if (!touched.Empty())
        Drawn(touched.left, touched.top, i64{touched.XEnd()} - 1, i64{touched.YEnd()} - 1);
}

void TCanvas::Draw(int x, int y, const TBitmap& source)
{
    if (&source == &bitmap_ || source.pixels_.empty() || !Ready())
        return;
    const i64 x1 = std::max<i64>(x, 0), y1 = std::max<i64>(y, 0);
    const i64 x2 = std::min<i64>(i64{x} + source.width_, pixels_.width);
    const i64 y2 = std::min<i64>(i64{y} + source.height_, pixels_.height);
    if (x1 >= x2 || y1 >= y2)
        return;
    for (i64 row = y1; row < y2; ++row) {
        const std::uint32_t* from = source.pixels_.data() + (row - y) * source.width_ + (x1 - x);
        std::copy(from, from + (x2 - x1), pixels_.bits + row * pixels_.stride + x1);
    }
    Drawn(x1, y1, x2 - 1, y2 - 1);
}

// There is no pixel outside the bitmap: debug builds stop there, others
// answer white.
TColor TCanvas::Pixel(int x, int y) const
{
    const bool inside = x >= 0 && y >= 0 && !bitmap_.pixels_.empty() && x < bitmap_.width_ && y < bitmap_.height_;
    assert(inside);
    if (!inside)
        return clWhite;
    return FromPixel(bitmap_.pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap_.width_) + x]);
}

}  // namespace platform
