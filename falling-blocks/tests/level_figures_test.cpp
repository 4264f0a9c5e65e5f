#include "falling-blocks/level_figures.h"

#include <string>
#include <vector>

#include "falling-blocks/tests/screens_fixture.h"
#include "host/basic/random.h"

namespace tumbleon {
namespace {

class LevelFiguresTest : public ScreensTest {
 protected:
  LevelFiguresTest() {
    resetLevelFigures();
    display().setGraphicsMode();
  }
  ~LevelFiguresTest() override { resetLevelFigures(); }

  // Everything right of the panel in colour 5, so that drawing there in any colour, black
  // included, shows.
  void markRightOf(int p) { display().fillBox(p + 1, 0, 639, 479, 5); }
  int changedRightOf(int p) {
    int n = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = p + 1; x < 640; ++x) n += pixel(x, y) != 5;
    return n;
  }
  int litInPanel(int p) {
    int n = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x <= p; ++x) n += pixel(x, y) != 0;
    return n;
  }
  // How many numbers the generator has given so far (takes one more to find out).
  int randomDraws() {
    const float next = rt().rnd();
    host::basic::RandomSource same;
    for (int i = 0; i < 100000; ++i)
      if (same.next() == next) return i;
    ADD_FAILURE() << "the generator's position was not found";
    return -1;
  }
  void steps(const FigurePanel& panel, int count) {
    for (int i = 0; i < count; ++i) stepLevelAnimation(panel);
  }
};

struct Size {
  const char* name;
  int left;  // P = left - 4: 236, 216, 196
};
constexpr Size kSizes[] = {{"small", 240}, {"medium", 220}, {"large", 200}};

// Every figure, in every container size, stays in its panel: nothing right of P changes,
// not even to black; and it draws something there. 1200 steps a figure, enough for the
// branching figure to start over and the others to spread; 150 for the boxes and tiles,
// whose steps are 1 and 0.2 s apart.
TEST_F(LevelFiguresTest, EveryFigureStaysInsideThePanel) {
  for (const Size& size : kSizes)
    for (int level = 1; level <= 9; ++level) {
      SCOPED_TRACE(std::string(size.name) + ", level " + std::to_string(level));
      const int p = size.left - 4;
      display().clear();
      markRightOf(p);
      const FigurePanel panel{level, size.left, false};
      startLevelAnimation(panel);
      steps(panel, level == 2 || level == 4 ? 150 : 1200);
      EXPECT_EQ(changedRightOf(p), 0);
      EXPECT_GT(litInPanel(p), 0);
    }
}

// Bouncing lines keep their ring from the last game; after a game in the small container
// (P = 236) the old lines lie beyond the large one's panel (P = 196), and erasing them must
// not blacken the large container's frame or board.
TEST_F(LevelFiguresTest, BouncingLinesFromAWiderPanelAreClipped) {
  const FigurePanel small{8, 240, false};
  startLevelAnimation(small);
  steps(small, 600);
  int beyond = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 197; x <= 236; ++x) beyond += pixel(x, y) != 0;
  ASSERT_GT(beyond, 0) << "the lines never reached past x = 196; the case is not tested";
  display().clear();
  markRightOf(196);
  const FigurePanel large{8, 200, false};
  startLevelAnimation(large);
  steps(large, 300);
  EXPECT_EQ(changedRightOf(196), 0);
}

TEST_F(LevelFiguresTest, StartClearsThePanelOnly) {
  display().fillBox(0, 0, 639, 479, 5);
  startLevelAnimation({3, 220, false});  // the spiral has no set-up drawing
  EXPECT_EQ(litInPanel(216), 0);
  EXPECT_EQ(changedRightOf(216), 0);
}

TEST_F(LevelFiguresTest, NothingWhileStatisticsAreShown) {
  display().fillBox(0, 0, 639, 479, 5);
  const std::vector<std::uint8_t> before = snapshot();
  for (int level = 1; level <= 9; ++level) {
    startLevelAnimation({level, 220, true});
    steps({level, 220, true}, 20);
  }
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(randomDraws(), 0);
}

// Steps by interval, counted by the random numbers drawn (a box takes 5, a tile 3, a pixel
// 3). Each call reads the time of day, and the second read in a tick waits for the next, so
// 100 calls cover 50 ticks: 50 / 18.2 = 2.7 s. A box a second: at 0, 1.0 and 2.0 s = 3.
// Five tiles a second: 0.2 s is 3.64 ticks, so a step every 4th tick: 1 + floor(49 / 4) =
// 13, give or take one for where the first tick falls. Random pixels keep the interval of
// the last set-up: 1 s after level 2's, none (every call) at program start.
TEST_F(LevelFiguresTest, StepsComeByTheLevelsInterval) {
  struct Case {
    const char* name;
    int setUpLevel, level, drawsPerStep, lowest, highest;
  };
  const Case cases[] = {
      {"level 2, a box a second", 2, 2, 5, 3, 3},
      {"level 4, five tiles a second", 4, 4, 3, 12, 14},
      {"level 9 after level 2's set-up: still 1 s", 2, 9, 3, 3, 3},
      {"level 9 at program start: every call", 9, 9, 3, 100, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetLevelFigures();
    startLevelAnimation({c.setUpLevel, 220, false});
    if (c.level != c.setUpLevel) startLevelAnimation({c.level, 220, false});
    const int before = randomDraws() + 1;
    steps({c.level, 220, false}, 100);
    const int stepsTaken = (randomDraws() - before) / c.drawsPerStep;
    EXPECT_GE(stepsTaken, c.lowest);
    EXPECT_LE(stepsTaken, c.highest);
  }
}

}  // namespace
}  // namespace tumbleon
