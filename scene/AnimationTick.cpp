#include "scene/AnimationTick.h"

#include <cmath>

#include "platform/ErrorReport.h"
#include "platform/Exceptions.h"
#include "render/DrawingMath.h"
#include "scene/InfoLines.h"

void AnimationTick::TimerTimer()
{
    // Time is 0 only before the first tick of a run: each run reports its
    // failures anew.
    if (state_.Time == 0)
        lastFailure_.clear();
    try {
        Tick();
        lastFailure_.clear();
    } catch (const Exception& e) {
        if (e.Message() == lastFailure_)
            return;
        // Remember the failure only once it is actually shown, not when it
        // was dropped because another report was open.
        if (ReportOpen())
            return;
        lastFailure_ = e.Message();
        if (Report)
            Report(e.Message());
        else
            ReportError(e.Message());
    }
}

void AnimationTick::Tick()
{
    state_.Time += 1.0;
    if (!window_.IdealFluid())
        return;

    const long double t = state_.Time;
    const long double vx = state_.AccelX * t + state_.SpeedX;
    const long double vy = state_.AccelY * t + state_.SpeedY;
    // A one-argument arctangent: a velocity and its opposite give the same
    // heading. A vertical velocity gives no quotient and keeps the heading.
    if (vx != 0)
        state_.Heading = static_cast<double>(RadiansToDegrees(std::atan(static_cast<double>(vy / vx))));

    TImage& image = window_.Area();
    image.AssignPicture(state_.Background);
    window_.SetInfoLine1(MotionLine(state_.Accel * t + state_.Speed, vx, vy));

    const int cx = Trunc32(t * vx + state_.CylinderX);
    const int cy = Trunc32(t * vy + state_.CylinderY);
    drawing_.DrawCylinderAndAxes(cx, cy, state_.CylinderX, state_.CylinderY);
    drawing_.DrawStreamlines(image.Picture(), state_.CylinderX, state_.CylinderY, settings_.StreamlineColour(),
                             settings_.NumLines(), 1);
}
