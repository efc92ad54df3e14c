#pragma once

#include "scene/AnimationTick.h"
#include "scene/FluidView.h"
#include "scene/MainWindowPort.h"
#include "scene/SceneState.h"
#include "scene/ViewState.h"

namespace scene {

// The commands of the "Вид" menu. Each writes the view state and redraws the
// picture at once where it shows the streamline family (the family step up
// to the stop, running or paused), for the current Time and without advancing
// anything or changing a text. Elsewhere, and in the viscous fluid, the
// screen stays as it is; a later tick or family step shows the choice.
class ViewMenu {
public:
    ViewMenu(SceneState& state, ViewState& view, FluidView& fluid, AnimationTick& tick, MainWindowPort& window)
        : state_(state), view_(view), fluid_(fluid), tick_(tick), window_(window)
    {
    }

    void ChooseParticles(bool on);
    void ChoosePaths(bool on);
    void ChooseFrame(Frame frame);
    void ChoosePressure(bool on);
    void ChooseForce(bool on);

    const ViewState& View() const { return view_; }

private:
    void Redraw();

    SceneState& state_;
    ViewState& view_;
    FluidView& fluid_;
    AnimationTick& tick_;
    MainWindowPort& window_;
};

}  // namespace scene
