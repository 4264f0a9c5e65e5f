/*
 * Splits the dictionary file into one block of fixed-size records for each word length, and looks
 * a word up by scanning the block of its length in gDictionary.
 */
#include "word-tiles/dictionary.h"

#include <algorithm>
#include <cstring>

namespace crossmere {

Dictionary gDictionary;

std::vector<std::uint8_t> dictionaryRecord(std::string_view word) {
  if (word.size() < kShortestWord || word.size() > kLongestWord) return {};
  std::vector<std::uint8_t> record(kRecordSizes[word.size()], 0);
  std::copy(word.begin(), word.end(), record.begin() + kRecordTextOffset);
  return record;
}

DictionaryLoad readDictionary(std::span<const std::uint8_t> bytes, Dictionary& out) {
  // Emptied before the size test, so a Short result leaves no earlier words in out.
  out = {};
  if (bytes.size() < kDictionaryFileSize) return DictionaryLoad::Short;
  std::size_t at = 0;
  for (int length = kShortestWord; length <= kLongestWord; ++length) {
    const std::size_t size = std::size_t{kWordCounts[static_cast<std::size_t>(length)]} *
                             kRecordSizes[static_cast<std::size_t>(length)];
    const auto block = bytes.subspan(at, size);
    out.blocks[static_cast<std::size_t>(length)].assign(block.begin(), block.end());
    at += size;
  }
  return DictionaryLoad::Loaded;
}

void freeDictionary() { gDictionary = {}; }

// The word needs a NUL at word[length], as length + 1 bytes are compared: four for CAT.
int isDictionaryWord(const char* word, std::int16_t length) {
  if (length < kShortestWord || length > kLongestWord) return 0;
  const auto& block = gDictionary.blocks[static_cast<std::size_t>(length)];
  const std::size_t recordSize = kRecordSizes[static_cast<std::size_t>(length)];
  const auto compared = static_cast<std::size_t>(length) + 1;  // the word and its NUL
  std::size_t at = 0;
  // Rounds down to whole records; an empty block gives 0 and the word is not found.
  const std::size_t end = block.size() - block.size() % recordSize;
  // Skip to the word's first letter, then search its group only.
  while (at < end && block[at + kRecordTextOffset] != static_cast<std::uint8_t>(word[0]))
    at += recordSize;
  for (; at < end; at += recordSize) {
    const std::uint8_t* text = block.data() + at + kRecordTextOffset;
    // Words with the same first letter must lie together, because the first record with another
    // letter ends the search and a match beyond it would be missed.
    if (text[0] != static_cast<std::uint8_t>(word[0])) return 0;
    if (std::memcmp(text, word, compared) == 0) return 1;
  }
  return 0;
}

}  // namespace crossmere
