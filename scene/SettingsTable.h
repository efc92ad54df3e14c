#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/TColor.h"
#include "scene/SettingsControls.h"

namespace scene {

// Every setting once: its control and the value the dialog starts with. The
// dialog builds its controls from these rows and its own layout table
// (settings/SettingsLayout.h, one row per setting in the same order); the
// tests' stand-ins start from them.
namespace settings_table {

struct EditRow {
    EditField field;
    const char* text;
    int maxLength;
};

struct CheckRow {
    CheckBox box;
    bool checked;
};

struct ColourRow {
    ColourButton button;
    platform::TColor colour;
};

// The vector colour: 12533939 as a colour value.
constexpr platform::TColor kVectorColour = platform::RGBColor(179, 64, 191);
static_assert(kVectorColour == 12533939);

// Each in the order of its enumeration.
inline constexpr EditRow kEdits[] = {
    {EditField::Radius, "30", 3}, {EditField::NumLines, "80", 2}, {EditField::Divisor, "20", 3},
    {EditField::Gustota, "1", 3}, {EditField::Width, "810", 3},   {EditField::Height, "570", 3},
};

inline constexpr CheckRow kChecks[] = {
    {CheckBox::SpeedUp, false},
    {CheckBox::CylinderBrush, true},
    {CheckBox::Axes, true},
    {CheckBox::InformationPanel, true},
};

inline constexpr ColourRow kColourButtons[] = {
    {ColourButton::Cylinder, platform::clRed},
    {ColourButton::Arrows, kVectorColour},
    {ColourButton::CurrentStreamlets, platform::clBlue},
    {ColourButton::Axes, platform::clMaroon},
};

// "Подсказки", the dialog's check box that holds no setting, starts unchecked.
constexpr bool kHelpChecked = false;

// True for the values the enumerations name; a new enumerator left out of
// these switches draws the compiler's warning.
constexpr bool Named(EditField f)
{
    switch (f) {
    case EditField::Radius:
    case EditField::NumLines:
    case EditField::Divisor:
    case EditField::Gustota:
    case EditField::Width:
    case EditField::Height: return true;
    }
    return false;
}

constexpr bool Named(CheckBox b)
{
    switch (b) {
    case CheckBox::SpeedUp:
    case CheckBox::CylinderBrush:
    case CheckBox::Axes:
    case CheckBox::InformationPanel: return true;
    }
    return false;
}

constexpr bool Named(ColourButton b)
{
    switch (b) {
    case ColourButton::Cylinder:
    case ColourButton::Arrows:
    case ColourButton::CurrentStreamlets:
    case ColourButton::Axes: return true;
    }
    return false;
}

namespace check {
// Row i holds the enumerator of value i, and the value after the last row names nothing.
template <typename Enum, typename Row, std::size_t N, typename Key>
constexpr bool Covers(const Row (&rows)[N], Key Row::*key)
{
    for (std::size_t i = 0; i < N; ++i)
        if (rows[i].*key != static_cast<Enum>(i))
            return false;
    return !Named(static_cast<Enum>(N));
}
}  // namespace check

static_assert(check::Covers<EditField>(kEdits, &EditRow::field), "one edit row per EditField, in its order");
static_assert(check::Covers<CheckBox>(kChecks, &CheckRow::box), "one check row per CheckBox, in its order");
static_assert(check::Covers<ColourButton>(kColourButtons, &ColourRow::button),
              "one colour row per ColourButton, in its order");

constexpr const EditRow& Row(EditField f)
{
    return kEdits[static_cast<std::size_t>(f)];
}
constexpr const CheckRow& Row(CheckBox b)
{
    return kChecks[static_cast<std::size_t>(b)];
}
constexpr const ColourRow& Row(ColourButton b)
{
    return kColourButtons[static_cast<std::size_t>(b)];
}

}  // namespace settings_table

// The settings the dialog starts with.
namespace defaults {

inline std::u16string Text(EditField field)
{
    const std::string_view text = settings_table::Row(field).text;
    return std::u16string(text.begin(), text.end());
}

constexpr bool Checked(CheckBox box)
{
    return settings_table::Row(box).checked;
}

constexpr platform::TColor Colour(ColourButton button)
{
    return settings_table::Row(button).colour;
}

constexpr platform::TColor kVectorColour = settings_table::kVectorColour;

}  // namespace defaults

}  // namespace scene
