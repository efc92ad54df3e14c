/*
 * Turns the argument list into a CommandLine value and leaves printing and exiting to the caller.
 * ReadCommandLine declares the options, lets Qt parse them, answers help or version, then checks
 * each value in turn. The first problem found goes through UsageError, which returns a fresh
 * result, so options read before it are dropped. Text quoted from the user is shortened on the way
 * into a message.
 */
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <cmath>

namespace app {

namespace {
// Both ends of each range are accepted. The help texts and error messages spell out the same
// limits, so they have to change together.
constexpr double kTickMin = 1.0;
constexpr double kTickMax = 1000.0;
constexpr double kScaleMin = 1.0;
constexpr double kScaleMax = 4.0;

// A real number within [low, high], written with a full stop; nothing otherwise.
std::optional<double> NumberWithin(const QString& text, double low, double high)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < low || value > high)
        return std::nullopt;
    return value;
}

// What a message quotes of an argument: its first characters only, so that
// an argument of any length gives a message of a few lines.
QString Quoted(const QString& text)
{
    // A text of 60 characters is quoted whole; one of 61 becomes its first 60 and an ellipsis.
    constexpr qsizetype kQuotedLength = 60;
    if (text.size() <= kQuotedLength)
        return text;
    return text.left(kQuotedLength) + QChar(0x2026);
}

// Qt's own message names an unknown option in full.
QString ParserError(const QCommandLineParser& parser)
{
    QString text = parser.errorText();
    // Names short enough for Quoted are replaced by themselves, so only overlong ones alter the
    // message.
    for (const QString& name : parser.unknownOptionNames())
        text.replace(name, Quoted(name));
    return text;
}

CommandLine UsageError(const QString& program, const QString& problem)
{
    CommandLine result;
    result.outcome = CommandLine::Outcome::Exit;
    result.exitCode = kUsageExitCode;
    // Both texts go in through one arg call: chained calls would also replace a "%1" that the user
    // typed inside the problem text.
    result.err = QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(program, problem);
    return result;
}
}  // namespace

CommandLine ReadCommandLine(const QStringList& arguments)
{
    // The list may be empty, and first() needs an element, hence the fixed name.
    const QString program = arguments.isEmpty() ? QStringLiteral("cylflow") : QFileInfo(arguments.first()).fileName();

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Streamlines of an ideal fluid around a moving cylinder: a teaching program."));
    // Makes "-lang en" mean "--lang en" instead of a run of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Qt's own help option would also offer --help-all with Qt's options,
    // which the program does not take.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    const QCommandLineOption tick(QStringLiteral("tick-ms"),
                                  QStringLiteral("The clock tick that paces the animation, in milliseconds "
                                                 "(a real number from 1 to 1000; default 15.625, 64 ticks a second)."),
                                  QStringLiteral("MS"));
    parser.addOption(tick);
    const QCommandLineOption lang(QStringLiteral("lang"),
                                  QStringLiteral("The language of the interface: ru (the default) or en."),
                                  QStringLiteral("LANG"));
    parser.addOption(lang);
    const QCommandLineOption scale(QStringLiteral("scale"),
                                   QStringLiteral("Show the whole program F times as large, for a projector: "
                                                  "windows, texts and the picture, drawn pixel for pixel. "
                                                  "F is fit, the largest scale at which the window fits the "
                                                  "screen, or a real number from 1 to 4; by default the "
                                                  "desktop's own scale."),
                                   QStringLiteral("F"));
    parser.addOption(scale);
    const QCommandLineOption projector(QStringLiteral("projector"),
                                       QStringLiteral("For a projector: --scale=fit, and the information panel in "
                                                      "black on white (a --scale given as well sets the scale)."));
    parser.addOption(projector);

    // parse only reports failure, whereas process would print the message and end the program
    // itself.
    if (!parser.parse(arguments))
        return UsageError(program, ParserError(parser));
    if (!parser.positionalArguments().isEmpty())
        return UsageError(program, QStringLiteral("unexpected argument '%1'").arg(Quoted(parser.positionalArguments().first())));

    CommandLine result;
    // Answered before any value is checked, so "--help --tick-ms=0" still shows the help. An
    // unknown option or a stray argument has already failed above.
    if (parser.isSet(help) || parser.isSet(version)) {
        result.outcome = CommandLine::Outcome::Exit;
        // With both options given, help wins.
        result.out = parser.isSet(help)
                         ? parser.helpText()
                         : QStringLiteral("%1 %2\n").arg(program, QCoreApplication::applicationVersion());
        return result;
    }
    if (parser.isSet(tick)) {
        const QString text = parser.value(tick);
        // When an option is repeated, value gives the last one, and only that one is checked.
        const std::optional<double> ms = NumberWithin(text, kTickMin, kTickMax);
        if (!ms)
            return UsageError(program, QStringLiteral("--tick-ms: '%1' is not a number from 1 to 1000").arg(Quoted(text)));
        result.options.tickMs = *ms;
    }
    if (parser.isSet(lang)) {
        const QString text = parser.value(lang);
        const std::optional<Language> language = LanguageNamed(text);
        if (!language)
            return UsageError(program, QStringLiteral("--lang: '%1' is neither en nor ru").arg(Quoted(text)));
        result.options.language = *language;
    }
    // Must come before the scale block, which overwrites scaleToFit. Thus "--projector --scale=2",
    // in either order, ends with a scale of 2, no fitting and the high-contrast panel.
    if (parser.isSet(projector)) {
        result.options.highContrastPanel = true;
        result.options.scaleToFit = true;
    }
    if (parser.isSet(scale)) {
        const QString text = parser.value(scale);
        result.options.scaleToFit = text.compare(QLatin1String("fit"), Qt::CaseInsensitive) == 0;
        // "fit" in any case is no number, so it leaves scale empty with scaleToFit set; "2" gives
        // 2.0 with scaleToFit cleared; "5" gives neither and is an error.
        result.options.scale = NumberWithin(text, kScaleMin, kScaleMax);
        if (!result.options.scale && !result.options.scaleToFit)
            return UsageError(program,
                              QStringLiteral("--scale: '%1' is neither fit nor a number from 1 to 4").arg(Quoted(text)));
    }
    return result;
}

}  // namespace app
