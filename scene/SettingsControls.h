#pragma once

#include <string>

#include "platform/TColor.h"

namespace scene {

// The settings table (SettingsTable.h) has one row per value, in this order.
enum class EditField { Radius, NumLines, Divisor, Gustota, Width, Height };
enum class CheckBox { SpeedUp, CylinderBrush, Axes, InformationPanel };
enum class ColourButton { Cylinder, Arrows, CurrentStreamlets, Axes };

// The controls of the settings dialog, which are the only store of the
// settings: the texts of its edit fields, the check states of its check boxes
// and the font colours of its colour buttons.
class SettingsControls {
public:
    virtual ~SettingsControls() = default;
    virtual std::u16string Text(EditField field) const = 0;
    virtual bool Checked(CheckBox box) const = 0;
    virtual platform::TColor Colour(ColourButton button) const = 0;
};

}  // namespace scene
