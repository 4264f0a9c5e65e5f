#include "falling-blocks/pace.h"

#include "falling-blocks/board.h"
#include "falling-blocks/hooks.h"
#include "falling-blocks/pieces.h"
#include "falling-blocks/preferences.h"
#include "falling-blocks/state.h"
#include "host/basic/arith.h"

namespace tumbleon {

SizeOdds gSizeOdds;
PieceQueue gQueue;

namespace {

using host::basic::nearest;

constexpr int kPiecesPerStep = 10;
constexpr int kStepsPerLevel = 5;
constexpr int kTopLevel = 9;

float f(int v) { return static_cast<float>(v); }

int multiplierFor(int delay) { return nearest(10.0f - f(delay) / 5.0f); }

// The size of a normal piece for r in [0, 1): the intervals (0, T1], (T1, T2], (T2, T3],
// (T3, T4] and above T4 give mono, di, tri, penta and tetra pieces. An interval that is
// empty gives nothing, also at r = 0, which would otherwise count as "at or below T1" and
// deal a monomino that is not allowed: 0 belongs to the first interval that is not empty.
int normalKind(float r) {
  const SizeOdds& o = gSizeOdds;
  if (r <= o.t1 && o.t1 > 0) return 1;
  if (r <= o.t2 && o.t2 > o.t1) return 2;
  if (r <= o.t3 && o.t3 > o.t2) return randomBelow(2) + kFirstTromino;
  if (r <= o.t4 && o.t4 > o.t3) return randomBelow(18) + kFirstPentomino;
  return randomBelow(7) + kFirstTetromino;
}

// One preview box: its fill, then the piece's squares from their table positions.
void drawPreviewBox(const QueuedPiece& piece, int boxTop) {
  hooks().fillBox(501, boxTop, 619, boxTop + 78, 0);
  const PieceKind& k = gPieceKinds[piece.kind];
  gGame.special = piece.special;
  for (int i = 1; i <= k.count; ++i) {
    // drawSquare(x + 23, y + 6 or 13) with left = 10·PA and top = −10·PB.
    const int x = nearest(10.0f * f(k.pa)) + kCell * (k.x[i] + 22);
    const int y = nearest(-10.0f * f(k.pb)) + kCell * k.y[i] + boxTop + 19;
    hooks().putTile(x, y, tileFor(piece.kind));
  }
}

}  // namespace

void computeSizeOdds() {
  const PreferenceValues& p = gPreferences.inForce;
  int w = p[1] + p[2] + 2 * p[3] + 7 * p[4] + 10 * p[5];
  if (w == 0) w = 1;
  const float weight = f(w);
  gSizeOdds.t1 = f(p[1]) / weight;
  gSizeOdds.t2 = gSizeOdds.t1 + f(p[2]) / weight;
  gSizeOdds.t3 = gSizeOdds.t2 + f(2 * p[3]) / weight;
  gSizeOdds.t4 = gSizeOdds.t3 + f(10 * p[5]) / weight;
}

QueuedPiece drawPiece() {
  const float specialRate = 0.1f + 0.1f * f(pref(kPrefMoreSpecials));
  for (;;) {
    if (hooks().random() < specialRate) {
      const int s = randomBelow(3) + 1;
      if (pref(kPrefBomb - 1 + s) == 0) continue;
      return {s == kWeight ? randomBelow(3) + 1 : 1, s};
    }
    return {normalKind(hooks().random()), kNormal};
  }
}

void takeNextPiece() {
  gQueue.current = gQueue.next;
  gQueue.next = gQueue.afterNext;
  gQueue.afterNext = drawPiece();
  gPiece.kind = gQueue.current.kind;
  gGame.special = gQueue.current.special;
}

void drawPreview() {
  const int shown = pref(kPrefShowNext);
  if (shown == 0) return;
  const int special = gGame.special;
  drawPreviewBox(gQueue.next, 81);
  if (shown == 2) drawPreviewBox(gQueue.afterNext, 221);
  gGame.special = special;
}

void startPace(int speed) {
  gGame.delay = 40 - 10 * speed;
  gGame.multiplier = multiplierFor(gGame.delay);
  gGame.level = 2 * speed + 1;
  gGame.pieceCounter = 0;
  gGame.paceSteps = 0;
}

void paceStep() {
  if (++gGame.pieceCounter > kPiecesPerStep) {
    gGame.pieceCounter = 0;
    --gGame.delay;
    if (++gGame.paceSteps == kStepsPerLevel) {
      gGame.paceSteps = 0;
      if (++gGame.level > kTopLevel)
        gGame.level = kTopLevel;
      else
        hooks().startLevelAnimation();
    }
  }
  if (gGame.delay < 0) gGame.delay = 0;
  gGame.multiplier = multiplierFor(gGame.delay);
}

void startRowInterval(float now) {
  gGame.t0 = now;
  gGame.t1 = now + f(gGame.delay) / 60.0f;
}

bool insideRowInterval(float now) { return gGame.t0 <= now && now < gGame.t1; }

}  // namespace tumbleon
