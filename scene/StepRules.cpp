/*
 * Decides what a pointer event does and which phase follows, from the phase and the switches
 * passed in. Nothing is stored or drawn here, so the caller must perform the action and keep the
 * returned phase.
 */
#include "scene/StepRules.h"

#include <limits>

namespace scene {

MoveRule OnMove(Phase phase, StepSwitches switches)
{
    switch (phase) {
    case Phase::Placing: return {MoveAction::Place, Phase::Placing};
    case Phase::Velocity: return {MoveAction::PickVelocity, Phase::Velocity};
    case Phase::Acceleration:
        if (switches.speedUp)
            return {MoveAction::PickAcceleration, Phase::Acceleration};
        // Family is handled within the same event, so no second move is needed to draw the
        // streamlines.
        return {MoveAction::DropAcceleration, Phase::Family, true};
    case Phase::Family:
        if (switches.idealFluid)
            return {MoveAction::DrawFamily, Phase::FamilyDrawn};
        return {MoveAction::None, Phase::Family};
    case Phase::Ready: return {MoveAction::StartAnimation, Phase::Running};
    case Phase::Stopping: return {MoveAction::StopAnimation, Phase::Placing};
    case Phase::FamilyDrawn:
    case Phase::Running: break;
    }
    // OnClick can count past the phases named above; such a value is kept, with no action.
    return {MoveAction::None, phase};
}

PressRule OnRightPress(Phase phase, StepSwitches switches)
{
    switch (phase) {
    case Phase::Acceleration: return {PressAction::BackToVelocity, Phase::Velocity};
    case Phase::FamilyDrawn:
        // Without acceleration the way back skips that phase, since the next move there would run
        // straight on to Family again.
        return {PressAction::BackFromFamily, switches.speedUp ? Phase::Acceleration : Phase::Velocity};
    case Phase::Running: return {PressAction::PauseOrResume, Phase::Running};
    default: break;
    }
    return {PressAction::None, phase};
}

Phase OnClick(Phase phase)
{
    const std::int32_t n = StepNumber(phase);
    return n == std::numeric_limits<std::int32_t>::max() ? phase : Phase{n + 1};
}

}  // namespace scene
