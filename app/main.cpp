#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <memory>

#include "CommandLine.h"
#include "Translations.h"

#include "ErrorReport.h"
#include "MainWindow.h"
#include "Setting.h"

namespace {
void ShowErrorBox(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(QCoreApplication::applicationFilePath()), text,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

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
}  // namespace

// A normal end, by the menu or by the main window's close button, returns 0;
// a start-up that fails is reported and returns 1, so that it never passes for
// a success; a command line the program does not take returns 2.
int main(int argc, char** argv)
{
    const CommandLine commandLine = ReadArguments(argc, argv);
    if (commandLine.outcome == CommandLine::Outcome::Exit) {
        std::fputs(commandLine.out.toLocal8Bit().constData(), stdout);
        std::fputs(commandLine.err.toLocal8Bit().constData(), stderr);
        return commandLine.exitCode;
    }
    if (commandLine.options.scale)
        SetScale(*commandLine.options.scale);
    // Qt is given the program's name only: it takes none of its own options
    // from the command line.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);
    SetErrorSink(ShowErrorBox);
    // Before any window: each takes its texts when it is built.
    if (!InstallTranslations(commandLine.options.language))
        std::fputs("cylflow: the translation of the interface could not be loaded\n", stderr);
    std::unique_ptr<TForm1> mainWindow;
    std::unique_ptr<TForm2> settingsDialog;
    try {
        mainWindow = std::make_unique<TForm1>();
        Form1 = mainWindow.get();
        Form1->Timer->SetClockTick(commandLine.options.tickMs);
        settingsDialog = std::make_unique<TForm2>();
        Form2 = settingsDialog.get();
        Form2->Target = Form1;
    } catch (...) {
        ReportCurrentException();
        return 1;
    }
    // The running message loop shows the main window.
    QMetaObject::invokeMethod(mainWindow.get(), &QWidget::show, Qt::QueuedConnection);
    application.exec();
    mainWindow.reset();
    Form1 = nullptr;
    settingsDialog.reset();
    Form2 = nullptr;
    return 0;
}
