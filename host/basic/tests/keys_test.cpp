#include "host/basic/keys.h"

#include "host/basic/tests/fixture.h"

namespace host::basic {
namespace {

TEST(KeyCode, IsFiveHundredTimesTheExtraCharactersPlusTheLast) {
  EXPECT_EQ(keyCode(""), 0);
  EXPECT_EQ(keyCode("a"), 97);
  // "\0" "-": 500 x (2 - 1) + 45 = 545.
  EXPECT_EQ(keyCode(std::string{'\0', '\x2D'}), 545);
  EXPECT_EQ(keyText(0x2D00), (std::string{'\0', '\x2D'}));
  EXPECT_EQ(keyText(0x1E61), "a");
  // The grey keys' E0h of the extended BIOS calls reads as the zero.
  EXPECT_EQ(keyCode(keyText(0x48E0)), 572);
}

class KeysTest : public BasicTest {};

TEST_F(KeysTest, KeysPolledGiveTumbleonsCodes) {
  struct Case {
    const char* name;
    std::vector<Key> chord;  // held in order, released in reverse
    std::uint8_t locks;
    int want;
  };
  const Case cases[] = {
      {"letter", {Key::J}, 0, 'j'},
      {"capital letter", {Key::LeftShift, Key::J}, 0, 'J'},
      {"Enter", {Key::Enter}, 0, 13},
      {"Esc", {Key::Esc}, 0, 27},
      {"space", {Key::Space}, 0, ' '},
      {"question mark", {Key::LeftShift, Key::Slash}, 0, '?'},
      // Ctrl-C is the character 3, accepted where Enter is.
      {"Ctrl-C", {Key::LeftCtrl, Key::C}, 0, 3},
      // Extended keys: 500 + scan code. X is scan 2Dh = 45; the arrows 48h, 4Bh, 4Dh, 50h.
      {"Alt-X", {Key::LeftAlt, Key::X}, 0, 545},
      {"Up", {Key::Up}, 0, 572},
      {"Left", {Key::Left}, 0, 575},
      {"Right", {Key::Right}, 0, 577},
      {"Down", {Key::Down}, 0, 580},
      // The keypad: digits with NumLock, the cursor keys' codes without.
      {"keypad 4 with NumLock", {Key::Kp4}, kShiftNumLock, '4'},
      {"keypad 4 without", {Key::Kp4}, 0, 575},
      {"keypad 8 with NumLock", {Key::Kp8}, kShiftNumLock, '8'},
      {"keypad 8 without", {Key::Kp8}, 0, 572},
      {"keypad 2 with NumLock", {Key::Kp2}, kShiftNumLock, '2'},
      {"keypad 2 without", {Key::Kp2}, 0, 580},
      {"keypad 6 with NumLock", {Key::Kp6}, kShiftNumLock, '6'},
      {"keypad 6 without", {Key::Kp6}, 0, 577},
      // Keypad 0 without NumLock is Ins, scan 52h = 82.
      {"keypad 0 with NumLock", {Key::Kp0}, kShiftNumLock, '0'},
      {"keypad 0 without", {Key::Kp0}, 0, 582},
      {"keypad minus", {Key::KpMinus}, 0, '-'},
      {"keypad plus", {Key::KpPlus}, 0, '+'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host_.keyboard().setLockStates(c.locks);
    const std::uint64_t now = host_.clock().nowMicros();
    for (Key k : c.chord) host_.keyboard().keyDown(k, now);
    for (auto k = c.chord.rbegin(); k != c.chord.rend(); ++k) host_.keyboard().keyUp(*k, now);
    EXPECT_EQ(rt().inkeyCode(), c.want);
    EXPECT_EQ(rt().inkeyCode(), 0);  // taken: the next poll finds nothing
  }
}

TEST_F(KeysTest, EmptyPollsWaitForTheClockInsteadOfSpinning) {
  const std::uint64_t start = host_.clock().ticksSinceOrigin();
  for (int i = 0; i < 100; ++i) EXPECT_EQ(rt().inkey(), "");
  // Two empty polls in one tick wait for the next: 100 polls pass about 50 ticks.
  EXPECT_GE(host_.clock().ticksSinceOrigin() - start, 45u);
  press(Key::A);
  EXPECT_EQ(rt().inkey(), "a");
}

TEST_F(KeysTest, TimerIsTicksSinceMidnightOverEighteenPointTwo) {
  // The virtual clock starts at 08:00: 28800 s x 1193182 / 65536 = 524347.56 -> tick
  // 524347, and 524347 / 18.2 = 28810.27 s.
  EXPECT_FLOAT_EQ(rt().timer(), 28810.274f);
  // One tick on: 524348 / 18.2.
  host_.virtualClock()->advanceMicros(60000);
  EXPECT_FLOAT_EQ(rt().timer(), 524348.0f / 18.2f);
}

TEST_F(KeysTest, TimerGoesBackToZeroAtMidnight) {
  // From 08:00 on by 57599 s is 23:59:59: 86399 x 1193182 / 65536 = 1573024.5 -> tick
  // 1573024, / 18.2 = 86429.9 s. Two seconds on it is 00:00:01: tick 18, 18 / 18.2 = 0.989 s.
  host_.virtualClock()->advanceMicros(57599ull * 1000000);
  EXPECT_FLOAT_EQ(rt().timer(), 1573024.0f / 18.2f);
  host_.virtualClock()->advanceMicros(2000000);
  EXPECT_FLOAT_EQ(rt().timer(), 18.0f / 18.2f);
}

}  // namespace
}  // namespace host::basic
