#include "scene/InfoLines.h"

#include "platform/Conversions.h"

QString VelocityLine(double speed, double speedX, double speedY)
{
    return QStringLiteral("Скорость цилиндра равна:   ") + FloatToStr(speed) + QStringLiteral(";  Vx = ") +
           FloatToStr(speedX) + QStringLiteral(";  Vy = ") + FloatToStr(-speedY);
}

QString AccelerationLine(double accel, double accelX, double accelY)
{
    return QStringLiteral("Ускорение цилиндра равно: ") + FloatToStr(accel) + QStringLiteral(";  Ax = ") +
           FloatToStr(accelX) + QStringLiteral(";  Ay = ") + FloatToStr(-accelY);
}

QString MotionLine(long double speed, long double speedX, long double speedY)
{
    return QStringLiteral("Скорость цилиндра равна:   ") + FloatToStr(speed) + QStringLiteral("; Vx = ") +
           FloatToStr(speedX) + QStringLiteral("; Vy = ") + FloatToStr(-speedY);
}
