#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "host/sound/speaker.h"
#include "host/sound/square_wave.h"
#include "host/sound/tests/fixture.h"

namespace host {
namespace {

using Change = RecordingSink::Change;
using sound_test::halfPeriods;

struct Call {
  bool on;
  std::uint32_t hz;
  std::uint64_t at;
};

TEST(Speaker, TellsTheSinkOnlyAboutChangesAndFloorsAt19Hz) {
  auto recorder = std::make_unique<RecordingSink>();
  RecordingSink* log = recorder.get();
  Speaker speaker(std::move(recorder));

  const std::vector<Call> calls = {
      {false, 0, 5},                                                     // already silent
      {true, 440, 10}, {true, 440, 20},                                  // same tone again
      {true, 880, 30}, {false, 0, 40},  {false, 0, 50},  {true, 5, 60},  // below the timer's range
      {true, 18, 70},  {true, 19, 80},  // both sound as the 19 Hz already playing
      {true, 0, 90},   {true, 20, 100}, {false, 0, 110},
  };
  for (const Call& c : calls) {
    if (c.on)
      speaker.toneOn(c.hz, c.at);
    else
      speaker.toneOff(c.at);
  }
  const std::vector<Change> expected = {{440, 10}, {880, 30}, {0, 40},
                                        {19, 60},  {20, 100}, {0, 110}};
  EXPECT_EQ(log->changes, expected);
  EXPECT_FALSE(speaker.isOn());
  speaker.toneOn(1, 120);
  EXPECT_TRUE(speaker.isOn());
  EXPECT_EQ(speaker.frequency(), 19u);
}

// A rate of 2^15 keeps every step below exact in the wave's fixed point.
constexpr int kRate = 32768;

TEST(SquareWave, HalfPeriodsMatchTheFrequencyAndSilenceIsZero) {
  struct Case {
    std::uint32_t hz;
    int halfPeriod;  // in samples
  };
  for (const Case c : {Case{256, 64}, Case{1024, 16}, Case{4096, 4}}) {
    SquareWave wave(kRate, 1000);
    wave.setFrequency(c.hz);
    std::vector<std::int16_t> s(2048);
    wave.fill(s.data(), s.size());
    const std::vector<int> runs = halfPeriods(s);
    EXPECT_FALSE(runs.empty());
    for (int run : runs) EXPECT_EQ(run, c.halfPeriod) << c.hz << " Hz";
    for (std::int16_t v : s) EXPECT_TRUE(v == 1000 || v == -1000);
  }
  for (std::uint32_t hz : {0u, 16384u, 30000u}) {  // off, and at or past half the rate
    SquareWave wave(kRate, 1000);
    wave.setFrequency(hz);
    std::vector<std::int16_t> s(256, 7);
    wave.fill(s.data(), s.size());
    EXPECT_EQ(s, std::vector<std::int16_t>(256, 0)) << hz << " Hz";
  }
}

TEST(SquareWave, PhaseRunsOnAcrossAFrequencyChange) {
  SquareWave wave(kRate, 1000);
  wave.setFrequency(256);  // 64 samples high, 64 low
  std::vector<std::int16_t> s(96);
  wave.fill(s.data(), s.size());
  ASSERT_EQ(s[63], 1000);
  ASSERT_EQ(s[95], -1000);
  // Three quarters of a period are done; at 512 Hz (64-sample period) the last quarter
  // is 16 samples.
  wave.setFrequency(512);
  std::vector<std::int16_t> t(49);
  wave.fill(t.data(), t.size());
  EXPECT_EQ(t[0], -1000);
  EXPECT_EQ(t[15], -1000);
  EXPECT_EQ(t[16], 1000);
  EXPECT_EQ(t[47], 1000);
  EXPECT_EQ(t[48], -1000);
}

TEST(SdlSoundSink, OpensOnTheDummyDriverTakesTonesAndReopens) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (int round = 0; round < 2; ++round) {
    std::unique_ptr<SoundSink> sink = openSdlSoundSink();
    ASSERT_NE(sink, nullptr) << "round " << round;
    Speaker speaker(std::move(sink));
    speaker.toneOn(440, 0);
    speaker.toneOn(1000, 1);
    speaker.toneOff(2);
  }
}

}  // namespace
}  // namespace host
