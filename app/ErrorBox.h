#pragma once

#include <QString>
#include <memory>
#include <string>

class QMessageBox;
class QWidget;

namespace app {

// The error display: the text exactly as given, shown as plain text and never
// read as markup, the application's title as caption, an error icon and an
// OK button.
std::unique_ptr<QMessageBox> MakeErrorBox(const QString& text, QWidget* parent);

// Shows the error display modally over the active window; the error sink of
// the running program.
void ShowErrorBox(const std::u16string& text);

// Reports the exception being handled the way start-up does: the program's
// own errors with their message, anything else with an empty one.
void ReportStartUpFailure();

}  // namespace app
