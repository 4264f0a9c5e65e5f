/*
 * Computes the 20 by 20 pixel tiles from formulas and packs them into 16-bit words, with no stored
 * pictures. tilePixel picks the shape function for a tile number and gives one pixel's colour;
 * pack asks it for all 400 pixels and spreads each colour over four bit planes. tileImage packs
 * every tile on its first call and afterwards hands out views of that one static table.
 */
#include "falling-blocks/tiles.h"

#include <array>
#include <cstdlib>
#include <stdexcept>

namespace tumbleon {

namespace {

constexpr int kSide = 20;
constexpr int kBlack = 0, kRed = 4, kLightGrey = 7, kDarkGrey = 8, kLightBlue = 9, kLightCyan = 11,
              kYellow = 14, kWhite = 15;

int squared(int v) { return v * v; }

// The rim is light where u + v is at most 18, the upper left half, and dark elsewhere; the inside
// is a checkerboard of both.
int bevelled(int tile, int u, int v) {
  const bool inner = u >= 3 && u <= 16 && v >= 3 && v <= 16;
  const bool light = inner ? (u + v) % 2 == 1 : u + v <= 18;
  return light ? tile + 9 : tile + 1;
}

int bomb(int u, int v) {
  const int d = squared(u - 9) + squared(v - 11);
  // Must come before the disc test, which would swallow it. Only (8, 10) passes.
  if (d <= 4 && u < 9 && v < 11 && u + v >= 14) return kWhite;  // the highlight
  if (d <= 49) return kDarkGrey;
  // The fuse runs to the top right and ends in a spark.
  if (u + v == 20 && u >= 13 && u <= 15) return kDarkGrey;
  // A 3 by 3 block round (16, 3): centre and corners red, the four between white.
  if (squared(u - 16) + squared(v - 3) <= 2) return (u + v) % 2 == 0 ? kWhite : kRed;
  return kBlack;
}

int blast(int u, int v) {
  // Doubling puts the centre, 9.5, on the whole number 19, so 64 means a radius of 4 pixels.
  const int du = std::abs(2 * u - 19), dv = std::abs(2 * v - 19);
  const int d = du * du + dv * dv;
  // A star: the rays along the axes and the diagonals reach further than the body.
  const bool ray = du <= 2 || dv <= 2 || std::abs(du - dv) <= 2;
  if (d <= 64) return kYellow;
  if (d <= 196 || (ray && d <= 361)) return kRed;
  return kBlack;
}

// The weight's body and handle, and its marks.
bool weightShape(int u, int v) {
  if (v >= 2 && v <= 6) return (u >= 7 && u <= 12) && !(v >= 4 && u >= 9 && u <= 10);
  // Widens by one pixel a side every two rows, from 7..12 at v = 7 to 2..17 at v = 18.
  if (v >= 7 && v <= 18) return u >= 9 - (v - 7) / 2 - 2 && u <= 10 + (v - 7) / 2 + 2;
  return false;
}
bool weightMark(int u, int v) { return v >= 11 && v <= 14 && u >= 8 && u <= 11; }

int weight(int u, int v) {
  if (!weightShape(u, v)) return kBlack;
  return weightMark(u, v) ? kWhite : kDarkGrey;
}

int landedWeight(int u, int v) {
  if (!weightShape(u, v)) return kBlack;
  if (weightMark(u, v)) return kLightGrey;
  return (u + v) % 2 == 0 ? kDarkGrey : kBlack;
}

int balloon(int u, int v) {
  if (v <= 3) return (u >= 9 && u <= 10) ? kWhite : kBlack;  // the knot
  const int d = squared(2 * u - 19) * 9 + squared(2 * v - 25) * 8;
  if (d > 2025) return kBlack;
  if (squared(u - 7) + squared(v - 9) <= 2) return kWhite;
  if ((u == 12 && v == 14) || (u == 9 && v == 17) || (u == 14 && v == 10)) return kLightBlue;
  return kLightCyan;
}

using Image = std::array<std::int16_t, kTileWords>;

Image pack(int tile) {
  std::array<std::uint8_t, 2 * kTileWords - 4> bytes{};
  for (int v = 0; v < kSide; ++v) {
    for (int u = 0; u < kSide; ++u) {
      const int colour = tilePixel(tile, u, v);
      for (int plane = 0; plane < 4; ++plane) {
        if ((colour & (1 << plane)) == 0) continue;
        // Three bytes per plane and row, leftmost pixel in the top bit: u = 10 sets 0x20 in byte
        // 1.
        bytes[static_cast<std::size_t>((v * 4 + plane) * 3 + u / 8)] |=
            static_cast<std::uint8_t>(0x80 >> (u % 8));
      }
    }
  }
  Image image{};
  image[0] = kSide;
  image[1] = kSide;
  // Low byte first, after the two size words.
  for (std::size_t i = 0; i < bytes.size(); i += 2)
    image[2 + i / 2] = static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8));
  return image;
}

}  // namespace

int tilePixel(int tile, int u, int v) {
  switch (tile) {
    case 7: return bomb(u, v);
    case 8: return blast(u, v);
    case 9: return weight(u, v);
    case 10: return landedWeight(u, v);
    case 11: return balloon(u, v);
    default:
      if (tile < 0 || tile >= kTiles) throw std::out_of_range("no such tile");
      return bevelled(tile, u, v);
  }
}

std::span<const std::int16_t> tileImage(int tile) {
  static const std::array<Image, kTiles> images = [] {
    std::array<Image, kTiles> all{};
    for (int t = 0; t < kTiles; ++t) all[static_cast<std::size_t>(t)] = pack(t);
    return all;
  }();
  // Checked before indexing; the span stays valid because the table is static.
  if (tile < 0 || tile >= kTiles) throw std::out_of_range("no such tile");
  return images[static_cast<std::size_t>(tile)];
}

}  // namespace tumbleon
