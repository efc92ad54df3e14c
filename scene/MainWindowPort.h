#pragma once

#include <string>

#include "platform/TImage.h"

namespace scene {

enum class Cursor { Default = 0, SizeAll = -22 };

// What the scene reads from and writes into the main window: the drawing
// area, the two information lines, the window's cursor, the animation timer
// and the fluid mode chosen in the menu.
class MainWindowPort {
public:
    virtual ~MainWindowPort() = default;
    virtual platform::TImage& Area() = 0;
    virtual void SetInfoLine1(const std::u16string& text) = 0;
    virtual void SetInfoLine2(const std::u16string& text) = 0;
    virtual void SetCursor(Cursor cursor) = 0;
    virtual bool TimerEnabled() const = 0;
    virtual void SetTimerEnabled(bool enabled) = 0;
    // True while the menu's ideal-fluid item is checked.
    virtual bool IdealFluid() const = 0;
};

}  // namespace scene
