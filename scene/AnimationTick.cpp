#include "scene/AnimationTick.h"

#include <cmath>

#include "platform/ErrorReport.h"
#include "platform/Exceptions.h"
#include "render/DrawingMath.h"
#include "scene/InfoLines.h"
#include "platform/Extended.h"

namespace scene {

using platform::Extended;

void AnimationTick::TimerTimer()
{
    // Time is 0 only before the first tick of a run: each run reports its
    // failures anew.
    if (state_.Time == 0)
        lastFailure_.clear();
    try {
        Tick();
        lastFailure_.clear();
    } catch (const platform::Exception& e) {
        if (e.Message() == lastFailure_)
            return;
        // Remember the failure only once it is actually shown, not when it
        // was dropped because another report was open.
        if (platform::ReportOpen())
            return;
        lastFailure_ = e.Message();
        if (Report)
            Report(e.Message());
        else
            platform::ReportError(e.Message());
    }
}

void AnimationTick::Tick()
{
    state_.Time += 1.0;
    fluid_.Advance();
    if (!window_.IdealFluid())
        return;
    Draw(Line1::Motion);
}

void AnimationTick::Redraw()
{
    Draw(Line1::Kept);
}

void AnimationTick::Draw(Line1 line1)
{
    const Extended t = state_.Time;
    const Extended vx = state_.AccelX * t + state_.SpeedX;
    const Extended vy = state_.AccelY * t + state_.SpeedY;
    // A one-argument arctangent: a velocity and its opposite give the same
    // heading. A vertical velocity gives no quotient and keeps the heading.
    if (vx != 0)
        state_.Heading = static_cast<double>(RadiansToDegrees(std::atan(static_cast<double>(vy / vx))));

    // Everything at its laboratory position less the camera offset.
    const int cx = fluid_.PixelX(t * vx + state_.CylinderX);
    const int cy = fluid_.PixelY(t * vy + state_.CylinderY);
    const int px = fluid_.PixelX(state_.CylinderX);
    const int py = fluid_.PixelY(state_.CylinderY);

    platform::TImage& image = window_.Area();
    fluid_.PutBackBase(image, cx, cy);
    if (line1 == Line1::Motion)
        window_.SetInfoLine1(motionLine_.Line(state_.Accel * t + state_.Speed, vx, vy));
    drawing_.DrawCylinderAndAxes(cx, cy, px, py);
    fluid_.DrawLayers(image.Picture(), px, py);
}

}  // namespace scene
