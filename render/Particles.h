#pragma once

#include "flow/ParticleField.h"
#include "flow/Vec2.h"
#include "platform/TBitmap.h"

namespace render {

// The green of the particles and the olive of their paths.
constexpr platform::TColor kParticleColour = platform::RGBColor(0, 128, 0);
constexpr platform::TColor kPathColour = platform::RGBColor(128, 128, 0);

// The pixel nearest to a coordinate, halves rounded up, saturated into the
// 32-bit range (NaN gives 0).
int NearestPixel(double v);

// Every living particle of the field as a filled 3 x 3 square centred on the
// pixel nearest to its position less the camera offset.
void DrawParticles(platform::TBitmap& bitmap, const flow::ParticleField& field, flow::Vec2 offset);

}  // namespace render
