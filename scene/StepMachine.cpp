#include "scene/StepMachine.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/Conversions.h"
#include "platform/Exceptions.h"
#include "render/DrawingMath.h"
#include "scene/InfoLines.h"

void StepMachine::ImageMouseMove(Sender sender, int X, int Y)
{
    const int divisor = settings_.Divisor();
    if (sender == Sender::Image) {
        switch (state_.Step) {
        case 0:
            Place(X, Y);
            return;
        case 1:
            PickVector(Vector::Velocity, X, Y, divisor);
            return;
        default:
            break;
        }
        if (state_.Step == 2 && settings_.SpeedUp()) {
            PickVector(Vector::Acceleration, X, Y, divisor);
            return;
        }
        if (state_.Step == 2) {
            state_.Accel = state_.AccelX = state_.AccelY = 0.0;
            state_.Step = 3;
        }
        if (state_.Step == 3) {
            if (window_.IdealFluid()) {
                TBitmap& picture = window_.Area().Picture();
                drawing_.DrawStreamlines(picture, state_.CylinderX, state_.CylinderY, settings_.StreamlineColour(),
                                         settings_.NumLines(), 1);
                state_.Step = 4;
            }
            return;
        }
        if (state_.Step == 5) {
            window_.SetTimerEnabled(true);
            state_.Step = 6;
        }
        if (state_.Step == 7) {
            window_.SetInfoLine2(QString());
            state_.Step = 0;
            state_.Time = 0.0;
            window_.SetTimerEnabled(false);
        }
    }
    if (sender == Sender::Form)
        window_.SetCursor(Cursor::Default);
}

void StepMachine::Place(int X, int Y)
{
    // The test uses the radius of the cylinder placed before this move.
    const TImage& image = window_.Area();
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
    window_.Area().AssignPicture(*state_.Background);
    window_.SetInfoLine1(IntToStr(X) + QStringLiteral(" : ") + IntToStr(Y));
    state_.CylinderX = X;
    state_.CylinderY = Y;
    drawing_.DrawCylinderAndAxes(state_.CylinderX, state_.CylinderY, state_.CylinderX, state_.CylinderY);
}

void StepMachine::PickVector(Vector vector, int X, int Y, int divisor)
{
    TImage& image = window_.Area();
    image.AssignPicture(*state_.Snapshot);
    if (vector == Vector::Velocity)
        window_.SetCursor(Cursor::Default);
    const TColor colour = settings_.VectorColour();
    drawing_.SetImagePen(2, colour);
    image.Canvas().MoveTo(state_.CylinderX, state_.CylinderY);
    image.Canvas().LineTo(X, Y);

    const double dx = static_cast<double>(static_cast<std::int64_t>(state_.CylinderX) - X);
    const double dy = static_cast<double>(static_cast<std::int64_t>(state_.CylinderY) - Y);
    const double length = std::sqrt(static_cast<double>(static_cast<long double>(std::pow(dx, 2)) + std::pow(dy, 2)));
    // The pointer resting on the centre gives no direction: the move ends here
    // quietly, leaving the fixed values as they were.
    if (length == 0)
        return;
    const long double phi = RadiansToDegrees(std::acos(static_cast<double>(dx / static_cast<long double>(length))));

    // All three divisions come before any field is written, so a failing one
    // leaves the fields as they were.
    const double magnitude = static_cast<double>(Divide(length, divisor));
    const double x = static_cast<double>(Divide(static_cast<long double>(X - std::int64_t{state_.CylinderX}), divisor));
    const double y = static_cast<double>(Divide(static_cast<long double>(Y - std::int64_t{state_.CylinderY}), divisor));

    const bool onOrAbove = Y <= state_.CylinderY;
    const long double angle = onOrAbove ? phi : -phi;
    if (vector == Vector::Velocity) {
        state_.Speed = magnitude;
        state_.SpeedX = x;
        state_.SpeedY = y;
        window_.SetInfoLine1(VelocityLine(state_.Speed, state_.SpeedX, state_.SpeedY));
    } else {
        state_.Accel = magnitude;
        state_.AccelX = x;
        state_.AccelY = y;
        window_.SetInfoLine2(AccelerationLine(state_.Accel, state_.AccelX, state_.AccelY));
    }
    drawing_.DrawArrowHead(image.Picture(), colour, static_cast<float>(X), static_cast<float>(Y),
                           static_cast<float>(angle), true, 2);
    if (vector == Vector::Velocity)
        state_.Heading = static_cast<double>(angle);
}

void StepMachine::ImageClick()
{
    state_.Snapshot->Assign(window_.Area().Picture());
    state_.Step += 1;
}

void StepMachine::RestoreSnapshot()
{
    window_.Area().AssignPicture(*state_.Snapshot);
}

void StepMachine::ImageMouseDown(Sender sender, MouseButton button)
{
    if (button != MouseButton::Right || sender != Sender::Image)
        return;
    if (state_.Step == 2) {
        RestoreSnapshot();
        state_.Step = 1;
        window_.SetInfoLine2(QString());
    }
    if (settings_.SpeedUp() && state_.Step == 4) {
        RestoreSnapshot();
        state_.Step = 2;
    }
    if (!settings_.SpeedUp() && state_.Step == 4) {
        RestoreSnapshot();
        state_.Step = 1;
    }
    if (state_.Step == 6)
        window_.SetTimerEnabled(!window_.TimerEnabled());
}
