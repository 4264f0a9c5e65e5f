// The fixture of the screens' tests: the game model's file fixture (recording hooks, a DOS
// view over a temporary directory with the fault layer) with a headless host under the
// BASIC-style run time, scripted keys on the virtual clock, and the screen read back: mode
// 12's text cells by colour with the font, the text modes' cells, and the option boxes of
// the preferences screen.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "falling-blocks/tests/fixture.h"
#include "host/basic/runtime.h"
#include "host/core/host.h"
#include "host/core/script.h"
#include "host/testing/screen_text.h"

namespace tumbleon::tests {

class ScreenTest : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    // As at a start: the screen's working copy has never been filled.
    gPreferences.working = PreferenceValues{};
  }

  // Script steps (the README's "Input scripts"), counted from the next tick.
  void play(const std::string& steps) {
    std::string error;
    const std::string timed =
        "wait " + std::to_string(host_.clock().ticksSinceOrigin() + 1) + "\n" + steps;
    ASSERT_TRUE(host_.script().parse(timed, &error)) << error;
  }

  host::basic::Display& display() { return host::basic::runtime().display(); }

  // Mode 12: the characters drawn in `colour` from text row, column on (1-based); a cell
  // without that colour reads as a blank.
  std::string cells(int row, int column, int count, int colour = 15) {
    return host::test_support::readText(host_.vga(), 8 * (column - 1), 16 * (row - 1), count,
                                        colour);
  }
  // The text modes: the characters of the cells and the colour of one (on black).
  std::string textCells(int row, int column, int count) {
    std::string out;
    for (int c = column; c < column + count; ++c)
      out += static_cast<char>(host_.vga().textCell(row - 1, c - 1) & 0xFF);
    return out;
  }
  int textColour(int row, int column) { return host_.vga().textCell(row - 1, column - 1) >> 8; }

  // The preferences screen's option boxes whose outline is whole in colour 15, as (option
  // row, place); a box only partly drawn or left in another colour fails the test.
  std::vector<std::pair<int, int>> boxesShown() {
    static constexpr int kPlaces[] = {0, 5, 4, 3, 3, 3, 3, 3};
    std::vector<std::pair<int, int>> shown;
    for (int r = 1; r <= 7; ++r) {
      for (int k = 1; k <= kPlaces[r]; ++k) {
        if (r == 7 && k == 2) continue;  // row 7 has places 1 and 3
        const int lit = outlinePixels(112 * k - 12, 64 * r - 2, 112 * k + 18, 64 * r + 17, 15);
        const int all = 2 * (31 + 20) - 4;  // a 31 by 20 outline
        if (lit == all)
          shown.emplace_back(r, k);
        else if (lit != 0 ||
                 outlinePixels(112 * k - 12, 64 * r - 2, 112 * k + 18, 64 * r + 17, 0) != all)
          ADD_FAILURE() << "the box of row " << r << ", place " << k << " is not whole";
      }
    }
    return shown;
  }

  host::Host host_{host::HostOptions::forTests()};

 private:
  int outlinePixels(int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int x = x1; x <= x2; ++x)
      n += (host_.vga().pixel(0, x, y1) == colour) + (host_.vga().pixel(0, x, y2) == colour);
    for (int y = y1 + 1; y < y2; ++y)
      n += (host_.vga().pixel(0, x1, y) == colour) + (host_.vga().pixel(0, x2, y) == colour);
    return n;
  }
};

}  // namespace tumbleon::tests
