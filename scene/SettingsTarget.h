#pragma once

#include <functional>
#include <string>

#include "scene/SettingsControls.h"

namespace platform {
class TImage;
}

namespace scene {

// What the settings dialog's accept applies to the main window.
class SettingsTarget {
public:
    virtual ~SettingsTarget() = default;
    virtual void SetInformationVisible(bool visible) = 0;
    virtual platform::TImage& Area() = 0;
};

// The accept button's work, in this order: the information panel shown or
// hidden, the drawing area's height and then its width from their fields,
// and a divisor below 5 written back as "5". A field that is no number
// raises the conversion error where it is read, and what came before it
// stays done. Without a target only the divisor is checked.
void AcceptSettings(const SettingsControls& controls, SettingsTarget* target,
                    const std::function<void(EditField, const std::u16string&)>& setText);

}  // namespace scene
