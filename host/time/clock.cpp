/*
 * Turns the microseconds elapsed since a clock's origin into BIOS ticks, time of day and date, in
 * integer arithmetic. The tick count, time and date add nowMicros() to the origin's seconds of
 * day; the first two keep the remainder within 86400 s, the date keeps the quotient as midnights
 * passed. The constructors set the origin once, so later results vary with nowMicros() alone.
 */
#include "host/time/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace host {

// The product needs 128 bits: micros * 1193182 would pass 64 bits after about 179 days.
std::uint64_t ticksAtMicros(std::uint64_t micros) {
  // ticks = micros * 1193182 / (65536 * 1e6), in integers so tick edges are exact.
  return static_cast<std::uint64_t>((static_cast<unsigned __int128>(micros) * 1193182u) /
                                    (65536ull * 1000000ull));
}

std::uint64_t microsAtTick(std::uint64_t tick) {
  const unsigned __int128 num = static_cast<unsigned __int128>(tick) * 65536ull * 1000000ull;
  // Rounds up to match the floor in ticksAtMicros: tick 1 begins at 54925.4 us, so the result is
  // 54926, while 54925 still belongs to tick 0.
  return static_cast<std::uint64_t>((num + 1193182u - 1) / 1193182u);
}

std::uint32_t Clock::biosTicks() const {
  // The count restarts at midnight; the day holds a little more than kTicksPerDay ticks,
  // and the BIOS holds the last value for that remainder.
  const std::uint64_t micros =
      (static_cast<std::uint64_t>(originSecondsOfDay_) * 1000000ull + nowMicros()) %
      (86400ull * 1000000ull);
  const std::uint64_t ticks = ticksAtMicros(micros);
  // A full day is about 1573042.7 ticks and kTicksPerDay is 1573040, so roughly the last 0.15 s is
  // clamped to 1573039.
  return static_cast<std::uint32_t>(ticks < kTicksPerDay ? ticks : kTicksPerDay - 1);
}

TimeOfDay Clock::timeOfDay() const {
  const std::uint64_t micros =
      (static_cast<std::uint64_t>(originSecondsOfDay_) * 1000000ull + nowMicros()) %
      (86400ull * 1000000ull);
  TimeOfDay t;
  const std::uint64_t secs = micros / 1000000ull;
  t.hour = static_cast<int>(secs / 3600);
  t.minute = static_cast<int>(secs / 60 % 60);
  t.second = static_cast<int>(secs % 60);
  t.hundredths = static_cast<int>(micros / 10000ull % 100);
  return t;
}

namespace {
bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int daysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}
}  // namespace

CalendarDate Clock::date() const {
  CalendarDate d = originDate_;
  std::uint64_t days =
      (static_cast<std::uint64_t>(originSecondsOfDay_) * 1000000ull + nowMicros()) /
      (86400ull * 1000000ull);
  // Carries one midnight at a time so each month's own length applies; with no midnight passed the
  // origin date comes back unchanged.
  while (days-- > 0) {
    d.weekday = (d.weekday + 1) % 7;
    if (++d.day > daysInMonth(d.year, d.month)) {
      d.day = 1;
      if (++d.month > 12) {
        d.month = 1;
        ++d.year;
      }
    }
  }
  return d;
}

RealClock::RealClock()
    : startNanos_(std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count()) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  originSecondsOfDay_ =
      static_cast<std::uint32_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
  originDate_ = CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday};
}

std::uint64_t RealClock::nowMicros() const {
  const std::int64_t nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
  return static_cast<std::uint64_t>((nanos - startNanos_) / 1000);
}

void RealClock::sleepUntil(std::uint64_t targetMicros) {
  const std::uint64_t now = nowMicros();
  // The test also keeps the unsigned difference from wrapping when the target has already passed.
  if (targetMicros > now)
    std::this_thread::sleep_for(std::chrono::microseconds(targetMicros - now));
}

VirtualClock::VirtualClock(std::uint32_t secondsOfDay, CalendarDate date) {
  // Whole days are dropped, not carried into the date: 90000 becomes 01:00 on the given day.
  originSecondsOfDay_ = secondsOfDay % 86400;
  originDate_ = date;
}

}  // namespace host
