#pragma once

#include <QString>

namespace scene {

// The texts of the information lines. Every y component is shown negated, so
// that upward counts as positive.

// Written while the velocity is dragged out (two blanks after each semicolon).
QString VelocityLine(double speed, double speedX, double speedY);
// Written while the acceleration is dragged out.
QString AccelerationLine(double accel, double accelX, double accelY);
// Written by each animation tick (one blank after each semicolon).
QString MotionLine(long double speed, long double speedX, long double speedY);

}  // namespace scene
