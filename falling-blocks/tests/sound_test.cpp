#include "falling-blocks/sound.h"

#include <vector>

#include "falling-blocks/tests/screens_fixture.h"
#include "host/basic/arith.h"
#include "host/basic/random.h"
#include "host/sound/speaker.h"

namespace tumbleon {
namespace {

class SoundTest : public ScreensTest {
 protected:
  SoundTest() { startBackgroundMusic(); }
};

// Lengths: a whole note is 2 s, so L8 250000 us, L16 125000, L32 62500, L64 31250; a normal
// note sounds 7/8 of it (218750, 109375, 54687, 27343), a staccato one 3/4 (L32: 46875). A
// tick is 1/18.2065 s = 54925.4 us: 4 ticks 219702 us,
// 0.1 tick 5493 us. Pitches from A4 = 440 Hz, 2^(1/12) a semitone, rounded: C4 261.6 -> 262,
// D4 293.7 -> 294, E4 329.6 -> 330, G4 392, C3 130.8 -> 131, E3 164.8 -> 165, G3 196,
// C2 65.4 -> 65, E2 82.4 -> 82, F2 87.3 -> 87, A2 110, G1 49.0 -> 49, E1 41.2 -> 41.
TEST_F(SoundTest, EveryEffectAsHeard) {
  struct Case {
    const char* name;
    int effect;
    std::vector<Heard> want;
  };
  std::vector<Heard> water;  // 238, 241, ..., 337 Hz: 34 tones of 5493 us, back to back
  for (int k = 0; k < 34; ++k) water.push_back({238u + 3u * k, 5493u * k, 5493});
  const Case cases[] = {
      {"1 hall of fame, <l8cl16cl4g>",
       1,
       {{131, 0, 218750}, {131, 250000, 109375}, {196, 375000, 437500}}},
      {"2 weight at the bottom: 74 Hz, 4 ticks", 2, {{74, 0, 219702}}},
      {"3 water balloon", 3, water},
      {"6 level 1, l16<<ec>>", 6, {{82, 0, 109375}, {65, 125000, 109375}}},
      {"7 level 2, l32cdc", 7, {{262, 0, 54687}, {294, 62500, 54687}, {262, 125000, 54687}}},
      {"8 level 3, l32<g>g<g>", 8, {{196, 0, 54687}, {392, 62500, 54687}, {196, 125000, 54687}}},
      {"9 level 4, l16<<fa>>", 9, {{87, 0, 109375}, {110, 125000, 109375}}},
      {"10 level 5, msl32<<ccc>>mn, staccato",
       10,
       {{65, 0, 46875}, {65, 62500, 46875}, {65, 125000, 46875}}},
      {"11 level 6, l64cegec",
       11,
       {{262, 0, 27343},
        {330, 31250, 27343},
        {392, 62500, 27343},
        {330, 93750, 27343},
        {262, 125000, 27343}}},
      {"12 level 7, <l64gecgecgec>",
       12,
       {{196, 0, 27343},
        {165, 31250, 27343},
        {131, 62500, 27343},
        {196, 93750, 27343},
        {165, 125000, 27343},
        {131, 156250, 27343},
        {196, 187500, 27343},
        {165, 218750, 27343},
        {131, 250000, 27343}}},
      {"13 level 8, l8<<<g>>l32g>", 13, {{49, 0, 218750}, {196, 250000, 54687}}},
      {"14 level 9, l32e<e<e<e>>>",
       14,
       {{330, 0, 54687}, {165, 62500, 54687}, {82, 125000, 54687}, {41, 187500, 54687}}},
  };
  setNoise(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host_.soundRecorder()->changes.clear();
    const std::uint64_t before = host_.clock().nowMicros();
    playSound(c.effect);
    // Background: the game goes on while the effect sounds.
    EXPECT_EQ(host_.clock().nowMicros(), before);
    EXPECT_EQ(heard(), c.want);
  }
}

// The bomb's 400 tones come from the generator, frequency before length in each: the
// first 200 within 37..i + 537 Hz, the last 200 within 37..1037 - 5i, the very last at
// 37 Hz (random x 0 + 37); each lasts random/20 of a tick. Equal neighbours are heard as one
// tone and a length of 0 is not heard.
TEST_F(SoundTest, BombNoiseDrawsFrequencyThenLength) {
  host::basic::RandomSource same;  // the run time's generator, unseeded, from its start
  std::vector<Heard> want;
  std::uint64_t at = 0;
  auto add = [&](int hz, float ticks) {
    const std::uint64_t length = host::microsForTicks(ticks);
    if (length == 0) return;
    if (!want.empty() && want.back().hz == std::uint32_t(hz))
      want.back().length += length;
    else
      want.push_back({std::uint32_t(hz), at, length});
    at += length;
  };
  for (int i = 1; i <= 200; ++i) {
    const int hz = host::basic::nearest(same.next() * float(i + 500) + 37.0f);
    EXPECT_LE(hz, i + 537);
    add(hz, same.next() / 20.0f);
  }
  for (int i = 1; i <= 200; ++i) {
    const int hz = host::basic::nearest(same.next() * float(1000 - 5 * i) + 37.0f);
    EXPECT_GE(hz, 37);
    add(hz, same.next() / 20.0f);
  }
  setNoise(true);
  playSound(5);
  const std::vector<Heard> got = heard();
  EXPECT_EQ(got, want);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back().hz, 37u);
  // 400 tones of at most 1/20 tick: 20 ticks, 1098508 us, at the most.
  EXPECT_LE(at, 1098508u);
}

TEST_F(SoundTest, NoiseOffPlaysNothingAndDrawsNoRandomNumber) {
  EXPECT_FALSE(noiseOn());
  for (int effect = 0; effect <= 15; ++effect) playSound(effect);
  EXPECT_TRUE(heard().empty());
  host::basic::RandomSource same;
  EXPECT_EQ(rt().rnd(), same.next());
}

TEST_F(SoundTest, NoiseSwitchedOnMidwayMakesTheNextEffectHeard) {
  playSound(2);
  toggleNoise();
  EXPECT_TRUE(noiseOn());
  playSound(2);
  EXPECT_EQ(heard(), (std::vector<Heard>{{74, 0, 219702}}));
  toggleNoise();
  playSound(2);
  EXPECT_EQ(heard().size(), 1u);
}

TEST_F(SoundTest, UnusedNumbersPlayNothing) {
  setNoise(true);
  for (int effect : {0, 4, 15, -1}) playSound(effect);
  EXPECT_TRUE(heard().empty());
}

}  // namespace
}  // namespace tumbleon
