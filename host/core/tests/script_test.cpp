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
  // Ctrl+S from tick 5: Ctrl down at 5, S down and up at 6, Ctrl up at 7.
  EXPECT_EQ(st[0].kind, Kind::KeyDown);
  EXPECT_EQ(st[0].key, Key::LeftCtrl);
  EXPECT_EQ(st[0].tick, 5u);
  EXPECT_EQ(st[1].key, Key::S);
  EXPECT_EQ(st[1].tick, 6u);
  EXPECT_EQ(st[2].kind, Kind::KeyUp);
  EXPECT_EQ(st[2].key, Key::S);
  EXPECT_EQ(st[3].kind, Kind::KeyUp);
  EXPECT_EQ(st[3].key, Key::LeftCtrl);
  EXPECT_EQ(st[3].tick, 7u);
  EXPECT_EQ(st[4].key, Key::F1);
  EXPECT_EQ(st[4].tick, 8u);
  EXPECT_EQ(st[6].kind, Kind::MouseMove);
  EXPECT_EQ(st[6].tick, 9u);
  EXPECT_EQ(st[7].kind, Kind::MouseMove);  // click with a position moves first
  EXPECT_EQ(st[7].x, 10);
  EXPECT_EQ(st[8].kind, Kind::MouseDown);
  EXPECT_EQ(st[8].tick, 10u);
  EXPECT_EQ(st[9].kind, Kind::MouseUp);
  EXPECT_EQ(st[9].tick, 11u);
  EXPECT_EQ(st[10].kind, Kind::Dump);
  EXPECT_EQ(st[10].tick, 12u);
  EXPECT_EQ(st[11].kind, Kind::Close);
  EXPECT_EQ(st[11].tick, 12u);
  EXPECT_EQ(s.endTick(), 12u);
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

TEST(ScriptParse, WindowHideAndShowTakeATickEach) {
  InputScript s;
  std::string error;
  ASSERT_TRUE(s.parse("window hide\nwait 3\nWINDOW Show\ndump back.png\n", &error)) << error;
  const auto& st = s.steps();
  ASSERT_EQ(st.size(), 3u);
  EXPECT_EQ(st[0].kind, Kind::Window);
  EXPECT_FALSE(st[0].shown);
  EXPECT_EQ(st[0].tick, 0u);
  // hide takes tick 0, the wait ticks 1 to 3: show at 4, and the dump right after it.
  EXPECT_EQ(st[1].kind, Kind::Window);
  EXPECT_TRUE(st[1].shown);
  EXPECT_EQ(st[1].tick, 4u);
  EXPECT_EQ(st[2].tick, 5u);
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
      {"window\n", "line 1: window needs hide or show"},
      {"window close\n", "line 1: window needs hide or show"},
  };
  for (const auto& c : cases) {
    InputScript s;
    std::string error;
    EXPECT_FALSE(s.parse(c.text, &error)) << c.text;
    EXPECT_EQ(error, c.message) << c.text;
    EXPECT_FALSE(s.loaded());
  }
}

// What a timer hook sees at one tick, as the window library samples it: the shift flags
// and how many key words are buffered by then.
struct TickView {
  std::uint8_t shift = 0;
  int keys = 0;
  friend bool operator==(const TickView&, const TickView&) = default;
};
void PrintTo(const TickView& v, std::ostream* os) {
  *os << "{shift " << int{v.shift} << ", keys " << v.keys << "}";
}

TEST(ScriptFeed, ChordModifiersAreHeldATickAroundTheKey) {
  constexpr std::uint8_t kLShift = kShiftLeft, kAlt = kShiftAlt;
  const struct {
    const char* name;
    const char* script;
    std::vector<TickView> ticks;  // what the hook sees at ticks 1, 2, 3, ...
  } cases[] = {
      // wait 2: Shift down at tick 2, Right at 3, Shift up at 4.
      {"Shift+Right",
       "wait 2\nkey Shift+Right\n",
       {{0, 0}, {kLShift, 0}, {kLShift, 1}, {0, 1}, {0, 1}}},
      // Alt down at 1, X at 2, Alt up at 3; then Shift down at 4, Tab at 5, Shift up at 6.
      {"two chords",
       "wait 1\nkey Alt+X Shift+Tab\n",
       {{kAlt, 0}, {kAlt, 1}, {0, 1}, {kLShift, 1}, {kLShift, 2}, {0, 2}, {0, 2}}},
      // A plain key takes its one tick (2); the chord after it starts at 3.
      {"plain then chord",
       "wait 2\nkey a Shift+b\n",
       {{0, 0}, {0, 1}, {kLShift, 1}, {kLShift, 2}, {0, 2}}},
      // Shift alone is pressed and released within tick 2: no hook sees it held.
      {"lone modifier", "wait 2\nkey Shift\n", {{0, 0}, {0, 0}, {0, 0}}},
      // Ctrl and Alt down at 1, X at 2 (Alt-X's word), both up at 3.
      {"two modifiers",
       "wait 1\nkey Ctrl+Alt+X\n",
       {{kShiftCtrl | kAlt, 0}, {kShiftCtrl | kAlt, 1}, {0, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Host h(HostOptions::forTests());
    std::string error;
    ASSERT_TRUE(h.script().parse(c.script, &error)) << error;
    std::vector<TickView> seen;
    (void)h.setTimerHook([&] {  // no hook was installed before
      seen.push_back({h.keyboard().shiftFlags(), h.keyboard().bufferedKeys()});
    });
    h.waitTicks(static_cast<std::uint32_t>(c.ticks.size()));
    EXPECT_EQ(seen, c.ticks);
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
