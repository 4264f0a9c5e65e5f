// The module-level state of tumbleon's game that several parts of the model share: the
// container's size and place on the screen, the special state of the falling block, the
// pace, the score and the statistics. Integers keep the 16-bit ranges of the game; the reals
// are single precision. Everything lives for the program's run; a new game sets it afresh.
#pragma once

#include <array>

namespace tumbleon {

// The side of one square in pixels.
inline constexpr int kCell = 20;
// The largest value that the score, the counters, the hall of fame and the file hold.
inline constexpr int kMaxCount = 32767;

// The special state: what the falling block is, or what a landed special is doing.
enum Special : int {
  kNormal = 0,
  kBomb = 1,
  kWeight = 2,
  kBalloon = 3,
  kBlast = 4,
  kLandedWeight = 5,
  kWater = 6,
};

struct Game {
  int sizeSetting = 1;       // preference 13: 0 small, 1 medium, 2 large
  int W = 10, H = 20;        // container columns and rows
  int spawnOffset = 0;       // size − 1, added to the x of every piece-table square
  int left = 220, top = 40;  // the pixel of the container's first cell
  int special = kNormal;

  // The pace (pace.h).
  int delay = 30;  // the row interval in sixtieths of a second, never below 0
  int multiplier = 4;
  int level = 3;         // 1..9
  int pieceCounter = 0;  // 0..10: pieces since the last pace step
  int paceSteps = 0;     // 0..4: pace steps since the last level rise
  float t0 = 0, t1 = 0;  // the row interval, seconds since midnight

  int score = 0;  // 0..32767 between landings; below 0 only inside one
  // Pieces dealt: 0 in all, 1..29 by kind, 30 bombs, 31 weights, 32 water balloons.
  std::array<int, 33> statistics{};
};

extern Game gGame;

// W, H, the spawn offset, left and top for a container size 0..2.
void setContainerSize(int size);

// Adds to the score, which stays at or below 32767 (the five places of the score field and
// the hall of fame hold no more). The lower end is the landing's business (clampScoreAtZero).
void addScore(int delta);
// The end of every landing: a score below 0 becomes 0.
void clampScoreAtZero();
// One more piece dealt of the statistics index (special + 29 for a special, else the kind),
// and one more in all; both stay at 32767 once there.
void countDealt(int index);

}  // namespace tumbleon
