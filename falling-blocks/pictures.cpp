/*
 * Builds the twelve tile images and the eight title letters in memory and puts tiles on the run
 * time's display. Tile pixels come from a colour rule or from decoded runs, and both kinds pass
 * through one packer into the stored-image words that putImage takes. The tile table and the
 * letters are function-local statics: the first call builds them, later calls return the same
 * objects.
 */
#include "falling-blocks/pictures.h"

#include <cstddef>
#include <stdexcept>

#include "blast_tile.h"
#include "bomb_tile.h"
#include "host/basic/runtime.h"
#include "host/kit/pixel_runs.h"
#include "landed_weight_tile.h"
#include "title_letters.h"
#include "water_balloon_tile.h"
#include "weight_tile.h"

namespace tumbleon {

namespace {

using Image = std::array<std::int16_t, kTileWords>;

// An authored picture's pixels, top row first. The runs come from the build's own encoder,
// so a picture that does not fill its size is a broken build, not a user's file.
template <int Width, int Height, std::size_t Bytes>
std::array<std::uint8_t, Width * Height> decoded(const std::array<std::uint8_t, Bytes>& runs,
                                                 std::size_t runCount) {
  std::array<std::uint8_t, Width * Height> pixels{};
  const host::PixelRunsResult result = host::forEachPixelRun(
      runs, runCount, Width, Height, [&](int x, int row, int length, std::uint8_t colour) {
        // Run rows count from the bottom, the array from the top: in a picture 20 high, row 0
        // lands in array row 19.
        for (int i = 0; i < length; ++i) pixels[(Height - 1 - row) * Width + x + i] = colour;
      });
  // Thrown while a static table is being initialised, this leaves the table unbuilt, and the next
  // call tries again.
  if (result != host::PixelRunsResult::kWhole)
    throw std::logic_error("tumbleon: a built-in picture does not fit its size");
  return pixels;
}

Image packed(const std::array<std::uint8_t, kTileSize * kTileSize>& pixels) {
  constexpr int kRowBytes = (kTileSize + 7) / 8;
  std::array<std::uint8_t, 2 * (kTileWords - 2)> bytes{};
  std::size_t at = 0;
  for (int v = 0; v < kTileSize; ++v)
    for (int plane = 0; plane < 4; ++plane)
      for (int b = 0; b < kRowBytes; ++b, ++at)
        for (int bit = 0; bit < 8; ++bit) {
          // Three bytes hold 24 bits for 20 pixels, so u runs to 23. The test on u keeps the
          // padding bits 0 and stops a row from reading into the next one.
          const int u = 8 * b + bit;
          // Colour 9 is binary 1001, so such a pixel sets its bit in planes 0 and 3. At u = 10
          // that is byte 1 of the plane row, mask 0x20.
          if (u < kTileSize && (pixels[v * kTileSize + u] >> plane & 1) != 0)
            bytes[at] = static_cast<std::uint8_t>(bytes[at] | 0x80u >> bit);
        }
  Image image{};
  image[0] = kTileSize;
  image[1] = kTileSize;
  // Bytes 0x12, 0x34 become the word 0x3412. Words from 0x8000 up turn negative in the signed type
  // but keep their bits.
  for (std::size_t w = 0; w < bytes.size() / 2; ++w)
    image[2 + w] = static_cast<std::int16_t>(bytes[2 * w] | bytes[2 * w + 1] << 8);
  return image;
}

const std::array<Image, kTileCount>& tiles() {
  static const std::array<Image, kTileCount> table = [] {
    std::array<Image, kTileCount> out{};
    for (int t = 0; t < 7; ++t) {
      std::array<std::uint8_t, kTileSize * kTileSize> pixels{};
      for (int v = 0; v < kTileSize; ++v)
        for (int u = 0; u < kTileSize; ++u)
          pixels[v * kTileSize + u] = static_cast<std::uint8_t>(bevelledTileColour(t, u, v));
      out[t] = packed(pixels);
    }
    using namespace art;
    static_assert(bombTileWidth == kTileSize && bombTileHeight == kTileSize &&
                  blastTileWidth == kTileSize && blastTileHeight == kTileSize &&
                  weightTileWidth == kTileSize && weightTileHeight == kTileSize &&
                  landedWeightTileWidth == kTileSize && landedWeightTileHeight == kTileSize &&
                  waterBalloonTileWidth == kTileSize && waterBalloonTileHeight == kTileSize);
    out[kBombTile] = packed(decoded<kTileSize, kTileSize>(bombTile, bombTileRunCount));
    out[kBlastTile] = packed(decoded<kTileSize, kTileSize>(blastTile, blastTileRunCount));
    out[kWeightTile] = packed(decoded<kTileSize, kTileSize>(weightTile, weightTileRunCount));
    out[kLandedWeightTile] =
        packed(decoded<kTileSize, kTileSize>(landedWeightTile, landedWeightTileRunCount));
    out[kWaterBalloonTile] =
        packed(decoded<kTileSize, kTileSize>(waterBalloonTile, waterBalloonTileRunCount));
    return out;
  }();
  return table;
}

}  // namespace

int bevelledTileColour(int tile, int u, int v) {
  // For tile 2, pixel (3, 4) is inside with the odd sum 7 and gets colour 11, while (3, 3) gets 3.
  // On the border (0, 18) is still light and (0, 19) is dark, which lights the top and left edges.
  const bool inner = u >= 3 && u <= 16 && v >= 3 && v <= 16;
  const bool light = inner ? (u + v) % 2 == 1 : u + v <= 18;
  return light ? tile + 9 : tile + 1;
}

std::span<const std::int16_t, kTileWords> tileImage(int tile) {
  // A negative tile becomes a huge index in the cast, so at() rejects it as well. The span points
  // into the static table and stays valid after the call.
  return std::span<const std::int16_t, kTileWords>(tiles().at(static_cast<std::size_t>(tile)));
}

void drawTile(int tile, int x, int y, host::basic::Display::PutMode mode) {
  host::basic::runtime().display().putImage(x, y, tileImage(tile), mode);
}

const std::array<TitleLetter, 8>& titleLetters() {
  static const std::array<TitleLetter, 8> letters = [] {
    using namespace art;
    static_assert(titleLetterCellsWidth == 31 && titleLetterCellsHeight == 5);
    const auto cells = decoded<31, 5>(titleLetterCells, titleLetterCellsRunCount);
    std::array<TitleLetter, 8> out{};
    for (int i = 1; i <= 8; ++i)
      for (int y = 1; y <= 5; ++y)
        for (int x = 4 * i - 3; x <= 4 * i - 1; ++x)
          if (const int colour = cells[(y - 1) * 31 + x - 1]; colour != 0) {
            out[i - 1].colour = colour;
            out[i - 1].cells.push_back({x, y});
          }
    return out;
  }();
  return letters;
}

}  // namespace tumbleon
