// The colour file and the sample question file as authored: in the formats ponderoo reads.
#include <cstdlib>
#include <set>
#include <sstream>

#include "quiz/tests/fixture.h"

namespace ponderoo::tests {
namespace {

const std::filesystem::path kAssets = PONDEROO_ASSETS;

// The lines of a DOS text file: each must end in CR LF.
std::vector<std::string> dosLines(const std::filesystem::path& path) {
  const Bytes bytes = readFile(path);
  std::string text(bytes.begin(), bytes.end());
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << path << " does not end in CR LF";
  for (const std::string& line : lines)
    EXPECT_EQ(line.find_first_of("\r\n\x1a"), std::string::npos) << line;
  return lines;
}

// The 6-bit palette register value of a triple: bits 0-2 from bit 7 of blue, green, red,
// bits 3-5 from their bit 6.
int paletteValue(int r, int g, int b) {
  return (b >> 7 & 1) | (g >> 7 & 1) << 1 | (r >> 7 & 1) << 2 | (b >> 6 & 1) << 3 |
         (g >> 6 & 1) << 4 | (r >> 6 & 1) << 5;
}

TEST(ColourFile, HoldsSixteenColoursAndTheStandardPalette) {
  std::vector<int> tokens;
  for (const std::string& line : dosLines(kAssets / "INFO.PDR")) {
    std::istringstream in(line);
    for (std::string token; in >> token;) {
      ASSERT_LE(token.size(), 3u) << token;
      ASSERT_EQ(token.find_first_not_of("0123456789"), std::string::npos) << token;
      tokens.push_back(std::atoi(token.c_str()));
    }
    EXPECT_EQ(line.find('\t'), std::string::npos);  // tabs separate nothing
  }
  ASSERT_EQ(tokens.size(), 64u);
  for (int i = 0; i < 16; ++i) EXPECT_LT(tokens[static_cast<std::size_t>(i)], 16) << i;
  // The sixteen EGA colours the pictures are drawn in: brown is 170, 85, 0 -> red bit 7
  // (4) + green bit 6 (16) = 20; dark grey 85, 85, 85 -> bits 3-5 = 56; and so on.
  const int expected[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  for (int i = 0; i < 16; ++i) {
    const auto at = [&](int k) { return tokens[static_cast<std::size_t>(16 + 3 * i + k)]; };
    EXPECT_EQ(paletteValue(at(0), at(1), at(2)), expected[i]) << "entry " << i;
  }
  // The question text is drawn in white (15) on the question-area colour, token 11.
  EXPECT_NE(tokens[10], 15);
}

TEST(QuestionFile, HoldsItsCountOfRecordsOfSixLines) {
  const std::vector<std::string> lines = dosLines(kAssets / "QUESTION.PDR");
  ASSERT_FALSE(lines.empty());
  ASSERT_LE(lines[0].size(), 3u);
  const int count = std::atoi(lines[0].c_str());
  EXPECT_GE(count, 20);
  EXPECT_LE(count, 255);
  ASSERT_EQ(lines.size(), 1u + 6u * static_cast<std::size_t>(count));
  for (int q = 0; q < count; ++q) {
    const std::size_t at = 1 + 6 * static_cast<std::size_t>(q);
    EXPECT_FALSE(lines[at].empty());
    EXPECT_LE(lines[at].size(), 319u) << lines[at];  // what the screen keeps
    std::set<std::string> answers;
    for (std::size_t a = 1; a <= 5; ++a) {
      const std::string& answer = lines[at + a];
      EXPECT_FALSE(answer.empty()) << lines[at];
      EXPECT_LE(answer.size(), 37u) << answer;
      answers.insert(answer);
    }
    EXPECT_EQ(answers.size(), 5u) << "answers repeat in: " << lines[at];
  }
}

}  // namespace
}  // namespace ponderoo::tests
