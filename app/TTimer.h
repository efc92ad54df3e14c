#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

#include "platform/TimerCadence.h"

namespace app {

// The class library's timer: OnTimer runs every Interval milliseconds while
// Enabled, paced by the system clock tick as TimerCadence describes. Events
// come through whatever event loop runs, modal loops included. Enabling starts
// a fresh cadence; enabling an enabled timer changes nothing; disabling drops
// a tick that was due. A new Interval on an enabled timer restarts it.
class TTimer : public QObject {
    Q_OBJECT
public:
    // Nanoseconds on a monotonic clock.
    using Clock = std::function<std::int64_t()>;
    static Clock SteadyClock();

    explicit TTimer(QObject* owner = nullptr, Clock clock = SteadyClock());

    unsigned Interval() const { return cadence_.Interval(); }
    void SetInterval(unsigned milliseconds);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // The system clock tick this timer follows, 15.625 ms unless changed.
    void SetClockTick(double milliseconds);
    double ClockTickMs() const { return cadence_.ClockTickMs(); }

    std::function<void()> OnTimer;

private:
    void Restart();
    void Schedule();
    void Wake();

    Clock clock_;
    platform::TimerCadence cadence_;
    QTimer wake_;
    bool enabled_ = false;
};

}  // namespace app
