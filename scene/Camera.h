#pragma once

#include <cstdint>
#include <optional>
#include "platform/Extended.h"

namespace scene {

// A point of the laboratory plane in the precision the tick computes the
// cylinder's centre in.
struct LabPoint {
    platform::Extended x = 0;
    platform::Extended y = 0;
};

// The camera offset K: everything is drawn at its laboratory position less K.
// In the laboratory frame K stands still; in the cylinder's frame it follows
// the centre, K(t) = C(t) - anchor, where the anchor is the centre's screen
// position when the frame was taken. Computing K from the anchor rather than
// adding each tick's displacement keeps the cylinder exactly still however
// long the run: no rounding accumulates.
class Camera {
public:
    const LabPoint& Offset() const { return k_; }

    // A tick moved the centre from `before` to `now`, in the cylinder's frame.
    void Follow(LabPoint before, LabPoint now);
    // A tick in the laboratory frame: K stays, and a later change to the
    // cylinder's frame anchors anew.
    void Stand() { anchor_.reset(); }
    // K back to 0, as at the start.
    void Reset();

    // The pixel of a laboratory coordinate, truncated as the scene truncates
    // positions. Along an axis where K is 0 the value is the coordinate's own
    // truncation, bit for bit; elsewhere a difference within 1e-9 of a whole
    // number is taken as that number, so that C(t) - (C(t) - anchor), a
    // rounding away from the anchor, falls on the anchor's pixel.
    std::int32_t PixelX(platform::Extended x) const { return Pixel(x, k_.x); }
    std::int32_t PixelY(platform::Extended y) const { return Pixel(y, k_.y); }
    static std::int32_t Pixel(platform::Extended lab, platform::Extended k);

private:
    LabPoint k_;
    std::optional<LabPoint> anchor_;
};

}  // namespace scene
