// The twelve 20 by 20 tile images every square is drawn with, in the run time's stored-image
// layout (host/basic/display.h: width, height, then per row four bit planes of 3 bytes).
// Tiles 0..6 are the bevelled squares of the seven piece colours, 7 the bomb, 8 the blast,
// 9 the weight, 10 the landed weight and 11 the water balloon.
#pragma once

#include <cstdint>
#include <span>

namespace tumbleon {

inline constexpr int kTiles = 12;
inline constexpr int kTileWords = 122;

// The image of tile 0..11; std::out_of_range for any other number. Built once, kept for the
// program's run.
[[nodiscard]] std::span<const std::int16_t> tileImage(int tile);
// The palette colour of pixel (u, v), both 0..19, of a tile: what the image holds.
[[nodiscard]] int tilePixel(int tile, int u, int v);

}  // namespace tumbleon
