#pragma once

#include "flow/Motion.h"
#include "platform/TBitmap.h"
#include "scene/Phase.h"

namespace scene {

// The one record of the current experiment: the motion picked (CylinderX,
// Radius, Speed..., Heading, Time; y components count downward, as on the
// screen), the phase of the pointer dialogue and the pictures.
struct SceneState : flow::PickedMotion {
    Phase Step = Phase::Placing;

    // Created empty with the state, in this order, and kept as long as it lives.
    platform::TBitmap Background;
    platform::TBitmap Snapshot;
    platform::TBitmap ExportBuffer;
};

}  // namespace scene
