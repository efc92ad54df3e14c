#pragma once

#include <functional>
#include <optional>

#include "scene/SettingsControls.h"

namespace scene {

// Reads each setting from its control at the moment of use, converting the
// text anew every time; nothing is cached. A text that is not a number raises
// the conversion error.
class SettingsReader {
public:
    // The controls are looked up at each read, so the dialog may be created
    // after its readers.
    using Source = std::function<const SettingsControls&()>;
    explicit SettingsReader(Source controls) : controls_(std::move(controls)) {}

    int Radius() const;
    // The radius when its text is a number, nothing otherwise; never raises.
    std::optional<int> RadiusIfNumber() const;
    float NumLines() const;
    int Divisor() const;
    int Density() const;
    int Width() const;
    int Height() const;

    bool SpeedUp() const { return controls_().Checked(CheckBox::SpeedUp); }
    bool CylinderBrush() const { return controls_().Checked(CheckBox::CylinderBrush); }
    bool Axes() const { return controls_().Checked(CheckBox::Axes); }
    bool InformationPanel() const { return controls_().Checked(CheckBox::InformationPanel); }

    platform::TColor CylinderColour() const { return controls_().Colour(ColourButton::Cylinder); }
    platform::TColor VectorColour() const { return controls_().Colour(ColourButton::Arrows); }
    platform::TColor StreamlineColour() const { return controls_().Colour(ColourButton::CurrentStreamlets); }
    platform::TColor AxesColour() const { return controls_().Colour(ColourButton::Axes); }

private:
    Source controls_;
};

}  // namespace scene
