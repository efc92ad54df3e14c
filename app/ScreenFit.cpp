#include "app/ScreenFit.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "app/MainWindow.h"
#include "app/ProgramWindows.h"
#include "app/WindowSystemStart.h"
#include "scene/SceneState.h"

namespace app {

namespace {
constexpr int kLowestTenths = 10;
constexpr int kHighestTenths = 40;

// The frame as well as the client area, where the window system has framed it.
QRect WholeWindow(const QWidget& window)
{
    return window.frameGeometry();
}

QScreen* ScreenOf(const QWidget& window)
{
    QScreen* screen = QGuiApplication::screenAt(window.pos());
    return screen ? screen : QGuiApplication::primaryScreen();
}
}  // namespace

double FitScale(QSize window, QSize area)
{
    int best = kLowestTenths;
    // Exact in integers: the window's pixels at k tenths, rounded up.
    for (int tenths = kLowestTenths; tenths <= kHighestTenths; ++tenths) {
        const long long width = (static_cast<long long>(window.width()) * tenths + 9) / 10;
        const long long height = (static_cast<long long>(window.height()) * tenths + 9) / 10;
        if (width <= area.width() && height <= area.height())
            best = tenths;
    }
    return best / 10.0;
}

QPoint PlaceWithin(const QRect& window, const QRect& area)
{
    const int x = std::max(area.left(), std::min(window.left(), area.right() + 1 - window.width()));
    const int y = std::max(area.top(), std::min(window.top(), area.bottom() + 1 - window.height()));
    return {x, y};
}

double MeasureFitScale(char* program)
{
    int argc = 1;
    char* argv[] = {program, nullptr};
    std::optional<WindowSystemStart> starting(std::in_place);
    QApplication measuring(argc, argv);
    starting.reset();
    scene::SceneState scene;
    ProgramWindows windows(scene);
    QWidget& window = windows.Form1();
    const QScreen* screen = ScreenOf(window);
    return FitScale(WholeWindow(window).size(), screen->availableGeometry().size());
}

void KeepOnScreen(QWidget& window, double scale, bool scaleWasFitted)
{
    const QScreen* screen = ScreenOf(window);
    const QRect area = screen->availableGeometry();
    const QRect whole = WholeWindow(window);
    if (area.contains(whole))
        return;
    // The window system places the frame where the window's position says.
    window.move(PlaceWithin(whole, area));
    const QSize screenPixels(static_cast<int>(std::lround(area.width() * scale)),
                             static_cast<int>(std::lround(area.height() * scale)));
    const double fits = FitScale(whole.size(), screenPixels);
    if (!scaleWasFitted && fits < scale) {
        const QByteArray note = QStringLiteral("cylflow: the window at --scale=%1 is larger than the screen; "
                                               "--scale=%2 fits it\n")
                                    .arg(scale)
                                    .arg(fits, 0, 'f', 1)
                                    .toLocal8Bit();
        std::fputs(note.constData(), stderr);
    }
}

}  // namespace app
