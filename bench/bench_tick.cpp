// The per-event costs of the scene against the cost of copying the blank
// picture, which every tick and every pointer move paid at least once while
// the picture took the blank one's pixels anew each time.

#include <benchmark/benchmark.h>

#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "render/Cylinder.h"
#include "tests/support/SceneFixture.h"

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
        state.Step = 6;
    }
};

void BM_Floor(benchmark::State& st)
{
    BenchScene scene;
    const QImage& blank = scene.state.Background->Image();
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
    TImage& image = scene.window.image;
    for (auto _ : st) {
        image.AssignPicture(*scene.state.Background);
        render::DrawCylinder(image.Picture(), 405, 285, clRed, true, 3, 0);
        benchmark::DoNotOptimize(image.Picture().Image().constBits());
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
    scene.controls.text[EditField::NumLines] = lines;
    scene.controls.text[EditField::Gustota] = density;
    if (motion == Motion::Fast)
        scene.SetMotion(4, -3, 0.04, 0.02, radius);
    else
        scene.SetMotion(0.6, -0.35, 0.004, 0.002, radius);
    for (auto _ : st) {
        scene.state.Time = 49;  // every iteration draws the picture of Time 50
        scene.tick.Tick();
        benchmark::DoNotOptimize(scene.window.image.Picture().Image().constBits());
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
        benchmark::DoNotOptimize(scene.window.image.Picture().Image().constBits());
        benchmark::ClobberMemory();
    }
    if (scene.state.Step != 0 || scene.state.Radius != 30 || scene.window.cursor != Cursor::SizeAll)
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
        benchmark::DoNotOptimize(scene.window.image.Picture().Image().constBits());
        benchmark::ClobberMemory();
    }
    if (scene.state.Step != 1 || scene.state.Speed == 0)
        st.SkipWithError("the pointer moves did not pick a velocity");
}
BENCHMARK(BM_VelocityMove)->ComputeStatistics("min", Fastest);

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
        out << Format("%-18s %10s %10s %10s  %s\n", "ratio to BM_Floor", "real", "CPU", "CPU fast", "goal");
        const std::map<std::string, double> goals{
            {"BM_TickDefault", 3.0}, {"BM_TickDense", 6.0}, {"BM_FillWholePicture", 3.0}};
        for (const auto& [name, entry] : times_) {
            if (name == "BM_Floor")
                continue;
            const double real = entry.realNs / f.realNs;
            const double cpu = entry.cpuNs / f.cpuNs;
            const double fast = entry.minCpuNs / f.minCpuNs;
            out << Format("%-18s %9.2fx %9.2fx %9.2fx", name.c_str(), real, cpu, fast);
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
