/*
 * Passes a failure message on through a zero-delay timer, or keeps it while a line edit of the
 * watched dialog has the focus. The event filter releases a kept message when the dialog hides.
 */
#include "app/TickReportGate.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace app {

TickReportGate::TickReportGate(std::function<std::u16string()> standingFailure,
                               std::function<void(const std::u16string&)> show)
    : standingFailure_(std::move(standingFailure)), show_(std::move(show))
{
}

void TickReportGate::Watch(QWidget* dialog)
{
    if (dialog_)
        dialog_->removeEventFilter(this);
    dialog_ = dialog;
    if (dialog_)
        dialog_->installEventFilter(this);
}

void TickReportGate::Report(const std::u16string& message)
{
    if (UserTypesInDialog()) {
        // Only the latest message is kept; a newer one replaces it.
        held_ = message;
        return;
    }
    ShowLater(message);
}

bool TickReportGate::UserTypesInDialog() const
{
    if (!dialog_ || !dialog_->isVisible())
        return false;
    QWidget* focus = QApplication::focusWidget();
    return qobject_cast<QLineEdit*>(focus) && dialog_->isAncestorOf(focus);
}

void TickReportGate::ShowLater(const std::u16string& message)
{
    // With this object as context, the pending call is dropped if the gate is destroyed first.
    QTimer::singleShot(0, this, [this, message] { show_(message); });
}

bool TickReportGate::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dialog_ && event->type() == QEvent::Hide && Holding()) {
        const std::u16string message = held_;
        held_.clear();
        // A message is dropped if the last tick succeeded or failed with a different text.
        if (standingFailure_() == message)
            ShowLater(message);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace app
