#include "host/fonts/fonts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const int kHeights[] = {8, 14, 16};

const std::uint8_t* glyph(int height, int c) { return host::romFont(height) + c * height; }

TEST(RomFont, OnlyTheThreeHeightsExist) {
  for (int h : kHeights) EXPECT_NE(host::romFont(h), nullptr) << h;
  for (int h : {0, 7, 9, 12, 15, 17, -1}) EXPECT_EQ(host::romFont(h), nullptr) << h;
}

TEST(RomFont, BlankAndFullBlock) {
  for (int h : kHeights) {
    for (int c : {0x00, 0x20}) {
      for (int r = 0; r < h; ++r) EXPECT_EQ(glyph(h, c)[r], 0) << h << " " << c << " " << r;
    }
    for (int r = 0; r < h; ++r) EXPECT_EQ(glyph(h, 0xDB)[r], 0xFF) << h << " row " << r;
  }
}

// Code-page-437 order: the half blocks sit at DC (lower), DD (left), DE (right), DF (upper).
TEST(RomFont, HalfBlocksShowTheOrder) {
  for (int h : kHeights) {
    for (int r = 0; r < h; ++r) {
      EXPECT_EQ(glyph(h, 0xDD)[r], 0xF0) << h << " row " << r;
      EXPECT_EQ(glyph(h, 0xDE)[r], 0x0F) << h << " row " << r;
    }
    EXPECT_EQ(glyph(h, 0xDF)[0], 0xFF) << h;
    EXPECT_EQ(glyph(h, 0xDF)[h - 1], 0x00) << h;
    EXPECT_EQ(glyph(h, 0xDC)[0], 0x00) << h;
    EXPECT_EQ(glyph(h, 0xDC)[h - 1], 0xFF) << h;
  }
}

// 'A' has ink and is mirror-symmetric about the middle of its own columns; this catches a
// font stored with its bits in the wrong order or its rows offset.
TEST(RomFont, CapitalAIsSymmetric) {
  for (int h : kHeights) {
    const std::uint8_t* g = glyph(h, 'A');
    int lo = 8, hi = -1, ink = 0;
    for (int r = 0; r < h; ++r)
      for (int x = 0; x < 8; ++x)
        if (g[r] & (0x80 >> x)) {
          lo = std::min(lo, x);
          hi = std::max(hi, x);
          ++ink;
        }
    ASSERT_GT(ink, 10) << h;
    for (int r = 0; r < h; ++r)
      for (int x = lo; x <= hi; ++x)
        EXPECT_EQ(bool(g[r] & (0x80 >> x)), bool(g[r] & (0x80 >> (lo + hi - x))))
            << h << " row " << r << " column " << x;
    // The apex is above the cross bar: the top inked row is narrower than the widest one.
    int top = 0;
    while (g[top] == 0) ++top;
    EXPECT_LT(__builtin_popcount(g[top]), 6) << h;
  }
}

}  // namespace
