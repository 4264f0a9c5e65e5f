/*
 * Checks the tick arithmetic and the time and date a virtual clock derives from its origin. The
 * tests move that clock by hand, so results do not depend on the machine's time. The cases sit on
 * edges: tick boundaries, midnight, year end and a leap day.
 */
#include "host/time/clock.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(TickMath, TickEdgesRoundTrip) {
  for (std::uint64_t tick : {0ull, 1ull, 17ull, 18ull, 1000ull, 1573040ull, 99999999ull}) {
    const std::uint64_t start = microsAtTick(tick);
    EXPECT_EQ(ticksAtMicros(start), tick) << tick;
    if (start > 0) {
      // One microsecond earlier must still be the previous tick, which shows that start is the
      // first of its tick; tick 0 has nothing before it.
      EXPECT_EQ(ticksAtMicros(start - 1), tick - 1) << tick;
    }
  }
  // 18.2065 ticks a second: 182 ticks take just under ten seconds.
  EXPECT_EQ(ticksAtMicros(10'000'000), 182u);
  EXPECT_EQ(ticksAtMicros(1'000'000), 18u);
}

TEST(VirtualClockTest, BiosTicksCountFromMidnightAndWrap) {
  VirtualClock morning(8 * 3600);
  // 28800 s * 1193182 / 65536 = 524347.56
  EXPECT_EQ(morning.biosTicks(), 524347u);

  VirtualClock late(86399);
  EXPECT_EQ(late.biosTicks(), 1573024u);
  late.advanceMicros(950'000);  // the day's last moment holds the top value
  // At 86399.95 s the unclamped count would be 1573041, so this depends on the hold in
  // biosTicks().
  EXPECT_EQ(late.biosTicks(), kTicksPerDay - 1);
  late.advanceMicros(1'050'000);  // past midnight
  EXPECT_LT(late.biosTicks(), 40u);
  const TimeOfDay t = late.timeOfDay();
  EXPECT_EQ(t.hour, 0);
  EXPECT_EQ(t.minute, 0);
  EXPECT_EQ(t.second, 1);
}

TEST(VirtualClockTest, DateRollsOverMonthsAndYears) {
  VirtualClock c(23 * 3600 + 59 * 60 + 59, CalendarDate{2026, 12, 31, 4});
  // 23:59:59 plus 1.5 s crosses one midnight, carrying day, month and year together.
  c.advanceMicros(1'500'000);
  const CalendarDate d = c.date();
  EXPECT_EQ(d.year, 2027);
  EXPECT_EQ(d.month, 1);
  EXPECT_EQ(d.day, 1);
  EXPECT_EQ(d.weekday, 5);

  VirtualClock leap(12 * 3600, CalendarDate{2028, 2, 28, 1});
  leap.advanceMicros(86400ull * 1'000'000);
  EXPECT_EQ(leap.date().day, 29);
  EXPECT_EQ(leap.date().month, 2);
}

TEST(VirtualClockTest, OnlyMovesWhenTold) {
  VirtualClock c;
  EXPECT_EQ(c.nowMicros(), 0u);
  c.sleepUntil(500);
  EXPECT_EQ(c.nowMicros(), 500u);
  c.sleepUntil(100);  // never backwards
  EXPECT_EQ(c.nowMicros(), 500u);
  const TimeOfDay t = c.timeOfDay();
  EXPECT_EQ(t.hour, 8);
  EXPECT_EQ(t.hundredths, 0);
}

}  // namespace
}  // namespace host
