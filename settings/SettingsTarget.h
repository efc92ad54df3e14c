#pragma once

namespace platform {
class TImage;
}

namespace settings {

// What the settings dialog's accept applies to the main window.
class SettingsTarget {
public:
    virtual ~SettingsTarget() = default;
    virtual void SetInformationVisible(bool visible) = 0;
    virtual platform::TImage& Area() = 0;
};

}  // namespace settings
