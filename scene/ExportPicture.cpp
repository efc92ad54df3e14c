/*
 * Copies the image's picture into the export buffer and writes the text lines onto that copy;
 * Assign must precede TextOut, or it would replace the lines.
 */
#include "scene/ExportPicture.h"

namespace scene {

void ComposeExport(platform::TBitmap& exportBuffer, const platform::TImage& image, const std::u16string& line1,
                   const std::u16string& line2, const platform::TextPainter& text)
{
    exportBuffer.SetHeight(image.Height());
    exportBuffer.SetWidth(image.Width());
    exportBuffer.Assign(image.Picture());
    if (!line1.empty())
        exportBuffer.Canvas().TextOut(text, 15, 15, line1);
    if (!line2.empty())
        exportBuffer.Canvas().TextOut(text, 15, 30, line2);
}

}  // namespace scene
