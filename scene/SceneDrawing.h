#pragma once

#include "render/Streamlines.h"
#include "scene/MainWindowPort.h"
#include "scene/SceneState.h"
#include "scene/SettingsReader.h"

namespace scene {

// The width of the pen that outlines the cylinder.
inline constexpr int kCylinderPenWidth = 3;

// The drawing operations with the arguments their callers give; the radius,
// the motion and the drawing-area size come from the scene and the window.
class SceneDrawing {
public:
    SceneDrawing(SceneState& state, const SettingsReader& settings, MainWindowPort& window)
        : state_(state), settings_(settings), window_(window)
    {
    }

    void DrawArrowHead(platform::TBitmap& bitmap, platform::TColor colour, float x, float y, float angle, bool draw,
                       int width);
    void DrawAxes(platform::TBitmap& bitmap, int x, int y, platform::TColor colour, bool draw, int width);
    void DrawCylinder(platform::TBitmap& bitmap, int x, int y, platform::TColor colour, bool fill, int width);
    void DrawStreamlines(platform::TBitmap& bitmap, int x, int y, platform::TColor colour, float count, int width);
    void SetImagePen(int width, platform::TColor colour);
    // A vector's shaft on the drawing area, with the pen SetImagePen gave it.
    void DrawShaft(int fromX, int fromY, int toX, int toY);

    // The cylinder, the axes through (x, y) and the two axis arrowheads, with
    // the colours and switches of the settings.
    void DrawCylinderAndAxes(int cylinderX, int cylinderY, int axesX, int axesY);

private:
    SceneState& state_;
    const SettingsReader& settings_;
    MainWindowPort& window_;
    render::KeptWalk walk_;
};

}  // namespace scene
