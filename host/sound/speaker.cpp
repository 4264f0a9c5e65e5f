#include "host/sound/speaker.h"

namespace host {

namespace {
// The largest divisor the timer takes is 65536: 1193182 / 65536 is just over 18 Hz.
constexpr std::uint32_t kLowestHz = 19;
}  // namespace

void Speaker::toneOn(std::uint32_t hz, std::uint64_t nowMicros) {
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

}  // namespace host
