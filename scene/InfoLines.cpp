#include "scene/InfoLines.h"

#include "platform/Conversions.h"

#include <QCoreApplication>

using platform::FloatToStr;

namespace scene {

namespace {
// The words of the lines; the components' names are the same in every language.
QString SpeedWords()
{
    //: Begins the speed line; the speed follows right after the three blanks.
    return QCoreApplication::translate("InfoLines", "Скорость цилиндра равна:   ");
}

QString AccelerationWords()
{
    //: Begins the acceleration line; the acceleration follows right after the blank.
    return QCoreApplication::translate("InfoLines", "Ускорение цилиндра равно: ");
}
}  // namespace

QString VelocityLine(double speed, double speedX, double speedY)
{
    return SpeedWords() + FloatToStr(speed) + QStringLiteral(";  Vx = ") + FloatToStr(speedX) +
           QStringLiteral(";  Vy = ") + FloatToStr(-speedY);
}

QString AccelerationLine(double accel, double accelX, double accelY)
{
    return AccelerationWords() + FloatToStr(accel) + QStringLiteral(";  Ax = ") + FloatToStr(accelX) +
           QStringLiteral(";  Ay = ") + FloatToStr(-accelY);
}

QString MotionLine(long double speed, long double speedX, long double speedY)
{
    return SpeedWords() + FloatToStr(speed) + QStringLiteral("; Vx = ") + FloatToStr(speedX) +
           QStringLiteral("; Vy = ") + FloatToStr(-speedY);
}

}  // namespace scene
