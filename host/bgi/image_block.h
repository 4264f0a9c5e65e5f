// The BGI's image block in the 640x480 16-colour mode: what getImage makes and putImage
// draws, and the form of every picture in ponderoo's graphics archive.
//
//   offset 0  16-bit little-endian word: width - 1
//   offset 2  16-bit little-endian word: height - 1
//   offset 4  the rows from the top; each row holds plane 0's bytes, then plane 1's, 2's and
//             3's, (width + 7) / 8 bytes a plane; the leftmost pixel is bit 7 of a row's first
//             byte, and plane p holds bit p of each pixel's colour. Bits past the width are 0
//             in a block made here and ignored when one is drawn.
//
// So a block of w x h pixels takes 4 + 4 * h * ((w + 7) / 8) bytes. The header words make
// every block at least 1 x 1 and at most 65536 x 65536 pixels.
//
// Apart from the BGI itself so that the reading of blocks, which come from files that may be
// damaged, can be fuzzed on its own: no byte past a block is ever read.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace host {

struct BgiImageExtent {
  int width = 0;  // pixels, 1..65536
  int height = 0;
  bool operator==(const BgiImageExtent&) const = default;
};

inline constexpr std::size_t kBgiImageHeaderBytes = 4;
inline constexpr int kBgiImageMaxSide = 65536;  // what a 16-bit "size - 1" word can give
inline constexpr int kBgiImagePlanes = 4;

// Bytes of one plane of one row.
constexpr std::size_t bgiPlaneRowBytes(int width) {
  return (static_cast<std::size_t>(width) + 7) / 8;
}

// Bytes of a block of width x height pixels, header included; 0 when a side is outside
// 1..65536 (no header could describe it).
std::size_t bgiImageBytes(int width, int height);

// The extent a block's header gives, when the block holds the header and every byte of the
// rows it announces (bytes past them are allowed and ignored); nullopt for a shorter block.
std::optional<BgiImageExtent> bgiImageExtent(std::span<const std::uint8_t> block);

// Makes a block of width x height pixels (both 1..65536; else an empty vector);
// colourAt(x, y) gives each pixel's colour from the top-left (its low 4 bits are used).
template <class ColourAt>
std::vector<std::uint8_t> makeBgiImage(int width, int height, ColourAt colourAt) {
  const std::size_t size = bgiImageBytes(width, height);
  if (size == 0) return {};
  std::vector<std::uint8_t> block(size, 0);
  const unsigned w1 = static_cast<unsigned>(width - 1), h1 = static_cast<unsigned>(height - 1);
  block[0] = static_cast<std::uint8_t>(w1);
  block[1] = static_cast<std::uint8_t>(w1 >> 8);
  block[2] = static_cast<std::uint8_t>(h1);
  block[3] = static_cast<std::uint8_t>(h1 >> 8);
  const std::size_t rowBytes = bgiPlaneRowBytes(width);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = block.data() + kBgiImageHeaderBytes +
                        static_cast<std::size_t>(y) * kBgiImagePlanes * rowBytes;
    for (int x = 0; x < width; ++x) {
      const unsigned colour = static_cast<unsigned>(colourAt(x, y));
      const std::uint8_t bit = static_cast<std::uint8_t>(0x80u >> (x & 7));
      const std::size_t byte = static_cast<std::size_t>(x) / 8;
      for (int p = 0; p < kBgiImagePlanes; ++p)
        if ((colour >> p) & 1) row[static_cast<std::size_t>(p) * rowBytes + byte] |= bit;
    }
  }
  return block;
}

// Reads a block placed with its top-left pixel at (left, top) and calls put(x, y, colour)
// for each of its pixels that lands inside 0 <= x < areaWidth, 0 <= y < areaHeight, row by
// row from the top, each row from the left. False, and no call, for a block shorter than
// its header says (see bgiImageExtent).
template <class Put>
bool forEachBgiImagePixel(std::span<const std::uint8_t> block, int left, int top, int areaWidth,
                          int areaHeight, Put put) {
  const std::optional<BgiImageExtent> extent = bgiImageExtent(block);
  if (!extent) return false;
  // 64-bit sums: a far-off placement must not overflow into the area.
  const long long l = left, t = top;
  const long long fromX = std::max(0LL, -l),
                  toX = std::min<long long>(extent->width, areaWidth - l);
  const long long fromY = std::max(0LL, -t),
                  toY = std::min<long long>(extent->height, areaHeight - t);
  if (fromX >= toX || fromY >= toY) return true;  // all of it off the area
  const std::size_t rowBytes = bgiPlaneRowBytes(extent->width);
  for (int y = static_cast<int>(fromY); y < toY; ++y) {
    const std::uint8_t* row = block.data() + kBgiImageHeaderBytes +
                              static_cast<std::size_t>(y) * kBgiImagePlanes * rowBytes;
    for (int x = static_cast<int>(fromX); x < toX; ++x) {
      const std::size_t byte = static_cast<std::size_t>(x) / 8;
      const int shift = 7 - (x & 7);
      std::uint8_t colour = 0;
      for (int p = 0; p < kBgiImagePlanes; ++p)
        colour |= static_cast<std::uint8_t>(
            ((row[static_cast<std::size_t>(p) * rowBytes + byte] >> shift) & 1) << p);
      put(static_cast<int>(l + x), static_cast<int>(t + y), colour);
    }
  }
  return true;
}

}  // namespace host
