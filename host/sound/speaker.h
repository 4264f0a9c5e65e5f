// The PC speaker: a square wave of one frequency, on or off. Where it goes is a sink: the
// system's audio device, a recorder for tests, or nothing. Every change carries the host
// clock's time at which it happened, in microseconds since the clock's origin; the sinks play
// or record it at that time, not when it reaches them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <vector>

namespace host {

class SoundSink {
 public:
  virtual ~SoundSink() = default;
  // hz == 0 is silence. atMicros is the host clock's time of the change; a sink sees the
  // changes in the order they were made, their times not decreasing.
  virtual void setTone(std::uint32_t hz, std::uint64_t atMicros) = 0;
};

class SilentSink final : public SoundSink {
 public:
  void setTone(std::uint32_t, std::uint64_t) override {}
};

class RecordingSink final : public SoundSink {
 public:
  struct Change {
    std::uint32_t hz;
    std::uint64_t atMicros;
    bool operator==(const Change&) const = default;
  };
  // One tone as heard: its frequency, its start and its length, both in microseconds of the
  // host clock. A tone still sounding at the end of the log has kStillSounding as length.
  struct Tone {
    std::uint32_t hz;
    std::uint64_t startMicros;
    std::uint64_t lengthMicros;
    bool operator==(const Tone&) const = default;
  };
  static constexpr std::uint64_t kStillSounding = std::numeric_limits<std::uint64_t>::max();

  void setTone(std::uint32_t hz, std::uint64_t atMicros) override {
    changes.push_back({hz, atMicros});
  }
  // The log as tones: every change to a frequency starts one, the next change ends it.
  std::vector<Tone> tones() const;

  std::vector<Change> changes;
};

// Plays the square wave on the default audio device, each change at its time plus a constant
// latency of a few tens of milliseconds (see tone_stream.h). Returns null when there is no
// audio device (the speaker is then silent).
std::unique_ptr<SoundSink> openSdlSoundSink();

// The timer chip's tick as a tone length: 65536 / 1193182 s, about 54925 us.
inline constexpr double kMicrosPerTick = 65536.0 * 1e6 / 1193182.0;
// A length in ticks (fractions allowed: 0.1 tick is 5493 us) as whole microseconds, rounded.
std::uint64_t microsForTicks(double ticks);

class Speaker {
 public:
  explicit Speaker(std::unique_ptr<SoundSink> sink = std::make_unique<SilentSink>())
      : sink_(std::move(sink)) {}
  // The timer's divisor is 1193182 / hz; frequencies below 19 Hz cannot be set and sound as 19.
  // These change the speaker at once. While queued tones play, the speaker is still one: a
  // direct change is heard until the queue's next note begins or ends.
  void toneOn(std::uint32_t hz, std::uint64_t nowMicros);
  void toneOff(std::uint64_t nowMicros);
  bool isOn() const { return hz_ != 0; }
  std::uint32_t frequency() const { return hz_; }
  SoundSink& sink() { return *sink_; }
  void setSink(std::unique_ptr<SoundSink> sink) { sink_ = std::move(sink); }

  // ---- Queued tones (background music). queueTone returns at once; the notes play one after
  // another with exact lengths, the first at nowMicros when the queue was empty, each later one
  // where the one before it ends. hz 0 is a rest; a note of length 0 is dropped. advance() makes
  // the changes that are due by nowMicros, each stamped with its own time (not with
  // nowMicros), so a late call still gives the sink exact times; the host calls it from the
  // pump and wakes at nextQueueChangeMicros(). Two notes of one pitch in a row sound as one
  // tone, as they would on the speaker.
  void queueTone(std::uint32_t hz, std::uint64_t lengthMicros, std::uint64_t nowMicros);
  void advance(std::uint64_t nowMicros);
  // Notes not yet finished at nowMicros, the one sounding included (what BASIC's background
  // music asks to know when to top the queue up).
  [[nodiscard]] std::size_t queuedTones(std::uint64_t nowMicros) const;
  // The time of the queue's next change, or kNoQueueChange when it is empty.
  static constexpr std::uint64_t kNoQueueChange = std::numeric_limits<std::uint64_t>::max();
  [[nodiscard]] std::uint64_t nextQueueChangeMicros() const;
  // Drops every queued note; a queued note sounding is cut off at nowMicros.
  void stopQueuedTones(std::uint64_t nowMicros);

 private:
  struct Note {
    std::uint32_t hz;
    std::uint64_t start, end;  // clock microseconds
  };
  std::unique_ptr<SoundSink> sink_;
  std::uint32_t hz_ = 0;
  std::deque<Note> queue_;
  bool frontStarted_ = false;  // the first queued note has been sounded
};

}  // namespace host
