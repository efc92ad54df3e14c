#pragma once

#include "flow/ParticleField.h"
#include "flow/Vec2.h"
#include "platform/TBitmap.h"

namespace render {

// Where a particle's path is seen from: the laboratory, where the fluid runs
// its loops, or the moving cylinder, where it streams past.
enum class PathFrame { Laboratory, Cylinder };

// The green of the particles and the olive of their paths.
constexpr platform::TColor kParticleColour = platform::RGBColor(0, 128, 0);
constexpr platform::TColor kPathColour = platform::RGBColor(128, 128, 0);

// The pixel nearest to a coordinate, halves rounded up, saturated into the
// 32-bit range (NaN gives 0).
int NearestPixel(double v);

// Every living particle of the field as a filled 3 x 3 square centred on the
// pixel nearest to its position less the camera offset.
void DrawParticles(platform::TBitmap& bitmap, const flow::ParticleField& field, flow::Vec2 offset);

// Every living particle's path from tick 0 to the field's tick as solid
// one-pixel lines joining its successive positions. In the laboratory frame
// the position of tick s is drawn at p(s) - offset; in the cylinder's frame
// at p(s) - C(s) + C(t) - offset, the path relative to the cylinder, with t
// the field's tick. The positions are the path's, within its tolerance.
void DrawParticlePaths(platform::TBitmap& bitmap, const flow::ParticleField& field, PathFrame frame, flow::Vec2 offset);

}  // namespace render
