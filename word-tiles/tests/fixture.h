// The fixture of crossmere's tests: the headless host (virtual clock, scripted input) in
// mode 12h with the font copied, and helpers that look at video memory as pixels, read text
// back off the screen with the font and check the drawing layer's resting register state.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/core/host.h"
#include "host/core/script.h"
#include "host/fonts/fonts.h"
#include "host/testing/screen_text.h"
#include "word-tiles/hot_zones.h"
#include "word-tiles/planar.h"

namespace crossmere {

class CrossmereTest : public ::testing::Test {
 protected:
  // As the game starts: graphics mode with the font, the mouse reset and its pointer shown,
  // no zones.
  void SetUp() override {
    ASSERT_TRUE(enterGraphicsMode());
    resetMouseAndZones();
    ASSERT_EQ(detectMouse(), 1);
    showPointer();
  }
  void TearDown() override { resetMouseAndZones(); }

  // Polls the mouse until `done` holds, at most `ticks` ticks of the virtual clock (each
  // poll without a change waits for the next tick).
  template <class Done>
  bool pollUntil(Done done, std::uint64_t ticks = 200) {
    const std::uint64_t end = h.clock().ticksSinceOrigin() + ticks;
    while (h.clock().ticksSinceOrigin() < end)
      if (done()) return true;
    return false;
  }

  host::VgaDevice& vga() { return h.vga(); }
  int pixel(int x, int y) { return h.vga().pixel(0, x, y); }

  // The four planes of page 0, to compare the screen bit for bit.
  std::vector<std::uint8_t> screen() {
    std::vector<std::uint8_t> out;
    for (int p = 0; p < 4; ++p) {
      const std::uint8_t* plane = h.vga().plane(0, p);
      out.insert(out.end(), plane, plane + 80 * 480);
    }
    return out;
  }

  // A background with every colour in a pattern no routine draws by chance.
  void fillNoise(std::uint32_t seed = 12345) {
    std::uint32_t s = seed;
    for (int p = 0; p < 4; ++p) {
      std::uint8_t* plane = h.vga().planeForWriting(0, p);
      for (int i = 0; i < 80 * 480; ++i) {
        s = s * 1103515245u + 12345u;
        plane[i] = static_cast<std::uint8_t>(s >> 16);
      }
    }
  }

  // Reads `count` characters drawn in `colour` from (x, top), 8 pixels apart.
  std::string readText(int x, int top, int count, int colour) {
    return host::test_support::readText(h.vga(), x, top, count, colour);
  }

  // Pixels of one colour in the inclusive rectangle.
  int countColour(int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += pixel(x, y) == colour;
    return n;
  }

  // Write mode 0, bit mask FFh, map mask 0Fh, set/reset disabled, function select 0.
  ::testing::AssertionResult resting() {
    const host::VgaDevice& v = h.vga();
    const int mode = v.graphicsRegister(5) & 0x03, mask = v.graphicsRegister(8),
              planes = v.sequencerRegister(2), enable = v.graphicsRegister(1),
              function = v.graphicsRegister(3);
    if (mode == 0 && mask == 0xFF && planes == 0x0F && enable == 0 && function == 0)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "write mode " << mode << ", bit mask " << mask << ", map mask " << planes
           << ", enable set/reset " << enable << ", function " << function;
  }

  // Script steps count from the clock's origin; these begin on the next tick.
  void play(const std::string& steps) {
    std::string error;
    const std::string timed =
        "wait " + std::to_string(h.clock().ticksSinceOrigin() + 1) + "\n" + steps;
    ASSERT_TRUE(h.script().parse(timed, &error)) << error;
  }

  host::Host h{host::HostOptions::forTests()};
};

// A picture in the row-interleaved planar layout from one colour a pixel, w bytes wide.
inline std::vector<std::uint8_t> planarPicture(const std::vector<int>& colours, int w, int rows) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w * rows * 4), 0);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < w * 8; ++x) {
      const int c = colours[static_cast<std::size_t>(y * w * 8 + x)];
      for (int p = 0; p < 4; ++p)
        if (c & (1 << p))
          out[static_cast<std::size_t>((y * 4 + p) * w + x / 8)] |=
              static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
  return out;
}

}  // namespace crossmere
