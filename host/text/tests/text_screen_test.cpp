#include "host/text/text_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

using Lines = std::vector<std::string>;

// A screen with a fake renderer and a clock that only moves when told.
struct Rig {
  VirtualClock clock;
  FakeRenderer fake;
  TextScreen screen{&clock};
  Rig() { screen.setRenderer(&fake); }

  void write(std::string_view text, std::uint8_t attribute) {
    // As a program writing through the BIOS: one cell at the cursor, then the cursor on.
    for (const char c : text) {
      const TextScreen::Cursor at = screen.cursor(0);
      screen.writeCharacterAndAttribute(0, static_cast<std::uint8_t>(c), attribute, 1);
      screen.setCursorPosition(0, at.row, static_cast<std::uint8_t>(at.column + 1));
    }
  }
  void teletype(std::string_view text) {
    for (const char c : text) screen.teletype(static_cast<std::uint8_t>(c));
  }
  Lines presented() {
    screen.present();
    Lines t = fake.transcript();
    fake.clearTranscript();
    return t;
  }
};

std::string spaces(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// A program's own scroll of the whole page: each row moved up word by word from the top, the
// last row filled with blanks.
void scrollByHand(TextScreen& s, int lines) {
  for (int at = 0; at < 2 * 80 * (25 - lines); at += 2)
    s.writeWord(0xB800, static_cast<std::uint16_t>(at),
                s.readWord(0xB800, static_cast<std::uint16_t>(at + 2 * 80 * lines)));
  for (int at = 2 * 80 * (25 - lines); at < 2 * 80 * 25; at += 2)
    s.writeWord(0xB800, static_cast<std::uint16_t>(at), 0x0720);
}

void putByHand(TextScreen& s, int row, std::string_view text, std::uint8_t attribute) {
  int at = 2 * 80 * row;
  for (const char c : text) {
    s.writeWord(0xB800, static_cast<std::uint16_t>(at),
                static_cast<std::uint16_t>(attribute << 8 | static_cast<std::uint8_t>(c)));
    at += 2;
  }
}

TEST(TextScreen, StartsAsDosLeavesIt) {
  Rig rig;
  const TextScreen::Cursor c = rig.screen.cursor(0);
  EXPECT_EQ(c.row, 1);
  EXPECT_EQ(c.column, 0);
  // The line above the cursor has the prompt's colour.
  rig.screen.setCursorPosition(0, 0, 0);
  EXPECT_EQ(rig.screen.readCharacterAndAttribute(0), 0x0720);
  const TextScreen::VideoMode m = rig.screen.videoMode();
  EXPECT_EQ(m.mode, 3);
  EXPECT_EQ(m.columns, 80);
  EXPECT_EQ(m.page, 0);
}

TEST(TextScreen, BiosDataAndAdapterAnswers) {
  Rig rig;
  TextScreen& s = rig.screen;
  EXPECT_EQ(s.readWord(0, 0x44A), 80);
  EXPECT_EQ(s.readWord(0, 0x44C), 0x1000);
  EXPECT_EQ(s.readWord(0, 0x463), 0x3D4);
  EXPECT_EQ(s.readByte(0, 0x465) & 0x20, 0x20);  // blink on
  EXPECT_EQ(s.readByte(0, 0x484), 24);
  EXPECT_EQ(s.readByte(0, 0x485), 16);
  EXPECT_EQ(s.readByte(0, 0x487) & 1, 0);  // cursor emulation on
  EXPECT_EQ(s.readByte(0x40, 0x84), 24);   // the same bytes through segment 40h

  const TextScreen::DisplayCombination dcc = s.displayCombination();
  EXPECT_EQ(dcc.function, 0x1A);
  EXPECT_EQ(dcc.active, 0x08);  // VGA, analog colour
  EXPECT_EQ(dcc.alternate, 0x00);
  EXPECT_LT(s.egaInformation().memory, 0x10);  // answers: not the 10h it was called with
  EXPECT_EQ(s.egaInformation().monochrome, 0);

  EXPECT_EQ(s.setCursorEmulation(1), 0x12);
  EXPECT_EQ(s.readByte(0, 0x487) & 1, 1);
  EXPECT_EQ(s.setCursorEmulation(0), 0x12);
  EXPECT_EQ(s.readByte(0, 0x487) & 1, 0);
  s.writeByte(0, 0x487, s.readByte(0, 0x487) | 1);  // programs set the bit themselves too
  EXPECT_EQ(s.readByte(0, 0x487) & 1, 1);

  // The tick count follows the clock.
  const std::uint32_t before = s.readWord(0, 0x46C) | s.readWord(0, 0x46E) << 16;
  EXPECT_EQ(before, rig.clock.biosTicks());
  rig.clock.advanceMicros(1000000);
  const std::uint32_t after = s.readWord(0, 0x46C) | s.readWord(0, 0x46E) << 16;
  EXPECT_EQ(after - before, 18u);
}

TEST(TextScreen, PortsLetProbesAndRetraceWaitsFinish) {
  TextScreen s;
  // Status port: display enable and vertical retrace change on every read.
  const std::uint8_t a = s.readPort(0x3DA), b = s.readPort(0x3DA);
  EXPECT_EQ((a ^ b) & 0x09, 0x09);
  // The colour CRT controller keeps what is written; no monochrome one answers.
  auto probe = [&](std::uint16_t index) {
    s.writePort(index, 0x0F);
    const std::uint8_t old = s.readPort(index + 1);
    s.writePort(index + 1, static_cast<std::uint8_t>(~old));
    const bool there = s.readPort(index + 1) == static_cast<std::uint8_t>(~old);
    s.writePort(index + 1, old);
    return there;
  };
  EXPECT_TRUE(probe(0x3D4));
  EXPECT_FALSE(probe(0x3B4));
}

TEST(TextScreen, ScreenMemoryIsTheCells) {
  Rig rig;
  TextScreen& s = rig.screen;
  s.writeWord(0xB800, 2 * (3 * 80 + 5), 0x1E41);
  EXPECT_EQ(s.cell(0, 3, 5), 0x1E41);
  s.setCursorPosition(0, 3, 5);
  EXPECT_EQ(s.readCharacterAndAttribute(0), 0x1E41);
  EXPECT_EQ(s.readByte(0xB000, 0x8000 + 2 * (3 * 80 + 5)), 'A');  // same address
  // Page 1 starts 1000h bytes on and is not shown until selected.
  s.writeByte(0xB800, 0x1000, 'P');
  EXPECT_EQ(rig.presented(), (Lines{"row 3: {07}     {1E}A", "cursor 3,5"}));
  s.selectPage(1);
  EXPECT_EQ(s.readWord(0, 0x44E), 0x1000);
  EXPECT_EQ(rig.presented(), (Lines{"row 0: {07}P", "row 3: ", "cursor 0,0"}));
}

TEST(TextScreen, WritesWithACount) {
  Rig rig;
  TextScreen& s = rig.screen;
  s.setCursorPosition(0, 2, 77);
  s.writeCharacterAndAttribute(0, '*', 0x4F, 5);  // runs on into the next row, as on the PC
  s.setCursorPosition(0, 4, 0);
  s.writeCharacterAndAttribute(0, 'x', 0x1F, 3);
  s.writeCharacter(0, 'y', 2);  // keeps the attributes
  EXPECT_EQ(s.cursor(0).column, 0);
  EXPECT_EQ(rig.presented(), (Lines{"row 2: {07}" + spaces(77) + "{4F}***", "row 3: {4F}**",
                                    "row 4: {1F}yyx", "cursor 4,0"}));
}

TEST(TextScreen, TeletypeWrapsAtColumn80AndHandlesControls) {
  Rig rig;
  TextScreen& s = rig.screen;
  s.setCursorPosition(0, 1, 75);
  rig.teletype("ABCDEFGHIJ");
  EXPECT_EQ(s.cursor(0).row, 2);
  EXPECT_EQ(s.cursor(0).column, 5);
  rig.teletype("\b\bxy\rZ\n");
  EXPECT_EQ(s.cursor(0).row, 3);
  EXPECT_EQ(s.cursor(0).column, 1);
  rig.teletype("\b\b\bq\a");  // BS stops at column 0; BEL writes nothing
  EXPECT_EQ(rig.fake.transcript(), (Lines{"row 1: {07}" + spaces(75) + "ABCDE", "row 2: {07}ZGHxy",
                                          "row 3: {07}q", "cursor 3,1", "bell"}));
}

TEST(TextScreen, TeletypeScrollsThePageAtTheBottom) {
  Rig rig;
  TextScreen& s = rig.screen;
  s.setCursorPosition(0, 0, 0);
  rig.write("top", 0x2F);
  s.setCursorPosition(0, 24, 0);
  rig.write("last", 0x0E);
  s.writeCharacterAndAttribute(0, ' ', 0x1F, 1);  // the cell under the cursor: 1Fh
  rig.teletype("\n");
  EXPECT_EQ(s.cursor(0).row, 24);
  EXPECT_EQ(s.cursor(0).column, 4);
  // The renderer sees the screen before the scroll, then the scroll, then only the new row.
  EXPECT_EQ(rig.presented(), (Lines{"row 0: {2F}top", "row 24: {0E}last{1F} ", "cursor 24,4",
                                    "scroll 1", "row 24: {1F}" + spaces(80)}));
  EXPECT_EQ(rig.fake.rowText(23), "{0E}last{1F} ");
  EXPECT_EQ(rig.fake.rowText(0), "");
}

TEST(TextScreen, ScrollFunctions) {
  Rig rig;
  TextScreen& s = rig.screen;
  for (int row = 0; row < 25; ++row) {  // "aaaa" on row 0 ... "yyyy" on row 24
    s.setCursorPosition(0, static_cast<std::uint8_t>(row), 0);
    rig.write(std::string(4, static_cast<char>('a' + row)), 0x07);
  }
  s.setCursorShape(0x20, 0);
  rig.presented();

  s.scrollUp(2, 0x1E, 0, 0, 24, 79);  // the whole screen: a scroll for the renderer
  EXPECT_EQ(rig.presented(),
            (Lines{"scroll 2", "row 23: {1E}" + spaces(80), "row 24: {1E}" + spaces(80)}));
  EXPECT_EQ(rig.fake.rowText(0), "{07}cccc");

  s.scrollUp(1, 0x70, 1, 2, 3, 200);  // a window, clipped to the screen: only cells change
  EXPECT_EQ(rig.presented(),
            (Lines{"row 1: {07}ddee", "row 2: {07}eeff", "row 3: {07}ff{70}" + spaces(78)}));

  s.scrollDown(1, 0x17, 20, 0, 22, 1);
  EXPECT_EQ(rig.presented(),
            (Lines{"row 20: {17}  {07}ww", "row 21: {07}wwxx", "row 22: {07}xxyy"}));

  s.scrollUp(0, 0x07, 10, 0, 11, 79);  // 0 lines blanks the window
  EXPECT_EQ(rig.presented(), (Lines{"row 10: ", "row 11: "}));
  s.scrollUp(9, 0x07, 10, 0, 11, 79);  // so do more lines than the window has
  EXPECT_TRUE(rig.presented().empty());
}

TEST(TextScreen, AScrollMadeInScreenMemoryIsRecognised) {
  Rig rig;
  TextScreen& s = rig.screen;
  s.setCursorShape(0x20, 0);
  for (int row = 1; row < 25; ++row) putByHand(s, row, "line " + std::to_string(row), 0x0E);
  rig.presented();
  scrollByHand(s, 1);
  putByHand(s, 24, "line 25", 0x1F);
  scrollByHand(s, 2);  // a second scroll before anything is shown: each one is seen
  putByHand(s, 24, "line 28", 0x1F);
  EXPECT_EQ(rig.presented(),
            (Lines{"scroll 1", "row 24: {1F}line 25", "scroll 2", "row 24: {1F}line 28"}));
  EXPECT_EQ(rig.fake.rowText(0), "{0E}line 3");
  EXPECT_EQ(rig.fake.rowText(22), "{1F}line 25");

  // Rows that only look alike do not count as a scroll.
  Rig other;
  other.screen.setCursorShape(0x20, 0);
  other.presented();
  putByHand(other.screen, 2, "text", 0x07);
  putByHand(other.screen, 0, "x", 0x07);  // a write on the top row shows what came before
  EXPECT_EQ(other.presented(), (Lines{"row 2: {07}text", "row 0: {07}x"}));
}

TEST(TextScreen, CursorShapeAndVisibility) {
  Rig rig;
  TextScreen& s = rig.screen;
  rig.presented();
  struct Case {
    std::uint8_t start, end;
    bool visible;
  };
  const Case cases[] = {{6, 7, true},  {0x20, 7, false}, {20, 0, false},
                        {0, 15, true}, {13, 14, true},   {0x26, 0x07, false}};
  for (const Case& c : cases) {
    s.setCursorShape(c.start, c.end);
    EXPECT_EQ(s.view().cursorVisible, c.visible) << int(c.start) << "," << int(c.end);
    EXPECT_EQ(s.cursor(0).startLine, c.start);
    EXPECT_EQ(s.cursor(0).endLine, c.end);
  }
  s.setCursorShape(0x14, 0);
  EXPECT_EQ(rig.presented(), (Lines{"cursor hidden"}));
  s.setCursorShape(6, 7);
  s.setCursorPosition(0, 30, 0);  // outside the screen: no cursor either
  EXPECT_EQ(rig.presented(), (Lines{}));
  s.setCursorPosition(0, 5, 9);
  EXPECT_EQ(rig.presented(), (Lines{"cursor 5,9"}));
}

TEST(TextScreen, PresentsArePacedByTheClock) {
  Rig rig;
  rig.write("a", 0x07);
  EXPECT_EQ(rig.fake.presents(), 0);  // only when asked, or once the interval has passed
  rig.clock.advanceMicros(TextScreen::kPresentIntervalMicros);
  rig.write("b", 0x07);
  EXPECT_EQ(rig.fake.presents(), 1);
  rig.write("c", 0x07);
  EXPECT_EQ(rig.fake.presents(), 1);
  rig.screen.finish();
  EXPECT_TRUE(rig.fake.finished());
  EXPECT_EQ(rig.fake.rowText(1), "{07}abc");
}

}  // namespace
}  // namespace host
