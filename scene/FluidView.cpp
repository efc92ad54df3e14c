#include "scene/FluidView.h"

#include <climits>
#include <cmath>

#include "render/Cylinder.h"
#include "render/FrameStreamlines.h"
#include "render/ParticlePaths.h"
#include "render/Particles.h"
#include "platform/Extended.h"

// The extended type's functions are found by their argument, the others here.
using std::fabs;

using platform::TBitmap;
using platform::TImage;

namespace scene {

using platform::Extended;

namespace {

// Between the lines of the stream past the cylinder, in pixels of psi.
constexpr double kStreamSpacing = 15;

int TickOf(double time)
{
    if (!(time > 0))
        return 0;
    return time < INT_MAX ? static_cast<int>(time) : INT_MAX;
}

}  // namespace

LabPoint CentreAt(const SceneState& state, Extended t)
{
    const Extended vx = state.AccelX * t + state.SpeedX;
    const Extended vy = state.AccelY * t + state.SpeedY;
    return {t * vx + state.CylinderX, t * vy + state.CylinderY};
}

void FluidView::Follow()
{
    const Extended t = state_.Time;
    view_.camera.Follow(CentreAt(state_, t - 1), CentreAt(state_, t));
}

flow::Motion FluidView::MotionNow() const
{
    return flow::MotionOf(state_);
}

flow::Vec2 FluidView::Offset() const
{
    const LabPoint& k = view_.camera.Offset();
    return {static_cast<double>(k.x), static_cast<double>(k.y)};
}

// The field at Time. A field of another motion, or one ahead of Time, is
// started again at tick 0; carrying it on to Time gives the positions a
// field that lived all along would hold, since particles first needed later
// are carried from tick 0 with the same steps.
const flow::ParticleField& FluidView::FieldNow()
{
    const flow::Motion motion = MotionNow();
    const int tick = TickOf(state_.Time);
    std::optional<flow::ParticleField>& field = view_.field;
    bool moved = false;
    if (!field || !(field->Of().P == motion.P && field->Of().V == motion.V && field->Of().A == motion.A &&
                    field->Of().R == motion.R) || field->Tick() > tick) {
        field.emplace();
        field->Reset(motion);
        moved = true;
    }
    for (; field->Tick() < tick; moved = true)
        field->Advance();
    if (moved) {
        const TImage& image = window_.Area();
        field->Cover(flow::Rect{0, 0, image.Width() - 1.0, image.Height() - 1.0}.Shifted(Offset()));
    }
    return *field;
}

void FluidView::DrawStream(TBitmap& picture, int px, int py)
{
    if (view_.frame == Frame::Laboratory) {
        drawing_.DrawStreamlines(picture, px, py, settings_.StreamlineColour(), settings_.NumLines(), 1);
        return;
    }
    const Extended t = state_.Time;
    const LabPoint c = CentreAt(state_, t);
    const LabPoint& k = view_.camera.Offset();
    const flow::Vec2 centre{static_cast<double>(c.x - k.x), static_cast<double>(c.y - k.y)};
    const flow::Rect area{0, 0, picture.Width() - 1.0, picture.Height() - 1.0};
    const flow::FrameStreamlines& stream =
        StreamAt(centre, MotionNow().Velocity(static_cast<double>(t)), state_.Radius, area);
    render::DrawFrameStreamlines(picture, stream, {}, settings_.StreamlineColour(), 1);
    render::DrawStagnationCrosses(picture, stream.stagnation, centre, settings_.AxesColour());
}

// A centre within 1e-9 px of the last one is the same: the centre on the
// screen, C(t) - K(t), is the anchor up to a rounding of the subtraction.
const flow::FrameStreamlines& FluidView::StreamAt(flow::Vec2 centre, flow::Vec2 w, double R, const flow::Rect& area)
{
    const Stream& s = stream_;
    const bool same = fabs(centre.x - s.centre.x) <= 1e-9 && fabs(centre.y - s.centre.y) <= 1e-9 &&
                      w == s.w && R == s.R && area.left == s.area.left && area.top == s.area.top &&
                      area.right == s.area.right && area.bottom == s.area.bottom;
    if (!same)
        stream_ = {centre, w, R, area, flow::StreamlinesPastCylinder(centre, w, R, area, kStreamSpacing)};
    return stream_.lines;
}

int FluidView::CentrePixelX() const
{
    return PixelX(CentreAt(state_, state_.Time).x);
}

int FluidView::CentrePixelY() const
{
    return PixelY(CentreAt(state_, state_.Time).y);
}

void FluidView::PutBackBase(TImage& image, int cx, int cy)
{
    if (!view_.Pressure)
        image.PutBackPicture(state_.Background);
    else
        pressure_.PutBack(image.Picture(), state_.Background, cx, cy, MotionNow(), static_cast<double>(state_.Time));
}

void FluidView::DrawLayers(TBitmap& picture, int px, int py)
{
    DrawStream(picture, px, py);
    if (view_.Particles) {
        const flow::ParticleField& field = FieldNow();
        if (view_.Paths) {
            // The paths stay off the cylinder's disc, drawn where the tick drew it.
            const platform::MaskHole disc =
                render::CylinderHole(CentrePixelX(), CentrePixelY(), kCylinderPenWidth, state_.Radius);
            paths_.Draw(picture, field,
                        view_.frame == Frame::Cylinder ? render::PathFrame::Cylinder : render::PathFrame::Laboratory,
                        Offset(), disc);
        }
        render::DrawParticles(picture, field, Offset());
    }
    if (view_.Pressure)
        pressure_.DrawPressureAids(picture, MotionNow(), static_cast<double>(state_.Time));
    if (view_.Force)
        pressure_.DrawForce(picture, MotionNow(), CentrePixelX(), CentrePixelY(), settings_.Divisor());
}

void FluidView::UnderFamily(TBitmap& picture)
{
    if (view_.Pressure)
        pressure_.PaintUnder(picture, state_.Background, CentrePixelX(), CentrePixelY(), MotionNow(),
                             static_cast<double>(state_.Time));
}

void FluidView::DrawFamily()
{
    TBitmap& picture = window_.Area().Picture();
    view_.StillBase.Assign(picture);
    view_.StillBaseKept = true;
    UnderFamily(picture);
    DrawLayers(picture, PixelX(state_.CylinderX), PixelY(state_.CylinderY));
}

void FluidView::RedrawFamily()
{
    // Clicks alone can pass the family step without the move that draws the
    // family: the picture shown is then the one to draw on.
    if (!view_.StillBaseKept) {
        DrawFamily();
        return;
    }
    TImage& image = window_.Area();
    image.PutBackPicture(view_.StillBase);
    UnderFamily(image.Picture());
    DrawLayers(image.Picture(), PixelX(state_.CylinderX), PixelY(state_.CylinderY));
}

void FluidView::Forget()
{
    view_.StillBaseKept = false;
    view_.field.reset();
    view_.camera.Reset();
    pressure_.Forget();
}

}  // namespace scene
