/*
 * Works out how many bytes a block needs and accepts a header's extent only when the block is that
 * long.
 */
#include "host/bgi/image_block.h"

namespace host {

std::size_t bgiImageBytes(int width, int height) {
  if (width < 1 || height < 1 || width > kBgiImageMaxSide || height > kBgiImageMaxSide) return 0;
  return kBgiImageHeaderBytes +
         static_cast<std::size_t>(height) * kBgiImagePlanes * bgiPlaneRowBytes(width);
}

std::optional<BgiImageExtent> bgiImageExtent(std::span<const std::uint8_t> block) {
  if (block.size() < kBgiImageHeaderBytes) return std::nullopt;
  const BgiImageExtent extent{(block[0] | block[1] << 8) + 1, (block[2] | block[3] << 8) + 1};
  // Sides read from the header are 1 to 65536, so the size is never the 0 that any block would
  // pass.
  if (block.size() < bgiImageBytes(extent.width, extent.height)) return std::nullopt;
  return extent;
}

}  // namespace host
