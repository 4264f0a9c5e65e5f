#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cipher-puzzle/grid.h"
#include "cipher-puzzle/startup.h"
#include "host/core/host.h"
#include "host/fonts/fonts.h"
#include "host/kit/kit.h"
#include "window-library/event.h"
#include "window-library/group.h"
#include "window-library/screen.h"

namespace glyphant {

namespace {

using namespace winlib;

constexpr std::uint16_t kFrameColours[5] = {15, 10, 15, 4, 10};
constexpr int kBackground = 11;

// The grid inside an owner that is not at the screen's corner, so every position goes
// through the owner's origin; the owner's own corner is not a multiple of 8 on purpose.
class GridTest : public ::testing::Test {
 protected:
  GridTest() {
    setVideoMode(18, 0);
    host::kit().setDacs(0, 16, &gPalette[0][0]);
    gPuzzleText[0] = '\0';
    gPuzzleCode[0] = '\0';
    gGridShape = kGridTriangle;
    owner = std::make_unique<Group>(5, 40, 630, 400, 0);
  }
  ~GridTest() override {
    if (grid != nullptr) destroyView(grid);
    owner.reset();
    gPuzzleText[0] = '\0';
    gPuzzleCode[0] = '\0';
    gGridShape = kGridTriangle;
  }

  // A grid of that shape, placed at (2, 10) in the owner, drawn with that code.
  void drawGrid(std::uint8_t shape, const char* code) {
    gGridShape = shape;
    std::strcpy(gPuzzleCode, code);
    grid = new GridWindow(kBackground, kFrameColours);
    owner->insert(grid);
    grid->origin = Point{2, 10};
    left = 5 + 2;
    top = 40 + 10;
    grid->draw();
  }

  int pixel(int x, int y) { return h.vga().pixel(0, x, y); }
  // A point of the shape's table on the screen.
  int screenX(int tableX) const { return left + grid->offsetX + tableX; }
  int screenY(int tableY) const { return top + grid->offsetY + tableY; }

  host::Host h{host::HostOptions::forTests()};
  ScreenDriver screen;
  MouseDriver mouse;
  EventQueue queue;
  std::unique_ptr<Group> owner;
  GridWindow* grid = nullptr;
  int left = 0, top = 0;  // the grid's corner on the screen
};

TEST(CodeLetters, KeepsTheLettersUpperCasedInOrder) {
  struct Case {
    const char* text;
    const char* code;
  } cases[] = {
      {"", ""},
      {"12345 !?", ""},
      {"Hello, World", "HELLOWORLD"},
      {"a-b c\x81z\xC1", "ABCZ"},  // high-bit characters are no letters
      // Cut at 30 characters before the letters are taken: the 31st, "Z", does not count.
      {"abcdefghij0123456789ABCDEFGHIJZZZ", "ABCDEFGHIJABCDEFGHIJ"},
  };
  for (const Case& c : cases) {
    char text[64];
    std::strcpy(text, c.text);
    char code[64] = "junk";
    extractCodeLetters(text, code);
    EXPECT_STREQ(code, c.code) << c.text;
    EXPECT_LE(std::strlen(text), 30u) << c.text;
    EXPECT_EQ(std::string(text), std::string(c.text).substr(0, 30));
  }
  char text[] = "abc";
  extractCodeLetters(text, nullptr);
  extractCodeLetters(nullptr, text);
  EXPECT_STREQ(text, "abc");
}

TEST_F(GridTest, CentringOffsetsOfTheThreeShapes) {
  GridWindow grid(kBackground, kFrameColours);
  EXPECT_EQ(grid.offsetX, 92);
  EXPECT_EQ(grid.offsetY, 16);
  EXPECT_TRUE(grid.setShape(kGridCircle));
  EXPECT_EQ(grid.offsetX, 144);
  EXPECT_EQ(grid.offsetY, 20);
  EXPECT_TRUE(grid.setShape(kGridSquare));
  EXPECT_EQ(grid.offsetX, 142);
  EXPECT_EQ(grid.offsetY, 20);
  EXPECT_EQ(grid.geometry, gGridGeometries[kGridSquare]);
  EXPECT_TRUE(grid.isValid(0));
}

TEST_F(GridTest, SetShapeRefusesTheCurrentShapeAndNumbersOutOfRange) {
  GridWindow grid(kBackground, kFrameColours);
  for (int shape : {0, 3, -1, 256}) {
    EXPECT_FALSE(grid.setShape(shape)) << shape;
    EXPECT_EQ(gGridShape, kGridTriangle);
    EXPECT_EQ(grid.geometry, gGridGeometries[kGridTriangle]);
  }
}

TEST_F(GridTest, WithoutItsColourCopyTheGridIsNotValid) {
  GridWindow grid(kBackground, nullptr);
  EXPECT_FALSE(grid.isValid(0));
  EXPECT_TRUE(grid.isValid(236));  // other commands are the view's business
}

TEST_F(GridTest, ANewGridTakesTheCodeFromThePuzzleText) {
  std::strcpy(gPuzzleText, "Ann, Rex");
  std::strcpy(gPuzzleCode, "old");
  GridWindow grid(kBackground, kFrameColours);
  EXPECT_STREQ(gPuzzleCode, "ANNREX");
}

TEST_F(GridTest, HiddenColoursAreTheBackgroundsPaletteEntry) {
  GridWindow grid(kBackground, kFrameColours);
  grid.hideDrawingColors();
  for (int i = 12; i <= 14; ++i) EXPECT_EQ(h.vga().dac(i), (host::Rgb6{40, 40, 40})) << i;
  grid.restoreDrawingColors();
  EXPECT_EQ(h.vga().dac(12), (host::Rgb6{35, 0, 0}));
  EXPECT_EQ(h.vga().dac(13), (host::Rgb6{35, 0, 0}));
  EXPECT_EQ(h.vga().dac(14), (host::Rgb6{0, 0, 0}));
}

// Every dot is one pixel of colour 14 at its table place, with background all round it,
// and every label is its glyph centred on its letter point.
TEST_F(GridTest, DotsAndLabelsOfEveryShape) {
  const std::uint8_t* font = host::romFont(16);
  for (std::uint8_t shape : {kGridTriangle, kGridCircle, kGridSquare}) {
    drawGrid(shape, "");
    const GridGeometry& g = *gGridGeometries[shape];
    for (int i = 0; i < 26; ++i) {
      const int x = screenX(g.dotX[i]), y = screenY(g.dotY[i]);
      EXPECT_EQ(pixel(x, y), GridWindow::kDotColour) << int(shape) << " " << kGridAlphabet[i];
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (dx != 0 || dy != 0) {
            EXPECT_EQ(pixel(x + dx, y + dy), kBackground)
                << int(shape) << " " << kGridAlphabet[i] << " " << dx << "," << dy;
          }

      const int cellX = screenX(g.letterX[i]) - 4, cellY = screenY(g.letterY[i]) - 8;
      const std::uint8_t* glyph = font + 16 * static_cast<unsigned char>(kGridAlphabet[i]);
      int wrong = 0;
      for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 8; ++c) {
          const bool set = (glyph[r] & (0x80 >> c)) != 0;
          const int p = pixel(cellX + c, cellY + r);
          if (set ? p != GridWindow::kDotColour : p == GridWindow::kDotColour) ++wrong;
        }
      EXPECT_EQ(wrong, 0) << int(shape) << " label " << kGridAlphabet[i];
    }
    destroyView(grid);
    grid = nullptr;
  }
}

TEST_F(GridTest, TheBevelFramesTheGridDarkSideTopLeft) {
  drawGrid(kGridTriangle, "");
  const int right = left + GridWindow::kWidth - 1, bottom = top + GridWindow::kHeight - 1;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(pixel(left + i, top + 100), 10) << i;
    EXPECT_EQ(pixel(left + 100, top + i), 10) << i;
    EXPECT_EQ(pixel(right - i, top + 100), 15) << i;
    EXPECT_EQ(pixel(left + 100, bottom - i), 15) << i;
  }
  EXPECT_EQ(pixel(left + 3, top + 100), kBackground);
  EXPECT_EQ(pixel(left - 1, top + 100), 0);  // nothing outside the view
}

// One or two letters draw their line and shade nothing: the colours are never hidden, so
// the DAC registers keep whatever they held.
TEST_F(GridTest, ShortCodesDrawLinesWithoutShading) {
  struct Case {
    const char* code;
    bool lineMidpoint;
  } cases[] = {{"", false}, {"N", false}, {"AN", true}};
  for (const Case& c : cases) {
    const std::uint8_t marker[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    host::kit().setDacs(12, 3, marker);
    drawGrid(kGridTriangle, c.code);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(h.vga().dac(12 + i),
                (host::Rgb6{marker[3 * i], marker[3 * i + 1], marker[3 * i + 2]}))
          << c.code;
    int shaded = 0, lines = 0;
    for (int y = top; y < top + GridWindow::kHeight; ++y)
      for (int x = left; x < left + GridWindow::kWidth; ++x) {
        shaded += pixel(x, y) == GridWindow::kShadeColour;
        lines += pixel(x, y) == GridWindow::kLineColour;
      }
    EXPECT_EQ(shaded, 0) << c.code;
    // A(206, 8) to N(248, 331): 324 rows, one pixel each.
    EXPECT_EQ(lines, c.lineMidpoint ? 324 : 0) << c.code;
    destroyView(grid);
    grid = nullptr;
  }
}

// Table points (shape coordinates) that must end shaded or background.
struct ShadeCase {
  const char* name;
  std::uint8_t shape;
  const char* code;
  std::vector<Point> shaded;
  std::vector<Point> background;
};

void PrintTo(const ShadeCase& c, std::ostream* os) { *os << c.name; }

class GridShading : public GridTest, public ::testing::WithParamInterface<ShadeCase> {};

TEST_P(GridShading, ShadesExactlyWhatTheLinesCloseOff) {
  const ShadeCase& c = GetParam();
  const std::uint8_t marker[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  host::kit().setDacs(12, 3, marker);
  const int showsBefore = mouse.showCount();
  drawGrid(c.shape, c.code);

  // The colours were hidden for the drawing and are the palette's again afterwards.
  EXPECT_EQ(h.vga().dac(12), (host::Rgb6{35, 0, 0}));
  EXPECT_EQ(h.vga().dac(13), (host::Rgb6{35, 0, 0}));
  EXPECT_EQ(h.vga().dac(14), (host::Rgb6{0, 0, 0}));
  EXPECT_EQ(mouse.showCount(), showsBefore);

  for (Point p : c.shaded)
    EXPECT_EQ(pixel(screenX(p.x), screenY(p.y)), GridWindow::kShadeColour) << p.x << "," << p.y;
  for (Point p : c.background)
    EXPECT_EQ(pixel(screenX(p.x), screenY(p.y)), kBackground) << p.x << "," << p.y;

  // Inside the bevel: no shaded pixel touches the background, and every background pixel
  // is reached from the seed corner through background (and the labels drawn over it).
  const int x1 = left + 3, y1 = top + 3;
  const int x2 = left + GridWindow::kWidth - 4, y2 = top + GridWindow::kHeight - 4;
  const int w = x2 - x1 + 1, hgt = y2 - y1 + 1;
  auto at = [&](int x, int y) { return pixel(x1 + x, y1 + y); };
  int shadedCount = 0, touching = 0;
  for (int y = 0; y < hgt; ++y)
    for (int x = 0; x < w; ++x) {
      if (at(x, y) != GridWindow::kShadeColour) continue;
      ++shadedCount;
      if ((x > 0 && at(x - 1, y) == kBackground) || (x + 1 < w && at(x + 1, y) == kBackground) ||
          (y > 0 && at(x, y - 1) == kBackground) || (y + 1 < hgt && at(x, y + 1) == kBackground))
        ++touching;
    }
  EXPECT_EQ(touching, 0);
  EXPECT_EQ(shadedCount > 0, !c.shaded.empty());

  std::vector<std::uint8_t> reached(std::size_t(w) * hgt, 0);
  std::vector<std::pair<int, int>> stack{{2, 2}};
  auto passable = [&](int x, int y) {
    const int p = at(x, y);
    return p == kBackground || p == GridWindow::kDotColour;
  };
  while (!stack.empty()) {
    auto [x, y] = stack.back();
    stack.pop_back();
    if (x < 0 || y < 0 || x >= w || y >= hgt) continue;
    std::uint8_t& r = reached[std::size_t(y) * w + x];
    if (r || !passable(x, y)) continue;
    r = 1;
    stack.insert(stack.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
  }
  int unreached = 0;
  for (int y = 0; y < hgt; ++y)
    for (int x = 0; x < w; ++x)
      if (at(x, y) == kBackground && !reached[std::size_t(y) * w + x]) ++unreached;
  EXPECT_EQ(unreached, 0);
}

const ShadeCase kShadeCases[] = {
    // The path is open: three dots not in line enclose nothing until the code comes back
    // to its first letter, and then the triangle between them is shaded.
    ShadeCase{"TriangleANROpen", kGridTriangle, "ANR", {}, {{294, 217}, {150, 300}}},
    ShadeCase{"TriangleANRA", kGridTriangle, "ANRA", {{294, 217}}, {{150, 300}, {400, 100}}},
    // Three dots along the square's top: two collinear lines close off nothing.
    ShadeCase{"SquareABC", kGridSquare, "ABC", {}, {{100, 100}, {60, 30}}},
    // A closed triangle with a diagonal side: the fill must not slip through its steps.
    ShadeCase{"SquareANHA", kGridSquare, "ANHA", {{221, 119}, {300, 40}}, {{100, 250}, {40, 300}}},
    // A bow tie: both halves shaded, the open triangles above and below not.
    ShadeCase{
        "SquareANHUA", kGridSquare, "ANHUA", {{67, 170}, {273, 170}}, {{170, 68}, {170, 272}}},
    // A pentagram: its five points and its centre, however often they are enclosed.
    ShadeCase{"CirclePentagram",
              kGridCircle,
              "AKUFPA",
              {{169, 170}, {169, 50}},
              {{240, 66}, {60, 60}, {169, 5}}},
};

INSTANTIATE_TEST_SUITE_P(Codes, GridShading, ::testing::ValuesIn(kShadeCases),
                         [](const ::testing::TestParamInfo<ShadeCase>& info) {
                           return std::string(info.param.name);
                         });

// Every hide of the pointer in the grid's drawing has its show: drawn again and again, the
// pointer neither stays hidden nor climbs out of the program's reach.
TEST_F(GridTest, DrawingLeavesThePointersShowCountAsItFoundIt) {
  showMouse();
  const int before = mouse.showCount();
  for (const char* code : {"", "AN", "ANR"}) {
    drawGrid(kGridTriangle, code);
    grid->draw();
    EXPECT_EQ(mouse.showCount(), before) << code;
    destroyView(grid);
    grid = nullptr;
  }
  hideMouse();
  EXPECT_EQ(mouse.showCount(), before - 1);
}

}  // namespace

}  // namespace glyphant
