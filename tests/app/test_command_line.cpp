/*
 * Holds the program's command line to its contract on two levels: ReadCommandLine called in
 * process, and the built binary started through QProcess. One parameterized table feeds both, so
 * the reader and the real program must agree on exit code and error text. Further tables cover the
 * options accepted, the usage errors and the ways a display can be missing, with the row's name
 * traced into each failure. The last test parses the launcher file and hands its Exec lines to the
 * same reader. The process tests rely on build macros for the binary's path, its version and the
 * launcher's path.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTextStream>
#include <map>
#include <optional>
#include <vector>

#include "app/CommandLine.h"

using app::CommandLine;
using app::Language;
using app::ReadCommandLine;

namespace {
// Problem appends this line to each message, so a table row spells out just the part that differs.
const QString kHint = QStringLiteral("Try 'cylflow --help' for more information.\n");

// Says whether a row's program keeps running or ends by itself; RealProgram also picks the Qt
// platform by it.
enum class Window { Shown, None };

struct CommandRow {
    const char* name;
    QStringList arguments;
    int exitCode;         // when the program ends at once
    Window window;
    QString err;          // the whole of standard error, hint included
    // Compared just for rows that run; the rows that exit carry 0 as a filler.
    double tickMs;        // the clock tick a program that runs gets
};

class CommandLineTable : public testing::TestWithParam<CommandRow> {};

// Builds the whole expected error output: Problem("x") gives "cylflow: x", a newline, then the
// hint with its own newline.
const QString Problem(const QString& text)
{
    return QStringLiteral("cylflow: ") + text + QStringLiteral("\n") + kHint;
}

TEST_P(CommandLineTable, Reading)
{
    const CommandRow& row = GetParam();
    // The reader takes the full argument list, program path first. The row "Nothing" shows that
    // the path itself is not counted as an argument: alone it must give Run.
    const CommandLine read = ReadCommandLine(QStringList{QStringLiteral("/usr/bin/cylflow")} + row.arguments);
    if (row.window == Window::Shown) {
        EXPECT_EQ(read.outcome, CommandLine::Outcome::Run);
        // Exact comparison of doubles works here because 15.625, 7.5, 20 and 1000 are all exact in
        // binary; a value such as 0.1 would rest on both sides rounding alike.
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
    // With both display variables gone and xcb asked for, a row that should exit would fail on the
    // display if the program tried to open one first: exit code 1 and another message, instead of
    // the 0 or 2 in the table.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"),
               row.window == Window::Shown ? QStringLiteral("offscreen") : QStringLiteral("xcb"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(CYLFLOW_BINARY), row.arguments);
    ASSERT_TRUE(program.waitForStarted());
    if (row.window == Window::Shown) {
        // A timeout is the success here: false after 1.5 seconds means the program is still
        // running. The tick it runs with cannot be seen from outside, so that stays with the
        // Reading test.
        EXPECT_FALSE(program.waitForFinished(1500)) << "ended with " << program.exitCode();
        program.kill();
        // Waits for the killed process to go, since a QProcess destroyed while its program still
        // runs complains and kills it itself.
        program.waitForFinished();
        return;
    }
    // Fatal on failure, because the exit code and the collected output mean nothing until the
    // program has ended.
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), row.exitCode);
    EXPECT_EQ(QString::fromLocal8Bit(program.readAllStandardError()), row.err);
    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    if (row.arguments.contains(QStringLiteral("--help"))) {
        EXPECT_TRUE(out.contains(QStringLiteral("--tick-ms <MS>"))) << out.toStdString();
    }
    if (row.arguments.contains(QStringLiteral("--version"))) {
        // The macro has to be a string literal: it is joined with its neighbours at compile time.
        // The comparison is exact, so nothing else may be printed beside the version.
        EXPECT_EQ(out, QStringLiteral("cylflow " CYLFLOW_VERSION "\n"));
    }
}

// The lambda at the end turns each row's name into part of a test name, so names must be unique
// and free of spaces and punctuation. TickAtTheLimits gives 1 and then 1000 in one command line:
// both must be accepted, and the later one counts. HugeArgument passes 100000 characters and
// expects 60 of them quoted, followed by an ellipsis.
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
                   Problem("unexpected argument 'picture.bmp'"), 0},
        CommandRow{"HugeArgument", {QString(100000, u'b')}, 2, Window::None,
                   Problem("unexpected argument '" + QString(60, u'b') + QChar(0x2026) + "'"), 0}),
    [](const testing::TestParamInfo<CommandRow>& info) { return std::string(info.param.name); });
}  // namespace

namespace {

// Checks a refusal found in process. Beyond what Reading checks, nothing may be meant for standard
// output. The caller sets the trace that tells which row failed.
void ExpectUsageError(const CommandLine& read, const QString& problem)
{
    EXPECT_EQ(read.outcome, CommandLine::Outcome::Exit);
    EXPECT_EQ(read.exitCode, 2);
    EXPECT_TRUE(read.out.isEmpty());
    EXPECT_EQ(read.err, "cylflow: " + problem + "\nTry 'cylflow --help' for more information.\n");
}

// One accepted command line with the options it must give. The name is data as well: OptionsTaken
// derives two expected flags from its wording.
struct Accepted {
    const char* name;
    QStringList arguments;
    double tickMs;
    Language language;
    // Empty both when no scale was given and when it was asked to fit; the scaleToFit flag tells
    // the two apart.
    std::optional<double> scale;
};

TEST(CommandLine, OptionsTaken)
{
    // The first row fixes the defaults, and the others change just what their arguments name.
    // Repeated options resolve to the last one, language names ignore case, and numbers may have
    // an exponent: 25e-1 reads as 2.5.
    const std::vector<Accepted> table{
        {"nothing", {}, 15.625, Language::Russian, std::nullopt},
        {"tick", {"--tick-ms=10"}, 10, Language::Russian, std::nullopt},
        {"tick, lowest", {"--tick-ms", "1"}, 1, Language::Russian, std::nullopt},
        {"English", {"--lang=en"}, 15.625, Language::English, std::nullopt},
        {"English, value apart", {"--lang", "en"}, 15.625, Language::English, std::nullopt},
        {"Russian", {"--lang=ru"}, 15.625, Language::Russian, std::nullopt},
        {"the last language counts", {"--lang=en", "--lang=ru"}, 15.625, Language::Russian, std::nullopt},
        {"scale 2", {"--scale=2"}, 15.625, Language::Russian, 2.0},
        {"scale, lowest", {"--scale=1"}, 15.625, Language::Russian, 1.0},
        {"scale, highest", {"--scale=4"}, 15.625, Language::Russian, 4.0},
        {"scale, fraction", {"--scale", "1.5"}, 15.625, Language::Russian, 1.5},
        {"scale, exponent", {"--scale=25e-1"}, 15.625, Language::Russian, 2.5},
        {"all three", {"--scale=3.25", "--tick-ms=20", "--lang=en"}, 20, Language::English, 3.25},
        {"English in capitals", {"--lang=EN"}, 15.625, Language::English, std::nullopt},
        {"scale to fit", {"--scale=fit"}, 15.625, Language::Russian, std::nullopt},
        {"scale to fit in capitals", {"--scale=FIT"}, 15.625, Language::Russian, std::nullopt},
        {"Russian in mixed case", {"--lang=Ru"}, 15.625, Language::Russian, std::nullopt},
        {"projector: scale to fit", {"--projector"}, 15.625, Language::Russian, std::nullopt},
        {"projector at a scale of its own", {"--projector", "--scale=1.5"}, 15.625, Language::Russian, 1.5},
    };
    for (const Accepted& row : table) {
        SCOPED_TRACE(row.name);
        const CommandLine read = ReadCommandLine(QStringList{"/usr/bin/cylflow"} + row.arguments);
        EXPECT_EQ(read.outcome, CommandLine::Outcome::Run);
        EXPECT_EQ(read.options.tickMs, row.tickMs);
        EXPECT_TRUE(read.options.language == row.language);
        EXPECT_EQ(read.options.scale, row.scale);
        // Renaming a row can change what it expects. "projector: scale to fit" contains the
        // phrase, so the flag must be set; "projector at a scale of its own" does not, so an
        // explicit 1.5 must switch fitting off.
        EXPECT_EQ(read.options.scaleToFit, QString(row.name).contains("scale to fit"));
        // Both projector rows begin with this word, so the high contrast panel must stay on even
        // where the scale is given by hand.
        EXPECT_EQ(read.options.highContrastPanel, QString(row.name).startsWith("projector"));
        EXPECT_TRUE(read.out.isEmpty());
        EXPECT_TRUE(read.err.isEmpty());
    }
}

// The problem is the bare message; ExpectUsageError adds the program's name before it and the hint
// after it.
struct Refused {
    const char* name;
    QStringList arguments;
    QString problem;
};

TEST(CommandLine, UsageErrors)
{
    // The numeric rows sit just outside the ranges, such as 0.99 and 4.01 for a scale from 1 to 4.
    // The words nan and inf need rows of their own because Qt's number parsing accepts them. The
    // cut is pinned from both sides: 60 characters are quoted whole, while 61 become the first 60
    // and an ellipsis.
    const std::vector<Refused> table{
        {"unknown option", {"--fast"}, "Unknown option 'fast'."},
        {"argument", {"picture.bmp"}, "unexpected argument 'picture.bmp'"},
        {"tick too short", {"--tick-ms=0.5"}, "--tick-ms: '0.5' is not a number from 1 to 1000"},
        {"tick no number", {"--tick-ms=x"}, "--tick-ms: 'x' is not a number from 1 to 1000"},
        {"another language", {"--lang=de"}, "--lang: 'de' is neither en nor ru"},
        {"language empty", {"--lang="}, "--lang: '' is neither en nor ru"},
        {"language spelt out", {"--lang=english"}, "--lang: 'english' is neither en nor ru"},
        {"language missing", {"--lang"}, "Missing value after '--lang'."},
        {"scale below 1", {"--scale=0.99"}, "--scale: '0.99' is neither fit nor a number from 1 to 4"},
        {"scale above 4", {"--scale=4.01"}, "--scale: '4.01' is neither fit nor a number from 1 to 4"},
        {"scale 0", {"--scale=0"}, "--scale: '0' is neither fit nor a number from 1 to 4"},
        {"scale negative", {"--scale=-2"}, "--scale: '-2' is neither fit nor a number from 1 to 4"},
        {"scale with a comma", {"--scale=1,5"}, "--scale: '1,5' is neither fit nor a number from 1 to 4"},
        {"scale as a percentage", {"--scale=200%"}, "--scale: '200%' is neither fit nor a number from 1 to 4"},
        {"scale not a number", {"--scale=nan"}, "--scale: 'nan' is neither fit nor a number from 1 to 4"},
        {"scale infinite", {"--scale=inf"}, "--scale: 'inf' is neither fit nor a number from 1 to 4"},
        {"scale empty", {"--scale="}, "--scale: '' is neither fit nor a number from 1 to 4"},
        {"scale missing", {"--scale"}, "Missing value after '--scale'."},
        {"bad scale after a good language", {"--lang=en", "--scale=9"}, "--scale: '9' is neither fit nor a number from 1 to 4"},
        {"sixty characters quoted whole", {"--lang=" + QString(60, u'x')},
         "--lang: '" + QString(60, u'x') + "' is neither en nor ru"},
        {"a long value cut after sixty", {"--scale=" + QString(61, u'9')},
         "--scale: '" + QString(60, u'9') + "\u2026' is neither fit nor a number from 1 to 4"},
        {"a long tick cut", {"--tick-ms=" + QString(100000, u'1')},
         "--tick-ms: '" + QString(60, u'1') + "\u2026' is not a number from 1 to 1000"},
        {"a long argument cut", {QString(100000, u'a')}, "unexpected argument '" + QString(60, u'a') + "\u2026'"},
        {"a long option cut", {"--" + QString(100000, u'z')}, "Unknown option '" + QString(60, u'z') + "\u2026'."},
    };
    for (const Refused& row : table) {
        SCOPED_TRACE(row.name);
        ExpectUsageError(ReadCommandLine(QStringList{"/usr/bin/cylflow"} + row.arguments), row.problem);
    }
}

TEST(CommandLine, HelpNamesEveryOption)
{
    const CommandLine read = ReadCommandLine({"cylflow", "--help"});
    EXPECT_EQ(read.outcome, CommandLine::Outcome::Exit);
    EXPECT_EQ(read.exitCode, 0);
    EXPECT_TRUE(read.err.isEmpty());
    // Searched in the raw text, so an option and its placeholder must stand on one line with a
    // single space between them.
    for (const char* option : {"--tick-ms <MS>", "--lang <LANG>", "--scale <F>", "--help", "--version"})
        EXPECT_TRUE(read.out.contains(QString::fromLatin1(option))) << option;
    // simplified() turns each run of white space, line breaks included, into one space, so these
    // phrases are found even where the help text wraps.
    for (const char* words : {"ru (the default) or en", "F is fit, the largest scale", "from 1 to 4"})
        EXPECT_TRUE(read.out.simplified().contains(QString::fromLatin1(words))) << words;
}

// Help and the version are the program's answer: an output that cannot take
// them makes the program fail, not pass.
TEST(CommandLine, AnswerThatCannotBeWrittenFails)
{
    // This device refuses every write as if the disk were full. It is a Linux feature, so the test
    // is skipped where it does not exist.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        QProcess program;
        // Must be set before start() to take effect. Standard output then bypasses QProcess, and
        // just the error output is left to read.
        program.setStandardOutputFile(QStringLiteral("/dev/full"));
        program.start(QStringLiteral(CYLFLOW_BINARY), {QString::fromLatin1(option)});
        ASSERT_TRUE(program.waitForFinished(10000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 1);
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        // The reason after the colon is left open; the newline count below still holds the message
        // to a single line.
        EXPECT_TRUE(err.startsWith(QStringLiteral("cylflow: cannot write to standard output: "))) << err.toStdString();
        EXPECT_EQ(err.count(u'\n'), 1) << err.toStdString();
    }
}

// One way for the window system to be missing, as changes to an environment already cleared of
// display settings.
struct Environment {
    const char* name;
    std::map<QString, QString> set;  // an empty value: removed
    QString err;
};

// Without a window system the program ends with one line and exit code 1,
// whatever the way the window system is missing; it never aborts.
TEST(CommandLine, NoDisplayEndsWithOneLine)
{
    const QString none;
    // Covers a variable not set, a malformed name, servers that do not answer, a platform plugin
    // that does not exist and a Wayland socket that is not there. The message must name what was
    // tried, so the expected text differs by cause.
    const std::vector<Environment> table{
        {"no DISPLAY", {{"DISPLAY", none}}, "cylflow: cannot open the display: DISPLAY is not set\n"},
        {"X11 asked, no DISPLAY", {{"DISPLAY", none}, {"QT_QPA_PLATFORM", "xcb"}},
         "cylflow: cannot open the display: DISPLAY is not set\n"},
        {"a display that is no name", {{"DISPLAY", ":bad"}}, "cylflow: cannot open the display ':bad'\n"},
        {"a display nobody serves", {{"DISPLAY", ":987"}}, "cylflow: cannot open the display ':987'\n"},
        {"an unknown host", {{"DISPLAY", "nohost.invalid:0"}},
         "cylflow: cannot open the display 'nohost.invalid:0'\n"},
        {"a host that refuses", {{"DISPLAY", "127.0.0.1:87"}}, "cylflow: cannot open the display '127.0.0.1:87'\n"},
        {"a platform Qt lacks", {{"QT_QPA_PLATFORM", "bogus"}, {"DISPLAY", none}},
         "cylflow: cannot open the display through the platform 'bogus'\n"},
        {"Wayland with none there", {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "none"}, {"DISPLAY", none}},
         "cylflow: cannot open the display of Wayland 'none'\n"},
    };
    for (const Environment& row : table) {
        SCOPED_TRACE(row.name);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Clears whatever the session running the tests has set, since any of these could lead Qt
        // to a working display or to another platform.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
            env.remove(QString::fromLatin1(name));
        for (const auto& [name, value] : row.set) {
            // An empty value adds nothing, so a row listing DISPLAY that way merely restates the
            // removal above.
            if (!value.isEmpty())
                env.insert(name, value);
        }
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(CYLFLOW_BINARY), {});
        // Allows more time than the other tests, as the rows that name a host may wait for a name
        // lookup or a connection.
        ASSERT_TRUE(program.waitForFinished(30000));
        // Qt aborts the process when it cannot load a platform plugin; that would show here as a
        // crash exit, not a normal one.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 1);
        EXPECT_EQ(QString::fromLocal8Bit(program.readAllStandardError()), row.err);
        EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
    }
}

// The launcher's groups, as key and value under each group's name.
std::map<QString, std::map<QString, QString>> ReadLauncher()
{
    // A group enters the map with its first key, so a header without keys leaves no trace, and a
    // key repeated within a group keeps its last value.
    QFile file(QStringLiteral(CYLFLOW_LAUNCHER_FILE));
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. If the file does not open, the map stays empty and the caller's first
    // ASSERT stops the test.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << CYLFLOW_LAUNCHER_FILE;
    std::map<QString, std::map<QString, QString>> groups;
    QString group;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // A header loses its two brackets: "[Desktop Entry]" becomes "Desktop Entry". Other lines
        // split at the first equals sign, so "Exec=cylflow --lang=en" gives the key Exec and the
        // value "cylflow --lang=en".
        if (line.startsWith(u'['))
            group = line.mid(1, line.size() - 2);
        else if (line.contains(u'='))
            groups[group][line.section(u'=', 0, 0)] = line.section(u'=', 1);
    }
    return groups;
}

// What the launcher starts, and its actions, are command lines the program
// takes: Russian by default, English, and Russian fitted for a projector.
TEST(CommandLine, LauncherStartsRussianAndItsActionsEnglishAndProjector)
{
    const auto launcher = ReadLauncher();
    // The groups are asserted before use, since at() throws when a name is missing.
    ASSERT_TRUE(launcher.count("Desktop Entry"));
    // Each name in this list needs a group "Desktop Action" followed by that name; the next two
    // lines demand both.
    EXPECT_EQ(launcher.at("Desktop Entry").at("Actions"), "english;projector;");
    ASSERT_TRUE(launcher.count("Desktop Action english"));
    ASSERT_TRUE(launcher.count("Desktop Action projector"));
    EXPECT_EQ(launcher.at("Desktop Action english").at("Name"), "English interface");
    EXPECT_EQ(launcher.at("Desktop Action projector").at("Name"), "For a projector");
    // The brackets belong to the key. The line starts with a letter, so ReadLauncher does not take
    // it for a group header.
    EXPECT_EQ(launcher.at("Desktop Action projector").at("Name[ru]"), "Для проектора");

    struct Start {
        QString exec;
        Language language;
        // Expected value for both fitting and the high contrast panel.
        bool projector;
    };
    const std::vector<Start> starts{
        {launcher.at("Desktop Entry").at("Exec"), Language::Russian, false},
        {launcher.at("Desktop Action english").at("Exec"), Language::English, false},
        {launcher.at("Desktop Action projector").at("Exec"), Language::Russian, true},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.exec.toStdString());
        // A plain split at spaces, with the command's first word standing where the program path
        // goes. It suits an Exec line without quoting or field codes: a "%f" would arrive as an
        // argument and be refused like a file name.
        const CommandLine read = ReadCommandLine(start.exec.split(u' '));
        EXPECT_EQ(read.outcome, CommandLine::Outcome::Run) << read.err.toStdString();
        EXPECT_TRUE(read.options.language == start.language);
        // Holds for the projector entry too: fitting is a flag of its own and leaves the number
        // empty.
        EXPECT_EQ(read.options.scale, std::nullopt);
        EXPECT_EQ(read.options.scaleToFit, start.projector);
        EXPECT_EQ(read.options.highContrastPanel, start.projector);
    }
}

}  // namespace
