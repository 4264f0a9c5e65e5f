#pragma once
// tumbleon's built-in pictures: the twelve tiles every square is drawn with and the block
// letters of the title screen. Tiles 0..6 are bevelled squares drawn by rule; tiles 7..11
// (bomb, blast, weight, landed weight, water balloon) and the letters are authored under
// assets/tumbleon/ and built in, so nothing is read from a file.
//
// A tile is a stored image of the run time (host/basic/display.h, GET and PUT): a width
// word (20), a height word (20), then for each row four bit planes of 3 bytes, plane 0
// first, the leftmost pixel in the high bit, the last 4 bits of each plane row padding, the
// bytes in pairs through the words, low byte first: 122 words a tile.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "host/basic/display.h"

namespace tumbleon {

inline constexpr int kTileCount = 12;
inline constexpr int kTileSize = 20;    // pixels a side
inline constexpr int kTileWords = 122;  // 2 + 20 rows x 4 planes x 3 bytes / 2

// The tiles' pictures: 0..6 bevelled in colours t + 1 (dark) and t + 9 (light), 7 bomb,
// 8 blast, 9 weight, 10 landed weight, 11 water balloon.
enum Tile {
  kBombTile = 7,
  kBlastTile = 8,
  kWeightTile = 9,
  kLandedWeightTile = 10,
  kWaterBalloonTile = 11
};

// The colour of pixel (u, v), both 0..19, of tile 0..6: light when 3 <= u, v <= 16 and
// u + v is odd, or outside that inner field when u + v <= 18; dark otherwise.
int bevelledTileColour(int tile, int u, int v);

// The stored image of a tile, 0..11 (std::out_of_range otherwise); made once, on first use.
std::span<const std::int16_t, kTileWords> tileImage(int tile);

// PUT of the tile with its top-left corner at pixel (x, y), replacing what is there or
// combined with it by exclusive or (the title's pinwheel).
void drawTile(int tile, int x, int y,
              host::basic::Display::PutMode mode = host::basic::Display::PutMode::kReplace);

// The title's block letters: cells (x 1..31, y 1..5) of a grid of 31 by 5, letter i (1..8)
// in the columns 4i - 3 .. 4i - 1, each letter in one colour, in letter order.
struct TitleLetter {
  int colour = 0;
  struct Cell {
    int x, y;
  };
  std::vector<Cell> cells;
};
const std::array<TitleLetter, 8>& titleLetters();

}  // namespace tumbleon
