#pragma once

#include <functional>
#include <memory>

#include "flow/Motion.h"
#include "platform/TBitmap.h"

namespace render {

// What the streamline family depends on besides its arguments: the cylinder
// radius and the motion the user picked, at the animation time. The placing
// point is not read; the family is drawn about the centre it is given.
using FlowState = flow::PickedMotion;

// What one family's walk shares with the next: its angles and strengths,
// made again only when the heading, the speed, the density or the radius
// differs. Whoever draws families one after another keeps one.
class KeptWalk {
public:
    KeptWalk();
    ~KeptWalk();
    KeptWalk(const KeptWalk&) = delete;
    KeptWalk& operator=(const KeptWalk&) = delete;

    struct State;

private:
    friend void DrawStreamlines(KeptWalk&, platform::TBitmap&, int, int, platform::TColor, float, int,
                                const FlowState&, const std::function<int()>&);
    std::unique_ptr<State> state_;
};

// Draws the dotted streamline family of a cylinder placed at (cx, cy): for
// each member n = N, N-1, ... while n > 1, two circles through the cylinder's
// centre at the flow's time that touch the line of motion there, each only
// where it lies outside the cylinder. density() gives the density factor; it
// is asked before the first point and not at all when no point is computed.
void DrawStreamlines(KeptWalk& kept, platform::TBitmap& bitmap, int cx, int cy, platform::TColor colour, float count,
                     int width, const FlowState& flow, const std::function<int()>& density);
// The same with a walk of its own.
void DrawStreamlines(platform::TBitmap& bitmap, int cx, int cy, platform::TColor colour, float count, int width,
                     const FlowState& flow, const std::function<int()>& density);

}  // namespace render
