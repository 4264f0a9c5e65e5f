// The score rules, the 32767 ceiling of the score and the statistics, the hall of fame's
// insert with ties and with a table out of order, and the name editor's 21 characters.
#include "falling-blocks/tests/fixture.h"

namespace tumbleon::tests {
namespace {

// The event is a stored call, so it runs inside the test body, after the multiplier and score are
// set, and not when the table of cases is built.
struct ScoreCase {
  const char* name;
  std::function<void()> event;
  int change;
};
// GoogleTest finds this by argument-dependent lookup, so a failure shows the case's name instead
// of the raw bytes of the struct.
void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }

class ScoreRule : public ModelTest, public ::testing::WithParamInterface<ScoreCase> {};

// Each change already includes the multiplier: a pentomino gives 5 x 4 = 20, row 5 gives (20 - 5)
// x 4 = 60, five rows together give 10 x 4 = 40. Starting from 1000 keeps the sums far from the
// ceiling.
TEST_P(ScoreRule, AtMultiplierFour) {
  gGame.multiplier = 4;
  gGame.score = 1000;
  GetParam().event();
  EXPECT_EQ(gGame.score, 1000 + GetParam().change);
}

// S = 0, 0, 1, 2, 5; H = 20.
INSTANTIATE_TEST_SUITE_P(
    Rules, ScoreRule,
    ::testing::Values(ScoreCase{"monomino_lands", [] { addSizeScore(1); }, 0},
                      ScoreCase{"domino_lands", [] { addSizeScore(2); }, 0},
                      ScoreCase{"tromino_lands", [] { addSizeScore(3); }, 4},
                      ScoreCase{"tetromino_lands", [] { addSizeScore(4); }, 8},
                      ScoreCase{"pentomino_lands", [] { addSizeScore(5); }, 20},
                      ScoreCase{"bottom_row_removed", [] { addRowScore(20); }, 0},
                      ScoreCase{"row_5_removed", [] { addRowScore(5); }, 60},
                      ScoreCase{"bonus_for_one_row", [] { addRemovalBonus(1); }, 4},
                      ScoreCase{"bonus_for_two_rows", [] { addRemovalBonus(2); }, 8},
                      ScoreCase{"bonus_for_four_rows", [] { addRemovalBonus(4); }, 24},
                      ScoreCase{"bonus_for_five_rows", [] { addRemovalBonus(5); }, 40}),
    CaseName{});

// The steps build on each other: 32700 + 5 x 10 = 32750, then 19 x 10 = 190 would make 32940 and
// is cut to 32767. The last step starts from that cut value, so the order matters.
TEST_F(ModelTest, TheScoreStopsAt32767) {
  gGame.multiplier = 10;
  gGame.score = 32700;
  addSizeScore(5);  // + 50
  EXPECT_EQ(gGame.score, 32750);
  addRowScore(1);  // + 190 would pass 32767
  EXPECT_EQ(gGame.score, kMaxCount);
  addScore(-10);  // a bomb still takes its toll
  EXPECT_EQ(gGame.score, 32757);
}

// One deal raises both the kind's own counter and the total in statistics[0], and each is capped
// by itself: the total goes from 32766 to 32767 while counter 30 is already full. A full total
// must not keep counter 5 from rising, which is expected to start at 0.
TEST_F(ModelTest, TheStatisticsStopAt32767) {
  gGame.statistics[0] = 32766;
  gGame.statistics[30] = 32767;
  countDealt(30);
  EXPECT_EQ(gGame.statistics[30], kMaxCount);
  EXPECT_EQ(gGame.statistics[0], kMaxCount);
  countDealt(5);
  EXPECT_EQ(gGame.statistics[5], 1);
  EXPECT_EQ(gGame.statistics[0], kMaxCount);
}

// Places count from 1 while the vector counts from 0, so place p ends up at index p - 1.
std::vector<int> scores() {
  std::vector<int> out;
  for (int p = 1; p <= kPlaces; ++p) out.push_back(gHallOfFame.places[p].score);
  return out;
}
// Needs at least kPlaces values, as the index isn't checked. Every place gets a name made from its
// number, so a test can tell afterwards where an entry came from.
void setScores(const std::vector<int>& values) {
  for (int p = 1; p <= kPlaces; ++p) {
    gHallOfFame.places[p].score = values[p - 1];
    gHallOfFame.places[p].name.assign("player " + std::to_string(p));
  }
}

// Place 0 means the score doesn't enter, and then the table after must equal the table before.
struct InsertCase {
  const char* name;
  std::vector<int> before;
  int score;
  int place;
  std::vector<int> after;
};
void PrintTo(const InsertCase& c, std::ostream* os) { *os << c.name; }

class HallInsert : public ModelTest, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(HallInsert, TakesItsPlace) {
  const InsertCase& c = GetParam();
  setScores(c.before);
  // Has to be asked before the insert, which changes the answer: once 51 holds the tenth place,
  // another 51 would only tie with it and stay out.
  EXPECT_EQ(entersHallOfFame(c.score), c.place != 0);
  EXPECT_EQ(insertIntoHallOfFame(c.score), c.place);
  EXPECT_EQ(gHallOfFame.newPlace, c.place);
  EXPECT_EQ(scores(), c.after);
  // setScores gave this place a name, so an empty one shows that the insert cleared it for the
  // player to type into.
  if (c.place != 0) {
    EXPECT_EQ(gHallOfFame.places[c.place].name.view(), "");
  }
}

const std::vector<int> kTable = {900, 800, 700, 600, 500, 400, 300, 200, 100, 50};

// A new score must beat an old one to pass it, so ties go below. For 500, counting up from the
// tenth place, 400 in place 6 is lower but 500 in place 5 is not, so the new entry takes place 6
// and the old tenth drops out.
INSTANTIATE_TEST_SUITE_P(
    Scores, HallInsert,
    ::testing::Values(InsertCase{"equal_to_the_tenth_stays_out", kTable, 50, 0, kTable},
                      InsertCase{"one_more_takes_the_tenth",
                                 kTable,
                                 51,
                                 10,
                                 {900, 800, 700, 600, 500, 400, 300, 200, 100, 51}},
                      InsertCase{"equal_to_the_first_goes_second",
                                 kTable,
                                 900,
                                 2,
                                 {900, 900, 800, 700, 600, 500, 400, 300, 200, 100}},
                      InsertCase{"above_all_goes_first",
                                 kTable,
                                 1000,
                                 1,
                                 {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100}},
                      InsertCase{"a_tie_in_the_middle_goes_below",
                                 kTable,
                                 500,
                                 6,
                                 {900, 800, 700, 600, 500, 500, 400, 300, 200, 100}},
                      // Edited by hand out of order: 2000 in place 3. The new 1500 goes below it,
                      // under the lowest place counted from the tenth up that is not lower, and
                      // nothing above is touched (taking every lower place on the way up would
                      // overwrite 2000 and leave 1500 twice).
                      InsertCase{"out_of_order_loses_nothing_above",
                                 {1000, 500, 2000, 400, 300, 200, 100, 90, 80, 70},
                                 1500,
                                 4,
                                 {1000, 500, 2000, 1500, 400, 300, 200, 100, 90, 80}}),
    CaseName{});

// 650 falls between 700 and 600 and takes place 4. Places 1 to 3 keep their names, players 4 to 9
// move down one, and player 10 is lost.
TEST_F(ModelTest, TheNamesMoveDownWithTheirScores) {
  setScores(kTable);
  ASSERT_EQ(insertIntoHallOfFame(650), 4);
  EXPECT_EQ(gHallOfFame.places[3].name.view(), "player 3");
  EXPECT_EQ(gHallOfFame.places[5].name.view(), "player 4");
  EXPECT_EQ(gHallOfFame.places[10].name.view(), "player 9");
}

// The codes 'a' + 0 to 'a' + 20 fill the name with a to u. The refused z must leave it unchanged,
// and code 8 then removes the u, which makes room for exactly one more character.
TEST_F(ModelTest, TheNameTakes21CharactersAndNoMore) {
  PlayerName name;
  for (int i = 0; i < 21; ++i) EXPECT_EQ(editName(name, 'a' + i), NameKey::Appended);
  EXPECT_EQ(editName(name, 'z'), NameKey::Ignored);
  EXPECT_EQ(name.view(), "abcdefghijklmnopqrstu");
  EXPECT_EQ(editName(name, 8), NameKey::Erased);
  EXPECT_EQ(editName(name, 'Z'), NameKey::Appended);
  EXPECT_EQ(name.view(), "abcdefghijklmnopqrstZ");
}

struct NameKeyCase {
  const char* name;
  int code;
  NameKey result;
};
void PrintTo(const NameKeyCase& c, std::ostream* os) { *os << c.name; }

class NameKeyTest : public ModelTest, public ::testing::WithParamInterface<NameKeyCase> {};

// Only an appended key may change the length. Finish and Ignored both leave the name empty, so a
// finishing key must not be stored as a character.
TEST_P(NameKeyTest, OnAnEmptyName) {
  PlayerName name;
  EXPECT_EQ(editName(name, GetParam().code), GetParam().result);
  EXPECT_EQ(name.size(), GetParam().result == NameKey::Appended ? 1u : 0u);
}

// Backspace counts as Ignored here because there is nothing to erase, while on a filled name it
// returns Erased. The arrow's code 572 doesn't fit in a byte: cut to 8 bits it would be 60, a
// printable '<', so the editor has to judge the whole int.
INSTANTIATE_TEST_SUITE_P(Keys, NameKeyTest,
                         ::testing::Values(NameKeyCase{"enter", 13, NameKey::Finish},
                                           NameKeyCase{"ctrl_c", 3, NameKey::Finish},
                                           NameKeyCase{"backspace_on_empty", 8, NameKey::Ignored},
                                           NameKeyCase{"escape", 27, NameKey::Ignored},
                                           NameKeyCase{"blank", ' ', NameKey::Appended},
                                           NameKeyCase{"comma", ',', NameKey::Appended},
                                           NameKeyCase{"up_arrow", 572, NameKey::Ignored}),
                         CaseName{});

}  // namespace
}  // namespace tumbleon::tests
