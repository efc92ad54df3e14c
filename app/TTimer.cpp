#include "app/TTimer.h"

#include <algorithm>
#include <chrono>

namespace app {

TTimer::Clock TTimer::SteadyClock()
{
    return [] {
        return static_cast<std::int64_t>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count());
    };
}

TTimer::TTimer(QObject* owner, Clock clock) : QObject(owner), clock_(std::move(clock))
{
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
    connect(&wake_, &QTimer::timeout, this, &TTimer::Wake);
}

void TTimer::SetInterval(unsigned milliseconds)
{
    if (milliseconds == cadence_.Interval())
        return;
    cadence_.SetInterval(milliseconds);
    Restart();
}

void TTimer::SetClockTick(double milliseconds)
{
    cadence_.SetClockTick(milliseconds);
    Restart();
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Restart();
}

void TTimer::Restart()
{
    wake_.stop();
    cadence_.Stop();
    if (!enabled_)
        return;
    cadence_.Start(clock_());
    Schedule();
}

// Qt's timers count whole milliseconds and never fire early, so the wait is
// rounded up; a wake-up that still comes early waits again.
void TTimer::Schedule()
{
    if (!cadence_.Running())
        return;
    const std::int64_t left = cadence_.Due() - clock_();
    const std::int64_t ms = left <= 0 ? 0 : (left + 999'999) / 1'000'000;
    wake_.start(static_cast<int>(std::min<std::int64_t>(ms, 1'000'000'000)));
}

void TTimer::Wake()
{
    const bool tick = cadence_.Wake(clock_());
    // The next wake-up is set before the handler runs: however long it takes,
    // at most one tick is waiting when it returns.
    Schedule();
    if (tick && OnTimer)
        OnTimer();
}

}  // namespace app
