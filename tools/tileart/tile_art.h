// crossmere's pictures, drawn here from simple shapes and the PC's 8x8 ROM font in the
// game's colours (the VGA's default 16-colour palette, which the game keeps): the decoded
// contents of cmpd.dat, in the order and layout of word-tiles/graphics_file.h. The same
// bytes on every run, so the data file is built reproducibly and tests can compare with it.
#pragma once

#include <cstdint>
#include <vector>

namespace crossmere::art {

// A picture as colour numbers 0 to 15, one byte a pixel, rows from the top.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> colours;  // width * height
};

// The row-interleaved planar form: per row, the row's width / 8 bytes of plane 0, then of
// planes 1, 2 and 3 (bit p of a colour in plane p), the leftmost pixel in bit 7. The width
// is a multiple of 8.
std::vector<std::uint8_t> toPlanar(const Pixels& picture);

Pixels letterTile(char letter, bool highlighted);
Pixels cursorPixels();  // colour 0 where the mask leaves the screen
Pixels boardPixels();

// The 42,272 decoded bytes of cmpd.dat: 26 tiles, 26 highlighted tiles, the cursor, its mask
// (a set bit where the cursor has a pixel of its own) and the board.
std::vector<std::uint8_t> graphicsImage();

}  // namespace crossmere::art
