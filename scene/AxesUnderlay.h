#pragma once

#include <cstdint>
#include <optional>

#include "platform/TBitmap.h"
#include "platform/TColor.h"

namespace scene {

// The blank picture with the axes already on it, for the ticks of a run
// whose axes stay where they are. Such a tick then neither puts back nor
// draws again the axes' long lines, nor does the screen compare them: only
// the parts the cylinder painted over get the axes again, as the axes are
// drawn over the cylinder.
//
// The picture is the same either way: the cylinder's outline and brush
// paint what they paint whatever lies beneath, and its fill spreads over
// the pixels that are not of its colour, which the axes' pixels are not
// when the axes' colour and the background's pixels along them differ from
// it; otherwise the underlay is not used.
class AxesUnderlay {
public:
    struct Axes {
        int x, y;  // where they cross
        platform::TColor colour;
        int areaWidth, areaHeight;  // the drawing area's control size
        // The cylinder's colour where its fill spreads up to it.
        std::optional<platform::TColor> fillBorder;

        bool operator==(const Axes&) const = default;
    };

    // The picture to start from: the background, or the background with
    // the axes on it once the call before asked for the same axes on the
    // same background pixels (so that axes that move tick by tick, as in
    // the cylinder's frame, cost no copy of the whole picture each).
    const platform::TBitmap& Base(const platform::TBitmap& background, const Axes& axes);
    // Whether the picture the last Base gave holds the axes.
    bool AxesBeneath() const { return built_ && usable_; }

private:
    static bool FillKeepsOff(const platform::TBitmap& background, const Axes& axes);

    // The background's pixels as the generation names them, and its size.
    struct Key {
        std::uint64_t background;
        int width, height;
        Axes axes;

        bool operator==(const Key&) const = default;
    };
    std::optional<Key> asked_;  // by the last call
    bool built_ = false;  // base_ made for asked_
    bool usable_ = false;
    platform::TBitmap base_;
};

}  // namespace scene
