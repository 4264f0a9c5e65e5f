// The play screen on the run time: the tiles, the product name, the statistics numbers and
// the status lines, read back off the screen.
#include "falling-blocks/play_screen.h"
#include "falling-blocks/tests/fixture.h"
#include "falling-blocks/screens.h"
#include "host/basic/runtime.h"

namespace tumbleon::tests {
namespace {

class PlayScreenTest : public FlowTest {
 protected:
  void SetUp() override {
    readPieceTable();
    readDefaultPreferences();
    useDefaultPreferences();
    setContainerSize(1);
    setUpBoard(0);
    host::basic::runtime().display().setGraphicsMode();
  }
  int pixel(int x, int y) { return h.vga().pixel(0, x, y); }

  ScreensScope screensScope_{screens()};
  BasicHooks hooks_;
  GameHooksScope hooksScope_{hooks_};
};

// Tiles 0..6: light colour t + 9 inside 3..16 on the odd diagonals, and outside that field
// above the anti-diagonal u + v = 18; dark t + 1 elsewhere.
TEST(Tiles, BevelledSquaresFollowTheirRule) {
  for (int t = 0; t <= 6; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(tilePixel(t, 0, 0), t + 9);    // 0 + 0 <= 18
    EXPECT_EQ(tilePixel(t, 19, 0), t + 1);   // 19 > 18
    EXPECT_EQ(tilePixel(t, 18, 0), t + 9);   // 18: the edge of the light half
    EXPECT_EQ(tilePixel(t, 3, 4), t + 9);    // inside, 7 odd
    EXPECT_EQ(tilePixel(t, 4, 4), t + 1);    // inside, 8 even
    EXPECT_EQ(tilePixel(t, 19, 19), t + 1);  // 38
  }
}

TEST(Tiles, AreImagesOfTwentyByTwentyInTheStoredLayout) {
  for (int t = 0; t < kTileCount; ++t) {
    const auto image = tileImage(t);
    ASSERT_EQ(image.size(), host::basic::Display::imageWords(20, 20));  // 2 + 20·4·3/2 = 122
    EXPECT_EQ(image[0], 20);
    EXPECT_EQ(image[1], 20);
  }
  EXPECT_THROW((void)tileImage(12), std::out_of_range);
  EXPECT_THROW((void)tileImage(-1), std::out_of_range);
}

// Every tile put on the screen shows exactly its pixels, replacing what was under it.
TEST_F(PlayScreenTest, ATilePutOnTheScreenShowsItsPixels) {
  host::basic::Display& d = host::basic::runtime().display();
  for (int t = 0; t < kTileCount; ++t) {
    d.fillBox(100, 100, 140, 140, 13);
    hooks().putTile(110, 110, t);
    for (int v = 0; v < 20; ++v)
      for (int u = 0; u < 20; ++u)
        ASSERT_EQ(pixel(110 + u, 110 + v), tilePixel(t, u, v)) << "tile " << t;
    EXPECT_EQ(pixel(109, 110), 13);
    EXPECT_EQ(pixel(130, 129), 13);
  }
}

TEST_F(PlayScreenTest, TheProductNameHasOneColourALetter) {
  host::basic::Display& d = host::basic::runtime().display();
  d.locate(1, 37);
  printProductName();
  const int colours[] = {4, 6, 14, 10, 2, 3, 9, 5};
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(textAt(1, 37 + i, 1, colours[i]), std::string(1, "TUMBLEON"[i]));
  EXPECT_EQ(d.colour(), 15);
}

struct CountCase {
  const char* name;
  int index;
  int row, column;  // where its four places start
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class StatCounts : public PlayScreenTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(StatCounts, StandBesideTheirKinds) {
  const CountCase& c = GetParam();
  gGame.statistics[static_cast<std::size_t>(c.index)] = 123;
  gGame.statistics[0] = 4567;
  showStatTotals(c.index);
  EXPECT_EQ(textAt(c.row, c.column, 4), " 123");
  EXPECT_EQ(textAt(24, 18, 4), "4567");
}

// i ≤ 16: row i + 6, column 8; above: row i − 10, column 18.
INSTANTIATE_TEST_SUITE_P(Counters, StatCounts,
                         ::testing::Values(CountCase{"mono", 1, 7, 8},
                                           CountCase{"kind_16", 16, 22, 8},
                                           CountCase{"kind_17", 17, 7, 18},
                                           CountCase{"water_balloon", 32, 22, 18}),
                         CaseName{});

struct ScoreCase {
  const char* name;
  int score;
  int column;
  const char* text;
};
void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }

class Scores : public PlayScreenTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(Scores, StandInFivePlaces) {
  const ScoreCase& c = GetParam();
  gGame.score = c.score;
  showScore();
  EXPECT_EQ(textAt(25, c.column, 5), c.text);
}

INSTANTIATE_TEST_SUITE_P(Places, Scores,
                         ::testing::Values(ScoreCase{"zero", 0, 67, "    0"},
                                           ScoreCase{"ninety_nine", 99, 67, "   99"},
                                           ScoreCase{"hundred_one_further", 100, 68, "  100"},
                                           ScoreCase{"largest", 32767, 68, "32767"}),
                         CaseName{});

TEST_F(PlayScreenTest, TheNoiseMarkShowsOnlyOnceAGameWasPlayed) {
  setNoise(true);
  showNoiseMark();
  EXPECT_EQ(textAt(1, 80, 1), " ");
  gFlow.gamePlayed = true;
  showNoiseMark();
  EXPECT_NE(textAt(1, 80, 1), " ");  // the note, character 14
  setNoise(false);
  showNoiseMark();
  EXPECT_EQ(textAt(1, 80, 1), " ");
}

TEST_F(PlayScreenTest, ThePausedStatusLine) {
  gFlow.playing = gFlow.paused = true;
  showStatusLine();
  EXPECT_EQ(textAt(26, 68, 6), "Paused");
  EXPECT_EQ(textAt(30, 31, 47, 7), "?:Help  N:Noise is OFF  Enter:Resume  Esc:Abort");
}

struct RedrawCase {
  const char* name;
  bool committed;
  bool drawn;
};
void PrintTo(const RedrawCase& c, std::ostream* os) { *os << c.name; }

class PieceRedraw : public PlayScreenTest, public ::testing::WithParamInterface<RedrawCase> {};

// The status line during a game draws the falling piece where it stands, but a piece that
// did not fit at its entry stands nowhere: the cells it holds are the last piece's.
TEST_P(PieceRedraw, OnlyAPieceThatEnteredIsDrawn) {
  const RedrawCase& c = GetParam();
  gFlow.playing = true;
  gFlow.pieceCommitted = c.committed;
  gPiece.kind = 5;
  gPiece.n = 1;
  gPiece.OX[1] = 4;
  gPiece.OY[1] = 7;
  showStatusLine();
  const int x = gGame.left + 20 * 3, y = gGame.top + 20 * 6;  // column 4, row 7
  int lit = 0;
  for (int v = 0; v < 20; ++v)
    for (int u = 0; u < 20; ++u) lit += pixel(x + u, y + v) != 0;
  EXPECT_EQ(lit, c.drawn ? 400 : 0);  // a bevelled tile has no black pixel
}

INSTANTIATE_TEST_SUITE_P(States, PieceRedraw,
                         ::testing::Values(RedrawCase{"entered", true, true},
                                           RedrawCase{"did_not_fit", false, false}),
                         CaseName{});

TEST_F(PlayScreenTest, HidingStatisticsInTheMenuClearsThePanelOnly) {
  host::basic::Display& d = host::basic::runtime().display();
  d.fillBox(0, 0, 639, 479, 3);
  clearLeftPanel();
  EXPECT_EQ(pixel(0, 0), 0);
  EXPECT_EQ(pixel(gGame.left - 4, 479), 0);  // (0, 0)-(216, 480) for the medium size
  EXPECT_EQ(pixel(gGame.left - 3, 0), 3);
}

}  // namespace
}  // namespace tumbleon::tests
