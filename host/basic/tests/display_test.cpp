#include "host/basic/display.h"

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "host/basic/tests/fixture.h"

namespace host::basic {
namespace {

using Points = std::set<std::pair<int, int>>;

class DisplayTest : public BasicTest {
 protected:
  void SetUp() override { display().setGraphicsMode(); }
  // Every pixel that is not colour 0.
  Points lit() {
    Points out;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (pixel(x, y) != 0) out.insert({x, y});
    return out;
  }
};

TEST_F(DisplayTest, LinesBoxesAndPointsLightExactlyTheirPixels) {
  struct Case {
    const char* name;
    void (*draw)(Display&);
    Points want;
  };
  const Case cases[] = {
      {"point", [](Display& d) { d.pset(7, 9); }, {{7, 9}}},
      {"horizontal line",
       [](Display& d) { d.line(10, 5, 13, 5); },
       {{10, 5}, {11, 5}, {12, 5}, {13, 5}}},
      {"line drawn backwards",
       [](Display& d) { d.line(13, 5, 10, 5); },
       {{10, 5}, {11, 5}, {12, 5}, {13, 5}}},
      // 4 steps along x; y = 2i/4 rounded, halves away from 0: 0, 0.5->1, 1, 1.5->2, 2.
      {"shallow line",
       [](Display& d) { d.line(0, 0, 4, 2); },
       {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {"diagonal", [](Display& d) { d.line(3, 3, 0, 0); }, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      // A 4 x 3 outline: 2 * (4 + 3) - 4 corners counted twice = 10 pixels.
      {"box outline",
       [](Display& d) { d.box(13, 12, 10, 10); },
       {{10, 10},
        {11, 10},
        {12, 10},
        {13, 10},
        {10, 11},
        {13, 11},
        {10, 12},
        {11, 12},
        {12, 12},
        {13, 12}}},
      {"filled box", [](Display& d) { d.fillBox(2, 1, 3, 2); }, {{2, 1}, {3, 1}, {2, 2}, {3, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    display().clear();
    c.draw(display());
    EXPECT_EQ(lit(), c.want);
  }
}

TEST_F(DisplayTest, DrawingOffTheScreenIsClippedSilently) {
  struct Case {
    const char* name;
    void (*draw)(Display&);
    int want;
  };
  const Case cases[] = {
      {"point left of the screen", [](Display& d) { d.pset(-1, 5); }, 0},
      {"point below the screen", [](Display& d) { d.pset(5, 480); }, 0},
      // x from -5 to 5 on row 0: only 0..5 are on the screen.
      {"line across the left edge", [](Display& d) { d.line(-5, 0, 5, 0); }, 6},
      // (0, 0)-(2, 2) of (-10, -10)-(2, 2): 3 x 3.
      {"box into the corner", [](Display& d) { d.fillBox(-10, -10, 2, 2); }, 9},
      // The panel fill tumbleon makes, (0, 0)-(236, 480): 237 x 480 (row 480 is off).
      {"panel fill", [](Display& d) { d.fillBox(0, 0, 236, 480); }, 237 * 480},
      {"line far outside", [](Display& d) { d.line(-30000, -30000, 30000, -20000); }, 0},
      // The right side x = 700 is off: the rows 0 and 479 within 600..639 (40 each) and
      // the left side x = 600 between them (rows 1..478).
      {"outline past the right edge", [](Display& d) { d.box(600, 0, 700, 479); }, 40 + 40 + 478},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    display().clear();
    c.draw(display());
    EXPECT_EQ(litPixels(), c.want);
  }
}

TEST_F(DisplayTest, CircleLiesOnItsRadiusAndIsSymmetric) {
  for (int radius : {0, 1, 5, 37}) {
    SCOPED_TRACE(radius);
    display().clear();
    display().circle(123, 310, radius, 8);
    const Points points = lit();
    ASSERT_FALSE(points.empty());
    for (auto [x, y] : points) {
      EXPECT_EQ(pixel(x, y), 8);
      EXPECT_LE(std::abs(std::hypot(x - 123, y - 310) - radius), 0.75);
      // Mirrored in both axes and across the diagonal.
      EXPECT_TRUE(points.count({246 - x, y}) && points.count({x, 620 - y}));
      EXPECT_TRUE(points.count({123 + (y - 310), 310 + (x - 123)}));
    }
    for (auto p : {std::pair{123 + radius, 310},
                   {123 - radius, 310},
                   {123, 310 + radius},
                   {123, 310 - radius}})
      EXPECT_TRUE(points.count(p));
    // Closed: every pixel has a lit neighbour (8 directions), except the lone centre.
    if (radius > 0)
      for (auto [x, y] : points) {
        int neighbours = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            neighbours += (dx || dy) && points.count({x + dx, y + dy});
        EXPECT_GE(neighbours, 2) << x << "," << y;
      }
    EXPECT_EQ(display().lastX(), 123);
  }
  // Half off the screen: no failure, the visible half drawn.
  display().clear();
  display().circle(0, 0, 3);
  EXPECT_TRUE(lit().count({3, 0}) && lit().count({0, 3}));
}

TEST_F(DisplayTest, DrawStringsEndWhereTheMovesAddUp) {
  struct Case {
    const char* name;
    int x, y;
    const char* commands;
    int endX, endY;
    Points corners;  // lit on the way
  };
  const Case cases[] = {
      // U6 -> (118, 324), E3 -> (121, 321), R4 -> (125, 321), F3 -> (128, 324),
      // D6 -> (128, 330), L10 -> (118, 330): the weight's outline, closed.
      {"weight icon",
       118,
       330,
       "U6 E3 R4 F3 D6 L10",
       118,
       330,
       {{118, 324}, {121, 321}, {125, 321}, {128, 324}, {128, 330}}},
      // r10 -> (128, 337), g2 -> (126, 339), f2 -> (128, 341), d2 -> (128, 343),
      // g3 -> (125, 346), l4 -> (121, 346), h3 -> (118, 343), u2 -> (118, 341),
      // e2 -> (120, 339), h2 -> (118, 337): the water balloon, lower case, closed.
      {"balloon icon",
       118,
       337,
       "r10 g2 f2 d2 g3 l4 h3 u2 e2 h2",
       118,
       337,
       {{128, 337}, {126, 339}, {128, 343}, {125, 346}, {121, 346}, {120, 339}}},
      // No count is one pixel: U -> (10, 9), R -> (11, 9), then ; and blanks between.
      {"counts left out", 10, 10, "U;R", 11, 9, {{10, 9}, {11, 9}}},
      {"two-digit count", 10, 10, "R12", 22, 10, {{21, 10}, {22, 10}}},
      // G5 from (2, 2) runs to (-3, 7): only (2, 2) (1, 3) (0, 4) are on the screen.
      {"off the left edge", 2, 2, "G5", -3, 7, {{2, 2}, {1, 3}, {0, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    display().clear();
    display().setColour(15);
    display().pset(c.x, c.y);
    display().draw(c.commands);
    EXPECT_EQ(display().lastX(), c.endX);
    EXPECT_EQ(display().lastY(), c.endY);
    for (auto p : c.corners) EXPECT_TRUE(lit().count(p)) << p.first << "," << p.second;
  }
  EXPECT_EQ(raisedBy([&] { display().draw("R2 X3"); }), ErrorCode::kIllegalFunctionCall);
}

TEST_F(DisplayTest, StoredImagesHaveThePlaneLayout) {
  // Pixel 0 colour 9 (planes 0 and 3), pixel 1 colour 2 (plane 1); one byte a plane row:
  // planes 0..3 = 80h, 40h, 00h, 80h -> words 4080h, 8000h after the size words.
  display().pset(100, 50, 9);
  display().pset(101, 50, 2);
  std::vector<std::int16_t> image(Display::imageWords(2, 1));
  ASSERT_EQ(image.size(), 4u);
  display().getImage(100, 50, 101, 50, image);
  EXPECT_EQ(image, (std::vector<std::int16_t>{2, 1, 0x4080, static_cast<std::int16_t>(0x8000)}));
  // A 20 x 20 tile: 2 + 20 rows x 4 planes x 3 bytes / 2 = 122 words, as tumbleon's tables.
  EXPECT_EQ(Display::imageWords(20, 20), 122u);
  std::vector<std::int16_t> tooSmall(3);
  EXPECT_EQ(raisedBy([&] { display().getImage(0, 0, 1, 0, tooSmall); }),
            ErrorCode::kIllegalFunctionCall);
}

TEST_F(DisplayTest, PutReplacesOrCombinesAndXorTwiceErases) {
  // A 20 x 20 pattern of every colour, taken as an image.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) display().pset(300 + x, 200 + y, (x * 3 + y) % 16);
  std::vector<std::int16_t> tile(Display::imageWords(20, 20));
  display().getImage(300, 200, 319, 219, tile);

  display().clear();
  display().fillBox(0, 0, 639, 479, 6);  // a background under the puts
  display().putImage(40, 60, tile, Display::PutMode::kReplace);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) EXPECT_EQ(pixel(40 + x, 60 + y), (x * 3 + y) % 16);

  display().fillBox(0, 0, 639, 479, 6);
  const std::vector<std::uint8_t> before = snapshot();
  display().putImage(40, 60, tile, Display::PutMode::kXor);
  EXPECT_EQ(pixel(41, 60), 3 ^ 6);
  display().putImage(40, 60, tile, Display::PutMode::kXor);
  EXPECT_EQ(snapshot(), before);

  // Clipped at the corner: both puts of the part on the screen, so it still erases.
  display().putImage(630, 470, tile, Display::PutMode::kXor);
  display().putImage(630, 470, tile, Display::PutMode::kXor);
  EXPECT_EQ(snapshot(), before);

  std::vector<std::int16_t> damaged = tile;
  damaged[1] = 21;  // says one row more than it holds
  EXPECT_EQ(raisedBy([&] { display().putImage(0, 0, damaged, Display::PutMode::kXor); }),
            ErrorCode::kIllegalFunctionCall);
}

TEST_F(DisplayTest, LocateAndPrintPlaceTextInTheCells) {
  struct Case {
    const char* name;
    int row, column;
    void (*print)(Display&);
    const char* want;
  };
  const Case cases[] = {
      {"number", 1, 1, [](Display& d) { d.printNumber(5); }, " 5 "},
      {"negative number", 2, 1, [](Display& d) { d.printNumber(-3); }, "-3 "},
      {"score field", 25, 67, [](Display& d) { d.printUsing("#####", 5); }, "    5"},
      {"full score field", 25, 68, [](Display& d) { d.printUsing("#####", 32767); }, "32767"},
      {"count field", 24, 18, [](Display& d) { d.printUsing("####", 229); }, " 229"},
      {"text", 26, 67, [](Display& d) { d.print("Game Over"); }, "Game Over"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    display().locate(c.row, c.column);
    c.print(display());
    const int n = static_cast<int>(std::string(c.want).size());
    EXPECT_EQ(cellText(c.row, c.column, n), c.want);
    EXPECT_EQ(display().row(), c.row);
    EXPECT_EQ(display().column(), c.column + n);
  }
}

TEST_F(DisplayTest, PrintedCellsAreOpaqueInTheOneCurrentColour) {
  display().fillBox(0, 0, 639, 479, 1);
  display().setColour(14);
  display().locate(2, 3);
  display().print("A");
  // The glyph in 14, the rest of the cell 0: every pixel of the cell is one or the other.
  int glyph = 0;
  for (int y = 16; y < 32; ++y)
    for (int x = 16; x < 24; ++x) {
      ASSERT_TRUE(pixel(x, y) == 14 || pixel(x, y) == 0);
      glyph += pixel(x, y) == 14;
    }
  EXPECT_GT(glyph, 0);
  EXPECT_EQ(pixel(15, 16), 1);  // the neighbour cell untouched
  display().pset(0, 0);         // the same colour for graphics
  EXPECT_EQ(pixel(0, 0), 14);
  EXPECT_EQ(raisedBy([&] { display().setColour(16); }), ErrorCode::kIllegalFunctionCall);
}

TEST_F(DisplayTest, PrintingNeverScrolls) {
  display().locate(1, 1);
  display().print("TOP");
  // 78, 79, 80 take "ABC"; row 30 is the last, so "DE" goes nowhere.
  display().locate(30, 78);
  display().print("ABCDE");
  EXPECT_EQ(cellText(30, 78, 3), "ABC");
  EXPECT_EQ(cellText(1, 1, 5), "TOP  ");
  EXPECT_EQ(cellText(30, 1, 2), "  ");
  display().printLine();
  EXPECT_EQ(display().row(), 30);
  EXPECT_EQ(display().column(), 1);
  // Past column 80 on another row: on at column 1 of the next.
  display().locate(3, 79);
  display().print("xyz");
  EXPECT_EQ(cellText(3, 79, 2), "xy");
  EXPECT_EQ(cellText(4, 1, 1), "z");
  // A line end moves to column 1 of the next row.
  display().locate(10, 27);
  display().printLine("DOS");
  EXPECT_EQ(display().row(), 11);
  EXPECT_EQ(display().column(), 1);
  EXPECT_EQ(raisedBy([&] { display().locate(31, 1); }), ErrorCode::kIllegalFunctionCall);
  EXPECT_EQ(raisedBy([&] { display().locate(1, 81); }), ErrorCode::kIllegalFunctionCall);
}

TEST_F(DisplayTest, TextModesOfFortyAndEightyColumns) {
  struct Case {
    const char* name;
    int columns;
    int vgaMode;
  };
  const Case cases[] = {{"forty", 40, VgaDevice::kModeText40},
                        {"eighty", 80, VgaDevice::kModeText80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    display().setTextMode(c.columns);
    EXPECT_EQ(host_.vga().mode(), c.vgaMode);
    EXPECT_EQ(host_.vga().textCells().columns(), c.columns);
    EXPECT_FALSE(display().graphicsMode());
    EXPECT_EQ(display().rows(), 25);
    // The hall of fame's title: row 1, column 9, "Tumbleon" in colour 4.
    display().setColour(4);
    display().locate(1, 9);
    display().print("Tumbleon");
    EXPECT_EQ(textCells(1, 9, 8), "Tumbleon");
    EXPECT_EQ(textAttribute(1, 9), 4);
    // The last cell of the last row takes a character; past it is an error.
    display().locate(25, c.columns);
    display().print("E");
    EXPECT_EQ(textCells(25, c.columns, 1), "E");
    EXPECT_EQ(textCells(1, 1, 1), " ");  // nothing scrolled
    EXPECT_EQ(raisedBy([&] { display().locate(1, c.columns + 1); }),
              ErrorCode::kIllegalFunctionCall);
    EXPECT_EQ(raisedBy([&] { display().locate(26, 1); }), ErrorCode::kIllegalFunctionCall);
    // Graphics need mode 12.
    EXPECT_EQ(raisedBy([&] { display().pset(1, 1); }), ErrorCode::kIllegalFunctionCall);
    display().clear();
    EXPECT_EQ(textCells(1, 9, 8), "        ");
  }
  EXPECT_EQ(raisedBy([&] { display().setTextMode(60); }), ErrorCode::kIllegalFunctionCall);
  display().setGraphicsMode();
  EXPECT_EQ(host_.vga().mode(), VgaDevice::kMode640x480x16);
  EXPECT_EQ(display().rows(), 30);
}

}  // namespace
}  // namespace host::basic
