/*
 * Passes drawing calls on to the render functions and fills in what callers leave out: the radius
 * and motion from the scene state, the size from the window's drawing area, and the colours and
 * switches from the settings.
 */
#include "scene/SceneDrawing.h"

#include "render/ArrowHead.h"
#include "render/Axes.h"
#include "render/Cylinder.h"
#include "render/ImagePen.h"
#include "render/Streamlines.h"

using platform::TBitmap;
using platform::TColor;
using platform::TImage;

namespace scene {

void SceneDrawing::DrawArrowHead(TBitmap& bitmap, TColor colour, float x, float y, float angle, bool draw, int width)
{
    render::DrawArrowHead(bitmap, colour, x, y, angle, draw, width);
}

void SceneDrawing::DrawAxes(TBitmap& bitmap, int x, int y, TColor colour, bool draw, int width)
{
    const TImage& image = window_.Area();
    render::DrawAxes(bitmap, x, y, colour, draw, width, image.Width(), image.Height());
}

void SceneDrawing::DrawCylinder(TBitmap& bitmap, int x, int y, TColor colour, bool fill, int width)
{
    render::DrawCylinder(bitmap, x, y, colour, fill, width, state_.Radius);
}

void SceneDrawing::DrawStreamlines(TBitmap& bitmap, int x, int y, TColor colour, float count, int width)
{
    // The density goes in as a callable, so its text is converted only when the renderer asks, and
    // a text that is not a number raises from inside the drawing. walk_ outlives the call, so what
    // the renderer keeps there can serve the next one.
    render::DrawStreamlines(walk_, bitmap, x, y, colour, count, width, state_, [this] { return settings_.Density(); });
}

void SceneDrawing::SetImagePen(int width, TColor colour)
{
    render::SetImagePen(window_.Area(), width, colour);
}

void SceneDrawing::DrawShaft(int fromX, int fromY, int toX, int toY)
{
    render::DrawShaft(window_.Area(), fromX, fromY, toX, toY);
}

void SceneDrawing::DrawCylinderAndAxes(int cylinderX, int cylinderY, int axesX, int axesY)
{
    TImage& image = window_.Area();
    TBitmap& picture = image.Picture();
    DrawCylinder(picture, cylinderX, cylinderY, settings_.CylinderColour(), settings_.CylinderBrush(),
                 kCylinderPenWidth);
    // Drawn after the cylinder, so that its fill does not cover the axes.
    DrawAxes(picture, axesX, axesY, settings_.AxesColour(), settings_.Axes(), 1);
    // Both heads share the axes' switch. With axes through (405, 285) on an area 810 wide they go
    // to (405, 0) and (810, 285).
    DrawArrowHead(image.Picture(), settings_.AxesColour(), static_cast<float>(axesX), 0, 90, settings_.Axes(), 1);
    DrawArrowHead(image.Picture(), settings_.AxesColour(), static_cast<float>(image.Width()),
                  static_cast<float>(axesY), 180, settings_.Axes(), 1);
}

}  // namespace scene
