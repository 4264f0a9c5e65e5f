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

TEST(RenderFrame, TextModeDrawsCellsWithTheRomFont) {
  struct Case {
    int row, column;
    std::uint8_t ch, attribute;
    int fg, bg;
  };
  const Case cases[] = {
      {0, 0, 'A', 0x1E, 0xE, 0x1},
      {24, 79, 'g', 0xCE, 0xE, 0x4},  // blink bit: steady glyph, background without intensity
      {12, 40, 0xB1, 0x70, 0x0, 0x7},
  };
  const std::uint8_t* font = romFont(16);
  ASSERT_NE(font, nullptr);
  VgaDevice vga;
  ASSERT_TRUE(vga.setMode(VgaDevice::kModeText80));
  for (const Case& c : cases)
    vga.setTextCell(c.row, c.column, static_cast<std::uint16_t>(c.ch | (c.attribute << 8)));
  Frame f;
  renderFrame(vga, nullptr, f);
  ASSERT_EQ(f.width, 640);
  ASSERT_EQ(f.height, 400);
  const auto palette = vga.resolvedPalette();
  for (const Case& c : cases) {
    ASSERT_NE(palette[c.fg], palette[c.bg]);
    int foreground = 0;
    for (int line = 0; line < 16; ++line)
      for (int i = 0; i < 8; ++i) {
        const bool set = font[c.ch * 16 + line] & (0x80 >> i);
        foreground += set;
        EXPECT_EQ(f.at(c.column * 8 + i, c.row * 16 + line), palette[set ? c.fg : c.bg])
            << "cell " << c.row << "," << c.column << " line " << line << " pixel " << i;
      }
    EXPECT_GT(foreground, 0) << "glyph " << int{c.ch} << " is blank";
    EXPECT_LT(foreground, 128) << "glyph " << int{c.ch} << " is solid";
  }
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
