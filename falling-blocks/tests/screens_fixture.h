#pragma once
// The one fixture of the screens' and sounds' tests: the run time's own (a headless host
// with a virtual clock and the speaker recorder, text read back off the screen with the
// font), with noise off again after every test, since the flag outlives a host as it
// outlives a game.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "falling-blocks/sound.h"
#include "host/basic/tests/fixture.h"

namespace tumbleon {

class ScreensTest : public host::basic::BasicTest {
 protected:
  ~ScreensTest() override { setNoise(false); }

  // The tones heard since the start, as (hz, offset from the first, length), in microseconds.
  struct Heard {
    std::uint32_t hz;
    std::uint64_t offset, length;
    bool operator==(const Heard&) const = default;
  };
  std::vector<Heard> heard() {
    host_.waitForQueuedTones();
    std::vector<Heard> out;
    const std::vector<host::RecordingSink::Tone> all = tones();
    for (const host::RecordingSink::Tone& t : all)
      out.push_back({t.hz, t.startMicros - all[0].startMicros, t.lengthMicros});
    return out;
  }
};

}  // namespace tumbleon
