// The landings of the bomb, the weight and the water balloon on fixture boards, each followed
// by the removal phase as in the game.
#include "falling-blocks/extra_blocks.h"
#include "falling-blocks/tests/fixture.h"

namespace tumbleon::tests {
namespace {

using Lines = std::vector<std::string>;

class SpecialTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    gGame.delay = 30;  // waits of nearest(30/2) = 15 and nearest(30/5) = 6
    gGame.score = 100;
  }
};

TEST_F(SpecialTest, ABombOnTheFloorByTheWallBlastsOnlyInsideTheContainer) {
  layBottom({"###.......", ".##......."});
  placePiece(1, {{1, 20}}, kBomb);
  bombLanding();
  // Of the nine cells, column 0 (walls) and row 21 (floor) are left alone: (1,19), (1,20),
  // (2,19), (2,20) remain; three of them hold squares: −30.
  EXPECT_EQ(hooks().take(),
            (Lines{"erase 1,19", "draw 1,19 tile 8", "erase 1,20", "draw 1,20 tile 8", "erase 2,19",
                   "draw 2,19 tile 8", "erase 2,20", "draw 2,20 tile 8", "sound 5", "wait 15",
                   "erase 1,19", "erase 1,20", "erase 2,19", "erase 2,20"}));
  EXPECT_EQ(rowText(19), "..#.......");
  EXPECT_EQ(rowText(20), "..#.......");
  EXPECT_EQ(gBoard.rowCount[19], 1);
  EXPECT_EQ(gBoard.rowCount[20], 1);
  EXPECT_EQ(gBoard.removalCount, 0);
  EXPECT_EQ(gGame.score, 70);
  EXPECT_EQ(cellAt(0, 20), kWall);
  EXPECT_EQ(cellAt(1, 21), kWall);
}

TEST_F(SpecialTest, ABombThatEmptiesARowRemovesItAndTheScoreStopsAtZero) {
  gGame.score = 5;
  layBottom({"...#......", "##........"});
  placePiece(1, {{1, 19}}, kBomb);
  bombLanding();
  EXPECT_EQ(removals(), (std::vector<int>{20}));
  EXPECT_EQ(gGame.score, -15);  // 5 − 2·10 inside the landing
  (void)hooks().take();
  removalPhase();
  EXPECT_EQ(rowText(20), "...#......");  // the row above came down
  EXPECT_EQ(gGame.score, 0);
  EXPECT_EQ(gGame.special, kNormal);
  const Lines calls = hooks().take();
  EXPECT_EQ(calls.front(), "row 20 colour 0") << "no sound and no wait after a bomb";
}

TEST_F(SpecialTest, AWeightOnTheBottomRowCrushesNothing) {
  placePiece(1, {{5, 20}}, kWeight);
  weightLanding();
  EXPECT_EQ(hooks().take(), (Lines{"erase 5,20", "draw 5,20 tile 9", "wait 6", "erase 5,20",
                                   "sound 2", "draw 5,20 tile 10", "wait 6", "erase 5,20"}));
  EXPECT_EQ(gGame.score, 100);
  EXPECT_EQ(gBoard.removalCount, 0);
}

TEST_F(SpecialTest, AWeightOfThreeClearsAShaftToTheBottom) {
  std::vector<std::string> rows(9, "#########.");  // rows 12..20
  rows.insert(rows.begin(), "...###....");         // row 11: only the shaft's columns
  layBottom(rows);
  placePiece(3, {{4, 10}, {5, 10}, {6, 10}}, kWeight);
  weightLanding();
  for (int y = 12; y <= 20; ++y) EXPECT_EQ(rowText(y), "###...###.") << "row " << y;
  EXPECT_EQ(rowText(11), "..........");
  EXPECT_EQ(removals(), (std::vector<int>{11}));
  EXPECT_EQ(gGame.score, 100 - 5 * 30);  // 3 columns by 10 rows crushed
  removalPhase();
  EXPECT_EQ(gGame.score, 0);
}

TEST_F(SpecialTest, WaterCaseAGoesSidewaysThenToTheOtherSide) {
  placePiece(1, {{5, 20}}, kBalloon);
  hooks().script({0.7f});  // d = +1
  waterLanding();
  // (6,20) is empty: the second square; below it the floor; (6 − 2, 20) is empty: the third.
  EXPECT_EQ(rowText(20), "...www....");
  EXPECT_EQ(hooks().take(),
            (Lines{"sound 3", "draw 5,20 tile 2", "draw 6,20 tile 2", "draw 4,20 tile 2"}));
  EXPECT_EQ(gBoard.rowCount[20], 3);
}

TEST_F(SpecialTest, WaterCaseAFillsBelowAndCompletesARowWithoutScore) {
  layBottom({"..........", "#####.####"});
  placePiece(1, {{5, 19}}, kBalloon);
  hooks().script({0.7f});  // d = +1: (6,19), then below it (6,20) completes row 20
  waterLanding();
  EXPECT_EQ(rowText(19), "....ww....");
  EXPECT_EQ(removals(), (std::vector<int>{20}));
  EXPECT_EQ(hooks().take(), (Lines{"sound 3", "draw 5,19 tile 2", "draw 6,19 tile 2",
                                   "draw 6,20 tile 2", "row 20 colour 15"}));
  removalPhase();
  EXPECT_EQ(rowText(20), "....ww....");
  EXPECT_EQ(gGame.score, 100);
  const Lines calls = hooks().take();
  EXPECT_EQ(calls.front(), "wait 15") << "water waits, without a sound";
}

TEST_F(SpecialTest, WaterCaseBTakesTheOtherSide) {
  layBottom({".....#...."});
  placePiece(1, {{5, 20}}, kBalloon);
  hooks().script({0.7f});  // d = +1, but (6,20) is taken: (4,20), then (3,20)
  waterLanding();
  EXPECT_EQ(rowText(20), "..www#....");
}

TEST_F(SpecialTest, WaterCaseBWithDirectionLeft) {
  layBottom({"...#......"});
  placePiece(1, {{5, 20}}, kBalloon);
  hooks().script({0.5f});  // 0.5 is not above 0.5: d = −1; (4,20) is taken: (6,20), (7,20)
  waterLanding();
  EXPECT_EQ(rowText(20), "...#www...");
}

TEST_F(SpecialTest, WaterCaseCStacksUpInAGap) {
  layBottom({"...#.#....", "####.#...."});
  placePiece(1, {{5, 20}}, kBalloon);
  hooks().script({0.7f});
  waterLanding();
  // Both sides taken in rows 20 and 19: straight up twice.
  EXPECT_EQ(rowText(18), "....w.....");
  EXPECT_EQ(rowText(19), "...#w#....");
  EXPECT_EQ(rowText(20), "####w#....");
}

TEST_F(SpecialTest, ABalloonAtTheTopPlacesOnlyWhatFits) {
  layRow(0, "...#.#....");
  layRow(1, "...#.#....");
  layRow(2, "....#.....");
  placePiece(1, {{5, 1}}, kBalloon);
  hooks().script({0.7f});
  waterLanding();
  // C: up into the hidden row 0 (not drawn); there y is 0: no third square.
  EXPECT_EQ(rowText(0), "...#w#....");
  EXPECT_EQ(rowText(1), "...#w#....");
  EXPECT_EQ(hooks().take(), (Lines{"sound 3", "draw 5,1 tile 2"}));
}

TEST_F(SpecialTest, StraightUpIntoATakenCellEndsTheWater) {
  layBottom({"...###....", "####.#...."});
  placePiece(1, {{5, 20}}, kBalloon);
  hooks().script({0.7f});
  waterLanding();
  EXPECT_EQ(rowText(19), "...###....");
  EXPECT_EQ(rowText(20), "####w#....");
}

}  // namespace
}  // namespace tumbleon::tests
