/*
 * Gives the starting value of each setting, looked up by its enumerator. The values have the form
 * the controls hold, so numbers stand as text and are converted by whoever reads them. The arrays
 * at the end let a caller loop over a whole group of controls.
 */
#pragma once

#include <QString>

#include "platform/TColor.h"
#include "scene/SettingsControls.h"

// The settings the dialog starts with: one table for the dialog, the tests'
// stand-ins and the benchmarks.
namespace defaults {

inline QString Text(EditField field)
{
    switch (field) {
    case EditField::Radius: return QStringLiteral("30");
    case EditField::NumLines: return QStringLiteral("80");
    case EditField::Divisor: return QStringLiteral("20");
    case EditField::Gustota: return QStringLiteral("1");
    case EditField::Width: return QStringLiteral("810");
    case EditField::Height: return QStringLiteral("570");
    }
    // Reached only by a value outside the enumeration. With no default label above, a compiler can
    // warn of an enumerator that has no case.
    return {};
}

constexpr bool Checked(CheckBox box)
{
    switch (box) {
    case CheckBox::SpeedUp: return false;
    case CheckBox::CylinderBrush: return true;
    case CheckBox::Axes: return true;
    case CheckBox::InformationPanel: return true;
    }
    return false;
}

// "Подсказки" is shown unchecked; nothing reads it.
constexpr bool kHelpChecked = false;

// 12533939 as the dialog's colour value.
constexpr TColor kVectorColour = RGBColor(179, 64, 191);

constexpr TColor Colour(ColourButton button)
{
    switch (button) {
    case ColourButton::Cylinder: return clRed;
    // Red is the low byte: 179 + 64 * 256 + 191 * 65536 = 12533939.
    case ColourButton::Arrows: return kVectorColour;
    case ColourButton::CurrentStreamlets: return clBlue;
    case ColourButton::Axes: return clMaroon;
    }
    return clBlack;
}

// Written out by hand: a new enumerator must be added here as well as to its switch, or loops pass
// it by.
constexpr EditField kEditFields[] = {EditField::Radius, EditField::NumLines, EditField::Divisor,
                                     EditField::Gustota, EditField::Width,    EditField::Height};
constexpr CheckBox kCheckBoxes[] = {CheckBox::SpeedUp, CheckBox::CylinderBrush, CheckBox::Axes,
                                    CheckBox::InformationPanel};
constexpr ColourButton kColourButtons[] = {ColourButton::Cylinder, ColourButton::Arrows,
                                           ColourButton::CurrentStreamlets, ColourButton::Axes};

}  // namespace defaults
