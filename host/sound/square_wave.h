// The speaker's square wave as audio samples. The frequency is set from the program's thread
// and read by the audio callback; the phase runs on across changes so a new tone starts
// where the old one left off, as the speaker cone would.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace host {

class SquareWave {
 public:
  SquareWave(int sampleRate, std::int16_t amplitude)
      : sampleRate_(sampleRate > 0 ? sampleRate : 1), amplitude_(amplitude) {}

  void setFrequency(std::uint32_t hz) { hz_.store(hz, std::memory_order_relaxed); }
  std::uint32_t frequency() const { return hz_.load(std::memory_order_relaxed); }
  int sampleRate() const { return sampleRate_; }
  // The next sample begins a period (the high half), as a freshly loaded timer does.
  void restart() { phase_ = 0; }

  void fill(std::int16_t* out, std::size_t count) {
    const std::uint64_t hz = hz_.load(std::memory_order_relaxed);
    // At or above half the sample rate the tone cannot be reproduced; the speaker's would be
    // inaudible anyway, so it is silence rather than an aliased whine.
    if (hz == 0 || hz * 2 >= static_cast<std::uint64_t>(sampleRate_)) {
      for (std::size_t i = 0; i < count; ++i) out[i] = 0;
      return;
    }
    const auto step =
        static_cast<std::uint32_t>((hz << 32) / static_cast<std::uint64_t>(sampleRate_));
    for (std::size_t i = 0; i < count; ++i) {
      out[i] = phase_ < 0x80000000u ? amplitude_ : static_cast<std::int16_t>(-amplitude_);
      phase_ += step;
    }
  }

 private:
  int sampleRate_;
  std::int16_t amplitude_;
  std::atomic<std::uint32_t> hz_{0};
  std::uint32_t phase_ = 0;  // position in the period, in units of 2^-32
};

}  // namespace host
