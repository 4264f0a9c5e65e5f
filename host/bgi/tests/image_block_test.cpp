/*
 * Checks the byte layout of BGI image blocks from three sides: the computed size, the builder that
 * fills a block from a colour callback, and the reader that hands a block's pixels to another
 * callback. Tables of named cases drive the size checks and the refusals of short blocks. Several
 * plain tests share kNinePixels, which is both the builder's expected output and the reader's
 * input. Because its bytes are written out by hand, a mistake made alike in builder and reader
 * still shows.
 */
#include "host/bgi/image_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Block = std::vector<std::uint8_t>;

// The name becomes part of the test's name, so it must be unique in its table and hold only
// letters, digits and underscores.
struct SizeCase {
  std::string name;
  int width, height;
  std::size_t bytes;
};
// GoogleTest finds this by argument-dependent lookup; without it a failing case would be shown as
// a dump of the struct's raw bytes.
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class ImageBytes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ImageBytes, HeaderAndFourPlanesARow) {
  EXPECT_EQ(host::bgiImageBytes(GetParam().width, GetParam().height), GetParam().bytes);
}

// bytes = 4 + 4 * h * ((w + 7) / 8); 0 for a side no header word can describe.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ImageBytes,
    ::testing::Values(SizeCase{"OnePixel", 1, 1, 8},                // 4 + 4*1*1
                      SizeCase{"OneFullByte", 8, 1, 8},             // (8+7)/8 = 1
                      SizeCase{"NinthPixelStartsAByte", 9, 2, 20},  // 4 + 4*2*2
                      SizeCase{"TwoBytes", 16, 3, 28},              // 4 + 4*3*2
                      SizeCase{"ThreeBytes", 17, 1, 16},            // 4 + 4*1*3
                      SizeCase{"ButtonPicture", 97, 19, 992},       // 4 + 4*19*13 = 4 + 988
                      SizeCase{"WholeScreen", 640, 480, 153604},    // 4 + 4*480*80
                      SizeCase{"WidestHeader", 65536, 1, 32772},    // 4 + 4*1*8192
                      SizeCase{"NoWidth", 0, 5, 0}, SizeCase{"NoHeight", 5, 0, 0},
                      SizeCase{"TooWide", 65537, 1, 0}, SizeCase{"TooTall", 1, 65537, 0}),
    [](const auto& info) { return info.param.name; });

// Width 9, height 1: pixel 0 colour 5 (planes 0 and 2), pixel 8 colour 10 (planes 1 and 3).
// Two bytes a plane row; pixel 8 is bit 7 of each plane's second byte.
const Block kNinePixels{0x08, 0x00, 0x00, 0x00,  // width - 1 = 8, height - 1 = 0
                        0x80, 0x00,              // plane 0
                        0x00, 0x80,              // plane 1
                        0x80, 0x00,              // plane 2
                        0x00, 0x80};             // plane 3

TEST(ImageBlock, MadeInTheDocumentedLayout) {
  // Every plane is set by exactly one of the two coloured pixels, so swapping neighbouring planes
  // changes the bytes. Pixels 1 to 7 are 0, and comparing whole blocks also demands zero bits past
  // the width.
  const Block block = host::makeBgiImage(9, 1, [](int x, int) {
    return x == 0 ? 5 : x == 8 ? 10 : 0;
  });
  EXPECT_EQ(block, kNinePixels);
}

// The width word tests the byte order, since 0x012B has two different bytes, while 0x0101 reads
// the same either way round.
TEST(ImageBlock, HeaderWordsAreLittleEndianSizeLessOne) {
  const Block block = host::makeBgiImage(300, 258, [](int, int) { return 0; });
  // ASSERT ends the test here, so the indexing below cannot run past a block that came out too
  // short.
  ASSERT_GE(block.size(), 4u);
  EXPECT_EQ(block[0], 0x2B);  // 299 = 0x012B
  EXPECT_EQ(block[1], 0x01);
  EXPECT_EQ(block[2], 0x01);  // 257 = 0x0101
  EXPECT_EQ(block[3], 0x01);
  EXPECT_EQ(host::bgiImageExtent(block), (host::BgiImageExtent{300, 258}));
}

TEST(ImageBlock, ReadBackGivesEveryPixelOnceInOrder) {
  // Since 7 is odd, any 16 neighbouring pixels of a row take all 16 colours: x = 0, 1, 2, 3 in row
  // 0 give 0, 7, 14, 5. A shifted pixel or a mixed-up plane therefore changes the colours read
  // back.
  const auto colourAt = [](int x, int y) { return (x * 7 + y * 3) & 15; };
  const Block block = host::makeBgiImage(21, 5, colourAt);
  int count = 0;
  int lastIndex = -1;
  ASSERT_TRUE(host::forEachBgiImagePixel(block, 0, 0, 21, 5, [&](int x, int y, std::uint8_t c) {
    EXPECT_EQ(c, colourAt(x, y)) << x << "," << y;
    // A strictly rising index rules out repeats and steps back; inside a 21 x 5 area the final
    // count of 105 then leaves no pixel out.
    EXPECT_GT(y * 21 + x, lastIndex);
    lastIndex = y * 21 + x;
    ++count;
  }));
  EXPECT_EQ(count, 21 * 5);
}

TEST(ImageBlock, BitsPastTheWidthAreIgnored) {
  Block block = kNinePixels;
  // Bit 7 of each byte is left as it was, so pixels 0 and 8 keep colours 5 and 10. Starting at
  // byte 4 spares the header, which would otherwise announce another size.
  for (std::size_t i = 4; i < block.size(); ++i) block[i] |= 0x7F;  // pixels 1..7 and 9..15
  // Pixels 1 to 7 now have every plane set (15); 9 to 15 lie past the width.
  std::vector<int> colours;
  // The area is far larger than the picture, so only the width in the header can stop a row after
  // nine pixels.
  ASSERT_TRUE(host::forEachBgiImagePixel(block, 0, 0, 100, 100,
                                         [&](int, int, std::uint8_t c) { colours.push_back(c); }));
  EXPECT_EQ(colours, (std::vector<int>{5, 15, 15, 15, 15, 15, 15, 15, 10}));
}

struct ShortCase {
  std::string name;
  Block block;
};
void PrintTo(const ShortCase& c, std::ostream* os) { *os << c.name; }

class ShortBlocks : public ::testing::TestWithParam<ShortCase> {};

// The length has to be checked before the first callback: a block one byte short still holds the
// data of its first pixels, yet none may be delivered.
TEST_P(ShortBlocks, AreRefusedWithoutAPixel) {
  const Block& block = GetParam().block;
  EXPECT_FALSE(host::bgiImageExtent(block).has_value());
  bool called = false;
  EXPECT_FALSE(host::forEachBgiImagePixel(block, 0, 0, 640, 480,
                                          [&](int, int, std::uint8_t) { called = true; }));
  EXPECT_FALSE(called);
}

// Works on its own copy, so the shared constant stays whole. The block must not be empty, as
// pop_back needs a last element.
Block withoutLast(Block b) {
  b.pop_back();
  return b;
}

// HugeHeader needs 2147483652 bytes, more than a signed 32-bit int holds, so the size must be
// worked out in a wider type for the comparison with 8 to come out right.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShortBlocks,
    ::testing::Values(ShortCase{"Empty", {}}, ShortCase{"HalfAHeader", {0x00, 0x00, 0x00}},
                      // A 1x1 block needs 4 + 4 = 8 bytes.
                      ShortCase{"HeaderOnly", {0x00, 0x00, 0x00, 0x00}},
                      ShortCase{"OneByteShort", withoutLast(kNinePixels)},
                      // 65536 x 65536 announced: 4 + 4 * 65536 * 8192 bytes, far more than 8.
                      ShortCase{"HugeHeader", {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4}}),
    [](const auto& info) { return info.param.name; });

TEST(ImageBlock, BytesPastTheRowsAreAllowed) {
  Block block = kNinePixels;
  block.insert(block.end(), {0xAA, 0x55});
  EXPECT_EQ(host::bgiImageExtent(block), (host::BgiImageExtent{9, 1}));
}

// A picture placed wholly outside the area is still a valid block, so the result is true and only
// the callback stays silent. With the left edge at the largest int, pixel 1 would already overflow
// a plain int sum.
TEST(ImageBlock, FarPlacementsLandNowhere) {
  bool called = false;
  const auto mark = [&](int, int, std::uint8_t) { called = true; };
  EXPECT_TRUE(host::forEachBgiImagePixel(kNinePixels, 2147483647, 0, 640, 480, mark));
  // The smallest int is written as a difference because 2147483648 alone does not fit an int.
  EXPECT_TRUE(host::forEachBgiImagePixel(kNinePixels, -2147483647 - 1, 0, 640, 480, mark));
  EXPECT_TRUE(host::forEachBgiImagePixel(kNinePixels, 0, 2147483647, 640, 480, mark));
  EXPECT_FALSE(called);
}

}  // namespace
