#include "falling-blocks/screens.h"

#include <array>
#include <string>
#include <vector>

#include "falling-blocks/pictures.h"
#include "falling-blocks/sound.h"
#include "falling-blocks/tests/screens_fixture.h"

namespace tumbleon {
namespace {

using host::Key;

class ScreensTextTest : public ScreensTest {
 protected:
  ScreensTextTest() { display().setGraphicsMode(); }
  // The colour of a text cell's glyph (the first lit pixel), 0 when the cell is blank.
  int cellColour(int row, int column) {
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x)
        if (const int c = pixel((column - 1) * 8 + x, (row - 1) * 16 + y); c != 0) return c;
    return 0;
  }
  static std::string at(const std::vector<std::string>& rows, int row, int column, int count) {
    return rows[static_cast<std::size_t>(row - 1)].substr(static_cast<std::size_t>(column - 1),
                                                          static_cast<std::size_t>(count));
  }
};

struct Placed {
  int row, column;
  std::string text;
};

// "Welcome to " at column 23 (11 letters), "TUMBLEON" at 34, ".  " at 42, the version at 45.
const Placed kHeader[] = {{1, 23, "Welcome to TUMBLEON.  DOS version 1.02a"},
                          {2, 27, "Game and pictures by Tove Arnesen"}};

TEST_F(ScreensTextTest, HelpPagesReadBackAtTheirRows) {
  answerWaits({{Key::Enter}, {Key::X}});
  EXPECT_EQ(showHelpPages(), 'x');
  ASSERT_EQ(answered().size(), 2u);
  // Page 1 from row 4: six lines of text (4..9), a blank (10), the key table (11..15), a
  // blank, the distributor (17), a blank, five contact lines (19..23), a blank and four
  // offer lines (25..28).
  const Placed page1[] = {
      {4, 1, "   Tumbleon is a game with falling polyomino blocks, 1 to 5 connected square"},
      {9, 1, "setting preferences."},
      {11, 1, "Key Control   4, J = left             6, L = right"},
      {12, 1, "              5, K = rotate ccw       8, I = rotate cw "},
      {15, 1, "              2, , = down         space, 0 = drop"},
      {17, 1, "   This version of Tumbleon is distributed by HALVORN Publishing."},
      {30, 1, "                   Esc: Exit Help           Enter: More Help"},
  };
  // Page 2 from row 4: 24 lines, rows 4..27.
  const Placed page2[] = {
      {4, 1, "More Key Commands while a game is in progress"},
      {5, 1, "   Alt-X : exit Tumbleon                      Esc : pause"},
      {16, 1, "   Weight: wipe out columns to the buttom    A lot: more special blocks"},
      {19, 1, "   Small : 8 by 18        Medium : 10 by 20       Large : 12 by 22"},
      {27, 1, " Misc - Enable flip, Show Statistics"},
      {30, 1, "                          Press any key to continue."},
  };
  struct Page {
    const char* name;
    std::span<const Placed> lines;
  };
  const Page pages[] = {{"page 1", page1}, {"page 2", page2}};
  for (std::size_t p = 0; p < 2; ++p) {
    SCOPED_TRACE(pages[p].name);
    const std::vector<std::string>& rows = answered()[p];
    for (const Placed& line : kHeader)
      EXPECT_EQ(at(rows, line.row, line.column, int(line.text.size())), line.text);
    for (const Placed& line : pages[p].lines) {
      EXPECT_EQ(at(rows, line.row, line.column, int(line.text.size())), line.text);
      // Nothing else on the row: no text ran on past its end.
      EXPECT_EQ(rows[line.row - 1].find_last_not_of(' ') + 1, line.text.find_last_not_of(' ') + 1)
          << "row " << line.row;
    }
    EXPECT_EQ(at(rows, 3, 1, 80), std::string(80, ' '));
    // No line of either page runs past column 80 onto the next row.
    for (int row = 4; row <= 29; ++row) EXPECT_NE(rows[row - 1][0], '?') << "row " << row;
  }
  // The second page is still up: its footer in colour 7, the header's letters in theirs.
  EXPECT_EQ(cellColour(30, 27), 7);
  const int letterColours[] = {4, 6, 14, 10, 2, 3, 9, 5};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(cellColour(1, 34 + i), letterColours[i]);
  EXPECT_EQ(cellColour(1, 23), 15);
  EXPECT_EQ(cellColour(1, 45), 7);
  EXPECT_EQ(display().colour(), 15);
}

TEST_F(ScreensTextTest, HelpPagesKeys) {
  struct Case {
    const char* name;
    std::vector<Stroke> strokes;
    int pagesShown, want;
  };
  const Case cases[] = {
      {"Esc leaves from page 1", {{Key::Esc}}, 1, 27},
      {"Enter, then Enter starts a game", {{Key::Enter}, {Key::Enter}}, 2, 13},
      {"any key opens page 2, Ctrl-C closes it", {{Key::A}, {Key::C, true}}, 2, 3},
      {"Esc on page 2 closes it", {{Key::Space}, {Key::Esc}}, 2, 27},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    press(Key::Q);  // typed ahead: emptied before the first wait
    answerWaits(c.strokes);
    EXPECT_EQ(showHelpPages(), c.want);
    EXPECT_EQ(int(answered().size()), c.pagesShown);
  }
}

TEST_F(ScreensTextTest, TitleScreen) {
  setNoise(true);
  showTitleScreen();
  const Placed lines[] = {{4, 34, "DOS version 1.02a"},
                          {5, 27, "Game and pictures by Tove Arnesen"},
                          {27, 24, "Distributed by HALVORN Publishing"}};
  for (const Placed& line : lines)
    EXPECT_EQ(cellText(line.row, line.column, int(line.text.size())), line.text);
  EXPECT_EQ(cellText(1, 80, 1), " ");  // no noise mark before the first game
  EXPECT_EQ(cellColour(4, 34), 7);
  EXPECT_EQ(cellColour(5, 27), 15);

  // Block letters: cell (x, y) fills (6x + 222, 6y + 5)-(6x + 226, 6y + 9): x 1..31 span
  // pixels 228..412, y 1..5 rows 11..39. Every pixel there is its letter's colour or 0.
  std::vector<int> want(640 * 480, 0);
  for (const TitleLetter& letter : titleLetters())
    for (const TitleLetter::Cell& c : letter.cells)
      for (int y = 6 * c.y + 5; y <= 6 * c.y + 9; ++y)
        for (int x = 6 * c.x + 222; x <= 6 * c.x + 226; ++x) want[y * 640 + x] = letter.colour;
  // Pinwheel: grid cell (x, y) at (20x + 251, 20y + 170), put by exclusive or on black, so
  // each shows its bevelled tile as it is.
  struct Arm {
    int tile;
    std::vector<std::array<int, 2>> cells;
  };
  const Arm arms[] = {{6, {{3, 3}}},
                      {3, {{3, 4}, {2, 4}, {1, 4}, {1, 3}, {1, 2}}},
                      {5, {{2, 3}, {2, 2}, {2, 1}, {3, 1}, {4, 1}}},
                      {1, {{3, 2}, {4, 2}, {5, 2}, {5, 3}, {5, 4}}},
                      {0, {{4, 3}, {4, 4}, {4, 5}, {3, 5}, {2, 5}}}};
  for (const Arm& arm : arms)
    for (const auto& [cx, cy] : arm.cells)
      for (int v = 0; v < 20; ++v)
        for (int u = 0; u < 20; ++u)
          want[(20 * cy + 170 + v) * 640 + 20 * cx + 251 + u] = bevelledTileColour(arm.tile, u, v);
  // Outside the text rows the picture is exactly letters and pinwheel: rows 4..5 and 27
  // hold text (y 48..79 and 416..431).
  int wrong = 0;
  for (int y = 0; y < 480; ++y) {
    if ((y >= 48 && y < 80) || (y >= 416 && y < 432)) continue;
    for (int x = 0; x < 640; ++x) wrong += pixel(x, y) != want[y * 640 + x];
  }
  EXPECT_EQ(wrong, 0);
  // The letters are there at all: the first cell of the T, (1, 1), at (228, 11), colour 4.
  EXPECT_EQ(pixel(228, 11), 4);
  EXPECT_EQ(display().colour(), 15);
}

TEST_F(ScreensTextTest, StatusLines) {
  struct Case {
    const char* name;
    StatusLineState state;
    bool noise;
    std::vector<Placed> want;
    std::vector<Placed> blank;
  };
  const std::string menu = " Enter:New Game  ?:Help  P:Preferences  H:High Score  N:Noise ";
  const Case cases[] = {
      {"menu before the first game",
       {false, false, false},
       false,
       {{30, 1, menu + "is OFF  Esc:Exit"}},
       {{26, 60, std::string(21, ' ')}}},
      {"menu after a game, noise on",
       {false, false, true},
       true,
       {{26, 67, "Game Over"}, {30, 1, menu + "is ON   Esc:Exit"}},
       {}},
      {"paused, noise off",
       {true, true, true},
       false,
       {{26, 68, "Paused"}, {30, 31, "?:Help  N:Noise is OFF  Enter:Resume  Esc:Abort"}},
       {{30, 1, std::string(30, ' ')}}},
      {"paused, noise on",
       {true, true, true},
       true,
       {{30, 31, "?:Help  N:Noise is ON   Enter:Resume  Esc:Abort"}},
       {}},
      {"playing prints nothing",
       {true, false, true},
       true,
       {},
       {{26, 1, std::string(80, ' ')}, {30, 1, std::string(80, ' ')}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    display().clear();
    setNoise(c.noise);
    showStatusLine(c.state);
    for (const Placed& p : c.want) EXPECT_EQ(cellText(p.row, p.column, int(p.text.size())), p.text);
    for (const Placed& p : c.blank)
      EXPECT_EQ(cellText(p.row, p.column, int(p.text.size())), p.text);
    if (c.state.playing == c.state.paused) {
      EXPECT_EQ(cellColour(30, c.state.paused ? 31 : 2), 7);
    }
    EXPECT_EQ(display().colour(), 15);
  }
}

TEST_F(ScreensTextTest, NoiseMark) {
  struct Case {
    const char* name;
    bool gamePlayed, noise;
    char want;
  };
  const Case cases[] = {{"before a game, noise on", false, true, ' '},
                        {"after a game, noise on: the note", true, true, '\x0e'},
                        {"after a game, noise off", true, false, ' '}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    display().locate(1, 80);
    display().print("x");
    setNoise(c.noise);
    showNoiseMark(c.gamePlayed);
    EXPECT_EQ(cellText(1, 80, 1), std::string(1, c.want));
  }
}

TEST_F(ScreensTextTest, PlayFrameForEachSize) {
  struct Case {
    const char* name;
    PlayFrame frame;
  };
  // left = 320 - 10W, top = 240 - 10H.
  const Case cases[] = {{"small, no preview", {240, 60, 8, 18, 0}},
                        {"medium, one preview", {220, 40, 10, 20, 1}},
                        {"large, two previews", {200, 20, 12, 22, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    display().clear();
    drawPlayFrame(c.frame);
    const PlayFrame& f = c.frame;
    const int right = f.left + 20 * f.columns, bottom = f.top + 20 * f.rows;
    // The inner outline one pixel outside the cells, the outer one three; between them and
    // inside, black.
    for (const auto& [x, y, want] :
         std::vector<std::array<int, 3>>{{f.left - 1, f.top - 1, 15},
                                         {right, bottom, 15},
                                         {f.left - 3, f.top - 3, 15},
                                         {right + 2, bottom + 2, 15},
                                         {f.left - 2, f.top - 2, 0},
                                         {f.left, f.top, 0},
                                         {right - 1, bottom - 1, 0},
                                         {f.left - 4, f.top + 100, 0},
                                         {500, 80, f.showNext >= 1 ? 15 : 0},
                                         {620, 160, f.showNext >= 1 ? 15 : 0},
                                         {500, 220, f.showNext == 2 ? 15 : 0},
                                         {620, 300, f.showNext == 2 ? 15 : 0},
                                         {500, 360, 15},
                                         {620, 420, 15},
                                         {560, 390, 0}})
      EXPECT_EQ(pixel(x, y), want) << "at " << x << "," << y;
    EXPECT_EQ(cellText(1, 37, 8), "TUMBLEON");
  }
}

TEST_F(ScreensTextTest, StatisticsPanel) {
  std::array<int, 33> counters{};
  counters[0] = 1234;
  for (int i = 1; i <= 32; ++i) counters[i] = 100 + i;
  // Every kind a monomino at (5, 1) with PA 1 and PB 1 in tile a mod 7: for a <= 16 its box
  // is at x = 4*5 + 2*1 + 20 = 42, y = 4*1 + 16a - 2*1 + 83 = 16a + 85; for a > 16 at
  // x = 20 + 2 + 100 = 122, y = 4 + 16a - 2 - 173 = 16a - 171.
  std::array<CatalogueKind, 29> kinds{};
  for (int a = 1; a <= 29; ++a) kinds[a - 1] = {a % 7, 1, 1, 1, {{{5, 1}}}};
  display().fillBox(0, 0, 639, 479, 5);
  showStatistics(220, counters, kinds);

  struct Counter {
    const char* name;
    int index, row, column;
  };
  const Counter at[] = {{"kind 1", 1, 7, 8},
                        {"kind 16", 16, 22, 8},
                        {"kind 17", 17, 7, 18},
                        {"bomb 30", 30, 20, 18},
                        {"water 32", 32, 22, 18}};
  for (const Counter& c : at) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cellText(c.row, c.column, 4), " " + std::to_string(100 + c.index));
  }
  EXPECT_EQ(cellText(24, 16, 1), "\xe4");
  EXPECT_EQ(cellText(24, 18, 4), "1234");
  for (int a = 1; a <= 29; ++a) {
    SCOPED_TRACE("kind " + std::to_string(a));
    const int x = a <= 16 ? 42 : 122, y = a <= 16 ? 16 * a + 85 : 16 * a - 171;
    EXPECT_EQ(pixel(x, y), a % 7 + 9);
    EXPECT_EQ(pixel(x + 3, y + 3), a % 7 + 9);
    EXPECT_EQ(pixel(x + 1, y + 1), 0);  // an outline
  }
  EXPECT_EQ(pixel(25, 85), 15);    // the catalogue's frame
  EXPECT_EQ(pixel(100, 360), 15);  // its line
  EXPECT_EQ(pixel(128, 310), 8);   // the bomb's circle, radius 5 right of (123, 310)
  EXPECT_EQ(pixel(118, 324), 15);  // the weight: (118, 330) then U6
  EXPECT_EQ(pixel(128, 337), 11);  // the balloon: (118, 337) then r10
  // The panel is cleared up to left - 4 = 216 and no further.
  EXPECT_EQ(pixel(216, 5), 0);
  EXPECT_EQ(pixel(217, 5), 5);
  EXPECT_EQ(display().colour(), 15);
}

TEST_F(ScreensTextTest, StatTotalsShowTheTotalAndOneCounter) {
  std::array<int, 33> counters{};
  counters[0] = 7;
  counters[31] = 2;
  showStatTotals(counters, 31);
  EXPECT_EQ(cellText(24, 18, 4), "   7");
  EXPECT_EQ(cellText(21, 18, 4), "   2");  // 31 - 10 = row 21
  EXPECT_EQ(cellText(7, 8, 4), "    ");
}

}  // namespace
}  // namespace tumbleon
