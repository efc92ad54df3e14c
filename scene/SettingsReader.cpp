/*
 * Turns the texts of the edit fields into numbers, one field to a method. Each call fetches the
 * controls through the source first, so they must exist by the first read.
 */
#include "scene/SettingsReader.h"

#include "platform/Conversions.h"
#include "platform/Exceptions.h"

using platform::StrToInt;

namespace scene {

int SettingsReader::Radius() const
{
    return StrToInt(controls_().Text(EditField::Radius));
}

std::optional<int> SettingsReader::RadiusIfNumber() const
{
    try {
        // Shares Radius()'s field and conversion, so the two cannot disagree on what counts as a
        // number.
        return Radius();
    } catch (const platform::EConvertError&) {
        return std::nullopt;
    }
}

float SettingsReader::NumLines() const
{
    return static_cast<float>(platform::StrToFloat(controls_().Text(EditField::NumLines)));
}

int SettingsReader::Divisor() const
{
    return StrToInt(controls_().Text(EditField::Divisor));
}

int SettingsReader::Density() const
{
    return StrToInt(controls_().Text(EditField::Gustota));
}

int SettingsReader::Width() const
{
    return StrToInt(controls_().Text(EditField::Width));
}

int SettingsReader::Height() const
{
    return StrToInt(controls_().Text(EditField::Height));
}

}  // namespace scene
