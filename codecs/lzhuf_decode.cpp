/*
 * Turns packed bits back into bytes with a Huffman tree that is updated after each symbol and a
 * ring of recent output that matches copy from. BitReader fetches blocks from the source,
 * decodeSymbol and decodePosition take their codes from it, and decode hands the results to the
 * ring and to the caller or the spill. lzhExpand does this once with a new decoder; lzhOpen
 * prepares a reader whose decoder lzhRead then carries on from request to request.
 */
#include "codecs/lzhuf_decode.h"

#include <algorithm>
#include <cstring>

namespace codecs {

void BitReader::reset(ByteSource& source, std::uint64_t packedLimit) {
  source_ = &source;
  unread_ = packedLimit;
  buffer_ = 0;
  held_ = 0;
  // Equal pointers mean an empty block, so the first byte wanted goes through refill.
  next_ = end_ = block_.data();
}

unsigned BitReader::refill() {
  if (unread_ == 0) return 0;
  // The minimum is taken in 64 bits, before narrowing, because the default limit may not fit a
  // size_t.
  const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(unread_, block_.size()));
  const std::size_t got = source_->read(std::span(block_.data(), want));
  if (got == 0) {
    unread_ = 0;  // the end (or an error, which the stream's indicator keeps): zeros from now
    return 0;
  }
  // Counts what arrived, not what was asked for, so a short read only brings the next refill
  // sooner.
  unread_ -= got;
  next_ = block_.data();
  end_ = next_ + got;
  return *next_++;
}

LzhDecoder::LzhDecoder(LongestMatch f) : tree_(f) {}

void LzhDecoder::reset(ByteSource& source, std::uint64_t packedLimit) {
  tree_.init();
  bits_.reset(source, packedLimit);
  const auto start = static_cast<std::size_t>(tree_.params().ringStart);
  std::fill(ring_.begin(), ring_.begin() + static_cast<std::ptrdiff_t>(start), kBlank);
  std::fill(ring_.begin() + static_cast<std::ptrdiff_t>(start), ring_.end(), std::uint8_t{0});
  r_ = static_cast<unsigned>(start);
  spillCount_ = 0;
  produced_ = 0;
}

// Child values below t are node indices, and the next bit picks one of two neighbouring entries;
// from t up they are leaves, holding the symbol plus t. The tree may change only once the walk is
// over.
int LzhDecoder::decodeSymbol() {
  const int t = tree_.params().nodes;
  int c = tree_.child(tree_.params().root);
  while (c < t) c = tree_.child(c + static_cast<int>(bits_.bit()));
  c -= t;
  tree_.update(c);
  return c;
}

int LzhDecoder::decodePosition() {
  unsigned i = bits_.byte();
  const unsigned upper = static_cast<unsigned>(kPositionTables.upper[i]) << 6;
  // The first byte already holds 8 - length of the six low bits, so length - 2 are still to come:
  // with length 3, five are there and one is read.
  for (int more = kPositionTables.length[i] - 2; more > 0; --more) i = (i << 1) | bits_.bit();
  return static_cast<int>(upper | (i & 0x3F));
}

void LzhDecoder::decode(std::span<std::uint8_t> out) {
  constexpr unsigned kMask = kRingSize - 1;
  std::size_t at = std::min(out.size(), spillCount_);
  if (at != 0) {
    std::memcpy(out.data(), spill_.data(), at);
    // Closes the gap when the request was smaller than the spill: of 10 bytes waiting and 4
    // wanted, 6 move to the front. The ranges can overlap, hence memmove.
    std::memmove(spill_.data(), spill_.data() + at, spillCount_ - at);
    spillCount_ -= at;
  }
  const std::size_t n = out.size();
  while (at < n) {
    const int c = decodeSymbol();
    if (c < 256) {
      const auto byte = static_cast<std::uint8_t>(c);
      out[at++] = byte;
      ring_[r_] = byte;
      r_ = (r_ + 1) & kMask;
      ++produced_;
      continue;
    }
    const int length = matchLength(c);
    // Position 0 is the byte written last. The subtraction may wrap below zero; masking brings it
    // back, so r_ = 0 with position 0 reads the ring's last place.
    unsigned from = r_ - static_cast<unsigned>(decodePosition()) - 1;
    // One byte at a time: a match may copy bytes it has just written itself.
    for (int k = 0; k < length; ++k) {
      const std::uint8_t byte = ring_[from++ & kMask];
      ring_[r_] = byte;
      r_ = (r_ + 1) & kMask;
      // Getting here with room left means the old spill was used up, so spilling starts at index
      // 0. The ring gets every byte either way, as later matches count back over them.
      if (at < n)
        out[at++] = byte;
      else
        spill_[spillCount_++] = byte;
    }
    produced_ += static_cast<std::uint64_t>(length);
  }
}

std::size_t lzhExpand(ByteSource& source, std::uint64_t packedSize,
                      std::span<std::uint8_t> destination, LongestMatch f) {
  if (destination.empty()) return 0;
  LzhDecoder decoder(f);
  decoder.reset(source, packedSize);
  decoder.decode(destination);
  return destination.size();
}

std::size_t lzhExpand(std::span<const std::uint8_t> packed, std::span<std::uint8_t> destination,
                      LongestMatch f) {
  MemorySource source(packed);
  return lzhExpand(source, packed.size(), destination, f);
}

int lzhOpen(LzhReader& reader, ByteSource& stream) {
  // Closed first, so each early return below leaves the reader without a stream.
  reader.stream_ = nullptr;
  reader.size_ = 0;
  std::array<std::uint8_t, 4> size{};
  std::size_t got = 0;
  // A source may hand over the four bytes in several pieces.
  while (got < size.size()) {
    const std::size_t n = stream.read(std::span(size).subspan(got));
    if (n == 0) break;
    got += n;
  }
  if (stream.failed() || got < size.size()) return 1;
  // Widened before shifting, since a top byte of 80h or more moved up 24 places would not fit an
  // int. Bytes 00 02 00 00 give 512.
  const std::uint32_t declared =
      static_cast<std::uint32_t>(size[0]) | static_cast<std::uint32_t>(size[1]) << 8 |
      static_cast<std::uint32_t>(size[2]) << 16 | static_cast<std::uint32_t>(size[3]) << 24;
  if (declared == 0) return 1;
  reader.decoder_.reset(stream);
  reader.stream_ = &stream;
  reader.size_ = declared;
  return 0;
}

int lzhRead(LzhReader& reader, std::span<std::uint8_t> destination) {
  if (reader.stream_ == nullptr) return 0;
  if (reader.stream_->failed()) return 1;
  reader.decoder_.decode(destination);
  // An error met while this request was decoded would otherwise go unseen after the last
  // request of a file.
  return reader.stream_->failed() ? 1 : 0;
}

}  // namespace codecs
