// The LZHUF coder for the packer tools: makes the bare stream of ponderoo's archive chunks
// and the sized stream of crossmere's cmpd.dat, each decoding to its input with either
// decoder of the same longest match.
//
// The coder sees the decoder's ring as a window on the text "N - F blanks, then the input":
// a match may reach back into the blanks (which the decoder holds too) but never to a ring
// position that no decoder has written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "codecs/lzhuf_model.h"

namespace codecs {

// One coded step: a literal byte, or a match of `length` bytes (3 to F) starting `distance`
// bytes back (1 to 4096; the stream codes distance - 1 as the position).
struct LzhToken {
  std::uint16_t length = 0;  // 0 for a literal
  std::uint16_t distance = 0;
  std::uint8_t byte = 0;  // the literal
};

// Splits data into tokens greedily: the longest match found, when it is at least 3 bytes,
// else a literal.
std::vector<LzhToken> lzhParse(std::span<const std::uint8_t> data, LongestMatch f);

// Codes tokens one by one through the adaptive tree. Bits are packed most significant first;
// the last byte is padded with zero bits, which a decoder reads past the end anyway.
class LzhWriter {
 public:
  explicit LzhWriter(LongestMatch f) : tree_(f) {}
  void literal(std::uint8_t byte);
  // Throws std::invalid_argument for a length outside 3..F or a distance outside 1..4096.
  void match(int length, int distance);
  void put(const LzhToken& token);
  // The stream so far, with the last partial byte; the writer is left empty.
  std::vector<std::uint8_t> finish();

 private:
  void symbol(int symbol);
  void bits(std::uint32_t value, int count);  // the low `count` bits of value

  HuffmanTree tree_;
  std::vector<std::uint8_t> out_;
  std::uint64_t pending_ = 0;
  int pendingBits_ = 0;
};

// The bare stream of data.
std::vector<std::uint8_t> lzhEncode(std::span<const std::uint8_t> data, LongestMatch f);
// The sized form: the size as 4 bytes least significant first, then the stream. The caller
// keeps data between 1 byte and 4 GiB - 1 (a size of 0 is refused by lzhOpen); throws
// std::length_error otherwise.
std::vector<std::uint8_t> lzhEncodeSized(std::span<const std::uint8_t> data, LongestMatch f);

}  // namespace codecs
