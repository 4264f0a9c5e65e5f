// The word finder and the scores on boards made for it, the end-of-game step, the stepping
// through the found words and the highlighted cells.
#include <cstring>
#include <ostream>

#include "word-tiles/tests/model_fixture.h"

namespace crossmere {
namespace {

constexpr auto kAcross = WordDirection::Across;
constexpr auto kDown = WordDirection::Down;

struct Expected {
  std::string word;
  int column, row;
  WordDirection direction;
  int score;
  bool operator==(const Expected&) const = default;
};

void PrintTo(const Expected& e, std::ostream* os) {
  *os << e.word << '@' << e.column << ',' << e.row
      << (e.direction == kAcross ? " across " : " down ") << e.score;
}

// gFoundWords as far as gFoundCount goes.
std::vector<Expected> foundList() {
  std::vector<Expected> got;
  for (int i = 0; i < gFoundCount; ++i) {
    const FoundWord& w = gFoundWords[static_cast<std::size_t>(i)];
    EXPECT_EQ(std::strlen(w.word), w.length);
    got.push_back({w.word, w.column, w.row, w.direction, w.score});
  }
  return got;
}

struct FinderCase {
  std::string name;
  std::array<std::string_view, kBoardSide> rows;
  std::vector<Expected> words;  // in the finder's order
  int total;
};

void PrintTo(const FinderCase& c, std::ostream* os) { *os << c.name; }

class FinderTest : public CrossmereModelTest, public ::testing::WithParamInterface<FinderCase> {};

TEST_P(FinderTest, FindsAndScoresEveryPlace) {
  useWords({"ART", "CAR", "NET", "TEN", "ARTS", "CART", "CARTS"});
  const FinderCase& c = GetParam();
  scoreFinishedGame(boardOf(c.rows));
  EXPECT_EQ(foundList(), c.words);
  EXPECT_EQ(gTotalScore, c.total);
  EXPECT_EQ(gSelectedWord, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, FinderTest,
    ::testing::Values(
        FinderCase{"no_word", {"QQQQQ", "QQQQQ", "QQQQQ", "QQQQQ", "QQQQQ"}, {}, 0},
        // CAR, CART, CARTS from column 0, then ART, ARTS from column 1: 2 + 5 + 10 + 2 + 5.
        FinderCase{"nested",
                   {"QQQQQ", "CARTS", "QQQQQ", "QQQQQ", "QQQQQ"},
                   {{"CAR", 0, 1, kAcross, 2},
                    {"CART", 0, 1, kAcross, 5},
                    {"CARTS", 0, 1, kAcross, 10},
                    {"ART", 1, 1, kAcross, 2},
                    {"ARTS", 1, 1, kAcross, 5}},
                   24},
        // TEN and NET share the N of "TENET": 2 + 2.
        FinderCase{"overlapping",
                   {"QQQQQ", "QQQQQ", "QQQQQ", "QQQQQ", "TENET"},
                   {{"TEN", 0, 4, kAcross, 2}, {"NET", 2, 4, kAcross, 2}},
                   4},
        // TEN across in rows 0 and 3, and down column 0 from the same T: all rows first.
        FinderCase{"repeated",
                   {"TENQQ", "EQQQQ", "NQQQQ", "TENQQ", "QQQQQ"},
                   {{"TEN", 0, 0, kAcross, 2}, {"TEN", 0, 3, kAcross, 2}, {"TEN", 0, 0, kDown, 2}},
                   6},
        // Read only rightwards and downwards: NET backwards in a row, upwards in a column.
        FinderCase{"only_forwards",
                   {"QQTEN", "QQQQQ", "QQQQQ", "QQQQQ", "QQQQQ"},
                   {{"TEN", 2, 0, kAcross, 2}},
                   2}),
    [](const auto& info) { return info.param.name; });

TEST_F(CrossmereModelTest, EveryPlaceAWordFillsTheListExactly) {
  useWords({"AAA", "AAAA", "AAAAA"});
  scoreFinishedGame(boardOf({"AAAAA", "AAAAA", "AAAAA", "AAAAA", "AAAAA"}));
  ASSERT_EQ(gFoundCount, kMaxFoundWords);
  // 10 lines, each 3 * 2 + 2 * 5 + 10 = 26.
  EXPECT_EQ(gTotalScore, 260);
  // The last place: down column 4 from row 2, 3 letters (start rows 0, 1, 2 in turn).
  const FoundWord& last = gFoundWords[kMaxFoundWords - 1];
  EXPECT_EQ(last.direction, kDown);
  EXPECT_EQ(last.column, 4);
  EXPECT_EQ(last.row, 2);
  EXPECT_EQ(last.length, 3);
}

TEST_F(CrossmereModelTest, TheTotalAddsToWhatTheNewGameSet) {
  useWords({"TEN"});
  gTotalScore = 0;
  scoreFinishedGame(boardOf({"TENQQ", "QQQQQ", "QQQQQ", "QQQQQ", "QQQQQ"}));
  EXPECT_EQ(gTotalScore, 2);
}

TEST_F(CrossmereModelTest, SelectionStepsBetweenTheEndsAndHighlightsItsCells) {
  useWords({"TEN", "CARTS"});
  scoreFinishedGame(boardOf({"QQQQQ", "CARTS", "TQQQQ", "EQQQQ", "NQQQQ"}));
  // CARTS across row 1 from column 0; TEN down column 0 from row 2.
  ASSERT_EQ(gFoundCount, 2);
  EXPECT_FALSE(selectPreviousWord());
  computeHighlight();
  Board expected{};
  for (int c = 0; c < 5; ++c) expected[static_cast<std::size_t>(5 + c)] = 1;
  EXPECT_EQ(gHighlight, expected);

  EXPECT_TRUE(selectNextWord());
  EXPECT_EQ(gSelectedWord, 1);
  EXPECT_FALSE(selectNextWord());
  computeHighlight();
  expected = {};
  for (int r = 2; r < 5; ++r) expected[static_cast<std::size_t>(r * 5)] = 1;
  EXPECT_EQ(gHighlight, expected);

  EXPECT_TRUE(selectPreviousWord());
  EXPECT_EQ(gSelectedWord, 0);
}

TEST_F(CrossmereModelTest, WithNoWordNothingIsSelectedOrHighlighted) {
  useWords({"TEN"});
  gHighlight.fill(1);
  scoreFinishedGame(boardOf({"QQQQQ", "QQQQQ", "QQQQQ", "QQQQQ", "QQQQQ"}));
  EXPECT_EQ(gFoundCount, 0);
  EXPECT_FALSE(selectNextWord());
  EXPECT_FALSE(selectPreviousWord());
  computeHighlight();
  EXPECT_EQ(gHighlight, Board{});
}

TEST_F(CrossmereModelTest, TheDealtBoardScoresWithTheBuiltDictionary) {
  // The deal laid in board order: rows ADAXF, ORIOS, TEBAI, KLIJR, BETOR, so the columns
  // read AOTKB, DRELE, AIBIT, XOAJO, FSIRR. Words: BET and TOR in row 4, BIT down column 2
  // from row 2, SIR down column 4 from row 1; 4 * 2 points.
  writeFile("cmpdd.dat", builtFile("cmpdd.dat"));
  ASSERT_EQ(loadDictionary(dos, "cmpdd.dat"), DictionaryLoad::Loaded);
  Board board{};
  for (std::uint8_t& cell : board) cell = nextTile();
  scoreFinishedGame(board);
  EXPECT_EQ(foundList(), (std::vector<Expected>{{"BET", 0, 4, kAcross, 2},
                                                {"TOR", 2, 4, kAcross, 2},
                                                {"BIT", 2, 2, kDown, 2},
                                                {"SIR", 4, 1, kDown, 2}}));
  EXPECT_EQ(gTotalScore, 8);
}

}  // namespace
}  // namespace crossmere
