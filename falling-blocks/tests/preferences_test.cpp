// TUMBLEON.PRF: its exact bytes, the lenient reading, the files that give the defaults, and
// a save that fails without losing the file it would replace.
#include <cerrno>

#include "falling-blocks/tests/fixture.h"

namespace tumbleon::tests {
namespace {

// The file of the default preferences and hall of fame, line by line.
std::string defaultFile() {
  std::string text;
  for (const char* v : {"1", "1", "1", "1", "1", "1", "1", "1", "0", "1",
                        "0", "1", "1", "1", "1", "2", "1", "1", "1", "1"})
    text += std::string(" ") + v + " \r\n";
  for (int p = 0; p < 10; ++p) text += " \r\n";
  for (int p = 0; p < 10; ++p) text += " 1000 \r\n";
  return text;
}

// A file with these preference values (the rest the defaults), names and scores.
std::string fileWith(std::vector<std::pair<int, std::string>> lines) {
  std::vector<std::string> all;
  std::string text = defaultFile();
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    all.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  for (auto& [number, line] : lines) all[number - 1] = line;
  std::string out;
  for (const std::string& l : all) out += l + "\r\n";
  return out;
}

void expectDefaults() {
  EXPECT_EQ(gPreferences.inForce, gPreferences.defaults);
  EXPECT_EQ(gPreferences.saved, gPreferences.defaults);
  for (int p = 1; p <= kPlaces; ++p) {
    EXPECT_EQ(gHallOfFame.places[p].score, 1000);
    EXPECT_EQ(gHallOfFame.places[p].name.view(), " ");
  }
}

// Something other than the defaults in every table, so that a read that falls back shows.
void scramble() {
  gPreferences.inForce.fill(7);
  gPreferences.saved.fill(7);
  for (int p = 1; p <= kPlaces; ++p) gHallOfFame.places[p] = Place{5, PlayerName{"x"}};
}

TEST_F(ModelTest, TheDefaultsAreThoseOfAFirstStart) {
  // Medium, normal speed, some initial blocks, two previews, all pieces and specials without
  // the extra rate, flip on, statistics off.
  const PreferenceValues expected = {0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 2, 1, 1, 1, 1};
  EXPECT_EQ(gPreferences.defaults, expected);
}

TEST_F(FileTest, TheDefaultFileHasItsExactBytes) {
  ASSERT_TRUE(savePreferences());
  EXPECT_EQ(readFile(), defaultFile());
  EXPECT_EQ(readFile().size(), 20u * 5 + 10 * 3 + 10 * 8);
}

TEST_F(FileTest, ValuesNamesAndScoresAreWrittenAsTheyAre) {
  gPreferences.saved[13] = 2;
  gPreferences.saved[17] = -3;   // unused by the game, kept as it is
  gPreferences.inForce[11] = 1;  // in force only: not written
  gHallOfFame.places[1] = Place{12345, PlayerName{"Ann, \"the best\""}};
  gHallOfFame.places[10] = Place{0, PlayerName{""}};
  ASSERT_TRUE(savePreferences());
  EXPECT_EQ(readFile(), fileWith({{13, " 2 "},
                                  {17, "-3 "},
                                  {21, "Ann, \"the best\""},
                                  {30, ""},
                                  {31, " 12345 "},
                                  {40, " 0 "}}));
}

TEST_F(FileTest, AFileReadsBackWholeWithACommaInAName) {
  gPreferences.saved[14] = 2;
  gHallOfFame.places[2] = Place{4321, PlayerName{"Smith, J."}};
  ASSERT_TRUE(savePreferences());
  scramble();
  ASSERT_TRUE(readPreferenceFile());
  EXPECT_EQ(gPreferences.inForce[14], 2);
  EXPECT_EQ(gPreferences.saved[14], 2);
  EXPECT_EQ(gHallOfFame.places[2].name.view(), "Smith, J.");
  EXPECT_EQ(gHallOfFame.places[2].score, 4321);
  EXPECT_EQ(gHallOfFame.places[3].score, 1000);
  // The default name " " comes back without its leading blank.
  EXPECT_EQ(gHallOfFame.places[3].name.view(), "");
}

TEST_F(ModelTest, ReadingIsLenient) {
  // LF alone, blanks and tabs around numbers, a sign, no end on the last line, lines after
  // the 40th, leading blanks of a name, a name past 21 characters.
  std::string text = fileWith(
      {{1, "0"}, {2, "\t+1\t"}, {21, "   Bob"}, {22, "abcdefghijklmnopqrstuvwxyz"}, {31, "-7"}});
  std::string lf;
  for (char c : text) {
    if (c != '\r') lf += c;
  }
  lf.pop_back();
  lf += "\nextra\n";
  ASSERT_TRUE(readPreferenceText(lf));
  EXPECT_EQ(pref(1), 0);
  EXPECT_EQ(pref(2), 1);
  EXPECT_EQ(gHallOfFame.places[1].name.view(), "Bob");
  EXPECT_EQ(gHallOfFame.places[2].name.view(), "abcdefghijklmnopqrstu");
  EXPECT_EQ(gHallOfFame.places[1].score, -7);
  EXPECT_EQ(gHallOfFame.places[10].score, 1000);
}

struct BadFileCase {
  const char* name;
  std::string text;
};
void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

class BadFile : public FileTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadFile, GivesTheDefaults) {
  writeFile(GetParam().text);
  scramble();
  EXPECT_FALSE(readPreferenceFile());
  expectDefaults();
}

std::string firstLines(int count) {
  const std::string text = defaultFile();
  std::size_t end = 0;
  for (int i = 0; i < count; ++i) end = text.find("\r\n", end) + 2;
  return text.substr(0, end);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFile,
    ::testing::Values(BadFileCase{"empty", ""}, BadFileCase{"thirty_nine_lines", firstLines(39)},
                      BadFileCase{"half_written", firstLines(25) + "Ann"},
                      BadFileCase{"no_number", fileWith({{3, "   "}})},
                      BadFileCase{"a_word", fileWith({{4, " one "}})},
                      BadFileCase{"a_fraction", fileWith({{14, " 1.5 "}})},
                      BadFileCase{"two_numbers", fileWith({{5, " 1 1 "}})},
                      BadFileCase{"score_not_a_number", fileWith({{35, " lots "}})},
                      BadFileCase{"score_past_16_bits", fileWith({{31, " 40000 "}})},
                      // Values the game would index the board or its tables with.
                      BadFileCase{"size_3", fileWith({{13, " 3 "}})},
                      BadFileCase{"size_negative", fileWith({{13, "-1 "}})},
                      BadFileCase{"initial_blocks_5", fileWith({{15, " 5 "}})},
                      BadFileCase{"speed_9", fileWith({{14, " 9 "}})},
                      BadFileCase{"show_next_3", fileWith({{16, " 3 "}})},
                      BadFileCase{"piece_switch_2", fileWith({{1, " 2 "}})},
                      BadFileCase{"statistics_switch_negative", fileWith({{11, "-1 "}})}),
    CaseName{});

TEST_F(FileTest, AMissingFileGivesTheDefaults) {
  scramble();
  EXPECT_FALSE(readPreferenceFile());
  expectDefaults();
}

TEST_F(FileTest, AnUnusedPreferenceTakesAny16BitValue) {
  writeFile(fileWith({{12, " 32767 "}, {20, "-32768 "}}));
  ASSERT_TRUE(readPreferenceFile());
  EXPECT_EQ(pref(12), 32767);
  EXPECT_EQ(pref(20), -32768);
}

TEST_F(FileTest, AFileThatCannotBeReadGivesTheDefaults) {
  writeFile(fileWith({{13, " 2 "}}));
  faults().inject({host::FaultOp::Read, kPreferenceFile, EIO});
  scramble();
  EXPECT_FALSE(readPreferenceFile());
  expectDefaults();
}

TEST_F(FileTest, AFileOfTheNameInAnotherCaseIsRead) {
  writeFile(fileWith({{13, " 0 "}}), "tumbleon.prf");
  ASSERT_TRUE(readPreferenceFile());
  EXPECT_EQ(pref(13), 0);
}

struct SaveFault {
  const char* name;
  host::Fault fault;
};
void PrintTo(const SaveFault& c, std::ostream* os) { *os << c.name; }

class FailedSave : public FileTest, public ::testing::WithParamInterface<SaveFault> {};

// The old file, hall of fame and all, stays as it was; no temporary file is left; one beep.
TEST_P(FailedSave, KeepsTheOldFileAndBeeps) {
  const std::string old = fileWith({{21, "Champion"}, {31, " 9999 "}});
  writeFile(old);
  faults().inject(GetParam().fault);
  gPreferences.saved[13] = 2;
  EXPECT_FALSE(savePreferences());
  EXPECT_EQ(readFile(), old);
  EXPECT_EQ(names(), (std::vector<std::string>{kPreferenceFile}));
  EXPECT_EQ(hooks().take(), (std::vector<std::string>{"beep"}));
  faults().clear();
  ASSERT_TRUE(savePreferences()) << "the next save goes through";
  EXPECT_EQ(gPreferences.saved[13], 2);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailedSave,
    ::testing::Values(SaveFault{"cannot_create", {host::FaultOp::Create, "", EACCES, -1}},
                      SaveFault{"disk_full_at_once", {host::FaultOp::Write, "", ENOSPC, -1, 0}},
                      SaveFault{"disk_full_half_way", {host::FaultOp::Write, "", ENOSPC, -1, 100}},
                      SaveFault{"write_error", {host::FaultOp::Write, "", EIO, -1}},
                      SaveFault{"flush_fails", {host::FaultOp::Fsync, "", EIO, -1}},
                      SaveFault{"rename_fails", {host::FaultOp::Rename, "", EIO, -1}}),
    CaseName{});

TEST_F(FileTest, AFailedSaveWithoutAnOldFileLeavesNothing) {
  faults().inject({host::FaultOp::Write, "", ENOSPC, -1, 100});
  EXPECT_FALSE(savePreferences());
  EXPECT_TRUE(names().empty());
  EXPECT_EQ(hooks().take(), (std::vector<std::string>{"beep"}));
}

TEST_F(FileTest, ASaveReplacesTheFileInPlace) {
  writeFile("old contents");
  ASSERT_TRUE(savePreferences());
  EXPECT_EQ(readFile(), defaultFile());
  EXPECT_EQ(names(), (std::vector<std::string>{kPreferenceFile}));
  EXPECT_TRUE(hooks().take().empty());
}

}  // namespace
}  // namespace tumbleon::tests
