// dictbuild: makes crossmere's dictionary cmpdd.dat from Debian's SCOWL word lists.
//
//   dictbuild OUT SCOWL_DIR
//
// SCOWL splits its words by how common they are, one file a level (english-words.NN and
// american-words.NN). Levels are taken from the most common on, whole, until a word length
// has its count; of the level that crosses the count, an evenly spaced choice of its words
// (in byte order) fills it up, so the choice is the same on every run and spread over the
// alphabet. Only words of plain lower-case letters a-z count: names (capitals), words with
// apostrophes and words with accents are left out. Each block is written sorted, so the
// words of one first letter stand together as the game's look-up needs. Errors give one line
// on standard error and exit code 2; OUT is then removed.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/common/data_file_main.h"
#include "word-tiles/dictionary.h"

namespace {

constexpr int kLevels[] = {10, 20, 35, 40, 50, 55, 60, 70, 80, 95};
constexpr const char* kLists[] = {"english-words", "american-words"};

bool plainWord(const std::string& word) {
  return word.size() >= crossmere::kShortestWord && word.size() <= crossmere::kLongestWord &&
         std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// The level's new plain words by length, upper-cased, without those already taken.
std::vector<std::set<std::string>> levelWords(const std::filesystem::path& dir, int level,
                                              const std::vector<std::set<std::string>>& taken) {
  std::vector<std::set<std::string>> words(crossmere::kLongestWord + 1);
  for (const char* list : kLists) {
    const auto path = dir / (std::string(list) + "." + std::to_string(level));
    if (!std::filesystem::exists(path)) continue;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!plainWord(line)) continue;
      for (char& c : line) c = static_cast<char>(c - 'a' + 'A');
      if (!taken[line.size()].contains(line)) words[line.size()].insert(line);
    }
    if (in.bad()) throw std::runtime_error("cannot read " + path.string());
  }
  return words;
}

std::vector<std::uint8_t> build(const std::filesystem::path& dir) {
  std::vector<std::set<std::string>> chosen(crossmere::kLongestWord + 1);
  for (int level : kLevels) {
    const auto fresh = levelWords(dir, level, chosen);
    for (int length = crossmere::kShortestWord; length <= crossmere::kLongestWord; ++length) {
      auto& into = chosen[static_cast<std::size_t>(length)];
      const std::size_t want = crossmere::kWordCounts[static_cast<std::size_t>(length)];
      const std::vector<std::string> candidates(fresh[static_cast<std::size_t>(length)].begin(),
                                                fresh[static_cast<std::size_t>(length)].end());
      const std::size_t need = want - into.size();
      if (candidates.size() <= need) {
        into.insert(candidates.begin(), candidates.end());
        continue;
      }
      // need < size: the picks floor(i * size / need) are distinct.
      for (std::size_t i = 0; i < need; ++i) into.insert(candidates[i * candidates.size() / need]);
    }
  }
  std::vector<std::uint8_t> file;
  for (int length = crossmere::kShortestWord; length <= crossmere::kLongestWord; ++length) {
    const auto& words = chosen[static_cast<std::size_t>(length)];
    if (words.size() != crossmere::kWordCounts[static_cast<std::size_t>(length)])
      throw std::runtime_error("the word lists in " + dir.string() + " hold only " +
                               std::to_string(words.size()) + " words of " +
                               std::to_string(length) + " letters");
    for (const std::string& word : words) {  // a std::set: in byte order
      const auto record = crossmere::dictionaryRecord(word);
      file.insert(file.end(), record.begin(), record.end());
    }
  }
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: dictbuild OUT SCOWL_DIR\n";
    return 2;
  }
  return tools::writeDataFile("dictbuild", argv[1], [&] { return build(argv[2]); });
}
