#pragma once

#include <memory>

#include "platform/TBitmap.h"
#include "scene/Phase.h"

// The one record of the current experiment. y components count downward, as
// on the screen; Heading is in degrees as the program converts them.
struct SceneState {
    SceneState();

    int CylinderX = 0;
    int CylinderY = 0;
    int Radius = 0;
    Phase Step = Phase::Placing;
    double Speed = 0.0, SpeedX = 0.0, SpeedY = 0.0;
    double Accel = 0.0, AccelX = 0.0, AccelY = 0.0;
    double Heading = 0.0;
    double Time = 0.0;

    // Created empty with the state and released once, when the main window goes.
    std::unique_ptr<TBitmap> Background;
    std::unique_ptr<TBitmap> Snapshot;
    std::unique_ptr<TBitmap> ExportBuffer;

    void ReleaseBitmaps();
};
