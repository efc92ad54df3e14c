/*
 * Stores each view choice in the shared ViewState and then redraws, if the streamline family is on
 * show.
 */
#include "scene/ViewMenu.h"

namespace scene {

void ViewMenu::ChooseParticles(bool on)
{
    view_.Particles = on;
    // Dropped before the redraw, so the picture drawn next finds no particles left.
    if (!on)
        view_.field.reset();
    Redraw();
}

void ViewMenu::ChoosePaths(bool on)
{
    view_.Paths = on;
    Redraw();
}

void ViewMenu::ChooseFrame(Frame frame)
{
    view_.frame = frame;
    Redraw();
}

void ViewMenu::ChoosePressure(bool on)
{
    view_.Pressure = on;
    Redraw();
}

void ViewMenu::ChooseForce(bool on)
{
    view_.Force = on;
    Redraw();
}

void ViewMenu::Redraw()
{
    const std::int32_t step = StepNumber(state_.Step);
    if (!window_.IdealFluid() || step < StepNumber(Phase::FamilyDrawn) || step > StepNumber(Phase::Stopping))
        return;
    // Time 0 means the still family picture; at any other Time the animation's picture is redrawn.
    if (state_.Time == 0)
        fluid_.RedrawFamily();
    else
        tick_.Redraw();
}

}  // namespace scene
