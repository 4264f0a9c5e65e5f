// The 29 piece kinds of tumbleon and the geometry of the falling piece: how a piece enters
// the container and how it moves, slides, turns and flips. Columns count from 1 next to the
// left wall; rows from 1 at the top of the visible container, growing downwards (rows 0 and
// −1, and −2 during moves, lie above it). Centres and axes are singles, so half-squares are
// exact, and every turn or flip lands on whole squares.
#pragma once

#include <array>

namespace tumbleon {

inline constexpr int kKinds = 29;
inline constexpr int kMaxSquares = 5;

// Kind groups: 1 mono, 2 di, 3–4 tri, 5–11 tetra, 12–29 penta.
inline constexpr int kFirstTromino = 3, kFirstTetromino = 5, kFirstPentomino = 12;

// One kind, as the built-in table gives it: squares at entry in the coordinates of a
// 10-column container (x 3..7, y −1..1), the reference square and the flip axis parities.
struct PieceKind {
  int count = 0;           // n, 1..5
  int refX = 0, refY = 0;  // the rotation centre when the axis point cannot serve
  std::array<int, kMaxSquares + 1> x{}, y{};  // squares 1..n
  int pa = 0, pb = 0;                         // FX = 5.5 − PA/2, FY = 0.5 + PB/2
};

// Indexed by kind 1..29 (0 unused). Filled by readPieceTable.
extern std::array<PieceKind, kKinds + 1> gPieceKinds;

// Fills gPieceKinds from the built-in table text. Throws std::logic_error when the text is
// not 29 lines of n, n + 1 pairs and two parities (it is built in: that is a build fault).
void readPieceTable();

// The falling piece: trial cells X, Y (a move being tried) and committed cells OX, OY (where
// it stands and is drawn), 1..n; a trial and a committed rotation centre and flip axis.
struct FallingPiece {
  int kind = 0;
  int n = 0;
  std::array<int, kMaxSquares + 1> X{}, Y{}, OX{}, OY{};
  float CX = 0, CY = 0, FX = 0, FY = 0;      // trial
  float OCX = 0, OCY = 0, OFX = 0, OFY = 0;  // committed
};

extern FallingPiece gPiece;

// Spawn: n, the trial cells, the flip axis and the rotation centre of the kind, shifted by
// the spawn offset (size − 1). The committed state is the caller's (commitPiece).
void spawnPiece(int kind, int offset);
// The committed cells, centre and axis take the trial ones (after a spawn that fits).
void commitPiece();

// The trials: each computes the trial cells, centre and axis from the committed ones and
// changes nothing committed. The fall is trialMove(0, 1).
void trialMove(int dx, int dy);
void trialRotateCounterClockwise();
void trialRotateClockwise();
void trialFlipHorizontally();
void trialFlipVertically();
// The committed position shifted by d (−1 or +1) as many columns as the piece fits at every
// step (possibly none). Needs the board (pieceFits).
void trialSlide(int d);

// A trial made by one of the above: when the piece fits, it is drawn (redrawPiece) and the
// trial is committed; true then. A trial that does not fit changes nothing and gives false.
[[nodiscard]] bool tryTrial();

}  // namespace tumbleon
