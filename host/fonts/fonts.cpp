#include "host/fonts/fonts.h"

// The arrays come from the source that tools/fontgen writes into the build tree.
namespace host::romfonts {
extern const std::uint8_t kFont8x8[256 * 8];
extern const std::uint8_t kFont8x14[256 * 14];
extern const std::uint8_t kFont8x16[256 * 16];
}  // namespace host::romfonts

namespace host {

const std::uint8_t* romFont(int height) {
  switch (height) {
    case 8: return romfonts::kFont8x8;
    case 14: return romfonts::kFont8x14;
    case 16: return romfonts::kFont8x16;
    default: return nullptr;
  }
}

}  // namespace host
