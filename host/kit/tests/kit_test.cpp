/*
 * Draws through the kit on a test host's VGA device, then reads the pixels back and compares them
 * with a picture worked out separately in the test. The fixture builds the host, takes its kit and
 * sets mode 18 before a test body runs. The kit's clip, colour, write mode and active page last
 * from one call to the next, so several loops set them again or put them back between cases. The
 * helpers paint and read pages straight on the device, past that state. The run decoder is tested
 * without a host, by the pieces it passes to its callback; the last tests look at DAC registers,
 * ticks and recorded sound.
 */
#include "host/kit/kit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "host/core/host.h"
#include "host/fonts/fonts.h"

namespace {

using host::Kit;
using WriteMode = host::Kit::WriteMode;

// The size of mode 18, one more than maxX() and maxY(). Page copies are indexed with them as y *
// 640 + x, so pixel (5, 5) is entry 3205 of 307200.
constexpr int kW = 640, kH = 480;

class KitTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test draws without a screen.
  // The mode set also makes page 0 active and opens the clip to the whole screen.
  void SetUp() override { ASSERT_TRUE(k.setMode(18)); }

  host::VgaDevice& vga() { return h.vga(); }
  // Reads the device and not the kit, so the result does not depend on the active page or the
  // clip, and a test can look at one page while the kit draws on the other.
  std::uint8_t px(int x, int y, int page = 0) { return vga().pixel(page, x, y); }

  std::vector<std::uint8_t> snapshot(int page = 0) {
    std::vector<std::uint8_t> s(kW * kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) s[y * kW + x] = px(x, y, page);
    return s;
  }
  // Every pixel a different-looking colour, so misplaced copies and stray writes show.
  void noise(int page = 0) {
    // Along a row the value steps by 7 plus a change of -4 to 4, that is by 3 to 11, so two
    // horizontal neighbours never match modulo 16 and a copy shifted sideways by one pixel shows.
    // Vertical neighbours can match: (3, 0) and (3, 1) are both 5. The pattern is the same on
    // every run.
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) vga().setPixel(page, x, y, (x * 7 + y * 13 + (x * y) % 5) & 15);
  }
  // Paints on the device directly, so it reaches the whole page even while a test has a narrow
  // clip or exclusive-or mode set, and it leaves the kit's colour alone.
  void clear(int page, int colour) {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) vga().setPixel(page, x, y, colour);
  }

  // The polygon filled in colour 1 on a black page 0, and its edges drawn as lines in
  // colour 1 on a black page 1.
  void fillOnPage0OutlineOnPage1(const std::vector<int>& poly) {
    // Expects page 0 to be active on entry, since the fill goes to the active page, and at least
    // one vertex, since the index 2 * n - 2 would wrap round for an empty list.
    clear(0, 0);
    clear(1, 0);
    k.setColor(1);
    k.fillPolygon(poly);
    k.setActivePage(1);
    const std::size_t n = poly.size() / 2;
    // Starting at the last vertex makes the first lineTo draw the closing edge, so n calls draw
    // all n edges. With a single vertex that is a line of one pixel.
    k.moveTo(poly[2 * n - 2], poly[2 * n - 1]);
    for (std::size_t i = 0; i < n; ++i) k.lineTo(poly[2 * i], poly[2 * i + 1]);
    // Back to page 0, or the fill of the next polygon in a caller's loop would land on page 1.
    k.setActivePage(0);
  }

  // Must stay above k: members are initialised in the order they are declared, and host::kit()
  // gives the kit of the current host, which has to exist by then.
  host::Host h{host::HostOptions::forTests()};
  Kit& k = host::kit();
};

// ---- Modes ---------------------------------------------------------------------------------

TEST_F(KitTest, ModesAndTheirLimits) {
  EXPECT_EQ(k.mode(), 0x12);
  EXPECT_EQ(k.maxX(), 639);
  EXPECT_EQ(k.maxY(), 479);
  EXPECT_TRUE(k.testMode(18, 2));
  EXPECT_FALSE(k.testMode(18, 3));
  EXPECT_TRUE(k.setMode(-1));  // takes the current mode over as it is
  EXPECT_EQ(k.mode(), 0x12);
  // A refused mode leaves the one before in force, so a caller can try a mode and go on drawing
  // when the answer is false.
  EXPECT_FALSE(k.setMode(0x13));
  EXPECT_EQ(k.mode(), 0x12);
  EXPECT_TRUE(k.setMode(3));
  EXPECT_EQ(k.mode(), 3);
  // Asked again in text mode, to show that -1 keeps whatever mode is set and does not go back to
  // mode 18.
  EXPECT_TRUE(k.setMode(-1));
  EXPECT_EQ(k.mode(), 3);
}

TEST_F(KitTest, FontHeightsOtherThanTheRomOnesAreIgnored) {
  k.setFontHeight(8);
  EXPECT_EQ(k.rowsToPixels(2), 16);
  // Height 8 was set first because it differs from the initial 16: a refused height has to keep
  // the last valid one, not return to the start value.
  k.setFontHeight(12);
  EXPECT_EQ(k.fontHeight(), 8);
  k.setFontHeight(14);
  // 27 is the last pixel line of row 1, which covers 14 to 27; the integer division 27 / 14 gives
  // 1.
  EXPECT_EQ(k.pixelsToRow(27), 1);
}

TEST_F(KitTest, PagesTheModeLacksAreRefused) {
  struct Case {
    const char* name;
    int mode;
    int page;
    int expected;  // the active page after asking for `page` with page 1 (or 0) set before
  };
  const Case cases[] = {
      {"mode 18 page 0", 18, 0, 0},  {"mode 18 page 1", 18, 1, 1},   {"mode 18 page 2", 18, 2, 1},
      {"mode 18 page 7", 18, 7, 1},  {"mode 18 page -1", 18, -1, 1}, {"text mode page 0", 3, 0, 0},
      {"text mode page 1", 3, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(k.setMode(c.mode));
    EXPECT_EQ(k.pageCount(), c.mode == 18 ? 2 : 1);
    // In mode 18 the pages start at 1, so a refusal that fell back to page 0 would show: asking
    // for page 2 must leave 1. Text mode has page 0 only.
    k.setActivePage(c.mode == 18 ? 1 : 0);
    k.setHiddenPage(c.mode == 18 ? 1 : 0);
    k.setActivePage(c.page);
    EXPECT_EQ(k.activePage(), c.expected);
    k.setHiddenPage(c.page);
    EXPECT_EQ(k.hiddenPage(), c.expected);
    k.setVisualPage(c.page);
    // Unlike the other two pages, the visual page is at 0 before each request, so a refused page
    // has to leave 0 here. The reset at the end of the loop keeps that true for the next case.
    EXPECT_EQ(k.visualPage(), c.page == 1 && c.mode == 18 ? 1 : 0);
    k.setVisualPage(0);
  }
  // Drawing after a refusal goes on where it went before, nowhere else.
  ASSERT_TRUE(k.setMode(18));
  clear(0, 0);
  clear(1, 0);
  k.setActivePage(1);
  k.setActivePage(2);
  k.setColor(4);
  k.point(5, 5);
  EXPECT_EQ(px(5, 5, 1), 4);
  EXPECT_EQ(px(5, 5, 0), 0);
}

// ---- Exclusive-or drawing ------------------------------------------------------------------

struct Drawing {
  const char* name;
  // Called twice in a row on the same kit, so a drawing that depends on the current point sets it
  // first. Text and dashes move the point, and a second pass from there would not hit the same
  // pixels.
  std::function<void(Kit&)> draw;
};

const std::vector<Drawing>& xorDrawings() {
  static const std::vector<Drawing> drawings = {
      {"box outline width 1", [](Kit& k) { k.boxOutline(10, 10, 100, 60); }},
      {"box outline width 3", [](Kit& k) { k.boxOutline(100, 60, 10, 10, 3); }},
      {"box outline thicker than the box", [](Kit& k) { k.boxOutline(200, 200, 205, 203, 4); }},
      {"dashed outline",
       [](Kit& k) {
         // Goes round from (31, 41) by (130, 41), (130, 90) and (31, 90) back to the start. Each
         // side includes both its ends and starts the pattern afresh: pixel 99 of a long side uses
         // pattern place 99 % 16 = 3 and pixel 49 of a short one place 1, both set. So each corner
         // is drawn twice in one pass and cancels out, which the second pass has to repeat.
         k.moveTo(31, 41);
         k.dashRel(99, 0, 0xF0F0);
         k.dashRel(0, 49, 0xF0F0);
         k.dashRel(-99, 0, 0xF0F0);
         k.dashRel(0, -49, 0xF0F0);
       }},
      {"polygon",
       [](Kit& k) {
         const int xy[] = {50, 50, 120, 70, 90, 130, 60, 90, 30, 110};
         k.fillPolygon(xy);
       }},
      {"text",
       [](Kit& k) {
         k.moveTo(300, 300);
         k.text("XOR me", 6);
       }},
  };
  return drawings;
}

TEST_F(KitTest, ExclusiveOrDrawnTwiceRestoresThePage) {
  for (const Drawing& d : xorDrawings()) {
    SCOPED_TRACE(d.name);
    noise();
    const auto before = snapshot();
    // Any colour but 0 changes every pixel it is combined with: 5 ^ 9 = 12, and 12 ^ 9 = 5 again.
    k.setColor(9);
    k.setWriteMode(WriteMode::Xor);
    d.draw(k);
    // Without this check a drawing that did nothing would pass. Pixels hit twice within one pass
    // are not the subject here; for polygons a later test compares the exclusive-or fill with a
    // replacing one.
    EXPECT_NE(snapshot(), before);
    d.draw(k);
    EXPECT_EQ(snapshot(), before);
    k.setWriteMode(WriteMode::Replace);
  }
}

// ---- Clipping ------------------------------------------------------------------------------

TEST_F(KitTest, NoOperationDrawsOutsideTheClip) {
  const int cx1 = 100, cy1 = 80, cx2 = 200, cy2 = 150;
  const std::vector<Drawing> drawings = {
      {"point",
       [](Kit& k) {
         // The first two points miss the clip by one pixel, on the left and at the top. The third
         // lies inside, because every drawing here must also change something within the clip.
         k.point(99, 100);
         k.point(150, 79);
         k.point(150, 100);
       }},
      {"line across the screen",
       [](Kit& k) {
         k.moveTo(0, 0);
         k.lineTo(639, 479);
       }},
      {"line along the edge",
       [](Kit& k) {
         // Row 80 is the clip's first row and belongs to it, so this line must show between
         // columns 100 and 200.
         k.moveTo(0, 80);
         k.lineTo(639, 80);
       }},
      {"dashed line",
       [](Kit& k) {
         k.moveTo(0, 100);
         k.dashRel(639, 30, 0xAAAA);
       }},
      {"filled rectangle", [](Kit& k) { k.fillRect(-50, -50, 700, 500); }},
      {"box outline", [](Kit& k) { k.boxOutline(90, 70, 210, 160, 15); }},
      {"polygon",
       [](Kit& k) {
         // All three vertices lie outside the clip, yet the polygon covers the whole of it: at x =
         // 100 it reaches from row 60 to row 250. Clipping therefore has to work on the pixels of
         // the area, not on whether a vertex is visible.
         const int xy[] = {-100, 100, 400, 0, 300, 400};
         k.fillPolygon(xy);
       }},
      {"text over the corner",
       [](Kit& k) {
         // With the kit's initial font height and justification the cells cover columns 190 to 245
         // and rows 140 to 155. The clip cuts the second character, columns 198 to 205, after its
         // third column and takes the lowest five rows off them all.
         k.moveTo(190, 155);
         k.text("clipped", 7);
       }},
      {"flood fill", [](Kit& k) { k.floodFill(150, 100); }},
  };
  for (WriteMode mode : {WriteMode::Replace, WriteMode::Xor}) {
    for (const Drawing& d : drawings) {
      SCOPED_TRACE(std::string(d.name) + (mode == WriteMode::Xor ? " xor" : " replace"));
      clear(0, 0);  // uniform, so an unclipped flood would run over the whole page
      const auto before = snapshot();
      k.setClip(cx1, cy1, cx2, cy2);
      k.setColor(12);
      k.setWriteMode(mode);
      d.draw(k);
      k.setWriteMode(WriteMode::Replace);
      const auto after = snapshot();
      // Set when a pixel in the clip differs from before, so an operation that draws nothing at
      // all fails as well as one that draws too much.
      bool insideChanged = false;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const bool inside = x >= cx1 && x <= cx2 && y >= cy1 && y <= cy2;
          if (inside)
            insideChanged |= after[y * kW + x] != before[y * kW + x];
          else
            ASSERT_EQ(after[y * kW + x], before[y * kW + x]) << x << "," << y;
        }
      EXPECT_TRUE(insideChanged);
    }
  }
}

TEST_F(KitTest, ClipWithCrossedCornersIsEmpty) {
  clear(0, 0);
  // Crossed by a single column, the closest case to a valid clip. If the corners were swapped,
  // columns 199 and 200 would be open and both calls below could draw there.
  k.setClip(200, 100, 199, 300);
  k.fillRect(0, 0, 639, 479);
  k.floodFill(199, 150);
  EXPECT_EQ(snapshot(), std::vector<std::uint8_t>(kW * kH, 0));
}

// ---- Flood fill ----------------------------------------------------------------------------

TEST_F(KitTest, FloodFillDoesNotLeakThroughDiagonalSteps) {
  clear(0, 0);
  k.setColor(1);
  k.boxOutline(40, 40, 160, 160);
  k.moveTo(41, 41);
  k.lineTo(159, 159);  // one-pixel diagonal steps only
  k.setColor(2);
  // The seed has x > y, so it lies above the diagonal. A fill that also took diagonal neighbours
  // would slip from (101, 100) to (100, 101), between the line's pixels (100, 100) and (101, 101),
  // and flood the lower half too.
  k.floodFill(150, 60);
  for (int y = 41; y <= 159; ++y)
    for (int x = 41; x <= 159; ++x) {
      const int expected = x > y ? 2 : x == y ? 1 : 0;
      ASSERT_EQ(px(x, y), expected) << x << "," << y;
    }
  EXPECT_EQ(px(40, 100), 1);  // the border keeps its colour
  EXPECT_EQ(px(170, 100), 0);
}

TEST_F(KitTest, FloodFillStopsAtTheClipAndAtOtherColours) {
  clear(0, 0);
  k.setColor(5);
  k.fillRect(300, 0, 300, 479);  // a wall through the clip
  k.setClip(250, 200, 350, 260);
  k.setColor(6);
  k.floodFill(260, 210);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // Columns 301 to 350 are inside the clip but behind the wall, so they stay 0 like the pixels
      // outside it. Only columns 250 to 299 of rows 200 to 260 take the colour.
      const int expected = x == 300 ? 5 : (x >= 250 && x < 300 && y >= 200 && y <= 260) ? 6 : 0;
      ASSERT_EQ(px(x, y), expected) << x << "," << y;
    }
}

TEST_F(KitTest, FloodFillSeedsThatDoNothing) {
  clear(0, 0);
  k.setColor(0);
  k.floodFill(10, 10);  // the seed already has the colour
  k.setClip(100, 100, 200, 200);
  // Colour 3 differs from the page's 0, so this time only the clip can stop the fill.
  k.setColor(3);
  k.floodFill(10, 10);  // the seed lies outside the clip
  EXPECT_EQ(snapshot(), std::vector<std::uint8_t>(kW * kH, 0));
}

// A region that snakes back on itself needs seeds below and above many times over.
TEST_F(KitTest, FloodFillFillsAWindingRegion) {
  clear(0, 0);
  k.setColor(1);
  // Walls 10 pixels wide with corridors of 10 between them. The wall at x = 20 hangs from the top
  // and leaves rows 450 to 479 open, the one at x = 40 stands on the bottom and leaves rows 0 to
  // 29, and so on by turns. The fill has to go down one corridor and up the next to reach the
  // right edge.
  for (int x = 20; x < 600; x += 20) {
    const bool fromTop = (x / 20) % 2 == 1;
    k.fillRect(x, fromTop ? 0 : 30, x + 9, fromTop ? 449 : 479);
  }
  // Kept from before the fill, since the expected picture is this one with each pixel that is not
  // wall turned to 4.
  const auto walls = snapshot();
  k.setColor(4);
  k.floodFill(5, 5);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      ASSERT_EQ(px(x, y), walls[y * kW + x] == 1 ? 1 : 4) << x << "," << y;
}

// ---- Lines ---------------------------------------------------------------------------------

TEST_F(KitTest, DashedLinesFollowThePatternFromBit15) {
  struct Case {
    int x, y, dx, dy;
    std::uint16_t pattern;
    const char* expected;  // one character a pixel from the start: '#' drawn
  };
  // Pixel i uses bit 15 - i % 16. For 0x8001 that sets pixel 0 (bit 15), pixel 15 (bit 0) and
  // pixel 16, where the pattern starts over, which gives the two marks side by side. The second
  // case runs leftwards and still takes the pattern from its own start. A line of length 0 is one
  // pixel.
  const Case cases[] = {
      {10, 20, 20, 0, 0xF0F0, "####....####....####."},
      {40, 20, -20, 0, 0xF0F0, "####....####....####."},
      {50, 60, 0, -17, 0x8001, "#..............##."},
      {50, 60, 0, 3, 0x0000, "...."},
      {50, 60, 0, 0, 0x8000, "#"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    clear(0, 0);
    k.setColor(7);
    k.moveTo(c.x, c.y);
    k.dashRel(c.dx, c.dy, c.pattern);
    EXPECT_EQ(k.currentX(), c.x + c.dx);
    EXPECT_EQ(k.currentY(), c.y + c.dy);
    const int n = std::max(std::abs(c.dx), std::abs(c.dy)) + 1;
    // Guards the table itself: the loop below reads expected[i] for n pixels, so a string of
    // another length must stop the test here.
    ASSERT_EQ(int(std::string(c.expected).size()), n);
    // One step a pixel along the line. This holds because every case is level or upright; a
    // slanted one would need the rows and columns of the line itself.
    const int sx = c.dx > 0 ? 1 : c.dx < 0 ? -1 : 0, sy = c.dy > 0 ? 1 : c.dy < 0 ? -1 : 0;
    int drawn = 0;
    for (int i = 0; i < n; ++i) {
      const bool on = c.expected[i] == '#';
      drawn += on;
      EXPECT_EQ(px(c.x + sx * i, c.y + sy * i), on ? 7 : 0) << "pixel " << i;
    }
    // Counts the whole page, so that pixels drawn beside the line or past its end are found too.
    int total = 0;
    for (std::uint8_t v : snapshot()) total += v != 0;
    EXPECT_EQ(total, drawn);
  }
}

TEST_F(KitTest, LinesIncludeBothEndsAndMoveTheCurrentPoint) {
  struct Case {
    int x0, y0, x1, y1;
  };
  const Case cases[] = {
      {5, 5, 5, 5}, {5, 5, 40, 12}, {40, 12, 5, 5}, {100, 10, 90, 80}, {7, 300, 7, 250}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1);
    clear(0, 0);
    k.setColor(3);
    k.moveTo(c.x0, c.y0);
    k.lineRel(c.x1 - c.x0, c.y1 - c.y0);
    EXPECT_EQ(k.currentX(), c.x1);
    EXPECT_EQ(k.currentY(), c.y1);
    EXPECT_EQ(px(c.x0, c.y0), 3);
    EXPECT_EQ(px(c.x1, c.y1), 3);
    int total = 0;
    for (std::uint8_t v : snapshot()) total += v != 0;
    // A line has one pixel for each step along its longer direction, plus the first: from (5, 5)
    // to (40, 12) that is max(35, 7) + 1 = 36. A gap or a doubled step would change the count.
    EXPECT_EQ(total, std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0)) + 1);
  }
}

// ---- Rectangles and polygons ---------------------------------------------------------------

TEST_F(KitTest, BoxOutlineBorderIsInsideTheRectangle) {
  clear(0, 0);
  k.setColor(2);
  k.boxOutline(20, 30, 40, 45, 3);
  for (int y = 25; y <= 50; ++y)
    for (int x = 15; x <= 45; ++x) {
      const bool inBox = x >= 20 && x <= 40 && y >= 30 && y <= 45;
      // The border takes three pixels on each side: columns 20 to 22 and 38 to 40, rows 30 to 32
      // and 43 to 45.
      const bool inHole = x >= 23 && x <= 37 && y >= 33 && y <= 42;
      ASSERT_EQ(px(x, y), inBox && !inHole ? 2 : 0) << x << "," << y;
    }
}

TEST_F(KitTest, PolygonFillRule) {
  // Right triangle with integer corners: the centres inside or on the edges are the pixels
  // with x >= 10, y >= 10 and x + y <= 30.
  clear(0, 0);
  k.setColor(1);
  const int triangle[] = {10, 10, 20, 10, 10, 20};
  k.fillPolygon(triangle);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      ASSERT_EQ(px(x, y), (x >= 10 && y >= 10 && x + y <= 30) ? 1 : 0) << x << "," << y;

  // Even-odd: the pentagon in the middle of a star is crossed twice and stays empty.
  clear(0, 0);
  std::vector<int> star;
  for (int i = 0; i < 5; ++i) {
    // Steps of 144 degrees go to every second corner of a regular pentagon, so the five edges
    // cross each other. The first angle, -90, points up because y grows downwards, which puts the
    // tip at (200, 120).
    const double a = (-90.0 + 144.0 * i) * 3.14159265358979 / 180.0;
    star.push_back(int(std::lround(200 + 80 * std::cos(a))));
    star.push_back(int(std::lround(200 + 80 * std::sin(a))));
  }
  k.fillPolygon(star);
  EXPECT_EQ(px(200, 200), 0);
  EXPECT_EQ(px(200, 135), 1);  // inside the top point
  EXPECT_EQ(px(200, 100), 0);  // above the star
}

// Outlines that enclose nothing (two vertices, one vertex, vertices on one line) fill
// exactly the pixels of their edges as lines: the scan of the inside adds none.
TEST_F(KitTest, DegeneratePolygonsAreExactlyTheirLines) {
  const std::vector<std::vector<int>> polygons = {
      {100, 100, 300, 101}, {10, 10, 13, 40},   {40, 13, 10, 10},         {200, 50, 200, 90},
      {5, 70, 90, 70},      {300, 300},         {20, 20, 60, 60, 40, 40}, {7, 9, 31, 17, 19, 13},
      {600, 10, 630, 470},  {50, 400, 51, 200},
  };
  for (const auto& poly : polygons) {
    SCOPED_TRACE(::testing::PrintToString(poly));
    fillOnPage0OutlineOnPage1(poly);
    // With two vertices the helper draws the line there and back, so page 1 holds the pixels of
    // both directions, and the fill has to match them exactly.
    EXPECT_EQ(snapshot(0), snapshot(1));
  }
}

// Each covered pixel is drawn once: an exclusive-or fill on a black page covers exactly
// what a replacing fill covers, and a second one leaves no trace. Edges that meet, cross or
// run back over each other are where a pixel would be drawn twice.
TEST_F(KitTest, PolygonPixelsAreDrawnOnceAlsoWhereEdgesMeet) {
  const std::vector<std::vector<int>> polygons = {
      {100, 100, 300, 101},                                // a line, there and back
      {20, 20, 60, 60, 40, 40},                            // collinear, doubling back
      {30, 30, 200, 47, 120, 51, 170, 160, 33, 90},        // concave
      {200, 120, 247, 265, 123, 175, 277, 175, 153, 265},  // a star: edges cross
      {50, 50, 150, 50, 150, 50, 150, 150, 50, 150},       // a repeated vertex
      {10, 300, 80, 300, 45, 300, 45, 400},                // an edge back along another
      {-40, 200, 100, 150, 700, 480},                      // cut by the screen's edges
  };
  for (const auto& poly : polygons) {
    SCOPED_TRACE(::testing::PrintToString(poly));
    clear(0, 0);
    k.setColor(6);
    k.fillPolygon(poly);
    const auto replaced = snapshot();
    clear(0, 0);
    k.setWriteMode(WriteMode::Xor);
    k.fillPolygon(poly);
    // On black one hit gives 0 ^ 6 = 6, the same as replacing, while a second hit would turn the
    // pixel back to 0.
    EXPECT_EQ(snapshot(), replaced);
    k.fillPolygon(poly);
    // The next polygon's first fill must replace again, as it is the picture the exclusive-or fill
    // is compared with.
    k.setWriteMode(WriteMode::Replace);
    EXPECT_EQ(snapshot(), std::vector<std::uint8_t>(kW * kH, 0));
  }
}

TEST_F(KitTest, PolygonCoversItsOutline) {
  const std::vector<std::vector<int>> polygons = {
      {30, 30, 200, 47, 120, 51, 170, 160, 33, 90},  // concave, with thin slivers
      {100, 100, 300, 101},                          // two vertices: a line
      {50, 300, 51, 300, 400, 301},                  // a triangle one pixel high
  };
  for (const auto& poly : polygons) {
    fillOnPage0OutlineOnPage1(poly);
    const auto filled = snapshot(0), outline = snapshot(1);
    for (int i = 0; i < kW * kH; ++i) {
      // Checked in one direction only: the fill may have pixels the outline lacks, namely its
      // inside, but not the other way round.
      if (outline[i]) {
        ASSERT_EQ(filled[i], 1) << i % kW << "," << i / kW;
      }
    }
  }
}

// ---- Text ----------------------------------------------------------------------------------

TEST_F(KitTest, TextIsPlacedByTheJustificationInTheRomFont) {
  const char* s = "Ag\xDB";
  const int n = 3, cx = 200, cy = 100;
  for (int height : {8, 14, 16}) {
    const std::uint8_t* font = host::romFont(height);
    for (int jx : {-1, 0, 1})
      for (int jy : {-1, 0, 1}) {
        SCOPED_TRACE(::testing::Message() << height << " " << jx << "," << jy);
        clear(0, 3);
        k.setFontHeight(height);
        k.setJustify(jx, jy);
        k.setColor(14);
        k.moveTo(cx, cy);
        k.text(s, n);
        // For three characters at x = 200 the text starts at 200, at 188 or at 177. In the last
        // case the 24 columns end exactly at 200, hence the + 1.
        const int left = jx < 0 ? cx : jx == 0 ? cx - 4 * n : cx - 8 * n + 1;
        // For height 16 at y = 100 the rows are 85 to 100, 92 to 107 or 100 to 115. The window
        // scanned below holds every one of these placements with a margin, so misplaced strokes
        // near the text show.
        const int top = jy < 0 ? cy - height + 1 : jy == 0 ? cy - height / 2 : cy;
        for (int y = cy - 20; y <= cy + 20; ++y)
          for (int x = cx - 30; x <= cx + 30; ++x) {
            int expected = 3;  // transparent: the background shows between the strokes
            const int col = x - left, row = y - top;
            if (col >= 0 && col < 8 * n && row >= 0 && row < height) {
              // The font holds `height` bytes a character, one for each row, with the leftmost
              // pixel in the top bit. The cast is needed for the third character: where char is
              // signed, 0xDB would be -37 and index before the font.
              const std::uint8_t bits = font[static_cast<unsigned char>(s[col / 8]) * height + row];
              if (bits & (0x80 >> (col % 8))) expected = 14;
            }
            ASSERT_EQ(px(x, y), expected) << x << "," << y;
          }
        EXPECT_EQ(k.currentX(), jx < 0 ? cx + 8 * n : cx);
        EXPECT_EQ(k.currentY(), cy);
      }
  }
}

TEST_F(KitTest, LeftJustifiedSegmentsJoinUp) {
  k.setJustify(-1, -1);
  k.setColor(10);
  clear(0, 0);
  k.moveTo(17, 60);
  k.text("segm", 4);
  // Drawn without a moveTo: it starts at 17 + 32 = 49, where the first part left the current
  // point.
  k.text("ents", 4);
  const auto twoParts = snapshot();
  clear(0, 0);
  k.moveTo(17, 60);
  k.text("segments", 8);
  EXPECT_EQ(snapshot(), twoParts);
  EXPECT_EQ(k.currentX(), 17 + 64);
}

// ---- Transfers and images ------------------------------------------------------------------

TEST_F(KitTest, TransferWithinOnePageEqualsCopyingFromASnapshot) {
  struct Case {
    int x1, x2, y1, y2, destX, destYBottom;
  };
  const Case cases[] = {
      {20, 120, 30, 90, 50, 100},   // overlapping, moved right and down
      {50, 150, 60, 120, 20, 100},  // overlapping, moved left and up
      {0, 639, 16, 479, 0, 463},    // whole-screen scroll up by 16 rows
      {8, 100, 8, 100, 8, 100},     // onto itself
      {600, 639, 0, 50, 620, 470},  // partly off the right edge and the bottom
      {-10, 30, -5, 20, 100, 200},  // source partly off the screen
      {10, 5, 10, 20, 100, 100},    // crossed: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x1 << ".." << c.x2 << " x " << c.y1 << ".." << c.y2
                                      << " -> " << c.destX << "," << c.destYBottom);
    noise(0);
    const auto before = snapshot(0);
    auto expected = before;
    // The destination names the bottom row, so the top one follows from the height. In the first
    // case 100 - (90 - 30) = 40: rows 30 to 90 land on 40 to 100.
    const int destTop = c.destYBottom - (c.y2 - c.y1);
    for (int y = c.y1; y <= c.y2; ++y)
      for (int x = c.x1; x <= c.x2; ++x) {
        const int dx = c.destX + x - c.x1, dy = destTop + y - c.y1;
        // A source pixel off the screen leaves its destination as it was and does not write 0
        // there. In the case that starts at x = -10, columns 100 to 109 keep their noise. No
        // source here goes past the right or bottom edge, so only the negative side is tested.
        if (x < 0 || y < 0 || dx < 0 || dy < 0 || dx >= kW || dy >= kH) continue;
        // Reads from the copy taken before the transfer, so overlapping rectangles cannot disturb
        // the expected picture.
        expected[dy * kW + dx] = before[y * kW + x];
      }
    k.setClip(0, 0, 10, 10);  // the transfer clips to the screen only
    k.transfer(c.x1, c.x2, c.y1, c.y2, c.destX, c.destYBottom, 0, 0);
    EXPECT_EQ(snapshot(0), expected);
  }
}

TEST_F(KitTest, SaveAndRestoreGoThroughTheHiddenPage) {
  noise(0);
  clear(1, 0);
  const auto original = snapshot(0);
  k.setHiddenPage(1);
  k.saveRect(30, 90, 40, 70);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool in = x >= 30 && x <= 90 && y >= 40 && y <= 70;
      ASSERT_EQ(px(x, y, 1), in ? original[y * kW + x] : 0) << x << "," << y;
    }
  // Blacks out the active page, so that what appears in the rectangle afterwards can only have
  // come from the hidden page.
  k.setColor(0);
  k.fillRect(0, 0, 639, 479);
  k.restoreRect(30, 90, 40, 70);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool in = x >= 30 && x <= 90 && y >= 40 && y <= 70;
      ASSERT_EQ(px(x, y), in ? original[y * kW + x] : 0) << x << "," << y;
    }
}

TEST_F(KitTest, ImagesGetAndPutByTheirLowerLeftCorner) {
  noise(0);
  const auto original = snapshot(0);
  // Width and height differ, so an image with the two mixed up would not compare equal.
  const int w = 13, hgt = 9;
  std::vector<std::uint8_t> image;
  k.moveTo(33, 77);
  k.getImage(image, w, hgt);
  ASSERT_EQ(image.size(), k.imageSize(w, hgt));

  clear(0, 0);
  k.setClip(0, 0, 5, 5);  // puts clip to the screen only
  k.moveTo(200, 300);
  k.putImage(image, w, hgt);
  for (int y = 280; y <= 310; ++y)
    for (int x = 190; x <= 220; ++x) {
      const bool in = x >= 200 && x < 200 + w && y > 300 - hgt && y <= 300;
      // Maps a pixel back to where it was taken: the corner (200, 300) came from (33, 77), so
      // (205, 298) must show what was at (38, 75).
      const int expected = in ? original[(y - 300 + 77) * kW + (x - 200 + 33)] : 0;
      ASSERT_EQ(px(x, y), expected) << x << "," << y;
    }

  // Half off the screen: the visible part lands, nothing wraps round.
  clear(0, 0);
  // The image would cover columns 635 to 647 and rows -5 to 3. Only 5 columns of its lowest 4 rows
  // are visible, and (635, 0) shows what was at (33, 74).
  k.moveTo(635, 3);
  k.putImage(image, w, hgt);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool in = x >= 635 && y <= 3;
      const int expected = in ? original[(y - 3 + 77) * kW + (x - 635 + 33)] : 0;
      ASSERT_EQ(px(x, y), expected) << x << "," << y;
    }
}

// ---- Run-length pictures ------------------------------------------------------------------

struct RunPiece {
  int x, row, length, colour;
  friend bool operator==(const RunPiece&, const RunPiece&) = default;
};
// GoogleTest finds this function by its name and argument type, and prints pieces readably when
// two lists differ.
void PrintTo(const RunPiece& p, std::ostream* os) {
  *os << "{x " << p.x << ", row " << p.row << ", " << p.length << " of " << p.colour << "}";
}

TEST(PixelRuns, RunsAreCutIntoRowsFromTheBottomUp) {
  using R = host::PixelRunsResult;
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::size_t runCount;
    int width, height;
    // When the run count is too large and pixels also go past the top, the answer is kPastBuffer,
    // as the decoder tests the buffer first.
    R result;
    std::vector<RunPiece> pieces;
  };
  // Going past the picture takes a pixel that finds no room, not just a full picture. With width 2
  // and height 1 the run {1, 2} fills the only row; a following {2, 0} has nothing to place and
  // the result stays kWhole, while {2, 1} gives kPastPicture.
  const Case cases[] = {
      {"one row", {1, 2, 2, 1}, 2, 3, 1, R::kWhole, {{0, 0, 2, 1}, {2, 0, 1, 2}}},
      // 7 pixels in rows of 3: 3 + 3 + 1.
      {"a run over three rows",
       {5, 7},
       1,
       3,
       3,
       R::kWhole,
       {{0, 0, 3, 5}, {0, 1, 3, 5}, {0, 2, 1, 5}}},
      {"a run of 0 draws nothing", {1, 0, 2, 2}, 2, 4, 1, R::kWhole, {{0, 0, 2, 2}}},
      // 2 + 255 = 257 = 2 x 128 + 1.
      {"the longest run",
       {3, 2, 4, 255},
       2,
       128,
       3,
       R::kWhole,
       {{0, 0, 2, 3}, {2, 0, 126, 4}, {0, 1, 128, 4}, {0, 2, 1, 4}}},
      {"fewer pixels than the picture", {9, 1}, 1, 4, 4, R::kWhole, {{0, 0, 1, 9}}},
      {"no runs", {}, 0, 4, 4, R::kWhole, {}},
      // Rows of 2, 1 row: 2 of the 5 pixels fit.
      {"past the top", {1, 5, 2, 1}, 2, 2, 1, R::kPastPicture, {{0, 0, 2, 1}}},
      {"only zero runs past the top", {1, 2, 2, 0}, 2, 2, 1, R::kWhole, {{0, 0, 2, 1}}},
      {"no width", {1, 5}, 1, 0, 4, R::kPastPicture, {}},
      {"negative height", {1, 5}, 1, 4, -1, R::kPastPicture, {}},
      // 5 bytes hold 2 whole runs; the odd byte is not a run.
      {"run count past the buffer",
       {1, 1, 2, 1, 3},
       3,
       4,
       1,
       R::kPastBuffer,
       {{0, 0, 1, 1}, {1, 0, 1, 2}}},
      {"both past the buffer and the top",
       {1, 9},
       4,
       2,
       2,
       R::kPastBuffer,
       {{0, 0, 2, 1}, {0, 1, 2, 1}}},
      {"a run count below the runs held", {1, 1, 2, 1}, 1, 4, 1, R::kWhole, {{0, 0, 1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<RunPiece> pieces;
    const R result = host::forEachPixelRun(c.bytes, c.runCount, c.width, c.height,
                                           [&](int x, int row, int length, std::uint8_t colour) {
                                             // Kept in the order of the calls, so the comparison
                                             // also checks that pieces come from left to right and
                                             // row by row upwards.
                                             pieces.push_back({x, row, length, colour});
                                           });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(pieces, c.pieces);
  }
}

TEST_F(KitTest, PixelRunsStandOnTheCurrentPointAndGoUpwards) {
  noise(0);
  const auto before = snapshot();
  // Rows of 3: bottom row 1 1 2, the row above 2 2 3; the picture's third row stays empty.
  const std::uint8_t runs[] = {1, 2, 2, 3, 3, 1};
  k.setWriteMode(WriteMode::Xor);  // pictures replace pixels whatever the write mode
  k.moveTo(10, 20);
  EXPECT_EQ(k.drawPixelRuns(runs, 3, 3, 3), host::PixelRunsResult::kWhole);
  k.setWriteMode(WriteMode::Replace);
  EXPECT_EQ(k.currentX(), 10);
  EXPECT_EQ(k.currentY(), 20);
  auto expected = before;
  const int picture[2][3] = {{1, 1, 2}, {2, 2, 3}};
  // Picture row 0 is screen row 20 and row 1 is row 19. All other pixels keep their noise, also
  // row 18, for which the runs hold no pixels.
  for (int row = 0; row < 2; ++row)
    for (int x = 0; x < 3; ++x) expected[(20 - row) * kW + 10 + x] = picture[row][x];
  EXPECT_EQ(snapshot(), expected);
}

TEST_F(KitTest, PixelRunsStayInsideTheClipThePictureAndThePage) {
  clear(0, 0);
  clear(1, 0);
  // 20 runs of 255 pixels in colour 0x1E (drawn as 14) for a picture of 10 x 10.
  std::vector<std::uint8_t> runs;
  for (int i = 0; i < 20; ++i) runs.insert(runs.end(), {0x1E, 255});
  // The picture covers columns 100 to 109, so this clip takes off its first four and leaves 104 to
  // 109.
  k.setClip(104, 0, 639, 479);
  k.setActivePage(1);
  k.moveTo(100, 9);  // rows 9 up to 0: the picture's top row is the screen's first
  EXPECT_EQ(k.drawPixelRuns(runs, runs.size() / 2, 10, 10), host::PixelRunsResult::kPastPicture);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool in = x >= 104 && x < 110 && y <= 9;
      ASSERT_EQ(px(x, y, 1), in ? 14 : 0) << x << "," << y;
    }
  EXPECT_EQ(snapshot(0), std::vector<std::uint8_t>(kW * kH, 0));

  // Off the top and the right of the screen nothing wraps round.
  clear(1, 0);
  k.setClip(0, 0, 639, 479);
  // The picture would reach columns 635 to 644 and rows 2 up to -7, so 5 by 3 pixels are visible.
  k.moveTo(635, 2);
  EXPECT_EQ(k.drawPixelRuns(runs, runs.size() / 2, 10, 10), host::PixelRunsResult::kPastPicture);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      ASSERT_EQ(px(x, y, 1), x >= 635 && y <= 2 ? 14 : 0) << x << "," << y;
  k.setActivePage(0);
}

// ---- Host services -------------------------------------------------------------------------

// In the 16-colour mode colour i is DAC register i, and the DAC starts with the usual
// sixteen colours (6 brown, 8 dark grey, 15 white).
TEST_F(KitTest, SixteenColourModeMapsColoursToTheirDacRegisters) {
  const host::Rgb6 expected[16] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                   {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                   {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                   {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(vga().attributeRegister(i), i) << i;
    EXPECT_EQ(vga().dac(i), expected[i]) << i;
  }
  const std::uint8_t brightRed[3] = {63, 0, 0};
  k.setDacs(12, 1, brightRed);
  // The 6-bit value 63 comes out as 0xFF. Register 12 held {63, 21, 21} before, so the change
  // shows in green and blue.
  EXPECT_EQ(vga().resolvedPalette()[12], 0xFFFF0000u);
}

TEST_F(KitTest, DacRegistersRoundTrip) {
  const std::uint8_t rgb[] = {63, 0, 10, 1, 2, 3};
  k.setDacs(12, 2, rgb);
  std::uint8_t back[6] = {};
  k.getDacs(12, 2, back);
  EXPECT_EQ(std::vector<std::uint8_t>(back, back + 6), std::vector<std::uint8_t>(rgb, rgb + 6));
  // Looks at the device as well, since a round trip alone would also succeed if both directions
  // mixed up the registers or the colour parts in the same way.
  EXPECT_EQ(vga().dac(13), (host::Rgb6{1, 2, 3}));
}

TEST_F(KitTest, ToneIsSilentWhileSoundIsOffButStillWaits) {
  host::RecordingSink* recorder = h.soundRecorder();
  ASSERT_NE(recorder, nullptr);
  const auto start = h.biosTicks();
  k.tone(440, 3);
  EXPECT_EQ(h.biosTicks() - start, 3u);
  // One change starts the tone and one with 0 Hz ends it.
  ASSERT_EQ(recorder->changes.size(), 2u);
  EXPECT_EQ(recorder->changes[0].hz, 440u);
  EXPECT_EQ(recorder->changes[1].hz, 0u);

  k.setSoundOff(true);
  k.tone(440, 3);
  // Counted from the same start as before, so the silent tone has added its own 3 ticks to the
  // first 3, while the number of sound changes stays at 2.
  EXPECT_EQ(h.biosTicks() - start, 6u);
  EXPECT_EQ(recorder->changes.size(), 2u);
}

}  // namespace
