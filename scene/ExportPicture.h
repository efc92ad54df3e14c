#pragma once

#include <string>

#include "platform/TBitmap.h"
#include "platform/TImage.h"
#include "platform/TextPainter.h"

namespace scene {

// Composes the picture with the two information lines in the export buffer:
// the buffer takes the picture's own size, which may differ from the drawing
// area's; each non-empty line is written with the buffer's fresh canvas,
// line1 at (15, 15) and line2 at (15, 30). The picture itself is never
// changed.
void ComposeExport(platform::TBitmap& exportBuffer, const platform::TImage& image, const std::u16string& line1,
                   const std::u16string& line2, const platform::TextPainter& text);

}  // namespace scene
