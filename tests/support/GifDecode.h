#pragma once

// An animated GIF read back by giflib, for the tests of what the program
// writes: the frames laid one over the other as a viewer shows them.

#include <gtest/gtest.h>

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace gif_test {

using Picture = std::vector<std::uint32_t>;

struct Decoded {
    int width = 0, height = 0;
    std::vector<std::uint32_t> palette;  // 0xRRGGBB
    std::vector<Picture> frames;         // each whole, as shown
    std::vector<int> delays;             // hundredths
    bool loops = false;
};

struct Reader {
    const std::vector<std::uint8_t>* bytes;
    std::size_t at = 0;
};

inline int Read(GifFileType* gif, GifByteType* to, int n)
{
    auto* r = static_cast<Reader*>(gif->UserData);
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(n), r->bytes->size() - r->at);
    std::memcpy(to, r->bytes->data() + r->at, count);
    r->at += count;
    return static_cast<int>(count);
}

// Decoded by giflib, each frame laid over the one before it.
inline Decoded Decode(const std::vector<std::uint8_t>& bytes)
{
    Decoded d;
    Reader reader{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, Read, &error);
    EXPECT_NE(gif, nullptr) << error;
    if (!gif)
        return d;
    EXPECT_EQ(DGifSlurp(gif), GIF_OK) << gif->Error;
    d.width = gif->SWidth;
    d.height = gif->SHeight;
    EXPECT_NE(gif->SColorMap, nullptr);
    if (gif->SColorMap)
        for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
            const GifColorType c = gif->SColorMap->Colors[i];
            d.palette.push_back(static_cast<std::uint32_t>(c.Red) << 16 | c.Green << 8 | c.Blue);
        }
    Picture canvas(static_cast<std::size_t>(d.width) * d.height, 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        EXPECT_EQ(image.ImageDesc.ColorMap, nullptr) << "a local colour table";
        GraphicsControlBlock control{};
        EXPECT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK);
        d.delays.push_back(control.DelayTime);
        const GifImageDesc& at = image.ImageDesc;
        for (int y = 0; y < at.Height; ++y)
            for (int x = 0; x < at.Width; ++x) {
                const int index = image.RasterBits[y * at.Width + x];
                EXPECT_LT(index, static_cast<int>(d.palette.size()));
                canvas[static_cast<std::size_t>(at.Top + y) * d.width + at.Left + x] =
                    d.palette[static_cast<std::size_t>(index)];
            }
        d.frames.push_back(canvas);
    }
    // The looping block comes before the first frame, among its extensions:
    // NETSCAPE2.0, then the sub-block 1, 0, 0 (for ever).
    if (gif->ImageCount > 0) {
        const SavedImage& first = gif->SavedImages[0];
        for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
            const ExtensionBlock& e = first.ExtensionBlocks[i];
            const ExtensionBlock& data = first.ExtensionBlocks[i + 1];
            d.loops = d.loops || (e.Function == APPLICATION_EXT_FUNC_CODE && e.ByteCount == 11 &&
                                  std::memcmp(e.Bytes, "NETSCAPE2.0", 11) == 0 && data.ByteCount == 3 &&
                                  data.Bytes[0] == 1 && data.Bytes[1] == 0 && data.Bytes[2] == 0);
        }
    }
    DGifCloseFile(gif, &error);
    return d;
}

}  // namespace gif_test
