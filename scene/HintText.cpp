#include "scene/HintText.h"

namespace scene {

Hint HintText(Phase phase, HintSwitches switches)
{
    const bool speedUp = switches.steps.speedUp;
    const bool ideal = switches.steps.idealFluid;
    const bool running = switches.timerRunning;
    switch (phase) {
    case Phase::Placing: return Hint::Placing;
    case Phase::Velocity: return Hint::Velocity;
    case Phase::Acceleration:
        if (speedUp)
            return Hint::Acceleration;
        return ideal ? Hint::UniformIdeal : Hint::UniformViscous;
    case Phase::Family: return ideal ? Hint::FamilyIdeal : Hint::FamilyViscous;
    // The right button steps back from the family to the vector picked last.
    case Phase::FamilyDrawn: return speedUp ? Hint::BackToAcceleration : Hint::BackToVelocity;
    case Phase::Ready: return Hint::Ready;
    case Phase::Running: return running ? Hint::Running : Hint::Paused;
    // A click at Stopping before any move takes the mouse out of the dialogue
    // until the program is started again: worth a warning.
    case Phase::Stopping: return running ? Hint::StoppingRunning : Hint::StoppingPaused;
    }
    // Past Stopping only clicks count, and they change nothing one can see;
    // Esc is the way out.
    return running ? Hint::MouseDoneRunning : Hint::MouseDoneStopped;
}

}  // namespace scene
