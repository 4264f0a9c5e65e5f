#include "host/bgi/bgi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/host.h"
#include "host/fonts/fonts.h"
#include "host/text/video_bios.h"

namespace {

using Block = std::vector<std::uint8_t>;

// A DOS prompt on the text screen's first row, through the video BIOS.
void writePrompt(std::string_view text) {
  host::videoBios().writeString(0, 0, 0x07, 0, 0,
                                reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

constexpr int kW = 640, kH = 480;

class BgiTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(g.initGraph()); }

  host::VgaDevice& vga() { return h.vga(); }
  std::uint8_t px(int x, int y) { return vga().pixel(0, x, y); }
  std::vector<std::uint8_t> snapshot() {
    std::vector<std::uint8_t> s(kW * kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) s[y * kW + x] = px(x, y);
    return s;
  }
  // Every pixel a colour unlike its neighbours', so a shifted or stray pixel shows.
  static std::uint8_t noiseAt(int x, int y) { return (x * 7 + y * 13 + (x * y) % 5) & 15; }
  void noise() {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) vga().setPixel(0, x, y, noiseAt(x, y));
  }
  // The pixels of `colour` in the 8x8 cells from (x, y) on, read back glyph by glyph with the
  // ROM font ('?' for a cell that is no printable glyph).
  std::string readText(int x, int y, int cells, int colour) {
    const std::uint8_t* font = host::romFont(8);
    std::string out;
    for (int cell = 0; cell < cells; ++cell) {
      char found = '?';
      for (int ch = 0x20; ch < 0x7F && found == '?'; ++ch) {
        bool match = true;
        for (int r = 0; r < 8 && match; ++r)
          for (int c = 0; c < 8 && match; ++c)
            match =
                ((font[ch * 8 + r] & (0x80 >> c)) != 0) == (px(x + 8 * cell + c, y + r) == colour);
        if (match) found = static_cast<char>(ch);
      }
      out += found;
    }
    return out;
  }
  int countColour(int colour) {
    int n = 0;
    for (std::uint8_t p : snapshot()) n += p == colour;
    return n;
  }

  host::Host h{host::HostOptions::forTests()};
  host::Bgi& g = host::bgi();
};

// ---- Start-up and close --------------------------------------------------------------------

TEST_F(BgiTest, StartsIn640x480x16WithTheBgiDefaults) {
  EXPECT_TRUE(g.graphicsOn());
  EXPECT_EQ(vga().mode(), 0x12);
  EXPECT_EQ(host::videoBios().videoMode().mode, 0x12);  // the BIOS's mode data agree
  EXPECT_TRUE(h.screenOpen());
  EXPECT_EQ(g.color(), 15);
  EXPECT_EQ(g.fillColor(), 15);
  EXPECT_EQ(g.currentX(), 0);
  EXPECT_EQ(g.currentY(), 0);
  EXPECT_EQ(countColour(0), kW * kH);
}

TEST_F(BgiTest, StartingAgainResetsTheStateButKeepsTheModeToGoBackTo) {
  g.setColor(3);
  g.setSolidFill(4);
  g.moveTo(10, 20);
  ASSERT_TRUE(g.initGraph());
  EXPECT_EQ(g.color(), 15);
  EXPECT_EQ(g.fillColor(), 15);
  EXPECT_EQ(g.currentX(), 0);
  g.closeGraph();
  EXPECT_EQ(vga().mode(), 3);
}

TEST_F(BgiTest, CloseGoesBackToTextModeAndTwiceIsHarmless) {
  g.closeGraph();
  EXPECT_FALSE(g.graphicsOn());
  EXPECT_EQ(vga().mode(), 3);
  EXPECT_EQ(host::videoBios().videoMode().mode, 3);
  writePrompt("A:\\>");
  const std::uint16_t cell = vga().textCell(0, 0);
  g.closeGraph();  // no second mode set: the text screen keeps what was written
  EXPECT_EQ(vga().mode(), 3);
  EXPECT_EQ(vga().textCell(0, 0), cell);
  ASSERT_TRUE(g.initGraph());
  EXPECT_EQ(vga().mode(), 0x12);
}

TEST_F(BgiTest, NothingIsDrawnWhileGraphicsAreOff) {
  g.closeGraph();
  const std::vector<std::uint8_t> before = snapshot();
  g.bar(0, 0, 100, 100);
  g.line(0, 0, 100, 100);
  g.outTextXY(0, 0, "Text");
  const Block block = host::makeBgiImage(8, 8, [](int, int) { return 9; });
  EXPECT_FALSE(g.putImage(0, 0, block));
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(g.getImage(0, 0, 7, 7), host::makeBgiImage(8, 8, [](int, int) { return 0; }));
}

TEST(BgiWithoutGraphics, CloseBeforeAnyStartIsHarmless) {
  host::Host h{host::HostOptions::forTests()};
  writePrompt("C:\\>");
  const std::uint16_t cell = h.vga().textCell(0, 0);
  host::bgi().closeGraph();
  EXPECT_EQ(h.vga().mode(), 3);
  EXPECT_EQ(h.vga().textCell(0, 0), cell);
}

// ---- Bars and lines ------------------------------------------------------------------------

TEST_F(BgiTest, BarFillsItsCornersInTheFillColourOnly) {
  g.setColor(2);  // the drawing colour plays no part
  g.setSolidFill(4);
  g.bar(14, 22, 10, 20);  // corners in either order
  for (int y = 18; y <= 24; ++y)
    for (int x = 8; x <= 16; ++x) {
      const bool inside = x >= 10 && x <= 14 && y >= 20 && y <= 22;
      EXPECT_EQ(px(x, y), inside ? 4 : 0) << x << "," << y;
    }
  EXPECT_EQ(countColour(4), 5 * 3);  // 10..14 by 20..22
}

TEST_F(BgiTest, BarIsCutAtTheScreenEdges) {
  g.setSolidFill(6);
  g.bar(-5, -5, 3, 2);
  g.bar(636, 477, 700, 900);
  EXPECT_EQ(px(0, 0), 6);
  EXPECT_EQ(px(3, 2), 6);
  EXPECT_EQ(px(639, 479), 6);
  EXPECT_EQ(px(636, 477), 6);
  EXPECT_EQ(countColour(6), 4 * 3 + 4 * 3);  // 0..3 by 0..2 and 636..639 by 477..479
}

struct LineCase {
  std::string name;
  int x1, y1, x2, y2;
  std::vector<std::pair<int, int>> pixels;  // every pixel the line lights
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class Lines : public BgiTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(Lines, LightExactlyTheirPixelsEndPointsIncluded) {
  const LineCase& c = GetParam();
  g.setColor(12);
  g.line(c.x1, c.y1, c.x2, c.y2);
  for (const auto& [x, y] : c.pixels) EXPECT_EQ(px(x, y), 12) << x << "," << y;
  EXPECT_EQ(countColour(12), static_cast<int>(c.pixels.size()));
}

// Along the longer axis one pixel a step; the other coordinate is the true line's, rounded
// (halves away from the start): (0,0)-(4,2) has y = 2i/4 = 0, 0.5, 1, 1.5, 2 -> 0, 1, 1, 2, 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, Lines,
    ::testing::Values(
        LineCase{"Horizontal", 5, 5, 9, 5, {{5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}}},
        LineCase{"HorizontalLeftwards", 9, 5, 5, 5, {{5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}}},
        LineCase{"Vertical", 3, 10, 3, 13, {{3, 10}, {3, 11}, {3, 12}, {3, 13}}},
        LineCase{"Diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        LineCase{"OnePoint", 7, 7, 7, 7, {{7, 7}}},
        LineCase{"Shallow", 0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        // Steep, upwards: x = -2i/4 from 10 -> 10, 9.5->9, 9, 8.5->8, 8 (halves away from 0).
        LineCase{"SteepUpwards", 10, 20, 8, 16, {{10, 20}, {9, 19}, {9, 18}, {8, 17}, {8, 16}}},
        LineCase{"BottomRightCorner", 639, 479, 639, 479, {{639, 479}}},
        // y = 480 + i: only its first pixel lies on the screen.
        LineCase{"MostlyBelowTheScreen", 100, 479, 100, 500, {{100, 479}}}),
    [](const auto& info) { return info.param.name; });

TEST_F(BgiTest, AFarLineLightsOnlyItsPartOnTheScreen) {
  g.setColor(9);
  g.line(-100000, 240, 100000, 240);  // walks only the 640 on-screen steps
  for (int x = 0; x < kW; ++x) EXPECT_EQ(px(x, 240), 9) << x;
  EXPECT_EQ(countColour(9), kW);
}

TEST_F(BgiTest, LinesLeaveTheCurrentPosition) {
  g.moveTo(50, 60);
  g.line(0, 0, 20, 30);
  EXPECT_EQ(g.currentX(), 50);
  EXPECT_EQ(g.currentY(), 60);
}

// ---- Text ----------------------------------------------------------------------------------

TEST_F(BgiTest, TextReadsBackWithTheFontAndLeavesTheBackground) {
  g.setSolidFill(1);
  g.bar(90, 40, 300, 70);
  g.setColor(14);
  g.outTextXY(100, 50, "Hello, world!");
  EXPECT_EQ(readText(100, 50, 13, 14), "Hello, world!");
  // Only glyph pixels change: every other pixel of the bar keeps the fill colour.
  for (int y = 40; y <= 70; ++y)
    for (int x = 90; x <= 300; ++x) EXPECT_TRUE(px(x, y) == 1 || px(x, y) == 14) << x << "," << y;
  EXPECT_EQ(g.currentX(), 0);  // at a point, the current position stays
}

TEST_F(BgiTest, TextAtTheCurrentPositionMovesItByItsWidth) {
  g.setColor(10);
  g.moveTo(8, 100);
  g.outText("Your score is ");
  g.outText("7");
  g.outText(".");
  EXPECT_EQ(g.currentX(), 8 + 8 * 16);  // 14 + 1 + 1 characters
  EXPECT_EQ(g.currentY(), 100);
  EXPECT_EQ(readText(8, 100, 16, 10), "Your score is 7.");
}

TEST_F(BgiTest, TextIsCutAtTheScreenEdges) {
  g.setColor(5);
  g.outTextXY(636, 476, "W");  // 4 x 4 pixels of the glyph's cell on the screen
  g.outTextXY(-4, -4, "W");
  const std::uint8_t* w = host::romFont(8) + 'W' * 8;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(px(636 + c, 476 + r) == 5, (w[r] & (0x80 >> c)) != 0);
      EXPECT_EQ(px(c, r) == 5, (w[4 + r] & (0x80 >> (4 + c))) != 0);
    }
}

TEST_F(BgiTest, FarTextDrawsNothing) {
  g.setColor(5);
  g.outTextXY(0, 2147483647, "W");
  g.outTextXY(-2147483647 - 1, -2147483647 - 1, "W");
  g.outTextXY(2147483640, 0, "WWWW");
  EXPECT_EQ(countColour(5), 0);
}

struct WidthCase {
  std::string name;
  std::string text;
  int width;
};
void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.name; }

class TextWidths : public ::testing::TestWithParam<WidthCase> {};

TEST_P(TextWidths, AreEightPixelsACharacter) {
  EXPECT_EQ(host::Bgi::textWidth(GetParam().text), GetParam().width);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextWidths,
    ::testing::Values(WidthCase{"Empty", "", 0}, WidthCase{"One", "A", 8},
                      WidthCase{"Blanks", "   ", 24},
                      // 36 characters: 288 pixels, centred between 0 and 640 from x 176.
                      WidthCase{"Decompressing", "Decompressing graphics, please wait.", 288}),
    [](const auto& info) { return info.param.name; });

// ---- Image blocks --------------------------------------------------------------------------

struct SizeCase {
  std::string name;
  int x1, y1, x2, y2;
  std::size_t bytes;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class ImageSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ImageSizes, FollowTheRectangle) {
  const SizeCase& c = GetParam();
  EXPECT_EQ(host::Bgi::imageSize(c.x1, c.y1, c.x2, c.y2), c.bytes);
}

// 4 + 4 * h * ((w + 7) / 8), w and h counted with both corners.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageSizes,
    ::testing::Values(
        SizeCase{"OnePixel", 5, 5, 5, 5, 8},   // 4 + 4*1*1
        SizeCase{"EightWide", 0, 0, 7, 0, 8},  // (8+7)/8 = 1
        SizeCase{"NineWide", 0, 0, 8, 1, 20},  // 2 bytes, 2 rows: 4 + 16
        // The about box's warranty line scroll, (88, 79)-(550, 229): 463 x 151 pixels,
        // (463+7)/8 = 58 bytes: 4 + 4*151*58 = 35036.
        SizeCase{"WarrantyScroll", 88, 79, 550, 229, 35036},
        // The dialog rectangle (73, 51)-(567, 300): 495 x 250, 62 bytes: 4 + 4*250*62.
        SizeCase{"DialogRectangle", 73, 51, 567, 300, 62004},
        SizeCase{"CornersSwapped", 567, 300, 73, 51, 62004},
        SizeCase{"WholeScreen", 0, 0, 639, 479, 153604},  // 4 + 4*480*80
        SizeCase{"TooWide", 0, 0, 65536, 0, 0}),          // 65537 pixels
    [](const auto& info) { return info.param.name; });

TEST_F(BgiTest, GetThenPutIsBitExact) {
  noise();
  const Block saved = g.getImage(13, 7, 250, 99);  // neither side on a byte boundary
  ASSERT_EQ(saved.size(), host::Bgi::imageSize(13, 7, 250, 99));
  const std::vector<std::uint8_t> before = snapshot();
  ASSERT_TRUE(g.putImage(301, 203, saved));  // 238 x 93 pixels to (301..538, 203..295)
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool inside = x >= 301 && x <= 538 && y >= 203 && y <= 295;
      const std::uint8_t want = inside ? noiseAt(x - 301 + 13, y - 203 + 7) : before[y * kW + x];
      ASSERT_EQ(px(x, y), want) << x << "," << y;
    }
  EXPECT_EQ(g.getImage(301, 203, 538, 295), saved);
}

TEST_F(BgiTest, SavedScreenPutBackRestoresIt) {
  noise();
  const std::vector<std::uint8_t> before = snapshot();
  const Block under = g.getImage(567, 300, 73, 51);  // corners either way round
  EXPECT_EQ(under, g.getImage(73, 51, 567, 300));
  g.setSolidFill(3);
  g.bar(73, 51, 567, 300);
  ASSERT_TRUE(g.putImage(73, 51, under));
  EXPECT_EQ(snapshot(), before);
}

TEST_F(BgiTest, GetOffTheScreenReadsColourZero) {
  noise();
  const Block block = g.getImage(-2, 0, 1, 0);  // pixels x -2, -1, 0, 1
  const Block want =
      host::makeBgiImage(4, 1, [&](int x, int) { return x < 2 ? 0 : noiseAt(x - 2, 0); });
  EXPECT_EQ(block, want);
}

struct ClipCase {
  std::string name;
  int left, top;
};
void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class PutClipping : public BgiTest, public ::testing::WithParamInterface<ClipCase> {};

// A 12 x 9 block placed over every edge and corner: each screen pixel under the block takes
// its pixel, every other pixel keeps the noise.
TEST_P(PutClipping, DrawsOnlyWhatLandsOnTheScreen) {
  const auto colourAt = [](int x, int y) { return (x * 3 + y * 5 + 1) & 15; };
  const Block block = host::makeBgiImage(12, 9, colourAt);
  noise();
  const int left = GetParam().left, top = GetParam().top;
  ASSERT_TRUE(g.putImage(left, top, block));
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const int bx = x - left, by = y - top;
      const bool under = bx >= 0 && bx < 12 && by >= 0 && by < 9;
      ASSERT_EQ(px(x, y), under ? colourAt(bx, by) : noiseAt(x, y)) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PutClipping,
    ::testing::Values(ClipCase{"Inside", 300, 200}, ClipCase{"OverLeft", -5, 200},
                      ClipCase{"OverRight", 633, 200}, ClipCase{"OverTop", 300, -4},
                      ClipCase{"OverBottom", 300, 475}, ClipCase{"OverTopLeft", -11, -8},
                      ClipCase{"OverBottomRight", 639, 479}, ClipCase{"OverTopRight", 630, -3},
                      ClipCase{"OverBottomLeft", -6, 474}, ClipCase{"OffLeft", -12, 200},
                      ClipCase{"OffBottom", 300, 480}, ClipCase{"FarOff", -2000000000, 2000000000}),
    [](const auto& info) { return info.param.name; });

TEST_F(BgiTest, ShortBlocksAreRefusedAndDrawNothing) {
  noise();
  const std::vector<std::uint8_t> before = snapshot();
  Block block = host::makeBgiImage(16, 4, [](int, int) { return 7; });
  block.pop_back();  // one byte less than 4 + 4*4*2 = 36
  EXPECT_FALSE(g.putImage(10, 10, block));
  EXPECT_FALSE(g.putImage(10, 10, std::span<const std::uint8_t>(block.data(), 3)));
  EXPECT_FALSE(g.putImage(10, 10, {}));
  EXPECT_EQ(snapshot(), before);
}

TEST_F(BgiTest, TheMousePointerIsNeverInVideoMemory) {
  g.setSolidFill(2);
  g.bar(90, 90, 130, 130);
  ASSERT_GT(h.mouse().reset(), 0);
  h.mouse().setPosition(100, 100);
  h.mouse().show();
  // The presented frame shows the pointer over the bar ...
  const host::Frame& frame = h.renderCurrentFrame();
  bool pointerShown = false;
  for (int y = 100; y < 110; ++y)
    for (int x = 100; x < 110; ++x) pointerShown |= frame.at(x, y) != frame.at(125, 125);
  EXPECT_TRUE(pointerShown);
  // ... while the block under it holds the bar alone.
  EXPECT_EQ(g.getImage(95, 95, 120, 120), host::makeBgiImage(26, 26, [](int, int) { return 2; }));
}

// ---- Palette -------------------------------------------------------------------------------

TEST_F(BgiTest, PaletteRegisterWritesReachTheAttributeController) {
  vga().out8(0x3C0, 0x05);  // someone left the flip-flop expecting data: the write resets it
  g.writePaletteRegister(3, 0x3F);
  EXPECT_EQ(vga().attributeRegister(3), 0x3F);
  EXPECT_TRUE(vga().paletteAddressSource());  // the display is on again
  EXPECT_TRUE(h.interruptsEnabled());
  // Pixel value 3 now shows DAC entry 63 (the BIOS's white).
  EXPECT_EQ(vga().resolvedPalette()[3], host::VgaDevice::toArgb(vga().dac(0x3F)));
  EXPECT_EQ(vga().resolvedPalette()[3], 0xFFFFFFFFu);
}

TEST_F(BgiTest, OnlyThePaletteRegistersCanBeWritten) {
  const std::uint8_t modeControl = vga().attributeRegister(0x10);
  g.writePaletteRegister(0x10, 0x00);
  g.writePaletteRegister(-1, 0x00);
  EXPECT_EQ(vga().attributeRegister(0x10), modeControl);
  g.writePaletteRegister(15, 0xC7);  // a register holds 6 bits
  EXPECT_EQ(vga().attributeRegister(15), 0x07);
}

TEST_F(BgiTest, DacEntriesTakeSixBitComponents) {
  g.setDacEntry(5, host::Rgb6{1, 2, 63});
  EXPECT_EQ(vga().dac(5), (host::Rgb6{1, 2, 63}));
  g.setDacEntry(255, host::Rgb6{0x41, 0x80, 0xFF});  // higher bits dropped: 1, 0, 63
  EXPECT_EQ(vga().dac(255), (host::Rgb6{1, 0, 63}));
  const host::Rgb6 zero = vga().dac(0);
  g.setDacEntry(256, host::Rgb6{9, 9, 9});  // no entry 256 (and no wrap onto 0)
  EXPECT_EQ(vga().dac(0), zero);
}

}  // namespace
