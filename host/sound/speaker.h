// The PC speaker: a square wave of one frequency, on or off. Where it goes is a sink: the
// system's audio device, a recorder for tests, or nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace host {

class SoundSink {
 public:
  virtual ~SoundSink() = default;
  // hz == 0 is silence. atMicros is the host clock's time of the change.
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
  void setTone(std::uint32_t hz, std::uint64_t atMicros) override {
    changes.push_back({hz, atMicros});
  }
  std::vector<Change> changes;
};

// Plays the square wave on the default audio device. Returns null when there is no
// audio device (the speaker is then silent).
std::unique_ptr<SoundSink> openSdlSoundSink();

class Speaker {
 public:
  explicit Speaker(std::unique_ptr<SoundSink> sink = std::make_unique<SilentSink>())
      : sink_(std::move(sink)) {}
  // The timer's divisor is 1193182 / hz; frequencies below 19 Hz cannot be set and sound as 19.
  void toneOn(std::uint32_t hz, std::uint64_t nowMicros);
  void toneOff(std::uint64_t nowMicros);
  bool isOn() const { return hz_ != 0; }
  std::uint32_t frequency() const { return hz_; }
  SoundSink& sink() { return *sink_; }
  void setSink(std::unique_ptr<SoundSink> sink) { sink_ = std::move(sink); }

 private:
  std::unique_ptr<SoundSink> sink_;
  std::uint32_t hz_ = 0;
};

}  // namespace host
