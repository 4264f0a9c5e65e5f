// The preferences screen: its page read back off the text cells, every key's effect on the
// working copy and the cursor box, Esc, Enter, D, and S with its file and its failure.
#include <cerrno>

#include "falling-blocks/pace.h"
#include "falling-blocks/prefs_screen.h"
#include "falling-blocks/tests/prefs_screen_fixture.h"

namespace tumbleon::tests {
namespace {

// The working copy at a first start once the screen has opened: the defaults in force for
// 1..16, and 17..20 as the never-filled copy held them.
PreferenceValues openedCopy() {
  PreferenceValues w = gPreferences.defaults;
  for (int n = 17; n <= kPreferences; ++n) w[n] = 0;
  return w;
}

// The marks of one option row as "*" and " ", place by place.
std::string expectedMarks(const PreferenceValues& w, int optionRow) {
  auto m = [](bool set) { return set ? '*' : ' '; };
  std::string out;
  if (optionRow == 1)
    for (int k = 1; k <= 5; ++k) out += m(w[k] == 1);
  else if (optionRow == 2)
    for (int k = 1; k <= 4; ++k) out += m(w[5 + k] == 1);
  else if (optionRow < 7)
    for (int k = 1; k <= 3; ++k) out += m(w[10 + optionRow] == k - 1);
  else
    out = {m(w[kPrefFlip] == 1), m(w[kPrefStatistics] == 1)};
  return out;
}

class PreferencesScreen : public ScreenTest {
 protected:
  // The marks on the screen of one option row: text row 4·r + 1, columns 15, 29, 43, 57, 71
  // (row 7: 15 and 43).
  std::string marksShown(int optionRow) {
    static constexpr int kPlaces[] = {0, 5, 4, 3, 3, 3, 3, 0};
    std::string out;
    if (optionRow == 7) return cells(29, 15, 1) + cells(29, 43, 1);
    for (int k = 1; k <= kPlaces[optionRow]; ++k) out += cells(4 * optionRow + 1, 14 * k + 1, 1);
    return out;
  }
  void expectMarksOf(const PreferenceValues& w) {
    for (int r = 1; r <= 7; ++r) EXPECT_EQ(marksShown(r), expectedMarks(w, r)) << "row " << r;
  }
};

struct PageLine {
  int row, column;
  const char* text;
  int colour;
};

TEST_F(PreferencesScreen, ShowsItsPageAndTheChoicesInForce) {
  play("key Esc");
  ASSERT_EQ(editPreferences(), kKeyEsc);
  EXPECT_TRUE(display().graphicsMode());
  const PageLine page[] = {
      {1, 24, "Tumbleon Preferences", 15},
      {3, 1, "Blocks", 15},
      {5, 1, "     Mono  :       Di    :       Tri   :       Tetra :        Penta:", 15},
      {7, 1, "Special Blocks", 15},
      {9, 1, "     Bomb  :       Weight:       Water :       A lot :", 15},
      {11, 1, "Size", 15},
      {13, 1, "     Small :       Medium:       Large :", 15},
      {15, 1, "Speed", 15},
      {17, 1, "     Slow  :       Normal:       Fast  :", 15},
      {19, 1, "Initial Blocks", 15},
      {21, 1, "     None  :       Some  :       Many  :", 15},
      {23, 1, "Show Next", 15},
      {25, 1, "     None  :       One   :       Two   :", 15},
      {27, 1, "Misc", 15},
      {29, 1, "Enable Flip:            Show Statistics:", 15},
      {21, 60, "Arrow key : Select", 7},
      {22, 60, "Space bar : Set", 7},
      {24, 60, "S         : Save", 7},
      {25, 60, "D         : Default", 7},
      {27, 60, "Enter     : Start", 7},
      {28, 60, "Esc       : Cancel", 7},
  };
  for (const PageLine& line : page) {
    std::string text = line.text;
    std::string shown = cells(line.row, line.column, static_cast<int>(text.size()), line.colour);
    // The marks (columns 15, 29, 43, 57, 71 of the option rows) are checked below.
    for (int c = 15; c <= 71 && line.row % 4 == 1; c += 14) {
      if (c <= static_cast<int>(text.size())) text[c - 1] = shown[c - 1] = '.';
    }
    // The sides of the box at row 1, place 1 (x 100 and 130) run through columns 13 and 17.
    if (line.row == 5) text[12] = shown[12] = text[16] = shown[16] = '.';
    EXPECT_EQ(shown, text) << "row " << line.row << ", column " << line.column;
  }
  // The marks of the defaults: all sizes, three specials without "A lot", medium, normal,
  // some, two, flip on, statistics off.
  const std::string expected[] = {"", "*****", "*** ", " * ", " * ", " * ", "  *", "* "};
  for (int r = 1; r <= 7; ++r) EXPECT_EQ(marksShown(r), expected[r]) << "row " << r;
  EXPECT_EQ(boxesShown(), (std::vector<std::pair<int, int>>{{1, 1}}));
  EXPECT_EQ(display().colour(), 15);
}

struct KeyCase {
  const char* name;
  const char* keys;  // before the Esc that ends the screen
  std::pair<int, int> cursor;
  std::vector<std::pair<int, int>> changed;  // preference, value in the working copy
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class PreferenceKeys : public PreferencesScreen, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PreferenceKeys, MoveTheBoxAndSetTheWorkingCopy) {
  play(std::string("key ") + GetParam().keys + " Esc");
  ASSERT_EQ(editPreferences(), kKeyEsc);
  PreferenceValues expected = openedCopy();
  for (const auto& [number, value] : GetParam().changed) expected[number] = value;
  EXPECT_EQ(gPreferences.working, expected);
  EXPECT_EQ(boxesShown(), (std::vector<std::pair<int, int>>{GetParam().cursor}));
  expectMarksOf(expected);
  EXPECT_EQ(gPreferences.inForce, gPreferences.defaults) << "Esc applies nothing";
}

// Option rows: 1 the sizes (preferences 1..5), 2 the specials (6..9), 3..6 size, speed,
// initial blocks and show next (13..16, set to place − 1), 7 flip (place 1) and statistics
// (place 3).
INSTANTIATE_TEST_SUITE_P(
    Keys, PreferenceKeys,
    ::testing::Values(
        KeyCase{"space_toggles_mono", "Space", {1, 1}, {{1, 0}}},
        KeyCase{"a_letter_sets_too", "x", {1, 1}, {{1, 0}}},
        KeyCase{"an_extended_key_sets_too", "F1", {1, 1}, {{1, 0}}},
        KeyCase{"a_second_set_toggles_back", "Space Space", {1, 1}, {}},
        KeyCase{"right_to_tri", "Right Right Space", {1, 3}, {{3, 0}}},
        KeyCase{
            "right_stops_at_penta", "Right Right Right Right Right Right Space", {1, 5}, {{5, 0}}},
        KeyCase{"left_and_up_stop_at_the_corner", "Left Up Space", {1, 1}, {{1, 0}}},
        // 6 right to di, 6 to tri, 2 down to water, 4 left to weight: preference 5 + 2.
        KeyCase{"the_digits_move_as_the_arrows", "6 6 2 4 Space", {2, 2}, {{7, 0}}},
        KeyCase{"eight_moves_up", "2 8 Space", {1, 1}, {{1, 0}}},
        KeyCase{"down_from_penta_to_a_lot", "Right Right Right Right Down Space", {2, 4}, {{9, 1}}},
        KeyCase{
            "right_stops_at_a_lot", "Right Right Right Down Right Right Space", {2, 4}, {{9, 1}}},
        KeyCase{"down_from_a_lot_to_large", "Right Right Right Down Down Space", {3, 3}, {{13, 2}}},
        KeyCase{"small", "Down Down Space", {3, 1}, {{13, 0}}},
        KeyCase{"right_stops_at_large", "Down Down Right Right Right Space", {3, 3}, {{13, 2}}},
        KeyCase{"fast", "Down Down Down Right Right Space", {4, 3}, {{14, 2}}},
        KeyCase{"no_initial_blocks", "Down Down Down Down Space", {5, 1}, {{15, 0}}},
        KeyCase{"one_preview", "Down Down Down Down Down Right Space", {6, 2}, {{16, 1}}},
        // Place 2 of row 6 has no place below it: the box goes to flip.
        KeyCase{"down_from_one_to_flip",
                "Down Down Down Down Down Right Down Space",
                {7, 1},
                {{10, 0}}},
        KeyCase{
            "down_stops_at_misc", "Down Down Down Down Down Down Down Space", {7, 1}, {{10, 0}}},
        KeyCase{"right_on_misc_to_statistics",
                "Down Down Down Down Down Down Right Space",
                {7, 3},
                {{11, 1}}},
        KeyCase{"right_stops_at_statistics",
                "Down Down Down Down Down Down Right Right Space",
                {7, 3},
                {{11, 1}}},
        KeyCase{"left_on_misc_back_to_flip",
                "Down Down Down Down Down Down Right Left Space",
                {7, 1},
                {{10, 0}}},
        KeyCase{"up_from_statistics",
                "Down Down Down Down Down Down Right Up Up Space",
                {5, 3},
                {{15, 2}}},
        KeyCase{"statistics_and_flip",
                "Down Down Down Down Down Down Space Right Space",
                {7, 3},
                {{10, 0}, {11, 1}}}),
    CaseName{});

TEST_F(PreferencesScreen, StartsFromThePreferencesInForce) {
  gPreferences.inForce[kPrefSize] = 2;
  gPreferences.inForce[kPrefFlip] = 0;
  gPreferences.working[17] = 5;  // what the copy held from an earlier opening stays
  const PreferenceValues inForce = gPreferences.inForce;
  play("key Esc");
  ASSERT_EQ(editPreferences(), kKeyEsc);
  PreferenceValues expected = openedCopy();
  expected[kPrefSize] = 2;
  expected[kPrefFlip] = 0;
  expected[17] = 5;
  EXPECT_EQ(gPreferences.working, expected);
  expectMarksOf(expected);
  EXPECT_EQ(gPreferences.inForce, inForce);
}

TEST_F(PreferencesScreen, KeysTypedBeforeItOpensAreDropped) {
  play("key Space\nwait 10\nkey Esc");
  host_.waitTicks(4);  // the Space is in the keyboard buffer
  ASSERT_EQ(editPreferences(), kKeyEsc);
  EXPECT_EQ(gPreferences.working, openedCopy());
}

struct EndCase {
  const char* name;
  const char* key;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class StartKey : public PreferencesScreen, public ::testing::WithParamInterface<EndCase> {};

TEST_P(StartKey, AppliesOneToSixteenAndTheOdds) {
  gPreferences.inForce[17] = 9;
  computeSizeOdds();
  ASSERT_GT(gSizeOdds.t1, 0.0f);
  // Mono off, d: the defaults back (17..20 too), mono off again.
  play(std::string("key Space d Space ") + GetParam().key);
  ASSERT_EQ(editPreferences(), kKeyEnter);
  PreferenceValues expected = gPreferences.defaults;
  expected[1] = 0;
  expected[17] = 9;  // beyond 16 nothing is applied
  EXPECT_EQ(gPreferences.inForce, expected);
  EXPECT_EQ(gPreferences.saved, gPreferences.defaults);
  // Without mono pieces, the first threshold of the size odds is 0 / 20.
  EXPECT_EQ(gSizeOdds.t1, 0.0f);
  EXPECT_TRUE(names().empty()) << "nothing is saved";
}

INSTANTIATE_TEST_SUITE_P(Ends, StartKey,
                         ::testing::Values(EndCase{"enter", "Enter"}, EndCase{"ctrl_c", "Ctrl+C"}),
                         CaseName{});

TEST_F(PreferencesScreen, DefaultsAreShownButNotApplied) {
  gPreferences.inForce[kPrefSize] = 0;
  gPreferences.inForce[kPrefStatistics] = 1;
  const PreferenceValues inForce = gPreferences.inForce;
  const PreferenceValues saved = gPreferences.saved;
  play("type D\nkey Esc");
  ASSERT_EQ(editPreferences(), kKeyEsc);
  EXPECT_EQ(gPreferences.working, gPreferences.defaults);
  expectMarksOf(gPreferences.defaults);
  EXPECT_EQ(gPreferences.inForce, inForce);
  EXPECT_EQ(gPreferences.saved, saved);
  EXPECT_TRUE(names().empty());
}

TEST_F(PreferencesScreen, SaveWritesTheFileAndEscKeepsTheGameAsItWas) {
  // Mono off, then large; S saves the whole working copy, 17..20 as it held them (0 here).
  play("key Space Down Down Right Right Space s Esc");
  ASSERT_EQ(editPreferences(), kKeyEsc);
  const std::string expected =
      " 0 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n"  // 1..5 the sizes
      " 1 \r\n 1 \r\n 1 \r\n 0 \r\n"         // 6..9 the specials
      " 1 \r\n 0 \r\n 1 \r\n"                // 10 flip, 11 statistics, 12
      " 2 \r\n 1 \r\n 1 \r\n 2 \r\n"         // 13 size .. 16 show next
      " 0 \r\n 0 \r\n 0 \r\n 0 \r\n"         // 17..20
      " \r\n \r\n \r\n \r\n \r\n \r\n \r\n \r\n \r\n \r\n"
      " 1000 \r\n 1000 \r\n 1000 \r\n 1000 \r\n 1000 \r\n"
      " 1000 \r\n 1000 \r\n 1000 \r\n 1000 \r\n 1000 \r\n";
  EXPECT_EQ(readFile(), expected);
  EXPECT_TRUE(hooks().take().empty()) << "no beep";
  EXPECT_EQ(gPreferences.inForce, gPreferences.defaults) << "the coming games keep theirs";
  // The next start reads the saved ones.
  ASSERT_TRUE(readPreferenceFile());
  EXPECT_EQ(pref(1), 0);
  EXPECT_EQ(pref(kPrefSize), 2);
}

struct SaveFaultCase {
  const char* name;
  host::Fault fault;
};
void PrintTo(const SaveFaultCase& c, std::ostream* os) { *os << c.name; }

class FailedScreenSave : public PreferencesScreen,
                         public ::testing::WithParamInterface<SaveFaultCase> {};

TEST_P(FailedScreenSave, BeepsKeepsTheOldFileAndGoesOn) {
  writeFile(preferenceText());
  const std::string old = readFile();
  faults().inject(GetParam().fault);
  // Mono off and saved (the save fails), then mono on again: the screen still takes keys.
  play("key Space s Space Esc");
  ASSERT_EQ(editPreferences(), kKeyEsc);
  EXPECT_EQ(hooks().take(), (std::vector<std::string>{"beep"}));
  EXPECT_EQ(readFile(), old);
  EXPECT_EQ(names(), (std::vector<std::string>{kPreferenceFile}));
  EXPECT_EQ(gPreferences.saved[1], 0) << "the game goes on with its values in memory";
  EXPECT_EQ(gPreferences.working[1], 1);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailedScreenSave,
    ::testing::Values(SaveFaultCase{"cannot_create", {host::FaultOp::Create, "", EACCES, -1}},
                      SaveFaultCase{"disk_full_half_way",
                                    {host::FaultOp::Write, "", ENOSPC, -1, 100}}),
    CaseName{});

}  // namespace
}  // namespace tumbleon::tests
