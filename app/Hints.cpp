/*
 * Drives the status line and the tooltips from a check box and a state callback. Refresh reads
 * both and goes on to Show or Hide, with shown_ marking whether the window is already grown. The
 * event filter asks the check box itself and needs no Refresh.
 */
#include "app/Hints.h"

#include <QAbstractButton>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolTip>

#include "app/HintWords.h"
#include "app/ScreenFit.h"

namespace app {

Hints::Hints(QMainWindow& window, QWidget& area, const QAbstractButton& toggle, std::function<State()> state) :
    QObject(&window), window_(window), area_(area), toggle_(toggle), state_(std::move(state))
{
}

bool Hints::On() const
{
    return toggle_.isChecked();
}

void Hints::Refresh()
{
    if (!On()) {
        if (shown_)
            Hide();
        return;
    }
    const State state = state_();
    Show(HintWords(scene::HintText(state.phase, state.switches)));
}

void Hints::Show(const QString& text)
{
    if (!shown_) {
        if (!bar_) {
            // Taken once, before the bar exists: a height of 650 grows to 670 with a bar of 20,
            // and Hide returns to 650.
            size_ = window_.size();
            bar_ = new QStatusBar(&window_);
            bar_->setSizeGripEnabled(false);
            line_ = new QLabel(bar_);
            bar_->addWidget(line_, 1);
            window_.setStatusBar(bar_);
        }
        bar_->show();
        window_.setFixedSize(size_.width(), size_.height() + bar_->sizeHint().height());
        // The line below the picture stays on the screen, the window moved up if need be.
        if (window_.isVisible())
            MoveOntoScreen(window_);
        shown_ = true;
    }
    // Hide clears the label, so the next Show gets past this test and sets the tooltip again.
    if (line_->text() == text)
        return;
    line_->setText(text);
    area_.setToolTip(text);
    // A tooltip on view keeps up with the state rather than tell of a past phase.
    if (QToolTip::isVisible() && area_.underMouse())
        QToolTip::showText(QCursor::pos(), text, &area_);
}

void Hints::Hide()
{
    bar_->hide();
    line_->clear();
    area_.setToolTip(QString());
    window_.setFixedSize(size_);
    shown_ = false;
}

void Hints::Gate(QWidget* widget)
{
    widget->installEventFilter(this);
    // Children added after this call are not filtered.
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool Hints::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true stops the event before the widget sees it.
    if (event->type() == QEvent::ToolTip && !On())
        return true;
    return QObject::eventFilter(watched, event);
}

}  // namespace app
