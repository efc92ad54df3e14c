#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

namespace app {

// Decides when the report of a failing tick is shown. At once, as a rule:
// from the event queue, after the tick has returned, so that the timer goes
// on firing behind the box. But while the settings dialog is open and one of
// its text fields has the keyboard focus, the user is typing there (a field
// cleared to be retyped fails the next tick), and a box raised then would
// take the keys that follow. Such a report is held until the dialog closes,
// and shown then once if the tick still fails with it.
class TickReportGate : public QObject {
public:
    // standingFailure gives the failure the last tick ended with, empty after
    // a tick that succeeded; show shows a report.
    TickReportGate(std::function<std::u16string()> standingFailure,
                   std::function<void(const std::u16string&)> show);

    // The dialog whose fields hold reports back.
    void Watch(QWidget* dialog);

    // The report of a failing tick.
    void Report(const std::u16string& message);

    bool Holding() const { return !held_.empty(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool UserTypesInDialog() const;
    void ShowLater(const std::u16string& message);

    std::function<std::u16string()> standingFailure_;
    std::function<void(const std::u16string&)> show_;
    QPointer<QWidget> dialog_;
    std::u16string held_;
};

}  // namespace app
