#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace app {

// What a failed start of the window system reports, from the environment it
// was started in: one line in the style of the command-line errors.
// getenv reads one environment variable, empty when it is not set.
QString DisplayFailureText(const std::function<QByteArray(const char*)>& getenv);

// Qt ends a start without a usable window system with a fatal message, which
// aborts. While one of these lives (around the making of the application
// object), such a start ends the program with the one line of
// DisplayFailureText on standard error and exit code 1 instead; Qt's other
// messages are held back and passed on when it goes, so a start that
// succeeds prints what it always printed.
//
// An X server started for a test, with no client left, resets itself, and a
// connection tried meanwhile is refused. So before Qt connects, the display
// is tried until it answers, for a few seconds at most, and that connection is
// held until Qt has made its own, so the server cannot reset in between.
class WindowSystemStart {
public:
    WindowSystemStart();
    ~WindowSystemStart();
    WindowSystemStart(const WindowSystemStart&) = delete;
    WindowSystemStart& operator=(const WindowSystemStart&) = delete;

    // The exit code of a start that fails.
    static constexpr int kFailureExitCode = 1;

private:
    QtMessageHandler previous_;
    // The held connection to the X server, if any.
    void* display_ = nullptr;
};

}  // namespace app
