/*
 * Holds the one shared Game object and the small updates that keep its geometry consistent and its
 * counts capped.
 */
#include "falling-blocks/state.h"

#include <algorithm>

#include "falling-blocks/hooks.h"
#include "host/basic/arith.h"

namespace tumbleon {

Game gGame;

// Size 2 gives 12 by 22 cells, so left = 320 - 120 = 200 and top = 240 - 220 = 20.
void setContainerSize(int size) {
  gGame.sizeSetting = size;
  gGame.W = 2 * size + 8;
  gGame.H = 2 * size + 18;
  gGame.spawnOffset = size - 1;
  gGame.left = host::basic::nearest(320.0f - static_cast<float>(kCell * gGame.W) / 2.0f);
  gGame.top = host::basic::nearest(240.0f - static_cast<float>(kCell * gGame.H) / 2.0f);
}

void addScore(int delta) { gGame.score = std::min(gGame.score + delta, kMaxCount); }

void clampScoreAtZero() { gGame.score = std::max(gGame.score, 0); }

void countDealt(int index) {
  for (int i : {index, 0}) gGame.statistics[i] = std::min(gGame.statistics[i] + 1, kMaxCount);
}

// The cap at n - 1 catches a float product that rounds up to n.
int randomBelow(int n) {
  return std::min(host::basic::floorToInt(hooks().random() * static_cast<float>(n)), n - 1);
}

}  // namespace tumbleon
