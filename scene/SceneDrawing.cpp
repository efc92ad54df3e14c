#include "SceneDrawing.h"

#include "ArrowHead.h"
#include "Axes.h"
#include "Cylinder.h"
#include "ImagePen.h"
#include "Streamlines.h"

void SceneDrawing::DrawArrowHead(TBitmap& bitmap, TColor colour, float x, float y, float angle, bool draw, int width)
{
    ::DrawArrowHead(bitmap, colour, x, y, angle, draw, width);
}

void SceneDrawing::DrawAxes(TBitmap& bitmap, int x, int y, TColor colour, bool draw, int width)
{
    const TImage& image = window_.Area();
    ::DrawAxes(bitmap, x, y, colour, draw, width, image.Width(), image.Height());
}

void SceneDrawing::DrawCylinder(TBitmap& bitmap, int x, int y, TColor colour, bool fill, int width)
{
    ::DrawCylinder(bitmap, x, y, colour, fill, width, state_.Radius);
}

void SceneDrawing::DrawStreamlines(TBitmap& bitmap, int x, int y, TColor colour, float count, int width)
{
    FlowState flow;
    flow.Radius = state_.Radius;
    flow.Speed = state_.Speed;
    flow.SpeedX = state_.SpeedX;
    flow.SpeedY = state_.SpeedY;
    flow.Accel = state_.Accel;
    flow.AccelX = state_.AccelX;
    flow.AccelY = state_.AccelY;
    flow.Heading = state_.Heading;
    flow.Time = state_.Time;
    ::DrawStreamlines(bitmap, x, y, colour, count, width, flow, [this] { return settings_.Density(); });
}

void SceneDrawing::SetImagePen(int width, TColor colour)
{
    ::SetImagePen(window_.Area(), width, colour);
}

void SceneDrawing::DrawCylinderAndAxes(int cylinderX, int cylinderY, int axesX, int axesY)
{
    TImage& image = window_.Area();
    DrawCylinder(image.Picture(), cylinderX, cylinderY, settings_.CylinderColour(), settings_.CylinderBrush(), 3);
    DrawAxes(image.Picture(), axesX, axesY, settings_.AxesColour(), settings_.Axes(), 1);
    DrawArrowHead(image.Picture(), settings_.AxesColour(), static_cast<float>(axesX), 0, 90, settings_.Axes(), 1);
    DrawArrowHead(image.Picture(), settings_.AxesColour(), static_cast<float>(image.Width()),
                  static_cast<float>(axesY), 180, settings_.Axes(), 1);
}
