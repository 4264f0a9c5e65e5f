/*
 * Runs the drawing routines of the 16-colour planar screen against a simulated VGA and compares
 * pixels, registers and clock with values worked out in the tests. A typical test lays down a
 * plain or noisy background, calls a routine, and checks the pixels it should change as well as
 * those it should leave. Snapshots from screen() hold four planes of 38400 bytes one after
 * another, 80 bytes a row with the leftmost pixel in bit 7; a pixel's colour takes one bit from
 * each plane. The routines share the VGA's registers, so resting() checks that each leaves the
 * state the next one starts from.
 */
#include <algorithm>
#include <functional>

#include "word-tiles/tests/fixture.h"

namespace crossmere {
namespace {

using PlanarTest = CrossmereTest;

TEST_F(PlanarTest, GraphicsModeCopiesTheBiosFont) {
  EXPECT_EQ(vga().mode(), 0x12);
  // The ROM font has 16 bytes per character, one per pixel row, indexed by character code; later
  // tests look glyphs up as code * 16.
  EXPECT_EQ(std::memcmp(gFontTable.data(), host::romFont(16), gFontTable.size()), 0);
  EXPECT_EQ(detectVideo(), 4);
  enterTextMode();
  EXPECT_EQ(vga().mode(), 3);
}

struct CentringCase {
  const char* name;
  const char* text;
  int x;  // where the first character starts
};

TEST_F(PlanarTest, CentredTextStartsAt320LessFourPerCharacter) {
  const CentringCase cases[] = {
      {"one", "^A", 316},                        // 320 - 4 * 1
      {"twenty", "^ABCDEFGHIJKLMNOPQRST", 240},  // 320 - 4 * 20
      {"odd", "^CROSSMERE FOR PONDEROOS", 228},  // 23 characters: 320 - 92
      {"eighty",
       "^0123456789012345678901234567890123456789"
       "0123456789012345678901234567890123456789",
       0},  // 320 - 320
  };
  for (const CentringCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the 16 text rows, 100 to 115, so that the previous case's text cannot be counted in
    // this one.
    fillBytes(0, 100, 80, 116, 0);
    drawText(0, 100, c.text, 15, 80);
    // The leading "^" asks for centring and is not drawn, so it is left out of the length.
    const int length = static_cast<int>(std::strlen(c.text)) - 1;
    EXPECT_EQ(readText(c.x, 100, length, 15), std::string(c.text + 1));
    // Nothing left of the text or right of it.
    if (c.x > 0) {
      EXPECT_EQ(countColour(0, 100, c.x - 1, 115, 15), 0);
    }
    // Eighty characters reach from 0 to 639, which leaves no strip on either side to check.
    if (c.x + 8 * length < 640) {
      EXPECT_EQ(countColour(c.x + 8 * length, 100, 639, 115, 15), 0);
    }
  }
}

TEST_F(PlanarTest, LinesOfACentredTextShareTheirStart) {
  // 7 characters after the "^" (the "\n" counts): 0 + 4 * 10 - 4 * 7 = 12.
  drawText(0, 0, "^AB\nCDEF", 14, 10);
  EXPECT_EQ(readText(12, 0, 2, 14), "AB");
  // The newline goes down 16 rows and back to x = 12; the second line is not centred by its own
  // length.
  EXPECT_EQ(readText(12, 16, 4, 14), "CDEF");
}

TEST_F(PlanarTest, UnalignedTextIsAlignedTextShiftedOverAnUntouchedBackground) {
  // Covers each bit offset within a byte; shift 0 starts on byte column 25 and is the aligned
  // case.
  for (int shift = 0; shift < 8; ++shift) {
    SCOPED_TRACE(shift);
    fillNoise(static_cast<std::uint32_t>(shift));
    const std::vector<std::uint8_t> before = screen();
    // Rebuilds a pixel's colour from the snapshot taken before drawing. For x = 203 it reads byte
    // column 25, bit 7 - 3 = 4, in each plane and puts plane p's bit at position p of the colour.
    auto old = [&](int x, int y) {
      const std::size_t o = static_cast<std::size_t>(y * 80 + x / 8);
      int c = 0;
      for (int p = 0; p < 4; ++p)
        c |= ((before[static_cast<std::size_t>(p) * 38400 + o] >> (7 - x % 8)) & 1) << p;
      return c;
    };
    const int x0 = 200 + shift, y0 = 40;
    drawText(x0, y0, "Wq", 9, 0);
    EXPECT_TRUE(resting());
    const std::uint8_t* font = host::romFont(16);
    for (int y = y0 - 1; y <= y0 + 16; ++y)
      for (int x = x0 - 9; x < x0 + 25; ++x) {
        const int cell = (x - x0) / 8, r = y - y0;
        const bool inText = x >= x0 && x < x0 + 16 && r >= 0 && r < 16;
        // inText must be tested first: the loop runs to x0 + 24, where cell is 3 and would index
        // past the end of "Wq". Clear glyph bits expect the old pixel, because this text has no
        // background colour.
        const bool set = inText && (font[("Wq"[cell] & 0xFF) * 16 + r] & (0x80 >> ((x - x0) % 8)));
        ASSERT_EQ(pixel(x, y), set ? 9 : old(x, y)) << x << "," << y;
      }
  }
}

TEST_F(PlanarTest, NegativeXTakesTheByteBeforeAndTheBitWithin) {
  // x = -3: byte column -3 >> 3 = -1 (the last byte of the row above, offset y*80 - 1) at shift
  // -3 & 7 = 5; the glyph's pixels 3 to 7 land on pixels 0 to 4 of the row's first byte.
  drawGlyphUnaligned(-3, 20, 'M', 12);
  const std::uint8_t* m = host::romFont(16) + 'M' * 16;
  for (int r = 0; r < 16; ++r) {
    for (int px = 0; px < 5; ++px)
      EXPECT_EQ(pixel(px, 20 + r) == 12, (m[r] & (0x80 >> (px + 3))) != 0) << r << "," << px;
    // The glyph's pixels 0 to 2 go to pixels 5 to 7 of byte -1: 637 to 639 of the row above.
    for (int px = 0; px < 3; ++px)
      EXPECT_EQ(pixel(637 + px, 19 + r) == 12, (m[r] & (0x80 >> px)) != 0) << r << "," << px;
  }
}

TEST_F(PlanarTest, DrawingPastTheSegmentWrapsAtSixtyFourKilobytes) {
  // Row 820 starts at 65600, which wraps to 64: pixels 512 to 519 of row 0.
  fillBytes(0, 0, 80, 480, 0);
  drawGlyphAligned(0, 820, 0xDB, 5);  // the full block
  // Glyph rows 820 to 835 wrap to screen rows 0 to 15, and the full block sets all 8 pixels of
  // each.
  EXPECT_EQ(countColour(512, 0, 519, 15, 5), 8 * 16);
  fillRect(-700, 900, 1400, 905, 3);  // far off the screen: lands in the same 64 KiB
  drawLine(-1000, -1000, 2000, 3000, 2);
  drawText(-5000, 60000, "^far away", 1, 300);
  // The last three calls are judged by the register state they leave, not by where their pixels
  // land.
  EXPECT_TRUE(resting());
}

struct FillCase {
  const char* name;
  int x1, y1, x2, y2;            // as passed
  int left, top, right, bottom;  // the pixels filled, inclusive
};

TEST_F(PlanarTest, FillRectFillsExactlyItsPixelsAtAnyEdge) {
  // The x ranges exercise different byte layouts: 17 to 21 stays in byte 2, 13 to 18 touches bytes
  // 1 and 2, 3 to 77 has whole bytes 1 to 8 between two partial ones, and 8 to 31 is three whole
  // bytes.
  const FillCase cases[] = {
      {"inside one byte", 17, 10, 21, 12, 17, 10, 21, 12},
      {"one pixel", 100, 50, 100, 50, 100, 50, 100, 50},
      {"neighbour bytes", 13, 5, 18, 8, 13, 5, 18, 8},
      {"wide", 3, 30, 77, 34, 3, 30, 77, 34},
      {"whole bytes", 8, 60, 31, 61, 8, 60, 31, 61},
      {"corners swapped", 77, 34, 3, 30, 3, 30, 77, 34},
      {"x swapped only", 21, 10, 17, 12, 17, 10, 21, 12},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    fillBytes(0, 0, 80, 100, 0);
    fillRect(c.x1, c.y1, c.x2, c.y2, 13);
    EXPECT_TRUE(resting());
    // The scan takes in a margin around each rectangle, so a pixel filled outside it fails as
    // surely as a missing one.
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        const bool in = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
        ASSERT_EQ(pixel(x, y), in ? 13 : 0) << x << "," << y;
      }
  }
}

TEST_F(PlanarTest, FillBytesLeavesTheLastColumnAndRowOut) {
  // The x arguments are byte columns and the y arguments pixel rows, with both ends exclusive: 0
  // to 79 covers pixels 0 to 631, and 336 to 368 covers 32 rows.
  fillBytes(0, 320, 80, 380, 15);
  fillBytes(0, 336, 79, 368, 0);
  EXPECT_EQ(countColour(0, 336, 631, 367, 0), 632 * 32);
  EXPECT_EQ(countColour(632, 336, 639, 367, 15), 8 * 32);  // byte column 79 untouched
  EXPECT_EQ(countColour(0, 368, 639, 368, 15), 640);       // row 368 untouched
  EXPECT_EQ(countColour(0, 335, 639, 335, 15), 640);
}

struct LineCase {
  const char* name;
  int x1, y1, x2, y2;
  int pixels;  // 1 + max(|dx|, |dy|)
};

TEST_F(PlanarTest, LinesHaveOnePlusTheLongerDistanceInPixels) {
  const LineCase cases[] = {
      {"point", 50, 50, 50, 50, 1},
      {"horizontal", 10, 20, 60, 20, 51},
      {"horizontal leftwards", 60, 20, 10, 20, 51},
      {"vertical", 30, 5, 30, 45, 41},
      {"vertical upwards", 30, 45, 30, 5, 41},
      {"diagonal", 0, 0, 40, 40, 41},
      {"shallow", 5, 10, 105, 30, 101},
      {"steep leftwards", 90, 10, 80, 70, 61},
      {"shallow upwards", 105, 30, 5, 10, 101},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    fillBytes(0, 0, 80, 120, 0);
    drawLine(c.x1, c.y1, c.x2, c.y2, 11);
    EXPECT_TRUE(resting());
    // One pixel is set per step along the longer axis, so the total reveals both gaps and doubled
    // pixels. For "shallow", dx = 100 and dy = 20 give 101.
    EXPECT_EQ(countColour(0, 0, 200, 119, 11), c.pixels);
    EXPECT_EQ(pixel(c.x1, c.y1), 11);
    EXPECT_EQ(pixel(c.x2, c.y2), 11);
  }
}

TEST_F(PlanarTest, SetPixelColoursOnePixel) {
  fillNoise();
  std::vector<std::uint8_t> before = screen();
  setPixel(333, 222, 6);
  EXPECT_EQ(pixel(333, 222), 6);
  std::vector<std::uint8_t> after = screen();
  int changedBytes = 0;
  // A plane whose bit already matched colour 6 shows no change, so the count may be below four on
  // this noisy background.
  for (std::size_t i = 0; i < before.size(); ++i) changedBytes += before[i] != after[i];
  EXPECT_LE(changedBytes, 4);  // one byte in each plane at most
}

TEST_F(PlanarTest, SaveAndRestorePutBackTheRectangleBitForBit) {
  fillNoise();
  const std::vector<std::uint8_t> before = screen();
  // Two bytes a row, 16 rows and four planes: 128 bytes.
  std::vector<std::uint8_t> buffer(2 * 16 * 4);
  // saveRect takes an exclusive right column and bottom row, while restoreRect below takes a width
  // and a height: 33 - 31 = 2 bytes and 184 - 168 = 16 rows describe the same area.
  saveRect(31, 168, 33, 184, buffer.data());
  fillRect(240, 160, 300, 200, 4);
  drawText(241, 170, "XYZ", 15, 0);
  restoreRect(31, 168, buffer.data(), 2, 16);
  EXPECT_TRUE(resting());
  // Only the saved 16 by 16 pixels came back.
  const std::vector<std::uint8_t> after = screen();
  for (int p = 0; p < 4; ++p)
    for (int y = 168; y < 184; ++y)
      for (int b = 31; b < 33; ++b) {
        const std::size_t at = static_cast<std::size_t>(p * 38400 + y * 80 + b);
        ASSERT_EQ(after[at], before[at]) << p << "," << y << "," << b;
      }
  // The saved area begins at pixel 31 * 8 = 248, so x = 247 is the nearest pixel to its left.
  EXPECT_EQ(pixel(247, 170), 4);  // outside the saved rectangle the fill stays
}

TEST_F(PlanarTest, ByteInterleavedBufferHoldsFourPlanesAByte) {
  fillBytes(0, 0, 80, 2, 0);
  setPixel(8, 0, 0x5);  // byte column 1, bit 7: planes 0 and 2
  std::uint8_t buffer[2 * 1 * 4] = {};
  saveRect(0, 0, 2, 1, buffer);
  // The four plane bytes of column 0 come first, then those of column 1. Colour 5 is binary 0101,
  // so 0x80 appears at index 4 for plane 0 and at index 6 for plane 2.
  const std::uint8_t expected[8] = {0, 0, 0, 0, 0x80, 0, 0x80, 0};
  EXPECT_EQ(std::memcmp(buffer, expected, 8), 0);
}

TEST_F(PlanarTest, BlitPlanarReplacesEveryPixelOfTheRectangle) {
  fillNoise();
  std::vector<int> colours(32 * 4);
  // 7 and 16 share no factor, so any 16 pixels in a row of the sequence take all 16 colours and
  // each plane gets a mix of bits.
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = static_cast<int>((i * 7) % 16);
  const std::vector<std::uint8_t> picture = planarPicture(colours, 4, 4);
  // The first argument is a byte column: 30 * 8 = 240, the x the loop below starts from.
  blitPlanar(30, 160, picture.data(), 4, 4);
  EXPECT_TRUE(resting());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 32; ++x)
      ASSERT_EQ(pixel(240 + x, 160 + y), colours[static_cast<std::size_t>(y * 32 + x)]);
}

TEST_F(PlanarTest, MaskedSpriteDrawsItsPixelsAndKeepsTheBackgroundElsewhere) {
  fillNoise(99);
  const std::vector<std::uint8_t> before = screen();
  std::vector<int> colours(16 * 16);
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = static_cast<int>((i * 5 + 3) % 16);
  const std::vector<std::uint8_t> picture = planarPicture(colours, 2, 16);
  std::uint8_t mask[32];
  // Varies the mask so that drawn and kept pixels meet inside single bytes. The first byte is
  // 0x3C, which draws pixels 2 to 5 and keeps the two on either side.
  for (int i = 0; i < 32; ++i) mask[i] = static_cast<std::uint8_t>(0x3C ^ (i * 37));
  const int bx = 31, y0 = 168;
  drawMaskedSprite(bx, y0, picture.data(), mask, 2, 16);
  EXPECT_TRUE(resting());
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // One mask bit decides for all four planes of a pixel: set takes the picture's colour, clear
      // keeps the background.
      const bool drawn = (mask[y * 2 + x / 8] & (0x80 >> (x % 8))) != 0;
      int old = 0;
      const std::size_t o = static_cast<std::size_t>((y0 + y) * 80 + bx + x / 8);
      for (int p = 0; p < 4; ++p)
        old |= ((before[static_cast<std::size_t>(p) * 38400 + o] >> (7 - x % 8)) & 1) << p;
      ASSERT_EQ(pixel(bx * 8 + x, y0 + y),
                drawn ? colours[static_cast<std::size_t>(y * 16 + x)] : old)
          << x << "," << y;
    }
}

TEST_F(PlanarTest, ExclusiveOrDrawsTwiceErase) {
  fillNoise(7);
  const std::vector<std::uint8_t> before = screen();
  std::vector<std::uint8_t> picture(3 * 10 * 4);
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<std::uint8_t>(i * 29);
  blitPlanarXor(10, 10, picture.data(), 3, 10);
  // Without this check a routine that drew nothing would pass the final comparison too.
  EXPECT_NE(screen(), before);
  blitPlanarXor(10, 10, picture.data(), 3, 10);
  blitBytesXor(40, 40, picture.data(), 6, 5);
  blitBytesXor(40, 40, picture.data(), 6, 5);
  EXPECT_TRUE(resting());
  EXPECT_EQ(screen(), before);
}

TEST_F(PlanarTest, BlitBytesWritesEveryPlane) {
  const std::uint8_t data[2] = {0xF0, 0x0F};
  // Each byte goes to all four planes, so a set bit becomes colour 15 and a clear bit colour 0.
  // Byte column 5 starts at pixel 40, and the low half of 0xF0 joins the high half of 0x0F in
  // eight black pixels.
  blitBytes(5, 7, data, 2, 1);
  EXPECT_EQ(countColour(40, 7, 43, 7, 15), 4);
  EXPECT_EQ(countColour(44, 7, 51, 7, 0), 8);
  EXPECT_EQ(countColour(52, 7, 55, 7, 15), 4);
}

TEST_F(PlanarTest, ScreenCopiesMoveAllFourPlanes) {
  fillNoise(3);
  // The source pixels are kept here because rows 108 to 139 belong to both source and target and
  // are overwritten by the copy.
  std::vector<int> expected;
  for (int y = 100; y < 140; ++y)
    for (int x = 80; x < 160; ++x) expected.push_back(pixel(x, y));
  // Overlapping downwards by 8 rows: the reverse copy starts at the bottom rows.
  copyScreenRectReverse(10, 139, 10, 147, 10, 40);
  EXPECT_TRUE(resting());
  std::size_t i = 0;
  for (int y = 108; y < 148; ++y)
    for (int x = 80; x < 160; ++x) ASSERT_EQ(pixel(x, y), expected[i++]) << x << "," << y;
  // And back up, overlapping upwards, from the top.
  copyScreenRect(10, 108, 10, 100, 10, 40);
  EXPECT_TRUE(resting());
  i = 0;
  for (int y = 100; y < 140; ++y)
    for (int x = 80; x < 160; ++x) ASSERT_EQ(pixel(x, y), expected[i++]) << x << "," << y;
}

TEST_F(PlanarTest, OpaqueGlyphsPaintTheWholeCell) {
  fillNoise(5);
  const std::uint8_t* a = host::romFont(16) + 'a' * 16;
  drawCharOpaque(16, 0, 'a', 14, 1);   // aligned: one byte a row
  drawCharOpaque(43, 20, 'a', 14, 1);  // unaligned: two bytes a row, shift 3
  for (int r = 0; r < 16; ++r) {
    for (int px = 0; px < 8; ++px) EXPECT_EQ(pixel(16 + px, r), (a[r] & (0x80 >> px)) ? 14 : 1);
    // The glyph covers pixels 43 to 50 but paints both bytes it touches, 40 to 55; the pixels
    // beside it take the background colour 1.
    for (int px = 40; px < 56; ++px) {
      const int g = px - 43;
      const bool set = g >= 0 && g < 8 && (a[r] & (0x80 >> g));
      EXPECT_EQ(pixel(px, 20 + r), set ? 14 : 1) << px << "," << r;
    }
  }
  drawTextOpaque(0, 60, "^ok", 2, 3, 4);  // 0 + 16 - 8
  EXPECT_EQ(readText(8, 60, 2, 2), "ok");
  // The two counts add up to all 256 pixels of the two cells, so no other colour of the noise is
  // left among them.
  EXPECT_EQ(countColour(8, 60, 23, 75, 3) + countColour(8, 60, 23, 75, 2), 16 * 16);
}

TEST_F(PlanarTest, PatternFillTakesTheRowsPatternByte) {
  fillBytes(0, 0, 80, 20, 0);
  const std::uint8_t pattern[2] = {0x55, 0xAA};  // odd rows, even rows
  fillPatternRect(3, 2, 29, 5, pattern, 9);
  EXPECT_TRUE(resting());
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 40; ++x) {
      const std::uint8_t p = (y & 1) ? 0x55 : 0xAA;
      // The pattern is anchored to the screen's bytes, not to the rectangle's left edge. In row 2
      // the byte is 0xAA, so x = 3 stays black and x = 4, the next set bit, gets colour 9.
      const bool in = x >= 3 && x <= 29 && y >= 2 && y <= 5 && (p & (0x80 >> (x % 8)));
      ASSERT_EQ(pixel(x, y), in ? 9 : 0) << x << "," << y;
    }
}

TEST_F(PlanarTest, FadeTableStepsDownByFourToBlack) {
  // The table is indexed by step, colour and component; step 0 is full brightness and step 15 the
  // darkest.
  buildFadeTable();
  // White (63) step 15: 63 - 4 * 15 = 3; light grey 44 step 11: 0 (44 - 44); blue 42 step 10: 2.
  EXPECT_EQ(gFadeTable[15][15][0], 3);
  EXPECT_EQ(gFadeTable[11][7][1], 0);
  EXPECT_EQ(gFadeTable[10][1][2], 2);
  EXPECT_EQ(gFadeTable[15][1][2], 0);
  EXPECT_EQ(vga().attributeRegister(0x10) & 0x80, 0x80);
  // Building the table also leaves the palette at its darkest step, before any fade has been
  // called.
  EXPECT_EQ(vga().dac(15), (host::Rgb6{3, 3, 3}));
  const std::uint64_t start = h.clock().nowMicros();
  fadeIn();
  EXPECT_EQ(vga().dac(9), (host::Rgb6{21, 21, 63}));
  // Fifteen steps of at least 25000 microseconds each make 375000 in all.
  EXPECT_GE(h.clock().nowMicros() - start, 15u * 25000u);
  fadeOut();
  EXPECT_EQ(vga().dac(9), (host::Rgb6{0, 0, 3}));  // 21 - 60 -> 0, 63 - 60 = 3
}

TEST_F(PlanarTest, PaletteAndModeControlCalls) {
  std::uint8_t table[16];
  // The reversed order differs from register i holding i at each of the 16 places.
  for (int i = 0; i < 16; ++i) table[i] = static_cast<std::uint8_t>(15 - i);
  setPaletteRegisters(table);
  EXPECT_EQ(vga().attributeRegister(0), 15);
  EXPECT_EQ(vga().attributeRegister(15), 0);
  const std::uint8_t before = vga().attributeRegister(0x10);
  clearModeControlBit4();
  // Bit 4 alone may change; the mode control register's other bits must survive.
  EXPECT_EQ(vga().attributeRegister(0x10), before & ~0x10);
  EXPECT_TRUE(vga().paletteAddressSource());  // the display stays lit
  const std::uint8_t triples[6] = {1, 2, 3, 4, 5, 6};
  setDacBlock(triples, 20, 2);
  // The block starts at entry 20 with three components each, so entry 21 gets the second triple.
  EXPECT_EQ(vga().dac(21), (host::Rgb6{4, 5, 6}));
}

TEST_F(PlanarTest, RetraceWaitsEndOnTheEdge) {
  // The virtual clock runs the beam on while the port is polled; the waits end on the edge.
  waitRetraceStart();
  EXPECT_NE(vga().statusAtMicros(h.clock().nowMicros()) & 0x08, 0);
  // One microsecond earlier the vertical retrace bit, 0x08, was still clear, so the wait ended
  // right at the change and not somewhere inside the retrace.
  EXPECT_EQ(vga().statusAtMicros(h.clock().nowMicros() - 1) & 0x08, 0);
  waitRetraceEnd();
  EXPECT_EQ(vga().statusAtMicros(h.clock().nowMicros()) & 0x08, 0);
  EXPECT_NE(vga().statusAtMicros(h.clock().nowMicros() - 1) & 0x08, 0);
}

// Every routine, started in the resting state, leaves it behind.
TEST_F(PlanarTest, EveryRoutineLeavesTheRestingState) {
  // 4 bytes by 32 rows by 4 planes is 512 bytes, enough for the largest blocks below. The buffer
  // that saveRect fills is the one restoreRect then draws from.
  std::vector<std::uint8_t> picture(4 * 32 * 4, 0x5A), buffer(4 * 32 * 4);
  const std::uint8_t mask[2 * 16] = {0xF0, 0x0F};
  const std::uint8_t pattern[2] = {0x55, 0xAA};
  const std::uint8_t palette[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  const std::uint8_t triples[3] = {10, 20, 30};
  // Inner routines run inside their caller's set-up (set/reset programmed with the colour)
  // and leave the bit mask and set/reset to it; they change nothing else.
  struct Routine {
    const char* name;
    std::function<void()> run;
    bool inner = false;
  };
  const Routine routines[] = {
      {"blitPlanar", [&] { blitPlanar(30, 160, picture.data(), 4, 32); }},
      {"saveRect", [&] { saveRect(30, 160, 34, 192, buffer.data()); }},
      {"restoreRect", [&] { restoreRect(30, 160, buffer.data(), 4, 32); }},
      {"drawMaskedSprite", [&] { drawMaskedSprite(31, 168, picture.data(), mask, 2, 16); }},
      {"drawText", [] { drawText(0, 0, "^Hi\nthere", 15, 80); }},
      {"drawGlyphAligned", [] { drawGlyphAligned(16, 16, 'A', 4); }},
      {"drawGlyphUnaligned", [] { drawGlyphUnaligned(19, 16, 'A', 4); }},
      {"fillBytes", [] { fillBytes(0, 336, 79, 368, 0); }},
      {"fillRect", [] { fillRect(5, 5, 300, 40, 7); }},
      {"fillSpanByte", [] { fillSpanByte(100, 0xF0, 0x3F); }, true},
      {"fillSpanTwoBytes", [] { fillSpanTwoBytes(100, 0x0F, 0xF0); }, true},
      {"fillSpanBytes", [] { fillSpanBytes(100, 0x0F, 0xF0, 3); }, true},
      {"drawLine", [] { drawLine(0, 0, 639, 479, 12); }},
      {"drawLineXMajor", [] { drawLineXMajor(0, 0, 50, 10, 1); }, true},
      {"drawLineYMajor", [] { drawLineYMajor(60, 0, 10, 50, -1); }, true},
      {"plotPixel", [] { plotPixel(5, 5); }, true},
      {"setPaletteRegisters", [&] { setPaletteRegisters(palette); }},
      {"waitRetraceStart", [] { waitRetraceStart(); }},
      {"waitRetraceEnd", [] { waitRetraceEnd(); }},
      {"blitPlanarXor", [&] { blitPlanarXor(30, 160, picture.data(), 4, 32); }},
      {"blitBytes", [&] { blitBytes(10, 10, picture.data(), 4, 8); }},
      {"blitBytesXor", [&] { blitBytesXor(10, 10, picture.data(), 4, 8); }},
      {"copyScreenRect", [] { copyScreenRect(0, 0, 20, 100, 10, 30); }},
      {"copyScreenRectReverse", [] { copyScreenRectReverse(0, 29, 20, 129, 10, 30); }},
      {"drawGlyphOpaqueAligned", [] { drawGlyphOpaqueAligned(24, 200, 'x', 1, 2); }},
      {"drawGlyphOpaqueUnaligned", [] { drawGlyphOpaqueUnaligned(27, 200, 'x', 1, 2); }},
      {"drawTextOpaque", [] { drawTextOpaque(3, 220, "^opaque", 1, 2, 20); }},
      {"drawChar", [] { drawChar(101, 240, 'c', 3); }},
      {"drawCharOpaque", [] { drawCharOpaque(104, 240, 'c', 3, 4); }},
      {"setPixel", [] { setPixel(10, 10, 9); }},
      {"fillPatternSpanBytes", [] { fillPatternSpanBytes(400, 0x0F, 0xF0, 0x55, 4); }, true},
      {"fillPatternRect", [&] { fillPatternRect(10, 300, 200, 320, pattern, 6); }},
      {"setDacBlock", [&] { setDacBlock(triples, 0, 1); }},
      {"setPaletteSelectBit", [] { setPaletteSelectBit(); }},
      {"clearModeControlBit4", [] { clearModeControlBit4(); }},
      {"buildFadeTable", [] { buildFadeTable(); }},
      {"fadeIn", [] { fadeIn(); }},
      {"fadeOut", [] { fadeOut(); }},
      {"enterGraphicsMode", [] { ASSERT_TRUE(enterGraphicsMode()); }},
  };
  for (const Routine& r : routines) {
    SCOPED_TRACE(r.name);
    // Checked before each run as well, so that a failure is tied to the routine named in the trace
    // and not to what came before it.
    ASSERT_TRUE(resting());
    if (r.inner) {
      // A 16-bit write to port 0x3CE carries the register index in the low byte and the value in
      // the high byte, so 0x0A00 puts 0x0A into register 0.
      vga().out16(0x3CE, 0x0A00);  // set/reset colour 10
      vga().out16(0x3CE, 0x0F01);  // enabled on all planes
    }
    r.run();
    if (r.inner) {
      // Set/reset must come back as it was programmed, since the caller may go on to draw the next
      // span or pixel with the same colour.
      EXPECT_EQ(vga().graphicsRegister(1), 0x0F);
      EXPECT_EQ(vga().graphicsRegister(0), 0x0A);
      // Does the clean-up left to the caller: 0x0001 turns set/reset off on all planes and 0xFF08
      // opens the bit mask to all eight pixels. Without it the check below and the next routine
      // would start from the wrong state.
      vga().out16(0x3CE, 0x0001);
      vga().out16(0x3CE, 0xFF08);
    }
    EXPECT_TRUE(resting());
  }
}

}  // namespace
}  // namespace crossmere
