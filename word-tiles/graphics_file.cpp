#include "word-tiles/graphics_file.h"

#include <memory>
#include <span>

#include "codecs/lzhuf_decode.h"

namespace crossmere {

bool readGraphics(codecs::ByteSource& stream, Pictures& out) {
  // The decoder holds its ring and tree (about 10 KB): on the heap.
  auto reader = std::make_unique<codecs::LzhReader>(codecs::LongestMatch::F60);
  if (codecs::lzhOpen(*reader, stream) != 0) return false;
  const auto pull = [&](std::span<std::uint8_t> into) {
    return codecs::lzhRead(*reader, into) == 0;
  };
  for (TilePicture& tile : out.tiles)
    if (!pull(tile)) return false;
  for (TilePicture& tile : out.highlightedTiles)
    if (!pull(tile)) return false;
  return pull(out.cursor) && pull(out.cursorMask) && pull(out.board);
}

}  // namespace crossmere
