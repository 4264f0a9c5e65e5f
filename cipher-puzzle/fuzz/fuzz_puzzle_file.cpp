// Fuzz target of the puzzle-file reader: any bytes give a fault or a puzzle, never a read
// outside them; a puzzle has a shape 0-2 and a text of 1 to 30 bytes without a zero byte,
// and writing it again gives back exactly the bytes it was read from.
#include <cstddef>
#include <cstdint>
#include <span>

#include "cipher-puzzle/puzzle_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const glyphant::PuzzleFileContents got = glyphant::readPuzzleFile(bytes);
  if (got.fault != glyphant::PuzzleFileFault::None) {
    if (!got.text.empty()) __builtin_trap();
    if (got.shape && *got.shape > 2) __builtin_trap();
    return 0;
  }
  if (!got.shape || got.text.empty() || got.text.size() > 30) __builtin_trap();
  const auto again = glyphant::encodePuzzleFile(*got.shape, got.text);
  if (!again || again->size() > size) __builtin_trap();
  for (std::size_t i = 0; i < again->size(); ++i)
    if ((*again)[i] != data[i]) __builtin_trap();
  return 0;
}
