// libFuzzer target for the pull decoder (crossmere's cmpd.dat): any file, read in requests
// of varying sizes, never an access outside the decoder's tables, its spill or the request.
// Input: [flags][request seed] then the file; flags bit 0 picks the longest match, the other
// seven bits how many 512-byte units to read in all (up to 64 KiB, enough for rebuilds).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "codecs/lzhuf_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const auto f = (data[0] & 1) ? codecs::LongestMatch::F60 : codecs::LongestMatch::F30;
  std::uint32_t state = data[1] * 2654435761u + 1;
  codecs::MemorySource source(std::span(data + 2, size - 2));
  codecs::LzhReader reader(f);
  if (codecs::lzhOpen(reader, source) != 0) {
    if (size - 2 >= 4 && (data[2] | data[3] | data[4] | data[5]) != 0) __builtin_trap();
    return 0;
  }
  std::size_t total = 0;
  const std::size_t wanted = static_cast<std::size_t>(data[0] >> 1) * 512 + 1;
  while (total < wanted) {
    state = state * 1103515245u + 12345u;
    const std::size_t n = (state >> 16) % 700 + ((state & 0x100) ? 0 : 1);  // 0 now and then
    std::vector<std::uint8_t> piece(n);
    if (codecs::lzhRead(reader, piece) != 0) __builtin_trap();
    if (reader.spilled() >= static_cast<std::size_t>(f)) __builtin_trap();
    total += n;
  }
  return 0;
}
