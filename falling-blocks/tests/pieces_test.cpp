// The piece table and the geometry of the falling piece: entry, turns, flips, moves, slides,
// and that a refused trial changes nothing.
#include <cmath>
#include <functional>
#include <set>
#include <utility>

#include "falling-blocks/tests/fixture.h"

namespace tumbleon::tests {
namespace {

using Cells = std::vector<std::pair<int, int>>;

Cells committedCells() {
  Cells out;
  for (int i = 1; i <= gPiece.n; ++i) out.emplace_back(gPiece.OX[i], gPiece.OY[i]);
  return out;
}

struct Axes {
  float cx, cy, fx, fy;
  friend bool operator==(const Axes&, const Axes&) = default;
};
Axes committedAxes() { return {gPiece.OCX, gPiece.OCY, gPiece.OFX, gPiece.OFY}; }

// Every unrounded coordinate of the committed squares under a turn about the committed centre
// (sign +1 counter-clockwise, −1 clockwise) is whole, so nearest() only converts.
bool turnLandsOnWholeSquares(float sign) {
  for (int i = 1; i <= gPiece.n; ++i) {
    const float x = gPiece.OCX + sign * (static_cast<float>(gPiece.OY[i]) - gPiece.OCY);
    const float y = gPiece.OCY - sign * (static_cast<float>(gPiece.OX[i]) - gPiece.OCX);
    if (x != std::floor(x) || y != std::floor(y)) return false;
  }
  return true;
}

// The centre at entry in the 10-column container, as the table of kinds gives it.
struct EntryCase {
  int kind;
  float cx, cy;
};
const EntryCase kEntryCentres[] = {
    {1, 5, 1},        {2, 5, 1},  {3, 5, 1},        {4, 5.5f, 0.5f},  {5, 5, 1},
    {6, 5, 1},        {7, 5, 1},  {8, 5, 1},        {9, 5, 1},        {10, 5, 1},
    {11, 5.5f, 0.5f}, {12, 5, 1}, {13, 5.5f, 0.5f}, {14, 5.5f, 0.5f}, {15, 5.5f, 0.5f},
    {16, 5.5f, 0.5f}, {17, 5, 1}, {18, 5, 1},       {19, 5.5f, 0.5f}, {20, 5.5f, 0.5f},
    {21, 5, 1},       {22, 5, 0}, {23, 5, 0},       {24, 5, 0},       {25, 5, 0},
    {26, 5, 0},       {27, 5, 0}, {28, 5, 0},       {29, 5, 0},
};

class EveryKind : public ModelTest, public ::testing::WithParamInterface<EntryCase> {
 protected:
  // The kind entered in the medium container and moved ten rows down, clear of the top.
  void enterLow() {
    spawnPiece(GetParam().kind, 0);
    commitPiece();
    trialMove(0, 10);
    commitPiece();
  }
};

TEST_P(EveryKind, EntersWithTheTableCentre) {
  spawnPiece(GetParam().kind, 0);
  EXPECT_EQ(gPiece.CX, GetParam().cx);
  EXPECT_EQ(gPiece.CY, GetParam().cy);
  EXPECT_EQ(gPiece.n, gPieceKinds[GetParam().kind].count);
}

TEST_P(EveryKind, FourTurnsEitherWayReturnTheStart) {
  for (const auto& turn : {&trialRotateCounterClockwise, &trialRotateClockwise}) {
    enterLow();
    const Cells start = committedCells();
    const Axes axes = committedAxes();
    for (int i = 0; i < 4; ++i) {
      EXPECT_TRUE(turnLandsOnWholeSquares(turn == &trialRotateCounterClockwise ? 1.0f : -1.0f));
      turn();
      commitPiece();
      const Cells now = committedCells();
      EXPECT_EQ(std::set(now.begin(), now.end()).size(), now.size()) << "squares overlap";
      EXPECT_EQ(committedAxes().cx, axes.cx);  // the centre stays
    }
    EXPECT_EQ(committedCells(), start);
    EXPECT_EQ(committedAxes(), axes);
  }
}

TEST_P(EveryKind, TwoFlipsAlongOneAxisAreTheIdentity) {
  for (const auto& flip : {&trialFlipHorizontally, &trialFlipVertically}) {
    enterLow();
    const Cells start = committedCells();
    const Axes axes = committedAxes();
    flip();
    commitPiece();
    flip();
    commitPiece();
    EXPECT_EQ(committedCells(), start);
    EXPECT_EQ(committedAxes(), axes);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryKind, ::testing::ValuesIn(kEntryCentres),
                         [](const auto& info) { return "kind" + std::to_string(info.param.kind); });

struct SpawnCase {
  const char* name;
  int kind, size;
  std::vector<int> columns;  // X of squares 1..n
  float cx, cy;
};
void PrintTo(const SpawnCase& c, std::ostream* os) { *os << c.name; }

class SpawnBySize : public ModelTest, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(SpawnBySize, ColumnsAndCentreShiftWithTheOffset) {
  const SpawnCase& c = GetParam();
  useSize(c.size);
  spawnPiece(c.kind, gGame.spawnOffset);
  std::vector<int> columns;
  for (int i = 1; i <= gPiece.n; ++i) columns.push_back(gPiece.X[i]);
  EXPECT_EQ(columns, c.columns);
  EXPECT_EQ(gPiece.CX, c.cx);
  EXPECT_EQ(gPiece.CY, c.cy);
}

// Offsets: small −1, medium 0, large +1, added to every x and to the centre's x.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SpawnBySize,
    ::testing::Values(
        SpawnCase{"I_pentomino_small", 12, 0, {2, 3, 4, 5, 6}, 4, 1},
        SpawnCase{"I_pentomino_medium", 12, 1, {3, 4, 5, 6, 7}, 5, 1},
        SpawnCase{"I_pentomino_large", 12, 2, {4, 5, 6, 7, 8}, 6, 1},
        SpawnCase{"domino_small_turns_about_its_reference", 2, 0, {4, 5}, 4, 1},
        SpawnCase{"O_tetromino_large_turns_about_its_middle", 11, 2, {6, 7, 7, 6}, 6.5f, 0.5f},
        SpawnCase{"X_pentomino_small", 29, 0, {4, 3, 4, 5, 4}, 4, 0}),
    CaseName{});

TEST_F(ModelTest, TheOTetrominoTurnsInPlaceAndDrawsNothing) {
  spawnPiece(11, 0);
  commitPiece();
  const Cells start = committedCells();
  trialRotateClockwise();
  ASSERT_TRUE(tryTrial());
  // Squares change places among themselves: all four stay where squares were.
  const Cells now = committedCells();
  EXPECT_EQ(std::set(now.begin(), now.end()), std::set(start.begin(), start.end()));
  EXPECT_TRUE(hooks().take().empty());
}

TEST_F(ModelTest, TheDominoTurnsAboutItsReferenceSquare) {
  spawnPiece(2, 0);  // (5,1) (6,1), centre (5,1)
  commitPiece();
  trialRotateCounterClockwise();
  // (6,1): x = 5 + (1 − 1) = 5, y = 1 − (6 − 5) = 0.
  ASSERT_TRUE(tryTrial());
  EXPECT_EQ(committedCells(), (Cells{{5, 1}, {5, 0}}));
  // Only the square that moved is drawn and erased; (5,0) is above the top, not drawn.
  EXPECT_EQ(hooks().take(), (std::vector<std::string>{"erase 6,1"}));
}

TEST_F(ModelTest, AMoveDrawsTheNewSquareAndErasesTheOldOne) {
  spawnPiece(5, 0);  // I tetromino at (4..7, 1)
  commitPiece();
  trialMove(1, 0);
  ASSERT_TRUE(tryTrial());
  EXPECT_EQ(committedCells(), (Cells{{5, 1}, {6, 1}, {7, 1}, {8, 1}}));
  EXPECT_EQ(hooks().take(), (std::vector<std::string>{"erase 4,1", "draw 8,1 tile 4"}));
  EXPECT_EQ(gPiece.OCX, 6);
}

TEST_F(ModelTest, ASlideGoesToTheWallAndThenNoFurther) {
  spawnPiece(5, 0);
  commitPiece();
  trialSlide(-1);
  ASSERT_TRUE(tryTrial());
  EXPECT_EQ(committedCells(), (Cells{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
  EXPECT_EQ(gPiece.OCX, 2);  // 5 − 3 columns
  (void)hooks().take();
  trialSlide(-1);
  ASSERT_TRUE(tryTrial());
  EXPECT_EQ(committedCells(), (Cells{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
  EXPECT_TRUE(hooks().take().empty());
}

TEST_F(ModelTest, ASlideStopsAtABlock) {
  layBottom({"..........", ".........#"});  // rows 19, 20; a block at (10, 20)
  placePiece(1, {{5, 20}});
  gPiece.OCX = gPiece.OFX = 5;
  gPiece.OCY = gPiece.OFY = 20;
  trialSlide(1);
  ASSERT_TRUE(tryTrial());
  EXPECT_EQ(committedCells(), (Cells{{9, 20}}));
}

// A trial refused: nothing committed changes and nothing is drawn.
struct RefusedCase {
  const char* name;
  std::function<void()> prepare;  // on the medium board, the piece committed
  std::function<void()> trial;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedTrial : public ModelTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedTrial, ChangesNothing) {
  GetParam().prepare();
  (void)hooks().take();
  const Cells cells = committedCells();
  const Axes axes = committedAxes();
  GetParam().trial();
  EXPECT_FALSE(tryTrial());
  EXPECT_EQ(committedCells(), cells);
  EXPECT_EQ(committedAxes(), axes);
  EXPECT_TRUE(hooks().take().empty());
}

void enter(int kind) {
  spawnPiece(kind, 0);
  commitPiece();
}
void commitTrial() { ASSERT_TRUE(tryTrial()); }

INSTANTIATE_TEST_SUITE_P(
    Trials, RefusedTrial,
    ::testing::Values(
        // Upright at column 5 (rows 2..−1), slid to column 1: turning back would need
        // x = 1 − (oy − 1) = 0 for oy = 2, the wall.
        RefusedCase{"turn_into_the_left_wall",
                    [] {
                      enter(5);
                      trialRotateCounterClockwise();
                      commitTrial();
                      trialSlide(-1);
                      commitTrial();
                    },
                    [] { trialRotateClockwise(); }},
        // The turn at entry puts (4,1) at x = 5, y = 1 − (4 − 5) = 2: a block is there.
        RefusedCase{"turn_onto_a_block",
                    [] {
                      cellAt(5, 2) = 7;
                      enter(5);
                    },
                    [] { trialRotateCounterClockwise(); }},
        RefusedCase{"move_left_of_column_1",
                    [] {
                      enter(1);
                      trialSlide(-1);
                      commitTrial();
                    },
                    [] { trialMove(-1, 0); }},
        // L tetromino (4,1) (5,1) (6,1) (6,0), axis x 5: the flip puts (6,0) at (4,0).
        RefusedCase{"flip_onto_a_block_in_the_hidden_row",
                    [] {
                      cellAt(4, 0) = 3;
                      enter(6);
                    },
                    [] { trialFlipHorizontally(); }},
        RefusedCase{"fall_onto_the_floor",
                    [] {
                      enter(1);
                      trialMove(0, 19);
                      commitTrial();
                    },
                    [] { trialMove(0, 1); }}),
    CaseName{});

struct FitCase {
  const char* name;
  int x, y;
  bool fits;
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class FitTest : public ModelTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FitTest, OneSquare) {
  cellAt(3, 20) = 9;
  placePiece(1, {{GetParam().x, GetParam().y}});
  EXPECT_EQ(pieceFits(), GetParam().fits);
}

INSTANTIATE_TEST_SUITE_P(
    Squares, FitTest,
    ::testing::Values(FitCase{"row_minus_two_is_tested_by_columns_only", 5, -2, true},
                      FitCase{"row_minus_three_is_too_high", 5, -3, false},
                      FitCase{"above_the_top_in_the_left_wall_column", 0, -1, false},
                      FitCase{"above_the_top_in_the_right_wall_column", 11, -2, false},
                      FitCase{"left_of_column_1_at_the_bottom", 0, 20, false},
                      FitCase{"hidden_row_0", 10, 0, true}, FitCase{"bottom_row", 5, 20, true},
                      FitCase{"the_floor", 5, 21, false}, FitCase{"on_a_block", 3, 20, false}),
    CaseName{});

}  // namespace
}  // namespace tumbleon::tests
