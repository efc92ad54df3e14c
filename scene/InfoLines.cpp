#include "scene/InfoLines.h"

#include "platform/Conversions.h"
#include "render/DrawingMath.h"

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

const QString& MotionLineCache::Line(long double speed, long double speedX, long double speedY)
{
    const QString words = SpeedWords();
    const QChar separator = platform::DecimalSeparator();
    if (!known_ || !SameValue(speed, speed_) || !SameValue(speedX, speedX_) || !SameValue(speedY, speedY_) ||
        words != words_ || separator != separator_) {
        line_ = MotionLine(speed, speedX, speedY);
        speed_ = speed;
        speedX_ = speedX;
        speedY_ = speedY;
        words_ = words;
        separator_ = separator;
        known_ = true;
    }
    return line_;
}

}  // namespace scene
