#include "host/text/cell_width.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace host {
namespace {

struct WidthCase {
  const char* name;
  std::string text;
  std::size_t cells;     // cellWidth
  std::size_t limit;     // cells given to bytesWithinCells
  std::size_t cutBytes;  // what it returns
};
void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.name; }

// Bytes and cells worked by hand: é is C3 A9 (2 bytes, code page 437 has it: 1 cell); 日 is
// E6 97 A5 (3 bytes, wide: 2 cells, not in the code page); U+0301 is CC 81 (combining: 0).
const WidthCase kCases[] = {
    // "LETTERS": 7 bytes, 7 cells; 4 cells are the first 4 bytes.
    {"Ascii", "LETTERS", 7, 4, 4},
    // "CAFÉ": 3 + 2 bytes = 5 bytes, 4 cells; 4 cells take all 5 bytes, 3 cells "CAF".
    {"LatinWithinCodePage", "CAF\xC3\x89", 4, 3, 3},
    {"LatinWholeFits", "CAF\xC3\x89", 4, 4, 5},
    // "日本": 6 bytes, 2 + 2 = 4 cells; 3 cells hold only the first (3 bytes): the second
    // would need cells 4 and 5.
    {"WideSplitBeforeTheSecond", "\xE6\x97\xA5\xE6\x9C\xAC", 4, 3, 3},
    // 1 cell cannot hold a wide character at all.
    {"WideNeverHalved", "\xE6\x97\xA5", 2, 1, 0},
    // "e" + combining acute: 3 bytes, 1 cell; the mark stays with its letter.
    {"CombiningStaysWithItsLetter", "e\xCC\x81x", 2, 1, 3},
    // A lone continuation byte and a cut-off sequence: 1 cell a byte; "A" 80 "B" = 3 cells.
    {"InvalidByteIsOneCell",
     "A\x80"
     "B",
     3, 2, 2},
    {"CutOffSequenceIsOneCellAByte", "\xE6\x97", 2, 1, 1},
    // An overlong form of "/" (C0 AF) is no character: 2 cells.
    {"OverlongIsTwoBytes", "\xC0\xAF", 2, 2, 2},
    // Controls count as the bytes they are ("\n\r" + "A-> ": 6 cells).
    {"ControlsCountOne", "\n\rA-> ", 6, 2, 2},
    // A 4-byte emoji (F0 9F 98 80), wide: "a" + 2 cells = 3.
    {"EmojiIsWide", "a\xF0\x9F\x98\x80", 3, 2, 1},
};

class CellWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(CellWidth, CountsAndCuts) {
  const WidthCase& c = GetParam();
  EXPECT_EQ(cellWidth(c.text), c.cells);
  EXPECT_EQ(bytesWithinCells(c.text, c.limit), c.cutBytes);
  // The cut lands between characters: walking them from the start meets it.
  std::size_t at = 0;
  while (at < c.cutBytes) at += nextGlyph(std::string_view(c.text).substr(at)).bytes;
  EXPECT_EQ(at, c.cutBytes);
  EXPECT_LE(cellWidth(c.text.substr(0, c.cutBytes)), c.limit);
}

INSTANTIATE_TEST_SUITE_P(Names, CellWidth, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CellWidth, GlyphsAreTheCodePagesOrQuestionMarks) {
  const ScreenGlyph e = nextGlyph("\xC3\xA9");  // é is 82h in code page 437
  EXPECT_EQ(e.bytes, 2u);
  EXPECT_EQ(e.cells, 1);
  EXPECT_EQ(e.code, 0x82);
  const ScreenGlyph wide = nextGlyph("\xE6\x97\xA5");
  EXPECT_EQ(wide.bytes, 3u);
  EXPECT_EQ(wide.cells, 2);
  EXPECT_EQ(wide.code, '?');
  const ScreenGlyph invalid = nextGlyph("\xFF");
  EXPECT_EQ(invalid.bytes, 1u);
  EXPECT_EQ(invalid.code, 0xFF);
}

TEST(CellWidth, PaddingCountsCells) {
  // "A-> " + "日本" = 4 + 4 cells; padded to 16 cells: 8 blanks follow (bytes 10 + 8).
  std::string line = "A-> \xE6\x97\xA5\xE6\x9C\xAC";
  padToCells(line, 16);
  EXPECT_EQ(cellWidth(line), 16u);
  EXPECT_EQ(line.size(), 18u);
  padToCells(line, 10);  // already wider: unchanged
  EXPECT_EQ(line.size(), 18u);
}

}  // namespace
}  // namespace host
