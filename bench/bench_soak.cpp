// Soak run of the animation: ticks back to back, as fast as they come, for a
// given time (600 s unless told: bench_soak [seconds]), with the streamline
// family on screen. The cylinder is placed anew through the step machine
// whenever it has left the picture, so every tick draws a moving scene.
// Prints the resident memory at the start and the end and the ticks delivered;
// exits 1 when the resident memory grew by more than 1 MiB.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/ErrorReport.h"
#include "platform/Utf.h"
#include "tests/support/SceneFixture.h"

using scene::Phase;

namespace {

constexpr int kWidth = 810;
constexpr int kHeight = 570;
constexpr long kMiB = 1024 * 1024;

// One pass of the pointer dialogue: where the cylinder goes, where the
// velocity (and, with acceleration, the acceleration) pointer rests.
struct Launch {
    int x, y;
    int vx, vy;
    bool accelerated;
    int ax, ay;
};

constexpr std::array<Launch, 4> kLaunches{{
    {100, 300, 160, 280, false, 0, 0},
    {700, 150, 640, 170, false, 0, 0},
    {400, 500, 410, 440, true, 402, 497},
    {200, 100, 250, 140, true, 197, 98},
}};

long ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

double MiB(long bytes)
{
    return static_cast<double>(bytes) / kMiB;
}

// The scene as the main window wires it, the dialog at its defaults but for
// density 5, so that the family's members reach out of the cylinder at these
// speeds.
class Soak {
public:
    Soak() { scene_.controls.text[scene::EditField::Gustota] = u"5"; }

    // Places the cylinder and starts it as a user does; the step machine
    // takes it from step 0 to the running animation at step 6.
    void Start(const Launch& l)
    {
        scene_.controls.checked[scene::CheckBox::SpeedUp] = l.accelerated;
        scene_.Move(l.x, l.y);
        scene_.Click();
        scene_.Move(l.vx, l.vy);
        scene_.Click();
        if (l.accelerated) {
            scene_.Move(l.ax, l.ay);
            scene_.Click();
        }
        scene_.Move(l.vx + 1, l.vy);
        scene_.Click();
        scene_.Move(l.vx + 2, l.vy);
        Require(scene_.state.Step == Phase::Running && scene_.window.timer,
                "the pointer dialogue did not start the animation");
    }

    // A click and a move stop the animation and rewind its time.
    void Stop()
    {
        scene_.Click();
        scene_.Move(0, 0);
        Require(scene_.state.Step == Phase::Placing && !scene_.window.timer && scene_.state.Time == 0,
                "the animation did not stop");
    }

    void Tick() { scene_.tick.TimerTimer(); }

    // The centre at the current time, as the tick draws it.
    bool CylinderInView() const
    {
        const scene::SceneState& s = scene_.state;
        const double t = s.Time;
        const double x = (s.AccelX * t + s.SpeedX) * t + s.CylinderX;
        const double y = (s.AccelY * t + s.SpeedY) * t + s.CylinderY;
        return x >= 0 && x < kWidth && y >= 0 && y < kHeight;
    }

private:
    static void Require(bool holds, const char* what)
    {
        if (!holds) {
            std::fprintf(stderr, "bench_soak: %s\n", what);
            std::exit(2);
        }
    }

    SceneFixture scene_;
};

}  // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 600.0;
    if (!(seconds > 0)) {
        std::fprintf(stderr, "usage: bench_soak [seconds]\n");
        return 2;
    }
    int failures = 0;
    platform::SetErrorSink([&failures](const std::u16string& text) {
        ++failures;
        std::fprintf(stderr, "bench_soak: a tick failed: %s\n", platform::ToUtf8(text).c_str());
    });

    using Clock = std::chrono::steady_clock;
    Soak soak;
    long long ticks = 0;
    long long launches = 0;
    // One pass of every launch first, so that what is made once (tables, the
    // locale, the allocator's pools) is counted in the starting figure.
    for (const Launch& launch : kLaunches) {
        soak.Start(launch);
        while (soak.CylinderInView()) {
            soak.Tick();
            ++ticks;
        }
        soak.Stop();
        ++launches;
    }

    const long residentAtStart = ResidentBytes();
    long residentMax = residentAtStart;
    const Clock::time_point start = Clock::now();
    const Clock::time_point end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    Clock::time_point nextReport = start + std::chrono::seconds(60);
    std::printf("start: resident %.2f MiB, %lld warm-up ticks\n", MiB(residentAtStart), ticks);
    std::fflush(stdout);

    const long long warmUpTicks = ticks;
    bool running = true;
    while (running) {
        soak.Start(kLaunches[launches % kLaunches.size()]);
        ++launches;
        while (soak.CylinderInView()) {
            soak.Tick();
            ++ticks;
            if (ticks % 256 != 0)
                continue;
            const Clock::time_point now = Clock::now();
            if (now >= nextReport) {
                const long resident = ResidentBytes();
                residentMax = std::max(residentMax, resident);
                std::printf("%4.0f s: %lld ticks, resident %.2f MiB\n",
                            std::chrono::duration<double>(now - start).count(), ticks - warmUpTicks, MiB(resident));
                std::fflush(stdout);
                nextReport += std::chrono::seconds(60);
            }
            if (now >= end) {
                running = false;
                break;
            }
        }
        soak.Stop();
    }

    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const long residentAtEnd = ResidentBytes();
    residentMax = std::max(residentMax, residentAtEnd);
    const long long delivered = ticks - warmUpTicks;
    const long growth = residentAtEnd - residentAtStart;
    std::printf("ticks delivered: %lld in %.1f s (%.0f per second), %lld launches, %d failed ticks\n", delivered,
                elapsed, delivered / elapsed, launches - static_cast<long long>(kLaunches.size()), failures);
    std::printf("resident memory: start %.2f MiB, end %.2f MiB, highest %.2f MiB, growth %+.3f MiB\n",
                MiB(residentAtStart), MiB(residentAtEnd), MiB(residentMax), MiB(growth));
    const bool flat = growth <= kMiB && failures == 0;
    std::printf("%s\n", flat ? "flat: within 1 MiB" : "NOT flat (or ticks failed)");
    return flat ? 0 : 1;
}
