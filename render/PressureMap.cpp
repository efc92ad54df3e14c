#include "render/PressureMap.h"

#include "platform/CpuFeatures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace render {

namespace {

// From the first edge outward; luminance 0.95 down to 0.75 (yellow) and 0.92
// down to 0.76 (blue).
constexpr platform::TColor kHigh[kPressureBands] = {
    platform::RGBColor(255, 251, 222), platform::RGBColor(255, 247, 196), platform::RGBColor(255, 242, 168),
    platform::RGBColor(255, 236, 140), platform::RGBColor(255, 230, 110), platform::RGBColor(255, 224, 72),
};
constexpr platform::TColor kLow[kPressureBands] = {
    platform::RGBColor(236, 247, 255), platform::RGBColor(216, 242, 255), platform::RGBColor(198, 239, 255),
    platform::RGBColor(182, 237, 255), platform::RGBColor(170, 237, 255), platform::RGBColor(160, 238, 255),
};

// The painting in two passes: the picture's cells of kCell x kCell pixels
// are classed first, largest blocks first, as all inside the disc, all of one
// band, or mixed; then the rows are written left to right, runs of cells of
// one colour filled at once and only the mixed cells computed pixel by pixel.
constexpr int kCell = 8;
constexpr int kTopBlock = 32;
constexpr std::int8_t kInside = 100;
constexpr std::int8_t kMixed = 101;

// The colour of every ratio but NaN by its sign and binary exponent alone,
// which is all its band depends on.
class ExponentColours {
public:
    static const ExponentColours& Table()
    {
        static const ExponentColours table;
        return table;
    }
    std::uint32_t Of(double ratio) const
    {
        std::uint64_t bits;
        std::memcpy(&bits, &ratio, sizeof bits);
        return colours_[bits >> 52];
    }

private:
    ExponentColours()
    {
        for (std::uint64_t top = 0; top < 4096; ++top) {
            const std::uint64_t bits = top << 52;  // the least value of that sign and exponent
            double ratio;
            std::memcpy(&ratio, &bits, sizeof ratio);
            colours_[top] = platform::ToPixel(PressureBandColour(PressureBand(ratio)));
        }
    }
    std::uint32_t colours_[4096];
};

// Half the distance between the corner pixels' centres of a block of w x h
// pixels, for every block the painting classes.
class HalfDiagonals {
public:
    static const HalfDiagonals& Table()
    {
        static const HalfDiagonals table;
        return table;
    }
    double Of(int w, int h) const { return halves_[w - 1][h - 1]; }

private:
    HalfDiagonals()
    {
        for (int w = 1; w <= kTopBlock; ++w)
            for (int h = 1; h <= kTopBlock; ++h)
                halves_[w - 1][h - 1] = 0.5 * std::sqrt(double(w - 1) * (w - 1) + double(h - 1) * (h - 1));
    }
    double halves_[kTopBlock][kTopBlock];
};

// A rectangle of pixels, [x0, x1) x [y0, y1).
struct Block {
    int x0, y0, x1, y1;
};

class Painter {
public:
    Painter(const platform::PixelView& pixels, const std::uint32_t* inside, int cx, int cy,
            const PressureField& field, double R)
        : px_(pixels), inside_(inside), cx_(cx), cy_(cy), field_(field), R2_(R * R),
          columns_((pixels.width + kCell - 1) / kCell), rows_((pixels.height + kCell - 1) / kCell),
          cells_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), kMixed)
    {
        for (int b = -kPressureBands; b <= kPressureBands; ++b)
            colours_[b + kPressureBands] = platform::ToPixel(PressureBandColour(b));
    }

    void Paint()
    {
        for (int y = 0; y < px_.height; y += kTopBlock)
            for (int x = 0; x < px_.width; x += kTopBlock)
                Classify({x, y, std::min(x + kTopBlock, px_.width), std::min(y + kTopBlock, px_.height)});
        for (int row = 0; row < rows_; ++row) {
            MakeRuns(row);
            for (int y = row * kCell; y < std::min((row + 1) * kCell, px_.height); ++y)
                PaintRow(y);
        }
    }

private:
    // The squared distances from the centre to the nearest and the farthest
    // pixel centre of the block.
    double NearestSquared(const Block& b) const;
    double FarthestSquared(const Block& b) const;
    // The band every pixel of the block is in, if the slope bound proves it.
    bool OneBand(const Block& b, double nearest2, int& band) const;
    void Classify(const Block& b);
    void Mark(const Block& b, std::int8_t state);
    // The runs of cells of one state along a row of cells.
    void MakeRuns(int row);
    void PaintRow(int y);

    std::uint32_t Colour(int band) const { return colours_[band + kPressureBands]; }

    const platform::PixelView& px_;
    const std::uint32_t* inside_;
    int cx_, cy_;
    const PressureField& field_;
    double R2_;
    int columns_, rows_;
    std::vector<std::int8_t> cells_;
    struct Run {
        int x0, x1;
        std::int8_t state;
    };
    std::vector<Run> runs_;
    std::uint32_t colours_[2 * kPressureBands + 1];
};

// Fills n pixels with one colour: a few words, then copies of what is
// filled, doubling, which the library moves in wide words.
void FillPixels(std::uint32_t* to, int n, std::uint32_t colour)
{
    const int head = std::min(n, 16);
    for (int i = 0; i < head; ++i)
        to[i] = colour;
    for (int done = head; done < n;) {
        const int more = std::min(done, n - done);
        std::memcpy(to + done, to, static_cast<std::size_t>(more) * sizeof(std::uint32_t));
        done += more;
    }
}

double Gap(int lo, int hi, int c)
{
    return c < lo ? static_cast<double>(lo) - c : c > hi ? static_cast<double>(c) - hi : 0.0;
}

double Reach(int lo, int hi, int c)
{
    return std::max(std::fabs(static_cast<double>(lo) - c), std::fabs(static_cast<double>(hi) - c));
}

double Painter::NearestSquared(const Block& b) const
{
    const double gx = Gap(b.x0, b.x1 - 1, cx_), gy = Gap(b.y0, b.y1 - 1, cy_);
    return gx * gx + gy * gy;
}

double Painter::FarthestSquared(const Block& b) const
{
    const double rx = Reach(b.x0, b.x1 - 1, cx_), ry = Reach(b.y0, b.y1 - 1, cy_);
    return rx * rx + ry * ry;
}

bool Painter::OneBand(const Block& b, double nearest2, int& band) const
{
    const double mx = 0.5 * (b.x0 + b.x1 - 1) - cx_, my = 0.5 * (b.y0 + b.y1 - 1) - cy_;
    const double halfDiagonal = HalfDiagonals::Table().Of(b.x1 - b.x0, b.y1 - b.y0);
    const double v = field_.Ratio(mx, my);
    const double spread = field_.SlopeBound(std::sqrt(nearest2)) * halfDiagonal;
    // Each pixel's value is computed in double; what rounding may move it
    // lies far inside this margin.
    const double margin = 1e-9 * (std::fabs(v) + spread) + 1e-300;
    const double lo = v - spread - margin, hi = v + spread + margin;
    if (!std::isfinite(lo) || !std::isfinite(hi))
        return false;
    band = PressureBand(lo);
    return band == PressureBand(hi);
}

void Painter::Mark(const Block& b, std::int8_t state)
{
    for (int y = b.y0 / kCell; y < (b.y1 + kCell - 1) / kCell; ++y)
        std::fill_n(cells_.begin() + static_cast<std::ptrdiff_t>(y) * columns_ + b.x0 / kCell,
                    (b.x1 + kCell - 1) / kCell - b.x0 / kCell, state);
}

// Blocks are aligned to the cells and split in halves down to one cell.
void Painter::Classify(const Block& b)
{
    const double nearest2 = NearestSquared(b);
    if (FarthestSquared(b) < R2_) {
        Mark(b, kInside);
        return;
    }
    int band = 0;
    if (nearest2 >= R2_ && nearest2 > 0 && OneBand(b, nearest2, band)) {
        Mark(b, static_cast<std::int8_t>(band));
        return;
    }
    const int w = b.x1 - b.x0, h = b.y1 - b.y0;
    if (w <= kCell && h <= kCell)
        return;  // mixed, as the cells start
    // Halves rounded up to whole cells, so that every part is cells whole.
    const auto half = [](int side) { return side <= kCell ? side : (side / 2 + kCell - 1) / kCell * kCell; };
    const int mx = b.x0 + half(w), my = b.y0 + half(h);
    for (const Block& part : {Block{b.x0, b.y0, mx, my}, Block{mx, b.y0, b.x1, my}, Block{b.x0, my, mx, b.y1},
                              Block{mx, my, b.x1, b.y1}})
        if (part.x0 < part.x1 && part.y0 < part.y1)
            Classify(part);
}

void Painter::MakeRuns(int row)
{
    runs_.clear();
    const std::int8_t* cells = cells_.data() + static_cast<std::ptrdiff_t>(row) * columns_;
    for (int c = 0; c < columns_;) {
        const std::int8_t state = cells[c];
        int end = c + 1;
        while (end < columns_ && cells[end] == state)
            ++end;
        runs_.push_back({c * kCell, std::min(end * kCell, px_.width), state});
        c = end;
    }
}

void Painter::PaintRow(int y)
{
    std::uint32_t* row = px_.bits + static_cast<std::ptrdiff_t>(y) * px_.stride;
    const std::uint32_t* in = inside_ ? inside_ + static_cast<std::ptrdiff_t>(y) * px_.stride : nullptr;
    const double dy = static_cast<double>(y) - cy_;
    for (const Run& run : runs_) {
        if (run.state == kInside) {
            if (in)
                std::copy(in + run.x0, in + run.x1, row + run.x0);
            else
                std::fill(row + run.x0, row + run.x1, 0u);
        } else if (run.state != kMixed) {
            FillPixels(row + run.x0, run.x1 - run.x0, Colour(run.state));
        } else {
            field_.BandColours(static_cast<double>(run.x0) - cx_, dy, run.x1 - run.x0, row + run.x0);
            // Rows that cross the disc: its pixels from the inside.
            if (dy * dy < R2_) {
                for (int x = run.x0; x < run.x1; ++x) {
                    const double dx = static_cast<double>(x) - cx_;
                    if (dx * dx + dy * dy < R2_)
                        row[x] = in ? in[x] : 0u;
                }
            }
        }
    }
}

}  // namespace

// The edges are the powers of two from 2^-4 to 2^1: the band is read from
// the binary exponent of |ratio|, NaN being 0.
int PressureBand(double ratio)
{
    if (ratio != ratio)
        return 0;
    std::uint64_t bits;
    const double a = std::fabs(ratio);
    std::memcpy(&bits, &a, sizeof bits);
    const int exponent = static_cast<int>(bits >> 52) - 1023;  // of |ratio|, below -1022 for 0 and subnormals
    const int band = std::clamp(exponent + 5, 0, kPressureBands);
    return ratio < 0 ? -band : band;
}

platform::TColor PressureBandColour(int band)
{
    if (band == 0)
        return platform::clWhite;
    const int k = std::min(std::abs(band), kPressureBands) - 1;
    return band > 0 ? kHigh[k] : kLow[k];
}

PressureField::PressureField(flow::Vec2 W, flow::Vec2 accelerationOfW, double R, double q)
    : ax_(accelerationOfW.x), ay_(accelerationOfW.y), wxxYy_(W.x * W.x - W.y * W.y), wxy4_(4 * W.x * W.y),
      halfR2W2_(R * R * (W.x * W.x + W.y * W.y) / 2), scale_(R * R / q), r2_(R * R), w2_(W.x * W.x + W.y * W.y),
      accel_(std::sqrt(accelerationOfW.x * accelerationOfW.x + accelerationOfW.y * accelerationOfW.y))
{
}

// With z = dx + i dy, Ratio = R^2 / q (Re(W'/z) + Re(W^2/z^2) - C / |z|^4),
// C = R^2 |W|^2 / 2. The gradient of Re g(z) is (Re g', -Im g'), so that
// |grad Re(W'/d)| = |W'| / r^2, |grad Re(W^2/d^2)| = 2 |W|^2 / r^3 and
// |grad 1/r^4| = 4 / r^5.
double PressureField::SlopeBound(double r) const
{
    const double inv = 1 / r, inv2 = inv * inv;
    return scale_ * inv2 * (accel_ + 2 * w2_ * inv * (1 + r2_ * inv2));
}

namespace {

// The coefficients of a field, for the vector evaluation.
struct Coefficients {
    double ax, ay, wxxYy, wxy4, halfR2W2, scale;
};

// Ratio's operations in the same order on N lanes of doubles at once (GCC's
// and Clang's vector extension), so that every lane is what Ratio gives.
typedef double TwoLanes __attribute__((vector_size(2 * sizeof(double))));
typedef double FourLanes __attribute__((vector_size(4 * sizeof(double))));

template <typename V, int N>
struct Lanes {
    __attribute__((always_inline)) static inline void Run(const Coefficients& c, double dx0, double dy, int n,
                                                          std::uint32_t* out)
    {
        const ExponentColours& byExponent = ExponentColours::Table();
        const std::uint32_t white = platform::ToPixel(PressureBandColour(0));
        V dx;
        for (int k = 0; k < N; ++k)
            dx[k] = dx0 + k;
        const V step = dx - dx + N;
        const double dy2 = dy * dy;
        int i = 0;
        for (; i + N <= n; i += N, dx += step) {
            const V r2 = dx * dx + dy2;
            const V inv = 1 / r2;
            const V unsteady = (c.ax * dx + c.ay * dy) * inv;
            const V steady = (c.wxxYy * (dx * dx - dy2) + c.wxy4 * (dx * dy) - c.halfR2W2) * (inv * inv);
            const V ratio = c.scale * (unsteady + steady);
            for (int k = 0; k < N; ++k)
                out[i + k] = ratio[k] != ratio[k] ? white : byExponent.Of(ratio[k]);
        }
        for (; i < n; ++i) {
            const double x = dx0 + i;
            const double r2 = x * x + dy2;
            const double inv = 1 / r2;
            const double unsteady = (c.ax * x + c.ay * dy) * inv;
            const double steady = (c.wxxYy * (x * x - dy2) + c.wxy4 * (x * dy) - c.halfR2W2) * (inv * inv);
            const double ratio = c.scale * (unsteady + steady);
            out[i] = ratio != ratio ? white : byExponent.Of(ratio);
        }
    }
};

#if defined(__x86_64__) && defined(__GNUC__)
// AVX2 without FMA: a fused multiply-add would round otherwise than Ratio.
__attribute__((target("avx2"))) void ColoursAvx2(const Coefficients& c, double dx0, double dy, int n,
                                                 std::uint32_t* out)
{
    Lanes<FourLanes, 4>::Run(c, dx0, dy, n, out);
}
#endif

void ColoursBase(const Coefficients& c, double dx0, double dy, int n, std::uint32_t* out)
{
    Lanes<TwoLanes, 2>::Run(c, dx0, dy, n, out);
}

}  // namespace

void PressureField::BandColours(double dx0, double dy, int n, std::uint32_t* out) const
{
    const Coefficients c{ax_, ay_, wxxYy_, wxy4_, halfR2W2_, scale_};
#if defined(__x86_64__) && defined(__GNUC__)
    if (platform::UsableCpuFeatures().avx2) {
        ColoursAvx2(c, dx0, dy, n, out);
        return;
    }
#endif
    ColoursBase(c, dx0, dy, n, out);
}

void PaintPressure(const platform::PixelView& pixels, const std::uint32_t* inside, int cx, int cy,
                   const PressureField& field, double R)
{
    if (pixels.width <= 0 || pixels.height <= 0)
        return;
    Painter(pixels, inside, cx, cy, field, R).Paint();
}

bool CentredPressure::Paint(const platform::PixelView& pixels, const std::uint32_t* inside, int cx, int cy,
                            const PressureField& field, double R)
{
    const int w = pixels.width, h = pixels.height;
    if (cx < 0 || cy < 0 || cx >= w || cy >= h)
        return false;
    const int bigWidth = 2 * w - 1, bigHeight = 2 * h - 1;
    if (!(field_ && *field_ == field && R_ == R && width_ == w && height_ == h)) {
        field_.reset();
        pixels_.assign(static_cast<std::size_t>(bigWidth) * static_cast<std::size_t>(bigHeight), 0u);
        PaintPressure({pixels_.data(), bigWidth, bigWidth, bigHeight}, nullptr, w - 1, h - 1, field, R);
        field_ = field;
        R_ = R;
        width_ = w;
        height_ = h;
    }
    for (int y = 0; y < h; ++y)
        std::memcpy(pixels.bits + static_cast<std::ptrdiff_t>(y) * pixels.stride,
                    pixels_.data() + static_cast<std::ptrdiff_t>(y - cy + h - 1) * bigWidth + (w - 1 - cx),
                    static_cast<std::size_t>(w) * sizeof(std::uint32_t));
    // Inside the disc the window holds 0: the inside's pixels there.
    const double r = std::fabs(R);
    const int top = std::max(0, static_cast<int>(cy - r) - 1), bottom = std::min(h - 1, static_cast<int>(cy + r) + 1);
    const int left = std::max(0, static_cast<int>(cx - r) - 1), right = std::min(w - 1, static_cast<int>(cx + r) + 1);
    for (int y = top; y <= bottom; ++y) {
        std::uint32_t* row = pixels.bits + static_cast<std::ptrdiff_t>(y) * pixels.stride;
        const std::uint32_t* in = inside + static_cast<std::ptrdiff_t>(y) * pixels.stride;
        for (int x = left; x <= right; ++x)
            if (row[x] == 0)
                row[x] = in[x];
    }
    return true;
}

void CentredPressure::Clear()
{
    field_.reset();
    pixels_.clear();
    pixels_.shrink_to_fit();
}

}  // namespace render
