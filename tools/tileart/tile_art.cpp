/*
 * Draws the letter tiles, the cursor and the board with one colour a byte, converts each to planar
 * bytes and joins them into one image. The order is fixed: A to Z plain, A to Z highlighted, the
 * cursor, its mask, the board. Nothing marks where a part begins, so a change of order or size
 * moves all that follows.
 */
#include "tools/tileart/tile_art.h"

#include <cstdlib>

#include "host/fonts/fonts.h"
#include "word-tiles/graphics_file.h"

namespace crossmere::art {

namespace {

// The default palette's numbers.
constexpr std::uint8_t kBlack = 0, kBlue = 1, kRed = 4, kLightGrey = 7, kDarkGrey = 8,
                       kLightRed = 12, kYellow = 14, kWhite = 15;

Pixels blank(int width, int height, std::uint8_t colour) {
  return {width, height,
          std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), colour)};
}

// No clipping: callers must stay inside the picture, as an x past the right edge would land in the
// next row.
void put(Pixels& p, int x, int y, std::uint8_t colour) {
  p.colours[static_cast<std::size_t>(y * p.width + x)] = colour;
}

// A bevel `thickness` pixels deep around the rectangle: light on the top and left edges,
// dark on the bottom and right, as the game's raised window frames are lit.
void bevel(Pixels& p, int x0, int y0, int size, int thickness, std::uint8_t light,
           std::uint8_t dark) {
  // Each round draws a square one pixel further in: size 10 gives 0 to 9, then 1 to 8. The last k
  // writes light over the dark already put at the top right and bottom left corners, so both end
  // up light.
  for (int t = 0; t < thickness; ++t) {
    const int lo = t, hi = size - 1 - t;
    for (int k = lo; k <= hi; ++k) {
      put(p, x0 + k, y0 + lo, light);
      put(p, x0 + lo, y0 + k, light);
      put(p, x0 + k, y0 + hi, dark);
      put(p, x0 + hi, y0 + k, dark);
    }
  }
}

}  // namespace

// Each row is stored as four plane strips, lowest colour bit first. The width must be a multiple
// of 8, since the division drops any pixels left over.
std::vector<std::uint8_t> toPlanar(const Pixels& picture) {
  const int bytesWide = picture.width / 8;
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(bytesWide * picture.height * 4));
  for (int y = 0; y < picture.height; ++y)
    for (int plane = 0; plane < 4; ++plane)
      for (int b = 0; b < bytesWide; ++b) {
        std::uint8_t byte = 0;
        for (int k = 0; k < 8; ++k) {
          const std::uint8_t colour =
              picture.colours[static_cast<std::size_t>(y * picture.width + b * 8 + k)];
          // The leftmost pixel takes the highest bit. Colour 12 (binary 1100) sets its bit in
          // planes 2 and 3 only.
          if ((colour >> plane) & 1) byte = static_cast<std::uint8_t>(byte | (0x80 >> k));
        }
        out.push_back(byte);
      }
  return out;
}

Pixels letterTile(char letter, bool highlighted) {
  Pixels tile = blank(kTilePixels, kTilePixels, highlighted ? kYellow : kLightGrey);
  bevel(tile, 0, 0, kTilePixels, 2, kWhite, kDarkGrey);
  // The 8x8 glyph doubled to 16 by 16, centred, with a one-pixel shadow down and right.
  const std::uint8_t* glyph = host::romFont(8) + static_cast<unsigned char>(letter) * 8;
  const std::uint8_t ink = highlighted ? kRed : kBlue;
  constexpr int kAt = (kTilePixels - 16) / 2;
  // The shadow goes first so that the ink covers it where they overlap. Halving x and y makes each
  // font pixel a 2 x 2 block.
  for (int pass = 0; pass < 2; ++pass) {
    const int shift = pass == 0 ? 1 : 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        if (glyph[y / 2] & (0x80 >> (x / 2)))
          put(tile, kAt + x + shift, kAt + y + shift, pass == 0 ? kDarkGrey : ink);
  }
  return tile;
}

Pixels cursorPixels() {
  // Four corner brackets, 2 pixels thick and 6 long: they frame the middle of a cell
  // without hiding its letter.
  Pixels cursor = blank(kCursorPixels, kCursorPixels, kBlack);
  constexpr int kLong = 6, kThick = 2, kLast = kCursorPixels - 1;
  for (int a = 0; a < kLong; ++a)
    for (int t = 0; t < kThick; ++t)
      for (const auto& [cx, cy] : {std::pair{0, 0}, {kLast, 0}, {0, kLast}, {kLast, kLast}}) {
        // The steps point inward from each corner: at the top right dx is -1 and dy is 1, so the
        // arms run left and down.
        const int dx = cx == 0 ? 1 : -1, dy = cy == 0 ? 1 : -1;
        put(cursor, cx + dx * a, cy + dy * t, kLightRed);
        put(cursor, cx + dx * t, cy + dy * a, kLightRed);
      }
  return cursor;
}

Pixels boardPixels() {
  Pixels board = blank(kBoardPixels, kBoardPixels, kLightGrey);
  bevel(board, 0, 0, kBoardPixels, 3, kWhite, kDarkGrey);
  // Empty cells are black wells, their edges lit from the other side.
  for (int row = 0; row < 5; ++row)
    for (int column = 0; column < 5; ++column) {
      const int x0 = kBoardCellInset + column * kTilePixels;
      const int y0 = kBoardCellInset + row * kTilePixels;
      for (int y = 0; y < kTilePixels; ++y)
        for (int x = 0; x < kTilePixels; ++x) put(board, x0 + x, y0 + y, kBlack);
      // Light and dark are swapped against the outer frame, which makes the cell look sunken. It
      // comes after the black fill, which would otherwise cover it.
      bevel(board, x0, y0, kTilePixels, 1, kDarkGrey, kWhite);
    }
  return board;
}

std::vector<std::uint8_t> graphicsImage() {
  std::vector<std::uint8_t> image;
  const auto append = [&image](const std::vector<std::uint8_t>& bytes) {
    image.insert(image.end(), bytes.begin(), bytes.end());
  };
  for (int highlighted = 0; highlighted < 2; ++highlighted)
    for (char letter = 'A'; letter <= 'Z'; ++letter)
      append(toPlanar(letterTile(letter, highlighted != 0)));
  const Pixels cursor = cursorPixels();
  append(toPlanar(cursor));
  // One bit a pixel, set where the cursor is not black, so a black part of the cursor would not be
  // in the mask. Pixel x = 10 is bit 0x20 of byte 1 in its row.
  std::vector<std::uint8_t> mask(kCursorMaskBytes, 0);
  for (int y = 0; y < kCursorPixels; ++y)
    for (int x = 0; x < kCursorPixels; ++x)
      if (cursor.colours[static_cast<std::size_t>(y * kCursorPixels + x)] != kBlack)
        mask[static_cast<std::size_t>(y * kCursorBytesWide + x / 8)] |=
            static_cast<std::uint8_t>(0x80 >> (x % 8));
  append(mask);
  append(toPlanar(boardPixels()));
  return image;
}

}  // namespace crossmere::art
