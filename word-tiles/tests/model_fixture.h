// The fixture of crossmere's model tests: a fresh deal, an empty dictionary and no found
// words before each test; a DOS view whose drive C: is a directory of the test's own, with
// injected faults; a dictionary made of a test's own words; boards written as five rows; the
// data files the build made.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "host/dos/dos.h"
#include "host/dos/testing/fault_calls.h"
#include "host/testing/temporary_directory.h"
#include "word-tiles/board.h"
#include "word-tiles/dictionary.h"
#include "word-tiles/words.h"

namespace crossmere {

using Bytes = std::vector<std::uint8_t>;

inline Bytes readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A data file as the build made it into the program's data directory.
inline Bytes builtFile(std::string_view name) {
  return readBytes(std::filesystem::path(CROSSMERE_DATA_DIR) / name);
}

class CrossmereModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    newDeal();
    freeDictionary();
    gFoundWords = {};
    gFoundCount = gSelectedWord = gTotalScore = 0;
    gHighlight.fill(0);
  }
  void TearDown() override { freeDictionary(); }

  // gDictionary made of these words, each length's block in the order given (so a test can
  // also break the grouping by first letter on purpose).
  static void useWords(std::initializer_list<std::string_view> words) {
    freeDictionary();
    for (std::string_view w : words) {
      const Bytes record = dictionaryRecord(w);
      ASSERT_FALSE(record.empty()) << w;
      auto& block = gDictionary.blocks[w.size()];
      block.insert(block.end(), record.begin(), record.end());
    }
  }

  // A board from its five rows, top first.
  static Board boardOf(const std::array<std::string_view, kBoardSide>& rows) {
    Board board{};
    for (int r = 0; r < kBoardSide; ++r)
      for (int c = 0; c < kBoardSide; ++c)
        board[static_cast<std::size_t>(r * kBoardSide + c)] = static_cast<std::uint8_t>(
            rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
    return board;
  }

  void writeFile(const std::string& name, const Bytes& bytes) const {
    std::ofstream out(dir.path() / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  host::test_support::TemporaryDirectory dir{"crossmere-model"};
  host::FaultCalls faults;
  host::Dos dos{host::DriveMap::parse("C=" + dir.string()), dir.string(), faults};
};

}  // namespace crossmere
