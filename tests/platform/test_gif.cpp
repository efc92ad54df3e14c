// The animation's GIF, read back by giflib: every frame the picture kept for
// its moment, the delays at the animation's pace, the colours those that
// occur.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "platform/GifFile.h"
#include "tests/support/GifDecode.h"

namespace {

using gif_test::Decode;
using gif_test::Decoded;
using gif_test::Picture;

Picture Rgb(const Picture& pixels)
{
    Picture out(pixels.size());
    std::transform(pixels.begin(), pixels.end(), out.begin(), [](std::uint32_t p) { return p & 0xFFFFFFu; });
    return out;
}

// A picture of the given colours in blocks, the disc of a moving "cylinder".
Picture Scene(int width, int height, int step, std::uint32_t background = 0xFFFFFFFFu)
{
    Picture p(static_cast<std::size_t>(width) * height, background);
    const int cx = 10 + 3 * step, cy = height / 2;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < 64)
                p[static_cast<std::size_t>(y) * width + x] = 0xFFFF0000u;
            else if (y == 5 && x < step)
                p[static_cast<std::size_t>(y) * width + x] = 0xFF000000u;  // a growing line of "text"
        }
    return p;
}

TEST(GifRecording, TicksAtTheAnimationsPaceBecomeEverySecondTickAtExactDelays)
{
    const int w = 97, h = 41;
    platform::GifRecording recording(w, h);
    std::vector<Picture> shown;
    // Two seconds of ticks at 64 a second, 15.625 ms apart.
    for (int tick = 0; tick < 128; ++tick) {
        shown.push_back(Scene(w, h, tick));
        ASSERT_TRUE(recording.Keep(shown.back().data(), w, h, w, tick * 15.625));
    }
    const Decoded d = Decode(recording.Finish(2000));
    EXPECT_EQ(d.width, w);
    EXPECT_EQ(d.height, h);
    EXPECT_TRUE(d.loops);
    // Grid point s at s / 32 s shows the last tick at or before it: tick
    // 2 s, and at the last point (2 s) tick 127.
    ASSERT_EQ(d.frames.size(), 65u);
    for (std::size_t s = 0; s < d.frames.size(); ++s)
        ASSERT_EQ(d.frames[s], Rgb(shown[std::min<std::size_t>(2 * s, 127)])) << s;
    int total = 0;
    for (std::size_t i = 0; i < d.delays.size(); ++i) {
        EXPECT_TRUE(d.delays[i] == 3 || d.delays[i] == 4) << d.delays[i];
        total += d.delays[i];
        // Two seconds of ticks play in two seconds.
        if (i == 63) {
            EXPECT_EQ(total, 200);
        }
    }
    EXPECT_EQ(total, 203);  // the last picture for one step
    // Only the colours that occur, each once but for the table's padding.
    const std::set<std::uint32_t> colours(d.palette.begin(), d.palette.end());
    EXPECT_EQ(colours, (std::set<std::uint32_t>{0xFFFFFF, 0xFF0000, 0x000000}));
}

TEST(GifRecording, PointerMovesAtAnyMomentAndStillnessBetween)
{
    const int w = 30, h = 20;
    platform::GifRecording recording(w, h);
    // Moves at uneven moments, then nothing for half a second.
    const double moments[] = {0, 5, 12, 40, 41, 200, 700};
    std::vector<Picture> shown;
    for (int i = 0; i < 7; ++i) {
        shown.push_back(Scene(w, h, i));
        ASSERT_TRUE(recording.Keep(shown.back().data(), w, h, w, moments[i]));
    }
    const Decoded d = Decode(recording.Finish(1000));
    // Grid points 0 (t 0), 1 (31.25 ms: the move at 12), 2 (62.5: at 41),
    // 7 (218.75: at 200) and 23 (718.75: at 700) show a new picture.
    ASSERT_EQ(d.frames.size(), 5u);
    EXPECT_EQ(d.frames[0], Rgb(shown[0]));
    EXPECT_EQ(d.frames[1], Rgb(shown[2]));
    EXPECT_EQ(d.frames[2], Rgb(shown[4]));
    EXPECT_EQ(d.frames[3], Rgb(shown[5]));
    EXPECT_EQ(d.frames[4], Rgb(shown[6]));
    // round(3.125 s) at s = 0, 1, 2, 7, 23 and the end, 32.
    EXPECT_EQ(d.delays, (std::vector<int>{3, 3, 16, 50, 28}));
}

TEST(GifRecording, NoisyPicturesOfManyColoursRoundTripAndTheTableStopsAt256)
{
    std::mt19937 random(7);
    for (int colours : {2, 5, 16, 200, 256}) {
        SCOPED_TRACE(colours);
        const int w = 300, h = 200;  // long enough to run the codes out many times
        platform::GifRecording recording(w, h);
        std::vector<Picture> shown;
        for (int f = 0; f < 3; ++f) {
            Picture p(static_cast<std::size_t>(w) * h);
            for (std::uint32_t& px : p)
                px = 0xFF000000u | static_cast<std::uint32_t>(random() % colours) * 0x010203u;
            shown.push_back(p);
            ASSERT_TRUE(recording.Keep(p.data(), w, h, w, f * 100.0));
        }
        const Decoded d = Decode(recording.Finish(400));
        ASSERT_EQ(d.frames.size(), 3u);
        for (int f = 0; f < 3; ++f)
            EXPECT_EQ(d.frames[f], Rgb(shown[f])) << f;
        EXPECT_EQ(std::set<std::uint32_t>(d.palette.begin(), d.palette.end()).size(),
                  static_cast<std::size_t>(colours));
    }
    // The 257th colour ends what is kept.
    platform::GifRecording full(257, 1);
    Picture ramp(257);
    for (int i = 0; i < 257; ++i)
        ramp[i] = 0xFF000000u | static_cast<std::uint32_t>(i) * 0x0101u;
    ASSERT_TRUE(full.Keep(ramp.data(), 257, 1, 257, 0));
    EXPECT_FALSE(full.Keep(ramp.data(), 257, 1, 257, 100));
    EXPECT_TRUE(full.TooManyColours());
}

// gifsicle, an independent reader, takes the file without a word: a
// palette that grows between frames leaves early frames with narrower codes.
TEST(GifRecording, GifsicleReadsItWithoutAWarning)
{
    const int w = 120, h = 50;
    platform::GifRecording recording(w, h);
    for (int step = 0; step < 40; ++step) {
        Picture p = Scene(w, h, step);
        for (int x = 0; x < step * 3 && x < w; ++x)  // a new colour every few frames
            p[static_cast<std::size_t>(h - 1) * w + x] = 0xFF000000u | static_cast<std::uint32_t>(x / 6) * 0x0A0B0Cu;
        ASSERT_TRUE(recording.Keep(p.data(), w, h, w, step * 15.625));
    }
    const std::vector<std::uint8_t> bytes = recording.Finish(700);
    const std::string path = ::testing::TempDir() + "recording.gif";
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    FILE* info = popen(("gifsicle --info '" + path + "' 2>&1").c_str(), "r");
    ASSERT_NE(info, nullptr);
    std::string said;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, info))
        said += buffer;
    const int status = pclose(info);
    ASSERT_EQ(status, 0) << said;
    EXPECT_NE(said.find("21 images"), std::string::npos) << said;
    EXPECT_NE(said.find("loop forever"), std::string::npos) << said;
    EXPECT_EQ(said.find("warning"), std::string::npos) << said;
    std::remove(path.c_str());
}

TEST(GifRecording, NothingKeptIsOneWhiteFrame)
{
    platform::GifRecording recording(4, 3);
    const Decoded d = Decode(recording.Finish(0));
    ASSERT_EQ(d.frames.size(), 1u);
    EXPECT_EQ(d.frames[0], Picture(12, 0xFFFFFFu));
    EXPECT_EQ(d.delays, std::vector<int>{3});
}

TEST(GifRecording, PicturesOfAnotherSizeAreClippedOrFilledWhite)
{
    platform::GifRecording recording(10, 6);
    const Picture big(20 * 8, 0xFF00FF00u), small(4 * 3, 0xFF0000FFu);
    ASSERT_TRUE(recording.Keep(big.data(), 20, 8, 20, 0));
    ASSERT_TRUE(recording.Keep(small.data(), 4, 3, 4, 100));
    const Decoded d = Decode(recording.Finish(200));
    ASSERT_EQ(d.frames.size(), 2u);
    EXPECT_EQ(d.frames[0], Picture(60, 0x00FF00u));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(d.frames[1][y * 10 + x], x < 4 && y < 3 ? 0x0000FFu : 0xFFFFFFu) << x << " " << y;
}

}  // namespace
