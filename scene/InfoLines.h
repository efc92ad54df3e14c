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

// The motion line, kept from the values last asked for: a steady motion
// writes the same line at every tick, and formatting the three numbers
// again was a good part of a tick's work. Made anew when a value, the
// words' language or the decimal separator differs; values are the same
// when they compare equal and have the same sign (NaN never is).
class MotionLineCache {
public:
    const QString& Line(long double speed, long double speedX, long double speedY);

private:
    bool known_ = false;
    long double speed_ = 0, speedX_ = 0, speedY_ = 0;
    QString words_;
    QChar separator_;
    QString line_;
};

}  // namespace scene
