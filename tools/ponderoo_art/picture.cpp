/*
 * Converts pictures to BGI image blocks and back, leaving the layout to the host's BGI functions
 * so that size, encoder and decoder share one format.
 */
#include "tools/ponderoo_art/picture.h"

#include "host/bgi/image_block.h"

namespace ponderoo {

std::size_t pictureBlockSize(int width, int height) { return host::bgiImageBytes(width, height); }

// at() checks no bounds, so pixels must hold width * height entries.
std::vector<std::uint8_t> encodePictureBlock(const Picture& picture) {
  return host::makeBgiImage(picture.width, picture.height,
                            [&](int x, int y) { return picture.at(x, y) & 0x0F; });
}

std::optional<Picture> decodePictureBlock(std::span<const std::uint8_t> block) {
  const std::optional<host::BgiImageExtent> extent = host::bgiImageExtent(block);
  if (!extent || block.size() != host::bgiImageBytes(extent->width, extent->height))
    return std::nullopt;
  Picture picture{extent->width, extent->height, {}};
  // Sized before the walk because the callback stores by index: at width 10, pixel (3, 2) goes to
  // 23.
  picture.pixels.resize(static_cast<std::size_t>(picture.width) *
                        static_cast<std::size_t>(picture.height));
  (void)host::forEachBgiImagePixel(  // the extent was checked above
      block, 0, 0, picture.width, picture.height, [&](int x, int y, std::uint8_t colour) {
        picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                       static_cast<std::size_t>(x)] = colour;
      });
  return picture;
}

}  // namespace ponderoo
