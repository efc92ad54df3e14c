#pragma once

#include "platform/GlyphText.h"

namespace web {

// The canvas's face as the desktop draws it (web/GlyphTable.cpp, made by bake_glyphs).
const platform::GlyphFace& CanvasFace();

}  // namespace web
