/*
 * Turns the built-in table into gPieceKinds and computes where the falling piece would stand after
 * each move, turn or flip. The trials read the committed half of gPiece and write the trial half,
 * so a refused trial needs no undoing: the next one overwrites it. readPieceTable has to run
 * before the first spawnPiece, and commitPiece after a spawn, before any trial, or the trial would
 * start from the previous piece's position.
 */
#include "falling-blocks/pieces.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "falling-blocks/board.h"
#include "host/basic/arith.h"

namespace tumbleon {

// Every count is 0 until readPieceTable has run, so a piece spawned earlier would have no squares.
std::array<PieceKind, kKinds + 1> gPieceKinds;
FallingPiece gPiece;

namespace {

using host::basic::nearest;

// One line a kind, in kind order: n, the reference square and the n squares as x, y pairs,
// then PA, PB.
constexpr std::string_view kPieceTable[kKinds] = {
    "1,5,1,5,1,1,1",
    "2,5,1,5,1,6,1,0,1",
    "3,5,1,4,1,5,1,6,1,1,1",
    "3,5,1,5,0,5,1,6,1,0,0",
    "4,5,1,4,1,5,1,6,1,7,1,0,1",
    "4,5,1,4,1,5,1,6,1,6,0,1,0",
    "4,5,1,4,0,4,1,5,1,6,1,1,0",
    "4,5,1,4,1,5,1,6,1,5,0,1,0",
    "4,5,1,4,0,5,0,5,1,6,1,1,0",
    "4,5,1,4,1,5,1,5,0,6,0,1,0",
    "4,5,1,5,1,6,1,6,0,5,0,0,0",
    "5,5,1,3,1,4,1,5,1,6,1,7,1,1,1",
    "5,6,1,4,1,5,1,6,1,7,1,7,0,0,0",
    "5,5,1,4,0,4,1,5,1,6,1,7,1,0,0",
    "5,6,1,4,1,5,1,6,1,7,1,6,0,0,0",
    "5,5,1,4,1,5,1,6,1,7,1,5,0,0,0",
    "5,5,1,4,1,5,1,6,1,6,0,5,0,1,0",
    "5,5,1,6,1,5,1,4,1,4,0,5,0,1,0",
    "5,6,1,4,1,5,1,6,1,6,0,7,0,0,0",
    "5,5,1,4,0,5,0,5,1,6,1,7,1,0,0",
    "5,5,1,4,0,4,1,5,1,6,1,6,0,1,0",
    "5,5,0,4,-1,4,0,5,0,5,1,6,1,1,-1",
    "5,5,0,4,-1,4,0,4,1,5,1,6,1,1,-1",
    "5,5,0,5,-1,5,0,4,1,5,1,6,1,1,-1",
    "5,5,0,4,-1,4,0,5,0,6,0,6,1,1,-1",
    "5,5,0,6,-1,6,0,5,0,4,0,4,1,1,-1",
    "5,5,0,5,-1,4,0,5,0,6,0,6,1,1,-1",
    "5,5,0,5,-1,6,0,5,0,4,0,4,1,1,-1",
    "5,5,0,5,-1,4,0,5,0,6,0,5,1,1,-1",
};

// An empty field between commas throws, but a single comma at the end of a line adds nothing,
// because the loop stops on the empty rest.
std::vector<int> integers(std::string_view line) {
  std::vector<int> out;
  while (!line.empty()) {
    const std::size_t comma = line.find(',');
    const std::string_view field = line.substr(0, comma);
    int value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // Checking the end as well rejects a field such as "5x", of which from_chars would accept the
    // 5.
    if (error != std::errc{} || end != field.data() + field.size())
      throw std::logic_error("the built-in piece table holds a field that is no integer");
    out.push_back(value);
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  return out;
}

// The trial centre and axis start from the committed ones.
void trialAxesFromCommitted() {
  gPiece.CX = gPiece.OCX;
  gPiece.CY = gPiece.OCY;
  gPiece.FX = gPiece.OFX;
  gPiece.FY = gPiece.OFY;
}

float f(int v) { return static_cast<float>(v); }

}  // namespace

void readPieceTable() {
  for (int kind = 1; kind <= kKinds; ++kind) {
    const std::vector<int> v = integers(kPieceTable[kind - 1]);
    const int n = v.empty() ? 0 : v[0];
    // The count is checked before it sizes anything: one square needs 7 numbers, five need 15.
    // This keeps the reads below inside v and the writes inside the arrays of PieceKind.
    if (n < 1 || n > kMaxSquares || v.size() != static_cast<std::size_t>(1 + 2 * (n + 1) + 2))
      throw std::logic_error("the built-in piece table has a line of the wrong length");
    PieceKind& k = gPieceKinds[kind];
    k.count = n;
    k.refX = v[1];
    k.refY = v[2];
    for (int i = 1; i <= n; ++i) {
      // In "2,5,1,5,1,6,1,0,1" the reference square is (5, 1), the squares are (5, 1) and (6, 1),
      // and the parities are v[7] = 0 and v[8] = 1.
      k.x[i] = v[1 + 2 * i];
      k.y[i] = v[2 + 2 * i];
    }
    k.pa = v[3 + 2 * n];
    k.pb = v[4 + 2 * n];
  }
}

void spawnPiece(int kind, int offset) {
  const PieceKind& k = gPieceKinds[kind];
  gPiece.kind = kind;
  gPiece.n = k.count;
  for (int i = 1; i <= k.count; ++i) {
    gPiece.X[i] = k.x[i] + offset;
    gPiece.Y[i] = k.y[i];
  }
  gPiece.FX = 5.5f - f(k.pa) / 2.0f + f(offset);
  gPiece.FY = 0.5f + f(k.pb) / 2.0f;
  const float sum = gPiece.FX + gPiece.FY;
  // A quarter turn about the axis point lands on whole squares only if the sum of its coordinates
  // is whole. Kind 11 has (5.5, 0.5), sum 6, and turns about that point; kind 2 has (5.5, 1), sum
  // 6.5, and turns about its reference square.
  if (sum == std::floor(sum)) {
    gPiece.CX = gPiece.FX;
    gPiece.CY = gPiece.FY;
  } else {
    gPiece.CX = f(k.refX + offset);
    gPiece.CY = f(k.refY);
  }
}

void commitPiece() {
  // Entries above n keep what a larger earlier piece left there, so loops over the cells must stop
  // at n.
  for (int i = 1; i <= gPiece.n; ++i) {
    gPiece.OX[i] = gPiece.X[i];
    gPiece.OY[i] = gPiece.Y[i];
  }
  gPiece.OCX = gPiece.CX;
  gPiece.OCY = gPiece.CY;
  gPiece.OFX = gPiece.FX;
  gPiece.OFY = gPiece.FY;
}

// The shift counts from the committed position, so repeated calls do not add up; trialSlide relies
// on this.
void trialMove(int dx, int dy) {
  for (int i = 1; i <= gPiece.n; ++i) {
    gPiece.X[i] = gPiece.OX[i] + dx;
    gPiece.Y[i] = gPiece.OY[i] + dy;
  }
  gPiece.CX = gPiece.OCX + f(dx);
  gPiece.CY = gPiece.OCY + f(dy);
  gPiece.FX = gPiece.OFX + f(dx);
  gPiece.FY = gPiece.OFY + f(dy);
}

// Rows grow downwards, so about the centre (5, 1) the square (6, 1) goes up to (5, 0). The centre
// stays, but the flip axis turns with the piece: (5.5, 1) becomes (5, 0.5).
void trialRotateCounterClockwise() {
  trialAxesFromCommitted();
  const float cx = gPiece.OCX, cy = gPiece.OCY;
  for (int i = 1; i <= gPiece.n; ++i) {
    gPiece.X[i] = nearest(cx + (f(gPiece.OY[i]) - cy));
    gPiece.Y[i] = nearest(cy - (f(gPiece.OX[i]) - cx));
  }
  gPiece.FX = cx + (gPiece.OFY - cy);
  gPiece.FY = cy - (gPiece.OFX - cx);
}

// The same turn with the signs reversed: about (5, 1) the square (6, 1) goes down to (5, 2).
void trialRotateClockwise() {
  trialAxesFromCommitted();
  const float cx = gPiece.OCX, cy = gPiece.OCY;
  for (int i = 1; i <= gPiece.n; ++i) {
    gPiece.X[i] = nearest(cx - (f(gPiece.OY[i]) - cy));
    gPiece.Y[i] = nearest(cy + (f(gPiece.OX[i]) - cx));
  }
  gPiece.FX = cx - (gPiece.OFY - cy);
  gPiece.FY = cy + (gPiece.OFX - cx);
}

// With the axis at 5.5, column 4 goes to column 7. The rotation centre is mirrored too, from 5 to
// 6 for example, so that later turns use the same square of the piece.
void trialFlipHorizontally() {
  trialAxesFromCommitted();
  for (int i = 1; i <= gPiece.n; ++i) {
    gPiece.X[i] = nearest(2.0f * gPiece.OFX - f(gPiece.OX[i]));
    gPiece.Y[i] = gPiece.OY[i];
  }
  gPiece.CX = 2.0f * gPiece.OFX - gPiece.OCX;
}

// With the axis at row 1, row 0 goes to row 2; FY itself does not change.
void trialFlipVertically() {
  trialAxesFromCommitted();
  for (int i = 1; i <= gPiece.n; ++i) {
    gPiece.X[i] = gPiece.OX[i];
    gPiece.Y[i] = nearest(2.0f * gPiece.OFY - f(gPiece.OY[i]));
  }
  gPiece.CY = 2.0f * gPiece.OFY - gPiece.OCY;
}

// The slide stops at the first obstacle and never jumps past it. d must not be 0, since a piece
// that fits would then keep the loop going.
void trialSlide(int d) {
  int columns = d;
  trialMove(columns, 0);
  // The container is at most 12 columns wide, so the walls end this within 13 steps.
  while (pieceFits()) {
    columns += d;
    trialMove(columns, 0);
  }
  // Steps back from the shift that failed: if -1 and -2 fit and -3 does not, the trial ends at -2.
  // If the first step fails, the shift is 0.
  trialMove(columns - d, 0);
}

bool tryTrial() {
  if (!pieceFits()) return false;
  // Only the centre and axis are copied below; the committed cells are left to redrawPiece.
  redrawPiece();
  gPiece.OCX = gPiece.CX;
  gPiece.OCY = gPiece.CY;
  gPiece.OFX = gPiece.FX;
  gPiece.OFY = gPiece.FY;
  return true;
}

}  // namespace tumbleon
