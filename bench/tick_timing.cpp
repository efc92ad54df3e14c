// Microseconds per tick of the default and the dense family, and of a copy of
// the blank picture for scale, timed by the clock alone so that the same
// program runs natively and under node (no Google Benchmark there). Compare
// runs of one sitting on one machine; each figure is the fastest of several
// batches.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/Utf.h"
#include "tests/support/SceneFixture.h"

using scene::EditField;
using scene::Phase;

namespace {

volatile std::uint32_t sink;

template <typename Step>
double FastestMicroseconds(Step step)
{
    double best = 1e300;
    for (int batch = 0; batch < 7; ++batch) {
        int runs = 0;
        const auto start = std::chrono::steady_clock::now();
        auto now = start;
        do {
            step();
            ++runs;
            now = std::chrono::steady_clock::now();
        } while (now - start < std::chrono::milliseconds(200));
        best = std::min(best, std::chrono::duration<double, std::micro>(now - start).count() / runs);
    }
    return best;
}

// Ticks at Time 50 of a 100-pixel drag with divisor 20 and an acceleration,
// as bench_tick's BM_TickDefault and BM_TickDense.
double Tick(const char* lines, const char* density)
{
    SceneFixture scene;
    scene.controls.text[EditField::NumLines] = platform::FromUtf8(lines);
    scene.controls.text[EditField::Gustota] = platform::FromUtf8(density);
    scene.state.CylinderX = 300;
    scene.state.CylinderY = 320;
    scene.state.Radius = 30;
    scene.state.SpeedX = 4;
    scene.state.SpeedY = -3;
    scene.state.Speed = 5;
    scene.state.AccelX = 0.04;
    scene.state.AccelY = 0.02;
    scene.state.Accel = std::hypot(0.04, 0.02);
    scene.state.Step = Phase::Running;
    return FastestMicroseconds([&] {
        scene.state.Time = 49;
        scene.tick.Tick();
        sink = scene.window.image.Picture().Bits()[0];
    });
}

// The fluid scene of bench_tick: radius 30, placed at (100, 285), 5 px a
// tick to the right, with the particles (and their paths) chosen.
struct FluidScene : SceneFixture {
    explicit FluidScene(bool paths)
    {
        state.CylinderX = 100;
        state.CylinderY = 285;
        state.Radius = 30;
        state.SpeedX = 5;
        state.Speed = 5;
        state.Step = Phase::Running;
        viewMenu.ChooseParticles(true);
        viewMenu.ChoosePaths(paths);
    }
    void StartRun(int ticks)
    {
        fluid.Forget();
        state.Time = 0;
        for (int t = 0; t < ticks; ++t)
            tick.Tick();
    }
};

// The fastest mean of ticks `from` to `to`, each batch from the view as it
// stood at `from` (put back untimed).
double FastestRun(FluidScene& scene, int from, int to)
{
    scene.StartRun(from);
    const auto field = scene.view.field;
    const auto camera = scene.view.camera;
    double best = 1e300;
    for (int batch = 0; batch < 7; ++batch) {
        scene.view.field = field;
        scene.view.camera = camera;
        scene.state.Time = from;
        const auto start = std::chrono::steady_clock::now();
        for (int t = from; t < to; ++t)
            scene.tick.Tick();
        const auto now = std::chrono::steady_clock::now();
        sink = scene.window.image.Picture().Bits()[0];
        best = std::min(best, std::chrono::duration<double, std::micro>(now - start).count() / (to - from));
    }
    return best;
}

// Ticks 10 to 150 of the crossing with the particles, and ticks 300 to 340
// with every path drawn, as bench_tick's BM_TickWithParticles and
// BM_TickWithPaths300.
double ParticlesTick()
{
    FluidScene scene(false);
    return FastestRun(scene, 10, 150);
}

double PathsTick()
{
    FluidScene scene(true);
    return FastestRun(scene, 300, 340);
}

double CopyBlank()
{
    SceneFixture scene;
    const platform::TBitmap& blank = scene.state.Background;
    const std::uint32_t* bits = blank.Bits();
    const std::size_t n = static_cast<std::size_t>(blank.Width()) * static_cast<std::size_t>(blank.Height());
    return FastestMicroseconds([&] {
        std::vector<std::uint32_t> copy(bits, bits + n);
        sink = copy[n / 2];
    });
}

}  // namespace

int main()
{
    const double floor = CopyBlank();
    const double plain = Tick("80", "1");
    const double dense = Tick("99", "9");
    std::printf("copy of the blank picture %9.1f us\n", floor);
    std::printf("default tick              %9.1f us  %6.1f x the copy\n", plain, plain / floor);
    std::printf("dense tick                %9.1f us  %6.1f x the copy\n", dense, dense / floor);
    const double particles = ParticlesTick();
    const double paths = PathsTick();
    std::printf("particles tick            %9.1f us  %6.1f x the copy\n", particles, particles / floor);
    std::printf("paths tick after 300      %9.1f us  %6.1f x the copy\n", paths, paths / floor);
    return 0;
}
