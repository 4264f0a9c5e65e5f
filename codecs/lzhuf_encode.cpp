/*
 * Packs bytes in two passes: a greedy parse splits the whole input into literals and matches, then
 * a bit writer codes those tokens in order. The parse finds matches through chains of earlier
 * positions that share a three-byte hash. The writer codes literals and match lengths through the
 * adaptive tree, which changes after each symbol, so the order of calls is part of the format. The
 * last few bits leave the writer only in finish().
 */
#include "codecs/lzhuf_encode.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace codecs {

namespace {

constexpr int kHashBits = 15;
constexpr int kMaxChain = 96;  // candidates tried per position: speed over the last few bytes

// Different triples can share a hash; the parse compares the bytes themselves, so a collision
// costs one try and never a wrong match.
unsigned hash3(const std::uint8_t* p) {
  return ((static_cast<unsigned>(p[0]) << 10) ^ (static_cast<unsigned>(p[1]) << 5) ^ p[2]) &
         ((1u << kHashBits) - 1);
}

}  // namespace

std::vector<LzhToken> lzhParse(std::span<const std::uint8_t> data, LongestMatch f) {
  const LzhParams params = lzhParams(f);
  const auto blanks = static_cast<std::size_t>(params.ringStart);
  // The text the decoder's ring looks into: the blanks it starts with, then the data.
  std::vector<std::uint8_t> text(blanks, kBlank);
  text.insert(text.end(), data.begin(), data.end());
  const std::size_t size = text.size();

  std::vector<std::int32_t> head(std::size_t{1} << kHashBits, -1);
  std::vector<std::int32_t> previous(size, -1);
  auto insert = [&](std::size_t at) {
    // hash3 reads three bytes, so the last two positions of the text never enter a chain.
    if (at + kMinMatch > size) return;
    const unsigned h = hash3(&text[at]);
    previous[at] = head[h];
    head[h] = static_cast<std::int32_t>(at);
  };
  for (std::size_t at = 0; at < blanks; ++at) insert(at);

  std::vector<LzhToken> tokens;
  tokens.reserve(data.size() / 2 + 1);
  std::size_t at = blanks;
  while (at < size) {
    const std::size_t room =
        std::min<std::size_t>(static_cast<std::size_t>(params.longestMatch), size - at);
    std::size_t bestLength = 0;
    std::size_t bestDistance = 0;
    if (room >= kMinMatch) {
      // Candidates beyond the ring's reach are gone from every decoder's ring.
      const std::size_t oldest = at >= kRingSize ? at - kRingSize : 0;
      std::int32_t candidate = head[hash3(&text[at])];
      for (int tries = 0; candidate >= 0 && tries < kMaxChain; ++tries) {
        const auto from = static_cast<std::size_t>(candidate);
        // Chains run from newest to oldest, so every later candidate is out of reach too. At 5000
        // the oldest is 904, a distance of 4096.
        if (from < oldest) break;
        // The match may run on into the bytes being coded: in a run of one letter, distance 1
        // matches up to the full room, as the decoder copies byte by byte.
        std::size_t length = 0;
        while (length < room && text[from + length] == text[at + length]) ++length;
        // Strictly longer, so among equal lengths the nearest wins; its position code is never
        // longer than that of a farther one.
        if (length > bestLength) {
          bestLength = length;
          bestDistance = at - from;
          if (length == room) break;
        }
        candidate = previous[from];
      }
    }
    if (bestLength >= kMinMatch) {
      tokens.push_back(
          {static_cast<std::uint16_t>(bestLength), static_cast<std::uint16_t>(bestDistance), 0});
    } else {
      bestLength = 1;
      tokens.push_back({0, 0, text[at]});
    }
    // Positions inside a match are entered too, so later matches can start there. Entering them
    // after the search keeps a position from finding itself.
    for (std::size_t k = 0; k < bestLength; ++k) insert(at + k);
    at += bestLength;
  }
  return tokens;
}

void LzhWriter::bits(std::uint32_t value, int count) {
  // At most 7 bits wait here between calls, so 32 more fit easily. Bits already sent stay above
  // them and are cut off by the cast to a byte.
  pending_ = (pending_ << count) | (value & ((std::uint64_t{1} << count) - 1));
  pendingBits_ += count;
  while (pendingBits_ >= 8) {
    pendingBits_ -= 8;
    out_.push_back(static_cast<std::uint8_t>(pending_ >> pendingBits_));
  }
}

void LzhWriter::symbol(int symbol) {
  // The path from the leaf up: a node at an odd index is its parent's second child (bit 1).
  std::uint64_t code = 0;
  int length = 0;
  const int root = tree_.params().root;
  for (int node = tree_.leaf(symbol); node != root; node = tree_.parent(node)) {
    // The bit nearest the leaf is sent last, so it goes lowest. Length 3 in the fresh F30 tree
    // climbs 0,0,0,1,0,0,1,1 and gives 11001000.
    code |= static_cast<std::uint64_t>(node & 1) << length;
    ++length;
  }
  // Deep codes (the tree allows more than 32 levels only in theory) go out in two parts.
  if (length > 32) {
    bits(static_cast<std::uint32_t>(code >> 32), length - 32);
    length = 32;
  }
  bits(static_cast<std::uint32_t>(code), length);
  // Only after the code is out: the decoder must read the symbol with the old tree before it can
  // make the same change.
  tree_.update(symbol);
}

void LzhWriter::literal(std::uint8_t byte) { symbol(byte); }

void LzhWriter::match(int length, int distance) {
  if (length < kMinMatch || length > tree_.params().longestMatch)
    throw std::invalid_argument("LZHUF match length out of range");
  if (distance < 1 || distance > kRingSize)
    throw std::invalid_argument("LZHUF match distance out of range");
  symbol(matchSymbol(length));
  // Distance 100 is position 99: upper part 1, sent as 0010, then the low six bits 35 as 100011.
  const unsigned position = static_cast<unsigned>(distance - 1);
  const unsigned upper = position >> 6;
  const int codeLength = kPositionTables.codeLength[upper];
  bits(kPositionTables.code[upper] >> (8 - codeLength), codeLength);
  bits(position & 0x3F, 6);
}

void LzhWriter::put(const LzhToken& token) {
  if (token.length == 0)
    literal(token.byte);
  else
    match(token.length, token.distance);
}

std::vector<std::uint8_t> LzhWriter::finish() {
  if (pendingBits_ > 0) {
    out_.push_back(static_cast<std::uint8_t>(pending_ << (8 - pendingBits_)));
    pendingBits_ = 0;
  }
  pending_ = 0;
  return std::exchange(out_, {});
}

std::vector<std::uint8_t> lzhEncode(std::span<const std::uint8_t> data, LongestMatch f) {
  LzhWriter writer(f);
  for (const LzhToken& token : lzhParse(data, f)) writer.put(token);
  return writer.finish();
}

std::vector<std::uint8_t> lzhEncodeSized(std::span<const std::uint8_t> data, LongestMatch f) {
  if (data.empty() || data.size() > 0xFFFFFFFFu)
    throw std::length_error("LZHUF sized stream holds 1 byte to 4 GiB - 1");
  const auto size = static_cast<std::uint32_t>(data.size());
  const std::vector<std::uint8_t> stream = lzhEncode(data, f);
  std::vector<std::uint8_t> out(4 + stream.size());
  for (std::size_t i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(size >> (8 * i));
  std::copy(stream.begin(), stream.end(), out.begin() + 4);
  return out;
}

}  // namespace codecs
