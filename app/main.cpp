#include <QApplication>
#include <memory>

#include "ErrorBox.h"
#include "ErrorReport.h"
#include "MainWindow.h"
#include "NoQtSettings.h"
#include "Setting.h"
#include "Translations.h"

// The program takes nothing from its command line. A normal end, by the menu
// or by the main window's close button, returns 0; a start-up that fails is
// reported and returns 1, so that it never passes for a success.
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    InstallQtTranslation(application);
    KeepNoQtSettings();
    SetErrorSink(ShowErrorBox);
    std::unique_ptr<TForm1> mainWindow;
    std::unique_ptr<TForm2> settingsDialog;
    try {
        mainWindow = std::make_unique<TForm1>();
        Form1 = mainWindow.get();
        settingsDialog = std::make_unique<TForm2>();
        Form2 = settingsDialog.get();
        Form2->Target = Form1;
    } catch (...) {
        ReportStartUpFailure();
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
