// The shape of glyphant's help text: what the help window's size and the printout rely on.
#include "cipher-puzzle/help_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "window-library/view.h"

namespace glyphant {

namespace {

std::vector<std::string> helpLines() {
  std::vector<std::string> out;
  for (const char* const* p = kHelpLines; *p != nullptr; ++p) out.emplace_back(*p);
  return out;
}

TEST(HelpText, CountLongestLineAndEnd) {
  const std::vector<std::string> lines = helpLines();
  EXPECT_EQ(lines.size(), 155u);
  EXPECT_EQ(lines.size(), kHelpLineCount);
  std::size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  EXPECT_EQ(longest, 61u);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "---END---");
}

TEST(HelpText, SectionsInOrderEachOnce) {
  const std::vector<std::string> lines = helpLines();
  const char* const headings[] = {"--- INTRODUCTION ---", "--- THE MAIN SCREEN ---",
                                  "--- USING GLYPHANT ---", "--- THE CONTEST ---",
                                  "--- COMMAND LINE SWITCHES ---"};
  auto from = lines.begin();
  for (const char* heading : headings) {
    SCOPED_TRACE(heading);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), heading), 1);
    const auto at = std::find(from, lines.end(), heading);
    ASSERT_NE(at, lines.end()) << "missing, or before the heading above it";
    from = at;
  }
}

// The screen font and the printer's character table would show anything else as a glyph
// of its own; only a leading centre mark is a control byte.
TEST(HelpText, PlainPrintableCharactersOnly) {
  for (const std::string& line : helpLines()) {
    SCOPED_TRACE(line);
    const std::size_t start = !line.empty() && line[0] == winlib::kCenterMark ? 1 : 0;
    for (std::size_t i = start; i < line.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(line[i]);
      EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "byte " << int(c) << " at " << i;
    }
    // A trailing blank would widen the line for nothing.
    if (line.size() > start) {
      EXPECT_NE(line.back(), ' ');
    }
  }
}

}  // namespace

}  // namespace glyphant
