// The per-event costs of the scene against the cost of copying the blank
// picture, which every tick and every pointer move paid at least once while
// the picture took the blank one's pixels anew each time.

#include <benchmark/benchmark.h>

#include <QString>
#include <algorithm>
#include <array>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "flow/ParticleField.h"
#include "render/Cylinder.h"
#include "tests/support/BitmapPixels.h"
#include "platform/Utf.h"
#include "tests/support/SceneFixture.h"

using platform::clRed;
using scene::Camera;
using scene::EditField;
using scene::Frame;
using scene::Phase;
using scene::Sender;

namespace {

// The repetition least disturbed by other work on the machine.
double Fastest(const std::vector<double>& v)
{
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

// A scene wired as the main window wires it, the picture blank at 810x570.
struct BenchScene : SceneFixture {
    // A cylinder placed at (300, 320), of radius 30 unless told, moving on a slant.
    void SetMotion(double speedX, double speedY, double accelX, double accelY, int radius = 30)
    {
        state.CylinderX = 300;
        state.CylinderY = 320;
        state.Radius = radius;
        state.SpeedX = speedX;
        state.SpeedY = speedY;
        state.Speed = std::hypot(speedX, speedY);
        state.AccelX = accelX;
        state.AccelY = accelY;
        state.Accel = std::hypot(accelX, accelY);
        state.Step = Phase::Running;
    }
};

void BM_Floor(benchmark::State& st)
{
    BenchScene scene;
    const QImage blank = app::ImageOf(scene.state.Background);
    for (auto _ : st) {
        // The unit the ratios are given in: a copy of all the blank pixels.
        // The picture itself no longer pays it, since it puts back only the
        // tiles drawn on.
        const QImage copy = blank.copy();
        benchmark::DoNotOptimize(copy.constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Floor)->ComputeStatistics("min", Fastest);

// A cylinder of radius 0 has no outline, so its fill floods the whole blank
// picture: the copy and one fill of all 810 x 570 pixels.
void BM_FillWholePicture(benchmark::State& st)
{
    BenchScene scene;
    platform::TImage& image = scene.window.image;
    for (auto _ : st) {
        image.PutBackPicture(scene.state.Background);
        render::DrawCylinder(image.Picture(), 405, 285, clRed, true, 3, 0);
        benchmark::DoNotOptimize(image.Picture().Bits());
        benchmark::ClobberMemory();
    }
    if (image.Canvas().Pixel(0, 0) != clRed || image.Canvas().Pixel(809, 569) != clRed)
        st.SkipWithError("the fill did not reach the corners");
}
BENCHMARK(BM_FillWholePicture)->ComputeStatistics("min", Fastest);

// Ticks at Time 50 with the given number of lines and density. The fast
// motion is a 100-pixel drag with divisor 20 and an acceleration: at Time 50
// the cylinder is at (600, 220) with speed 7.24, so every member with n below
// about 7 times the density reaches outside it. The slow motion, 0.7 pixels a
// tick, is how a teacher's animation runs.
enum class Motion { Fast, Slow };

void RunTicks(benchmark::State& st, const char* lines, const char* density, Motion motion, int radius = 30)
{
    BenchScene scene;
    scene.controls.text[EditField::NumLines] = platform::FromUtf8(lines);
    scene.controls.text[EditField::Gustota] = platform::FromUtf8(density);
    if (motion == Motion::Fast)
        scene.SetMotion(4, -3, 0.04, 0.02, radius);
    else
        scene.SetMotion(0.6, -0.35, 0.004, 0.002, radius);
    for (auto _ : st) {
        scene.state.Time = 49;  // every iteration draws the picture of Time 50
        scene.tick.Tick();
        benchmark::DoNotOptimize(scene.window.image.Picture().Bits());
        benchmark::ClobberMemory();
    }
}

void BM_TickDefault(benchmark::State& st)
{
    RunTicks(st, "80", "1", Motion::Fast);
}
BENCHMARK(BM_TickDefault)->ComputeStatistics("min", Fastest);

void BM_TickDense(benchmark::State& st)
{
    RunTicks(st, "99", "9", Motion::Fast);
}
BENCHMARK(BM_TickDense)->ComputeStatistics("min", Fastest);

// With radius 0 the family has no members outside the cylinder, and the
// cylinder's fill floods the picture: copy, fill, axes.
void BM_TickRadiusZero(benchmark::State& st)
{
    RunTicks(st, "80", "1", Motion::Fast, 0);
}
BENCHMARK(BM_TickRadiusZero)->ComputeStatistics("min", Fastest);

void BM_TickDenseSlow(benchmark::State& st)
{
    RunTicks(st, "99", "9", Motion::Slow);
}
BENCHMARK(BM_TickDenseSlow)->ComputeStatistics("min", Fastest);

void BM_PlacingMove(benchmark::State& st)
{
    BenchScene scene;
    bool odd = false;
    for (auto _ : st) {
        odd = !odd;
        scene.steps.ImageMouseMove(Sender::Image, odd ? 300 : 340, odd ? 320 : 290);
        benchmark::DoNotOptimize(scene.window.image.Picture().Bits());
        benchmark::ClobberMemory();
    }
    if (scene.state.Step != Phase::Placing || scene.state.Radius != 30 || scene.window.cursor != scene::Cursor::SizeAll)
        st.SkipWithError("the pointer moves did not place the cylinder");
}
BENCHMARK(BM_PlacingMove)->ComputeStatistics("min", Fastest);

void BM_VelocityMove(benchmark::State& st)
{
    BenchScene scene;
    scene.steps.ImageMouseMove(Sender::Image, 300, 320);
    scene.steps.ImageClick();
    bool odd = false;
    for (auto _ : st) {
        odd = !odd;
        scene.steps.ImageMouseMove(Sender::Image, odd ? 360 : 250, odd ? 280 : 350);
        benchmark::DoNotOptimize(scene.window.image.Picture().Bits());
        benchmark::ClobberMemory();
    }
    if (scene.state.Step != Phase::Velocity || scene.state.Speed == 0)
        st.SkipWithError("the pointer moves did not pick a velocity");
}
BENCHMARK(BM_VelocityMove)->ComputeStatistics("min", Fastest);

// The fluid particles of the default scene: radius 30, placed at (100, 285)
// and moving 5 px a tick to the right, over the 810 x 570 area. A tick with
// the particles is the scene's own tick with the view chosen as the menu
// chooses it: the camera, carrying every living particle one tick, waking the
// blocks coming into view, the paths when asked, and the particles last.
struct FluidScene : BenchScene {
    FluidScene(bool particles = false, bool paths = false, Frame frame = Frame::Laboratory)
    {
        state.CylinderX = 100;
        state.CylinderY = 285;
        state.Radius = 30;
        state.SpeedX = 5;
        state.SpeedY = 0;
        state.Speed = 5;
        state.AccelX = state.AccelY = state.Accel = 0;
        state.Step = Phase::Running;
        viewMenu.ChooseParticles(particles);
        viewMenu.ChoosePaths(paths);
        viewMenu.ChooseFrame(frame);
    }

    // A run from Time 0 up to the given tick, as the timer runs it.
    void StartRun(int ticks)
    {
        fluid.Forget();
        state.Time = 0;
        for (int t = 0; t < ticks; ++t)
            tick.Tick();
    }

    void Tick()
    {
        tick.Tick();
        benchmark::DoNotOptimize(window.image.Picture().Bits());
        benchmark::ClobberMemory();
    }
};

// The scene's tick of the same motion without the fluid, for comparison.
void BM_TickFiveAcross(benchmark::State& st)
{
    FluidScene scene;
    for (auto _ : st) {
        scene.state.Time = 49;
        scene.Tick();
    }
}
BENCHMARK(BM_TickFiveAcross)->ComputeStatistics("min", Fastest);

// The same in the cylinder's frame without particles: the stream past the
// cylinder in place of the family.
void BM_TickCylinderFrame(benchmark::State& st)
{
    FluidScene scene(false, false, Frame::Cylinder);
    scene.StartRun(49);
    for (auto _ : st) {
        scene.state.Time = 49;
        scene.Tick();
    }
}
BENCHMARK(BM_TickCylinderFrame)->ComputeStatistics("min", Fastest);

// Ticks 10 to 150 of the crossing, over and over (the start of each run is
// not timed).
void BM_TickWithParticles(benchmark::State& st)
{
    FluidScene scene(true);
    scene.StartRun(10);
    for (auto _ : st) {
        if (scene.state.Time >= 150) {
            st.PauseTiming();
            scene.StartRun(10);
            st.ResumeTiming();
        }
        scene.Tick();
    }
    st.counters["particles"] = static_cast<double>(scene.view.field->LiveCount());
}
BENCHMARK(BM_TickWithParticles)->ComputeStatistics("min", Fastest);

// The pressure's colours under the crossing, ticks 10 to 150 over and over
// (the start of each run untimed): in the laboratory frame every tick colours
// the fluid about a centre 5 px on; in the cylinder's frame the steady
// motion's colours stand still and are made once.
void RunPressureTicks(benchmark::State& st, FluidScene& scene, int from, int to)
{
    scene.viewMenu.ChoosePressure(true);
    scene.StartRun(from);
    for (auto _ : st) {
        if (scene.state.Time >= to) {
            st.PauseTiming();
            scene.StartRun(from);
            st.ResumeTiming();
        }
        scene.Tick();
    }
}

void BM_TickPressure(benchmark::State& st)
{
    FluidScene scene;
    RunPressureTicks(st, scene, 10, 150);
}
BENCHMARK(BM_TickPressure)->ComputeStatistics("min", Fastest);

void BM_TickPressureCylinder(benchmark::State& st)
{
    FluidScene scene(false, false, Frame::Cylinder);
    RunPressureTicks(st, scene, 10, 150);
}
BENCHMARK(BM_TickPressureCylinder)->ComputeStatistics("min", Fastest);

// The default scene's accelerated motion (placed at (300, 320), velocity
// (4, -3), acceleration (0.04, 0.02)) with the pressure and the force, ticks
// 10 to 60, while the centre crosses the picture to (684, 212): the velocity,
// and with it every colour, changes each tick.
void BM_TickPressureAccelerated(benchmark::State& st)
{
    FluidScene scene;
    scene.SetMotion(4, -3, 0.04, 0.02);
    scene.viewMenu.ChooseForce(true);
    RunPressureTicks(st, scene, 10, 60);
}
BENCHMARK(BM_TickPressureAccelerated)->ComputeStatistics("min", Fastest);

// A harder case: the crossing from 2 px a tick gaining 0.06 px a tick each
// tick, ticks 10 to 150. The reference pressure stays that of the start, so
// the bands crowd the whole picture as the velocity grows fivefold.
void BM_TickPressureCrossing(benchmark::State& st)
{
    FluidScene scene;
    scene.state.SpeedX = scene.state.Speed = 2;
    scene.state.AccelX = scene.state.Accel = 0.03;
    scene.viewMenu.ChooseForce(true);
    RunPressureTicks(st, scene, 10, 150);
}
BENCHMARK(BM_TickPressureCrossing)->ComputeStatistics("min", Fastest);

// The scene's ticks `from` to `from` + 40, over and over, each run from the
// saved field and camera (the restore untimed); the living particles and
// their paths' corners at the end as counters.
void TicksFromSavedView(benchmark::State& st, FluidScene& scene, const std::optional<flow::ParticleField>& field,
                        const Camera& camera, int from)
{
    const auto restore = [&] {
        scene.view.field = field;
        scene.view.camera = camera;
        scene.state.Time = from;
    };
    restore();
    for (auto _ : st) {
        if (scene.state.Time >= from + 40) {
            st.PauseTiming();
            restore();
            st.ResumeTiming();
        }
        scene.Tick();
    }
    std::size_t corners = 0;
    scene.view.field->ForEach([&](const flow::ParticleField::Particle& p) { corners += p.path.CornerCount(); });
    st.counters["particles"] = static_cast<double>(scene.view.field->LiveCount());
    st.counters["corners"] = static_cast<double>(corners);
}

// Ticks 300 to 340 with every path drawn, laboratory or cylinder's frame;
// each run starts from a copy of the view at tick 300.
void RunTicksWithPaths(benchmark::State& st, Frame frame)
{
    FluidScene scene(true, true, frame);
    scene.StartRun(300);
    const std::optional<flow::ParticleField> field300 = scene.view.field;
    TicksFromSavedView(st, scene, field300, scene.view.camera, 300);
}

void BM_TickWithPaths300(benchmark::State& st)
{
    RunTicksWithPaths(st, Frame::Laboratory);
}
BENCHMARK(BM_TickWithPaths300)->ComputeStatistics("min", Fastest);

void BM_TickWithPaths300Cylinder(benchmark::State& st)
{
    RunTicksWithPaths(st, Frame::Cylinder);
}
BENCHMARK(BM_TickWithPaths300Cylinder)->ComputeStatistics("min", Fastest);

// Ticks 19,200 to 19,240 (five minutes at 64 ticks a second) in the
// cylinder's frame with the particles and every path: the camera has
// followed the cylinder 96,000 px, so blocks come into view that must catch
// up from tick 0, and the particles pushed ahead of the cylinder ride along.
// Each run starts from a copy of the view at tick 19,200, made once; the
// counters give the mean and the longest of the scene's 19,200 ticks on the
// way there (the view's work and the drawing), in CPU time.
constexpr int kFiveMinutes = 19200;

// This thread's CPU time, which other work on the machine does not inflate.
double ThreadCpuUs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

struct FiveMinutes {
    std::optional<flow::ParticleField> field;
    Camera camera;
    double meanUs = 0;
    double longestUs = 0;
};

const FiveMinutes& FieldAfterFiveMinutes()
{
    static const FiveMinutes run = [] {
        FluidScene scene(true, true, Frame::Cylinder);
        scene.StartRun(0);
        FiveMinutes out;
        double total = 0;
        for (int t = 0; t < kFiveMinutes; ++t) {
            const double start = ThreadCpuUs();
            scene.tick.Tick();
            const double us = ThreadCpuUs() - start;
            total += us;
            out.longestUs = std::max(out.longestUs, us);
        }
        out.meanUs = total / kFiveMinutes;
        out.field = scene.view.field;
        out.camera = scene.view.camera;
        return out;
    }();
    return run;
}

void BM_TickAfterFiveMinutesCylinder(benchmark::State& st)
{
    FluidScene scene(true, true, Frame::Cylinder);
    const FiveMinutes& run = FieldAfterFiveMinutes();
    TicksFromSavedView(st, scene, run.field, run.camera, kFiveMinutes);
    st.counters["way_mean_us"] = run.meanUs;
    st.counters["way_longest_us"] = run.longestUs;
}
BENCHMARK(BM_TickAfterFiveMinutesCylinder)->ComputeStatistics("min", Fastest)->Unit(benchmark::kMicrosecond);

// The console report, followed by each benchmark's time as a multiple of the
// floor's: real and CPU time of the medians, and CPU time of the fastest
// repetitions. Without repetitions the single run stands for all three. On a
// machine shared with other work the CPU columns are the steadier ones.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            if (aggregate && run.aggregate_name != "median" && run.aggregate_name != "min")
                continue;
            // Nanoseconds whatever the display unit.
            const double toNs = 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const double real = run.GetAdjustedRealTime() * toNs;
            const double cpu = run.GetAdjustedCPUTime() * toNs;
            Entry& entry = times_[run.run_name.function_name];
            if (!aggregate) {
                if (!entry.median) {
                    entry.realNs = real;
                    entry.cpuNs = cpu;
                }
                if (!entry.min)
                    entry.minCpuNs = cpu;
            } else if (run.aggregate_name == "median") {
                entry.realNs = real;
                entry.cpuNs = cpu;
                entry.median = true;
            } else {
                entry.minCpuNs = cpu;
                entry.min = true;
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto floor = times_.find("BM_Floor");
        if (floor == times_.end() || floor->second.realNs <= 0 || floor->second.cpuNs <= 0 ||
            floor->second.minCpuNs <= 0)
            return;
        std::ostream& out = GetOutputStream();
        const Entry& f = floor->second;
        if (f.median)
            out << Format("\nBM_Floor: %.0f ns real, %.0f ns CPU (medians), %.0f ns CPU (fastest)\n", f.realNs,
                          f.cpuNs, f.minCpuNs);
        else
            out << Format("\nBM_Floor: %.0f ns real, %.0f ns CPU (one run)\n", f.realNs, f.cpuNs);
        out << Format("%-28s %10s %10s %10s  %s\n", "ratio to BM_Floor", "real", "CPU", "CPU fast", "goal");
        const std::map<std::string, double> goals{
            {"BM_TickDefault", 3.0},       {"BM_TickDense", 6.0},        {"BM_FillWholePicture", 3.0},
            {"BM_TickWithParticles", 4.0}, {"BM_TickWithPaths300", 8.0}, {"BM_TickPressure", 6.0},
            {"BM_TickPressureAccelerated", 10.0}};
        for (const auto& [name, entry] : times_) {
            if (name == "BM_Floor")
                continue;
            const double real = entry.realNs / f.realNs;
            const double cpu = entry.cpuNs / f.cpuNs;
            const double fast = entry.minCpuNs / f.minCpuNs;
            out << Format("%-28s %9.2fx %9.2fx %9.2fx", name.c_str(), real, cpu, fast);
            const auto goal = goals.find(name);
            if (goal != goals.end())
                out << Format("  <= %.0fx (%s)", goal->second,
                              real <= goal->second && cpu <= goal->second && fast <= goal->second ? "met"
                              : real > goal->second && cpu > goal->second && fast > goal->second
                                  ? "missed"
                                  : "borderline");
            out << "\n";
        }
        out.flush();
    }

private:
    struct Entry {
        double realNs = 0;
        double cpuNs = 0;
        double minCpuNs = 0;
        bool median = false;
        bool min = false;
    };

    template <class... Args>
    static std::string Format(const char* format, Args... args)
    {
        char buffer[256];
        std::snprintf(buffer, sizeof buffer, format, args...);
        return buffer;
    }

    std::map<std::string, Entry> times_;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
