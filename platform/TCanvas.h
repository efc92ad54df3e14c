#pragma once

#include <cstdint>
#include <string>

#include "platform/DrawnTiles.h"
#include "platform/PixelMask.h"
#include "platform/TBrush.h"
#include "platform/TFont.h"
#include "platform/TPen.h"
#include "platform/TPoint.h"
#include "platform/TextPainter.h"

namespace platform {

class TBitmap;

enum class FillStyle { Border };

// A disc of pixels that PaintMask leaves as they are: those whose centres lie
// within the radius of (x, y). A negative radius leaves none.
struct MaskHole {
    double x = 0, y = 0, radius = -1;
};

// Draws on the pixels of one bitmap. Every primitive clips to the pixels at
// its entry, in integer arithmetic, and then loops over the visible part only,
// so coordinates anywhere in the 32-bit range cost what their visible part
// costs. The canvas marks in its bitmap's tiles what each primitive may have
// painted, which moves the bitmap's generation on.
class TCanvas {
public:
    explicit TCanvas(TBitmap& target);

    TPen Pen;
    TBrush Brush;
    TFont Font;

    // Sets the current position; paints nothing and restarts the dot pattern.
    void MoveTo(int x, int y);
    // Paints from the current position to (x, y), leaving the end pixel
    // unpainted; a line to the current position paints nothing. A dotted pen
    // paints 3 pixels on and 3 off, the gaps in the brush colour, and its
    // pattern runs on across consecutive LineTo calls.
    void LineTo(int x, int y);
    // The ellipse inscribed in the rectangle (right and bottom edges
    // excluded): outline with the pen, interior filled with the brush.
    void Ellipse(int x1, int y1, int x2, int y2);
    // Fills with the brush the 4-connected area around (x, y) whose pixels are
    // not of the given colour. Iterative; a seed outside the image or on a
    // pixel of that colour fills nothing.
    void FloodFill(int x, int y, TColor colour, FillStyle style);
    // Writes the text with the font, its top left corner at (x, y), on an
    // opaque box of the brush colour, through the painter the caller gives
    // (the platform's: the core has no fonts). Marks what the painter reports
    // it touched as drawn.
    void TextOut(const TextPainter& painter, int x, int y, const std::u16string& text);
    // Copies the source's pixels with its top left corner at (x, y), clipped
    // to this canvas's pixels. The source must be another bitmap.
    void Draw(int x, int y, const TBitmap& source);
    // Paints the pen colour on every pixel of the image whose bit is set in
    // the mask, whatever the pen's width and style, but in the hole.
    void PaintMask(const PixelMask& mask, const MaskHole& hole = {});

    TPoint PenPos() const { return {penX_, penY_}; }

    // The owning bitmap calls this whenever its pixels move to a new block.
    void PixelsMoved();
    TColor Pixel(int x, int y) const;

    // Once promised that nothing copied the canvas's pixels during a long run
    // of lines; the pixels are the bitmap's alone now, so it has no effect.
    // Left for the streamline family's drawing until that drops it.
    class Exclusive {
    public:
        explicit Exclusive(TCanvas&) {}
        Exclusive(const Exclusive&) = delete;
        Exclusive& operator=(const Exclusive&) = delete;
    };

private:
    // Fetches the bitmap's pixels; false when it has none.
    bool Ready();

    // The writable pixels as Ready() fetched them.
    struct Pixels {
        std::uint32_t* bits = nullptr;
        std::int64_t stride = 0;  // in pixels
        std::int64_t width = 0;
        std::int64_t height = 0;
    };
    // Paints the pixels [x1, x2] of row y that lie inside the image.
    static void PaintSpan(const Pixels& px, std::int64_t y, std::int64_t x1, std::int64_t x2, std::uint32_t colour);
    // The pixels of LineTo from (x0, y0) by (dx, dy), not (0, 0); both move
    // the dot pattern on. PaintInside is for a one-pixel pen with both ends
    // inside the fetched pixels, PaintClipped for every line.
    void PaintInside(std::int64_t x0, std::int64_t y0, std::int64_t dx, std::int64_t dy);
    void PaintClipped(std::int64_t x0, std::int64_t y0, std::int64_t dx, std::int64_t dy);
    // Paints the pen's square of the given width around (x, y), clipped.
    static void Stamp(const Pixels& px, std::int64_t x, std::int64_t y, int width, std::uint32_t colour);

    // The pixel of the pen colour and the bits that turn it into the gaps'
    // (none for a solid pen), for the pen and brush they were made of.
    struct LineColours {
        bool made = false;
        TColor penColour = 0;
        TColor brushColour = 0;
        PenStyle style = PenStyle::Solid;
        std::uint32_t pen = 0;
        std::uint32_t gapBits = 0;
    };
    const LineColours& Colours();

    // Marks the pixels [x1, x2] x [y1, y2] as drawn, clipped to the image.
    void Drawn(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);

    TBitmap& bitmap_;
    DrawnTiles& drawn_;
    int penX_ = 0;
    int penY_ = 0;
    std::int64_t dotPhase_ = 0;
    Pixels pixels_;
    LineColours colours_;
};

}  // namespace platform
