// crossmere's board and its deal: the 5 by 5 cells the player fills and the fixed order in
// which the 25 tiles come. One game at a time, so the state is global, as the game's other
// modules expect it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace crossmere {

inline constexpr int kBoardSide = 5;
inline constexpr int kCellCount = kBoardSide * kBoardSide;

// Cell index row * 5 + column, rows from the top, columns from the left; 0 is an empty cell,
// else the capital letter of its tile.
using Board = std::array<std::uint8_t, kCellCount>;
extern Board gBoard;

// The deal, dealt from the end: position 25 first, position 0 ('R') only ever previewed.
// Every game deals the same tiles; it is game data and must not change.
inline constexpr std::string_view kDealTable = "RROTEBRJILKIABETSOIROFXADA";
static_assert(kDealTable.size() == kCellCount + 1);

// What nextTile and peekTile give once the deal is used up.
inline constexpr std::uint8_t kNoTile = 0xFF;

// 25 after newDeal, one less after each tile; below 0 the deal is used up.
extern std::int16_t gDealCounter;

void clearBoard();
// A new game's deal: the counter back to 25 and an empty board.
void newDeal();
// The next tile of the deal (kNoTile when none is left).
std::uint8_t nextTile();
// The tile the next nextTile gives (the preview); kNoTile when none is left.
std::uint8_t peekTile();

}  // namespace crossmere
