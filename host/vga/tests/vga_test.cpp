#include "host/vga/vga.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "host/time/clock.h"

namespace host {
namespace {

constexpr std::uint16_t kSeq = 0x3C4, kGc = 0x3CE, kAttr = 0x3C0, kStatus = 0x3DA;

class VgaTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(vga.setMode(0x12)); }

  void seq(int index, int value) {
    vga.out16(kSeq, static_cast<std::uint16_t>(index | (value << 8)));
  }
  void gc(int index, int value) {
    vga.out16(kGc, static_cast<std::uint16_t>(index | (value << 8)));
  }
  void attr(int index, int value) {
    vga.in8(kStatus);
    vga.out8(kAttr, static_cast<std::uint8_t>(index));
    vga.out8(kAttr, static_cast<std::uint8_t>(value));
  }
  // Raw plane bytes, bypassing the graphics controller.
  void poke(int page, std::uint32_t offset, std::array<std::uint8_t, 4> bytes) {
    for (int p = 0; p < 4; ++p) vga.planeForWriting(page, p)[offset] = bytes[p];
  }
  std::array<std::uint8_t, 4> peek(int page, std::uint32_t offset) const {
    std::array<std::uint8_t, 4> out{};
    for (int p = 0; p < 4; ++p) out[p] = vga.plane(page, p)[offset];
    return out;
  }

  VgaDevice vga;
};

// ---------------------------------------------------------------------------------------------
// Write modes x functions x masks, against bytes worked out by hand.
//
// Every case: the latches are loaded from offset 100, which holds
//   plane 0 F0 = 1111 0000   plane 1 CC = 1100 1100
//   plane 2 AA = 1010 1010   plane 3 55 = 0101 0101
// and the CPU byte is written to offset 200, which holds 11 22 33 44 before. Planes outside
// the map mask keep 11/22/33/44; bits outside the bit mask come from the LATCHES (not from the
// old contents at 200), as on the hardware.

struct WriteCase {
  const char* name;
  int writeMode, function, rotate;  // function: 0 replace, 1 AND, 2 OR, 3 XOR
  int setReset, enableSetReset, bitMask, mapMask, data;
  std::array<std::uint8_t, 4> expected;
};

// Test output names the case instead of dumping its bytes.
void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }

const WriteCase kWriteCases[] = {
    // Mode 0, plain: the data byte lands in all planes.
    {"m0_replace", 0, 0, 0, 0, 0, 0xFF, 0x0F, 0x3C, {0x3C, 0x3C, 0x3C, 0x3C}},
    // Map mask 0101: planes 0 and 2 only; 1 and 3 keep 22 and 44.
    {"m0_mapmask", 0, 0, 0, 0, 0, 0xFF, 0x05, 0x3C, {0x3C, 0x22, 0x3C, 0x44}},
    // Bit mask 0F: low nibble from data (C), high nibble from the latch.
    // F0 -> F|C = FC; CC -> C|C = CC; AA -> A|C = AC; 55 -> 5|C = 5C.
    {"m0_bitmask", 0, 0, 0, 0, 0, 0x0F, 0x0F, 0x3C, {0xFC, 0xCC, 0xAC, 0x5C}},
    // AND 0011 1100: F0 -> 0011 0000 = 30; CC 1100 1100 -> 0000 1100 = 0C;
    // AA 1010 1010 -> 0010 1000 = 28; 55 0101 0101 -> 0001 0100 = 14.
    {"m0_and", 0, 1, 0, 0, 0, 0xFF, 0x0F, 0x3C, {0x30, 0x0C, 0x28, 0x14}},
    // OR 0011 1100: F0 -> FC; CC -> 1111 1100 = FC; AA -> 1011 1110 = BE; 55 -> 0111 1101 = 7D.
    {"m0_or", 0, 2, 0, 0, 0, 0xFF, 0x0F, 0x3C, {0xFC, 0xFC, 0xBE, 0x7D}},
    // XOR 0011 1100: F0 -> 1100 1100 = CC; CC -> 1111 0000 = F0; AA -> 1001 0110 = 96;
    // 55 -> 0110 1001 = 69.
    {"m0_xor", 0, 3, 0, 0, 0, 0xFF, 0x0F, 0x3C, {0xCC, 0xF0, 0x96, 0x69}},
    // Rotate right 1: 1000 0001 -> 1100 0000 = C0 (bit 0 wraps to bit 7).
    {"m0_rotate1", 0, 0, 1, 0, 0, 0xFF, 0x0F, 0x81, {0xC0, 0xC0, 0xC0, 0xC0}},
    // Rotate right 3: 0000 1111 -> 1110 0001 = E1.
    {"m0_rotate3", 0, 0, 3, 0, 0, 0xFF, 0x0F, 0x0F, {0xE1, 0xE1, 0xE1, 0xE1}},
    // Set/reset 0101 enabled on all planes: planes 0, 2 all ones, 1, 3 all zeros; data ignored.
    {"m0_setreset_all", 0, 0, 0, 0x05, 0x0F, 0xFF, 0x0F, 0x3C, {0xFF, 0x00, 0xFF, 0x00}},
    // Set/reset enabled on planes 0, 1 only: 0 -> FF, 1 -> 00; planes 2, 3 take the data 3C.
    {"m0_setreset_partial", 0, 0, 0, 0x05, 0x03, 0xFF, 0x0F, 0x3C, {0xFF, 0x00, 0x3C, 0x3C}},
    // plotPixel-like: set/reset 1010, bit mask 0001 1000 (keep mask 1110 0111 from the latch).
    // p0 (sr 0): F0 & E7 = 1110 0000 = E0.
    // p1 (sr 1): 18 | (CC & E7 = 1100 0100) = 1101 1100 = DC.
    // p2 (sr 0): AA & E7 = 1010 0010 = A2.
    // p3 (sr 1): 18 | (55 & E7 = 0100 0101) = 0101 1101 = 5D.
    {"m0_setreset_bitmask", 0, 0, 0, 0x0A, 0x0F, 0x18, 0x0F, 0x00, {0xE0, 0xDC, 0xA2, 0x5D}},
    // XOR with set/reset 1111: every plane inverted: 0F 33 55 AA.
    {"m0_setreset_xor", 0, 3, 0, 0x0F, 0x0F, 0xFF, 0x0F, 0x00, {0x0F, 0x33, 0x55, 0xAA}},
    // OR with set/reset on plane 0 only (sr 1): p0 F0|FF = FF; planes 1-3 take data 00 ORed
    // with the latch: CC AA 55.
    {"m0_setreset_or_one", 0, 2, 0, 0x01, 0x01, 0xFF, 0x0F, 0x00, {0xFF, 0xCC, 0xAA, 0x55}},
    // Everything at once: data 3C rotated 4 -> C3 = 1100 0011, AND, bit mask F0, map mask 1011.
    // p0: F0 & C3 = C0; high nibble C, low nibble of latch 0 -> C0.
    // p1: CC & C3 = C0; C | latch low C -> CC.
    // p2: not in the map mask -> keeps 33.
    // p3: 55 & C3 = 0100 0001 = 41; high 4 | latch low 5 -> 45.
    {"m0_combined", 0, 1, 4, 0, 0, 0xF0, 0x0B, 0x3C, {0xC0, 0xCC, 0x33, 0x45}},
    // Mode 1: the latches are written, data and bit mask do not matter.
    {"m1_all", 1, 0, 0, 0, 0, 0xFF, 0x0F, 0x00, {0xF0, 0xCC, 0xAA, 0x55}},
    {"m1_mapmask_bitmask_ignored", 1, 3, 2, 0x0F, 0x0F, 0x00, 0x06, 0x77, {0x11, 0xCC, 0xAA, 0x44}},
    // Mode 2: data 0101 -> planes 0, 2 all ones, 1, 3 all zeros.
    {"m2_replace", 2, 0, 0, 0, 0, 0xFF, 0x0F, 0x05, {0xFF, 0x00, 0xFF, 0x00}},
    // Mode 2, data F9 (low nibble 1001: planes 0 and 3), bit mask 1000 0001 (keep 0111 1110).
    // p0: 81 | (F0 & 7E = 0111 0000) = F1.
    // p1: 00 | (CC & 7E = 0100 1100) = 4C.
    // p2: 00 | (AA & 7E = 0010 1010) = 2A.
    // p3: 81 | (55 & 7E = 0101 0100) = D5.
    {"m2_bitmask", 2, 0, 0, 0, 0, 0x81, 0x0F, 0xF9, {0xF1, 0x4C, 0x2A, 0xD5}},
    // Mode 2, XOR colour 1111 under bit mask 0F: low nibble inverted, high nibble kept.
    // F0 -> F|F = FF; CC -> C|3 = C3; AA -> A|5 = A5; 55 -> 5|A = 5A.
    {"m2_xor_bitmask", 2, 3, 0, 0, 0, 0x0F, 0x0F, 0x0F, {0xFF, 0xC3, 0xA5, 0x5A}},
    // Mode 2 neither rotates nor uses set/reset: colour 0110 -> 00 FF FF 00 although rotate 3
    // would turn 06 into C0 and set/reset 0 is enabled everywhere.
    {"m2_no_rotate_no_setreset", 2, 0, 3, 0x00, 0x0F, 0xFF, 0x0F, 0x06, {0x00, 0xFF, 0xFF, 0x00}},
    // Mode 3: mask = data 3C AND bit mask FF = 0011 1100 (keep 1100 0011); set/reset 1100.
    // p0 (0): F0 & C3 = C0.  p1 (0): CC & C3 = C0.
    // p2 (1): 3C | (AA & C3 = 1000 0010) = BE.  p3 (1): 3C | (55 & C3 = 0100 0001) = 7D.
    {"m3_setreset", 3, 0, 0, 0x0C, 0x00, 0xFF, 0x0F, 0x3C, {0xC0, 0xC0, 0xBE, 0x7D}},
    // Mode 3: data 3C rotated 2 -> 0000 1111, AND bit mask F0 -> 00: nothing changes, every
    // plane gets its latch.
    {"m3_rotate_mask_empty", 3, 0, 2, 0x0F, 0x0F, 0xF0, 0x0F, 0x3C, {0xF0, 0xCC, 0xAA, 0x55}},
    // Mode 3: data F0 rotated 2 -> 0011 1100, AND F0 -> 0011 0000 (keep 1100 1111);
    // set/reset 0011 (enable set/reset 0 does not matter in mode 3).
    // p0 (1): 30 | (F0 & CF = 1100 0000) = F0.  p1 (1): 30 | (CC & CF = 1100 1100) = FC.
    // p2 (0): AA & CF = 1000 1010 = 8A.  p3 (0): 55 & CF = 0100 0101 = 45.
    {"m3_rotate_mask", 3, 0, 2, 0x03, 0x00, 0xF0, 0x0F, 0xF0, {0xF0, 0xFC, 0x8A, 0x45}},
    // Mode 3 XOR with set/reset 1111, data FF, bit mask 0F: as m2_xor_bitmask, FF C3 A5 5A.
    {"m3_xor", 3, 3, 0, 0x0F, 0x00, 0x0F, 0x0F, 0xFF, {0xFF, 0xC3, 0xA5, 0x5A}},
    // Mode 3 with map mask 1000: only plane 3 written: 3C | (55 & C3) with set/reset bit 3 = 1
    // -> 7D; others keep 11 22 33.
    {"m3_mapmask", 3, 0, 0, 0x08, 0x00, 0xFF, 0x08, 0x3C, {0x11, 0x22, 0x33, 0x7D}},
};

class WriteModeTable : public VgaTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteModeTable, MatchesHandWorkedBytes) {
  const WriteCase& c = GetParam();
  poke(0, 100, {0xF0, 0xCC, 0xAA, 0x55});
  poke(0, 200, {0x11, 0x22, 0x33, 0x44});
  vga.readMemory(100);  // load the latches
  gc(0, c.setReset);
  gc(1, c.enableSetReset);
  gc(3, (c.function << 3) | c.rotate);
  gc(5, c.writeMode);
  gc(8, c.bitMask);
  seq(2, c.mapMask);
  vga.writeMemory(200, static_cast<std::uint8_t>(c.data));
  EXPECT_EQ(peek(0, 200), c.expected);
  // The source stays as it was and the write does not touch the latches.
  EXPECT_EQ(peek(0, 100), (std::array<std::uint8_t, 4>{0xF0, 0xCC, 0xAA, 0x55}));
  EXPECT_EQ(vga.latch(0), 0xF0);
  EXPECT_EQ(vga.latch(3), 0x55);
}

INSTANTIATE_TEST_SUITE_P(AllCases, WriteModeTable, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Read modes

TEST_F(VgaTest, ReadMode0ReturnsTheSelectedPlaneAndLoadsAllLatches) {
  poke(0, 1234, {0xF0, 0xCC, 0xAA, 0x55});
  const std::uint8_t expected[4] = {0xF0, 0xCC, 0xAA, 0x55};
  for (int p = 0; p < 4; ++p) {
    gc(4, p);
    EXPECT_EQ(vga.readMemory(1234), expected[p]);
    for (int q = 0; q < 4; ++q) EXPECT_EQ(vga.latch(q), expected[q]);
  }
  // Only bits 1-0 of the read map select count.
  gc(4, 0x06);
  EXPECT_EQ(vga.graphicsRegister(4), 0x02);
  EXPECT_EQ(vga.readMemory(1234), 0xAA);
}

TEST_F(VgaTest, ReadMode1ComparesColoursWithDontCare) {
  // Per pixel (bit 7 .. bit 0) the colours are, reading plane 3..0 as bits 3..0:
  //   bit7 0111=7, bit6 1011=B, bit5 0101=5, bit4 1001=9,
  //   bit3 0110=6, bit2 1010=A, bit1 0100=4, bit0 1000=8.
  poke(0, 77, {0xF0, 0xCC, 0xAA, 0x55});
  gc(5, 0x08);
  struct Case {
    int compare, dontCare;
    std::uint8_t expected;
  } cases[] = {
      {0x07, 0x0F, 0x80},  // only bit 7 is colour 7
      {0x0A, 0x0F, 0x04},  // bit 2
      {0x05, 0x0F, 0x20},  // bit 5
      {0x08, 0x0F, 0x01},  // bit 0
      {0x0F, 0x0F, 0x00},  // no white pixel
      {0x03, 0x00, 0xFF},  // nothing cared about: every pixel matches
      {0x01, 0x01, 0xF0},  // plane 0 set: bits 7-4
      {0x03, 0x03, 0xC0},  // planes 0 and 1 set: bits 7, 6
      {0x04, 0x0C, 0xAA},  // plane 2 set, plane 3 clear: bits 7, 5, 3, 1
  };
  for (const Case& c : cases) {
    gc(2, c.compare);
    gc(7, c.dontCare);
    EXPECT_EQ(vga.readMemory(77), c.expected) << "compare " << c.compare << " care " << c.dontCare;
  }
  EXPECT_EQ(vga.latch(1), 0xCC);  // read mode 1 loads the latches too
}

// ---------------------------------------------------------------------------------------------
// Latches, wrap, pages

TEST_F(VgaTest, WriteMode1CopiesAllFourPlanesThroughTheLatches) {
  // copyScreenRect-style: a 3-byte row copied from row 10 to row 20.
  for (int i = 0; i < 3; ++i) {
    poke(0, 10 * 80 + i,
         {static_cast<std::uint8_t>(0x10 + i), static_cast<std::uint8_t>(0x20 + i),
          static_cast<std::uint8_t>(0x30 + i), static_cast<std::uint8_t>(0x40 + i)});
  }
  gc(5, 1);
  for (int i = 0; i < 3; ++i) {
    vga.readMemory(10 * 80 + i);
    vga.writeMemory(20 * 80 + i, 0x00);
  }
  gc(5, 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(peek(0, 20 * 80 + i), peek(0, 10 * 80 + i));
  }
  EXPECT_EQ(peek(0, 20 * 80 + 3), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
}

TEST_F(VgaTest, OffsetsWrapAt16Bits) {
  vga.writeMemory(0x10005, 0xA5);
  EXPECT_EQ(peek(0, 5), (std::array<std::uint8_t, 4>{0xA5, 0xA5, 0xA5, 0xA5}));
  poke(0, 0xFFFF, {1, 2, 3, 4});
  gc(4, 2);
  EXPECT_EQ(vga.readMemory(0x1FFFF), 3);
  EXPECT_EQ(vga.readMemory(0xFFFF), 3);
}

TEST_F(VgaTest, Mode12HasTwoSeparatePages) {
  EXPECT_EQ(vga.pageCount(), 2);
  vga.setCpuPage(1);
  EXPECT_EQ(vga.cpuPage(), 1);
  vga.writeMemory(0, 0xFF);
  EXPECT_EQ(vga.pixel(1, 0, 0), 15);
  EXPECT_EQ(vga.pixel(0, 0, 0), 0);
  EXPECT_NE(vga.plane(0, 0), vga.plane(1, 0));
  vga.setCpuPage(5);  // no such page: ignored
  EXPECT_EQ(vga.cpuPage(), 1);
  // Page 1 is a whole 4 x 64 KiB, not part of page 0's memory.
  vga.writeMemory(0xFFFF, 0xFF);
  EXPECT_EQ(peek(0, 0xFFFF), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(peek(1, 0xFFFF), (std::array<std::uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(VgaTest, PixelLevelAccess) {
  vga.setPixel(0, 9, 3, 0x0B);  // byte 3*80+1, bit 6; colour 1011: planes 0, 1, 3
  EXPECT_EQ(peek(0, 241), (std::array<std::uint8_t, 4>{0x40, 0x40, 0x00, 0x40}));
  EXPECT_EQ(vga.pixel(0, 9, 3), 0x0B);
  EXPECT_EQ(vga.pixel(0, 8, 3), 0);
  vga.setPixel(0, 640, 0, 15);
  vga.setPixel(0, -1, 0, 15);
  vga.setPixel(0, 0, 480, 15);
  EXPECT_EQ(vga.pixel(0, 640, 0), 0);
  EXPECT_EQ(vga.pixel(2, 0, 0), 0);
  EXPECT_EQ(vga.plane(2, 0), nullptr);
  EXPECT_EQ(vga.width(), 640);
  EXPECT_EQ(vga.height(), 480);
}

// ---------------------------------------------------------------------------------------------
// Index registers, attribute controller, DAC

TEST_F(VgaTest, IndexRegistersStayLatchedForRepeatedDataWrites) {
  vga.out8(kGc, 8);
  vga.out8(kGc + 1, 0x0F);
  EXPECT_EQ(vga.graphicsRegister(8), 0x0F);
  vga.out8(kGc + 1, 0xF0);
  EXPECT_EQ(vga.graphicsRegister(8), 0xF0);
  EXPECT_EQ(vga.in8(kGc), 8);
  EXPECT_EQ(vga.in8(kGc + 1), 0xF0);

  vga.out16(kGc, 0x0F01);  // register 1 := 0Fh
  EXPECT_EQ(vga.graphicsRegister(1), 0x0F);
  EXPECT_EQ(vga.in8(kGc), 1);
  vga.out8(kGc + 1, 0x03);
  EXPECT_EQ(vga.graphicsRegister(1), 0x03);
  EXPECT_EQ(vga.graphicsRegister(8), 0xF0);

  vga.out8(kSeq, 2);
  vga.out8(kSeq + 1, 0x01);
  vga.out8(kSeq + 1, 0x08);
  EXPECT_EQ(vga.sequencerRegister(2), 0x08);
  EXPECT_EQ(vga.in8(kSeq + 1), 0x08);
}

TEST_F(VgaTest, AttributeFlipFlopIsResetByReadingInputStatus1) {
  vga.in8(kStatus);
  vga.out8(kAttr, 0x31);  // index 11h (source bit on); next write would be data
  EXPECT_TRUE(vga.attributeFlipFlopIsData());
  vga.in8(kStatus);  // back to index
  EXPECT_FALSE(vga.attributeFlipFlopIsData());
  vga.out8(kAttr, 0x32);
  vga.out8(kAttr, 0x07);
  EXPECT_EQ(vga.attributeRegister(0x12), 0x07);
  EXPECT_EQ(vga.attributeRegister(0x11), 0x00);
  EXPECT_EQ(vga.in8(0x3C0), 0x32);
  EXPECT_EQ(vga.in8(0x3C1), 0x07);
  // The mono status port does not reset the flip-flop of a colour VGA (it is not decoded).
  vga.out8(kAttr, 0x33);
  EXPECT_EQ(vga.in8(0x3BA), 0xFF);
  vga.out8(kAttr, 0x05);
  EXPECT_EQ(vga.attributeRegister(0x13), 0x05);
  // Writing an index, data, index, data without any status read.
  vga.out8(kAttr, 0x30);
  vga.out8(kAttr, 0x81);
  vga.out8(kAttr, 0x34);
  vga.out8(kAttr, 0x01);
  EXPECT_EQ(vga.attributeRegister(0x10), 0x81);
  EXPECT_EQ(vga.attributeRegister(0x14), 0x01);
}

TEST_F(VgaTest, PaletteAddressSourceBlanksTheDisplay) {
  EXPECT_TRUE(vga.paletteAddressSource());
  vga.in8(kStatus);
  vga.out8(kAttr, 0x01);  // palette register 1 with the source bit clear
  vga.out8(kAttr, 0x3F);
  EXPECT_FALSE(vga.paletteAddressSource());
  for (std::uint32_t c : vga.resolvedPalette()) EXPECT_EQ(c, 0xFF000000u);
  vga.out8(kAttr, 0x20);
  EXPECT_TRUE(vga.paletteAddressSource());
  EXPECT_EQ(vga.resolvedPalette()[1], 0xFFFFFFFFu);
}

TEST_F(VgaTest, DacWriteAndReadAutoIncrement) {
  vga.out8(0x3C8, 5);
  const std::uint8_t values[] = {1, 2, 3, 4, 5, 6, 0xFF};
  for (std::uint8_t v : values) vga.out8(0x3C9, v);
  EXPECT_EQ(vga.dac(5), (Rgb6{1, 2, 3}));
  EXPECT_EQ(vga.dac(6), (Rgb6{4, 5, 6}));
  EXPECT_EQ(vga.dac(7), VgaDevice::defaultDac(7));  // one component pending: not written yet
  EXPECT_EQ(vga.in8(0x3C8), 7);
  EXPECT_EQ(vga.in8(0x3C7), 0);
  vga.out8(0x3C9, 0x40);
  vga.out8(0x3C9, 0x21);
  EXPECT_EQ(vga.dac(7), (Rgb6{0x3F, 0x00, 0x21}));  // 6 bits kept

  vga.out8(0x3C7, 5);
  EXPECT_EQ(vga.in8(0x3C7), 3);
  for (std::uint8_t v : {1, 2, 3, 4, 5, 6, 0x3F, 0x00, 0x21}) EXPECT_EQ(vga.in8(0x3C9), v);

  // Wraps from 255 to 0.
  vga.out8(0x3C8, 255);
  for (int i = 0; i < 6; ++i) vga.out8(0x3C9, 9);
  EXPECT_EQ(vga.dac(255), (Rgb6{9, 9, 9}));
  EXPECT_EQ(vga.dac(0), (Rgb6{9, 9, 9}));

  vga.setDac(20, Rgb6{10, 20, 30});
  EXPECT_EQ(vga.dac(20), (Rgb6{10, 20, 30}));
}

TEST_F(VgaTest, DefaultDacAndPalette) {
  // EGA colours: index bits rgbRGB; 2/3 = 42, 1/3 = 21.
  EXPECT_EQ(VgaDevice::defaultDac(0x01), (Rgb6{0, 0, 42}));
  EXPECT_EQ(VgaDevice::defaultDac(0x14), (Rgb6{42, 21, 0}));  // 010 100: brown
  EXPECT_EQ(VgaDevice::defaultDac(0x07), (Rgb6{42, 42, 42}));
  EXPECT_EQ(VgaDevice::defaultDac(0x38), (Rgb6{21, 21, 21}));  // 111 000: dark grey
  EXPECT_EQ(VgaDevice::defaultDac(0x39), (Rgb6{21, 21, 63}));
  EXPECT_EQ(VgaDevice::defaultDac(0x3F), (Rgb6{63, 63, 63}));
  EXPECT_EQ(VgaDevice::defaultDac(0x2A), (Rgb6{21, 42, 21}));  // 101 010
  // The rest of the 256-colour table: 64 is (63, 31, 31), 104 starts the medium wheel at
  // (0, 0, 28), the last wheel (low intensity, low saturation: levels 11 12 13 15 16) runs
  // from 224 = 32 + 8 * 24 (11, 11, 16) over 228 (16, 11, 16) and 232 (16, 11, 11) to
  // 247 (11, 12, 16), 248 on black.
  EXPECT_EQ(VgaDevice::defaultDac(64), (Rgb6{63, 31, 31}));
  EXPECT_EQ(VgaDevice::defaultDac(104), (Rgb6{0, 0, 28}));
  EXPECT_EQ(VgaDevice::defaultDac(224), (Rgb6{11, 11, 16}));
  EXPECT_EQ(VgaDevice::defaultDac(228), (Rgb6{16, 11, 16}));
  EXPECT_EQ(VgaDevice::defaultDac(232), (Rgb6{16, 11, 11}));
  EXPECT_EQ(VgaDevice::defaultDac(247), (Rgb6{11, 12, 16}));
  EXPECT_EQ(VgaDevice::defaultDac(248), (Rgb6{0, 0, 0}));

  const auto pal = vga.resolvedPalette();
  const std::uint32_t expected[16] = {
      0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA,
      0xFFAA5500, 0xFFAAAAAA, 0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF,
      0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
  };
  for (int i = 0; i < 16; ++i) EXPECT_EQ(pal[i], expected[i]) << i;
  EXPECT_EQ(VgaDevice::toArgb(Rgb6{1, 32, 62}), 0xFF0482FBu);  // 04, 80|02, F8|03
}

TEST_F(VgaTest, ResolvedPaletteThroughPlaneEnableColourSelectAndPelMask) {
  vga.setDac(0x21, Rgb6{63, 0, 0});
  vga.setDac(0x81, Rgb6{0, 63, 0});
  vga.setDac(0x09, Rgb6{0, 0, 63});
  // Palette register 1 = 21h; with P54S and colour select 00 its bits 5-4 become 00 -> DAC 01.
  vga.setPaletteRegister(1, 0x21);
  EXPECT_EQ(vga.resolvedPalette()[1], 0xFFFF0000u);
  attr(0x30, 0x81);  // P54S on
  EXPECT_EQ(vga.resolvedPalette()[1], VgaDevice::toArgb(VgaDevice::defaultDac(1)));
  // Colour select 1000: DAC bit 7 from colour select bit 3 -> 81h.
  attr(0x34, 0x08);
  EXPECT_EQ(vga.resolvedPalette()[1], 0xFF00FF00u);
  // Colour select 0010: bits 5-4 = 10 -> 21h again.
  attr(0x34, 0x02);
  EXPECT_EQ(vga.resolvedPalette()[1], 0xFFFF0000u);
  // PEL mask 0Fh cuts 21h to 01h.
  vga.out8(0x3C6, 0x0F);
  EXPECT_EQ(vga.resolvedPalette()[1], VgaDevice::toArgb(VgaDevice::defaultDac(1)));
  vga.out8(0x3C6, 0xFF);
  attr(0x30, 0x01);
  attr(0x34, 0x00);
  // Colour plane enable 0001: pixel 9 (1001) is seen as 1.
  attr(0x32, 0x01);
  EXPECT_EQ(vga.resolvedPalette()[9], 0xFFFF0000u);
  EXPECT_EQ(vga.resolvedPalette()[8], 0xFF000000u);
  // Port-level attribute writes leave the source bit on (index written as 3xh).
  EXPECT_TRUE(vga.paletteAddressSource());
}

TEST_F(VgaTest, RetraceBitsToggleSoWaitLoopsEnd) {
  // waitRetraceStart: while bit 3 set, then until set.
  int reads = 0;
  while (vga.in8(kStatus) & 0x08) ASSERT_LT(++reads, 10);
  while (!(vga.in8(kStatus) & 0x08)) ASSERT_LT(++reads, 10);
  // waitRetraceEnd: while clear, then until clear.
  reads = 0;
  while (!(vga.in8(kStatus) & 0x08)) ASSERT_LT(++reads, 10);
  while (vga.in8(kStatus) & 0x08) ASSERT_LT(++reads, 10);
  const std::uint8_t a = vga.in8(kStatus), b = vga.in8(kStatus);
  EXPECT_NE(a & 0x08, b & 0x08);
  EXPECT_NE(a & 0x01, b & 0x01);
}

// ponderoo's probeCrtc: a colour VGA answers at 3D4h only.
bool probeCrtc(VgaDevice& vga, std::uint16_t port) {
  vga.out8(port, 0x0F);
  const std::uint8_t old = vga.in8(static_cast<std::uint16_t>(port + 1));
  vga.out8(static_cast<std::uint16_t>(port + 1), 0x66);
  const std::uint8_t back = vga.in8(static_cast<std::uint16_t>(port + 1));
  vga.out8(static_cast<std::uint16_t>(port + 1), old);
  return back == 0x66;
}

TEST_F(VgaTest, ColourCrtcAnswersMonoDoesNot) {
  for (int mode : {0x03, 0x12}) {
    ASSERT_TRUE(vga.setMode(mode));
    EXPECT_TRUE(probeCrtc(vga, 0x3D4));
    EXPECT_FALSE(probeCrtc(vga, 0x3B4));
    EXPECT_EQ(vga.crtcRegister(0x0F), 0x00);  // the probe put the old value back
    EXPECT_EQ(vga.in8(0x3B5), 0xFF);
    EXPECT_EQ(vga.in8(0x3BA), 0xFF);
  }
  EXPECT_EQ(vga.in8(0x3CC), 0xE3);
  EXPECT_EQ(vga.in8(0x300), 0xFF);
}

TEST_F(VgaTest, CrtcDisplayStartAndWriteProtect) {
  vga.out16(0x3D4, 0x120C);
  vga.out16(0x3D4, 0x340D);
  EXPECT_EQ(vga.displayStart(), 0x1234);
  // CR11 bit 7 (set by the BIOS) protects registers 0-7.
  vga.out16(0x3D4, 0x0001);
  EXPECT_EQ(vga.crtcRegister(1), 0x4F);
  vga.out16(0x3D4, 0x0C11);
  vga.out16(0x3D4, 0x0001);
  EXPECT_EQ(vga.crtcRegister(1), 0x00);
}

TEST_F(VgaTest, ModeSetResetsRegistersAndPalette) {
  gc(5, 0x02);
  gc(8, 0x55);
  gc(1, 0x0F);
  seq(2, 0x01);
  attr(0x26, 0x3F);
  attr(0x30, 0x81);
  vga.out8(0x3C6, 0x0F);
  vga.setDac(3, Rgb6{1, 1, 1});
  vga.writeMemory(10, 0xFF);
  vga.setCpuPage(1);
  vga.setVisiblePage(1);
  vga.readMemory(10);

  EXPECT_FALSE(vga.setMode(0x13));  // unknown: nothing changes
  EXPECT_EQ(vga.graphicsRegister(8), 0x55);
  EXPECT_EQ(vga.mode(), 0x12);
  EXPECT_EQ(vga.visiblePage(), 1);

  ASSERT_TRUE(vga.setMode(18));  // decimal 18 is mode 12h
  EXPECT_EQ(vga.mode(), 0x12);
  EXPECT_TRUE(vga.isGraphicsMode());
  const std::uint8_t gcDefaults[9] = {0, 0, 0, 0, 0, 0, 0x05, 0x0F, 0xFF};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(vga.graphicsRegister(i), gcDefaults[i]) << i;
  EXPECT_EQ(vga.sequencerRegister(2), 0x0F);
  EXPECT_EQ(vga.sequencerRegister(4), 0x06);
  const std::uint8_t palette[16] = {0,    1,    2,    3,    4,    5,    0x14, 7,
                                    0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(vga.attributeRegister(i), palette[i]) << i;
  EXPECT_EQ(vga.attributeRegister(0x10), 0x01);
  EXPECT_EQ(vga.attributeRegister(0x12), 0x0F);
  EXPECT_EQ(vga.attributeRegister(0x14), 0x00);
  EXPECT_EQ(vga.pelMask(), 0xFF);
  EXPECT_EQ(vga.dac(3), VgaDevice::defaultDac(3));
  EXPECT_EQ(vga.dac(3), (Rgb6{0, 42, 42}));
  EXPECT_EQ(vga.cpuPage(), 0);
  EXPECT_EQ(vga.visiblePage(), 0);
  EXPECT_EQ(vga.latch(0), 0);
  EXPECT_EQ(vga.displayStart(), 0);
  EXPECT_TRUE(vga.paletteAddressSource());
  EXPECT_FALSE(vga.attributeFlipFlopIsData());
  EXPECT_EQ(peek(0, 10), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(peek(1, 10), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
}

TEST(VgaTextMode, BootsInTextModeWithBlankCells) {
  VgaDevice vga;
  EXPECT_EQ(vga.mode(), 0x03);
  EXPECT_FALSE(vga.isGraphicsMode());
  EXPECT_EQ(vga.pageCount(), 1);
  EXPECT_EQ(vga.width(), 640);
  EXPECT_EQ(vga.height(), 400);
  EXPECT_EQ(vga.textCell(0, 0), 0x0720);
  EXPECT_EQ(vga.textCell(24, 79), 0x0720);
  EXPECT_EQ(vga.textCell(25, 0), 0);
  EXPECT_EQ(vga.attributeRegister(0x10), 0x0C);
  EXPECT_EQ(vga.graphicsRegister(6), 0x0E);
  EXPECT_EQ(vga.crtcRegister(0x0A), 0x0D);
  const std::uint64_t g = vga.generation();
  vga.setTextCell(3, 4, 0x1F41);
  EXPECT_EQ(vga.textCell(3, 4), 0x1F41);
  EXPECT_GT(vga.generation(), g);
  vga.setMode(0x12);
  vga.setMode(0x03);
  EXPECT_EQ(vga.textCell(3, 4), 0x0720);
  EXPECT_EQ(vga.resolvedPalette()[6], 0xFFAA5500u);
}

// ---------------------------------------------------------------------------------------------
// Display timing and the status port

struct TimingCase {
  const char* name;
  int mode;
  double dotClockHz;
  int dots, horizontalTotal, horizontalDisplay, verticalTotal, verticalDisplay;
  int retraceStart, retraceEnd;
  double frameHz;
};

// Mode 3: misc 67h selects clock 1 (28.322 MHz); sequencer 1 = 00h: 9 dots; CR00 5Fh + 5 =
// 100 characters, CR01 4Fh + 1 = 80; CR06 BFh + CR07 (1Fh) bit 0 (256) + 2 = 449 lines,
// CR12 8Fh + bit 1 (256) + 1 = 400; retrace from CR10 9Ch + bit 2 (256) = 412 to the next
// line whose low nibble is CR11's Eh: 414. 28.322e6 / (100 x 9) / 449 = 70.09 Hz.
// Mode 12h: clock 0 (25.175 MHz), 8 dots, 100 and 80 characters; CR06 0Bh + CR07 (3Eh)
// bit 5 (512) + 2 = 525, CR12 DFh + 256 + 1 = 480; retrace EAh + 256 = 490 to 492;
// 25.175e6 / 800 / 525 = 59.94 Hz.
// Mode 1: clock 0, 8 dots doubled = 16; CR00 2Dh + 5 = 50, CR01 27h + 1 = 40; lines as mode 3;
// 25.175e6 / 800 / 449 = 70.08 Hz.
const TimingCase kTimingCases[] = {
    {"mode3", 0x03, 28.322e6, 9, 100, 80, 449, 400, 412, 414, 70.09},
    {"mode12h", 0x12, 25.175e6, 8, 100, 80, 525, 480, 490, 492, 59.94},
    {"mode1", 0x01, 25.175e6, 16, 50, 40, 449, 400, 412, 414, 70.08},
};

TEST(VgaTiming, TheRegistersGiveTheFrameRate) {
  for (const TimingCase& c : kTimingCases) {
    SCOPED_TRACE(c.name);
    VgaDevice vga;
    ASSERT_TRUE(vga.setMode(c.mode));
    const VgaDevice::DisplayTiming t = vga.displayTiming();
    EXPECT_EQ(t.dotClockHz, c.dotClockHz);
    EXPECT_EQ(t.dotsPerCharacter, c.dots);
    EXPECT_EQ(t.horizontalTotal, c.horizontalTotal);
    EXPECT_EQ(t.horizontalDisplay, c.horizontalDisplay);
    EXPECT_EQ(t.verticalTotal, c.verticalTotal);
    EXPECT_EQ(t.verticalDisplay, c.verticalDisplay);
    EXPECT_EQ(t.verticalRetraceStart, c.retraceStart);
    EXPECT_EQ(t.verticalRetraceEnd, c.retraceEnd);
    EXPECT_NEAR(1e6 / t.framePeriodMicros(), c.frameHz, 0.01);
  }
}

TEST(VgaTiming, StatusBitsAlongOneFrameOfMode3) {
  // A line is 31.7774 us, of which 80 / 100 (25.42 us) shows characters.
  struct Case {
    const char* name;
    std::uint64_t micros;
    std::uint8_t status;
  };
  const Case cases[] = {
      {"line 0, first character", 0, 0x00},
      {"line 0, 25 us: still shown", 25, 0x00},
      {"line 0, 26 us: horizontal blanking", 26, 0x01},
      {"line 1 at 32 us", 32, 0x00},
      {"line 399 at 12680 us (399 x 31.7774 = 12679.2)", 12680, 0x00},
      {"line 400 at 12712 us (12711.0): below the shown lines", 12712, 0x01},
      {"line 412 at 13093 us (13092.3): vertical retrace", 13093, 0x09},
      {"line 413 at 13125 us (13124.1)", 13125, 0x09},
      {"line 414 at 13157 us (13155.8): retrace over", 13157, 0x01},
      {"next frame, line 0 at 14269 us (14268.1)", 14269, 0x00},
  };
  VgaDevice vga;
  for (const Case& c : cases) EXPECT_EQ(vga.statusAtMicros(c.micros), c.status) << c.name;
}

// A loop waiting for each retrace's start, as a program pacing itself by the display does.
int retracesInOneSecond(int mode, VirtualClock& clock) {
  VgaDevice vga;
  vga.setClock(&clock);
  EXPECT_TRUE(vga.setMode(mode));
  const std::uint64_t end = clock.nowMicros() + 1'000'000;
  int retraces = 0;
  while (clock.nowMicros() < end) {
    while (vga.in8(kStatus) & 0x08) {
    }
    while (!(vga.in8(kStatus) & 0x08)) {
    }
    ++retraces;
  }
  return retraces;
}

TEST(VgaTiming, RetraceLoopsRunAtTheFrameRateOnTheVirtualClock) {
  struct Case {
    const char* name;
    int mode;
    int retraces;
  };
  // From 0 the first retrace starts at 13092 us, then one every frame, and the loop counts
  // through the first one at or past 1 s: 1 + ceil((1e6 - 13092) / 14268.1) = 1 + 70 = 71
  // in mode 3 (the last at 1011859 us); in 12h at line 490, 15571 us:
  // 1 + ceil((1e6 - 15571) / 16683.2) = 1 + 60 = 61 (the last at 1016563 us).
  const Case cases[] = {{"mode 3", 0x03, 71}, {"mode 12h", 0x12, 61}};
  for (const Case& c : cases) {
    VirtualClock clock;
    EXPECT_EQ(retracesInOneSecond(c.mode, clock), c.retraces) << c.name;
    EXPECT_LT(clock.nowMicros(), 1'000'000u + 17'000u) << c.name;
  }
}

TEST(VgaTiming, StatusReadsOnARealClockDoNotWait) {
  VgaDevice vga;
  RealClock clock;
  vga.setClock(&clock);
  const std::uint64_t before = clock.nowMicros();
  for (int i = 0; i < 3; ++i) vga.in8(kStatus);
  // A real clock moves on its own: no read sleeps (bounded well above any scheduling delay).
  EXPECT_LT(clock.nowMicros() - before, 500'000u);
}

// ---------------------------------------------------------------------------------------------
// DAC address, modes, memory enable

TEST_F(VgaTest, DacReadsAndWritesShareOneAddress) {
  vga.setDac(10, Rgb6{1, 2, 3});
  vga.setDac(11, Rgb6{4, 5, 6});
  // 3C8h sets the address a read then uses: reads advance it by one entry per three.
  vga.out8(0x3C8, 10);
  for (std::uint8_t v : {1, 2, 3, 4}) EXPECT_EQ(vga.in8(0x3C9), v);
  // The two components read of entry 11 count: the write starts again at component 0 only
  // after 3C7h/3C8h. 3C7h to 20, then three writes land in entry 20.
  vga.out8(0x3C7, 20);
  for (std::uint8_t v : {7, 8, 9}) vga.out8(0x3C9, v);
  EXPECT_EQ(vga.dac(20), (Rgb6{7, 8, 9}));
  EXPECT_EQ(vga.in8(0x3C8), 21);
  EXPECT_EQ(vga.in8(0x3C7), 3);  // the last load was for reading
}

TEST(VgaModes, KeepMemoryBitAndFortyColumns) {
  VgaDevice vga;
  vga.setTextCell(2, 3, 0x1E41);
  ASSERT_TRUE(vga.setMode(VgaDevice::kModeText80 | VgaDevice::kKeepMemory));
  EXPECT_EQ(vga.mode(), 3);
  EXPECT_EQ(vga.textCell(2, 3), 0x1E41);
  ASSERT_TRUE(vga.setMode(VgaDevice::kModeText40));
  EXPECT_EQ(vga.textCells().columns(), 40);
  EXPECT_EQ(vga.textCells().pageBytes(), 0x800u);
  EXPECT_EQ(vga.textCell(2, 3), 0x0720);
  vga.setTextCell(0, 39, 0x0741);
  EXPECT_EQ(vga.textCells().byte(2 * 39), 0x41);
  EXPECT_EQ(vga.textCell(0, 40), 0);  // beyond the row
  EXPECT_FALSE(vga.setMode(0x13));
  EXPECT_EQ(vga.mode(), 1);

  ASSERT_TRUE(vga.setMode(0x12));
  vga.planeForWriting(0, 2)[100] = 0x5A;
  ASSERT_TRUE(vga.setMode(0x12 | VgaDevice::kKeepMemory));
  EXPECT_EQ(vga.plane(0, 2)[100], 0x5A);
  ASSERT_TRUE(vga.setMode(0x12));
  EXPECT_EQ(vga.plane(0, 2)[100], 0);
}

TEST_F(VgaTest, RamEnableCutsTheCpuOffVideoMemory) {
  gc(5, 0x00);
  vga.writeMemory(7, 0xAA);
  vga.out8(0x3C2, 0xE1);  // misc output without bit 1
  EXPECT_EQ(vga.readMemory(7), 0xFF);
  vga.writeMemory(7, 0x11);
  vga.out8(0x3C2, 0xE3);
  EXPECT_EQ(vga.readMemory(7), 0xAA);
}

TEST(VgaGeneration, BlinkPhasesMoveTheGenerationInTextModeOnly) {
  VirtualClock clock;
  VgaDevice vga;
  vga.setClock(&clock);
  std::uint64_t g = vga.generation();
  clock.advanceMicros(8 * 14269);  // frame 8: the cursor's phase changes
  EXPECT_GT(vga.generation(), g);
  g = vga.generation();
  ASSERT_TRUE(vga.setMode(0x12));
  EXPECT_GT(vga.generation(), g) << "never goes back when the blink phases drop out";
  g = vga.generation();
  clock.advanceMicros(8 * 16684);
  EXPECT_EQ(vga.generation(), g);
}

// ---------------------------------------------------------------------------------------------
// Generation

TEST_F(VgaTest, GenerationBumpsForVisibleChangesOnly) {
  std::uint64_t g = vga.generation();
  auto bumped = [&] {
    const bool b = vga.generation() != g;
    g = vga.generation();
    return b;
  };
  vga.setCpuPage(1);
  vga.writeMemory(0, 0xFF);
  EXPECT_FALSE(bumped()) << "hidden page write";
  vga.setPixel(1, 5, 5, 3);
  EXPECT_FALSE(bumped());
  vga.planeForWriting(1, 2);
  EXPECT_FALSE(bumped());
  gc(8, 0x0F);
  seq(2, 0x03);
  vga.readMemory(0);
  EXPECT_FALSE(bumped()) << "registers that do not change the picture";

  vga.setCpuPage(0);
  vga.writeMemory(0, 0xFF);
  EXPECT_TRUE(bumped());
  vga.setPixel(0, 1, 1, 1);
  EXPECT_TRUE(bumped());
  vga.planeForWriting(0, 0);
  EXPECT_TRUE(bumped());
  vga.setDac(1, Rgb6{1, 2, 3});
  EXPECT_TRUE(bumped());
  vga.out8(0x3C8, 2);
  vga.out8(0x3C9, 1);
  vga.out8(0x3C9, 1);
  EXPECT_FALSE(bumped()) << "incomplete DAC triple";
  vga.out8(0x3C9, 1);
  EXPECT_TRUE(bumped());
  vga.out8(0x3C6, 0x7F);
  EXPECT_TRUE(bumped());
  vga.setPaletteRegister(2, 9);
  EXPECT_TRUE(bumped());
  attr(0x30, 0x81);
  EXPECT_TRUE(bumped());
  attr(0x34, 0x04);
  EXPECT_TRUE(bumped());
  vga.out16(0x3D4, 0x500C);
  EXPECT_TRUE(bumped());
  vga.setVisiblePage(1);
  EXPECT_TRUE(bumped());
  vga.setCpuPage(0);
  vga.writeMemory(0, 0x00);
  EXPECT_FALSE(bumped()) << "page 0 is hidden now";
  vga.setCpuPage(1);
  vga.writeMemory(0, 0x00);
  EXPECT_TRUE(bumped());
  vga.setMode(0x12);
  EXPECT_TRUE(bumped());
}

// ---------------------------------------------------------------------------------------------
// crossmere's drawing routines at register level, as it programs them.

class PlanarLayer : public VgaTest {
 protected:
  // Resting state check: write mode 0, bit mask FFh, map mask 0Fh, set/reset disabled.
  void expectResting() {
    EXPECT_EQ(vga.graphicsRegister(5) & 3, 0);
    EXPECT_EQ(vga.graphicsRegister(8), 0xFF);
    EXPECT_EQ(vga.sequencerRegister(2), 0x0F);
    EXPECT_EQ(vga.graphicsRegister(1), 0x00);
  }
  void fillSpan(std::uint32_t offset, std::uint8_t mask) {
    gc(8, mask);
    vga.readMemory(offset);
    vga.writeMemory(offset, 0xFF);
  }
  void fillRect(int x1, int y1, int x2, int y2, int colour) {
    gc(0, colour);
    gc(1, 0x0F);
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const int left = x1 >> 3, right = x2 >> 3;
    const std::uint8_t leftMask = static_cast<std::uint8_t>(0xFF >> (x1 & 7));
    const std::uint8_t rightMask = static_cast<std::uint8_t>(0xFF80 >> (x2 & 7));
    for (int y = y1; y <= y2; ++y) {
      const std::uint32_t row = static_cast<std::uint32_t>(y * 80);
      if (left == right) {
        fillSpan(row + left, leftMask & rightMask);
      } else {
        fillSpan(row + left, leftMask);
        for (int b = left + 1; b < right; ++b) fillSpan(row + b, 0xFF);
        fillSpan(row + right, rightMask);
      }
    }
    gc(8, 0xFF);
    gc(1, 0x00);
    seq(2, 0x0F);
  }
  void plotPixel(int x, int y) {
    gc(8, 0x80 >> (x & 7));
    const std::uint32_t o = static_cast<std::uint32_t>(y * 80 + x / 8);
    vga.readMemory(o);
    vga.writeMemory(o, 0);
  }
  void glyphRow(std::uint32_t o, std::uint8_t mask, int colour) {
    gc(8, mask);
    vga.readMemory(o);
    vga.writeMemory(o, static_cast<std::uint8_t>(colour));
  }
  void drawGlyph(int x, int y, const std::uint8_t (&rows)[16], int colour) {
    gc(5, 2);
    const int s = x & 7;
    for (int r = 0; r < 16; ++r) {
      const std::uint32_t o = static_cast<std::uint32_t>((y + r) * 80 + x / 8);
      if (s == 0) {
        glyphRow(o, rows[r], colour);
      } else {
        glyphRow(o, static_cast<std::uint8_t>(rows[r] >> s), colour);
        glyphRow(o + 1, static_cast<std::uint8_t>((rows[r] << (8 - s)) & 0xFF), colour);
      }
    }
    gc(5, 0);
    gc(8, 0xFF);
  }
  void saveRect(int x1, int y1, int x2, int y2, std::vector<std::uint8_t>& buffer) {
    buffer.clear();
    for (int y = y1; y < y2; ++y)
      for (int x = x1; x < x2; ++x)
        for (int p = 0; p < 4; ++p) {
          gc(4, p);
          buffer.push_back(vga.readMemory(static_cast<std::uint32_t>(y * 80 + x)));
        }
  }
  void restoreRect(int x, int y, const std::vector<std::uint8_t>& buffer, int w, int h) {
    std::size_t i = 0;
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c)
        for (int p = 0; p < 4; ++p) {
          seq(2, 1 << p);
          const std::uint32_t o = static_cast<std::uint32_t>((y + r) * 80 + x + c);
          vga.readMemory(o);
          vga.writeMemory(o, buffer[i++]);
        }
    seq(2, 0x0F);
  }
  // Row-interleaved planar picture.
  void blitPlanar(int x, int y, const std::vector<std::uint8_t>& pic, int w, int h, bool xorMode) {
    if (xorMode) gc(3, 0x18);
    std::size_t i = 0;
    for (int r = 0; r < h; ++r)
      for (int p = 0; p < 4; ++p) {
        seq(2, 1 << p);
        for (int c = 0; c < w; ++c) {
          const std::uint32_t o = static_cast<std::uint32_t>((y + r) * 80 + x + c);
          if (xorMode) vga.readMemory(o);
          vga.writeMemory(o, pic[i++]);
        }
      }
    seq(2, 0x0F);
    if (xorMode) gc(3, 0x00);
  }
  void paintBackground() {
    // A recognisable background: pixel (x, y) gets colour (x + 3y) mod 16.
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 128; ++x)
        vga.setPixel(0, x, y, static_cast<std::uint8_t>((x + 3 * y) & 15));
  }
  static std::uint8_t background(int x, int y) {
    return static_cast<std::uint8_t>((x + 3 * y) & 15);
  }
};

TEST_F(PlanarLayer, FillRectWithSetResetAndBitMask) {
  paintBackground();
  fillRect(13, 5, 3, 2, 9);  // corners swapped on purpose: the rectangle 3..13 x 2..5
  expectResting();
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 24; ++x) {
      const bool inside = x >= 3 && x <= 13 && y >= 2 && y <= 5;
      EXPECT_EQ(vga.pixel(0, x, y), inside ? 9 : background(x, y)) << x << "," << y;
    }
  // Both corners in one byte: pixels 41..44 only.
  fillRect(41, 20, 44, 20, 0);
  for (int x = 32; x < 56; ++x)
    EXPECT_EQ(vga.pixel(0, x, 20), (x >= 41 && x <= 44) ? 0 : background(x, 20)) << x;
  // Three bytes wide: the middle byte under FFh.
  fillRect(6, 30, 17, 30, 15);
  for (int x = 0; x < 32; ++x)
    EXPECT_EQ(vga.pixel(0, x, 30), (x >= 6 && x <= 17) ? 15 : background(x, 30)) << x;
}

TEST_F(PlanarLayer, PlotPixelAndSetPixel) {
  paintBackground();
  gc(0, 0x0C);
  gc(1, 0x0F);
  plotPixel(10, 7);
  plotPixel(10, 8);
  gc(1, 0);
  gc(8, 0xFF);
  EXPECT_EQ(vga.pixel(0, 10, 7), 0x0C);
  EXPECT_EQ(vga.pixel(0, 10, 8), 0x0C);
  EXPECT_EQ(vga.pixel(0, 9, 7), background(9, 7));
  EXPECT_EQ(vga.pixel(0, 11, 7), background(11, 7));
}

TEST_F(PlanarLayer, GlyphsAreTransparentAlignedAndUnaligned) {
  paintBackground();
  std::uint8_t glyph[16];
  for (int r = 0; r < 16; ++r) glyph[r] = static_cast<std::uint8_t>(r % 2 ? 0x81 : 0x3C);
  drawGlyph(16, 10, glyph, 14);
  drawGlyph(35, 30, glyph, 5);  // s = 3
  expectResting();
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 8; ++c) {
      const bool on = (glyph[r] >> (7 - c)) & 1;
      EXPECT_EQ(vga.pixel(0, 16 + c, 10 + r), on ? 14 : background(16 + c, 10 + r));
      EXPECT_EQ(vga.pixel(0, 35 + c, 30 + r), on ? 5 : background(35 + c, 30 + r));
    }
  // Neighbours of the unaligned glyph's two bytes keep the background.
  for (int r = 0; r < 16; ++r) {
    for (int x = 32; x < 35; ++x) EXPECT_EQ(vga.pixel(0, x, 30 + r), background(x, 30 + r));
    for (int x = 43; x < 48; ++x) EXPECT_EQ(vga.pixel(0, x, 30 + r), background(x, 30 + r));
  }
}

TEST_F(PlanarLayer, FillBytesWithWriteMode2) {
  paintBackground();
  gc(5, 2);
  gc(8, 0xFF);
  for (int y = 4; y < 8; ++y)
    for (int x = 1; x < 3; ++x) {
      const auto o = static_cast<std::uint32_t>(y * 80 + x);
      vga.readMemory(o);
      vga.writeMemory(o, 6);
    }
  gc(5, 0);
  expectResting();
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool inside = x >= 8 && x < 24 && y >= 4 && y < 8;
      EXPECT_EQ(vga.pixel(0, x, y), inside ? 6 : background(x, y));
    }
}

TEST_F(PlanarLayer, SaveRectRestoreRectRoundTrip) {
  paintBackground();
  std::vector<std::uint8_t> buffer;
  saveRect(2, 8, 4, 24, buffer);  // 2 bytes x 16 rows
  ASSERT_EQ(buffer.size(), 2u * 16u * 4u);
  fillRect(0, 0, 127, 63, 3);  // scribble over everything
  restoreRect(2, 8, buffer, 2, 16);
  expectResting();
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 128; ++x) {
      const bool inside = x >= 16 && x < 32 && y >= 8 && y < 24;
      EXPECT_EQ(vga.pixel(0, x, y), inside ? background(x, y) : 3) << x << "," << y;
    }
  // The read map select is left at the plane read last.
  EXPECT_EQ(vga.graphicsRegister(4), 3);
}

TEST_F(PlanarLayer, MaskedSpriteKeepsTheScreenOutsideTheMask) {
  paintBackground();
  // One byte wide, two rows; picture colour 0x0A everywhere (planes 1 and 3 ones).
  const std::vector<std::uint8_t> pic = {0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF};
  const std::uint8_t mask[2] = {0xF0, 0x3C};
  std::vector<std::uint8_t> screenBytes;
  std::size_t i = 0;
  for (int r = 0; r < 2; ++r) {
    gc(8, mask[r]);
    for (int p = 0; p < 4; ++p) {
      seq(2, 1 << p);
      gc(4, p);
      const auto o = static_cast<std::uint32_t>((40 + r) * 80 + 5);
      const std::uint8_t old = vga.readMemory(o);  // xchg: read (latches), then write
      vga.writeMemory(o, pic[i]);
      screenBytes.push_back(old);
      ++i;
    }
  }
  seq(2, 0x0F);
  gc(8, 0xFF);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 8; ++c) {
      const int x = 40 + c, y = 40 + r;
      const bool on = (mask[r] >> (7 - c)) & 1;
      EXPECT_EQ(vga.pixel(0, x, y), on ? 0x0A : background(x, y)) << x << "," << y;
    }
}

TEST_F(PlanarLayer, BlitPlanarAndXorTwiceErases) {
  paintBackground();
  // 2 bytes x 2 rows, row-interleaved: row 0 planes 0..3, row 1 planes 0..3.
  // Each row holds w bytes of plane 0, then w of plane 1, 2, 3.
  const std::vector<std::uint8_t> pic = {
      0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0xFF,  // row 0
      0xAA, 0x55, 0x0F, 0xF0, 0x00, 0xFF, 0x00, 0xFF,  // row 1
  };
  // Row 0: plane 0 = FF 00, plane 1 = 00 FF, plane 2 = 00 00, plane 3 = FF FF
  // -> left byte colour 1001 = 9, right byte 1010 = A.
  blitPlanar(4, 50, pic, 2, 2, false);
  expectResting();
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(vga.pixel(0, 32 + c, 50), 9);
    EXPECT_EQ(vga.pixel(0, 40 + c, 50), 10);
  }
  // Row 1: plane 0 = AA 55, plane 1 = 0F F0, plane 2 = 00 FF, plane 3 = 00 FF.
  // Pixel 32 (bit 7 of the left bytes): 1, 0, 0, 0 -> 1; pixel 39 (bit 0): 0, 1, 0, 0 -> 2.
  EXPECT_EQ(vga.pixel(0, 32, 51), 1);
  EXPECT_EQ(vga.pixel(0, 39, 51), 2);
  // Pixel 40 (bit 7 of the right bytes): 0, 1, 1, 1 -> E; pixel 47: 1, 0, 1, 1 -> D.
  EXPECT_EQ(vga.pixel(0, 40, 51), 0x0E);
  EXPECT_EQ(vga.pixel(0, 47, 51), 0x0D);

  // XOR twice at a painted place restores it.
  std::vector<std::uint8_t> before;
  for (int y = 20; y < 22; ++y)
    for (int x = 8; x < 24; ++x) before.push_back(vga.pixel(0, x, y));
  blitPlanar(1, 20, pic, 2, 2, true);
  EXPECT_NE(vga.pixel(0, 8, 20), background(8, 20));
  blitPlanar(1, 20, pic, 2, 2, true);
  std::size_t k = 0;
  for (int y = 20; y < 22; ++y)
    for (int x = 8; x < 24; ++x) EXPECT_EQ(vga.pixel(0, x, y), before[k++]);
  EXPECT_EQ(vga.graphicsRegister(3), 0);
}

TEST_F(PlanarLayer, CopyScreenRectThroughLatchesOverlappingRows) {
  paintBackground();
  // copyScreenRectReverse: rows from the bottom up, 3 bytes wide, 8 rows, moved down 2 rows.
  seq(2, 0x0F);
  gc(5, 1);
  for (int r = 7; r >= 0; --r)
    for (int c = 0; c < 3; ++c) {
      vga.readMemory(static_cast<std::uint32_t>((10 + r) * 80 + 2 + c));
      vga.writeMemory(static_cast<std::uint32_t>((12 + r) * 80 + 2 + c), 0);
    }
  gc(5, 0);
  for (int r = 0; r < 8; ++r)
    for (int x = 16; x < 40; ++x) EXPECT_EQ(vga.pixel(0, x, 12 + r), background(x, 10 + r));
}

}  // namespace
}  // namespace host
