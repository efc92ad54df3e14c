#pragma once

#include <QDialog>
#include <QStringList>

namespace app {

// A short help, in the interface's language: the mouse's steps on the drawing
// area, the keys and the command-line options. It stays beside the main
// window until Esc (or its close button) closes it.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* owner);

    // The headings and their lines, in the order shown.
    const QStringList& Parts() const { return parts_; }

    // Shows the window, or brings it forward when it is shown.
    void Open();

private:
    QStringList parts_;
};

}  // namespace app
