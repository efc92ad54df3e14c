#pragma once

#include "platform/Catalogue.h"
#include "scene/Phase.h"
#include "scene/StepRules.h"

namespace scene {

// What a hint depends on besides the phase: the switches of the step rules
// and whether the animation timer runs.
struct HintSwitches {
    StepSwitches steps;
    bool timerRunning = false;
};

// What the hint for the pointer dialogue tells: what the next move, click and
// right-button press on the drawing area do, and whether the animation runs
// or is paused. A shell puts it into words.
enum class Hint {
    Placing,
    Velocity,
    Acceleration,
    UniformIdeal,
    UniformViscous,
    FamilyIdeal,
    FamilyViscous,
    BackToAcceleration,
    BackToVelocity,
    Ready,
    Running,
    Paused,
    StoppingRunning,
    StoppingPaused,
    MouseDoneRunning,
    MouseDoneStopped,
};

// The hint at the phase with the switches.
Hint HintText(Phase phase, HintSwitches switches);

// The hint's words, one line, for the shell's catalogue.
platform::CatalogueText HintWording(Hint hint);

}  // namespace scene
