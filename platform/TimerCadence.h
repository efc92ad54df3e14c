#pragma once

#include <cstdint>

namespace platform {

// When a timer that fires on the system clock tick falls due. Times are
// nanoseconds on a monotonic clock. An interval up to the clock tick fires
// once per clock tick; a longer one after the first whole number of clock
// ticks that is not shorter than it; an interval of 0 never fires.
//
// Due times are kept on the grid start + k * period, so whole milliseconds of
// lateness do not add up. A tick that falls due while its owner is busy is not
// made up: one tick is delivered when the owner wakes, and if the next grid
// point has passed as well the cadence starts afresh from that moment.
class TimerCadence {
public:
    static constexpr double kDefaultClockTickMs = 15.625;

    // The clock tick in milliseconds; at least one nanosecond is kept.
    void SetClockTick(double milliseconds);
    double ClockTickMs() const { return static_cast<double>(clockTickNs_) / 1e6; }
    void SetInterval(unsigned milliseconds) { intervalMs_ = milliseconds; }
    unsigned Interval() const { return intervalMs_; }

    // Nanoseconds between ticks; 0 for an interval of 0.
    std::int64_t Period() const;

    // A fresh cadence: the first tick falls due one period after now.
    void Start(std::int64_t now);
    void Stop() { running_ = false; }
    bool Running() const { return running_ && Period() > 0; }
    std::int64_t Due() const { return due_; }

    // The owner woke at now: true when a tick is to be delivered, and the
    // next due time is set.
    bool Wake(std::int64_t now);

private:
    std::int64_t clockTickNs_ = 15'625'000;
    unsigned intervalMs_ = 1000;
    std::int64_t due_ = 0;
    bool running_ = false;
};

}  // namespace platform
