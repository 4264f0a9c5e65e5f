#include "falling-blocks/extra_blocks.h"

#include "falling-blocks/board.h"
#include "falling-blocks/hooks.h"
#include "falling-blocks/pieces.h"
#include "falling-blocks/state.h"
#include "host/basic/arith.h"

namespace tumbleon {

namespace {

constexpr int kBombPenalty = 10, kWeightPenalty = 5;
constexpr int kWeightSound = 2, kWaterSound = 3, kBombSound = 5;

int delayPart(int divisor) {
  return host::basic::nearest(static_cast<float>(gGame.delay) / static_cast<float>(divisor));
}

// One occupied cell taken away: its row goes on the removal list when that empties it.
void destroyCell(int x, int y, int penalty) {
  addScore(-penalty);
  cellAt(x, y) = kEmpty;
  if (--gBoard.rowCount[gBoard.rowMap[y]] == 0) listRemoval(y);
}

// The nine cells of the blast that are in the board (row 0 or below, not a wall or the floor).
template <class Action>
void forBlastCells(int bx, int by, Action action) {
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      if (by + dy >= 0 && cellAt(bx + dx, by + dy) < kWall) action(bx + dx, by + dy);
    }
  }
}

bool empty(int x, int y) { return cellAt(x, y) == kEmpty; }

// Water at (x, y) when that cell is empty; whether it went there.
bool waterIfEmpty(int x, int y) {
  if (!empty(x, y)) return false;
  placeWater(x, y);
  return true;
}

}  // namespace

void bombLanding() {
  const int bx = gPiece.OX[1], by = gPiece.OY[1];
  gGame.special = kBlast;
  forBlastCells(bx, by, [](int x, int y) {
    eraseSquare(x, y);
    drawSquare(x, y, 1);
  });
  forBlastCells(bx, by, [](int x, int y) {
    if (cellAt(x, y) >= 1) destroyCell(x, y, kBombPenalty);
  });
  hooks().playSound(kBombSound);
  hooks().waitTicks(delayPart(2));
  forBlastCells(bx, by, [](int x, int y) { eraseSquare(x, y); });
}

void weightLanding() {
  const int n = gPiece.n, y0 = gPiece.OY[1];
  for (int y = y0; y <= gGame.H; ++y) {
    for (int i = 1; i <= n; ++i) {
      const int x = gPiece.OX[i];
      eraseSquare(x, y);
      drawSquare(x, y, gPiece.kind);
      if (y >= 0 && cellAt(x, y) > 0) destroyCell(x, y, kWeightPenalty);
    }
    hooks().waitTicks(delayPart(5));
    for (int i = 1; i <= n; ++i) eraseSquare(gPiece.OX[i], y);
  }
  hooks().playSound(kWeightSound);
  gGame.special = kLandedWeight;
  for (int i = 1; i <= n; ++i) drawSquare(gPiece.OX[i], gGame.H, gPiece.kind);
  hooks().waitTicks(delayPart(5));
  for (int i = 1; i <= n; ++i) eraseSquare(gPiece.OX[i], gGame.H);
}

void waterLanding() {
  gGame.special = kWater;
  const int d = hooks().random() > 0.5f ? 1 : -1;
  hooks().playSound(kWaterSound);
  int x = gPiece.OX[1], y = gPiece.OY[1];
  placeWater(x, y);
  if (empty(x + d, y)) {  // A: beside it in the direction d
    x += d;
    placeWater(x, y);
    if (waterIfEmpty(x, y + 1) || waterIfEmpty(x - 2 * d, y) || waterIfEmpty(x + d, y)) return;
    if (y > 0 && !waterIfEmpty(x - d, y - 1)) (void)waterIfEmpty(x, y - 1);  // may end there
  } else if (empty(x - d, y)) {  // B: beside it on the other side
    x -= d;
    placeWater(x, y);
    if (waterIfEmpty(x, y + 1) || waterIfEmpty(x - d, y)) return;
    if (y > 0 && !waterIfEmpty(x + d, y - 1)) (void)waterIfEmpty(x, y - 1);  // may end there
  } else if (y > 0) {  // C: straight up, when it can
    if (!waterIfEmpty(x, y - 1)) return;
    --y;
    if (waterIfEmpty(x + d, y) || waterIfEmpty(x - d, y)) return;
    if (y > 0) (void)waterIfEmpty(x, y - 1);  // may end there
  }
}

void placeWater(int x, int y) {
  cellAt(x, y) = kWaterCell;
  drawSquare(x, y, kWaterCell);
  int& count = gBoard.rowCount[gBoard.rowMap[y]];
  if (++count == gGame.W) {
    count = 0;
    listRemoval(y);
    if (y >= 1) flashRow(y);
  }
}

}  // namespace tumbleon
