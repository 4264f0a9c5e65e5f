/*
 * Checks the screen functions by reading pixels and registers back from the emulated VGA. In the
 * copy tests page 1 holds a known pattern and page 0 receives the copy, which is then compared
 * with a pixel-by-pixel model that works out the clipping on its own. The bevel test likewise
 * recomputes each pixel's colour from its distance to the nearest side. The mode test builds its
 * own host, as it has to see the mode before and after a driver's lifetime.
 */
#include "window-library/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "host/core/host.h"
#include "host/kit/kit.h"
#include "window-library/tests/library_fixture.h"

namespace winlib {

namespace {

constexpr int kW = 640, kH = 480;

// Never 0, and different for neighbours and for pixels 8 apart, so a lost, shifted or stray
// pixel shows against a page of zeros.
std::uint8_t sourcePixel(int x, int y) {
  // The remainder keeps the colour within 1..15. A step right adds 7 or 5 modulo 15, a step down
  // 11 and a jump of 8 pixels right 9, so none of them lands on the same colour: x 0, 1 and 8 in
  // row 0 give 1, 8 and 10.
  return static_cast<std::uint8_t>(1 + (x * 37 + y * 101 + (x / 8) * 13) % 15);
}

class ScreenTest : public LibraryTest {
 protected:
  host::VgaDevice& vga() { return h.vga(); }

  void clearPage(int page) {
    for (int p = 0; p < host::VgaDevice::kPlanes; ++p)
      std::memset(vga().planeForWriting(page, p), 0, host::VgaDevice::kPlaneBytes);
  }
  // One fill serves all cases of a test, so a copy that wrote to page 1 would spoil the later
  // ones.
  void fillSource() {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) vga().setPixel(1, x, y, sourcePixel(x, y));
  }
};

TEST(ScreenDriverLife, StartModeIsKeptAndComesBack) {
  host::Host h(host::HostOptions::forTests());
  ASSERT_EQ(h.vga().mode(), host::VgaDevice::kModeText80);
  {
    // The inner block ends the driver's life before the last check, which expects the text mode
    // back.
    ScreenDriver screen;
    EXPECT_EQ(gStartMode, host::VgaDevice::kModeText80);
    EXPECT_EQ(gVideoMode, host::VgaDevice::kModeText80);

    setVideoMode(18, 0);
    EXPECT_EQ(h.vga().mode(), 18);
    EXPECT_EQ(h.vga().graphicsRegister(1), 0x0F);
    EXPECT_EQ(gVideoMode, 18);
    EXPECT_EQ(gMaxX, 639);
    EXPECT_EQ(gMaxY, 479);
    EXPECT_EQ(gRowHeight, 16);

    setVideoMode(18, 14);
    EXPECT_EQ(gRowHeight, 14);
    // A mode of -1 changes nothing: the row height stays 14 although 0, which gave 16 above, is
    // passed with it.
    setVideoMode(-1, 0);
    EXPECT_EQ(gVideoMode, 18);
    EXPECT_EQ(gRowHeight, 14);
  }
  EXPECT_EQ(h.vga().mode(), host::VgaDevice::kModeText80);
}

// Corners are inclusive. (dx, dy) is where (sx1, sy1) would land, even when that corner is off the
// screen or clipped away.
struct CopyCase {
  const char* name;
  Rect clip;
  int sx1, sy1, sx2, sy2, dx, dy;
};

// What the destination must hold: the source pixel mapped there when the destination pixel
// is inside the clip and its source pixel inside both the source rectangle and the screen.
std::uint8_t expectedAt(const CopyCase& c, int x, int y) {
  if (x < c.clip.x1 || x > c.clip.x2 || y < c.clip.y1 || y > c.clip.y2) return 0;
  // Maps the destination back to its source. With sx1 = 3, sx2 = 40 and dx = 250, x 250 reads
  // source 3, x 287 reads 40, and x 288 gives 41, which is past the rectangle and so stays 0.
  const int sx = x - c.dx + c.sx1, sy = y - c.dy + c.sy1;
  if (sx < std::max(c.sx1, 0) || sx > std::min(c.sx2, kW - 1)) return 0;
  if (sy < std::max(c.sy1, 0) || sy > std::min(c.sy2, kH - 1)) return 0;
  return sourcePixel(sx, sy);
}

TEST_F(ScreenTest, CopyShowsExactlyTheClippedSourcePixels) {
  const Rect all(0, 0, kW - 1, kH - 1);
  const CopyCase cases[] = {
      {"whole bytes", all, 0, 0, 63, 15, 0, 100},
      {"partial bytes at both ends", all, 3, 0, 77, 20, 3, 200},
      {"one pixel wide", all, 100, 0, 100, 30, 100, 300},
      {"one pixel high", all, 5, 7, 200, 7, 5, 40},
      {"one pixel", all, 13, 2, 13, 2, 13, 50},
      {"inside one byte", all, 2, 0, 5, 9, 2, 60},
      {"ends on the last pixel of a byte", all, 8, 0, 23, 3, 8, 70},
      {"ends on an odd pixel of the last byte", all, 9, 0, 17, 3, 9, 80},
      {"off the screen left and top", all, -20, -5, 50, 40, -20, 95},
      {"off the screen right and bottom", all, 600, 440, 700, 500, 600, 440},
      {"clip cuts both sides", Rect(37, 110, 90, 130), 20, 0, 120, 40, 20, 100},
      {"clip leaves one column", Rect(45, 0, 45, kH - 1), 20, 0, 120, 40, 20, 100},
      {"clip leaves one row", Rect(0, 117, kW - 1, 117), 20, 0, 120, 40, 20, 100},
      {"clip misses it", Rect(300, 300, 400, 400), 20, 0, 120, 40, 20, 100},
      {"destination on another byte alignment", all, 3, 0, 40, 5, 250, 10},
      {"clip reaching off the screen", Rect(-10, -10, 30, 30), 0, 0, 40, 10, -10, -3},
  };
  fillSource();
  host::Kit& kit = host::kit();
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.name);
    clearPage(0);
    kit.setActivePage(0);
    copyToScreen(c.clip, c.sx1, c.sy1, c.sx2, c.sy2, c.dx, c.dy, 1, 0);
    EXPECT_EQ(kit.activePage(), 0);
    // Counts every mismatch on both pages, but only the first three are reported one by one.
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (vga().pixel(0, x, y) != expectedAt(c, x, y) && ++wrong <= 3)
          ADD_FAILURE() << "page 0 at (" << x << ", " << y << ")";
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (vga().pixel(1, x, y) != sourcePixel(x, y) && ++wrong <= 3)
          ADD_FAILURE() << "source page changed at (" << x << ", " << y << ")";
    EXPECT_EQ(wrong, 0);
  }
}

// Every start and end position within a byte, for narrow and wider rectangles.
TEST_F(ScreenTest, CopyIsExactForEveryEdgeAlignment) {
  fillSource();
  const Rect all(0, 0, kW - 1, kH - 1);
  // Adding 320, a multiple of 8, keeps source and destination at the same position within a byte.
  // Widths up to 19 reach from a single pixel to spans touching four bytes.
  for (int sx1 = 0; sx1 < 17; ++sx1) {
    for (int width = 1; width < 20; ++width) {
      const CopyCase c{"", all, sx1, 0, sx1 + width - 1, 1, sx1 + 320, 200};
      // Source rows 0 and 1 land on 200 and 201; the cleared rows around them reveal writes above
      // or below.
      for (int y = 195; y <= 205; ++y)
        for (int x = 0; x < kW; ++x) vga().setPixel(0, x, y, 0);
      copyToScreen(c.clip, c.sx1, c.sy1, c.sx2, c.sy2, c.dx, c.dy, 1, 0);
      int wrong = 0;
      for (int y = 195; y <= 205; ++y)
        for (int x = 0; x < kW; ++x)
          if (vga().pixel(0, x, y) != expectedAt(c, x, y)) ++wrong;
      EXPECT_EQ(wrong, 0) << "source x " << c.sx1 << ".." << c.sx2;
    }
  }
}

TEST_F(ScreenTest, BevelDrawsNestedFramesAndStyleChoosesTheColours) {
  struct Case {
    int style, width;
    std::uint8_t first, second;  // left/top, right/bottom
  };
  const Case cases[] = {{1, 3, 15, 8}, {2, 3, 8, 15}, {7, 3, 8, 15}, {1, 1, 15, 8}};
  const int x1 = 10, y1 = 12, x2 = 50, y2 = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << " width " << c.width);
    clearPage(0);
    drawBevel(15, 8, c.style, x1, y1, x2, y2, c.width);
    int wrong = 0;
    for (int y = 0; y < 60; ++y) {
      for (int x = 0; x < 70; ++x) {
        std::uint8_t want = 0;
        const bool inside = x >= x1 && x <= x2 && y >= y1 && y <= y2;
        // The distance to the nearest side, 0 on the outermost frame. Point (11, 39) is 1 from the
        // left and 1 from the bottom, so it is the bottom-left corner of ring 1 and takes the
        // second colour.
        const int ring = std::min({x - x1, y - y1, x2 - x, y2 - y});
        if (inside && ring < c.width) {
          // On ring i the left and top sides take the first colour, except the bottom-left
          // corner, which belongs to the bottom side.
          const bool leftOrTop = x == x1 + ring || y == y1 + ring;
          const bool bottomLeft = x == x1 + ring && y == y2 - ring;
          want = leftOrTop && !bottomLeft ? c.first : c.second;
        }
        if (vga().pixel(0, x, y) != want && ++wrong <= 3)
          ADD_FAILURE() << "at (" << x << ", " << y << ")";
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

// Marks are left out of the count even with nothing between them: "E~x~it" has six characters and
// length 4, "~~" has length 0.
TEST(LabelLength, MarksDoNotCount) {
  struct Case {
    const char* text;
    std::uint16_t length;
  };
  for (const Case& c :
       {Case{"E~x~it", 4}, Case{"~O~pen", 4}, Case{"Exit", 4}, Case{"", 0}, Case{"~~", 0}})
    EXPECT_EQ(labelLength(c.text, kHotMark), c.length) << c.text;
}

}  // namespace

}  // namespace winlib
