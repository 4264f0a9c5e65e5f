#include "host/text/renderer.h"

#include <gtest/gtest.h>

#include <vector>

namespace host {
namespace {

TEST(AttributeColours, Table) {
  struct Case {
    std::uint8_t attribute;
    bool blink;
    const char* sgr;
  };
  const Case cases[] = {
      {0x07, true, "\x1b[0m"},        // the prompt's grey on black: the terminal's own
      {0x00, true, "\x1b[0;30;40m"},  // black on black is not the default
      {0x01, true, "\x1b[0;34;40m"},  // PC blue is ANSI 4
      {0x04, true, "\x1b[0;31;40m"},  // PC red is ANSI 1
      {0x02, true, "\x1b[0;32;40m"},  // green stays
      {0x06, true, "\x1b[0;33;40m"},  // brown (red + green)
      {0x03, true, "\x1b[0;36;40m"},  // cyan (blue + green)
      {0x05, true, "\x1b[0;35;40m"},  // magenta
      {0x0B, true, "\x1b[0;96;40m"},  // bright cyan: 90-97
      {0x0E, true, "\x1b[0;93;40m"},  // yellow
      {0x0F, true, "\x1b[0;97;40m"},
      {0x08, true, "\x1b[0;90;40m"},  // dark grey
      {0x17, true, "\x1b[0;37;44m"},  // grey on blue
      {0x1F, true, "\x1b[0;97;44m"},
      {0x4F, true, "\x1b[0;97;41m"},  // background bits 4-6, red swapped too
      {0x2F, true, "\x1b[0;97;42m"},
      {0x5E, true, "\x1b[0;93;45m"},
      {0x6E, true, "\x1b[0;93;43m"},
      {0x70, true, "\x1b[0;30;47m"},
      {0xCF, true, "\x1b[0;97;41;5m"},  // bit 7 blinks
      {0x9F, true, "\x1b[0;97;44;5m"},
      {0xCF, false, "\x1b[0;97;101m"},  // ... or brightens the background
      {0x87, true, "\x1b[0;37;40;5m"},  // blinking grey is no longer the default
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sgrForAttribute(c.attribute, c.blink), c.sgr)
        << std::hex << int(c.attribute) << " blink " << c.blink;
  }
}

struct Cells {
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(2 * 25 * 80);
  Cells() {
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
      bytes[i] = ' ';
      bytes[i + 1] = 0x07;
    }
  }
  void put(int row, int column, std::string_view text, std::uint8_t attribute) {
    for (const char c : text) {
      bytes[2 * (row * 80 + column)] = static_cast<std::uint8_t>(c);
      bytes[2 * (row * 80 + column) + 1] = attribute;
      ++column;
    }
  }
  ScreenView view(int row = 0, int column = 0) const {
    ScreenView v;
    v.cells = bytes.data();
    v.cursorRow = row;
    v.cursorColumn = column;
    return v;
  }
};

TEST(ScreenView, RowsAsText) {
  Cells cells;
  cells.put(2, 0, "Hi", 0x1F);
  cells.put(2, 2, " there", 0x07);
  cells.put(3, 4, "\x1b\x01", 0x0E);
  cells.put(4, 0, "   ", 0x1F);  // coloured blanks are content
  const ScreenView v = cells.view(6, 0);
  EXPECT_EQ(describeRow(v, 0), "");
  EXPECT_EQ(describeRow(v, 2), "{1F}Hi{07} there");
  EXPECT_EQ(describeRow(v, 3), "{07}    {0E}←☺");
  EXPECT_EQ(describeRow(v, 4), "{1F}   ");
  EXPECT_EQ(v.lastContentRow(), 4);
  EXPECT_EQ(v.endRow(), 6);  // the cursor stands below the last content
  EXPECT_EQ(cells.view(1, 5).endRow(), 5);
  EXPECT_EQ(cells.view(25, 0).endRow(), 5);  // parked below the screen: not counted
  EXPECT_EQ(Cells().view(1, 0).endRow(), 1);
}

}  // namespace
}  // namespace host
