// The shared model: parameters per longest match, the adaptive tree's invariants through
// updates and rebuilds, and the position code against the published table shape.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "codecs/lzhuf_model.h"

namespace codecs {
namespace {

struct ParamsCase {
  std::string name;
  LongestMatch f;
  // The 256 byte values plus one symbol per match length from 3 up: 256 + 28 = 284 for 30. A
  // binary tree over 284 leaves has 2 * 284 - 1 = 567 nodes with the root last, at 566, and the
  // ring starts at 4096 - 30 = 4066.
  int symbols, nodes, root, ringStart;
};

void PrintTo(const ParamsCase& c, std::ostream* os) { *os << c.name; }

class ParamsTest : public ::testing::TestWithParam<ParamsCase> {};

TEST_P(ParamsTest, FollowFromLongestMatch) {
  const ParamsCase& c = GetParam();
  const LzhParams p = lzhParams(c.f);
  EXPECT_EQ(p.symbols, c.symbols);
  EXPECT_EQ(p.nodes, c.nodes);
  EXPECT_EQ(p.root, c.root);
  EXPECT_EQ(p.ringStart, c.ringStart);
  EXPECT_EQ(matchSymbol(3), 256);
  EXPECT_EQ(matchLength(p.symbols - 1), p.longestMatch);
}

INSTANTIATE_TEST_SUITE_P(
    LongestMatches, ParamsTest,
    ::testing::Values(ParamsCase{"archive", LongestMatch::F30, 284, 567, 566, 4066},
                      ParamsCase{"published", LongestMatch::F60, 314, 627, 626, 4036}),
    [](const auto& info) { return info.param.name; });

// What every state of the tree must satisfy: ascending frequencies, each inner node the sum
// of its two children, parent links that agree with the child links, every symbol one leaf.
void expectSound(const HuffmanTree& tree) {
  const LzhParams& p = tree.params();
  std::vector<int> leaves(static_cast<std::size_t>(p.symbols), 0);
  for (int n = 0; n < p.nodes; ++n) {
    if (n + 1 < p.nodes) {
      ASSERT_LE(tree.frequency(n), tree.frequency(n + 1)) << "node " << n;
    }
    const int c = tree.child(n);
    // A link of p.nodes or more marks a leaf and holds its symbol: with 567 nodes, 'A' (65) is
    // stored as 632.
    if (c >= p.nodes) {
      ++leaves[static_cast<std::size_t>(c - p.nodes)];
      ASSERT_EQ(tree.leaf(c - p.nodes), n);
    } else {
      // Siblings are neighbours, at an even index and the one after it, so one child link
      // describes both.
      ASSERT_EQ(c % 2, 0) << "node " << n;
      ASSERT_EQ(tree.parent(c), n);
      ASSERT_EQ(tree.parent(c + 1), n);
      ASSERT_EQ(tree.frequency(n), tree.frequency(c) + tree.frequency(c + 1)) << "node " << n;
    }
  }
  // The loop above meets only symbols that some node points to; a symbol missing from the tree
  // shows up here as a count of 0.
  for (int s = 0; s < p.symbols; ++s) ASSERT_EQ(leaves[static_cast<std::size_t>(s)], 1);
  EXPECT_EQ(tree.frequency(p.nodes), 0xFFFF);  // the guard after the root
}

TEST(HuffmanTreeTest, StartsPairedWithEveryFrequencyOne) {
  for (LongestMatch f : {LongestMatch::F30, LongestMatch::F60}) {
    HuffmanTree tree(f);
    const LzhParams& p = tree.params();
    for (int s = 0; s < p.symbols; ++s) {
      EXPECT_EQ(tree.leaf(s), s);
      EXPECT_EQ(tree.frequency(s), 1);
    }
    // Inner nodes take the nodes below them in pairs: 284 joins 0 and 1, and the root 566 joins
    // 564 and 565.
    for (int j = p.symbols; j < p.nodes; ++j) EXPECT_EQ(tree.child(j), 2 * (j - p.symbols));
    EXPECT_EQ(tree.frequency(p.root), p.symbols);
    // Node 0 cannot be a real parent, as children weigh less than their parent and so come before
    // it; that leaves 0 free to mark the root.
    EXPECT_EQ(tree.parent(p.root), 0);
    expectSound(tree);
  }
}

TEST(HuffmanTreeTest, StaysSoundThroughUpdatesAndRebuilds) {
  for (LongestMatch f : {LongestMatch::F30, LongestMatch::F60}) {
    HuffmanTree tree(f);
    const LzhParams& p = tree.params();
    std::mt19937 gen(7);
    std::geometric_distribution<int> skewed(0.05);
    int rebuilds = 0;
    for (int n = 0; n < 100000; ++n) {
      // Read before the update, which rebuilds first when the root stands at the limit and then
      // counts its symbol; afterwards the root is already back near half.
      const bool rebuilding = tree.frequency(p.root) == kRebuildFrequency;
      tree.update(skewed(gen) % p.symbols);
      if (rebuilding) {
        ++rebuilds;
        // A failed ASSERT inside expectSound returns only from that helper; the wrapper ends this
        // test too.
        ASSERT_NO_FATAL_FAILURE(expectSound(tree));
      }
      ASSERT_LE(tree.frequency(p.root), kRebuildFrequency);
    }
    // For F30 the first rebuild comes after 32768 - 284 = 32484 updates. It leaves the root a
    // little above 16384, so the next ones follow about every 16300 updates, and 100000 updates go
    // well past three.
    EXPECT_GE(rebuilds, 3);
    expectSound(tree);
  }
}

TEST(HuffmanTreeTest, RebuildHalvesRoundingUp) {
  // Symbol 'A' alone raises the root to 8000h; the next update rebuilds first: 'A' had
  // 1 + (8000h - 284) = 32485, halved rounding up 16243, then the update adds 1. Every other
  // leaf had 1 and keeps 1.
  HuffmanTree tree(LongestMatch::F30);
  const LzhParams& p = tree.params();
  // The root starts at 284, so 32484 updates bring it to exactly 32768; reaching the limit does
  // not rebuild yet, the next update does.
  for (int n = 0; n < 0x8000 - p.symbols; ++n) tree.update('A');
  ASSERT_EQ(tree.frequency(p.root), 0x8000);
  tree.update('B');
  EXPECT_EQ(tree.frequency(tree.leaf('A')), 16243);
  EXPECT_EQ(tree.frequency(tree.leaf('B')), 2);
  EXPECT_EQ(tree.frequency(tree.leaf('C')), 1);
  EXPECT_EQ(tree.frequency(p.root), 16243 + 2 + (p.symbols - 2));
  expectSound(tree);
}

TEST(HuffmanTreeTest, UpdateMovesAFrequentSymbolTowardsTheRoot) {
  HuffmanTree tree(LongestMatch::F60);
  auto depth = [&tree](int symbol) {
    int d = 0;
    for (int n = tree.leaf(symbol); n != tree.params().root; n = tree.parent(n)) ++d;
    return d;
  };
  // Levels 0 to 8 of the fresh tree take the 511 highest nodes, 116 to 626, so 'e' at node 101
  // starts at depth 9. After 50 updates it holds 51 of the 364 counts.
  const int before = depth('e');
  for (int n = 0; n < 50; ++n) tree.update('e');
  EXPECT_LT(depth('e'), before);
  expectSound(tree);
}

// The published decode tables in runs: (value, how many 8-bit indices in a row have it).
TEST(PositionTablesTest, HaveThePublishedShape) {
  std::vector<std::pair<int, int>> upperRuns = {{0, 32}, {1, 16}, {2, 16}, {3, 16}};
  for (int v = 4; v <= 11; ++v) upperRuns.push_back({v, 8});
  for (int v = 12; v <= 23; ++v) upperRuns.push_back({v, 4});
  for (int v = 24; v <= 47; ++v) upperRuns.push_back({v, 2});
  for (int v = 48; v <= 63; ++v) upperRuns.push_back({v, 1});
  // A code of n bits fills 2^(8 - n) indices, so a count here is that times the number of values
  // with the length: three values of 4 bits give 3 * 16 = 48.
  const std::vector<std::pair<int, int>> lengthRuns = {{3, 32}, {4, 48}, {5, 64},
                                                       {6, 48}, {7, 48}, {8, 16}};
  auto expectRuns = [](const std::array<std::uint8_t, 256>& table,
                       const std::vector<std::pair<int, int>>& runs, const char* name) {
    std::size_t i = 0;
    for (const auto& [value, count] : runs)
      for (int k = 0; k < count; ++k, ++i) ASSERT_EQ(table.at(i), value) << name << " " << i;
    EXPECT_EQ(i, table.size()) << name;
  };
  expectRuns(kPositionTables.upper, upperRuns, "upper");
  expectRuns(kPositionTables.length, lengthRuns, "length");
}

TEST(PositionTablesTest, EncoderCodesAreThePrefixesTheDecoderLooksUp) {
  struct Known {
    // The code stands in the high bits of a byte with zeros below: 0010 is 0x20. Within one length
    // the codes step by 2^(8 - length), so value 11 is 0x50 + 7 * 8 = 0x88.
    int upper, code, length;
  };
  // Hand-worked first codes of each length: 000, 0010, 01010, 100100, 1100000, 11110000.
  for (const Known k : {Known{0, 0x00, 3}, Known{1, 0x20, 4}, Known{3, 0x40, 4}, Known{4, 0x50, 5},
                        Known{11, 0x88, 5}, Known{12, 0x90, 6}, Known{24, 0xC0, 7},
                        Known{47, 0xEE, 7}, Known{48, 0xF0, 8}, Known{63, 0xFF, 8}}) {
    EXPECT_EQ(kPositionTables.code.at(static_cast<std::size_t>(k.upper)), k.code) << k.upper;
    EXPECT_EQ(kPositionTables.codeLength.at(static_cast<std::size_t>(k.upper)), k.length);
  }
  for (int v = 0; v < 64; ++v) {
    const int code = kPositionTables.code.at(static_cast<std::size_t>(v));
    const int length = kPositionTables.codeLength.at(static_cast<std::size_t>(v));
    // The low bits belong to whatever follows the code in the stream, so every filling must find
    // the same value: value 4, 0x50 with 5 bits, owns 0x50 to 0x57.
    for (int rest = 0; rest < (1 << (8 - length)); ++rest) {
      EXPECT_EQ(kPositionTables.upper.at(static_cast<std::size_t>(code | rest)), v);
      EXPECT_EQ(kPositionTables.length.at(static_cast<std::size_t>(code | rest)), length);
    }
  }
}

}  // namespace
}  // namespace codecs
