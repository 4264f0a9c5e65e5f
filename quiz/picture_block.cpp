/*
 * Converts a picture between one colour value per pixel and a packed block: a four-byte header,
 * then each row as four one-bit planes laid one after another. Encoder and decoder share the same
 * size and row arithmetic, so the length one produces is the length the other demands. Only the
 * low four bits of a colour survive the trip.
 */
#include "quiz/picture_block.h"

namespace ponderoo {

namespace {
std::size_t rowBytes(int width) { return (static_cast<std::size_t>(width) + 7) / 8; }
}  // namespace

// Each plane row is rounded up to whole bytes: a 10 by 3 picture needs 2 bytes a plane, so 4 + 3 *
// 4 * 2 = 28.
std::size_t pictureBlockSize(int width, int height) {
  return 4 + static_cast<std::size_t>(height) * 4 * rowBytes(width);
}

std::vector<std::uint8_t> encodePictureBlock(const Picture& picture) {
  std::vector<std::uint8_t> block(pictureBlockSize(picture.width, picture.height), 0);
  // Sizes are stored less one, low byte first: width 640 becomes 639, bytes 0x7F 0x02. Both sides
  // must be at least 1.
  const unsigned w = static_cast<unsigned>(picture.width - 1);
  const unsigned h = static_cast<unsigned>(picture.height - 1);
  block[0] = static_cast<std::uint8_t>(w);
  block[1] = static_cast<std::uint8_t>(w >> 8);
  block[2] = static_cast<std::uint8_t>(h);
  block[3] = static_cast<std::uint8_t>(h >> 8);
  const std::size_t bytes = rowBytes(picture.width);
  for (int y = 0; y < picture.height; ++y) {
    std::uint8_t* row = &block[4 + static_cast<std::size_t>(y) * 4 * bytes];
    for (int x = 0; x < picture.width; ++x) {
      const unsigned colour = picture.at(x, y);
      // The leftmost pixel takes the top bit: x = 10 is 0x20 in byte 1 of the plane.
      const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
      for (std::size_t plane = 0; plane < 4; ++plane) {
        if (colour & (1u << plane)) row[plane * bytes + static_cast<std::size_t>(x / 8)] |= bit;
      }
    }
  }
  return block;
}

std::optional<Picture> decodePictureBlock(std::span<const std::uint8_t> block) {
  if (block.size() < 4) return std::nullopt;
  Picture picture;
  picture.width = (block[0] | block[1] << 8) + 1;
  picture.height = (block[2] | block[3] << 8) + 1;
  // The exact length keeps all the row indexing below inside the block.
  if (block.size() != pictureBlockSize(picture.width, picture.height)) return std::nullopt;
  const std::size_t bytes = rowBytes(picture.width);
  picture.pixels.resize(static_cast<std::size_t>(picture.width) *
                        static_cast<std::size_t>(picture.height));
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t* row = &block[4 + static_cast<std::size_t>(y) * 4 * bytes];
    for (int x = 0; x < picture.width; ++x) {
      const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
      unsigned colour = 0;
      for (std::size_t plane = 0; plane < 4; ++plane) {
        if (row[plane * bytes + static_cast<std::size_t>(x / 8)] & bit) colour |= 1u << plane;
      }
      picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                     static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(colour);
    }
  }
  return picture;
}

}  // namespace ponderoo
