#include "scene/InfoLines.h"

#include "platform/Conversions.h"
#include "render/DrawingMath.h"
#include "platform/Extended.h"

using platform::FloatToStr;

namespace scene {

using platform::Extended;

namespace {
// The words of the lines; the components' names are the same in every language.
//: Begins the speed line; the speed follows right after the three blanks.
constexpr platform::CatalogueText kSpeedWords = CATALOGUE_TEXT("InfoLines", "Скорость цилиндра равна:   ");
//: Begins the acceleration line; the acceleration follows right after the blank.
constexpr platform::CatalogueText kAccelerationWords = CATALOGUE_TEXT("InfoLines", "Ускорение цилиндра равно: ");
}  // namespace

std::u16string VelocityLine(const platform::Catalogue& catalogue, double speed, double speedX, double speedY)
{
    return catalogue.Text(kSpeedWords) + FloatToStr(speed) + u";  Vx = " + FloatToStr(speedX) + u";  Vy = " +
        FloatToStr(-speedY);
}

std::u16string AccelerationLine(const platform::Catalogue& catalogue, double accel, double accelX, double accelY)
{
    return catalogue.Text(kAccelerationWords) + FloatToStr(accel) + u";  Ax = " + FloatToStr(accelX) + u";  Ay = " +
        FloatToStr(-accelY);
}

std::u16string MotionLine(const platform::Catalogue& catalogue, Extended speed, Extended speedX,
                          Extended speedY)
{
    return catalogue.Text(kSpeedWords) + FloatToStr(speed) + u"; Vx = " + FloatToStr(speedX) + u"; Vy = " +
        FloatToStr(-speedY);
}

const std::u16string& MotionLineCache::Line(Extended speed, Extended speedX, Extended speedY)
{
    const std::u16string words = catalogue_.Text(kSpeedWords);
    const char16_t separator = platform::DecimalSeparator();
    if (!known_ || !SameValue(speed, speed_) || !SameValue(speedX, speedX_) || !SameValue(speedY, speedY_) ||
        words != words_ || separator != separator_) {
        line_ = MotionLine(catalogue_, speed, speedX, speedY);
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
