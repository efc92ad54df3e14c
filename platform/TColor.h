#pragma once

#include <cstdint>

namespace platform {

// A colour value laid out as 0x00BBGGRR, as the settings store it.
using TColor = std::int32_t;

constexpr TColor RGBColor(int red, int green, int blue)
{
    return static_cast<TColor>((blue & 0xFF) << 16 | (green & 0xFF) << 8 | (red & 0xFF));
}
constexpr int RedOf(TColor c) { return c & 0xFF; }
constexpr int GreenOf(TColor c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(TColor c) { return (c >> 16) & 0xFF; }

constexpr TColor clBlack = RGBColor(0, 0, 0);
constexpr TColor clWhite = RGBColor(255, 255, 255);
constexpr TColor clRed = RGBColor(255, 0, 0);
constexpr TColor clBlue = RGBColor(0, 0, 255);
constexpr TColor clMaroon = RGBColor(128, 0, 0);
constexpr TColor clOlive = RGBColor(128, 128, 0);
constexpr TColor clSkyBlue = RGBColor(166, 202, 240);
constexpr TColor clWindowText = clBlack;
// The desktop colour of the classic Windows scheme.
constexpr TColor clBackground = RGBColor(0, 128, 128);

// Pixels of a Format_RGB32 image are 0xFFRRGGBB.
constexpr std::uint32_t ToPixel(TColor c)
{
    return 0xFF000000u | static_cast<std::uint32_t>(RedOf(c)) << 16 |
           static_cast<std::uint32_t>(GreenOf(c)) << 8 | static_cast<std::uint32_t>(BlueOf(c));
}
constexpr TColor FromPixel(std::uint32_t p)
{
    return RGBColor(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                    static_cast<int>(p & 0xFF));
}

}  // namespace platform
