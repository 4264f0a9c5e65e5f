// The PC's ROM fonts in code-page-437 order: 256 glyphs, 8 pixels wide.
#pragma once

#include <cstdint>

namespace host {

// The font of that height (8, 14 or 16): 256 glyphs x height bytes, one byte a row from the
// top, the leftmost pixel in bit 7. nullptr for other heights.
const std::uint8_t* romFont(int height);

}  // namespace host
