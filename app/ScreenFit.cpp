#include "app/ScreenFit.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "app/FrameExtents.h"
#include "app/Hints.h"
#include "app/MainWindow.h"
#include "app/ProgramWindows.h"
#include "app/WindowSystemStart.h"
#include "scene/SceneState.h"
#include "settings/SettingsDialog.h"

namespace app {

namespace {
constexpr int kLowestTenths = 10;
constexpr int kHighestTenths = 40;

// The window's frame at the point. Qt places a window's frame where asked
// once it knows the frame, and until then, before the window was first
// shown, its client area.
void PlaceFrame(QWidget& window, QPoint frameTopLeft, const QMargins& frame)
{
    const bool known = window.frameGeometry() != window.geometry();
    window.move(known ? frameTopLeft : frameTopLeft + QPoint(frame.left(), frame.top()));
}

QScreen* ScreenOf(const QWidget& window)
{
    QScreen* screen = QGuiApplication::screenAt(window.pos());
    return screen ? screen : QGuiApplication::primaryScreen();
}
}  // namespace

double FitScale(QSize window, QMargins frame, QSize area)
{
    int best = kLowestTenths;
    // Exact in integers: the window's pixels at k tenths, rounded up.
    for (int tenths = kLowestTenths; tenths <= kHighestTenths; ++tenths) {
        const long long width = (static_cast<long long>(window.width()) * tenths + 9) / 10 + frame.left() + frame.right();
        const long long height =
            (static_cast<long long>(window.height()) * tenths + 9) / 10 + frame.top() + frame.bottom();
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
    TForm1& window = windows.Form1();
    // Room for the hint line, which may be ticked on at any time.
    windows.Form2().Ch_Help->setChecked(true);
    window.ShownHints().Refresh();
    const QMargins frame = FrameExtents(window).value_or(QMargins());
    return FitScale(window.size(), frame, ScreenOf(window)->availableGeometry().size());
}

void KeepOnScreen(QWidget& window, double scale, bool scaleWasFitted)
{
    const QRect area = ScreenOf(window)->availableGeometry();
    // The window manager's frame is in screen pixels, the window's geometry in
    // pixels of the scale.
    const QMargins device = FrameExtents(window).value_or(QMargins());
    const auto logical = [scale](int pixels) { return static_cast<int>(std::ceil(pixels / scale)); };
    const QMargins frame(logical(device.left()), logical(device.top()), logical(device.right()),
                         logical(device.bottom()));
    // The window system places the frame where the window's position says.
    QRect whole(window.pos(), window.size().grownBy(frame));
    if (scaleWasFitted) {
        whole.moveCenter(area.center());
        PlaceFrame(window, PlaceWithin(whole, area), frame);
        return;
    }
    if (area.contains(whole))
        return;
    PlaceFrame(window, PlaceWithin(whole, area), frame);
    const QSize screenPixels(static_cast<int>(std::lround(area.width() * scale)),
                             static_cast<int>(std::lround(area.height() * scale)));
    const double fits = FitScale(window.size(), device, screenPixels);
    if (!scaleWasFitted && fits < scale) {
        const QByteArray note = QStringLiteral("cylflow: the window at --scale=%1 is larger than the screen; "
                                               "--scale=%2 fits it\n")
                                    .arg(scale)
                                    .arg(fits, 0, 'f', 1)
                                    .toLocal8Bit();
        std::fputs(note.constData(), stderr);
    }
}

void MoveOntoScreen(QWidget& window)
{
    const QRect area = ScreenOf(window)->availableGeometry();
    const QRect whole = window.frameGeometry();
    if (!area.contains(whole))
        window.move(PlaceWithin(whole, area));
}

}  // namespace app
