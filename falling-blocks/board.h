// The container of tumbleon: cells with walls and floor, the RowMap from the rows the player
// sees (logical rows) to rows of storage, the occupied count of every storage row, and the
// removal list of the current landing. Logical row 0 is the hidden row just above the
// visible top, H the bottom row, H + 1 the floor. Removing a row turns the map, it never
// copies cells. Drawing goes through the current GameHooks.
#pragma once

#include <array>

namespace tumbleon {

inline constexpr int kColumns = 16, kRows = 26;
inline constexpr int kEmpty = 0, kWaterCell = 30, kWall = 99;
inline constexpr int kMaxRemovals = 35;
// The colour of a row flashed before it goes.
inline constexpr int kFlashColour = 15;

struct Board {
  // [column][storage row]: 0 empty, 1..29 a landed square of that kind, 30 water, 99 wall.
  std::array<std::array<int, kRows>, kColumns> cells{};
  std::array<int, kRows> rowMap{};    // by logical row
  std::array<int, kRows> rowCount{};  // by storage row
  std::array<int, kMaxRemovals> removals{};
  int removalCount = 0;
};

extern Board gBoard;

// The cell of column x and logical row y (0..H + 1).
[[nodiscard]] int& cellAt(int x, int y);

// Walls, floor, the identity map, zero counts, and the initial blocks of preference 15
// (0 none, 1 some, 2 many) for the container size of gGame: in the bottom 0, 5..7 or 10..14
// rows each cell is filled with the chance of one half, and no such row is full or empty.
void setUpBoard(int initialBlocks);

// Whether every trial square of gPiece is inside the columns 1..W, at or above the bottom row
// and not above row −2, and on an empty cell when at row 0 or below.
[[nodiscard]] bool pieceFits();

// Stores the committed squares of a normal piece (those in row 0 or below) as its kind;
// a row that becomes full goes on the removal list and is flashed when visible.
void storeLandedPiece();

// Appends a logical row to the removal list.
void listRemoval(int y);

// The tile a square of value (a kind, or 30 for water) is drawn with in the special state.
[[nodiscard]] int tileFor(int value);
// One square at column x, logical row y; nothing for rows above 1.
void drawSquare(int x, int y, int value);
void eraseSquare(int x, int y);
// Draws the trial squares that were not committed, erases the committed ones that are not in
// the trial, and commits the trial cells; squares in both are not touched.
void redrawPiece();
void flashRow(int y);
// Removes logical row y: its storage row is emptied and becomes row 0, the rows above it
// move down one place.
void removeRow(int y);
// Redraws logical rows from `from` up to 1.
void redrawRows(int from);

// The end of every landing: removes the listed rows topmost first (with the row scores and
// the bonus, the sound and the wait for a normal piece; the wait also for water), redraws
// and sets a negative score to 0. The special state is normal afterwards.
void removalPhase();

}  // namespace tumbleon
