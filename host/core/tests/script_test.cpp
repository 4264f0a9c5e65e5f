#include "host/core/script.h"

#include <gtest/gtest.h>

#include "host/core/host.h"

namespace host {
namespace {

using Kind = ScriptStep::Kind;

TEST(ScriptParse, StepsAreStampedInTicks) {
  InputScript s;
  std::string error;
  ASSERT_TRUE(
      s.parse("# comment\n\nwait 5\nkey Ctrl+S F1\nmove 3 4\nclick left 10 20\n"
              "dump a.png\nclose\n",
              &error))
      << error;
  const auto& st = s.steps();
  ASSERT_EQ(st.size(), 12u);
  // Ctrl+S at tick 5: both down, then released in reverse order.
  EXPECT_EQ(st[0].kind, Kind::KeyDown);
  EXPECT_EQ(st[0].key, Key::LeftCtrl);
  EXPECT_EQ(st[1].key, Key::S);
  EXPECT_EQ(st[2].kind, Kind::KeyUp);
  EXPECT_EQ(st[2].key, Key::S);
  EXPECT_EQ(st[3].key, Key::LeftCtrl);
  EXPECT_EQ(st[3].tick, 5u);
  EXPECT_EQ(st[4].key, Key::F1);
  EXPECT_EQ(st[4].tick, 6u);
  EXPECT_EQ(st[6].kind, Kind::MouseMove);
  EXPECT_EQ(st[6].tick, 7u);
  EXPECT_EQ(st[7].kind, Kind::MouseMove);  // click with a position moves first
  EXPECT_EQ(st[7].x, 10);
  EXPECT_EQ(st[8].kind, Kind::MouseDown);
  EXPECT_EQ(st[8].tick, 8u);
  EXPECT_EQ(st[9].kind, Kind::MouseUp);
  EXPECT_EQ(st[9].tick, 9u);
  EXPECT_EQ(st[10].kind, Kind::Dump);
  EXPECT_EQ(st[10].tick, 10u);
  EXPECT_EQ(st[11].kind, Kind::Close);
  EXPECT_EQ(st[11].tick, 10u);
  EXPECT_EQ(s.endTick(), 10u);
}

TEST(ScriptParse, TypeUsesShiftWhereTheUsLayoutNeedsIt) {
  InputScript s;
  std::string error;
  ASSERT_TRUE(s.parse("type a B!\n", &error)) << error;
  const auto& st = s.steps();
  // a: down, up; space: down, up; B: shift, down, up, shift up; !: the same around '1'.
  ASSERT_EQ(st.size(), 12u);
  EXPECT_EQ(st[0].key, Key::A);
  EXPECT_EQ(st[2].key, Key::Space);
  EXPECT_EQ(st[4].key, Key::LeftShift);
  EXPECT_EQ(st[5].key, Key::B);
  EXPECT_EQ(st[9].key, Key::Digit1);
  EXPECT_EQ(st[11].tick, 3u);
}

// The lock states change the words of the keys that follow, and take no tick themselves.
TEST(ScriptFeed, LocksSetTheLockStatesForTheKeysThatFollow) {
  Host h(HostOptions::forTests());
  std::string error;
  ASSERT_TRUE(
      h.script().parse("locks NumLock CapsLock\nkey KP4 a\nlocks none\nkey KP4 a\n"
                       "locks scrolllock\n",
                       &error))
      << error;
  EXPECT_EQ(h.script().endTick(), 4u);
  const std::uint16_t expected[] = {
      0x4B34,  // keypad 4 under NumLock: the digit '4' with its scan code 4Bh
      0x1E41,  // CapsLock: 'A'
      0x4B00,  // NumLock off: Left, ASCII 0
      0x1E61,  // 'a'
  };
  for (std::uint16_t word : expected) EXPECT_EQ(h.readKey(), word);
  h.waitTicks(2);
  EXPECT_EQ(h.shiftFlags(), kShiftScrollLock);

  for (const char* bad : {"locks\n", "locks NumLock Shift\n", "locks none CapsLock\n"}) {
    InputScript s;
    EXPECT_FALSE(s.parse(bad, &error)) << bad;
    EXPECT_EQ(error, "line 1: locks takes NumLock, CapsLock and ScrollLock, or none") << bad;
  }
}

TEST(ScriptParse, ErrorsNameTheLine) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"wait x\n", "line 1: wait needs a number of ticks"},
      {"key\n", "line 1: key needs at least one key name"},
      {"wait 1\nkey Ctrl+Nope\n", "line 2: unknown key \"Nope\""},
      {"move 1\n", "line 1: move needs x and y"},
      {"click sideways\n", "line 1: click needs left, right or middle"},
      {"dump\n", "line 1: dump needs one file name"},
      {"jump 3\n", "line 1: unknown command \"jump\""},
  };
  for (const auto& c : cases) {
    InputScript s;
    std::string error;
    EXPECT_FALSE(s.parse(c.text, &error)) << c.text;
    EXPECT_EQ(error, c.message) << c.text;
    EXPECT_FALSE(s.loaded());
  }
}

TEST(ScriptFeed, HeldKeyRepeatsLikeTheKeyboard) {
  Host h(HostOptions::forTests());
  std::string error;
  // 19 ticks is just over a second: one key, then repeats after 500 ms every 91.7 ms.
  ASSERT_TRUE(h.script().parse("press x\nwait 19\nrelease x\n", &error)) << error;
  h.waitTicks(25);
  EXPECT_EQ(h.keyboard().bufferedKeys(), 8);
}

}  // namespace
}  // namespace host
