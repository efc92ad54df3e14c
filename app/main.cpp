#include <QApplication>
#include <QMessageBox>
#include <memory>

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
}  // namespace

// The program takes nothing from its command line. A normal end returns 0; a
// start-up that fails is reported and returns 1.
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    SetErrorSink(ShowErrorBox);
    std::unique_ptr<TForm1> mainWindow;
    std::unique_ptr<TForm2> settingsDialog;
    try {
        mainWindow = std::make_unique<TForm1>();
        Form1 = mainWindow.get();
        settingsDialog = std::make_unique<TForm2>();
        Form2 = settingsDialog.get();
        Form2->Target = Form1;
        mainWindow->show();
        application.exec();
    } catch (...) {
        ReportCurrentException();
        return 1;
    }
    mainWindow.reset();
    Form1 = nullptr;
    settingsDialog.reset();
    Form2 = nullptr;
    return 0;
}
