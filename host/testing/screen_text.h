// Text read back off a planar screen with the ROM font, for tests that check what a program
// wrote rather than how. Header-only, like the rest of host/testing.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "host/fonts/fonts.h"
#include "host/vga/vga.h"

namespace host::test_support {

// Reads `count` characters of one colour off page 0, cells 8 pixels apart from (x, top),
// matching each cell's pixels of that colour against the font of `height` rows; '?' for a
// cell that is no printable character.
inline std::string readText(const VgaDevice& vga, int x, int top, int count, int colour,
                            int height = 16) {
  const std::uint8_t* font = romFont(height);
  std::string out;
  for (int i = 0; i < count; ++i) {
    std::uint8_t rows[16] = {};
    for (int r = 0; r < height; ++r)
      for (int b = 0; b < 8; ++b)
        if (vga.pixel(0, x + 8 * i + b, top + r) == colour)
          rows[r] |= static_cast<std::uint8_t>(0x80 >> b);
    char found = '?';
    for (int ch = 0x20; ch < 0x7F; ++ch)
      if (std::memcmp(font + ch * height, rows, static_cast<std::size_t>(height)) == 0) {
        found = static_cast<char>(ch);
        break;
      }
    out += found;
  }
  return out;
}

}  // namespace host::test_support
