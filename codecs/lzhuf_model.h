// The model that the LZHUF coder and both decoders share: the parameters that follow from the
// longest match, the adaptive Huffman tree over literals and match lengths, and the fixed
// prefix code of a match position's upper six bits.
//
// The method is the published LZHUF (1988): an LZSS ring of 4096 bytes whose first N - F
// positions start as blanks, literals and match lengths coded by one adaptive Huffman tree,
// and 12-bit match positions coded as a 3- to 8-bit code for the upper 6 bits followed by the
// lower 6 bits as they are. Everything here must stay bit for bit as published, or streams
// made by the original packers decode differently.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace codecs {

// ponderoo's archive uses 30, crossmere's cmpd.dat (and the published coder) 60.
enum class LongestMatch { F30 = 30, F60 = 60 };

inline constexpr int kRingSize = 4096;  // N
inline constexpr int kThreshold = 2;    // a match copies at least kThreshold + 1 bytes
inline constexpr int kMinMatch = kThreshold + 1;
inline constexpr int kMaxLongestMatch = 60;
inline constexpr std::uint8_t kBlank = 0x20;  // what the ring holds before it is written
inline constexpr std::uint16_t kRebuildFrequency = 0x8000;

// What follows from one longest match F.
struct LzhParams {
  int longestMatch;  // F
  int symbols;       // N_CHAR: 256 literals and one symbol per match length 3..F
  int nodes;         // T = 2 * N_CHAR - 1
  int root;          // R = T - 1
  int ringStart;     // r at the start, N - F: the blanks fill positions 0 .. N - F - 1
};

constexpr LzhParams lzhParams(LongestMatch f) {
  const int longest = static_cast<int>(f);
  const int symbols = 256 - kThreshold + longest;
  return {longest, symbols, 2 * symbols - 1, 2 * symbols - 2, kRingSize - longest};
}

inline constexpr int kMaxSymbols = lzhParams(LongestMatch::F60).symbols;
inline constexpr int kMaxNodes = lzhParams(LongestMatch::F60).nodes;

// The symbol of a match of `length` bytes, and back.
constexpr int matchSymbol(int length) { return 256 - kMinMatch + length; }
constexpr int matchLength(int symbol) { return symbol - 256 + kMinMatch; }

// The adaptive Huffman tree. Nodes are kept in ascending order of frequency; the two children
// of an inner node sit side by side (first child at an even index), a leaf's child entry holds
// its symbol plus T. Updating after every symbol keeps coder and decoder in step.
class HuffmanTree {
 public:
  explicit HuffmanTree(LongestMatch f);

  const LzhParams& params() const { return params_; }

  // Every symbol at frequency 1, the inner nodes built by pairing (initHuffmanTree).
  void init();
  // Adds 1 to the symbol's frequency up to the root, exchanging nodes to keep the order;
  // first rebuilds when the root has reached kRebuildFrequency (updateHuffmanTree).
  void update(int symbol);

  // The first child of an inner node, or symbol + T for a leaf.
  int child(int node) const { return child_[static_cast<std::size_t>(node)]; }
  int parent(int node) const { return parent_[static_cast<std::size_t>(node)]; }
  std::uint16_t frequency(int node) const { return freq_[static_cast<std::size_t>(node)]; }
  // The node that holds a symbol's leaf.
  int leaf(int symbol) const { return parent(symbol + params_.nodes); }

 private:
  // Leaf frequencies halved (rounded up), inner nodes rebuilt in order (rebuildHuffmanTree).
  void rebuild();

  LzhParams params_;
  std::array<std::uint16_t, kMaxNodes + 1> freq_{};              // + the guard after the root
  std::array<std::uint16_t, kMaxNodes + kMaxSymbols> parent_{};  // inner nodes, then leaves
  std::array<std::uint16_t, kMaxNodes> child_{};
};

// The prefix code of a position's upper 6 bits, derived from its rule: upper value 0 has a
// 3-bit code, 1-3 4 bits, 4-11 5 bits, 12-23 6 bits, 24-47 7 bits, 48-63 8 bits, the codes
// handed out in ascending order. The decoder looks up the first 8 bits of a position.
struct PositionTables {
  std::array<std::uint8_t, 64> code{};  // left-aligned in 8 bits
  std::array<std::uint8_t, 64> codeLength{};
  std::array<std::uint8_t, 256> upper{};   // indexed by the first 8 bits (d_code)
  std::array<std::uint8_t, 256> length{};  // the code length of that index (d_len)
};

constexpr PositionTables makePositionTables() {
  constexpr std::array<int, 6> kValuesOfLength = {1, 3, 8, 12, 24, 16};  // lengths 3..8
  PositionTables t;
  int value = 0;
  int next = 0;  // the next free code, left-aligned in 8 bits
  for (int n = 0; n < 6; ++n) {
    const int bits = 3 + n;
    const int span = 1 << (8 - bits);  // 8-bit indices that start with one code
    for (int k = 0; k < kValuesOfLength[static_cast<std::size_t>(n)]; ++k, ++value) {
      t.code[static_cast<std::size_t>(value)] = static_cast<std::uint8_t>(next);
      t.codeLength[static_cast<std::size_t>(value)] = static_cast<std::uint8_t>(bits);
      for (int i = next; i < next + span; ++i) {
        t.upper[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value);
        t.length[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits);
      }
      next += span;
    }
  }
  return t;
}

inline constexpr PositionTables kPositionTables = makePositionTables();

}  // namespace codecs
