// Which piece comes next, the two-deep queue of coming pieces and their preview boxes, and
// the pace of the game: the row interval, the score multiplier and the level. Random numbers
// come from the current GameHooks, one fresh number for every draw named below.
#pragma once

namespace tumbleon {

// The four cumulative thresholds of the piece sizes, from preferences 1..5 in force.
struct SizeOdds {
  float t1 = 0, t2 = 0, t3 = 0, t4 = 0;
};
extern SizeOdds gSizeOdds;

struct QueuedPiece {
  int kind = 0;
  int special = 0;  // 0 normal, 1 bomb, 2 weight, 3 water balloon
};
struct PieceQueue {
  QueuedPiece current, next, afterNext;
};
extern PieceQueue gQueue;

// Sizes come with 1, 1, 2, 7 and 10 parts when allowed; with none allowed, all tetrominoes.
void computeSizeOdds();
// One draw: a special block (when the special test succeeds and that special is allowed;
// a special that is not allowed starts the draw again), else a piece by the size odds.
[[nodiscard]] QueuedPiece drawPiece();
// current ← next, next ← after-next, after-next ← a new draw; gPiece.kind and the special
// state of gGame take the current piece.
void takeNextPiece();
// The coming pieces in the preview boxes, as preference 16 (show next: 0, 1 or 2) says.
void drawPreview();

// The pace at the start of a game for preference 14 (0 slow, 1 normal, 2 fast).
void startPace(int speed);
// Before every piece: every 11th piece the delay drops by one, every fifth such step the
// level rises (up to 9, starting its figure).
void paceStep();
// Starts the row interval at now (seconds since midnight): [now, now + delay/60).
void startRowInterval(float now);
// Whether now is still inside the row interval; a clock past midnight is not.
[[nodiscard]] bool insideRowInterval(float now);

}  // namespace tumbleon
