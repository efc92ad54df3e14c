// The animation's pace in the real main window on a real display: ticks
// delivered a second, paints per tick (pictures the drawing area gave the
// screen, by a paint event or straight), the spread of the intervals between
// ticks and the program's CPU time per second of animation, paint included,
// for the default scene and the dense one (N 99, density 9). Also the time a
// cylinder dragged 100 px to the right takes to cross the picture.
// Prints key=value lines; exits 1 when the window cannot be driven into the
// animation, 2 on an argument it does not take.
//
//   tick_rate [--scale=F] [--scene=NAME]... [--seconds=S]
//
// --scale enlarges the windows as the program's own --scale does. --scene
// picks the rows (default, dense, particles, pressure, recording, crossing; all of them without
// it). A row the program cannot show yet prints NAME=skipped and a reason.
// Two rows run only when named, for the floor beneath every other row on
// this display: bare_timer, the program's timer at its pace with nothing in
// its handler, and bare_disc, a bare window whose drawing area shows a disc
// 40 px across moved 2 px a tick over a blank picture, shown as the program
// shows a tick.

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "app/DrawingArea.h"
#include "platform/TImage.h"
#include "app/TTimer.h"
#include "app/ProgramWindows.h"
#include "platform/ErrorReport.h"
#include "platform/Utf.h"
#include "settings/SettingsDialog.h"
#include "tests/support/MainWindowParts.h"

using app::TForm1;
using app::TTimer;
using scene::SceneState;
using settings::TForm2;

namespace {

int MeasureMs = 5000;

double CpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Runs the event loop for the given time; returns the seconds it really ran.
double RunEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    const double start = Now();
    loop.exec();
    return Now() - start;
}

// Counts the times the drawing area gives the screen its pixels, by a paint
// or straight.
class ShowCounter {
public:
    explicit ShowCounter(app::DrawingArea& area)
        : connection_(QObject::connect(&area, &app::DrawingArea::Shown, [this] { ++shown; }))
    {
    }
    ~ShowCounter() { QObject::disconnect(connection_); }
    long long shown = 0;

private:
    QMetaObject::Connection connection_;
};

// Notes the moment of every tick, then runs the window's own handler.
class TickClock {
public:
    explicit TickClock(TTimer& timer) : timer_(timer), handler_(timer.OnTimer)
    {
        timer_.OnTimer = [this] {
            moments.push_back(Now());
            handler_();
        };
    }
    ~TickClock() { timer_.OnTimer = handler_; }
    std::vector<double> moments;

private:
    TTimer& timer_;
    std::function<void()> handler_;
};

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(i, values.size() - 1)];
}

// The program under measurement, its windows and scene made in main as the
// program makes them, driven through the windows' own handlers.
class Measurement {
public:
    Measurement(SceneState& scene, TForm1& form1, TForm2& form2) : scene_(scene), Form1(&form1), Form2(&form2) {}

    int Measure(const std::vector<std::string>& scenes);

    // A measured row: the settings it types, and what it turns on besides.
    struct SceneRow {
        const char* name;
        const char* numLines;
        const char* density;
        // Turns on what the row shows beyond the family; gives the reason when
        // this build cannot show it, and the row is skipped.
        const char* (Measurement::*prepare)();
        // Where the cylinder is placed and how far to the right the velocity
        // is dragged (divisor 20: 44 px is 2.2 px a tick).
        int placeX = 40;
        int dragX = 44;
        // Ticks given back to back through the window's handler before the
        // measurement, their pictures left unshown.
        int ticksBefore = 0;
    };
    static const SceneRow kRows[];

private:
    SceneState& Scene() { return scene_; }
    QString recordedFile_;
    int Fail(const char* what);
    bool StartAnimation(int x, int y, int dx, int dy);
    void StopAnimation();
    void ChooseView(bool particlesAndPaths, bool cylinderFrame, bool pressureAndForce = false);
    const char* NothingMore();
    const char* ParticlesAndPaths();
    const char* ParticlesAndPathsFromTheCylinder();
    const char* PressureAndForce();
    const char* Recorded();
    int MeasureScene(const SceneRow& row);
    int MeasureCrossing();

    SceneState& scene_;
    TForm1* const Form1;
    TForm2* const Form2;
};

int Measurement::Fail(const char* what)
{
    std::printf("error=%s (Step %d, timer %s)\n", what, scene::StepNumber(Scene().Step),
                Form1->Timer->Enabled() ? "on" : "off");
    return 1;
}

// The pointer dialogue through the window's handlers: place, drag the
// velocity, fix it, show the family, confirm, start.
bool Measurement::StartAnimation(int x, int y, int dx, int dy)
{
    app::DrawingArea* image = Form1->Image;
    const auto move = [&](int mx, int my) {
        Form1->Handle([&] { Form1->ImageMouseMove(image, mx, my); });
        RunEventLoop(30);
    };
    const auto click = [&] {
        Form1->Handle([&] { Form1->ImageClick(image); });
        RunEventLoop(30);
    };
    move(x, y);
    click();
    move(x + dx, y + dy);
    click();
    move(x + dx, y + dy);
    click();
    move(x + dx, y + dy);
    return Scene().Step == scene::Phase::Running && Form1->Timer->Enabled();
}

// A stop (click and move at the last step) leaves the scene ready for a new placing.
void Measurement::StopAnimation()
{
    Form1->Handle([this] {
        Form1->ImageClick(Form1->Image);
        Form1->ImageMouseMove(Form1->Image, 10, 10);
    });
    RunEventLoop(100);
}

// The particles and their paths of the "Вид" menu, or its pressure and
// force, chosen through the menu's own items so that the row runs what a
// teacher's click runs.
void Measurement::ChooseView(bool particlesAndPaths, bool cylinderFrame, bool pressureAndForce)
{
    for (QAction* item : {Form1->MParticles, Form1->MPaths})
        if (item->isChecked() != particlesAndPaths)
            item->trigger();
    for (QAction* item : {Form1->MPressure, Form1->MForce})
        if (item->isChecked() != pressureAndForce)
            item->trigger();
    QAction* frame = cylinderFrame ? Form1->MCylinderFrame : Form1->MLabFrame;
    if (!frame->isChecked())
        frame->trigger();
}

const char* Measurement::NothingMore()
{
    ChooseView(false, false);
    return nullptr;
}

const char* Measurement::ParticlesAndPaths()
{
    ChooseView(true, false);
    return nullptr;
}

const char* Measurement::ParticlesAndPathsFromTheCylinder()
{
    ChooseView(true, true);
    return nullptr;
}

const char* Measurement::PressureAndForce()
{
    ChooseView(false, false, true);
    return nullptr;
}

// The default scene recorded from before its placing to the end of the
// measurement, through the window's own command; the file goes to a
// temporary folder, and its size is printed.
const char* Measurement::Recorded()
{
    ChooseView(false, false);
    recordedFile_ = QDir(QDir::tempPath()).filePath(QStringLiteral("tick_rate_recording.gif"));
    Form1->SaveAnimation = [this] { return std::optional<QString>(recordedFile_); };
    Form1->Handle([this] { Form1->ImageClick(Form1->MRecord); });
    return Form1->Recording() ? nullptr : "the recording did not start";
}

// Five minutes at 64 ticks a second.
constexpr int kFiveMinutesOfTicks = 19200;

const Measurement::SceneRow Measurement::kRows[] = {
    {"default", "80", "1", &Measurement::NothingMore},
    {"dense", "99", "9", &Measurement::NothingMore},
    {"particles", "80", "1", &Measurement::ParticlesAndPaths},
    {"pressure", "80", "1", &Measurement::PressureAndForce},
    {"recording", "80", "1", &Measurement::Recorded},
    // The cylinder's frame after five minutes at 5 px a tick: the camera
    // 96 000 px down the track, every particle's path drawn relative to the
    // cylinder.
    {"fiveminutes", "80", "1", &Measurement::ParticlesAndPathsFromTheCylinder, 100, 100, kFiveMinutesOfTicks},
};

int Measurement::MeasureScene(const SceneRow& row)
{
    const char* name = row.name;
    const char* numLines = row.numLines;
    const char* density = row.density;
    if (const char* missing = (this->*row.prepare)()) {
        std::printf("%s=skipped (%s)\n", name, missing);
        std::fflush(stdout);
        return 0;
    }
    Form2->Edit_NumLines->setText(QString::fromLatin1(numLines));
    Form2->Edit_Gustota->setText(QString::fromLatin1(density));
    // 2.2 px a tick from the left edge: the family shows, and the cylinder
    // stays on the picture for the whole measurement.
    if (!StartAnimation(row.placeX, 285, row.dragX, 0))
        return Fail("the animation did not start");
    if (row.ticksBefore > 0) {
        const double start = Now();
        // One handler for them all: the screen takes only the last picture.
        Form1->Handle([&] {
            for (int i = 0; i < row.ticksBefore; ++i)
                Form1->TimerTimer();
        });
        std::printf("%s_ticks_before=%d in %.1f s\n", name, row.ticksBefore, Now() - start);
        RunEventLoop(100);
    }

    ShowCounter paints(*Form1->Image);
    TickClock ticks(*Form1->Timer);
    const double time0 = Scene().Time;
    const double cpu0 = CpuSeconds();
    const double seconds = RunEventLoop(MeasureMs);
    const double cpu = CpuSeconds() - cpu0;
    const double delivered = Scene().Time - time0;

    std::vector<double> intervals;
    for (std::size_t i = 1; i < ticks.moments.size(); ++i)
        intervals.push_back((ticks.moments[i] - ticks.moments[i - 1]) * 1e3);
    std::printf("%s_numlines=%s %s_density=%s\n", name, numLines, name, density);
    std::printf("%s_ticks_per_second=%.2f\n", name, delivered / seconds);
    std::printf("%s_paints_per_tick=%.3f\n", name, static_cast<double>(paints.shown) / delivered);
    std::printf("%s_interval_ms_p50=%.3f\n", name, Percentile(intervals, 0.50));
    std::printf("%s_interval_ms_p99=%.3f\n", name, Percentile(intervals, 0.99));
    std::printf("%s_interval_ms_max=%.3f\n", name, Percentile(intervals, 1.0));
    std::printf("%s_cpu_percent_of_a_core=%.2f\n", name, cpu / seconds * 100);
    std::printf("%s_cylinder_x_at_end=%.0f\n", name, Scene().CylinderX + Scene().Time * Scene().SpeedX);
    if (Form1->Recording()) {
        const double stopStart = Now();
        Form1->Handle([this] { Form1->ImageClick(Form1->MRecord); });
        std::printf("%s_stop_and_write_ms=%.1f\n", name, (Now() - stopStart) * 1e3);
        std::printf("%s_file_bytes=%lld\n", name, static_cast<long long>(QFileInfo(recordedFile_).size()));
        QFile::remove(recordedFile_);
    }
    std::fflush(stdout);
    StopAnimation();
    return 0;
}

// Placed at the left edge (as far left as the radius of 30 lets it), 100 px
// dragged to the right: how long until the centre has left the picture.
int Measurement::MeasureCrossing()
{
    Form2->Edit_NumLines->setText(QStringLiteral("80"));
    Form2->Edit_Gustota->setText(QStringLiteral("1"));
    if (!StartAnimation(30, 285, 100, 0))
        return Fail("the animation did not start");
    const double start = Now();
    const int width = Form1->Image->width();
    while (Scene().CylinderX + Scene().Time * Scene().SpeedX < width && Now() - start < 30)
        RunEventLoop(1);
    std::printf("crossing_speed_px_per_tick=%.4f\n", Scene().Speed);
    std::printf("crossing_seconds=%.3f\n", Now() - start);
    std::printf("crossing_ticks=%.0f\n", Scene().Time);
    std::fflush(stdout);
    StopAnimation();
    return 0;
}

// The floor: the program's timer, drawing area and picture in a bare window,
// without the scene; disc: whether each tick moves and shows the disc.
int MeasureBare(const char* name, bool disc)
{
    platform::TImage image(810, 570);
    image.Picture().SetWidth(810);
    image.Picture().SetHeight(570);
    QWidget window;
    window.resize(820, 580);
    app::DrawingArea area(image, &window);
    area.move(4, 4);
    window.show();
    QElapsedTimer waiting;
    waiting.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed())) {
        if (waiting.elapsed() > 10000) {
            std::printf("error=the bare window was never exposed\n");
            return 1;
        }
        RunEventLoop(10);
    }
    RunEventLoop(300);

    app::TTimer timer;
    timer.SetInterval(1);
    long long ticks = 0;
    platform::TCanvas& canvas = image.Canvas();
    canvas.Pen.Color = platform::clBlack;
    canvas.Brush.Color = platform::clRed;
    timer.OnTimer = [&] {
        ++ticks;
        if (!disc)
            return;
        const int x = static_cast<int>(ticks * 2 % 760);
        canvas.Brush.Color = platform::clWhite;
        canvas.Pen.Color = platform::clWhite;
        canvas.Ellipse(x - 2, 200, x + 38, 240);
        canvas.Brush.Color = platform::clRed;
        canvas.Pen.Color = platform::clBlack;
        canvas.Ellipse(x, 200, x + 40, 240);
        area.ShowChanges();
    };
    ShowCounter shown(area);
    TickClock clock(timer);
    timer.SetEnabled(true);
    const double cpu0 = CpuSeconds();
    const double seconds = RunEventLoop(MeasureMs);
    const double cpu = CpuSeconds() - cpu0;
    timer.SetEnabled(false);
    std::vector<double> intervals;
    for (std::size_t i = 1; i < clock.moments.size(); ++i)
        intervals.push_back((clock.moments[i] - clock.moments[i - 1]) * 1e3);
    std::printf("%s_ticks_per_second=%.2f\n", name, static_cast<double>(ticks) / seconds);
    std::printf("%s_paints_per_tick=%.3f\n", name, ticks > 0 ? static_cast<double>(shown.shown) / ticks : 0.0);
    std::printf("%s_interval_ms_p99=%.3f\n", name, Percentile(intervals, 0.99));
    std::printf("%s_cpu_percent_of_a_core=%.2f\n", name, cpu / seconds * 100);
    std::fflush(stdout);
    return 0;
}

bool Named(const std::vector<std::string>& scenes, const char* name)
{
    return std::find(scenes.begin(), scenes.end(), name) != scenes.end();
}

bool Wanted(const std::vector<std::string>& scenes, const char* name)
{
    return scenes.empty() || Named(scenes, name);
}

int Measurement::Measure(const std::vector<std::string>& scenes)
{
    std::printf("platform=%s\n", qPrintable(QGuiApplication::platformName()));
    std::printf("event_dispatcher=%s\n", QAbstractEventDispatcher::instance()->metaObject()->className());
    std::printf("clock_tick_ms=%.3f\n", Form1->Timer->ClockTickMs());

    Form1->show();
    QElapsedTimer waiting;
    waiting.start();
    while (!(Form1->windowHandle() && Form1->windowHandle()->isExposed())) {
        if (waiting.elapsed() > 10000)
            return Fail("the main window was never exposed");
        RunEventLoop(10);
    }
    RunEventLoop(300);
    std::printf("device_pixel_ratio=%.2f\n", Form1->devicePixelRatioF());

    // A row that first gives minutes of ticks runs only when named.
    for (const SceneRow& row : kRows)
        if (row.ticksBefore == 0 ? Wanted(scenes, row.name) : Named(scenes, row.name))
            if (const int failed = MeasureScene(row))
                return failed;
    if (Wanted(scenes, "crossing"))
        if (const int failed = MeasureCrossing())
            return failed;
    Form1->hide();
    for (const auto& [name, disc] : {std::pair{"bare_timer", false}, std::pair{"bare_disc", true}})
        if (Named(scenes, name))
            if (const int failed = MeasureBare(name, disc))
                return failed;
    return 0;
}

// The scale is read by Qt when the application object is made, so it is set
// before, the way the program sets its own.
bool ReadArguments(int argc, char** argv, std::vector<std::string>& scenes)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const auto value = [&](const char* option) -> const char* {
            const std::size_t length = std::strlen(option);
            return argument.compare(0, length, option) == 0 ? argv[i] + length : nullptr;
        };
        if (const char* scale = value("--scale=")) {
            qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
            qunsetenv("QT_SCREEN_SCALE_FACTORS");
            qputenv("QT_SCALE_FACTOR", scale);
            std::printf("scale=%s\n", scale);
        } else if (const char* scene = value("--scene=")) {
            const auto& rows = Measurement::kRows;
            const bool known = std::string(scene) == "crossing" || std::string(scene) == "bare_timer" ||
                std::string(scene) == "bare_disc" ||
                std::any_of(std::begin(rows), std::end(rows),
                            [&](const Measurement::SceneRow& row) { return row.name == std::string(scene); });
            if (!known) {
                std::fprintf(stderr, "tick_rate: no scene '%s'\n", scene);
                return false;
            }
            scenes.emplace_back(scene);
        } else if (const char* seconds = value("--seconds=")) {
            MeasureMs = static_cast<int>(std::atof(seconds) * 1000);
            if (MeasureMs <= 0) {
                std::fprintf(stderr, "tick_rate: --seconds wants a positive number\n");
                return false;
            }
        } else {
            std::fprintf(stderr, "usage: tick_rate [--scale=F] [--scene=NAME]... [--seconds=S]\n");
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> scenes;
    if (!ReadArguments(argc, argv, scenes))
        return 2;
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    // A failure must not open a modal box that nobody closes.
    platform::SetErrorSink(
        [](const std::u16string& text) { std::fprintf(stderr, "reported: %s\n", platform::ToUtf8(text).c_str()); });

    // Made in the order, and wired the way, the program itself does it.
    SceneState scene;
    app::ProgramWindows windows(scene);
    Measurement measurement(scene, windows.Form1(), windows.Form2());
    return measurement.Measure(scenes);
}
