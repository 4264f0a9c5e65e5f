/*
 * Places each change on a sample position in setTone, then lets render fill the wave piece by
 * piece between those positions. Both work under the same mutex on one queue kept in ascending
 * sample order, which is why render need only look at its front.
 */
#include "host/sound/tone_stream.h"

#include <algorithm>

namespace host {

ToneStream::ToneStream(const ToneStreamConfig& config)
    : config_(config), wave_(config.sampleRate, config.amplitude) {}

std::uint64_t ToneStream::sampleAt(std::uint64_t micros) const {
  // A time before the anchor would make the unsigned subtraction below wrap, so it lands on the
  // anchor itself.
  if (micros <= anchorMicros_) return anchorSample_;
  const auto rate = static_cast<std::uint64_t>(wave_.sampleRate());
  return anchorSample_ + ((micros - anchorMicros_) * rate + 500000) / 1000000;  // rounded
}

void ToneStream::setTone(std::uint32_t hz, std::uint64_t atMicros) {
  std::lock_guard lock(mutex_);
  if (anchored_ && hz == lastHz_) return;
  const bool idle =
      changes_.empty() && lastHz_ == 0 && rendered_ >= lastSample_ + config_.resyncSilence;
  bool anchor = !anchored_ || idle;
  if (!anchor) {
    const std::uint64_t target = sampleAt(atMicros);
    anchor = target < rendered_ || target > rendered_ + config_.latency + config_.maxLead;
  }
  if (anchor) {
    anchored_ = true;
    anchorMicros_ = atMicros;
    anchorSample_ = rendered_ + config_.latency;
  }
  // A fresh anchor can place this change before one already queued; the maximum keeps the queue in
  // order.
  const std::uint64_t sample = std::max(sampleAt(atMicros), lastSample_);
  if (!changes_.empty() && changes_.back().sample == sample)
    changes_.back().hz = hz;  // the earlier change would not last a sample
  else
    changes_.push_back({sample, hz});
  lastSample_ = sample;
  lastHz_ = hz;
}

void ToneStream::render(std::int16_t* out, std::size_t count) {
  std::lock_guard lock(mutex_);
  std::size_t i = 0;
  while (i < count) {
    // Several changes may be due at once, and the last one wins. Any change left afterwards lies
    // beyond rendered_ + i, so the piece filled below is never empty and the loop moves on.
    while (!changes_.empty() && changes_.front().sample <= rendered_ + i) {
      // A tone out of silence starts a fresh period, as the timer does when it is loaded;
      // from one tone to the next the wave runs on.
      if (wave_.frequency() == 0) wave_.restart();
      wave_.setFrequency(changes_.front().hz);
      changes_.pop_front();
    }
    std::size_t end = count;
    if (!changes_.empty())
      end = static_cast<std::size_t>(
          std::min<std::uint64_t>(count, changes_.front().sample - rendered_));
    wave_.fill(out + i, end - i);
    i = end;
  }
  // Advanced only here, since the positions above count from the buffer's start.
  rendered_ += count;
}

std::uint64_t ToneStream::renderedSamples() const {
  std::lock_guard lock(mutex_);
  return rendered_;
}

std::size_t ToneStream::pendingChanges() const {
  std::lock_guard lock(mutex_);
  return changes_.size();
}

}  // namespace host
