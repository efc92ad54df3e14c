#pragma once

#include <QPushButton>

#include "platform/TColor.h"

namespace widgets {

// A push button whose caption colour is a stored setting: the colour buttons
// of the settings dialog keep their colour as their font colour. It is never
// a dialog's default button; Enter clicks it only while it has the focus.
class GlyphButton : public QPushButton {
    Q_OBJECT
public:
    explicit GlyphButton(QWidget* parent = nullptr);

    platform::TColor FontColor() const { return fontColor_; }
    void SetFontColor(platform::TColor colour);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    platform::TColor fontColor_ = platform::clBlack;
};

}  // namespace widgets
