// The dictionary: look-up over a small dictionary of the test's own, the checked load (a
// missing, short or unreadable file is reported) and the file the build made from SCOWL.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <set>

#include "word-tiles/tests/model_fixture.h"

namespace crossmere {
namespace {

// One look-up. The length is a field of its own because isDictionaryWord takes it beside the text,
// so a case can pass a length that does not fit the word, such as "BAT" with -3.
struct LookUpCase {
  std::string name;
  std::string word;
  std::int16_t length;
  int expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LookUpCase; without it a failure prints the struct's raw bytes.
void PrintTo(const LookUpCase& c, std::ostream* os) { *os << c.name; }

class LookUpTest : public CrossmereModelTest, public ::testing::WithParamInterface<LookUpCase> {};

// With three letters the records run BAT, BEE, CAB, CAT, COT, DOG, CAP. A search for CAP enters
// its group at CAB and gives up at DOG, so the answer is 0 although the record exists; a scan of
// the whole block would return 1 and fail here.
TEST_P(LookUpTest, FindsAWordOnlyInItsLetterGroup) {
  // B's group, C's group, then a stray "CAP" after the D group: the search stops at the end
  // of the first C group, as the game's does.
  useWords({"BAT", "BEE", "CAB", "CAT", "COT", "DOG", "CAP", "CART", "CATS", "TREES"});
  const LookUpCase& c = GetParam();
  EXPECT_EQ(isDictionaryWord(c.word.c_str(), c.length), c.expected);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores. "CAR" must miss because CART lies in the four-letter block, and lengths outside
// 3 to 5 give 0 whatever the text.
INSTANTIATE_TEST_SUITE_P(Words, LookUpTest,
                         ::testing::Values(LookUpCase{"first_record", "BAT", 3, 1},
                                           LookUpCase{"inside_a_group", "CAT", 3, 1},
                                           LookUpCase{"last_of_a_group", "COT", 3, 1},
                                           LookUpCase{"not_in_its_group", "CUT", 3, 0},
                                           LookUpCase{"outside_its_group", "CAP", 3, 0},
                                           LookUpCase{"letter_with_no_records", "ZOO", 3, 0},
                                           LookUpCase{"only_in_the_last_block", "TREES", 5, 1},
                                           LookUpCase{"prefix_of_a_longer_word", "CAR", 3, 0},
                                           LookUpCase{"four_letters", "CATS", 4, 1},
                                           LookUpCase{"its_block_is_empty_of_it", "BATS", 4, 0},
                                           LookUpCase{"length_two", "BA", 2, 0},
                                           LookUpCase{"length_zero", "", 0, 0},
                                           LookUpCase{"length_six", "BATTER", 6, 0},
                                           LookUpCase{"negative_length", "BAT", -3, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CrossmereModelTest, ReadingTakesExactlyTheThreeBlocks) {
  Bytes file(kDictionaryFileSize + 7, 0);  // bytes after the last record are not read
  Dictionary d;
  ASSERT_EQ(readDictionary(file, d), DictionaryLoad::Loaded);
  EXPECT_EQ(d.blocks[3].size(), 4584u);   // 573 * 8
  EXPECT_EQ(d.blocks[4].size(), 17271u);  // 1919 * 9
  EXPECT_EQ(d.blocks[5].size(), 31570u);  // 3157 * 10
  // Blocks are indexed by word length, so the entries below 3 exist but stay empty.
  EXPECT_TRUE(d.blocks[0].empty() && d.blocks[1].empty() && d.blocks[2].empty());
  // The same Dictionary is read into again, now one byte short. The three-letter block could still
  // be filled whole, yet it must come back empty: a short file keeps neither the old words nor a
  // part of the new ones.
  file.resize(kDictionaryFileSize - 1);
  EXPECT_EQ(readDictionary(file, d), DictionaryLoad::Short);
  EXPECT_TRUE(d.blocks[3].empty());
}

struct LoadCase {
  std::string name;
  std::size_t fileSize;  // SIZE_MAX: no file
  bool readFails;
  DictionaryLoad expected;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoadTest : public CrossmereModelTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadTest, AFaultyFileIsReportedAndLeavesNoWords) {
  const LoadCase& c = GetParam();
  useWords({"CAT"});  // what an earlier load left must not survive a failed one
  // SIZE_MAX only marks the missing file; as a real vector size it would throw, so it becomes 0
  // here and the file is not written below.
  Bytes file(c.fileSize == SIZE_MAX ? 0 : c.fileSize, 0);
  // The three-letter block comes first, so CAT's record of 8 bytes opens the file. The
  // one-byte-short file holds it too, which shows that a failed load drops even records it could
  // have read. The empty file has no room for the copy.
  if (file.size() >= 8) std::copy_n(dictionaryRecord("CAT").begin(), 8, file.begin());
  if (c.fileSize != SIZE_MAX) writeFile("cmpdd.dat", file);
  if (c.readFails) faults.inject({host::FaultOp::Read, "cmpdd.dat", EIO, -1});
  // The file was written in lower case and is opened here by an upper-case DOS path, so the load
  // also depends on the drive mapping ignoring case.
  EXPECT_EQ(loadDictionary(dos, "C:\\CMPDD.DAT"), c.expected);
  EXPECT_EQ(isDictionaryWord("CAT", 3), c.expected == DictionaryLoad::Loaded ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadTest,
    ::testing::Values(LoadCase{"whole", kDictionaryFileSize, false, DictionaryLoad::Loaded},
                      LoadCase{"missing", SIZE_MAX, false, DictionaryLoad::NotFound},
                      LoadCase{"empty", 0, false, DictionaryLoad::Short},
                      LoadCase{"one_byte_short", kDictionaryFileSize - 1, false,
                               DictionaryLoad::Short},
                      LoadCase{"unreadable", kDictionaryFileSize, true, DictionaryLoad::ReadError}),
    [](const auto& info) { return info.param.name; });

TEST_F(CrossmereModelTest, TheBuiltDictionaryHoldsExactlyItsRecords) {
  const Bytes file = builtFile("cmpdd.dat");
  ASSERT_EQ(file.size(), kDictionaryFileSize);
  writeFile("cmpdd.dat", file);
  ASSERT_EQ(loadDictionary(dos, "cmpdd.dat"), DictionaryLoad::Loaded);
  std::size_t words = 0;
  for (int length = kShortestWord; length <= kLongestWord; ++length) {
    const Bytes& block = gDictionary.blocks[static_cast<std::size_t>(length)];
    const std::size_t size = kRecordSizes[static_cast<std::size_t>(length)];
    ASSERT_EQ(block.size(), kWordCounts[static_cast<std::size_t>(length)] * size);
    // First letters whose group has ended. This and the previous word start afresh for each
    // length, since each block is sorted on its own.
    std::set<char> groupsClosed;
    std::string previous;
    for (std::size_t at = 0; at < block.size(); at += size, ++words) {
      // A record is 4 zero bytes, the letters and a closing zero, length + 5 in all. The
      // three-letter record at 16 has its letters at 20 to 22 and its zero at 23.
      const std::string word(block.begin() + static_cast<std::ptrdiff_t>(at + 4),
                             block.begin() + static_cast<std::ptrdiff_t>(at + 4 + length));
      EXPECT_TRUE(std::all_of(block.begin() + static_cast<std::ptrdiff_t>(at),
                              block.begin() + static_cast<std::ptrdiff_t>(at + 4),
                              [](std::uint8_t b) { return b == 0; }));
      EXPECT_EQ(block[at + size - 1], 0) << word;
      EXPECT_TRUE(std::all_of(word.begin(), word.end(), [](char ch) {
        return ch >= 'A' && ch <= 'Z';
      })) << word;
      // The empty string sorts before any word, so the first record passes without a special case.
      EXPECT_LT(previous, word);  // sorted, no word twice: first letters grouped
      // When CAB follows BEE, B is closed, and a later B word would fail the next check. Such a
      // word could not be found, as the look-up stops at the end of the first group.
      if (!previous.empty() && previous[0] != word[0]) groupsClosed.insert(previous[0]);
      EXPECT_FALSE(groupsClosed.contains(word[0])) << word;
      EXPECT_EQ(isDictionaryWord(word.c_str(), static_cast<std::int16_t>(length)), 1) << word;
      previous = word;
    }
  }
  EXPECT_EQ(words, 573u + 1919u + 3157u);
  // Common words of the most common level are in; names, abbreviations and no-words are not.
  for (const char* word : {"CAT", "THE", "TREE", "WORD", "HOUSE", "WATER"})
    EXPECT_EQ(isDictionaryWord(word, static_cast<std::int16_t>(std::strlen(word))), 1) << word;
  // One no-word for each length, so a miss is tried in each of the three blocks.
  for (const char* word : {"QXZ", "ZZZZ", "XXXXX"})
    EXPECT_EQ(isDictionaryWord(word, static_cast<std::int16_t>(std::strlen(word))), 0) << word;
}

}  // namespace
}  // namespace crossmere
