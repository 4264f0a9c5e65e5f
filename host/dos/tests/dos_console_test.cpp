#include "host/dos/dos_console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/host.h"
#include "host/core/script.h"

namespace host {
namespace {

class DosConsoleTest : public ::testing::Test {
 protected:
  void script(const std::string& text) {
    std::string error;
    ASSERT_TRUE(h.script().parse(text, &error)) << error;
  }

  Host h{HostOptions::forTests()};
  DosConsole& console = dosConsole();
};

TEST_F(DosConsoleTest, ExtendedKeysArriveAsZeroAndThenTheirScanCode) {
  struct Case {
    const char* keys;  // one script line
    std::vector<int> characters;
  };
  const Case cases[] = {
      {"type y", {'y'}},
      {"type Y", {'Y'}},
      {"key Esc", {27}},
      {"key Enter", {13}},
      {"key Up", {0, 0x48}},
      {"key Down Left Right", {0, 0x50, 0, 0x4B, 0, 0x4D}},
      {"key Alt+X", {0, 0x2D}},
      {"key Alt+N", {0, 0x31}},
      {"key Shift+F6", {0, 0x59}},  // F6 is 40h; Shift-F1..F10 are 54h-5Dh, so 54h + 5
      {"key Alt+2", {0, 0x79}},     // Alt-1..Alt-0 are 78h-81h
      {"key Alt+F7", {0, 0x6E}},    // Alt-F1 is 68h, + 6
      // Keypad 8 without Num Lock is Up, with it the digit.
      {"key KP8", {0, 0x48}},
      {"locks NumLock\nkey KP8", {'8'}},
      // Ctrl-C is an ordinary character here.
      {"key Ctrl+C", {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Host fresh{HostOptions::forTests()};
    std::string error;
    ASSERT_TRUE(fresh.script().parse(c.keys, &error)) << error;
    DosConsole& con = dosConsole();
    std::vector<int> got;
    fresh.waitTicks(5);
    while (con.inputStatus() == 0xFF) got.push_back(con.readCharNoEcho());
    EXPECT_EQ(got, c.characters);
  }
}

TEST_F(DosConsoleTest, StatusTellsWithoutTakingAndCountsTheOwedScanCode) {
  EXPECT_EQ(console.inputStatus(), 0x00);
  h.keyboard().storeKey(0x4800);  // Up
  EXPECT_EQ(console.inputStatus(), 0xFF);
  EXPECT_EQ(console.inputStatus(), 0xFF);
  EXPECT_EQ(console.readCharNoEcho(), 0);
  // The BIOS buffer is empty now, yet DOS still owes the scan code.
  EXPECT_FALSE(h.keyboard().hasKey());
  EXPECT_EQ(console.inputStatus(), 0xFF);
  EXPECT_EQ(console.readCharNoEchoChecked(), 0x48);
  EXPECT_EQ(console.inputStatus(), 0x00);
}

TEST_F(DosConsoleTest, CtrlCIsReadAsACharacterByBothReads) {
  script("key Ctrl+C Ctrl+C\ntype q");
  EXPECT_EQ(console.readCharNoEcho(), 3);
  EXPECT_EQ(console.readCharNoEchoChecked(), 3);  // the checked read does not end the program
  EXPECT_EQ(console.readCharNoEchoChecked(), 'q');
}

TEST_F(DosConsoleTest, ReadWaitsForTheKeyThroughThePump) {
  script("wait 40\ntype k");
  const std::uint32_t start = h.biosTicks();
  EXPECT_EQ(console.readCharNoEcho(), 'k');
  EXPECT_GE(h.biosTicks() - start, 40u);
}

// A polling loop (crossmere's main loop asks 0Bh on every pass) lets the clock run instead
// of spinning: two empty polls in one tick wait for the next tick.
TEST_F(DosConsoleTest, EmptyPollsWaitForTheNextTick) {
  const std::uint64_t start = h.clock().ticksSinceOrigin();
  for (int i = 0; i < 100; ++i) ASSERT_EQ(console.inputStatus(), 0x00);
  EXPECT_GE(h.clock().ticksSinceOrigin() - start, 49u);
}

TEST_F(DosConsoleTest, ReadEndsTheRunWhenTheScriptIsUsedUp) {
  script("type a");
  EXPECT_EQ(console.readCharNoEcho(), 'a');
  try {
    (void)console.readCharNoEcho();
    ADD_FAILURE() << "the read came back without a key";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code, kScriptExhaustedExit);
  }
}

}  // namespace
}  // namespace host
