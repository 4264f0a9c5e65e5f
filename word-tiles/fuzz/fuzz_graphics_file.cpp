// Fuzz target of crossmere's graphics-file reader: any cmpd.dat is read with the game's 54
// requests or refused, never writing outside the pictures; a file is refused only when it
// has no 4-byte size or declares 0.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "word-tiles/graphics_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  codecs::MemorySource source(std::span(data, size));
  auto pictures = std::make_unique<crossmere::Pictures>();
  const bool read = crossmere::readGraphics(source, *pictures);
  const bool sized = size >= 4 && (data[0] | data[1] | data[2] | data[3]) != 0;
  if (read != sized) __builtin_trap();
  return 0;
}
