#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {
const QString kHint = QStringLiteral("Try 'cylflow --help' for more information.\n");

enum class Window { Shown, None };

struct CommandRow {
    const char* name;
    QStringList arguments;
    int exitCode;         // when the program ends at once
    Window window;
    QString err;          // the whole of standard error, hint included
    double tickMs;        // the clock tick a program that runs gets
};

class CommandLineTable : public testing::TestWithParam<CommandRow> {};

const QString Problem(const char* text)
{
    return QStringLiteral("cylflow: ") + QString::fromUtf8(text) + QStringLiteral("\n") + kHint;
}

TEST_P(CommandLineTable, Reading)
{
    const CommandRow& row = GetParam();
    const CommandLine read = ReadCommandLine(QStringList{QStringLiteral("/usr/bin/cylflow")} + row.arguments);
    if (row.window == Window::Shown) {
        EXPECT_EQ(read.outcome, CommandLine::Outcome::Run);
        EXPECT_EQ(read.options.tickMs, row.tickMs);
        EXPECT_TRUE(read.err.isEmpty());
        return;
    }
    EXPECT_EQ(read.outcome, CommandLine::Outcome::Exit);
    EXPECT_EQ(read.exitCode, row.exitCode);
    EXPECT_EQ(read.err, row.err);
}

// The real program: a command line it ends on never reaches the window
// system, so it needs no display; one it runs with shows its window.
TEST_P(CommandLineTable, RealProgram)
{
    const CommandRow& row = GetParam();
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"),
               row.window == Window::Shown ? QStringLiteral("offscreen") : QStringLiteral("xcb"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(CYLFLOW_BINARY), row.arguments);
    ASSERT_TRUE(program.waitForStarted());
    if (row.window == Window::Shown) {
        EXPECT_FALSE(program.waitForFinished(1500)) << "ended with " << program.exitCode();
        program.kill();
        program.waitForFinished();
        return;
    }
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), row.exitCode);
    EXPECT_EQ(QString::fromLocal8Bit(program.readAllStandardError()), row.err);
    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    if (row.arguments.contains(QStringLiteral("--help"))) {
        EXPECT_TRUE(out.contains(QStringLiteral("--tick-ms <MS>"))) << out.toStdString();
    }
    if (row.arguments.contains(QStringLiteral("--version"))) {
        EXPECT_EQ(out, QStringLiteral("cylflow " CYLFLOW_VERSION "\n"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTable,
    testing::Values(
        CommandRow{"Nothing", {}, 0, Window::Shown, {}, 15.625},
        CommandRow{"TickOfTwenty", {"--tick-ms=20"}, 0, Window::Shown, {}, 20.0},
        CommandRow{"TickAsSeparateValue", {"--tick-ms", "7.5"}, 0, Window::Shown, {}, 7.5},
        CommandRow{"TickAtTheLimits", {"--tick-ms=1", "--tick-ms=1000"}, 0, Window::Shown, {}, 1000.0},
        CommandRow{"Help", {"--help"}, 0, Window::None, {}, 0},
        CommandRow{"Version", {"--version"}, 0, Window::None, {}, 0},
        CommandRow{"TickBelowOne", {"--tick-ms=0.99"}, 2, Window::None,
                   Problem("--tick-ms: '0.99' is not a number from 1 to 1000"), 0},
        CommandRow{"TickAboveAThousand", {"--tick-ms=1000.5"}, 2, Window::None,
                   Problem("--tick-ms: '1000.5' is not a number from 1 to 1000"), 0},
        CommandRow{"TickNotANumber", {"--tick-ms=fast"}, 2, Window::None,
                   Problem("--tick-ms: 'fast' is not a number from 1 to 1000"), 0},
        CommandRow{"TickNaN", {"--tick-ms=nan"}, 2, Window::None,
                   Problem("--tick-ms: 'nan' is not a number from 1 to 1000"), 0},
        CommandRow{"TickWithComma", {"--tick-ms=15,625"}, 2, Window::None,
                   Problem("--tick-ms: '15,625' is not a number from 1 to 1000"), 0},
        CommandRow{"TickWithoutValue", {"--tick-ms"}, 2, Window::None, Problem("Missing value after '--tick-ms'."),
                   0},
        CommandRow{"QtsOwnOption", {"-reverse"}, 2, Window::None, Problem("Unknown option 'reverse'."), 0},
        CommandRow{"UnknownOption", {"--fullscreen"}, 2, Window::None, Problem("Unknown option 'fullscreen'."), 0},
        CommandRow{"FileArgument", {"picture.bmp"}, 2, Window::None,
                   Problem("unexpected argument 'picture.bmp'"), 0}),
    [](const testing::TestParamInfo<CommandRow>& info) { return std::string(info.param.name); });
}  // namespace
