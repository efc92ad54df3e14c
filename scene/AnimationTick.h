#pragma once

#include <functional>
#include <string>

#include "platform/Catalogue.h"
#include "scene/FluidView.h"
#include "scene/InfoLines.h"
#include "scene/MainWindowPort.h"
#include "scene/SceneDrawing.h"
#include "scene/SceneState.h"
#include "scene/SettingsReader.h"

namespace scene {

// One timer event of the animation: advances Time and the view and, in
// ideal-fluid mode, redraws the moving cylinder, the axes at the placing
// point, the streamline family and the view's layers on a blank picture.
class AnimationTick {
public:
    AnimationTick(SceneState& state, MainWindowPort& window, SceneDrawing& drawing, FluidView& fluid,
                  const platform::Catalogue& catalogue)
        : state_(state), window_(window), drawing_(drawing), fluid_(fluid), motionLine_(catalogue)
    {
    }

    // Runs one tick and reports its failure, if any. A failure that repeats
    // tick after tick is reported once, until a tick succeeds again or a new
    // run starts (the first tick after Time was set to 0).
    void TimerTimer();

    // One tick; a failure leaves it as an exception.
    void Tick();
    // The picture a tick at the current Time draws, drawn again without
    // advancing anything and without touching the information lines.
    void Redraw();

    // The failure the last tick ended with; empty after one that succeeded.
    const std::u16string& StandingFailure() const { return lastFailure_; }

    // Where a failing tick's report goes. The window shows it after the tick
    // has returned, so that the timer goes on firing while it is open.
    std::function<void(const std::u16string&)> Report;

private:
    enum class Line1 { Motion, Kept };
    void Draw(Line1 line1);

    SceneState& state_;
    MainWindowPort& window_;
    SceneDrawing& drawing_;
    FluidView& fluid_;
    std::u16string lastFailure_;
    MotionLineCache motionLine_;
};

}  // namespace scene
