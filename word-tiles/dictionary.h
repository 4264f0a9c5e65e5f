// crossmere's dictionary, cmpdd.dat, and the look-up of a word in it.
//
// The file has no header: three blocks of fixed-size records follow each other, one block a
// word length, in the order 3, 4, 5 letters, with exactly the counts below (53,425 bytes in
// all; bytes after that are not read). A record of a word of L letters is L + 5 bytes:
//   0      4  not used (the files made here hold zeros)
//   4      L  the word in capitals
//   4 + L  1  0 (NUL)
// Within a block, the records of words with the same first letter stand next to each other:
// the look-up stops once it has passed a word's group.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {
class Dos;
}

namespace crossmere {

inline constexpr int kShortestWord = 3;
inline constexpr int kLongestWord = 5;
// Indexed by word length 0 to 5; a length with count 0 has no block.
inline constexpr std::array<std::uint16_t, kLongestWord + 1> kWordCounts = {0,   0,    0,
                                                                            573, 1919, 3157};
inline constexpr std::array<std::uint8_t, kLongestWord + 1> kRecordSizes = {0, 0, 0, 8, 9, 10};
inline constexpr std::size_t kRecordTextOffset = 4;
// 573 * 8 + 1919 * 9 + 3157 * 10 = 4584 + 17271 + 31570
inline constexpr std::size_t kDictionaryFileSize = 53425;

inline constexpr std::string_view kDictionaryFileName = "cmpdd.dat";
// What the program prints in text mode before it ends with exit code 1 when the dictionary
// cannot be loaded.
inline constexpr std::string_view kDictionaryErrorText = "\nError reading cmpdd.dat\n";

// The three blocks, each exactly as its records stand in the file, indexed by word length.
// A block's record count is its size over the length's record size, so tests may load a
// dictionary of their own with fewer records.
struct Dictionary {
  std::array<std::vector<std::uint8_t>, kLongestWord + 1> blocks;
};

// The dictionary the game looks words up in: filled by loadDictionary, emptied by
// freeDictionary.
extern Dictionary gDictionary;

// One record of `word` (3 to 5 capitals) with its 4 unused bytes 0; empty for another
// length.
std::vector<std::uint8_t> dictionaryRecord(std::string_view word);

enum class DictionaryLoad {
  Loaded,
  NotFound,   // the file cannot be opened
  Short,      // the file ends before its last record
  ReadError,  // a read failed
};

// The blocks from a file's bytes (at least kDictionaryFileSize of them; more are not looked
// at). out is left empty unless the result is Loaded.
[[nodiscard]] DictionaryLoad readDictionary(std::span<const std::uint8_t> bytes, Dictionary& out);

// Reads the dictionary file at `path` (a DOS path) into gDictionary through dos. Unlike the
// original, a file that is missing, short or unreadable is reported, so that the program can
// say so and stop instead of playing with a dictionary of garbage; gDictionary is then empty
// and finds no word.
[[nodiscard]] DictionaryLoad loadDictionary(host::Dos& dos, const std::string& path);
void freeDictionary();

// 1 when word (length capitals, then a NUL) is in gDictionary, else 0; lengths other than 3
// to 5 give 0.
int isDictionaryWord(const char* word, std::int16_t length);

}  // namespace crossmere
