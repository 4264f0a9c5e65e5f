#include "host/text/video_bios.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/core/host.h"
#include "host/fonts/fonts.h"

namespace host {
namespace {

class VideoBiosTest : public ::testing::Test {
 protected:
  Host h{HostOptions::forTests()};
  TextScreen& bios() { return videoBios(); }
  VideoRegisters call(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
                      std::uint16_t dx = 0, const std::uint8_t* data = nullptr) {
    VideoRegisters r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    r.data = data;
    bios().interrupt10(r);
    return r;
  }
  std::uint16_t crtcWord(int high) {
    return static_cast<std::uint16_t>(h.vga().crtcRegister(high) << 8 |
                                      h.vga().crtcRegister(high + 1));
  }
  // The text of a row of the window's frame, read back glyph by glyph with the font.
  std::string frameRow(int row, int columns) {
    const Frame& f = h.renderCurrentFrame();
    const int cellWidth = f.width / columns;
    const int dot = cellWidth >= 16 ? 2 : 1;
    const std::uint8_t* font = romFont(16);
    std::string out;
    for (int col = 0; col < columns; ++col) {
      // The printable glyphs leave their top line empty.
      const std::uint32_t background = f.at(col * cellWidth, row * 16);
      char found = '?';
      for (int ch = 0x20; ch < 0x7F && found == '?'; ++ch) {
        bool match = true;
        for (int line = 0; line < 16 && match; ++line)
          for (int x = 0; x < 8 && match; ++x) {
            const bool set = font[ch * 16 + line] & (0x80 >> x);
            const bool lit = f.at(col * cellWidth + x * dot, row * 16 + line) != background;
            match = set == lit;
          }
        if (match) found = static_cast<char>(ch);
      }
      out += found;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  }
};

TEST_F(VideoBiosTest, QueriesAnswerAsAVgaWithAColourDisplay) {
  struct Case {
    const char* name;
    std::uint16_t ax, bx;
    std::uint16_t wantAx, wantBx, wantCx;
  };
  const Case cases[] = {
      // 1Ah/00h: AL 1Ah (supported), BL 08h (VGA, analog colour), BH 0 (no second display).
      {"display combination", 0x1A00, 0, 0x1A1A, 0x0008, 0},
      // 12h/10h: BH 0 colour, BL 3 (256 KB); CH 0 features, CL 9 switches.
      {"EGA information", 0x1200, 0x0010, 0x1200, 0x0003, 0x0009},
      // 0Fh: AH 80 columns (50h), AL mode 3; BH page 0.
      {"current mode", 0x0F00, 0, 0x5003, 0x0000, 0},
      // 10h/1Ah: BL paging mode 0, BH colour page 0 -- changed from FFFFh: a VGA.
      {"colour page state", 0x101A, 0xFFFF, 0x101A, 0x0000, 0},
  };
  for (const Case& c : cases) {
    const VideoRegisters r = call(c.ax, c.bx);
    EXPECT_EQ(r.ax, c.wantAx) << c.name;
    EXPECT_EQ(r.bx, c.wantBx) << c.name;
    EXPECT_EQ(r.cx, c.wantCx) << c.name;
  }
}

TEST_F(VideoBiosTest, NoVgaIsReportedWhenNoScreenCanBeOpened) {
  h.headlessScreen()->setCanOpen(false);
  const VideoRegisters r = call(0x1A00);
  EXPECT_EQ(r.al(), 0x1A);
  EXPECT_EQ(r.bl(), 0x00);
}

TEST_F(VideoBiosTest, ColourCrtcAnswersTheProbesMonochromeDoesNot) {
  // The probe: index 0Fh, read the old value, write 66h, read it back, restore.
  auto probe = [&](std::uint16_t port) {
    bios().writePort(port, 0x0F);
    const std::uint8_t old = bios().readPort(port + 1);
    bios().writePort(port + 1, 0x66);
    const std::uint8_t back = bios().readPort(port + 1);
    bios().writePort(port + 1, old);
    return back == 0x66;
  };
  EXPECT_TRUE(probe(0x3D4));
  EXPECT_FALSE(probe(0x3B4));
  EXPECT_EQ(bios().readPort(0x3BA), 0xFF);
}

TEST_F(VideoBiosTest, RomFontPointerServesTheEightBySixteenFont) {
  const VideoRegisters r = call(0x1130, 0x0600);
  EXPECT_EQ(r.cx, 16);
  EXPECT_EQ(r.dl(), 24);  // rows less one
  const std::uint8_t* font = romFont(16);
  int wrong = 0;
  for (int i = 0; i < 4096; ++i)
    if (bios().readByte(r.es, static_cast<std::uint16_t>(r.bp + i)) != font[i]) ++wrong;
  EXPECT_EQ(wrong, 0);
  const VideoRegisters eight = call(0x1130, 0x0400);  // 8x8, second half: glyph 128 on
  EXPECT_EQ(eight.cx, 8);
  EXPECT_EQ(bios().readByte(eight.es, static_cast<std::uint16_t>(eight.bp + 3)),
            romFont(8)[128 * 8 + 3]);
}

TEST_F(VideoBiosTest, PaletteRegisterAndDacBlock) {
  call(0x1000, 0x3F05);  // palette register 5 := 3Fh
  EXPECT_EQ(h.vga().attributeRegister(5), 0x3F);
  const std::uint8_t triples[] = {1, 2, 3, 4, 5, 6};
  call(0x1012, 0x0020, 2, 0, triples);  // DAC 20h and 21h
  EXPECT_EQ(h.vga().dac(0x20), (Rgb6{1, 2, 3}));
  EXPECT_EQ(h.vga().dac(0x21), (Rgb6{4, 5, 6}));
}

TEST_F(VideoBiosTest, ModesAndCursorProgramTheDevice) {
  struct Case {
    const char* name;
    std::uint8_t mode;
    std::uint8_t row, column;
    std::uint16_t cursorAddress;
    std::uint8_t columns;
  };
  const Case cases[] = {
      {"mode 3: 5 x 80 + 10 = 410", 0x03, 5, 10, 410, 80},
      {"mode 1: 2 x 40 + 3 = 83", 0x01, 2, 3, 83, 40},
      {"mode 0: 24 x 40 + 39 = 999", 0x00, 24, 39, 999, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    call(c.mode);
    EXPECT_EQ(h.vga().mode(), c.mode);
    call(0x0200, 0, 0, static_cast<std::uint16_t>(c.row << 8 | c.column));
    EXPECT_EQ(crtcWord(0x0E), c.cursorAddress);
    EXPECT_EQ(call(0x0F00).ah(), c.columns);
  }
  // The CGA-style shape 6-7 becomes 13-14 on the 16-line cell (6 + 16 - 9 = 13).
  call(0x0100, 0, 0x0607);
  EXPECT_EQ(h.vga().crtcRegister(0x0A), 0x0D);
  EXPECT_EQ(h.vga().crtcRegister(0x0B), 0x0E);
  // Page 2 of mode 3 starts at 2 x 4096 bytes = 4096 characters.
  call(0x0003);
  call(0x0502);
  EXPECT_EQ(crtcWord(0x0C), 4096);
  call(0x0012);
  EXPECT_TRUE(h.vga().isGraphicsMode());
  EXPECT_EQ(call(0x0F00).al(), 0x12);
}

TEST_F(VideoBiosTest, ModeSetKeepsMemoryWithBitSeven) {
  call(0x0E41);  // teletype 'A' at 0,0
  call(0x0083);
  EXPECT_EQ(h.vga().textCell(0, 0) & 0xFF, 'A');
  call(0x0003);
  EXPECT_EQ(h.vga().textCell(0, 0), 0x0720);
}

TEST_F(VideoBiosTest, WhatTheCallsWriteIsWhatTheWindowShows) {
  const std::string hello = "Hello, world";
  call(0x0100, 0, 0x2000);  // the cursor off, so only glyphs are read
  call(0x1301, 0x001E, static_cast<std::uint16_t>(hello.size()), 0x0203,
       reinterpret_cast<const std::uint8_t*>(hello.data()));
  EXPECT_EQ(frameRow(2, 80), "   Hello, world");
  EXPECT_EQ(bios().cursor(0).column, 3 + hello.size());  // mode bit 0: the cursor moved on
  // Scroll up one line: row 2 moves to row 1.
  call(0x0601, 0x0700, 0x0000, 0x184F);
  EXPECT_EQ(frameRow(1, 80), "   Hello, world");
  EXPECT_EQ(frameRow(2, 80), "");
  // 40 columns: 09h writes three cells in the attribute, 16 dots each.
  call(0x0001);
  call(0x0100, 0, 0x2000);
  call(0x0200, 0, 0, 0x0001);
  call(0x0958, 0x004F, 3);
  EXPECT_EQ(frameRow(0, 40), " XXX");
  EXPECT_EQ(bios().cursor(0).column, 1);  // 09h leaves the cursor
}

}  // namespace
}  // namespace host
