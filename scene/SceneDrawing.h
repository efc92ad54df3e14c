#pragma once

#include "scene/MainWindowPort.h"
#include "scene/SceneState.h"
#include "scene/SettingsReader.h"

// The drawing operations with the arguments their callers give; the radius,
// the motion and the drawing-area size come from the scene and the window.
class SceneDrawing {
public:
    SceneDrawing(SceneState& state, const SettingsReader& settings, MainWindowPort& window)
        : state_(state), settings_(settings), window_(window)
    {
    }

    void DrawArrowHead(TBitmap& bitmap, TColor colour, float x, float y, float angle, bool draw, int width);
    void DrawAxes(TBitmap& bitmap, int x, int y, TColor colour, bool draw, int width);
    void DrawCylinder(TBitmap& bitmap, int x, int y, TColor colour, bool fill, int width);
    void DrawStreamlines(TBitmap& bitmap, int x, int y, TColor colour, float count, int width);
    void SetImagePen(int width, TColor colour);
    // A vector's shaft on the drawing area, with the pen SetImagePen gave it.
    void DrawShaft(int fromX, int fromY, int toX, int toY);

    // The cylinder, the axes through (x, y) and the two axis arrowheads, with
    // the colours and switches of the settings.
    void DrawCylinderAndAxes(int cylinderX, int cylinderY, int axesX, int axesY);

private:
    SceneState& state_;
    const SettingsReader& settings_;
    MainWindowPort& window_;
};
