// The board: set-up with initial blocks, storing a landed piece, the tiles, and the removal
// of full rows through the row map.
#include <algorithm>

#include "falling-blocks/tests/fixture.h"

namespace tumbleon::tests {
namespace {

using Lines = std::vector<std::string>;

TEST_F(ModelTest, SetUpBuildsWallsFloorAndTheIdentityMap) {
  for (int y = 0; y <= 20; ++y) {
    EXPECT_EQ(cellAt(0, y), kWall);
    EXPECT_EQ(cellAt(11, y), kWall);
    EXPECT_EQ(gBoard.rowMap[y], y);
    EXPECT_EQ(rowText(y), "..........");
  }
  for (int x = 0; x <= 11; ++x) EXPECT_EQ(cellAt(x, 21), kWall);
  EXPECT_EQ(gBoard.rowMap[21], 21);
}

struct InitialCase {
  const char* name;
  int size, initialBlocks;
  int rows;  // (size + 5)·initial blocks
};
void PrintTo(const InitialCase& c, std::ostream* os) { *os << c.name; }

class InitialBlocks : public ModelTest, public ::testing::WithParamInterface<InitialCase> {};

// Over many random runs: the initial rows are the bottom ones, never full or empty, of the
// values 1..12; the rows above stay empty.
TEST_P(InitialBlocks, FillTheBottomRowsNeverFullNorEmpty) {
  const InitialCase& c = GetParam();
  setContainerSize(c.size);
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    hooks().useSource(steadyRandom(seed));
    setUpBoard(c.initialBlocks);
    for (int y = 0; y <= gGame.H; ++y) {
      int count = 0;
      for (int x = 1; x <= gGame.W; ++x) {
        const int v = cellAt(x, y);
        ASSERT_TRUE(v >= 0 && v <= 12) << "value " << v;
        if (v != 0) ++count;
      }
      ASSERT_EQ(gBoard.rowCount[y], count);
      if (y > gGame.H - c.rows) {
        ASSERT_GT(count, 0) << "row " << y << " seed " << seed;
        ASSERT_LT(count, gGame.W) << "row " << y << " seed " << seed;
      } else {
        ASSERT_EQ(count, 0) << "row " << y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, InitialBlocks,
    ::testing::Values(InitialCase{"none_medium", 1, 0, 0}, InitialCase{"some_small", 0, 1, 5},
                      InitialCase{"some_medium", 1, 1, 6}, InitialCase{"some_large", 2, 1, 7},
                      InitialCase{"many_small", 0, 2, 10}, InitialCase{"many_medium", 1, 2, 12},
                      InitialCase{"many_large", 2, 2, 14}),
    CaseName{});

TEST_F(ModelTest, AnInitialRowThatCameOutFullLosesOneCell) {
  setContainerSize(0);  // W 8, H 18: some initial blocks fill rows 14..18
  for (int y = 14; y <= 18; ++y) {
    for (int x = 1; x <= 8; ++x) hooks().script({0.9f, 0.25f});  // filled, floor(3) + 1 = 4
    // Full: the cell at column floor(0.5·8) + 1 = 5 is emptied.
    hooks().script({0.5f});
  }
  setUpBoard(1);
  EXPECT_EQ(rowText(14), "4444.444");
  EXPECT_EQ(gBoard.rowCount[14], 7);
  EXPECT_EQ(hooks().randomsLeft(), 0u);
}

TEST_F(ModelTest, AnInitialRowThatCameOutEmptyGetsOneCell) {
  setContainerSize(0);
  for (int y = 14; y <= 18; ++y) {
    for (int x = 1; x <= 8; ++x) hooks().script({0.5f});  // 0.5 is not above 0.5: empty
    // Empty: column floor(0.9·8) + 1 = 8 gets floor(0.99·12) + 1 = 12.
    hooks().script({0.9f, 0.99f});
  }
  setUpBoard(1);
  EXPECT_EQ(cellAt(8, 18), 12);
  EXPECT_EQ(gBoard.rowCount[18], 1);
}

TEST_F(ModelTest, StoringAPieceListsAndFlashesTheFullRow) {
  layBottom({"######.###"});
  placePiece(3, {{6, 19}, {7, 19}, {7, 20}});
  storeLandedPiece();
  EXPECT_EQ(rowText(20), "######3###");
  EXPECT_EQ(removals(), (std::vector<int>{20}));
  EXPECT_EQ(gBoard.rowCount[20], 0);
  EXPECT_EQ(gBoard.rowCount[19], 2);
  EXPECT_EQ(hooks().take(), (Lines{"row 20 colour 15"}));
}

TEST_F(ModelTest, AFullHiddenRowIsListedButNotFlashed) {
  layRow(0, "#########.");
  placePiece(1, {{10, 0}, {10, -1}});
  storeLandedPiece();  // the square in row −1 is dropped
  EXPECT_EQ(removals(), (std::vector<int>{0}));
  EXPECT_TRUE(hooks().take().empty());
  removalPhase();
  EXPECT_EQ(rowText(0), "..........");
  // Row 0 scores m·(H − 0) = 4·20 = 80, the bonus (S(1) + 1)·4 = 4.
  EXPECT_EQ(gGame.score, 84);
}

TEST_F(ModelTest, RowsFiveAndSevenGoTopmostFirst) {
  layRow(4, "1.........");
  layRow(5, "2222222222");
  layRow(6, "3.........");
  layRow(7, "4444444444");
  layRow(8, "5.........");
  gBoard.rowCount[5] = gBoard.rowCount[7] = 0;  // as storing left them
  listRemoval(7);
  listRemoval(5);  // out of order: the phase sorts
  removalPhase();
  // Row 5 goes first: rows 0..4 move down one (4 → 5). Then row 7, which still holds what it
  // held: rows 0..6 move down one (5 → 6, 6 → 7).
  EXPECT_EQ(rowText(8), "#.........");
  EXPECT_EQ(rowText(7), "3.........");
  EXPECT_EQ(rowText(6), "1.........");
  EXPECT_EQ(rowText(5), "..........");
  // The cells did not move: the map did. Storage row 4 now shows as logical row 6.
  EXPECT_EQ(gBoard.rowMap[6], 4);
  EXPECT_EQ(gBoard.rowMap[7], 6);
  EXPECT_EQ(gBoard.rowMap[0], 7);
  EXPECT_EQ(gBoard.rowMap[1], 5);
}

TEST_F(ModelTest, TheRemovalPhaseSoundsWaitsAndRedrawsFromTheLowestRow) {
  gGame.level = 3;
  gGame.delay = 25;
  layBottom({"..#.......", "#########."});
  gBoard.rowCount[gBoard.rowMap[20]] = 0;
  listRemoval(20);
  removalPhase();
  // Sound level + 5 = 8; wait nearest(25/2) = nearest(12.5) = 12 (halves to even); then rows
  // 20 down to 1: each band cleared, the cells of occupied rows drawn.
  const Lines calls = hooks().take();
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[0], "sound 8");
  EXPECT_EQ(calls[1], "wait 12");
  EXPECT_EQ(calls[2], "row 20 colour 0");
  // Row 19 came down to 20; its '#' is kind 5, tile (5 + 6) MOD 7 = 4.
  EXPECT_EQ(calls[3], "draw 3,20 tile 4");
  EXPECT_EQ(calls.back(), "row 1 colour 0");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "row 19 colour 0"), 1);
}

TEST_F(ModelTest, TheScoringExampleOfThreeRowsNearTheBottom) {
  gGame.multiplier = 4;
  for (int y : {18, 19, 20}) {
    layRow(y, "##########");
    gBoard.rowCount[gBoard.rowMap[y]] = 0;
    listRemoval(y);
  }
  removalPhase();
  // 4·(20 − 18) + 4·(20 − 19) + 4·(20 − 20) = 12, bonus (S(3) + 3)·4 = 16: 28.
  EXPECT_EQ(gGame.score, 28);
}

struct TileCase {
  int value, tile;
};

TEST_F(ModelTest, TilesOfEveryValueWithoutASpecial) {
  // value > 9: value MOD 7; else (value + 6) MOD 7.
  const int expected[31] = {0, 0, 1, 2, 3, 4, 5, 6, 0, 1, 3, 4, 5, 6, 0, 1,
                            2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2};
  for (int value = 1; value <= 30; ++value) EXPECT_EQ(tileFor(value), expected[value]) << value;
}

TEST_F(ModelTest, TilesOfTheSpecialStates) {
  // 2·s + 5 for the falling ones, 2·s for the landed ones, 2 for water.
  const TileCase cases[] = {{kBomb, 7},  {kWeight, 9},        {kBalloon, 11},
                            {kBlast, 8}, {kLandedWeight, 10}, {kWater, 2}};
  for (const TileCase& c : cases) {
    gGame.special = c.value;
    EXPECT_EQ(tileFor(17), c.tile) << "special " << c.value;
  }
}

TEST_F(ModelTest, SquaresAboveTheTopAreNotDrawn) {
  drawSquare(3, 0, 5);
  eraseSquare(3, -1);
  EXPECT_TRUE(hooks().take().empty());
  drawSquare(1, 1, 8);
  eraseSquare(10, 20);
  // (1,1) at (220, 40); (10,20) at (220 + 180, 40 + 380).
  EXPECT_EQ(hooks().take(), (Lines{"draw 1,1 tile 0", "erase 10,20"}));
}

}  // namespace
}  // namespace tumbleon::tests
