/*
 * Turns direct and queued tone requests into timed changes for the sink. Both kinds go through
 * toneOn and toneOff, which pass on only what alters hz_, so equal tones in a row merge. The queue
 * moves in advance(), where frontStarted_ tells whether the front note's start or its end comes
 * next.
 */
#include "host/sound/speaker.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {
// The largest divisor the timer takes is 65536: 1193182 / 65536 is just over 18 Hz.
constexpr std::uint32_t kLowestHz = 19;
}  // namespace

std::vector<RecordingSink::Tone> RecordingSink::tones() const {
  std::vector<Tone> out;
  for (std::size_t i = 0; i < changes.size(); ++i) {
    if (changes[i].hz == 0) continue;
    const std::uint64_t start = changes[i].atMicros;
    const std::uint64_t length =
        i + 1 < changes.size() ? changes[i + 1].atMicros - start : kStillSounding;
    out.push_back({changes[i].hz, start, length});
  }
  return out;
}

std::uint64_t microsForTicks(double ticks) {
  // Written as a negation so that NaN gives 0 too.
  if (!(ticks > 0)) return 0;
  return static_cast<std::uint64_t>(std::llround(ticks * kMicrosPerTick));
}

void Speaker::toneOn(std::uint32_t hz, std::uint64_t nowMicros) {
  // This raises 0 to 19 as well, so silence has to go through toneOff.
  if (hz < kLowestHz) hz = kLowestHz;
  if (hz == hz_) return;
  hz_ = hz;
  sink_->setTone(hz_, nowMicros);
}

void Speaker::toneOff(std::uint64_t nowMicros) {
  if (hz_ == 0) return;
  hz_ = 0;
  sink_->setTone(0, nowMicros);
}

// ---- Queued tones --------------------------------------------------------------------------

void Speaker::queueTone(std::uint32_t hz, std::uint64_t lengthMicros, std::uint64_t nowMicros) {
  if (lengthMicros == 0) return;
  // Retires finished notes first, or the new one would start in the past: after a note ending at
  // 500, one queued at 800 starts at 800. The second call sounds it at once if it is due.
  advance(nowMicros);
  const std::uint64_t start = queue_.empty() ? nowMicros : queue_.back().end;
  queue_.push_back({hz, start, start + lengthMicros});
  advance(nowMicros);
}

void Speaker::advance(std::uint64_t nowMicros) {
  while (!queue_.empty()) {
    const Note& note = queue_.front();
    if (!frontStarted_) {
      if (note.start > nowMicros) return;
      if (note.hz == 0)
        toneOff(note.start);
      else
        toneOn(note.hz, note.start);
      frontStarted_ = true;
    }
    if (note.end > nowMicros) return;
    // Copied because pop_front destroys the note that the reference names.
    const std::uint64_t end = note.end;
    queue_.pop_front();
    frontStarted_ = false;
    if (queue_.empty()) toneOff(end);  // else the next note's start changes the tone
  }
}

std::size_t Speaker::queuedTones(std::uint64_t nowMicros) const {
  // Finished notes may still be queued until advance() runs, so they are filtered by time.
  return static_cast<std::size_t>(std::count_if(queue_.begin(), queue_.end(),
                                                [&](const Note& n) { return n.end > nowMicros; }));
}

std::uint64_t Speaker::nextQueueChangeMicros() const {
  if (queue_.empty()) return kNoQueueChange;
  return frontStarted_ ? queue_.front().end : queue_.front().start;
}

void Speaker::stopQueuedTones(std::uint64_t nowMicros) {
  // Sends the changes already due with their own times before the rest is dropped.
  advance(nowMicros);
  if (queue_.empty()) return;
  const bool sounding = frontStarted_;
  queue_.clear();
  frontStarted_ = false;
  if (sounding) toneOff(nowMicros);
}

}  // namespace host
