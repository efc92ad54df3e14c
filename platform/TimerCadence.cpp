/*
 * Turns an interval in milliseconds into due times on the clock's tick grid; the caller supplies
 * now and polls Wake.
 */
#include "platform/TimerCadence.h"

#include <algorithm>
#include <cmath>

namespace platform {

void TimerCadence::SetClockTick(double milliseconds)
{
    const double ns = std::round(milliseconds * 1e6);
    // A NaN fails both comparisons and becomes 1, so Period never divides by zero.
    clockTickNs_ = ns >= 1.0 && ns < 1e15 ? static_cast<std::int64_t>(ns) : 1;
}

std::int64_t TimerCadence::Period() const
{
    if (intervalMs_ == 0)
        return 0;
    const std::int64_t interval = static_cast<std::int64_t>(intervalMs_) * 1'000'000;
    // Rounds up: 20 ms on a 15.625 ms clock gives 2 ticks, 31.25 ms.
    const std::int64_t ticks = std::max<std::int64_t>(1, (interval + clockTickNs_ - 1) / clockTickNs_);
    return ticks * clockTickNs_;
}

void TimerCadence::Start(std::int64_t now)
{
    running_ = true;
    due_ = now + Period();
}

bool TimerCadence::Wake(std::int64_t now)
{
    if (!Running() || now < due_)
        return false;
    due_ += Period();
    if (due_ <= now)
        due_ = now + Period();
    return true;
}

}  // namespace platform
