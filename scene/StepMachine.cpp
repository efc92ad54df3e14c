/*
 * Turns pointer events on the drawing area into steps of one dialogue. Each handler asks the rule
 * functions what the current phase calls for, carries out that action and then stores the phase
 * the rule names. The handlers share SceneState: a click saves the picture as Snapshot, the vector
 * moves draw over that copy and a right press brings it back, while Background serves for placing
 * the cylinder and for a new experiment. Settings are read as events arrive rather than kept here.
 */
#include "scene/StepMachine.h"

#include <cstdint>
#include <optional>

#include "platform/Conversions.h"
#include "platform/Exceptions.h"
#include "render/VectorMath.h"
#include "scene/InfoLines.h"
#include "platform/Extended.h"

using platform::Divide;
using platform::IntToStr;
using platform::TImage;

namespace scene {

using platform::Extended;

// A move over the image runs rules until one does not ask to go on. With acceleration switched off
// and the ideal fluid on, a single move at Acceleration zeroes the acceleration, goes on to
// Family, draws the streamlines and ends at FamilyDrawn.
void StepMachine::ImageMouseMove(Sender sender, int X, int Y)
{
    // Read ahead of any change, so a failure in reading it leaves picture and phase as they were.
    const int divisor = settings_.Divisor();
    if (sender == Sender::Image) {
        MoveRule rule;
        do {
            rule = OnMove(state_.Step, Switches());
            Perform(rule.action, X, Y, divisor);
            // Stored inside the loop: if the second action throws, the finished first one has
            // still moved the phase on.
            state_.Step = rule.next;
        } while (rule.thenNext);
    }
    if (sender == Sender::Form)
        window_.SetCursor(Cursor::Default);
}

StepSwitches StepMachine::Switches() const
{
    return {settings_.SpeedUp(), window_.IdealFluid()};
}

void StepMachine::Perform(MoveAction action, int X, int Y, int divisor)
{
    switch (action) {
    case MoveAction::None: break;
    case MoveAction::Place: Place(X, Y); break;
    case MoveAction::PickVelocity: PickVector(Vector::Velocity, X, Y, divisor); break;
    case MoveAction::PickAcceleration: PickVector(Vector::Acceleration, X, Y, divisor); break;
    case MoveAction::DropAcceleration: state_.Accel = state_.AccelX = state_.AccelY = 0.0; break;
    case MoveAction::DrawFamily: fluid_.DrawFamily(); break;
    case MoveAction::StartAnimation: window_.SetTimerEnabled(true); break;
    case MoveAction::StopAnimation:
        window_.SetInfoLine2({});
        state_.Time = 0.0;
        window_.SetTimerEnabled(false);
        fluid_.Forget();
        break;
    }
}

void StepMachine::Place(int X, int Y)
{
    // The test uses the radius of the cylinder placed before this move.
    const TImage& image = window_.Area();
    // The 64-bit radius widens the sums, so one near the largest int cannot overflow them. With
    // radius 20 and width 100, X passes from 20 to 80, both included.
    const auto fits = [&](std::int64_t r) {
        return X + r <= image.Width() && Y + r <= image.Height() && X - r >= 0 && Y - r >= 0;
    };
    // A held radius with which this point fails may be one with which every
    // point fails; then the radius typed in the dialog is tried, so that a
    // mended radius is ever read. A text that is no number tries nothing.
    if (!fits(state_.Radius)) {
        const std::optional<int> typed = settings_.RadiusIfNumber();
        if (!typed || !fits(*typed))
            return;
    }
    window_.SetCursor(Cursor::SizeAll);
    state_.Radius = settings_.Radius();
    // The clean picture goes back first; otherwise each move would leave another cylinder behind.
    window_.Area().PutBackPicture(state_.Background);
    window_.SetInfoLine1(IntToStr(X) + u" : " + IntToStr(Y));
    state_.CylinderX = X;
    state_.CylinderY = Y;
    drawing_.DrawCylinderAndAxes(state_.CylinderX, state_.CylinderY, state_.CylinderX, state_.CylinderY);
}

void StepMachine::PickVector(Vector vector, int X, int Y, int divisor)
{
    TImage& image = window_.Area();
    image.PutBackPicture(state_.Snapshot);
    if (vector == Vector::Velocity)
        window_.SetCursor(Cursor::Default);
    const platform::TColor colour = settings_.VectorColour();
    drawing_.SetImagePen(2, colour);
    drawing_.DrawShaft(state_.CylinderX, state_.CylinderY, X, Y);

    const double dx = render::BackOffset(state_.CylinderX, X);
    const double dy = render::BackOffset(state_.CylinderY, Y);
    const double length = render::VectorLength(dx, dy);
    // The pointer resting on the centre gives no direction: the move ends here
    // quietly, leaving the fixed values as they were.
    if (length == 0)
        return;
    const Extended phi = render::AngleFromXAxis(dx, length);

    // All three divisions come before any field is written, so a failing one
    // leaves the fields as they were.
    const double magnitude = static_cast<double>(Divide(length, divisor));
    const double x = static_cast<double>(Divide(render::ForwardOffset(X, state_.CylinderX), divisor));
    const double y = static_cast<double>(Divide(render::ForwardOffset(Y, state_.CylinderY), divisor));

    // The angle was found from dx and the length, which do not tell above from below, so the side
    // gives the sign. Rows grow downwards: with the centre at row 100, a pointer at row 80 keeps
    // phi and one at row 120 negates it.
    const bool onOrAbove = Y <= state_.CylinderY;
    const Extended angle = onOrAbove ? phi : -phi;
    if (vector == Vector::Velocity) {
        state_.Speed = magnitude;
        state_.SpeedX = x;
        state_.SpeedY = y;
        window_.SetInfoLine1(VelocityLine(catalogue_, state_.Speed, state_.SpeedX, state_.SpeedY));
    } else {
        state_.Accel = magnitude;
        state_.AccelX = x;
        state_.AccelY = y;
        window_.SetInfoLine2(AccelerationLine(catalogue_, state_.Accel, state_.AccelX, state_.AccelY));
    }
    drawing_.DrawArrowHead(image.Picture(), colour, static_cast<float>(X), static_cast<float>(Y),
                           static_cast<float>(angle), true, 2);
    // Only the velocity sets the heading; picking an acceleration leaves it alone.
    if (vector == Vector::Velocity)
        state_.Heading = static_cast<double>(angle);
}

void StepMachine::NewExperiment(std::optional<PointerPoint> pointer)
{
    // Stopping uses neither the point nor the divisor, hence the zeros. Step must be Placing
    // before the move below, or that move would follow the rule of the interrupted phase.
    Perform(MoveAction::StopAnimation, 0, 0, 0);
    state_.Step = Phase::Placing;
    window_.Area().AssignPicture(state_.Background);
    if (pointer)
        ImageMouseMove(Sender::Image, pointer->X, pointer->Y);
}

void StepMachine::ImageClick()
{
    // The copy is taken at each click, so after placing it holds the cylinder, and after the
    // velocity its arrow too.
    state_.Snapshot.Assign(window_.Area().Picture());
    state_.Step = OnClick(state_.Step);
}

void StepMachine::ImageMouseDown(Sender sender, MouseButton button)
{
    if (button != MouseButton::Right || sender != Sender::Image)
        return;
    const PressRule rule = OnRightPress(state_.Step, Switches());
    switch (rule.action) {
    case PressAction::None: break;
    case PressAction::BackToVelocity:
        window_.Area().AssignPicture(state_.Snapshot);
        window_.SetInfoLine2({});
        break;
    case PressAction::BackFromFamily: window_.Area().AssignPicture(state_.Snapshot); break;
    // A paused run stays in phase Running; only the timer tells the two apart, so the next press
    // resumes it.
    case PressAction::PauseOrResume: window_.SetTimerEnabled(!window_.TimerEnabled()); break;
    }
    state_.Step = rule.next;
}

}  // namespace scene
