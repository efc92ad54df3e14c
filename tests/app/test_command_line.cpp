#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <map>
#include <optional>
#include <vector>

#include "CommandLine.h"

namespace {

void ExpectUsageError(const CommandLine& read, const QString& problem)
{
    EXPECT_EQ(read.outcome, CommandLine::Outcome::Exit);
    EXPECT_EQ(read.exitCode, 2);
    EXPECT_TRUE(read.out.isEmpty());
    EXPECT_EQ(read.err, "cylflow: " + problem + "\nTry 'cylflow --help' for more information.\n");
}

struct Accepted {
    const char* name;
    QStringList arguments;
    double tickMs;
    Language language;
    std::optional<double> scale;
};

TEST(CommandLine, OptionsTaken)
{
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
    };
    for (const Accepted& row : table) {
        SCOPED_TRACE(row.name);
        const CommandLine read = ReadCommandLine(QStringList{"/usr/bin/cylflow"} + row.arguments);
        EXPECT_EQ(read.outcome, CommandLine::Outcome::Run);
        EXPECT_EQ(read.options.tickMs, row.tickMs);
        EXPECT_TRUE(read.options.language == row.language);
        EXPECT_EQ(read.options.scale, row.scale);
        EXPECT_TRUE(read.out.isEmpty());
        EXPECT_TRUE(read.err.isEmpty());
    }
}

struct Refused {
    const char* name;
    QStringList arguments;
    QString problem;
};

TEST(CommandLine, UsageErrors)
{
    const std::vector<Refused> table{
        {"unknown option", {"--fast"}, "Unknown option 'fast'."},
        {"argument", {"picture.bmp"}, "unexpected argument 'picture.bmp'"},
        {"tick too short", {"--tick-ms=0.5"}, "--tick-ms: '0.5' is not a number from 1 to 1000"},
        {"tick no number", {"--tick-ms=x"}, "--tick-ms: 'x' is not a number from 1 to 1000"},
        {"another language", {"--lang=de"}, "--lang: 'de' is neither en nor ru"},
        {"language in capitals", {"--lang=EN"}, "--lang: 'EN' is neither en nor ru"},
        {"language empty", {"--lang="}, "--lang: '' is neither en nor ru"},
        {"language spelt out", {"--lang=english"}, "--lang: 'english' is neither en nor ru"},
        {"language missing", {"--lang"}, "Missing value after '--lang'."},
        {"scale below 1", {"--scale=0.99"}, "--scale: '0.99' is not a number from 1 to 4"},
        {"scale above 4", {"--scale=4.01"}, "--scale: '4.01' is not a number from 1 to 4"},
        {"scale 0", {"--scale=0"}, "--scale: '0' is not a number from 1 to 4"},
        {"scale negative", {"--scale=-2"}, "--scale: '-2' is not a number from 1 to 4"},
        {"scale with a comma", {"--scale=1,5"}, "--scale: '1,5' is not a number from 1 to 4"},
        {"scale as a percentage", {"--scale=200%"}, "--scale: '200%' is not a number from 1 to 4"},
        {"scale not a number", {"--scale=nan"}, "--scale: 'nan' is not a number from 1 to 4"},
        {"scale infinite", {"--scale=inf"}, "--scale: 'inf' is not a number from 1 to 4"},
        {"scale empty", {"--scale="}, "--scale: '' is not a number from 1 to 4"},
        {"scale missing", {"--scale"}, "Missing value after '--scale'."},
        {"bad scale after a good language", {"--lang=en", "--scale=9"}, "--scale: '9' is not a number from 1 to 4"},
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
    for (const char* option : {"--tick-ms <MS>", "--lang <LANG>", "--scale <F>", "--help", "--version"})
        EXPECT_TRUE(read.out.contains(QString::fromLatin1(option))) << option;
    for (const char* words : {"ru (the default) or en", "from 1 to 4"})
        EXPECT_TRUE(read.out.simplified().contains(QString::fromLatin1(words))) << words;
}

// The launcher's groups, as key and value under each group's name.
std::map<QString, std::map<QString, QString>> ReadLauncher()
{
    QFile file(QStringLiteral(CYLFLOW_LAUNCHER_FILE));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << CYLFLOW_LAUNCHER_FILE;
    std::map<QString, std::map<QString, QString>> groups;
    QString group;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(u'['))
            group = line.mid(1, line.size() - 2);
        else if (line.contains(u'='))
            groups[group][line.section(u'=', 0, 0)] = line.section(u'=', 1);
    }
    return groups;
}

// What the launcher starts, and its action, are command lines the program takes.
TEST(CommandLine, LauncherStartsRussianAndItsActionEnglish)
{
    const auto launcher = ReadLauncher();
    ASSERT_TRUE(launcher.count("Desktop Entry"));
    EXPECT_EQ(launcher.at("Desktop Entry").at("Actions"), "english;");
    ASSERT_TRUE(launcher.count("Desktop Action english"));
    const auto& action = launcher.at("Desktop Action english");
    EXPECT_EQ(action.at("Name"), "English interface");

    const std::vector<std::pair<QString, Language>> starts{
        {launcher.at("Desktop Entry").at("Exec"), Language::Russian},
        {action.at("Exec"), Language::English},
    };
    for (const auto& [exec, language] : starts) {
        SCOPED_TRACE(exec.toStdString());
        const CommandLine read = ReadCommandLine(exec.split(u' '));
        EXPECT_EQ(read.outcome, CommandLine::Outcome::Run) << read.err.toStdString();
        EXPECT_TRUE(read.options.language == language);
        EXPECT_EQ(read.options.scale, std::nullopt);
    }
}

}  // namespace
