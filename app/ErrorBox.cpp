#include "app/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/ErrorReport.h"
#include "platform/Exceptions.h"

using platform::ReportError;

namespace app {

std::unique_ptr<QMessageBox> MakeErrorBox(const QString& text, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical,
                                             QString::fromStdU16String(platform::ApplicationTitle(
                                                 QCoreApplication::applicationFilePath().toStdU16String())),
                                             QString(), QMessageBox::Ok, parent);
    // Messages quote what the user typed or named ("'<b>' is not a valid
    // integer value"), which must not be taken for markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    return box;
}

void ShowErrorBox(const std::u16string& text)
{
    MakeErrorBox(QString::fromStdU16String(text), QApplication::activeWindow())->exec();
}

void ReportStartUpFailure()
{
    try {
        throw;
    } catch (const platform::Exception& e) {
        ReportError(e.Message());
    } catch (...) {
        ReportError({});
    }
}

}  // namespace app
