#pragma once

#include <string>

#include "platform/Catalogue.h"
#include "platform/Extended.h"

namespace scene {

// The texts of the information lines, their words from the catalogue. Every
// y component is shown negated, so that upward counts as positive.

// Written while the velocity is dragged out (two blanks after each semicolon).
std::u16string VelocityLine(const platform::Catalogue& catalogue, double speed, double speedX, double speedY);
// Written while the acceleration is dragged out.
std::u16string AccelerationLine(const platform::Catalogue& catalogue, double accel, double accelX, double accelY);
// Written by each animation tick (one blank after each semicolon).
std::u16string MotionLine(const platform::Catalogue& catalogue, platform::Extended speed, platform::Extended speedX,
                          platform::Extended speedY);

// The motion line, kept from the values last asked for: a steady motion
// writes the same line at every tick, and formatting the three numbers
// again was a good part of a tick's work. Made anew when a value, the
// words' language or the decimal separator differs; values are the same
// when they compare equal and have the same sign (NaN never is).
class MotionLineCache {
public:
    explicit MotionLineCache(const platform::Catalogue& catalogue) : catalogue_(catalogue) {}
    const std::u16string& Line(platform::Extended speed, platform::Extended speedX, platform::Extended speedY);

private:
    const platform::Catalogue& catalogue_;
    bool known_ = false;
    platform::Extended speed_ = 0, speedX_ = 0, speedY_ = 0;
    std::u16string words_;
    char16_t separator_ = 0;
    std::u16string line_;
};

}  // namespace scene
