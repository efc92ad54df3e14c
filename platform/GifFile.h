#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/Rect.h"

namespace platform {

// The LZW data of a GIF image, in the sub-blocks the file carries them in:
// the minimum code size byte, then blocks of at most 255 bytes, then the
// empty block. Every index must be below 2^minCodeSize; minCodeSize is 2 to 8.
std::vector<std::uint8_t> GifImageData(const std::uint8_t* indices, std::size_t count, int minCodeSize);

// A picture recorded as an animated GIF89a that loops for ever: what the
// caller shows, kept at the moments it gives, played back at the pace they
// were shown. Moments are sampled on a grid of 1/32 s, every second tick of
// the animation's 64 a second: the picture shown at each grid point is the
// last kept at or before it. The delays, in hundredths of a second, are 3 or
// 4 so that every grid point s falls at round(3.125 s) hundredths, the pace
// exact to half a hundredth over any length. One global colour table holds the
// colours that occur, at most 256; each frame is the rectangle that changed
// since the frame before, compressed as it is made.
class GifRecording {
public:
    // The recording's picture size, fixed for it: pictures of another size
    // are kept clipped to it, the rest white.
    GifRecording(int width, int height);

    // Keeps the picture (RGB32 words, 0xFFRRGGBB, stride in words) as shown
    // from the moment ms, counted from the start of the recording and never
    // going back. False, keeping nothing more, once the pictures have held
    // more than 256 colours.
    bool Keep(const std::uint32_t* pixels, int width, int height, int stride, double ms);

    // The file: the last picture kept lasts until the moment endMs (at least
    // one grid step).
    std::vector<std::uint8_t> Finish(double endMs);

    bool TooManyColours() const { return tooMany_; }

private:
    struct Frame {
        Rect rect;
        long long slot;  // the grid point it shows from
        std::vector<std::uint8_t> data;
    };
    void Commit();
    // The index of the colour, added if new; -1 when the table is full.
    int IndexOf(std::uint32_t colour);

    int width_, height_;
    std::vector<std::uint32_t> shown_;    // the picture as of the last frame
    std::vector<std::uint32_t> pending_;  // the last picture kept, not yet a frame
    long long pendingSlot_ = -1;
    std::vector<Frame> frames_;
    std::vector<std::uint32_t> palette_;
    std::unordered_map<std::uint32_t, int> indexOf_;
    std::vector<std::uint8_t> indices_;  // scratch for a frame's rectangle
    bool tooMany_ = false;
};

}  // namespace platform
