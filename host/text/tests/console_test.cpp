/*
 * Drives a TextConsole fitted with a recording renderer, a fixed string of key bytes and a virtual
 * clock, so no terminal is needed. A test writes through the DOS calls or the screen, reads keys
 * back and compares the renderer's transcript: rows with their attributes in braces, the cursor,
 * the bell and the finish.
 */
#include "host/text/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

using Lines = std::vector<std::string>;

struct Rig {
  // Not owned: the console holds the renderer, so this pointer is good only while `console` lives.
  FakeRenderer* fake;
  std::unique_ptr<TextConsole> console;
  explicit Rig(std::string_view keys) {
    auto renderer = std::make_unique<FakeRenderer>();
    fake = renderer.get();
    console =
        std::make_unique<TextConsole>(std::move(renderer), std::make_unique<ByteKeySource>(keys),
                                      std::make_unique<VirtualClock>());
  }
  void dos(std::string_view text) { console->dosWriteStandardOutput(text.data(), text.size()); }
};

TEST(TextConsole, KeyReadsShowTheScreenFirst) {
  Rig rig("y");
  rig.dos("Overwrite? ");
  EXPECT_EQ(rig.fake->presents(), 0);
  EXPECT_EQ(rig.console->readKey(), (KeyRead{false, 0x1579}));
  EXPECT_EQ(rig.fake->inputWaits(), 1);
  // The prompt is 11 characters, which puts the cursor at column 11; the row's text drops the
  // trailing default blank.
  EXPECT_EQ(rig.fake->transcript(), (Lines{"row 1: {07}Overwrite?", "cursor 1,11"}));
  EXPECT_TRUE(rig.console->readKey().endOfInput);
}

TEST(TextConsole, PeekDoesNotTakeTheKey) {
  Rig rig("ab");
  EXPECT_EQ(rig.console->peekKey(), (KeyRead{false, 0x1E61}));
  EXPECT_EQ(rig.console->peekKey(), (KeyRead{false, 0x1E61}));
  EXPECT_EQ(rig.console->readKey(), (KeyRead{false, 0x1E61}));
  EXPECT_EQ(rig.console->readKey(), (KeyRead{false, 0x3062}));
  EXPECT_EQ(rig.console->peekKey(), (KeyRead{true, 0}));  // the end counts as arrived
  EXPECT_TRUE(rig.console->readKey().endOfInput);
}

TEST(TextConsole, KeysAsBytesGiveZeroThenTheScanCode) {
  Rig rig("\x1b[Ax\x1bOP\r");
  // An optional that holds 0 does not end the loop below, so the zero before a scan code is
  // collected; only the empty optional at the end of input stops it.
  std::vector<int> bytes;
  while (const auto b = rig.console->readKeyByte()) bytes.push_back(*b);
  EXPECT_EQ(bytes, (std::vector<int>{0, 0x48, 'x', 0, 0x3B, '\r'}));
}

TEST(TextConsole, DosOutputGoesThroughTheTeletype) {
  Rig rig("");
  // Colours 20 cells first: "Hi", 6 blanks up to the tab stop, "X" and 11 blanks make up the 20
  // expected in row 1.
  rig.console->screen().writeCharacterAndAttribute(0, ' ', 0x1F, 20);
  const std::string text = "Hi\tX\r\n\x1b[1m\a";
  EXPECT_EQ(rig.console->dosWriteStandardOutput(text.data(), text.size()), text.size());
  // The teletype keeps the cells' colours; the tab goes to column 8; ESC is only a glyph.
  EXPECT_EQ(rig.fake->transcript(),
            (Lines{"row 1: {1F}Hi      X           ", "row 2: {07}←[1m", "cursor 2,4", "bell"}));
  rig.console->dosDisplayOutput('!');
  rig.console->finish();
  rig.console->finish();
  EXPECT_EQ(rig.fake->transcript().back(), "finish");
  EXPECT_EQ(rig.fake->rowText(2), "{07}←[1m!");
}

TEST(TextConsole, IsTheCurrentOneWhileItLives) {
  EXPECT_EQ(TextConsole::currentOrNull(), nullptr);
  {
    Rig outer("");
    EXPECT_EQ(&TextConsole::current(), outer.console.get());
    {
      Rig inner("");
      EXPECT_EQ(&TextConsole::current(), inner.console.get());
    }
    // The end of the inner console brings back the outer one, not null.
    EXPECT_EQ(&TextConsole::current(), outer.console.get());
  }
  EXPECT_EQ(TextConsole::currentOrNull(), nullptr);
}

}  // namespace
}  // namespace host
