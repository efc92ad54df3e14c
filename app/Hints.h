#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <functional>

#include "scene/HintText.h"

class QAbstractButton;
class QLabel;
class QMainWindow;
class QStatusBar;

namespace app {

// The hints, shown while their check box is ticked and nowhere else: a status
// line below the drawing area, the drawing area's tooltip (both the hint of
// the pointer dialogue's current phase) and the tooltips of the controls put
// under the gate. Unticked, the window has its size and no tooltip shows.
class Hints : public QObject {
public:
    struct State {
        scene::Phase phase;
        scene::HintSwitches switches;
    };

    // The window grows by the status line and shrinks back; it has a fixed size.
    Hints(QMainWindow& window, QWidget& area, const QAbstractButton& toggle, std::function<State()> state);

    bool On() const;
    // Follows the check box and the state: to be called after whatever may change them.
    void Refresh();
    // The tooltips of the widget and its children show only while hints are on.
    void Gate(QWidget* widget);
    // The status line; nothing before hints were first switched on.
    QLabel* Line() const { return line_; }

    // Calls Refresh when it goes, also when a handler ends with an error.
    class AfterEvent {
    public:
        explicit AfterEvent(Hints& hints) : hints_(hints) {}
        ~AfterEvent() { hints_.Refresh(); }
        AfterEvent(const AfterEvent&) = delete;
        AfterEvent& operator=(const AfterEvent&) = delete;

    private:
        Hints& hints_;
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show(const QString& text);
    void Hide();

    QMainWindow& window_;
    QWidget& area_;
    const QAbstractButton& toggle_;
    std::function<State()> state_;
    QStatusBar* bar_ = nullptr;
    QLabel* line_ = nullptr;
    QSize size_;  // the window's own size, without the status line
    bool shown_ = false;
};

}  // namespace app
