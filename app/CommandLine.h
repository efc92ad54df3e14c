#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/TimerCadence.h"

#include "app/Translations.h"

namespace app {

// What the program is started with. Each field's default is what it does when
// started with no option: the 15.625 ms clock tick, Russian, the desktop's scale.
struct StartOptions {
    // The system clock tick the animation timer follows, in milliseconds.
    double tickMs = platform::TimerCadence::kDefaultClockTickMs;
    // The language of the interface.
    Language language = Language::Russian;
    // How many times as large the whole program is shown; nothing leaves the
    // scale to the desktop.
    std::optional<double> scale;
    // The scale is the largest at which the main window fits its screen.
    bool scaleToFit = false;
    // The information panel in black on white, to be read from the back of a room.
    bool highContrastPanel = false;
};

// The outcome of reading the command line: run with the options, or end at
// once with the exit code after writing the texts to standard output and
// standard error.
struct CommandLine {
    enum class Outcome { Run, Exit };
    Outcome outcome = Outcome::Run;
    StartOptions options;
    int exitCode = 0;
    QString out;
    QString err;
};

// The exit code of a command line the program does not take.
constexpr int kUsageExitCode = 2;

// Reads the arguments, the program's path first. Needs a QCoreApplication.
CommandLine ReadCommandLine(const QStringList& arguments);

}  // namespace app
