#pragma once

#include <cstdint>

#include "flow/FrameStreamlines.h"
#include "render/ParticlePaths.h"
#include "scene/MainWindowPort.h"
#include "scene/PressureView.h"
#include "scene/SceneDrawing.h"
#include "scene/SceneState.h"
#include "scene/SettingsReader.h"
#include "scene/ViewState.h"
#include "platform/Extended.h"

namespace scene {

// The centre of the cylinder at tick t, C(t) = t (A t + V) + P, in the very
// operations the tick draws it with.
LabPoint CentreAt(const SceneState& state, platform::Extended t);

// The view's part of the scene: the camera and the particles at each tick,
// and the layers it draws over the cylinder and the axes: the streamline
// family or the stream past the cylinder, the paths and the particles. With
// nothing chosen and K 0 it draws what the scene always drew and costs a few
// tests a tick.
class FluidView {
public:
    FluidView(SceneState& state, ViewState& view, const SettingsReader& settings, MainWindowPort& window,
              SceneDrawing& drawing, const platform::Catalogue& catalogue, const platform::TextPainter& text)
        : pressure_(catalogue, text), state_(state), view_(view), settings_(settings), window_(window),
          drawing_(drawing)
    {
    }

    // One tick's work before anything is drawn, also in the viscous fluid:
    // the camera moves to Time and the particles are carried from Time - 1.
    void Advance()
    {
        if (view_.frame == Frame::Cylinder)
            Follow();
        else
            view_.camera.Stand();
        if (view_.Particles)
            FieldNow();
    }

    std::int32_t PixelX(platform::Extended x) const { return view_.camera.PixelX(x); }
    std::int32_t PixelY(platform::Extended y) const { return view_.camera.PixelY(y); }

    // Puts into the image the picture a tick at Time starts from, the
    // cylinder drawn centred on (cx, cy): the blank background, or with the
    // pressure chosen the fluid coloured by it.
    void PutBackBase(platform::TImage& image, int cx, int cy);

    // The layers at Time over the picture: in the laboratory frame the family
    // of the placing point (px, py) on the screen, in the cylinder's frame the
    // stream past it and its stagnation points; then the paths and the
    // particles; over all, the colour bar and the plot of the pressure and
    // the force, as chosen.
    void DrawLayers(platform::TBitmap& picture, int px, int py);
    // The family step's drawing over the current picture, keeping the picture
    // it was drawn over.
    void DrawFamily();
    // The family step redrawn from the picture it was drawn over; drawn over
    // the current picture when this run's family step was reached by clicks
    // alone, without the move that draws it.
    void RedrawFamily();
    // The stop at the end of a run: the particles are gone and K is 0; the
    // frame stays as chosen.
    void Forget();

    // Where the surface plot of the pressure was last drawn.
    SurfacePlotPlace PlotPlace() const { return pressure_.PlotPlace(); }

private:
    void Follow();
    const flow::ParticleField& FieldNow();
    flow::Motion MotionNow() const;
    flow::Vec2 Offset() const;
    void DrawStream(platform::TBitmap& picture, int px, int py);
    // The centre of the cylinder at Time as the tick draws it.
    int CentrePixelX() const;
    int CentrePixelY() const;
    // The family step's picture, kept before the family was drawn on it:
    // with the pressure chosen, its blank pixels take the pressure's colours.
    void UnderFamily(platform::TBitmap& picture);

    // The last stream drawn: in the cylinder's frame of a steady motion it
    // stands still on the screen, and is not computed again.
    struct Stream {
        flow::Vec2 centre, w;
        double R = -1;
        flow::Rect area;
        flow::FrameStreamlines lines;
    };
    const flow::FrameStreamlines& StreamAt(flow::Vec2 centre, flow::Vec2 w, double R, const flow::Rect& area);

    Stream stream_;
    PressureView pressure_;
    render::PathLayer paths_;
    SceneState& state_;
    ViewState& view_;
    const SettingsReader& settings_;
    MainWindowPort& window_;
    SceneDrawing& drawing_;
};

}  // namespace scene
