// Piece choice with scripted random numbers for every branch, the size odds, the preview
// boxes and the pace.
#include "falling-blocks/tests/fixture.h"

namespace tumbleon::tests {
namespace {

using Lines = std::vector<std::string>;
using Settings = std::vector<std::pair<int, int>>;  // preference number, value

void apply(const Settings& settings) {
  for (const auto& [number, value] : settings) gPreferences.inForce[number] = value;
  computeSizeOdds();
}

struct OddsCase {
  const char* name;
  Settings settings;
  float t1, t2, t3, t4;
};
void PrintTo(const OddsCase& c, std::ostream* os) { *os << c.name; }

class SizeOddsTest : public ModelTest, public ::testing::WithParamInterface<OddsCase> {};

TEST_P(SizeOddsTest, Thresholds) {
  apply(GetParam().settings);
  EXPECT_FLOAT_EQ(gSizeOdds.t1, GetParam().t1);
  EXPECT_FLOAT_EQ(gSizeOdds.t2, GetParam().t2);
  EXPECT_FLOAT_EQ(gSizeOdds.t3, GetParam().t3);
  EXPECT_FLOAT_EQ(gSizeOdds.t4, GetParam().t4);
}

INSTANTIATE_TEST_SUITE_P(
    Preferences, SizeOddsTest,
    ::testing::Values(
        // w = 1 + 1 + 2 + 7 + 10 = 21: 1, 2, 4 and 4 + 10 parts of 21.
        OddsCase{"all_sizes", {}, 1 / 21.0f, 2 / 21.0f, 4 / 21.0f, 14 / 21.0f},
        // w = 0 becomes 1: every threshold 0, everything above T4 is a tetromino.
        OddsCase{"no_size", {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, 0, 0, 0, 0},
        OddsCase{"only_pentominoes", {{1, 0}, {2, 0}, {3, 0}, {4, 0}}, 0, 0, 0, 1},
        // w = 1 + 7 = 8.
        OddsCase{
            "mono_and_tetra", {{2, 0}, {3, 0}, {5, 0}}, 1 / 8.0f, 1 / 8.0f, 1 / 8.0f, 1 / 8.0f}),
    CaseName{});

struct DrawCase {
  const char* name;
  Settings settings;
  std::vector<float> randoms;
  int kind, special;
};
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

class DrawTest : public ModelTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(DrawTest, TakesItsBranch) {
  const DrawCase& c = GetParam();
  apply(c.settings);
  for (float r : c.randoms) hooks().script({r});
  const QueuedPiece piece = drawPiece();
  EXPECT_EQ(piece.kind, c.kind);
  EXPECT_EQ(piece.special, c.special);
  EXPECT_EQ(hooks().randomsLeft(), 0u) << "every scripted number is used";
}

// With all sizes on: T1 = 0.048, T2 = 0.095, T3 = 0.190, T4 = 0.667 (parts of 21).
INSTANTIATE_TEST_SUITE_P(
    Branches, DrawTest,
    ::testing::Values(
        // Special test 0.05 < 0.1; floor(0.1·3) + 1 = 1, the bomb, of kind 1.
        DrawCase{"bomb", {}, {0.05f, 0.1f}, 1, kBomb},
        // floor(0.5·3) + 1 = 2, the weight; its kind floor(0.9·3) + 1 = 3.
        DrawCase{"weight_of_three", {}, {0.05f, 0.5f, 0.9f}, 3, kWeight},
        DrawCase{"weight_of_one", {}, {0.05f, 0.5f, 0.0f}, 1, kWeight},
        DrawCase{"water_balloon", {}, {0.05f, 0.9f}, 1, kBalloon},
        // 0.1 is not below 0.1: a normal piece; 0.04 ≤ T1.
        DrawCase{"special_test_at_its_bound", {}, {0.1f, 0.04f}, 1, kNormal},
        // The bomb is off: the draw starts again from the special test.
        DrawCase{
            "special_not_allowed_draws_again", {{6, 0}}, {0.05f, 0.1f, 0.5f, 0.04f}, 1, kNormal},
        DrawCase{"all_specials_off",
                 {{6, 0}, {7, 0}, {8, 0}},
                 {0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.99f, 0.5f, 0.9f, 0.0f},
                 5,
                 kNormal},
        // More specials: the test passes below 0.2.
        DrawCase{"more_specials", {{9, 1}}, {0.15f, 0.9f}, 1, kBalloon},
        DrawCase{"no_more_specials", {}, {0.15f, 0.04f}, 1, kNormal},
        // 0.9 > T4: a tetromino, floor(0.0·7) + 5 = 5 ... floor(0.99·7) + 5 = 11.
        DrawCase{"tetromino_first", {}, {0.5f, 0.9f, 0.0f}, 5, kNormal},
        DrawCase{"tetromino_last", {}, {0.5f, 0.9f, 0.99f}, 11, kNormal},
        // T3 < 0.5 ≤ T4: a pentomino, floor(0.99·18) + 12 = 29.
        DrawCase{"pentomino", {}, {0.5f, 0.5f, 0.99f}, 29, kNormal},
        // T2 < 0.15 ≤ T3: a tromino, floor(0.6·2) + 3 = 4.
        DrawCase{"tromino", {}, {0.5f, 0.15f, 0.6f}, 4, kNormal},
        DrawCase{"domino", {}, {0.5f, 0.07f}, 2, kNormal},
        DrawCase{"monomino", {}, {0.5f, 0.04f}, 1, kNormal},
        // A random 0 with the monomino off: T1 = 0, so "r ≤ T1" would deal the monomino; it
        // is the first size allowed instead, here the domino (T2 = 1/20).
        DrawCase{"zero_without_monomino", {{1, 0}}, {0.5f, 0.0f}, 2, kNormal},
        DrawCase{"zero_without_mono_and_di", {{1, 0}, {2, 0}}, {0.5f, 0.0f, 0.0f}, 3, kNormal},
        DrawCase{"zero_with_only_pentominoes",
                 {{1, 0}, {2, 0}, {3, 0}, {4, 0}},
                 {0.5f, 0.0f, 0.0f},
                 12,
                 kNormal},
        // No size allowed: all tetrominoes, also at 0; floor(0.3·7) + 5 = 7.
        DrawCase{"zero_with_no_size",
                 {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}},
                 {0.5f, 0.0f, 0.3f},
                 7,
                 kNormal},
        DrawCase{"zero_with_all_sizes", {}, {0.5f, 0.0f}, 1, kNormal}),
    CaseName{});

TEST_F(ModelTest, TheQueueRunsTwoPiecesAhead) {
  hooks().script({0.5f, 0.04f, 0.5f, 0.07f, 0.05f, 0.1f});  // mono, domino, bomb
  takeNextPiece();
  takeNextPiece();
  EXPECT_EQ(gQueue.next.kind, 1);
  EXPECT_EQ(gQueue.afterNext.kind, 2);
  takeNextPiece();
  EXPECT_EQ(gQueue.current.kind, 1);
  EXPECT_EQ(gPiece.kind, 1);
  EXPECT_EQ(gGame.special, kNormal);
  EXPECT_EQ(gQueue.next.kind, 2);
  EXPECT_EQ(gQueue.afterNext.special, kBomb);
}

class PreviewTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    gQueue.next = {5, kNormal};     // I tetromino: PA 0, PB 1, squares (4..7, 1)
    gQueue.afterNext = {1, kBomb};  // PA 1, PB 1, square (5, 1)
    gGame.special = kWater;
  }
};

TEST_F(PreviewTest, TwoBoxes) {
  drawPreview();
  // Upper box: x = 10·0 + 20·x + 440, y = 20·1 + 100 − 10·1 = 110; tile (5 + 6) MOD 7 = 4.
  // Lower box: x = 10·1 + 20·5 + 440 = 550, y = 20 + 240 − 10 = 250; the bomb's tile 7.
  EXPECT_EQ(hooks().take(),
            (Lines{"box 501,81-619,159 0", "tile 520,110 4", "tile 540,110 4", "tile 560,110 4",
                   "tile 580,110 4", "box 501,221-619,299 0", "tile 550,250 7"}));
  EXPECT_EQ(gGame.special, kWater);
  EXPECT_EQ(gGame.left, 220);
}

TEST_F(PreviewTest, OneBox) {
  gPreferences.inForce[kPrefShowNext] = 1;
  drawPreview();
  const Lines calls = hooks().take();
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls.front(), "box 501,81-619,159 0");
}

TEST_F(PreviewTest, None) {
  gPreferences.inForce[kPrefShowNext] = 0;
  drawPreview();
  EXPECT_TRUE(hooks().take().empty());
}

struct StartCase {
  const char* name;
  int speed, delay, multiplier, level;
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartPaceTest : public ModelTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartPaceTest, BySpeed) {
  gGame.pieceCounter = 7;
  gGame.paceSteps = 3;
  startPace(GetParam().speed);
  EXPECT_EQ(gGame.delay, GetParam().delay);
  EXPECT_EQ(gGame.multiplier, GetParam().multiplier);
  EXPECT_EQ(gGame.level, GetParam().level);
  EXPECT_EQ(gGame.pieceCounter, 0);
  EXPECT_EQ(gGame.paceSteps, 0);
}

// delay 40 − 10·speed; multiplier nearest(10 − delay/5); level 2·speed + 1.
INSTANTIATE_TEST_SUITE_P(Speeds, StartPaceTest,
                         ::testing::Values(StartCase{"slow", 0, 40, 2, 1},
                                           StartCase{"normal", 1, 30, 4, 3},
                                           StartCase{"fast", 2, 20, 6, 5}),
                         CaseName{});

TEST_F(ModelTest, TheDelayDropsOnTheEleventhPiece) {
  startPace(1);
  for (int i = 0; i < 10; ++i) paceStep();
  EXPECT_EQ(gGame.delay, 30);
  paceStep();
  EXPECT_EQ(gGame.delay, 29);
  EXPECT_EQ(gGame.pieceCounter, 0);
  EXPECT_EQ(gGame.paceSteps, 1);
}

TEST_F(ModelTest, FastAfter220PiecesTheDelayIsZeroAtLevelNine) {
  startPace(2);
  for (int i = 0; i < 55; ++i) paceStep();
  EXPECT_EQ(gGame.level, 6);  // 5 steps of 11 pieces
  for (int i = 55; i < 220; ++i) paceStep();
  EXPECT_EQ(gGame.delay, 0);  // 20 − 20 steps
  EXPECT_EQ(gGame.multiplier, 10);
  EXPECT_EQ(gGame.level, 9);
  const Lines calls = hooks().take();
  EXPECT_EQ(calls, Lines(4, "level"));  // levels 6, 7, 8 and 9 start their figures
  for (int i = 0; i < 55; ++i) paceStep();
  EXPECT_EQ(gGame.delay, 0);
  EXPECT_EQ(gGame.level, 9);
  EXPECT_TRUE(hooks().take().empty()) << "no figure starts past level 9";
}

TEST_F(ModelTest, TheMultiplierFollowsTheDelay) {
  // nearest(10 − d/5): 38 → 2.4 → 2; 37 → 2.6 → 3; 3 → 9.4 → 9; 2 → 9.6 → 10.
  const std::pair<int, int> cases[] = {{38, 2}, {37, 3}, {3, 9}, {2, 10}};
  for (const auto& [delay, multiplier] : cases) {
    gGame.delay = delay + 1;
    gGame.pieceCounter = 10;
    paceStep();
    EXPECT_EQ(gGame.delay, delay);
    EXPECT_EQ(gGame.multiplier, multiplier) << "delay " << delay;
  }
}

TEST_F(ModelTest, TheRowInterval) {
  gGame.delay = 30;  // half a second
  startRowInterval(100.0f);
  EXPECT_TRUE(insideRowInterval(100.0f));
  EXPECT_TRUE(insideRowInterval(100.25f));
  EXPECT_FALSE(insideRowInterval(100.5f));
  EXPECT_FALSE(insideRowInterval(3.0f)) << "the clock passed midnight";
  gGame.delay = 0;
  startRowInterval(100.0f);
  EXPECT_FALSE(insideRowInterval(100.0f)) << "a delay of 0 moves on every pass";
}

}  // namespace
}  // namespace tumbleon::tests
