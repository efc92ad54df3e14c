/*
 * Converts the settings dialog's texts to numbers at each call and keeps no copy, so an edit
 * counts from the next read.
 */
#include "Settings.h"

#include "Conversions.h"
#include "Exceptions.h"

int Settings::Radius() const
{
    return StrToInt(controls_().Text(EditField::Radius));
}

std::optional<int> Settings::RadiusIfNumber() const
{
    try {
        return Radius();
    } catch (const EConvertError&) {
        // Only the conversion error becomes an empty result; other exceptions pass through.
        return std::nullopt;
    }
}

float Settings::NumLines() const
{
    // Parsed as a floating-point number, then narrowed to float.
    return static_cast<float>(StrToFloat(controls_().Text(EditField::NumLines)));
}

int Settings::Divisor() const
{
    return StrToInt(controls_().Text(EditField::Divisor));
}

int Settings::Density() const
{
    return StrToInt(controls_().Text(EditField::Gustota));
}

int Settings::Width() const
{
    return StrToInt(controls_().Text(EditField::Width));
}

int Settings::Height() const
{
    return StrToInt(controls_().Text(EditField::Height));
}
