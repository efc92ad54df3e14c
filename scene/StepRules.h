#pragma once

#include "scene/Phase.h"

namespace scene {

// Every transition of the pointer dialogue, by phase and event: what the
// event does and the phase it leaves. The step machine performs the action
// and then enters the phase; an action that fails leaves the phase as it was.

// The two switches the rules depend on, as they stand at the event.
struct StepSwitches {
    bool speedUp = false;  // motion with acceleration
    bool idealFluid = false;  // the ideal-fluid menu item is checked
};

enum class MoveAction {
    None,
    Place,  // the cylinder under the pointer
    PickVelocity,  // the velocity from the centre to the pointer
    PickAcceleration,  // the acceleration from the centre to the pointer
    DropAcceleration,  // uniform motion: the acceleration fields become 0
    DrawFamily,  // the streamline family over the current picture
    StartAnimation,  // the timer on
    StopAnimation,  // the timer off, Time 0, the second line emptied
};

struct MoveRule {
    MoveAction action;
    Phase next;
    // The move goes on with the rule of the next phase, in the same event.
    bool thenNext = false;
};

enum class PressAction {
    None,
    BackToVelocity,  // the picture from the snapshot, the second line emptied
    BackFromFamily,  // the picture from the snapshot
    PauseOrResume,  // the timer switched over
};

struct PressRule {
    PressAction action;
    Phase next;
};

// A move over the drawing area.
MoveRule OnMove(Phase phase, StepSwitches switches);
// A right-button press on the drawing area.
PressRule OnRightPress(Phase phase, StepSwitches switches);
// A click on the drawing area, at every value: the next number. The count
// stops at the largest value rather than overflow.
Phase OnClick(Phase phase);

}  // namespace scene
