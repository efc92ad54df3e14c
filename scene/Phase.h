#pragma once

#include <cstdint>

namespace scene {

// The phases of the pointer dialogue, held in SceneState::Step under the
// numbers by which they are counted. A click at Stopping before any move goes
// on counting past it: such a value (Phase{8} and above) names no phase, and
// there moves and right-button presses do nothing.
enum class Phase : std::int32_t {
    Placing = 0,  // moves place the cylinder under the pointer
    Velocity = 1,  // moves drag out the velocity
    Acceleration = 2,  // moves drag out the acceleration, or pass on when motion is uniform
    Family = 3,  // the next move draws the streamline family, in ideal fluid
    FamilyDrawn = 4,  // the family stands; the right button goes back to a vector
    Ready = 5,  // the next move starts the animation
    Running = 6,  // the animation runs; the right button pauses and resumes it
    Stopping = 7,  // the next move stops the animation and returns to placing
};

constexpr std::int32_t StepNumber(Phase phase)
{
    return static_cast<std::int32_t>(phase);
}

}  // namespace scene
