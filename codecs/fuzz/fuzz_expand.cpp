// libFuzzer target for the whole-stream decoder (ponderoo's archive chunks): any bytes, any
// unpacked size and packed limit, never an access outside the decoder's tables or the buffer.
// Input: [flags][size lo][size hi][withheld] then the packed bytes; flags bit 0 picks the
// longest match, "withheld" bytes at the end lie beyond the packed limit (the next chunk).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "codecs/lzhuf_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const auto f = (data[0] & 1) ? codecs::LongestMatch::F60 : codecs::LongestMatch::F30;
  const std::size_t unpacked = data[1] | static_cast<std::size_t>(data[2]) << 8;
  const std::span<const std::uint8_t> packed(data + 4, size - 4);
  const std::size_t withheld = data[3] < packed.size() ? data[3] : packed.size();
  std::vector<std::uint8_t> out(unpacked);
  codecs::MemorySource source(packed);
  if (codecs::lzhExpand(source, packed.size() - withheld, out, f) != unpacked) __builtin_trap();
  if (source.remaining() < withheld) __builtin_trap();  // read past the packed limit
  return 0;
}
