/*
 * Creates the three bitmaps empty and frees them on ReleaseBitmaps, which leaves the pointers
 * null.
 */
#include "scene/SceneState.h"

SceneState::SceneState()
    : Background(std::make_unique<TBitmap>()),
      Snapshot(std::make_unique<TBitmap>()),
      ExportBuffer(std::make_unique<TBitmap>())
{
}

void SceneState::ReleaseBitmaps()
{
    Background.reset();
    Snapshot.reset();
    ExportBuffer.reset();
}
