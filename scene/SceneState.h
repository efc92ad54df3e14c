#pragma once

#include "platform/TBitmap.h"
#include "scene/Phase.h"

namespace scene {

// The one record of the current experiment. y components count downward, as
// on the screen; Heading is in degrees as the program converts them.
struct SceneState {
    int CylinderX = 0;
    int CylinderY = 0;
    int Radius = 0;
    Phase Step = Phase::Placing;
    double Speed = 0.0, SpeedX = 0.0, SpeedY = 0.0;
    double Accel = 0.0, AccelX = 0.0, AccelY = 0.0;
    double Heading = 0.0;
    double Time = 0.0;

    // Created empty with the state, in this order, and kept as long as it lives.
    platform::TBitmap Background;
    platform::TBitmap Snapshot;
    platform::TBitmap ExportBuffer;
};

}  // namespace scene
