/*
 * Holds the landed squares in the global gBoard and carries the game through each landing.
 * setUpBoard needs the container size already in gGame. While a piece falls, pieceFits judges its
 * trial squares and redrawPiece turns them into the committed ones, which storeLandedPiece then
 * writes into the cells. Full rows are only listed at that point; removalPhase takes them out
 * through the row map afterwards. Cells and occupied counts belong to storage rows, so code that
 * starts from a logical row has to go through rowMap for both.
 */
#include "falling-blocks/board.h"

#include <utility>

#include "falling-blocks/hooks.h"
#include "falling-blocks/pieces.h"
#include "falling-blocks/scoring.h"
#include "falling-blocks/state.h"
#include "host/basic/arith.h"

namespace tumbleon {

Board gBoard;

namespace {

// Initial blocks take the tiles of the values 1..12.
constexpr int kInitialValues = 12;

int& storageCell(int x, int storageRow) { return gBoard.cells[x][storageRow]; }

int squareX(int x) { return gGame.left + kCell * (x - 1); }
int squareY(int y) { return gGame.top + kCell * (y - 1); }

// The band of logical row y across the container.
void fillRow(int y, int colour) {
  hooks().fillBox(gGame.left, squareY(y), gGame.left + kCell * gGame.W - 1,
                  gGame.top + kCell * y - 1, colour);
}

bool sameSquare(int ax, int ay, int bx, int by) { return ax == bx && ay == by; }

}  // namespace

int& cellAt(int x, int y) { return storageCell(x, gBoard.rowMap[y]); }

void setUpBoard(int initialBlocks) {
  const int W = gGame.W, H = gGame.H;
  gBoard = Board{};
  for (int x = 0; x <= W + 1; ++x) storageCell(x, H + 1) = kWall;
  gBoard.rowMap[H + 1] = H + 1;
  for (int y = 0; y <= H; ++y) {
    storageCell(0, y) = kWall;
    storageCell(W + 1, y) = kWall;
    gBoard.rowMap[y] = y;
  }
  // With initialBlocks 0 this is H + 1 and the loop does nothing; with sizeSetting 0 and
  // initialBlocks 1 it is H - 4, which fills five rows.
  const int first = H - (gGame.sizeSetting + 5) * initialBlocks + 1;
  for (int y = first; y <= H; ++y) {
    int& count = gBoard.rowCount[y];
    for (int x = 1; x <= W; ++x) {
      if (hooks().random() > 0.5f) {
        storageCell(x, y) = randomBelow(kInitialValues) + 1;
        ++count;
      }
    }
    // A row that started full would have no free cell for a landing square to complete it, so it
    // would never be listed.
    if (count == W) {
      count = W - 1;
      storageCell(randomBelow(W) + 1, y) = kEmpty;
    } else if (count == 0) {
      count = 1;
      const int x = randomBelow(W) + 1;
      storageCell(x, y) = randomBelow(kInitialValues) + 1;
    }
  }
}

bool pieceFits() {
  for (int i = 1; i <= gPiece.n; ++i) {
    const int x = gPiece.X[i], y = gPiece.Y[i];
    // Has to come before the cell lookup, which would otherwise index outside the arrays; rows -1
    // and -2 are allowed but have no cells.
    if (x < 1 || x > gGame.W || y > gGame.H || y < -2) return false;
    if (y >= 0 && cellAt(x, y) != kEmpty) return false;
  }
  return true;
}

void listRemoval(int y) {
  if (gBoard.removalCount < kMaxRemovals) gBoard.removals[gBoard.removalCount++] = y;
}

void storeLandedPiece() {
  for (int i = 1; i <= gPiece.n; ++i) {
    // The committed squares, because the trial ones already stand one row lower, where the piece
    // did not fit.
    const int x = gPiece.OX[i], y = gPiece.OY[i];
    if (y < 0) continue;
    cellAt(x, y) = gPiece.kind;
    int& count = gBoard.rowCount[gBoard.rowMap[y]];
    if (++count == gGame.W) {
      listRemoval(y);
      // removeRow empties the cells but leaves the count alone, so it is zeroed here for the row's
      // reuse at the top.
      count = 0;
      if (y > 0) flashRow(y);
    }
  }
}

// In a special state the value is ignored. In the normal state 1 gives tile 0 and 9 gives 1, while
// a water cell gets 30 % 7 = 2, the same tile as in the water state.
int tileFor(int value) {
  const int s = gGame.special;
  if (s == kWater) return 2;
  if (s != kNormal) return 2 * s + (s <= kBalloon ? 5 : 0);
  return value > 9 ? value % 7 : (value + 6) % 7;
}

void drawSquare(int x, int y, int value) {
  if (y < 1) return;
  hooks().putTile(squareX(x), squareY(y), tileFor(value));
}

void eraseSquare(int x, int y) {
  if (y < 1) return;
  hooks().fillBox(squareX(x), squareY(y), squareX(x) + kCell - 1, squareY(y) + kCell - 1, 0);
}

void redrawPiece() {
  FallingPiece& p = gPiece;
  std::array<bool, kMaxSquares + 1> trialStays{}, committedStays{};
  for (int i = 1; i <= p.n; ++i) {
    for (int j = 1; j <= p.n; ++j) {
      // Compares every pair, since after a turn a square may land where one with another index
      // was.
      if (sameSquare(p.X[i], p.Y[i], p.OX[j], p.OY[j])) {
        trialStays[i] = true;
        committedStays[j] = true;
      }
    }
  }
  for (int i = 1; i <= p.n; ++i) {
    if (!trialStays[i]) drawSquare(p.X[i], p.Y[i], p.kind);
    if (!committedStays[i]) eraseSquare(p.OX[i], p.OY[i]);
    p.OX[i] = p.X[i];
    p.OY[i] = p.Y[i];
  }
}

void flashRow(int y) { fillRow(y, kFlashColour); }

void removeRow(int y) {
  const int p = gBoard.rowMap[y];
  for (int x = 1; x <= gGame.W; ++x) storageCell(x, p) = kEmpty;
  // Runs upwards from y so that each entry is read before it is overwritten: removing row 2 turns
  // the map 0, 1, 2, 3 into 2, 0, 1, 3.
  for (int j = y; j >= 1; --j) gBoard.rowMap[j] = gBoard.rowMap[j - 1];
  gBoard.rowMap[0] = p;
}

void redrawRows(int from) {
  for (int y = from; y >= 1; --y) {
    fillRow(y, 0);
    if (gBoard.rowCount[gBoard.rowMap[y]] <= 0) continue;
    for (int x = 1; x <= gGame.W; ++x) {
      const int value = cellAt(x, y);
      if (value > 0) drawSquare(x, y, value);
    }
  }
}

void removalPhase() {
  const int landed = gGame.special;
  // Must precede redrawRows: tileFor would otherwise draw all landed squares with the special
  // tile.
  gGame.special = kNormal;
  const int count = gBoard.removalCount;
  auto& list = gBoard.removals;
  // Sorted from the top down because a removal shifts only the rows above it. With 18 and 20
  // listed, taking 18 first leaves 20 in place; taking 20 first would move row 18 to 19.
  for (int i = 0; i < count; ++i) {
    for (int j = i + 1; j < count; ++j) {
      if (list[i] > list[j]) std::swap(list[i], list[j]);
    }
  }
  for (int i = 0; i < count; ++i) {
    removeRow(list[i]);
    if (landed == kNormal) addRowScore(list[i]);
  }
  if (count > 0) {
    if (landed == kNormal) {
      addRemovalBonus(count);
      hooks().playSound(gGame.level + 5);
    }
    if (landed == kNormal || landed == kWater)
      hooks().waitTicks(host::basic::nearest(static_cast<float>(gGame.delay) / 2.0f));
    redrawRows(list[count - 1]);
  }
  // Needed even when no row went, as bomb and weight landings take points for each destroyed cell.
  clampScoreAtZero();
}

}  // namespace tumbleon
