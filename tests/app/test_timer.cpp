/*
 * Checks that timer intervals are rounded up to whole clock ticks and that ticks keep to that
 * grid. The first half drives a TimerCadence directly, passing made-up nanosecond times to Start
 * and Wake, so no real time is involved. The second half runs a TTimer inside the Qt event loop
 * but lets it read the time from a variable that the test advances. The last test uses the timer's
 * default clock and a nested dialog loop. Tests that never call SetClockTick rely on the default
 * tick being equal to kTick.
 */
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>
#include <cstdint>
#include <random>

#include "app/TTimer.h"
#include "platform/TimerCadence.h"
#include "tests/support/TestHelpers.h"

using platform::TimerCadence;
using app::TTimer;

namespace {
constexpr std::int64_t kMs = 1'000'000;
constexpr std::int64_t kTick = 15'625'000;  // the default clock tick, in nanoseconds

// ---- the cadence on a simulated clock ------------------------------------------

struct PeriodRow {
    const char* name;
    double clockTickMs;
    unsigned intervalMs;
    // Zero marks a cadence that must not run at all, and the test takes a separate branch for it.
    std::int64_t periodNs;
};

class Periods : public testing::TestWithParam<PeriodRow> {};

TEST_P(Periods, IntervalRoundsUpToWholeClockTicks)
{
    const PeriodRow& row = GetParam();
    TimerCadence cadence;
    cadence.SetClockTick(row.clockTickMs);
    cadence.SetInterval(row.intervalMs);
    EXPECT_EQ(cadence.Period(), row.periodNs);

    // Starting at 1000 ms rather than 0 shows that the first due time counts from the start, not
    // from the clock's origin.
    cadence.Start(1000 * kMs);
    EXPECT_EQ(cadence.Running(), row.periodNs > 0);
    if (row.periodNs == 0) {
        EXPECT_FALSE(cadence.Wake(5000 * kMs));
        return;
    }
    // The due time itself counts as due: one nanosecond earlier must not tick.
    EXPECT_FALSE(cadence.Wake(1000 * kMs + row.periodNs - 1));
    EXPECT_TRUE(cadence.Wake(1000 * kMs + row.periodNs));
}

// Each period is the interval divided by the tick, rounded up, times the tick: 16 / 15.625 gives 2
// ticks, 31.25 ms, while an exact 16 / 16 stays at 1. The row names become test names, so they
// must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Timer, Periods,
    testing::Values(PeriodRow{"OneMsIsOneClockTick", 15.625, 1, 15'625'000},
                    PeriodRow{"TenMsIsOneClockTick", 15.625, 10, 15'625'000},
                    PeriodRow{"FifteenMsIsOneClockTick", 15.625, 15, 15'625'000},
                    PeriodRow{"SixteenMsIsTwoClockTicks", 15.625, 16, 31'250'000},
                    PeriodRow{"ThirtyOneMsIsTwoClockTicks", 15.625, 31, 31'250'000},
                    PeriodRow{"FortyMsIsThreeClockTicks", 15.625, 40, 46'875'000},
                    PeriodRow{"IntervalEqualToTheClockTick", 16.0, 16, 16'000'000},
                    PeriodRow{"OneMsUnderATenMsTick", 10.0, 1, 10'000'000},
                    PeriodRow{"ElevenMsUnderATenMsTick", 10.0, 11, 20'000'000},
                    PeriodRow{"FractionalTick", 2.5, 6, 7'500'000},
                    PeriodRow{"ZeroNeverFires", 15.625, 0, 0}),
    [](const testing::TestParamInfo<PeriodRow>& info) { return std::string(info.param.name); });

// An event loop that wakes on whole milliseconds after the due time, plus some
// random lateness, as a busy desktop does.
std::int64_t LateWake(std::int64_t due, std::mt19937& random, std::int64_t maxLateNs)
{
    // Integer division rounds up to a whole millisecond: 15'625'000 becomes 16'000'000, and an
    // exact multiple stays put.
    const std::int64_t onMs = (due + kMs - 1) / kMs * kMs;
    return onMs + std::uniform_int_distribution<std::int64_t>(0, maxLateNs)(random);
}

TEST(Timer, SixtyFourTicksASecondOnAverageOverTenSeconds)
{
    TimerCadence cadence;
    cadence.SetInterval(1);
    cadence.Start(0);
    std::mt19937 random(7);
    int ticks = 0;
    std::int64_t now = 0;
    // Lateness of up to 2 ms at every wake-up does not add up.
    while (true) {
        now = LateWake(cadence.Due(), random, 2 * kMs);
        // Tick 640 is due at exactly 10'000 ms and wakes by 10'002 at the latest, so it is
        // counted; tick 641 wakes no earlier than 10'016 and ends the loop. The count therefore
        // doesn't depend on the random values.
        if (now > 10'000 * kMs + 3 * kMs)
            break;
        ASSERT_TRUE(cadence.Wake(now));
        ++ticks;
    }
    EXPECT_EQ(ticks, 640);
    EXPECT_EQ(cadence.Due(), 641 * kTick);
}

TEST(Timer, ATickLateByLessThanAPeriodKeepsTheCadence)
{
    TimerCadence cadence;
    cadence.SetInterval(1);
    cadence.Start(0);
    EXPECT_TRUE(cadence.Wake(kTick + 9 * kMs));
    // The wake came at 24.625 ms, yet the next tick stays at 31.25 ms instead of moving to 40.25.
    EXPECT_EQ(cadence.Due(), 2 * kTick);
}

TEST(Timer, AStallYieldsOneTickAndTheCadenceGoesOnFromThen)
{
    TimerCadence cadence;
    cadence.SetInterval(1);
    cadence.Start(0);
    ASSERT_TRUE(cadence.Wake(kTick));
    // Busy for 100 ms: six ticks fell due; one is delivered, none made up.
    const std::int64_t back = kTick + 100 * kMs;
    EXPECT_TRUE(cadence.Wake(back));
    EXPECT_FALSE(cadence.Wake(back));
    // The old grid would have had a tick at 125 ms; the new one, counted from the wake at 115.625
    // ms, has its first at 131.25.
    EXPECT_FALSE(cadence.Wake(back + kTick - 1));
    EXPECT_TRUE(cadence.Wake(back + kTick));
}

TEST(Timer, EnableDisableAndEnableAgain)
{
    TimerCadence cadence;
    cadence.SetInterval(1);
    cadence.Start(0);
    EXPECT_FALSE(cadence.Wake(10 * kMs));
    cadence.Stop();
    EXPECT_FALSE(cadence.Running());
    EXPECT_FALSE(cadence.Wake(kTick));
    // A fresh cadence: the first tick one period after enabling.
    cadence.Start(100 * kMs);
    EXPECT_FALSE(cadence.Wake(100 * kMs + kTick - 1));
    EXPECT_TRUE(cadence.Wake(100 * kMs + kTick));
}

// ---- the timer in an event loop, on a clock the test moves --------------------

class FakeClockTimer : public testing::Test {
protected:
    // Declared before the timer, whose clock reads it, so it is initialised first and outlives the
    // timer.
    std::int64_t now = 0;
    int ticks = 0;
    TTimer timer{nullptr, [this] { return now; }};

    void SetUp() override
    {
        timer.SetInterval(1);
        timer.OnTimer = [this] { ++ticks; };
    }

    // Runs the event loop for a while; the fake clock stands still meanwhile.
    static void Dispatch(int milliseconds)
    {
        // Measures real time, so a 60 ms run spans more than three periods and would expose a
        // timer that ignored the fake clock.
        QElapsedTimer spent;
        spent.start();
        while (spent.elapsed() < milliseconds)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
};

TEST_F(FakeClockTimer, TicksOnlyWhenTheClockReachesTheDueTime)
{
    timer.SetEnabled(true);
    Dispatch(60);
    EXPECT_EQ(ticks, 0);
    now = kTick;
    ASSERT_TRUE(Until([&] { return ticks == 1; }));
    Dispatch(60);
    EXPECT_EQ(ticks, 1);
    now = 2 * kTick;
    ASSERT_TRUE(Until([&] { return ticks == 2; }));
}

TEST_F(FakeClockTimer, EnablingAnEnabledTimerKeepsItsCadence)
{
    timer.SetEnabled(true);
    now = 10 * kMs;
    // A restart here would move the due time to 25.625 ms, which the clock, stopped at 15.625,
    // would not reach.
    timer.SetEnabled(true);
    now = kTick;
    ASSERT_TRUE(Until([&] { return ticks == 1; }));
}

TEST_F(FakeClockTimer, DisablingDropsTheDueTickAndEnablingStartsAfresh)
{
    timer.SetEnabled(true);
    now = 20 * kMs;  // a tick is due
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.Enabled());
    Dispatch(60);
    EXPECT_EQ(ticks, 0);

    timer.SetEnabled(true);
    Dispatch(60);
    EXPECT_EQ(ticks, 0);
    // The due time is now 35.625 ms, counted from the second enabling at 20 ms.
    now = 20 * kMs + kTick;
    ASSERT_TRUE(Until([&] { return ticks == 1; }));
}

TEST_F(FakeClockTimer, ALongTickIsFollowedByOneTickNotABurst)
{
    timer.OnTimer = [this] {
        ++ticks;
        if (ticks == 1)
            now += 100 * kMs;  // the handler took 100 ms
    };
    timer.SetEnabled(true);
    now = kTick;
    ASSERT_TRUE(Until([&] { return ticks == 2; }));
    // The second tick came at 115.625 ms, so the next is due at 131.25 and the still clock must
    // produce no more.
    Dispatch(100);
    EXPECT_EQ(ticks, 2);
    now += kTick;
    ASSERT_TRUE(Until([&] { return ticks == 3; }));
}

TEST(Timer, TicksGoOnInsideAModalLoop)
{
    TTimer timer;
    timer.SetClockTick(1.0);
    timer.SetInterval(1);
    QDialog dialog;
    int ticksInside = 0;
    timer.OnTimer = [&] {
        // The visibility test comes first, so ticks outside the dialog's lifetime on screen are
        // not counted and the total stops at 5 once accept hides it.
        if (dialog.isVisible() && ++ticksInside == 5)
            dialog.accept();
    };
    timer.SetEnabled(true);
    // Only a broken timer leaves the dialog open this long.
    QTimer::singleShot(10000, &dialog, &QDialog::reject);
    // If the ticks stall, the single shot rejects the dialog, so the test fails here instead of
    // hanging.
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(ticksInside, 5);
}
}  // namespace
