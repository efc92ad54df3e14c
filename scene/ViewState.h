#pragma once

#include <optional>

#include "flow/ParticleField.h"
#include "platform/TBitmap.h"
#include "scene/Camera.h"

namespace scene {

// Where the picture is seen from: the laboratory, where the fluid rests far
// from the cylinder, or the moving cylinder, past which the fluid streams.
enum class Frame { Laboratory, Cylinder };

// What the "Вид" menu chose, all off at start, and what the pictures need for
// it. The menu writes it; the tick and the redraw read it.
struct ViewState {
    bool Particles = false;
    bool Paths = false;  // drawn only with the particles
    Frame frame = Frame::Laboratory;
    // The fluid coloured by its pressure, with the colour bar and the plot
    // of the pressure on the surface; the force on the cylinder.
    bool Pressure = false;
    bool Force = false;
    Camera camera;
    // The fluid particles of the run, kept only while Particles is on.
    std::optional<flow::ParticleField> field;
    // The picture of the family step as it was before the family was drawn
    // on it, for redrawing that step with other choices; kept by this run
    // once StillBaseKept.
    platform::TBitmap StillBase;
    bool StillBaseKept = false;
};

}  // namespace scene
