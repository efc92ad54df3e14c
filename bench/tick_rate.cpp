// How many animation ticks the real main window gets per second, against what
// an empty 1 ms precise timer gets in the same process and on the same display.
// Prints key=value lines; exits 1 when the window cannot be driven into the
// animation.

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "ErrorReport.h"
#include "MainWindow.h"
#include "Setting.h"

namespace {

constexpr int kMeasureMs = 5000;

double CpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// Runs the event loop for the given time; returns the seconds it really ran.
// onSecond, when given, is called once per elapsed second.
double RunEventLoop(int ms, const std::function<void()>& onSecond = {})
{
    QEventLoop loop;
    QTimer stop;
    stop.setSingleShot(true);
    stop.setTimerType(Qt::PreciseTimer);
    QObject::connect(&stop, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer second;
    second.setTimerType(Qt::PreciseTimer);
    second.setInterval(1000);
    if (onSecond)
        QObject::connect(&second, &QTimer::timeout, onSecond);
    QElapsedTimer clock;
    clock.start();
    stop.start(ms);
    if (onSecond)
        second.start();
    loop.exec();
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

double EmptyTimerHz()
{
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(1);
    long long count = 0;
    QObject::connect(&timer, &QTimer::timeout, [&count] { ++count; });
    timer.start();
    const double seconds = RunEventLoop(kMeasureMs);
    timer.stop();
    return static_cast<double>(count) / seconds;
}

// Counts the paint events of one widget.
class PaintCounter : public QObject {
public:
    long long paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

int Fail(const char* what)
{
    std::printf("error=%s (Step %d, timer %s)\n", what, Scene().Step,
                Form1 && Form1->Timer->isActive() ? "on" : "off");
    return 1;
}

int Measure()
{
    std::printf("platform=%s\n", qPrintable(QGuiApplication::platformName()));
    std::printf("event_dispatcher=%s\n", QAbstractEventDispatcher::instance()->metaObject()->className());

    const double emptyHz = EmptyTimerHz();
    std::printf("empty_timer_hz=%.1f\n", emptyHz);
    std::fflush(stdout);

    Form1->show();
    QElapsedTimer waiting;
    waiting.start();
    while (!(Form1->windowHandle() && Form1->windowHandle()->isExposed())) {
        if (waiting.elapsed() > 10000)
            return Fail("the main window was never exposed");
        RunEventLoop(10);
    }
    RunEventLoop(300);

    // The pointer dialogue: place at (300, 300), pick the velocity 10 px right
    // and 4 up, fix it, show the streamlines, confirm, start.
    DrawingArea* image = Form1->Image;
    const auto move = [&](int x, int y) {
        Form1->ImageMouseMove(image, x, y);
        RunEventLoop(50);
    };
    const auto click = [&] {
        Form1->ImageClick(image);
        RunEventLoop(50);
    };
    move(300, 300);
    click();
    move(310, 296);
    click();
    move(310, 296);
    click();
    move(310, 296);
    if (Scene().Step != 6 || !Form1->Timer->isActive())
        return Fail("the animation did not start");
    std::printf("divisor=%s speed_px_per_tick=%.4f\n", qPrintable(Form2->Text(EditField::Divisor)), Scene().Speed);

    PaintCounter paints;
    image->installEventFilter(&paints);
    std::vector<double> samples{Scene().Time};
    const double time0 = Scene().Time;
    const double cpu0 = CpuSeconds();
    const double seconds = RunEventLoop(kMeasureMs, [&samples] { samples.push_back(Scene().Time); });
    const double ticks = Scene().Time - time0;
    const double cpu = CpuSeconds() - cpu0;
    image->removeEventFilter(&paints);

    const double programHz = ticks / seconds;
    std::printf("program_tick_hz=%.1f\n", programHz);
    std::printf("program_paint_hz=%.1f\n", static_cast<double>(paints.paints) / seconds);
    std::printf("program_cpu_load=%.2f\n", cpu / seconds);
    std::printf("program_cpu_us_per_tick=%.0f\n", ticks > 0 ? cpu / ticks * 1e6 : 0.0);
    std::printf("program_tick_hz_by_second=");
    for (std::size_t i = 1; i < samples.size(); ++i)
        std::printf("%s%.0f", i > 1 ? "," : "", samples[i] - samples[i - 1]);
    std::printf("\n");
    std::printf("cylinder_at_end=%.0f,%.0f\n", Scene().CylinderX + Scene().Time * (Scene().SpeedX),
                Scene().CylinderY + Scene().Time * (Scene().SpeedY));
    std::printf("ratio=%.3f\n", programHz / emptyHz);
    std::fflush(stdout);

    // The right button at step 6 pauses the animation.
    Form1->ImageMouseDown(image, MouseButton::Right);
    if (Form1->Timer->isActive())
        return Fail("the animation did not pause");
    RunEventLoop(200);

    const double emptyAfterHz = EmptyTimerHz();
    std::printf("empty_timer_after_hz=%.1f\n", emptyAfterHz);
    std::printf("ratio_to_after=%.3f\n", programHz / emptyAfterHz);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // A failure must not open a modal box that nobody closes.
    SetErrorSink([](const QString& text) { std::fprintf(stderr, "reported: %s\n", qPrintable(text)); });

    // Made in the order, and wired the way, the program itself does it.
    auto mainWindow = std::make_unique<TForm1>();
    Form1 = mainWindow.get();
    auto settingsDialog = std::make_unique<TForm2>();
    Form2 = settingsDialog.get();
    Form2->Target = Form1;

    const int result = Measure();

    mainWindow.reset();
    Form1 = nullptr;
    settingsDialog.reset();
    Form2 = nullptr;
    return result;
}
