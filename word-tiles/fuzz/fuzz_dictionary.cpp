// Fuzz target of crossmere's dictionary reader and look-up: any file is read or refused
// without a read outside it, and any word of 0 to 6 letters is looked up inside the blocks
// (their records need hold no NUL, no capitals, no grouping).
// Input: [flags][word, 6 bytes] then the file; flags % 7 is the word's length, and with bit 7
// set the file's bytes are repeated to the full size, so that whole dictionaries of hostile
// records come from small inputs.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "word-tiles/dictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 7) return 0;
  char word[7] = {};
  for (int i = 0; i < 6; ++i) word[i] = static_cast<char>(data[1 + i]);
  const auto length = static_cast<std::int16_t>(data[0] % 7);
  word[length] = '\0';
  std::vector<std::uint8_t> file(data + 7, data + size);
  if ((data[0] & 0x80) != 0 && !file.empty())
    for (std::size_t i = file.size(); i < crossmere::kDictionaryFileSize; ++i)
      file.push_back(file[i % (size - 7)]);
  const crossmere::DictionaryLoad load = crossmere::readDictionary(file, crossmere::gDictionary);
  if ((load == crossmere::DictionaryLoad::Loaded) !=
      (file.size() >= crossmere::kDictionaryFileSize))
    __builtin_trap();
  const int found = crossmere::isDictionaryWord(word, length);
  if (found != 0 && (found != 1 || load != crossmere::DictionaryLoad::Loaded || length < 3))
    __builtin_trap();
  return 0;
}
