/*
 * Deals one game's tiles by counting gDealCounter down through kDealTable.
 */
#include "word-tiles/board.h"

namespace crossmere {

Board gBoard{};
std::int16_t gDealCounter = kCellCount;

void clearBoard() { gBoard.fill(0); }

void newDeal() {
  gDealCounter = kCellCount;
  clearBoard();
}

std::uint8_t nextTile() {
  if (gDealCounter < 0) return kNoTile;
  --gDealCounter;
  // The + 1 undoes the decrement: the first call reads position 25, 'A', and leaves 24.
  return static_cast<std::uint8_t>(kDealTable[static_cast<std::size_t>(gDealCounter + 1)]);
}

std::uint8_t peekTile() {
  if (gDealCounter < 0) return kNoTile;
  return static_cast<std::uint8_t>(kDealTable[static_cast<std::size_t>(gDealCounter)]);
}

}  // namespace crossmere
