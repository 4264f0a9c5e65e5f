#include "host/sound/tone_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/sound/tests/fixture.h"

// In the fixture's namespace, so its helpers need no using-declarations.
namespace host::sound_test {
namespace {

constexpr int kRate = 44100;
constexpr std::size_t kBuffer = 512;
constexpr std::uint64_t kLatency = 1536;

ToneStreamConfig config() {
  ToneStreamConfig c;
  c.sampleRate = kRate;
  c.amplitude = 1000;
  c.latency = kLatency;
  c.resyncSilence = 4410;
  c.maxLead = 44100;
  return c;
}

// The stream position of a clock time, counted from the first change (which lands at the
// latency): micros * 44100 / 1e6, rounded.
std::size_t sampleOf(std::uint64_t micros) {
  return std::size_t(kLatency + (micros * kRate + 500000) / 1000000);
}

struct Step {
  std::uint32_t hz;  // 0 = a rest
  std::uint64_t micros;
};

struct Sequence {
  std::string name;
  std::vector<Step> steps;  // played from time 0, then the speaker goes off
};

std::vector<Step> waterBalloon() {  // 238, 241, ..., 337 Hz, each 0.1 tick (5493 us)
  std::vector<Step> s;
  for (std::uint32_t k = 0; k < 34; ++k) s.push_back({238 + 3 * k, 5493});
  return s;
}
std::vector<Step> alternating() {  // 20 tones of 2 ms, 1000 and 2000 Hz in turn
  std::vector<Step> s;
  for (int k = 0; k < 20; ++k) s.push_back({k % 2 ? 2000u : 1000u, 2000});
  return s;
}
std::vector<Step> wrongAnswer() {  // twenty times 220 Hz for 10 ms, then 10 ms of silence
  std::vector<Step> s;
  for (int k = 0; k < 20; ++k) {
    s.push_back({220, 10000});
    s.push_back({0, 10000});
  }
  return s;
}
std::vector<Step> rightSweep() {  // 8000 Hz down to 3000 Hz in steps of 100, each 2 ms
  std::vector<Step> s;
  for (std::uint32_t hz = 8000; hz >= 3000; hz -= 100) s.push_back({hz, 2000});
  return s;
}

// Renders a sequence in buffers of 512 samples. Up front: every change is made before the
// first buffer (a program on a virtual clock, far ahead of the audio). Paced: each change is
// made when the stream has rendered up to its clock time (a program in real time).
std::vector<std::int16_t> render(const Sequence& seq, bool paced, std::size_t total) {
  ToneStream stream(config());
  std::vector<std::pair<std::uint32_t, std::uint64_t>> changes;
  std::uint64_t t = 0;
  for (const Step& s : seq.steps) {
    changes.push_back({s.hz, t});
    t += s.micros;
  }
  changes.push_back({0, t});
  std::size_t next = 0;
  std::vector<std::int16_t> out(total);
  for (std::size_t at = 0; at < total; at += kBuffer) {
    const std::uint64_t clockNow = paced ? at * 1000000 / kRate : ~0ull;
    for (; next < changes.size() && changes[next].second <= clockNow; ++next)
      stream.setTone(changes[next].first, changes[next].second);
    stream.render(out.data() + at, kBuffer);
  }
  EXPECT_EQ(next, changes.size()) << seq.name;
  EXPECT_EQ(stream.pendingChanges(), 0u) << seq.name;
  return out;
}

// Each tone fills exactly its own stretch of samples, however the buffers fall: e.g. the
// water balloon's second tone begins at 1536 + round(5493 * 0.0441 = 242.24) = 1778 and its
// third at 1536 + round(10986 * 0.0441 = 484.48) = 2020.
TEST(ToneStream, EveryToneFillsItsOwnTimeToTheSample) {
  const std::vector<Sequence> sequences = {
      {"WaterBalloon", waterBalloon()},
      {"AlternatingTwoMillis", alternating()},
      {"WrongAnswer", wrongAnswer()},
      {"RightSweep", rightSweep()},
  };
  for (const Sequence& seq : sequences) {
    std::vector<ExpectedTone> expected;
    std::uint64_t t = 0;
    for (const Step& s : seq.steps) {
      expected.push_back({s.hz, sampleOf(t), sampleOf(t + s.micros)});
      t += s.micros;
    }
    const std::size_t end = sampleOf(t);
    const std::size_t total = (end / kBuffer + 4) * kBuffer;
    expected.insert(expected.begin(), {0, 0, kLatency});
    expected.push_back({0, end, total});

    const std::vector<std::int16_t> upFront = render(seq, false, total);
    const std::vector<std::int16_t> paced = render(seq, true, total);
    EXPECT_EQ(upFront, paced) << seq.name << ": the output depends on when changes were made";
    EXPECT_EQ(firstSound(paced), kLatency) << seq.name;
    EXPECT_EQ(paced[kLatency], 1000) << seq.name << ": a tone out of silence starts high";
    const auto runs = runsOf(paced);
    for (std::size_t k = 0; k < expected.size(); ++k)
      expectTone(paced, runs, kRate, expected[k], seq.name + " stretch " + std::to_string(k));
  }
}

// Where the last sound before a silence ends, which shows where a change landed.
std::size_t soundEnd(const std::vector<std::int16_t>& s, std::size_t from) {
  std::size_t i = from;
  while (i < s.size() && s[i] != 0) ++i;
  return i;
}

TEST(ToneStream, TakesTheAnchorAgainWhenAChangeCannotKeepItsPlace) {
  struct Case {
    std::string name;
    std::size_t renderFirst;  // samples rendered between the tone and the change
    std::uint64_t changeAt;   // clock time of the tone's end (the tone began at 0)
    std::size_t soundEnds;    // where the silence begins
  };
  const std::vector<Case> cases = {
      // 1536 + round(10000 * 0.0441) = 1977: still ahead of the 1024 rendered.
      {"InTime", 1024, 10000, 1977},
      // 1536 + 44 = 1580 is already rendered (2048): heard at once, 2048 + 1536 = 3584.
      {"Late", 2048, 1000, 3584},
      // 1536 + 88200 is beyond 512 + 1536 + 44100: the change comes at 512 + 1536 = 2048.
      {"TooFarAhead", 512, 2000000, 2048},
  };
  for (const Case& c : cases) {
    ToneStream stream(config());
    std::vector<std::int16_t> s(8192);
    stream.setTone(1000, 0);
    stream.render(s.data(), c.renderFirst);
    stream.setTone(0, c.changeAt);
    stream.render(s.data() + c.renderFirst, s.size() - c.renderFirst);
    EXPECT_EQ(firstSound(s), kLatency) << c.name;
    EXPECT_EQ(soundEnd(s, kLatency), c.soundEnds) << c.name;
  }
}

TEST(ToneStream, AToneAfterALongSilenceStartsOneLatencyAfterTheStream) {
  // On at 0 (sample 1536), off at 10 ms (1977). After 8192 rendered samples the silence is
  // over 4410 samples long, so the next tone, at 300 ms, is placed afresh at 8192 + 1536 =
  // 9728, not at 1536 + 13230 = 14766 where the old anchor would put it.
  ToneStream stream(config());
  std::vector<std::int16_t> s(16384);
  stream.setTone(1000, 0);
  stream.setTone(0, 10000);
  stream.render(s.data(), 8192);
  stream.setTone(1000, 300000);
  stream.render(s.data() + 8192, 8192);
  EXPECT_EQ(soundEnd(s, kLatency), 1977u);
  EXPECT_EQ(firstSound(std::vector<std::int16_t>(s.begin() + 1977, s.end())) + 1977, 9728u);
}

TEST(ToneStream, ChangesOnOneSampleKeepTheLaterAndRepeatsAreDropped) {
  // 10 us is 0.44 of a sample: both changes land on sample 1536, and 2000 Hz is heard from
  // the start: its half period is 44100 / 4000 = 11.025 samples, and a period begun at phase
  // 0 stays high while n * 11.025^-1 < 1, for n = 0..11, so the first run is 12 (1000 Hz
  // would give 23).
  ToneStream stream(config());
  stream.setTone(1000, 0);
  stream.setTone(2000, 10);
  stream.setTone(2000, 20);
  EXPECT_EQ(stream.pendingChanges(), 1u);
  std::vector<std::int16_t> s(2048);
  stream.render(s.data(), s.size());
  const auto runs = runsOf(s);
  ASSERT_GE(runs.size(), 3u);
  EXPECT_EQ(runs[1].start, kLatency);
  EXPECT_EQ(runs[1].length, 12u);
  EXPECT_EQ(stream.renderedSamples(), 2048u);
}

}  // namespace
}  // namespace host::sound_test
