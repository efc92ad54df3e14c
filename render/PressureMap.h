#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "flow/Vec2.h"
#include "platform/PixelView.h"
#include "platform/TColor.h"

namespace render {

// The pressure's colours: p - p_inf over the reference pressure q falls in
// one of 13 bands, 0 for |p / q| below the first edge, +-k for at least the
// k-th edge. The edges double from 1/16 to 2, so that the field, falling off
// as 1/r^2, shows rings of about equal width. High pressure is yellow, low
// pressure blue; every colour is light enough (relative luminance at least
// 0.74) that the default colours of the lines, the cylinder, the particles
// and their paths keep a contrast of at least 3:1 on it.
inline constexpr int kPressureBands = 6;
inline constexpr double kPressureEdges[kPressureBands] = {1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 2, 1, 2};

// The band of p / q; NaN is band 0.
int PressureBand(double ratio);
platform::TColor PressureBandColour(int band);

// p - p_inf over q of the fluid about a cylinder of radius R centred on a
// pixel, moving with velocity W that changes at the rate accelerationOfW, at
// the offset (dx, dy) from the centre (y downward), rho 1: the closed form of
// flow::FluidPressure arranged for a picture's worth of pixels.
class PressureField {
public:
    PressureField(flow::Vec2 W, flow::Vec2 accelerationOfW, double R, double q);

    double Ratio(double dx, double dy) const
    {
        const double r2 = dx * dx + dy * dy;
        const double inv = 1 / r2;
        const double unsteady = (ax_ * dx + ay_ * dy) * inv;
        const double steady = (wxxYy_ * (dx * dx - dy * dy) + wxy4_ * (dx * dy) - halfR2W2_) * (inv * inv);
        return scale_ * (unsteady + steady);
    }

    // The pixel of the band colour of Ratio(dx0 + i, dy) for 0 <= i < n into
    // out, each Ratio computed exactly as Ratio computes it, several at once
    // where the processor can.
    void BandColours(double dx0, double dy, int n, std::uint32_t* out) const;

    // A bound on |grad Ratio| at every point at least r from the centre.
    double SlopeBound(double r) const;

    bool operator==(const PressureField&) const = default;

private:
    double ax_, ay_;       // W'
    double wxxYy_, wxy4_;  // Wx^2 - Wy^2, 4 Wx Wy
    double halfR2W2_;      // R^2 |W|^2 / 2
    double scale_;         // R^2 / q
    double r2_;            // R^2
    double w2_, accel_;    // |W|^2, |W'|
};

// Writes every pixel of the view: those whose centres lie at least |R| from
// the centre (cx, cy) take the colour of their band, the others the pixel of
// inside at the same place (inside has the view's size and stride), or 0
// where inside is null. Equal,
// pixel for pixel, to the band of field.Ratio computed at each pixel; cells
// whose band the slope bound proves constant are filled without computing
// every pixel.
void PaintPressure(const platform::PixelView& pixels, const std::uint32_t* inside, int cx, int cy,
                   const PressureField& field, double R);

// The same pictures for a field that stays while its centre moves (a steady
// motion seen from the laboratory): the bands about one centre are made once
// for every offset a centre inside the picture can need, a picture of
// (2 width - 1) x (2 height - 1) pixels, and each centre's picture is the
// window of it about that centre. Made again when the field, the radius or
// the size changes.
class CentredPressure {
public:
    // PaintPressure's pixels for a centre inside the view; false, leaving
    // the view as it was, for a centre outside it.
    bool Paint(const platform::PixelView& pixels, const std::uint32_t* inside, int cx, int cy,
               const PressureField& field, double R);
    // Gives back the memory.
    void Clear();

private:
    std::optional<PressureField> field_;
    double R_ = 0;
    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace render
