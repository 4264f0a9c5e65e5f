#include "host/basic/music.h"

#include "host/basic/tests/fixture.h"

namespace host::basic {
namespace {

class MusicTest : public BasicTest {
 protected:
  Music& music() { return rt().music(); }
};

TEST_F(MusicTest, PlayStringsOfTheEffects) {
  struct Case {
    const char* name;
    const char* commands;
    std::vector<Heard> want;
  };
  // A whole note lasts 2 s: L8 250000 us, L16 125000, L32 62500, L64 31250. Normal notes
  // sound 7/8 of that (218750, 109375, 54687, 27343) and rest for the remainder; staccato
  // 3/4 (L32: 46875 and 15625). Octave 4's A is 440 Hz: C3 = 440 x 2^(-1 - 9/12) = 130.8
  // -> 131, G3 = 440 x 2^(-1 - 2/12) = 196.0 -> 196, C2 = 65.4 -> 65, C4 = 261.6 -> 262,
  // D4 = 293.7 -> 294, E4 = 329.6 -> 330, E2 = 82.4 -> 82.
  const Case cases[] = {
      {"hall of fame",
       "<l8cl16cl4g>",
       {{131, 0, 218750}, {131, 250000, 109375}, {196, 375000, 437500}}},
      {"level 2 rows", "l32cdc", {{262, 0, 54687}, {294, 62500, 54687}, {262, 125000, 54687}}},
      {"level 5 rows, staccato",
       "msl32<<ccc>>mn",
       {{65, 0, 46875}, {65, 62500, 46875}, {65, 125000, 46875}}},
      {"level 1 rows", "l16<<ec>>", {{82, 0, 109375}, {65, 125000, 109375}}},
      {"upper case and blanks", "L64 E", {{330, 0, 27343}}},
  };
  music().play("MB");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host_.soundRecorder()->changes.clear();
    const std::uint64_t before = host_.clock().nowMicros();
    music().play(c.commands);
    // Background mode: play returns at once, the notes sound while the program goes on.
    EXPECT_EQ(host_.clock().nowMicros(), before);
    EXPECT_EQ(heard(), c.want);
    // Every string returns to the octave it started in and leaves normal articulation.
    EXPECT_EQ(music().octave(), 4);
  }
}

TEST_F(MusicTest, ForegroundWaitsAndBackgroundModeStays) {
  EXPECT_FALSE(music().background());
  const std::uint64_t before = host_.clock().nowMicros();
  music().play("l4c");  // 500000 us, waited for
  EXPECT_GE(host_.clock().nowMicros() - before, 500000u);
  music().play("MB");
  EXPECT_TRUE(music().background());
  music().play("l4c");
  EXPECT_TRUE(music().background());
  music().play("MF");
  EXPECT_FALSE(music().background());
}

TEST_F(MusicTest, OctavesStopAtTheirEnds) {
  music().play("MB<<<<<<<<");
  EXPECT_EQ(music().octave(), 0);
  music().play(">>>>>>>>>>");
  EXPECT_EQ(music().octave(), 6);
}

TEST_F(MusicTest, BadCommandsAreRunTimeErrors) {
  for (const char* bad : {"x", "l0", "l65", "l", "mz", "o4", "c#"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(raisedBy([&] { music().play(bad); }), ErrorCode::kIllegalFunctionCall);
  }
}

TEST_F(MusicTest, SoundTonesLastTheirTicks) {
  music().play("MB");
  struct Case {
    const char* name;
    int hz;
    float ticks;
    std::uint64_t micros;
  };
  // A tick is 65536 / 1193182 s = 54925.4 us: 4 ticks 219701.6 -> 219702 us, 0.1 tick
  // 5492.5 -> 5493 us.
  const Case cases[] = {
      {"weight at the bottom", 74, 4.0f, 219702},
      {"water balloon", 238, 0.1f, 5493},
      {"lowest", 37, 1.0f, 54925},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host_.soundRecorder()->changes.clear();
    music().sound(c.hz, c.ticks);
    EXPECT_EQ(heard(), (std::vector<Heard>{{std::uint32_t(c.hz), 0, c.micros}}));
  }
  // The water balloon's run, 238, 241, ..., 337 Hz: 34 tones one after another.
  host_.soundRecorder()->changes.clear();
  for (int hz = 238; hz <= 337; hz += 3) music().sound(hz, 0.1f);
  const std::vector<Heard> run = heard();
  ASSERT_EQ(run.size(), 34u);
  EXPECT_EQ(run.back().hz, 337u);
  EXPECT_EQ(run.back().offset, 33u * 5493);
  // Nothing for a length of 0; frequencies outside 37..32767 are errors.
  host_.soundRecorder()->changes.clear();
  music().sound(500, 0.0f);
  host_.waitForQueuedTones();
  EXPECT_TRUE(tones().empty());
  EXPECT_EQ(raisedBy([&] { music().sound(36, 1.0f); }), ErrorCode::kIllegalFunctionCall);
  EXPECT_EQ(raisedBy([&] { music().sound(32768, 1.0f); }), ErrorCode::kIllegalFunctionCall);
}

TEST_F(MusicTest, BeepIsAQuarterSecondAndWaitedFor) {
  music().play("MB");
  const std::uint64_t before = host_.clock().nowMicros();
  music().beep();
  EXPECT_GE(host_.clock().nowMicros() - before, 250000u);
  EXPECT_EQ(heard(), (std::vector<Heard>{{800, 0, 250000}}));
}

}  // namespace
}  // namespace host::basic
