/*
 * Applies the dialog's settings to the target, if there is one, and raises a divisor below 5
 * through setText.
 */
#include "scene/SettingsTarget.h"

#include "platform/Conversions.h"
#include "platform/TImage.h"

namespace scene {

void AcceptSettings(const SettingsControls& controls, SettingsTarget* target,
                    const std::function<void(EditField, const std::u16string&)>& setText)
{
    using platform::StrToInt;
    if (target)
        target->SetInformationVisible(controls.Checked(CheckBox::InformationPanel));
    // Converted even without a target, so a bad text raises either way; the panel's visibility is
    // already set by then.
    const int height = StrToInt(controls.Text(EditField::Height));
    if (target)
        target->Area().SetHeight(height);
    const int width = StrToInt(controls.Text(EditField::Width));
    if (target)
        target->Area().SetWidth(width);
    // 4, 0 or -3 becomes 5; 5 stays.
    if (StrToInt(controls.Text(EditField::Divisor)) < 5)
        setText(EditField::Divisor, u"5");
}

}  // namespace scene
