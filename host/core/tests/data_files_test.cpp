#include "host/core/data_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/testing/temporary_directory.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// The three places in their order, under one temporary directory: "cwd", "share", "build".
struct Layout {
  std::vector<std::string> files;  // "share/PUZZLE.DAT"; a name ending in "/" is a directory
};

struct LookupCase {
  const char* name;
  Layout layout;
  const char* lookFor;
  const char* want;  // relative to the temporary directory; null: nothing found
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class DataFileLookup : public ::testing::TestWithParam<LookupCase> {
 protected:
  test_support::TemporaryDirectory tmp_{"pchost-data"};
  std::vector<fs::path> dirs_{tmp_.path() / "cwd", tmp_.path() / "share", tmp_.path() / "build"};

  void make(const Layout& layout) {
    for (const fs::path& d : dirs_) fs::create_directory(d);
    for (const std::string& f : layout.files) {
      if (f.back() == '/') {
        fs::create_directories(tmp_.path() / f);
      } else {
        std::ofstream(tmp_.path() / f) << f;
      }
    }
  }
};

TEST_P(DataFileLookup, FindsTheFirstPlaceThatHasTheName) {
  const LookupCase& c = GetParam();
  make(c.layout);
  const std::optional<fs::path> found = findDataFileIn(dirs_, c.lookFor);
  if (c.want == nullptr) {
    EXPECT_FALSE(found) << *found;
  } else {
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, tmp_.path() / c.want);
  }
}

const LookupCase kLookups[] = {
    {"CurrentDirectoryWins",
     {{"cwd/PUZZLE.DAT", "share/PUZZLE.DAT", "build/PUZZLE.DAT"}},
     "PUZZLE.DAT",
     "cwd/PUZZLE.DAT"},
    {"ThenTheInstalledShare",
     {{"share/PUZZLE.DAT", "build/PUZZLE.DAT"}},
     "PUZZLE.DAT",
     "share/PUZZLE.DAT"},
    {"ThenTheBuildTree", {{"build/PUZZLE.DAT"}}, "PUZZLE.DAT", "build/PUZZLE.DAT"},
    {"MissingEverywhere", {{"share/OTHER.DAT"}}, "PUZZLE.DAT", nullptr},
    // The name on disk is returned, not the one asked for.
    {"CaseIgnored", {{"share/puzzle.dat"}}, "PUZZLE.DAT", "share/puzzle.dat"},
    {"ExactMatchPreferred",
     {{"share/PUZZLE.DAT", "share/Puzzle.dat", "share/puzzle.dat"}},
     "Puzzle.dat",
     "share/Puzzle.dat"},
    // No exact match: the first in byte order ('P' 50h before 'p' 70h).
    {"FirstInByteOrderWithoutExact",
     {{"share/puzzle.dat", "share/Puzzle.dat"}},
     "PUZZLE.DAT",
     "share/Puzzle.dat"},
    // The places keep their order also when only a later one has the exact case.
    {"EarlierPlaceBeatsLaterExactCase",
     {{"cwd/puzzle.dat", "share/PUZZLE.DAT"}},
     "PUZZLE.DAT",
     "cwd/puzzle.dat"},
    {"DirectoryIsNoDataFile",
     {{"cwd/PUZZLE.DAT/", "cwd/puzzle.dat/", "build/PUZZLE.DAT"}},
     "PUZZLE.DAT",
     "build/PUZZLE.DAT"},
    {"NoDirectoryPart", {{"cwd/sub/PUZZLE.DAT"}}, "sub/PUZZLE.DAT", nullptr},
    {"NoParent", {{"PUZZLE.DAT"}}, "..", nullptr},
    {"EmptyName", {{"cwd/PUZZLE.DAT"}}, "", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Table, DataFileLookup, ::testing::ValuesIn(kLookups),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DataFileLookupPlaces, MissingDirectoriesArePassedOver) {
  test_support::TemporaryDirectory tmp{"pchost-data"};
  std::ofstream(tmp.path() / "TILES.GFX") << "x";
  const std::vector<fs::path> dirs = {tmp.path() / "gone", tmp.path()};
  EXPECT_EQ(findDataFileIn(dirs, "tiles.gfx"), tmp.path() / "TILES.GFX");
}

TEST(DataFileLookupPlaces, TheCurrentDirectoryComesFirst) {
  const std::vector<fs::path> dirs = dataDirectories("glyphant");
  ASSERT_EQ(dirs.size(), 3u);
  EXPECT_EQ(dirs.front(), fs::current_path());
  EXPECT_EQ(dirs[1].filename(), "glyphant");
  EXPECT_EQ(dirs.back().filename(), "glyphant");
}

}  // namespace
}  // namespace host
