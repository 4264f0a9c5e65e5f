// The speaker's changes as an audio stream: each change (a frequency, or 0 for off) is stamped
// with the host clock's time at which the program made it and lands in the samples at that
// time, a constant latency later, so a 5 ms tone gives 5 ms of its pitch however the audio
// device groups its buffers. The program thread calls setTone, the audio thread render; one
// mutex guards the queue of timestamped changes (held only for a buffer's worth of copying).
//
// Clock time meets sample time at an anchor: the first change after a silence plays `latency`
// samples after the stream position of that moment, and the changes that follow keep their
// distances from it to the sample. The anchor is taken again
//   - after a silence of at least `resyncSilence` samples with nothing queued, so the audio
//     device's crystal and the system clock cannot drift apart over a session;
//   - when a change would land in samples already rendered (the program or the audio thread
//     was held up), so it is heard late rather than never;
//   - when a change lies more than `maxLead` samples ahead of the stream (a virtual clock runs
//     far ahead of real time), so the queue stays bounded.
// Changes never move before one already queued, and two changes on one sample keep the later.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

#include "host/sound/square_wave.h"

namespace host {

struct ToneStreamConfig {
  int sampleRate = 44100;
  std::int16_t amplitude = 6000;
  std::uint64_t latency = 1536;        // samples from a change's clock time to its sample
  std::uint64_t resyncSilence = 4410;  // samples of idle silence before the anchor is renewed
  std::uint64_t maxLead = 44100;       // samples a change may lie beyond the latency
};

class ToneStream {
 public:
  explicit ToneStream(const ToneStreamConfig& config);
  ToneStream(const ToneStream&) = delete;
  ToneStream& operator=(const ToneStream&) = delete;

  // Program thread: the speaker sounds hz (0 = off) from atMicros on the host clock.
  void setTone(std::uint32_t hz, std::uint64_t atMicros);

  // Audio thread: the next `count` samples of the stream.
  void render(std::int16_t* out, std::size_t count);

  // Samples rendered since the stream began, and changes waiting to be rendered.
  std::uint64_t renderedSamples() const;
  std::size_t pendingChanges() const;

 private:
  struct Change {
    std::uint64_t sample;  // stream position at which hz starts
    std::uint32_t hz;
  };
  std::uint64_t sampleAt(std::uint64_t micros) const;  // from the anchor; mutex held

  const ToneStreamConfig config_;
  mutable std::mutex mutex_;
  SquareWave wave_;
  std::deque<Change> changes_;
  std::uint64_t rendered_ = 0;  // the stream position of the next sample to render
  bool anchored_ = false;
  std::uint64_t anchorMicros_ = 0, anchorSample_ = 0;
  std::uint64_t lastSample_ = 0;  // where the latest queued change lands
  std::uint32_t lastHz_ = 0;      // the tone after every queued change
};

}  // namespace host
