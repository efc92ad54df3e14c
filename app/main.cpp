#include <QApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "app/CommandLine.h"
#include "app/DesktopSeparator.h"
#include "app/ErrorBox.h"
#include "app/MainWindow.h"
#include "app/NoQtSettings.h"
#include "app/ProgramWindows.h"
#include "app/ScreenFit.h"
#include "app/Translations.h"
#include "app/WindowSystemStart.h"
#include "platform/Conversions.h"
#include "platform/ErrorReport.h"
#include "scene/SceneState.h"

namespace app {

namespace {

// Reads the command line before any window system is reached, so that
// --help, --version and a bad argument need no display.
CommandLine ReadArguments(int argc, char** argv)
{
    QCoreApplication reading(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(CYLFLOW_VERSION));
    return ReadCommandLine(QCoreApplication::arguments());
}

// Qt's own high-DPI scaling enlarges the whole program. The factor asked for
// is the whole factor: the desktop's own scale is not applied on top of it.
// Qt reads these before the application object is made.
void SetScale(double factor)
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qputenv("QT_SCALE_FACTOR", QByteArray::number(factor, 'g', 17));
}

// Writes what a command line the program ends on prints. Help or a version
// that cannot be written (a full disk, a closed output) is a failure, not a
// success: reported, with exit code 1.
int EndAtOnce(const CommandLine& commandLine)
{
    const QByteArray out = commandLine.out.toLocal8Bit();
    const auto size = static_cast<std::size_t>(out.size());
    if (std::fwrite(out.constData(), 1, size, stdout) != size || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "cylflow: cannot write to standard output: %s\n", std::strerror(errno));
        return 1;
    }
    std::fputs(commandLine.err.toLocal8Bit().constData(), stderr);
    return commandLine.exitCode;
}

// A normal end, by the menu or by the main window's close button, returns 0;
// a start-up that fails is reported and returns 1, so that it never passes for
// a success; a command line the program does not take returns 2.
int Run(int argc, char** argv)
{
    const CommandLine commandLine = ReadArguments(argc, argv);
    if (commandLine.outcome == CommandLine::Outcome::Exit)
        return EndAtOnce(commandLine);
    std::optional<double> scale = commandLine.options.scale;
    if (commandLine.options.scaleToFit) {
        SetScale(1.0);
        scale = MeasureFitScale(argv[0]);
    }
    if (scale)
        SetScale(*scale);
    // The scene state with its three bitmaps comes first; it outlives the windows.
    scene::SceneState scene;
    // Qt is given the program's name only: it takes none of its own options
    // from the command line.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    std::optional<WindowSystemStart> starting(std::in_place);
    QApplication application(qtArgc, qtArgv);
    starting.reset();
    // Matches the window to its launcher where the window system asks (Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.cylflow.Cylflow"));
    KeepNoQtSettings();
    platform::SetDecimalSeparator(DesktopDecimalSeparator());
    platform::SetErrorSink(ShowErrorBox);
    // Before any window: each takes its texts when it is built.
    const InterfaceLanguage language(commandLine.options.language);
    if (!language.Loaded())
        std::fputs("cylflow: the translation of the interface could not be loaded\n", stderr);
    std::unique_ptr<ProgramWindows> windows;
    try {
        windows = std::make_unique<ProgramWindows>(scene, commandLine.options);
        if (scale)
            KeepOnScreen(windows->Form1(), *scale, commandLine.options.scaleToFit);
    } catch (...) {
        ReportStartUpFailure();
        return 1;
    }
    // The running message loop shows the main window.
    QMetaObject::invokeMethod(&windows->Form1(), &QWidget::show, Qt::QueuedConnection);
    application.exec();
    windows.reset();
    return 0;
}

}  // namespace

}  // namespace app

int main(int argc, char** argv)
{
    return app::Run(argc, argv);
}
