// The LZHUF decoders: a whole stream decoded to a known size (ponderoo's archive chunks,
// `lzhExpand`), and a pull decoder over a stream that starts with its 4-byte size and is read
// in requests of exactly n bytes (crossmere's cmpd.dat, `lzhOpen` / `lzhRead`). Both are the
// one LzhDecoder below, so they decode every stream alike.
//
// A damaged stream is never detected, only decoded: packed input past its end reads as zero
// bits, and every decode delivers exactly the bytes asked for. No input makes a decoder read
// or write outside its tables or past the caller's buffer. Every whole decode and every open
// starts from a fresh model; nothing is kept between them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

#include "codecs/byte_source.h"
#include "codecs/lzhuf_model.h"

namespace codecs {

// Packed bits, most significant first, through the published 16-bit buffer filled from the
// top; bytes come from the source in blocks but never more than the packed limit, and reads
// past the source's end (or the limit) give zero bytes.
class BitReader {
 public:
  void reset(ByteSource& source, std::uint64_t packedLimit);
  // readStreamBit / lzhReadBit
  unsigned bit() {
    fill();
    const unsigned b = buffer_ >> 15;
    buffer_ = static_cast<std::uint16_t>(buffer_ << 1);
    --held_;
    return b;
  }
  // readStreamByte / lzhReadByte: the next 8 bits
  unsigned byte() {
    fill();
    const unsigned b = buffer_ >> 8;
    buffer_ = static_cast<std::uint16_t>(buffer_ << 8);
    held_ -= 8;
    return b;
  }

 private:
  void fill() {
    while (held_ <= 8) {
      buffer_ = static_cast<std::uint16_t>(buffer_ | (nextByte() << (8 - held_)));
      held_ += 8;
    }
  }
  unsigned nextByte() { return next_ != end_ ? *next_++ : refill(); }
  unsigned refill();

  ByteSource* source_ = nullptr;
  std::uint64_t unread_ = 0;  // packed bytes the source may still give
  std::uint16_t buffer_ = 0;
  int held_ = 0;
  std::array<std::uint8_t, 4096> block_{};
  const std::uint8_t* next_ = nullptr;
  const std::uint8_t* end_ = nullptr;
};

// The decoder both forms share: model, ring, bit input and the spill of a match that ran past
// the end of a request. Large (about 10 KB): keep it off small stacks.
class LzhDecoder {
 public:
  explicit LzhDecoder(LongestMatch f);

  // Starts a stream: the tree afresh, the ring's first N - F positions blank (the rest 0),
  // r = N - F, the bit buffer and the spill empty. At most packedLimit bytes are read.
  void reset(ByteSource& source,
             std::uint64_t packedLimit = std::numeric_limits<std::uint64_t>::max());
  // Delivers exactly out.size() bytes: first what the spill holds, then newly decoded ones.
  // Bytes of the last match beyond the request go to the spill (at most F - 1) and come first
  // next time; the ring holds them already.
  void decode(std::span<std::uint8_t> out);
  // Bytes waiting in the spill, and the bytes decoded since reset (spilled ones included).
  std::size_t spilled() const { return spillCount_; }
  std::uint64_t produced() const { return produced_; }

 private:
  int decodeSymbol();    // decodeHuffmanSymbol / lzhDecodeSymbol
  int decodePosition();  // decodeMatchPosition / lzhDecodePosition

  HuffmanTree tree_;
  BitReader bits_;
  std::array<std::uint8_t, kRingSize> ring_{};
  unsigned r_ = 0;
  std::array<std::uint8_t, kMaxLongestMatch> spill_{};
  std::size_t spillCount_ = 0;
  std::uint64_t produced_ = 0;
};

// Decodes one bare stream (no size in front) to exactly destination.size() bytes, reading at
// most packedSize bytes from source; the output never goes past the destination, also inside
// a match. Returns the number of bytes written: destination.size(), 0 for an empty one
// (without reading anything).
std::size_t lzhExpand(ByteSource& source, std::uint64_t packedSize,
                      std::span<std::uint8_t> destination, LongestMatch f);
// The same from packed bytes in memory.
std::size_t lzhExpand(std::span<const std::uint8_t> packed, std::span<std::uint8_t> destination,
                      LongestMatch f);

// The pull decoder's state: one stream from lzhOpen on; opening again starts over. The
// stream stays the caller's and must outlive the reads.
class LzhReader {
 public:
  explicit LzhReader(LongestMatch f = LongestMatch::F60) : decoder_(f) {}

  // The size the stream declared (0 before a successful open).
  std::uint32_t decodedSize() const { return size_; }
  std::size_t spilled() const { return decoder_.spilled(); }
  std::uint64_t produced() const { return decoder_.produced(); }

 private:
  friend int lzhOpen(LzhReader& reader, ByteSource& stream);
  friend int lzhRead(LzhReader& reader, std::span<std::uint8_t> destination);

  LzhDecoder decoder_;
  ByteSource* stream_ = nullptr;
  std::uint32_t size_ = 0;
};

// Reads the 4-byte little-endian size and resets the decoder. 0 on success; 1 when the stream
// reports an error, ends within the 4 bytes, or declares size 0 (the reader is then closed).
[[nodiscard]] int lzhOpen(LzhReader& reader, ByteSource& stream);
// Writes exactly destination.size() decoded bytes, continuing where the last request ended;
// the end of the stream is no error (missing bytes decode from zero bits), and the declared
// size is not compared with what is asked. 0 on success (also, writing nothing, when no
// stream is open); 1 when the stream has reported an error: before the request, and nothing
// is written then, or while it was decoded, and the bytes written are not to be used.
[[nodiscard]] int lzhRead(LzhReader& reader, std::span<std::uint8_t> destination);

}  // namespace codecs
