#pragma once

#include <QString>

#include "scene/Phase.h"
#include "scene/StepRules.h"

namespace scene {

// What a hint depends on besides the phase: the switches of the step rules
// and whether the animation timer runs.
struct HintSwitches {
    StepSwitches steps;
    bool timerRunning = false;
};

// The hint for the pointer dialogue: what the next move, click and
// right-button press on the drawing area do at the phase, and whether the
// animation runs or is paused. In the interface's language; one line.
QString HintText(Phase phase, HintSwitches switches);

}  // namespace scene
