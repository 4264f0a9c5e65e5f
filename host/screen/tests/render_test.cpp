#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "host/fonts/fonts.h"
#include "host/input/mouse.h"
#include "host/screen/presenter.h"
#include "host/testing/temporary_directory.h"
#include "host/time/clock.h"
#include "host/vga/vga.h"

namespace host {
namespace {

constexpr int kW = 640, kH = 480;

void fillRandom(VgaDevice& vga, int page, std::uint32_t seed) {
  std::mt19937 rng(seed);
  for (int p = 0; p < VgaDevice::kPlanes; ++p) {
    std::uint8_t* plane = vga.planeForWriting(page, p);
    for (std::size_t i = 0; i < VgaDevice::kPlaneBytes; ++i)
      plane[i] = static_cast<std::uint8_t>(rng());
  }
}

// Palette register i selects DAC i and every DAC colour differs, so a frame's colours can be
// read back as pixel values.
void useDistinctColours(VgaDevice& vga) {
  for (int i = 0; i < 16; ++i) {
    vga.setPaletteRegister(i, static_cast<std::uint8_t>(i));
    vga.setDac(i, Rgb6{static_cast<std::uint8_t>(i * 4), static_cast<std::uint8_t>(63 - i * 4),
                       static_cast<std::uint8_t>((i * 7) % 64)});
  }
}

// The frame as pixel values, or -1 where a colour is not in the palette.
std::vector<int> valuesOf(const Frame& f, const std::array<std::uint32_t, 16>& palette) {
  std::vector<int> v(f.argb.size(), -1);
  for (std::size_t i = 0; i < f.argb.size(); ++i)
    for (int c = 0; c < 16; ++c)
      if (f.argb[i] == palette[c]) {
        v[i] = c;
        break;
      }
  return v;
}

// Straight from the planes, one bit at a time.
int planarValue(const VgaDevice& vga, int page, std::uint16_t start, int x, int y) {
  const std::uint16_t offset = static_cast<std::uint16_t>(start + y * 80 + x / 8);
  int v = 0;
  for (int p = 0; p < 4; ++p) v |= ((vga.plane(page, p)[offset] >> (7 - x % 8)) & 1) << p;
  return v;
}

void setDisplayStart(VgaDevice& vga, std::uint16_t start) {
  vga.out8(0x3D4, 0x0C);
  vga.out8(0x3D5, static_cast<std::uint8_t>(start >> 8));
  vga.out8(0x3D4, 0x0D);
  vga.out8(0x3D5, static_cast<std::uint8_t>(start));
}

TEST(RenderFrame, HandBuiltPageGoesThroughPaletteAndDac) {
  VgaDevice vga;
  ASSERT_TRUE(vga.setMode(VgaDevice::kMode640x480x16));
  for (int i = 0; i < 16; ++i) vga.setPaletteRegister(i, static_cast<std::uint8_t>(i));
  vga.setDac(0, {0, 0, 0});
  vga.setDac(1, {63, 0, 0});
  vga.setDac(6, {0, 0, 63});
  vga.setDac(8, {0, 63, 0});
  vga.setDac(15, {63, 63, 63});
  vga.planeForWriting(0, 0)[0] = 0x80;  // pixel 0 = 1
  vga.planeForWriting(0, 3)[0] = 0x01;  // pixel 7 = 8
  vga.planeForWriting(0, 1)[1] = 0xFF;  // pixels 8-15 = 6
  vga.planeForWriting(0, 2)[1] = 0xFF;
  for (int p = 0; p < 4; ++p) vga.planeForWriting(0, p)[80 * 479 + 79] = 0xFF;  // last pixel

  Frame f;
  renderFrame(vga, nullptr, f);
  ASSERT_EQ(f.width, kW);
  ASSERT_EQ(f.height, kH);
  ASSERT_EQ(f.argb.size(), std::size_t{kW} * kH);
  auto rgb = [&](int x, int y) { return f.at(x, y) & 0xFFFFFFu; };
  EXPECT_EQ(rgb(0, 0), 0xFF0000u);
  for (int x = 1; x < 7; ++x) EXPECT_EQ(rgb(x, 0), 0x000000u) << x;
  EXPECT_EQ(rgb(7, 0), 0x00FF00u);
  for (int x = 8; x < 16; ++x) EXPECT_EQ(rgb(x, 0), 0x0000FFu) << x;
  EXPECT_EQ(rgb(16, 0), 0x000000u);
  EXPECT_EQ(rgb(0, 1), 0x000000u);
  EXPECT_EQ(rgb(639, 479), 0xFFFFFFu);
  EXPECT_EQ(rgb(632, 479), 0xFFFFFFu);
  EXPECT_EQ(rgb(631, 479), 0x000000u);

  // Colour changes reach the picture without any change to video memory.
  vga.setDac(1, {0, 63, 63});
  vga.setPaletteRegister(6, 15);
  renderFrame(vga, nullptr, f);
  EXPECT_EQ(rgb(0, 0), 0x00FFFFu);
  for (int x = 8; x < 16; ++x) EXPECT_EQ(rgb(x, 0), 0xFFFFFFu) << x;
  EXPECT_EQ(rgb(7, 0), 0x00FF00u);
}

TEST(RenderFrame, EveryPixelMatchesTheDevicesOwnPixelRead) {
  VgaDevice vga;
  ASSERT_TRUE(vga.setMode(VgaDevice::kMode640x480x16));
  fillRandom(vga, 0, 1);
  Frame f;
  renderFrame(vga, nullptr, f);
  const auto palette = vga.resolvedPalette();
  int mismatches = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (f.at(x, y) != palette[vga.pixel(0, x, y)] && ++mismatches <= 5)
        ADD_FAILURE() << "pixel " << x << "," << y;
}

TEST(RenderFrame, ShowsTheVisiblePageFromTheDisplayStartWrappingAt64K) {
  struct Case {
    int page;
    std::uint16_t start;
  };
  const Case cases[] = {
      {0, 0},
      {0, 80 * 3 + 5},  // not a row boundary
      {0, 0xFFD8},      // the first row wraps half-way through
      {1, 0x8000},
  };
  VgaDevice vga;
  ASSERT_TRUE(vga.setMode(VgaDevice::kMode640x480x16));
  ASSERT_GE(vga.pageCount(), 2);
  fillRandom(vga, 0, 2);
  fillRandom(vga, 1, 3);
  useDistinctColours(vga);
  const auto palette = vga.resolvedPalette();
  for (const Case& c : cases) {
    vga.setVisiblePage(c.page);
    setDisplayStart(vga, c.start);
    ASSERT_EQ(vga.displayStart(), c.start);
    Frame f;
    renderFrame(vga, nullptr, f);
    const std::vector<int> v = valuesOf(f, palette);
    int mismatches = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (v[y * kW + x] != planarValue(vga, c.page, c.start, x, y) && ++mismatches <= 5)
          ADD_FAILURE() << "page " << c.page << " start " << c.start << " pixel " << x << "," << y;
  }
}

PointerShape testPointer() {
  PointerShape s;
  s.hotX = 3;
  s.hotY = 5;
  s.masks.fill(0);
  for (int r = 0; r < 16; ++r) s.masks[r] = 0xFFFF;  // transparent unless a row says otherwise
  s.masks[0] = 0x0000;                               // AND clears, XOR sets: 0xF
  s.masks[16 + 0] = 0xFFFF;
  s.masks[16 + 1] = 0xFFFF;  // keeps then inverts
  s.masks[2] = 0x00FF;       // left half black, right half kept
  s.masks[16 + 2] = 0x8001;  // with the outermost pixels inverted
  s.masks[15] = 0x7FFE;      // the corners of the last row cleared
  return s;
}

TEST(RenderFrame, PointerIsAppliedToPixelValuesAndClippedAtTheEdges) {
  struct Case {
    int x, y;
  };
  const Case cases[] = {{320, 240}, {0, 0}, {639, 479}, {637, 2}, {1, 470}};
  VgaDevice vga;
  ASSERT_TRUE(vga.setMode(VgaDevice::kMode640x480x16));
  fillRandom(vga, 0, 4);
  useDistinctColours(vga);
  const auto palette = vga.resolvedPalette();
  Frame plain;
  renderFrame(vga, nullptr, plain);
  const std::vector<int> under = valuesOf(plain, palette);

  MouseDriver mouse;
  mouse.setScreenSize(kW, kH);
  mouse.reset();
  const PointerShape shape = testPointer();
  mouse.setGraphicsPointer(shape);
  mouse.show();
  ASSERT_TRUE(mouse.pointerVisible());
  for (const Case& c : cases) {
    mouse.setPosition(c.x, c.y);
    ASSERT_EQ(mouse.status().x, c.x);
    ASSERT_EQ(mouse.status().y, c.y);
    Frame f;
    renderFrame(vga, &mouse, f);
    const std::vector<int> v = valuesOf(f, palette);
    const int left = c.x - shape.hotX, top = c.y - shape.hotY;
    int mismatches = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        int expected = under[y * kW + x];
        const int r = y - top, col = x - left;
        if (r >= 0 && r < 16 && col >= 0 && col < 16) {
          const std::uint16_t bit = static_cast<std::uint16_t>(0x8000 >> col);
          expected &= (shape.masks[r] & bit) ? 0xF : 0;
          expected ^= (shape.masks[16 + r] & bit) ? 0xF : 0;
        }
        if (v[y * kW + x] != expected && ++mismatches <= 5)
          ADD_FAILURE() << "pointer at " << c.x << "," << c.y << ": pixel " << x << "," << y
                        << " is " << v[y * kW + x] << ", expected " << expected;
      }
  }
}

TEST(RenderFrame, HiddenPointerIsNotDrawn) {
  VgaDevice vga;
  ASSERT_TRUE(vga.setMode(VgaDevice::kMode640x480x16));
  fillRandom(vga, 0, 5);
  Frame plain;
  renderFrame(vga, nullptr, plain);

  MouseDriver mouse;
  mouse.reset();  // hidden after a reset
  mouse.setGraphicsPointer(testPointer());
  mouse.setPosition(100, 100);
  Frame f;
  renderFrame(vga, &mouse, f);
  EXPECT_EQ(f.argb, plain.argb);

  mouse.show();
  renderFrame(vga, &mouse, f);
  EXPECT_NE(f.argb, plain.argb);
  mouse.hide();
  renderFrame(vga, &mouse, f);
  EXPECT_EQ(f.argb, plain.argb);
}

// The hardware cursor off (start register bit 5), so a cell shows only its glyph.
void hideCursor(VgaDevice& vga) {
  vga.out8(0x3D4, 0x0A);
  vga.out8(0x3D5, 0x20);
}

// What a text cell's dot (x, y) must be: the glyph bit, the ninth dot by the line-graphics
// rule, or the background.
bool glyphDot(const std::uint8_t* font, std::uint8_t ch, int x, int line, bool lineGraphics) {
  if (x < 8) return font[ch * 16 + line] & (0x80 >> x);
  return lineGraphics && ch >= 0xC0 && ch <= 0xDF && (font[ch * 16 + line] & 1);
}

TEST(RenderFrame, TextModeDrawsCellsOfNineDotsWithTheRomFont) {
  struct Case {
    int row, column;
    std::uint8_t ch, attribute;
    int fg, bg;
  };
  const Case cases[] = {
      {0, 0, 'A', 0x1E, 0xE, 0x1},
      {24, 79, 'g', 0xCE, 0xE, 0x4},  // blink bit: shown in the "on" phase, dim background
      {12, 40, 0xB1, 0x70, 0x0, 0x7},
  };
  const std::uint8_t* font = romFont(16);
  ASSERT_NE(font, nullptr);
  VgaDevice vga;
  ASSERT_TRUE(vga.setMode(VgaDevice::kModeText80));
  hideCursor(vga);
  for (const Case& c : cases)
    vga.setTextCell(c.row, c.column, static_cast<std::uint16_t>(c.ch | (c.attribute << 8)));
  Frame f;
  renderFrame(vga, nullptr, f);
  // 80 columns x 9 dots = 720; 25 rows x 16 lines = 400.
  ASSERT_EQ(f.width, 720);
  ASSERT_EQ(f.height, 400);
  const auto palette = vga.resolvedPalette();
  for (const Case& c : cases) {
    ASSERT_NE(palette[c.fg], palette[c.bg]);
    int foreground = 0;
    for (int line = 0; line < 16; ++line)
      for (int i = 0; i < 9; ++i) {
        const bool set = glyphDot(font, c.ch, i, line, true);
        foreground += set;
        EXPECT_EQ(f.at(c.column * 9 + i, c.row * 16 + line), palette[set ? c.fg : c.bg])
            << "cell " << c.row << "," << c.column << " line " << line << " dot " << i;
      }
    EXPECT_GT(foreground, 0) << "glyph " << int{c.ch} << " is blank";
    EXPECT_LT(foreground, 144) << "glyph " << int{c.ch} << " is solid";
  }
}

TEST(RenderFrame, NinthDotRepeatsTheEighthOnlyForLineGraphics) {
  struct Case {
    const char* name;
    std::uint8_t ch;
    bool lineGraphicsEnabled;
  };
  // C0h-DFh are the box-drawing and block characters; B3h (a vertical line) and E0h lie
  // outside the range and keep a background ninth dot.
  const Case cases[] = {
      {"horizontal line C4h", 0xC4, true},
      {"full block DBh", 0xDB, true},
      {"corner C0h", 0xC0, true},
      {"last of the range DFh", 0xDF, true},
      {"vertical line B3h", 0xB3, true},
      {"alpha E0h", 0xE0, true},
      {"C4h with the rule off", 0xC4, false},
  };
  const std::uint8_t* font = romFont(16);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VgaDevice vga;
    hideCursor(vga);
    vga.in8(0x3DA);
    vga.out8(0x3C0, 0x30);  // mode control, palette source kept on
    vga.out8(0x3C0, c.lineGraphicsEnabled ? 0x0C : 0x08);
    vga.setTextCell(1, 1, static_cast<std::uint16_t>(c.ch | 0x0700));
    Frame f;
    renderFrame(vga, nullptr, f);
    const auto palette = vga.resolvedPalette();
    for (int line = 0; line < 16; ++line) {
      const bool eighth = font[c.ch * 16 + line] & 1;
      const bool ninth = c.lineGraphicsEnabled && c.ch >= 0xC0 && c.ch <= 0xDF && eighth;
      EXPECT_EQ(f.at(9 + 7, 16 + line), palette[eighth ? 7 : 0]) << "line " << line;
      EXPECT_EQ(f.at(9 + 8, 16 + line), palette[ninth ? 7 : 0]) << "line " << line;
    }
  }
}

TEST(RenderFrame, FortyColumnCellsAreSixteenDotsWide) {
  const std::uint8_t* font = romFont(16);
  VgaDevice vga;
  ASSERT_TRUE(vga.setMode(VgaDevice::kModeText40));
  hideCursor(vga);
  vga.setTextCell(2, 39, 0x1F00 | 'W');  // the last column
  vga.setTextCell(0, 1, 0x0E00 | 'A');
  Frame f;
  renderFrame(vga, nullptr, f);
  // 40 columns x 8 dots x 2 (half the dot clock) = 640; 25 x 16 = 400.
  ASSERT_EQ(f.width, 640);
  ASSERT_EQ(f.height, 400);
  const auto palette = vga.resolvedPalette();
  struct Cell {
    int row, column;
    std::uint8_t ch;
    int fg, bg;
  };
  for (const Cell& c : {Cell{2, 39, 'W', 0xF, 0x1}, Cell{0, 1, 'A', 0xE, 0x0}}) {
    for (int line = 0; line < 16; ++line)
      for (int x = 0; x < 16; ++x) {
        const bool set = font[c.ch * 16 + line] & (0x80 >> (x / 2));  // each dot twice
        EXPECT_EQ(f.at(c.column * 16 + x, c.row * 16 + line), palette[set ? c.fg : c.bg])
            << c.ch << " line " << line << " x " << x;
      }
  }
}

// Mode 3's frame: 449 lines of 900 dots at 28.322 MHz, 900 / 28.322 = 31.7774 us a line,
// x 449 = 14268.1 us a frame. The cursor shows in frames 0-7 of every 16, a blinking
// character in frames 0-15 of every 32.
TEST(RenderFrame, CursorAndBlinkingCharactersFollowTheVirtualClock) {
  struct Case {
    const char* name;
    std::uint64_t micros;
    bool cursorOn, blinkOn;
  };
  const Case cases[] = {
      {"frame 0", 0, true, true},
      {"frame 7 (7 x 14268.1 = 99876.7)", 99877, true, true},
      {"frame 8 (8 x 14268.1 = 114144.8)", 114145, false, true},
      {"frame 16 (228289.6)", 228290, true, false},
      {"frame 24 (342434.4)", 342435, false, false},
      {"frame 32 (456579.2)", 456580, true, true},
  };
  const std::uint8_t* font = romFont(16);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualClock clock;
    VgaDevice vga;
    vga.setClock(&clock);
    vga.setTextCell(0, 0, 0x8F00 | 'B');  // blinking white on black
    vga.setTextCell(3, 5, 0x0700 | ' ');
    // Cursor at row 3, column 5: 3 x 80 + 5 = 245 = 00F5h; scan lines 0Dh-0Eh by default.
    vga.out16(0x3D4, 0x000E);
    vga.out16(0x3D4, 0xF50F);
    clock.advanceMicros(c.micros);
    Frame f;
    renderFrame(vga, nullptr, f);
    const auto palette = vga.resolvedPalette();
    for (int line = 0; line < 16; ++line)
      for (int x = 0; x < 9; ++x) {
        const bool cursorDot = c.cursorOn && (line == 13 || line == 14);
        EXPECT_EQ(f.at(5 * 9 + x, 3 * 16 + line), palette[cursorDot ? 7 : 0])
            << "cursor line " << line << " dot " << x;
        const bool glyph = c.blinkOn && glyphDot(font, 'B', x, line, true);
        EXPECT_EQ(f.at(x, line), palette[glyph ? 15 : 0]) << "blink line " << line;
      }
  }
}

TEST(RenderFrame, BlinkOffGivesBrightBackgrounds) {
  VgaDevice vga;
  hideCursor(vga);
  vga.setTextCell(0, 0, 0xC000 | ' ');  // background bits 4-7 = 1100b
  vga.in8(0x3DA);
  vga.out8(0x3C0, 0x30);
  vga.out8(0x3C0, 0x04);  // mode control without the blink bit
  Frame f;
  renderFrame(vga, nullptr, f);
  const auto palette = vga.resolvedPalette();
  EXPECT_EQ(f.at(4, 4), palette[0xC]);  // light red, not red
  vga.in8(0x3DA);
  vga.out8(0x3C0, 0x30);
  vga.out8(0x3C0, 0x0C);
  renderFrame(vga, nullptr, f);
  EXPECT_EQ(f.at(4, 4), palette[0x4]);
}

// Registers the picture follows, each case against the address arithmetic worked by hand:
// `addressOf(y)` gives the byte address of the row shown on line y and `pan` its shift.
TEST(RenderFrame, PlanarPictureFollowsTheCrtController) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> crtc;  // index, value
    int panning;                            // attribute 13h
    std::uint32_t (*addressOf)(int y);
    int pan;
    int height;
  };
  const Case cases[] = {
      // Offset 50 words: a row is 100 bytes, so line y starts at 100y.
      {"row pitch 100 bytes", {{0x13, 50}}, 0, [](int y) { return 100u * y; }, 0, 480},
      // Start 1234h, then 80 bytes a line.
      {"start address 1234h",
       {{0x0C, 0x12}, {0x0D, 0x34}},
       0,
       [](int y) { return 0x1234u + 80u * y; },
       0,
       480},
      // Line compare 99 (CR18 = 63h; CR07 bit 4 and CR09 bit 6 cleared): lines 0-99 from the
      // start 4000h, lines 100 on from address 0: (y - 100) x 80.
      {"split screen at line 100",
       {{0x0C, 0x40}, {0x18, 0x63}, {0x07, 0x2E}, {0x09, 0x00}},
       0,
       [](int y) { return y <= 99 ? 0x4000u + 80u * y : 80u * (y - 100); },
       0,
       480},
      // Maximum scan line 1 (two lines a row): line y shows row y / 2.
      {"two scan lines a row", {{0x09, 0x41}}, 0, [](int y) { return 80u * (y / 2); }, 0, 480},
      // Double scan with maximum scan line 1: every row four times.
      {"double scan", {{0x09, 0xC1}}, 0, [](int y) { return 80u * (y / 4); }, 0, 480},
      {"panning 3 pixels", {}, 3, [](int y) { return 80u * y; }, 3, 480},
      // Vertical display end 199 (CR12 = C7h, overflow bits 1 and 6 cleared): 200 lines.
      {"200 lines shown", {{0x12, 0xC7}, {0x07, 0x3C}}, 0, [](int y) { return 80u * y; }, 0, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VgaDevice vga;
    ASSERT_TRUE(vga.setMode(VgaDevice::kMode640x480x16));
    fillRandom(vga, 0, 7);
    useDistinctColours(vga);
    vga.out16(0x3D4, 0x0E11);  // CR11 without the write protect of registers 0-7
    for (const auto& [index, value] : c.crtc) {
      vga.out8(0x3D4, static_cast<std::uint8_t>(index));
      vga.out8(0x3D5, static_cast<std::uint8_t>(value));
    }
    vga.in8(0x3DA);
    vga.out8(0x3C0, 0x33);
    vga.out8(0x3C0, static_cast<std::uint8_t>(c.panning));
    Frame f;
    renderFrame(vga, nullptr, f);
    ASSERT_EQ(f.width, 640);
    ASSERT_EQ(f.height, c.height);
    const std::vector<int> v = valuesOf(f, vga.resolvedPalette());
    int mismatches = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < 640; ++x) {
        const int px = x + c.pan;
        const std::uint16_t start = static_cast<std::uint16_t>(c.addressOf(y) + px / 8);
        if (v[y * 640 + x] != planarValue(vga, 0, start, px % 8, 0) && ++mismatches <= 5)
          ADD_FAILURE() << "pixel " << x << "," << y;
      }
  }
}

TEST(RenderFrame, ScreenOffIsBlackAndColoursReturnWithIt) {
  VgaDevice vga;
  ASSERT_TRUE(vga.setMode(VgaDevice::kMode640x480x16));
  fillRandom(vga, 0, 8);
  Frame on;
  renderFrame(vga, nullptr, on);
  const std::uint64_t g = vga.generation();
  vga.out16(0x3C4, 0x2101);  // clocking mode with bit 5
  EXPECT_NE(vga.generation(), g);
  Frame off;
  renderFrame(vga, nullptr, off);
  for (std::uint32_t p : off.argb) ASSERT_EQ(p, 0xFF000000u);
  vga.out16(0x3C4, 0x0101);
  renderFrame(vga, nullptr, off);
  EXPECT_EQ(off.argb, on.argb);
}

// A file name in a directory of this test binary's own, removed when the process ends.
std::string tempPath(const std::string& name) {
  static const host::test_support::TemporaryDirectory directory("pchost-render-test");
  return (directory.path() / name).string();
}

TEST(WritePng, RoundTripsTheFramesPixels) {
  Frame f;
  f.width = 37;  // an odd width catches row-stride mistakes
  f.height = 23;
  std::mt19937 rng(6);
  for (int i = 0; i < f.width * f.height; ++i) f.argb.push_back(0xFF000000u | (rng() & 0xFFFFFFu));
  const std::string path = tempPath("roundtrip.png");
  std::string error;
  ASSERT_TRUE(writePng(f, path, &error)) << error;

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
  EXPECT_EQ(image.width, 37u);
  EXPECT_EQ(image.height, 23u);
  EXPECT_EQ(image.format, static_cast<png_uint_32>(PNG_FORMAT_RGB));  // 8-bit RGB, no alpha
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
  for (int i = 0; i < f.width * f.height; ++i) {
    const std::uint32_t back =
        (std::uint32_t{rgb[3 * i]} << 16) | (std::uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
    ASSERT_EQ(back, f.argb[i] & 0xFFFFFFu) << "pixel " << i;
  }
  std::filesystem::remove(path);
}

TEST(WritePng, ReportsAPathThatCannotBeWritten) {
  Frame f;
  f.width = f.height = 1;
  f.argb = {0xFF123456u};
  std::string error;
  EXPECT_FALSE(writePng(f, tempPath("no-such-dir/x.png"), &error));
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
  EXPECT_FALSE(writePng(Frame{}, tempPath("empty.png"), &error));
}

TEST(HeadlessScreen, KeepsTheLastFrameAndCanRefuseToOpen) {
  HeadlessScreen screen;
  EXPECT_TRUE(screen.isHeadless());
  EXPECT_TRUE(screen.open(640, 480));
  EXPECT_TRUE(screen.isOpen());
  Frame a, b;
  a.width = b.width = a.height = b.height = 1;
  a.argb = {1};
  b.argb = {2};
  screen.present(a);
  screen.present(b);
  EXPECT_EQ(screen.presentCount(), 2);
  EXPECT_EQ(screen.lastFrame().argb, b.argb);
  screen.close();
  EXPECT_FALSE(screen.isOpen());

  HeadlessScreen noDisplay;
  noDisplay.setCanOpen(false);
  EXPECT_FALSE(noDisplay.open(640, 480));
  EXPECT_FALSE(noDisplay.isOpen());
}

}  // namespace
}  // namespace host
