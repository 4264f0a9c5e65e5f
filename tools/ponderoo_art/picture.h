// A picture as the generator draws it, and its image block: the BGI's block of the 640x480
// 16-colour mode (host/bgi/image_block.h holds the layout), the form of every picture in
// GRAPHICS.PDR.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ponderoo {

// Pixels row by row from the top, one colour 0-15 a byte.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  std::uint8_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  friend bool operator==(const Picture&, const Picture&) = default;
};

// The block's size in bytes: 4 + height * 4 * ((width + 7) / 8).
std::size_t pictureBlockSize(int width, int height);

// The block of a picture of 1 to 65536 pixels each way (colours taken modulo 16).
std::vector<std::uint8_t> encodePictureBlock(const Picture& picture);

// The picture in a block; nothing when the block is shorter or longer than its header says.
std::optional<Picture> decodePictureBlock(std::span<const std::uint8_t> block);

}  // namespace ponderoo
