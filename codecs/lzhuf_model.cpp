/*
 * Keeps the adaptive Huffman tree in flat arrays ordered by frequency, linked by child and parent
 * entries. init() builds the starting tree, update() counts a symbol and repairs the order on the
 * way to the root, and rebuild() scales the counts down when the root reaches its limit. Ties must
 * be settled the same way on both sides, or coder and decoder part.
 */
#include "codecs/lzhuf_model.h"

#include <algorithm>

namespace codecs {

HuffmanTree::HuffmanTree(LongestMatch f) : params_(lzhParams(f)) { init(); }

void HuffmanTree::init() {
  const int nChar = params_.symbols;
  const int t = params_.nodes;
  for (int i = 0; i < nChar; ++i) {
    freq_[static_cast<std::size_t>(i)] = 1;
    child_[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i + t);
    parent_[static_cast<std::size_t>(i + t)] = static_cast<std::uint16_t>(i);
  }
  for (int i = 0, j = nChar; j <= params_.root; i += 2, ++j) {
    freq_[static_cast<std::size_t>(j)] = static_cast<std::uint16_t>(
        freq_[static_cast<std::size_t>(i)] + freq_[static_cast<std::size_t>(i + 1)]);
    child_[static_cast<std::size_t>(j)] = static_cast<std::uint16_t>(i);
    parent_[static_cast<std::size_t>(i)] = parent_[static_cast<std::size_t>(i + 1)] =
        static_cast<std::uint16_t>(j);
  }
  freq_[static_cast<std::size_t>(t)] = 0xFFFF;  // stops the search for a place upwards
  // Node 0 is always a leaf and so nobody's parent, which lets 0 end the climb in update().
  parent_[static_cast<std::size_t>(params_.root)] = 0;
}

void HuffmanTree::rebuild() {
  const int t = params_.nodes;
  // The leaves to the front, in node order, frequencies halved rounding up.
  int j = 0;
  for (int i = 0; i < t; ++i) {
    if (child_[static_cast<std::size_t>(i)] >= t) {
      // Rounding up keeps every leaf at 1 or more: 5 becomes 3, 1 stays 1.
      freq_[static_cast<std::size_t>(j)] =
          static_cast<std::uint16_t>((freq_[static_cast<std::size_t>(i)] + 1) / 2);
      child_[static_cast<std::size_t>(j)] = child_[static_cast<std::size_t>(i)];
      ++j;
    }
  }
  // Each pair of nodes gets a parent, placed where its frequency keeps the order.
  for (int i = 0, next = params_.symbols; next < t; i += 2, ++next) {
    const auto f = static_cast<std::uint16_t>(freq_[static_cast<std::size_t>(i)] +
                                              freq_[static_cast<std::size_t>(i + 1)]);
    // Searching down from the end puts a new parent after nodes of equal frequency. Its sum
    // exceeds either child's, so it always lands behind both.
    int k = next - 1;
    while (f < freq_[static_cast<std::size_t>(k)]) --k;
    ++k;
    auto* freq = freq_.data();
    auto* child = child_.data();
    std::copy_backward(freq + k, freq + next, freq + next + 1);
    freq[k] = f;
    std::copy_backward(child + k, child + next, child + next + 1);
    child[k] = static_cast<std::uint16_t>(i);
  }
  // Parents are set last, because the insertions above still move nodes.
  for (int i = 0; i < t; ++i) {
    const int k = child_[static_cast<std::size_t>(i)];
    parent_[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(i);
    if (k < t) parent_[static_cast<std::size_t>(k + 1)] = static_cast<std::uint16_t>(i);
  }
}

void HuffmanTree::update(int symbol) {
  const int t = params_.nodes;
  // This must come before the leaf is looked up, since rebuilding moves leaves.
  if (freq_[static_cast<std::size_t>(params_.root)] == kRebuildFrequency) rebuild();
  auto* freq = freq_.data();
  auto* child = child_.data();
  auto* parent = parent_.data();
  int c = parent[symbol + t];
  do {
    const unsigned k = ++freq[c];
    // When the order breaks, c trades places with the last node of a lower frequency.
    int l = c + 1;
    // With frequencies 1 1 1 2, raising node 0 to 2 swaps it with node 2, the last one still at 1.
    // The guard above the root ends the search.
    if (k > freq[l]) {
      while (k > freq[++l]) {
      }
      --l;
      freq[c] = freq[l];
      freq[l] = static_cast<std::uint16_t>(k);

      const int i = child[c];
      parent[i] = static_cast<std::uint16_t>(l);
      if (i < t) parent[i + 1] = static_cast<std::uint16_t>(l);

      const int j = child[l];
      child[l] = static_cast<std::uint16_t>(i);
      parent[j] = static_cast<std::uint16_t>(c);
      if (j < t) parent[j + 1] = static_cast<std::uint16_t>(c);
      child[c] = static_cast<std::uint16_t>(j);

      // The counted node now sits at l, so the climb goes on from its new parent.
      c = l;
    }
  } while ((c = parent[c]) != 0);
}

}  // namespace codecs
