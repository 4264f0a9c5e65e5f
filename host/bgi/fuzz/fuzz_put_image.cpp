// libFuzzer target for putting an untrusted image block (a picture of ponderoo's archive):
// any bytes, any placement; never a read past the block, never a pixel off the screen, and
// a block is drawn whole (what lands on the screen) or refused whole.
// Input: [left lo][left hi][top lo][top hi] as signed 16-bit placements, then the block.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "host/bgi/image_block.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const int left = static_cast<std::int16_t>(data[0] | data[1] << 8);
  const int top = static_cast<std::int16_t>(data[2] | data[3] << 8);
  // Exactly the block's bytes on the heap, so the sanitizer sees any read past them.
  const std::vector<std::uint8_t> block(data + 4, data + size);
  constexpr int kWidth = 640, kHeight = 480;
  std::vector<std::uint8_t> screen(kWidth * kHeight, 0xFF);
  std::size_t pixels = 0;
  const bool drawn =
      host::forEachBgiImagePixel(std::span<const std::uint8_t>(block), left, top, kWidth, kHeight,
                                 [&](int x, int y, std::uint8_t colour) {
                                   if (x < 0 || x >= kWidth || y < 0 || y >= kHeight || colour > 15)
                                     __builtin_trap();
                                   screen.at(static_cast<std::size_t>(y) * kWidth + x) = colour;
                                   ++pixels;
                                 });
  const auto extent = host::bgiImageExtent(block);
  if (drawn != extent.has_value()) __builtin_trap();
  if (!drawn && pixels != 0) __builtin_trap();
  if (drawn) {
    // Every pixel of the block that lies on the screen, once each.
    const long long w = extent->width, h = extent->height;
    const long long visibleW =
        std::max(0LL, std::min<long long>(left + w, kWidth) - std::max(left, 0));
    const long long visibleH =
        std::max(0LL, std::min<long long>(top + h, kHeight) - std::max(top, 0));
    if (static_cast<long long>(pixels) != visibleW * visibleH) __builtin_trap();
  }
  return 0;
}
