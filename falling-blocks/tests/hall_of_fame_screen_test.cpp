// The hall of fame: its rows on the 40-column screen, the entry of a new score with ties
// going below, the name editor key by key, and the score field of the play screen.
#include <cerrno>

#include "falling-blocks/hall_of_fame_screen.h"
#include "falling-blocks/screens.h"
#include "falling-blocks/tests/prefs_screen_fixture.h"

namespace tumbleon::tests {
namespace {

constexpr int kEditorRow = 6;  // place 2: row 2·2 + 2

// Places 1..10 scored 10000, 9000, .., 1000 (11000 − 1000·p), named "P1".."P10".
void stepTable() {
  // The scores lie 1000 apart and each name carries its first place, so a test can tell a tie from
  // a gap and see which entry moved where. Place 4 gets 7000 and "P4". Places count from 1; index
  // 0 is left alone.
  for (int p = 1; p <= kPlaces; ++p)
    gHallOfFame.places[p] = Place{11000 - 1000 * p, PlayerName{"P" + std::to_string(p)}};
}

// Line n (1-based) of a file's text.
std::string lineOf(const std::string& text, int n) {
  std::size_t start = 0;
  // Each turn steps past one CR LF pair, two characters. The text must hold at least n - 1 line
  // breaks, or the search has nothing to step past.
  for (int i = 1; i < n; ++i) start = text.find("\r\n", start) + 2;
  // On a last line with no break, find gives npos and substr cuts the oversized count at the end
  // of the text.
  return text.substr(start, text.find("\r\n", start) - start);
}

TEST_F(ScreenTest, TheHallOfFameShowsTheTenPlaces) {
  stepTable();
  // The longest name and the largest 16-bit score meet on one row: the name fills columns 8..28
  // and the digits start at 31, so two blanks must remain between them.
  gHallOfFame.places[1] = Place{32767, PlayerName{"Ann, \"the best\" Smith"}};  // 21 characters
  // A minus takes the sign place itself, column 30, so the digit stays at column 31 like the first
  // digit of a positive score.
  gHallOfFame.places[10] = Place{-7, PlayerName{""}};
  // This alone sets place 3 apart: its name on row 8 is expected in colour 14, the other names in
  // 15.
  gHallOfFame.newPlace = 3;
  showHallOfFame();
  EXPECT_FALSE(display().graphicsMode());
  EXPECT_EQ(display().columns(), 40);
  EXPECT_EQ(textCells(1, 1, 40), "        Tumbleon Hall of Fame           ");
  for (int c = 9; c <= 16; ++c) EXPECT_EQ(textColour(1, c), 4) << "column " << c;
  for (int c = 17; c <= 29; ++c) EXPECT_EQ(textColour(1, c), 9) << "column " << c;
  // Row 2·p + 2: the number with its sign place at column 5 (10 at 4, units at 6 both), the
  // name from 8, the score with its sign place from 30; PRINT puts a blank after a number.
  const struct {
    int place;
    const char* line;
  } rows[] = {
      {1, "     1 Ann, \"the best\" Smith  32767     "},
      {2, "     2 P2                     9000      "},
      {3, "     3 P3                     8000      "},
      {9, "     9 P9                     2000      "},
      {10, "    10                       -7         "},
  };
  for (const auto& r : rows) EXPECT_EQ(textCells(2 * r.place + 2, 1, 40), r.line);
  // Place 10 has an empty name, so on row 22 the colour of a blank cell is read.
  for (int p = 1; p <= kPlaces; ++p)
    EXPECT_EQ(textColour(2 * p + 2, 8), p == 3 ? 14 : 15) << "place " << p;
  // Place 1 stands on row 4 and place 10 on row 22, with a blank row between neighbours. Whatever
  // is not an even row from 4 to 22 must be empty.
  for (int row = 2; row <= 25; ++row) {
    if (row >= 4 && row <= 22 && row % 2 == 0) continue;
    EXPECT_EQ(textCells(row, 1, 40), std::string(40, ' ')) << "row " << row;
  }
}

struct EntryCase {
  const char* name;
  int score;
  int place;  // 0: no entry
};
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class HallOfFameEntry : public ScreenTest, public ::testing::WithParamInterface<EntryCase> {};

// The table is copied first, so that after the entry each place can be compared with the old one.
// With 5500, places 1 to 5 stay, place 6 takes the new entry, place 7 holds the old sixth, and the
// old tenth is gone.
TEST_P(HallOfFameEntry, PutsTheScoreBelowItsEqualsAndSaves) {
  stepTable();
  const HallOfFame before = gHallOfFame;
  play("type Zed\nkey Enter");
  const int p = GetParam().place;
  EXPECT_EQ(enterHallOfFame(GetParam().score), p);
  // A score that earns no place must leave no trace: no sound, no name and the same ten scores.
  // The keys stay scripted in this case too.
  if (p == 0) {
    EXPECT_TRUE(hooks().take().empty());
    EXPECT_TRUE(names().empty());
    for (int q = 1; q <= kPlaces; ++q)
      EXPECT_EQ(gHallOfFame.places[q].score, before.places[q].score);
    return;
  }
  // The list must match exactly, so a beep from a failed save would show up here as a second
  // entry.
  EXPECT_EQ(hooks().take(), (std::vector<std::string>{"sound 1"}));
  const auto& places = gHallOfFame.places;
  for (int q = 1; q < p; ++q) EXPECT_EQ(places[q].name, before.places[q].name) << "place " << q;
  EXPECT_EQ(places[p].score, GetParam().score);
  EXPECT_EQ(places[p].name.view(), "Zed");
  // From the new place down, every entry comes from one place higher. For place 10 the loop does
  // not run, as nothing lies below.
  for (int q = p + 1; q <= kPlaces; ++q) {
    EXPECT_EQ(places[q].name, before.places[q - 1].name) << "place " << q;
    EXPECT_EQ(places[q].score, before.places[q - 1].score) << "place " << q;
  }
  EXPECT_EQ(gHallOfFame.newPlace, 0);
  // Saved: line 20 + p the name, 30 + p the score.
  const std::string file = readFile();
  EXPECT_EQ(lineOf(file, 20 + p), "Zed");
  EXPECT_EQ(lineOf(file, 30 + p), " " + std::to_string(GetParam().score) + " ");
  EXPECT_EQ(lineOf(file, 30), p == 10 ? "Zed" : "P9") << "the old tenth dropped out";
  EXPECT_TRUE(display().graphicsMode());
  EXPECT_EQ(display().colour(), 15);
}

// A place is won only by beating its score. 5500 is under the 6000 of place 5 and over the 5000 of
// place 6, so it takes 6; 5000 only equals place 6 and goes to 7. 1000 equals the last place and
// gets none.
INSTANTIATE_TEST_SUITE_P(
    Scores, HallOfFameEntry,
    ::testing::Values(EntryCase{"above_all", 20000, 1}, EntryCase{"equal_to_the_first", 10000, 2},
                      EntryCase{"between_two", 5500, 6}, EntryCase{"equal_to_the_sixth", 5000, 7},
                      EntryCase{"one_above_the_tenth", 1001, 10},
                      EntryCase{"equal_to_the_tenth", 1000, 0}, EntryCase{"below_the_tenth", 0, 0}),
    CaseName{});

TEST_F(ScreenTest, TiesInADefaultTableGoBelowAll) {
  // Every place holds 1000: 1001 takes place 1, then another 1001 goes under it.
  play("type A\nkey Enter\nwait 5\ntype B\nkey Enter");
  EXPECT_EQ(enterHallOfFame(1001), 1);
  // The second call reads on in the same script, after the Enter that ended the first name.
  EXPECT_EQ(enterHallOfFame(1001), 2);
  EXPECT_EQ(gHallOfFame.places[1].name.view(), "A");
  EXPECT_EQ(gHallOfFame.places[2].name.view(), "B");
  EXPECT_EQ(gHallOfFame.places[3].score, 1000);
}

TEST_F(ScreenTest, AFailedSaveOfAnEntryBeepsAndKeepsTheOldFile) {
  // A file must exist beforehand, so that there are old contents to compare with after the failed
  // write.
  writeFile(preferenceText());
  const std::string old = readFile();
  faults().inject({host::FaultOp::Write, "", ENOSPC, -1, 100});
  play("type Zed\nkey Enter");
  EXPECT_EQ(enterHallOfFame(2000), 1);
  // The order matters: the sound belongs to the entry, the beep to the save that fails after the
  // name is typed.
  EXPECT_EQ(hooks().take(), (std::vector<std::string>{"sound 1", "beep"}));
  EXPECT_EQ(readFile(), old);
  EXPECT_EQ(gHallOfFame.places[1].name.view(), "Zed") << "kept in memory";
  EXPECT_TRUE(display().graphicsMode());
}

struct NameCase {
  const char* name;
  const char* keys;
  const char* typed;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class NameEditor : public ScreenTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NameEditor, TakesTheKeysAsTyped) {
  // The editor is called on its own here, without the table drawn first, so the test sets the text
  // mode itself.
  display().setTextMode(40);
  play(GetParam().keys);
  const PlayerName name = editPlayerName(kEditorRow);
  const std::string typed = GetParam().typed;
  EXPECT_EQ(name.view(), typed);
  // The name from column 8, the mark after it blanked.
  EXPECT_EQ(textCells(kEditorRow, 8, 22), typed + std::string(22 - typed.size(), ' '));
  for (std::size_t i = 0; i < typed.size(); ++i)
    EXPECT_EQ(textColour(kEditorRow, 8 + static_cast<int>(i)), 14);
}

// Characters past the limit are dropped and do not replace the last one. In the case at the limit
// 23 are typed, "v" and "w" are lost, Backspace removes "u" and "Z" takes its cell.
INSTANTIATE_TEST_SUITE_P(
    Keys, NameEditor,
    ::testing::Values(
        NameCase{"typing", "type Ann\nkey Enter", "Ann"},
        NameCase{"punctuation_and_blanks", "type O'Neil, \"J\" 2\nkey Enter", "O'Neil, \"J\" 2"},
        NameCase{"backspace", "type Anx\nkey Backspace\ntype n\nkey Enter", "Ann"},
        NameCase{"backspace_past_the_start",
                 "type ab\nkey Backspace Backspace Backspace\ntype c\nkey Enter", "c"},
        NameCase{"backspace_on_empty", "key Backspace\ntype B\nkey Enter", "B"},
        // 25 typed, the first 21 kept.
        NameCase{"twenty_one_at_most", "type abcdefghijklmnopqrstuvwxy\nkey Enter",
                 "abcdefghijklmnopqrstu"},
        NameCase{"backspace_at_the_limit",
                 "type abcdefghijklmnopqrstuvw\nkey Backspace\ntype Z\nkey Enter",
                 "abcdefghijklmnopqrstZ"},
        NameCase{"esc_is_ignored", "key Esc\ntype Z\nkey Enter", "Z"},
        NameCase{"control_and_extended_keys_are_ignored",
                 "key Tab Up F1 Left Ctrl+A\ntype Q\nkey Enter", "Q"},
        NameCase{"ctrl_c_ends_it", "type Q\nkey Ctrl+C", "Q"},
        NameCase{"enter_at_once_keeps_it_empty", "key Enter", ""}),
    CaseName{});

struct MarkCase {
  const char* name;
  const char* keys;
  // The 23 cells run from column 8 to 30: 21 for the name, one for the mark and the score's sign
  // place, which must stay blank.
  const char* row;  // from column 8
};
void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

class NameMark : public ScreenTest, public ::testing::WithParamInterface<MarkCase> {};

// Keys that run out before Enter end the run (as a script does) with the row as it stood.
TEST_P(NameMark, StandsWhereTheNextCharacterGoes) {
  display().setTextMode(40);
  play(GetParam().keys);
  int code = -1;
  try {
    (void)editPlayerName(kEditorRow);
  } catch (const host::ProgramExit& e) {
    code = e.code;
  }
  // The editor has to leave by the exception; had it returned a name, code would still be -1.
  EXPECT_EQ(code, host::kScriptExhaustedExit);
  EXPECT_EQ(textCells(kEditorRow, 8, 23), GetParam().row);
  EXPECT_EQ(textColour(kEditorRow, 8), 14);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, NameMark,
    ::testing::Values(
        MarkCase{"at_the_start", "wait 1", "_                      "},
        MarkCase{"after_two", "type Ab", "Ab_                    "},
        MarkCase{"after_a_backspace", "type Ab\nkey Backspace", "A_                     "},
        // At 21 characters the mark stands at column 29, before the score.
        MarkCase{"at_the_limit", "type abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrstu_ "}),
    CaseName{});

struct ScoreCase {
  const char* name;
  std::vector<int> scores;  // printed in turn
  const char* field;        // row 25, columns 67..72
};
void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }

class ScoreField : public ScreenTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(ScoreField, ShowsTheLastScoreAlone) {
  display().setGraphicsMode();
  // The scores are printed over one another with no clearing between them, so digits left by an
  // earlier score would show.
  for (int score : GetParam().scores) printScore(score);
  // Six columns cover both positions of the field. 150 ends in column 72 and 60 in column 71; if
  // 72 were not blanked, the player would read 600.
  EXPECT_EQ(cells(25, 67, 6), GetParam().field);
}

// "#####" at column 67 below 100 (67..71) and at 68 from 100 on (68..72).
INSTANTIATE_TEST_SUITE_P(
    Scores, ScoreField,
    ::testing::Values(ScoreCase{"zero", {0}, "    0 "}, ScoreCase{"ninety_nine", {99}, "   99 "},
                      ScoreCase{"one_hundred", {100}, "   100"},
                      ScoreCase{"largest", {32767}, " 32767"},
                      ScoreCase{"rising_past_one_hundred", {96, 104}, "   104"},
                      // A bomb takes 150 down to 60: the field moves left and 72 is blanked.
                      ScoreCase{"falling_below_one_hundred", {150, 60}, "   60 "},
                      ScoreCase{"from_the_largest_to_zero", {32767, 0}, "    0 "}),
    CaseName{});

}  // namespace
}  // namespace tumbleon::tests
