// The PC's sense of time: the BIOS tick count (18.2 Hz), the time of day and delays.
// A real clock follows the monotonic system clock; a virtual clock only moves when the
// program waits, so headless runs and tests are repeatable.
#pragma once

#include <cstdint>
#include <memory>

namespace host {

// The timer chip divides 1193182 Hz by 65536: about 18.2065 ticks a second.
inline constexpr double kTicksPerSecond = 1193182.0 / 65536.0;
// The BIOS tick counter wraps at midnight after this many ticks.
inline constexpr std::uint32_t kTicksPerDay = 0x1800B0;

// Microseconds since the clock's origin -> ticks since the origin (floor).
std::uint64_t ticksAtMicros(std::uint64_t micros);
// The first microsecond at which the given tick since the origin has begun.
std::uint64_t microsAtTick(std::uint64_t tick);

struct TimeOfDay {
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};
struct CalendarDate {
  int year = 1980, month = 1, day = 1, weekday = 2;  // weekday 0 = Sunday
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic microseconds since the clock was made.
  virtual std::uint64_t nowMicros() const = 0;
  // Waits until nowMicros() >= target (a virtual clock jumps there at once).
  virtual void sleepUntil(std::uint64_t targetMicros) = 0;
  virtual bool isVirtual() const = 0;

  // Local wall-clock time at the origin, as seconds since midnight and the date then.
  std::uint32_t originSecondsOfDay() const { return originSecondsOfDay_; }
  CalendarDate originDate() const { return originDate_; }

  // BIOS tick count (0:046Ch): ticks since midnight, wrapping at kTicksPerDay.
  std::uint32_t biosTicks() const;
  // Ticks since the clock's origin, never wrapping.
  std::uint64_t ticksSinceOrigin() const { return ticksAtMicros(nowMicros()); }
  TimeOfDay timeOfDay() const;
  CalendarDate date() const;

 protected:
  std::uint32_t originSecondsOfDay_ = 0;
  CalendarDate originDate_;
};

// Follows std::chrono::steady_clock; the origin is the local time when it was made.
class RealClock final : public Clock {
 public:
  RealClock();
  std::uint64_t nowMicros() const override;
  void sleepUntil(std::uint64_t targetMicros) override;
  bool isVirtual() const override { return false; }

 private:
  std::int64_t startNanos_;
};

// Starts at a fixed local time (default 2026-12-31 08:00:00) and moves only when told.
class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(std::uint32_t secondsOfDay = 8 * 3600,
                        CalendarDate date = CalendarDate{2026, 12, 31, 4});
  std::uint64_t nowMicros() const override { return now_; }
  void sleepUntil(std::uint64_t targetMicros) override {
    if (targetMicros > now_) now_ = targetMicros;
  }
  bool isVirtual() const override { return true; }
  void advanceMicros(std::uint64_t micros) { now_ += micros; }

 private:
  std::uint64_t now_ = 0;
};

}  // namespace host
