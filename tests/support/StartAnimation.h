#pragma once

#include <gtest/gtest.h>

#include <QPoint>
#include <functional>

#include "app/TTimer.h"
#include "scene/SceneState.h"
#include "tests/support/MainWindowParts.h"
#include "tests/support/PhasePrinter.h"

// How a test moves the pointer over the drawing area and clicks there, in
// picture coordinates.
struct PointerScript {
    std::function<void(QPoint)> move;
    std::function<void(QPoint)> click;
};

// The pointer dialogue as a user goes through it up to the running
// animation: the cylinder placed at centre, the velocity dragged to tip, the
// family drawn by the next move and the animation started by the one after.
inline void StartAnimationBy(const PointerScript& pointer, QPoint centre, QPoint tip, const scene::SceneState& scene,
                             const app::TForm1& window)
{
    pointer.move(centre);
    pointer.click(centre);
    pointer.move(tip);
    pointer.click(tip);
    pointer.move(tip + QPoint(1, 0));
    pointer.click(tip + QPoint(1, 0));
    pointer.move(tip + QPoint(2, 0));
    ASSERT_EQ(scene.Step, scene::Phase::Running);
    ASSERT_TRUE(window.Timer->Enabled());
}
