/*
 * Runs SharedFile, replaceSharedFile and removeSharedFile against real files in a temporary
 * directory, with write failures injected through a FaultCalls object. Each test lays out files
 * with put, hands calls_ to the code under test and then reads the results back through the
 * standard library, mostly with contents and names. A test that goes from a full disk to a working
 * one clears calls_ in between.
 */
#include "host/dos/shared_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/dos/testing/fault_calls.h"
#include "host/testing/temporary_directory.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// A missing file also reads as an empty string, because the stream then fails to open.
std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Sorted, because directory_iterator promises no order. Hidden names are included, so a leftover
// temporary file would show up.
std::vector<std::string> names(const fs::path& dir) {
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(dir)) found.push_back(e.path().filename());
  std::sort(found.begin(), found.end());
  return found;
}

// The path filter also fits NEWCACHE, so one fault serves both names. With 10 bytes in the file
// and afterBytes 13, three more bytes go in before ENOSPC.
Fault diskFull(std::uint64_t afterBytes) {
  Fault full;
  full.op = FaultOp::Write;
  full.pathContains = "CACHE";
  full.error = ENOSPC;
  full.times = -1;
  full.afterBytes = afterBytes;
  return full;
}

class SharedFileTest : public ::testing::Test {
 protected:
  fs::path at(const std::string& name) const { return temporary_.path() / name; }
  void put(const std::string& name, const std::string& content) {
    std::ofstream(at(name), std::ios::binary) << content;
  }
  test_support::TemporaryDirectory temporary_{"shared-file"};
  FaultCalls calls_;
};

TEST_F(SharedFileTest, AnAppendThatStopsShortIsTakenBack) {
  put("CACHE", "0123456789");
  struct Case {
    const char* what;
    std::uint64_t afterBytes;  // the file's size when the disk is full
  };
  // The append is 6 bytes onto 10: full at 10 takes none, at 13 half, at 15 all but one.
  const Case cases[] = {{"no room", 10}, {"half", 13}, {"all but one byte", 15}};
  // Each round appends to the same file, so it relies on the round before having brought the file
  // back to 10 bytes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls_.clear();
    calls_.inject(diskFull(c.afterBytes));
    SharedFile file;
    ASSERT_EQ(SharedFile::open(calls_, at("CACHE").string(), file), 0);
    EXPECT_EQ(file.appendWhole("abcdef", 6), ENOSPC);
    EXPECT_EQ(contents(at("CACHE")), "0123456789");
  }
  // With the fault gone the same append succeeds, so the failed ones left a file that can still
  // grow.
  calls_.clear();
  SharedFile file;
  ASSERT_EQ(SharedFile::open(calls_, at("CACHE").string(), file), 0);
  EXPECT_EQ(file.appendWhole("abcdef", 6), 0);
  EXPECT_EQ(contents(at("CACHE")), "0123456789abcdef");
}

TEST_F(SharedFileTest, LinksAndOtherFilesAreRefused) {
  put("target", "keep");
  fs::create_symlink(at("target"), at("CACHE"));
  fs::create_directory(at("DIR"));
  // One object goes through three failed opens and must still report itself closed.
  SharedFile file;
  EXPECT_EQ(SharedFile::open(calls_, at("CACHE").string(), file), ELOOP);
  EXPECT_EQ(SharedFile::open(calls_, at("DIR").string(), file), EISDIR);
  EXPECT_EQ(SharedFile::open(calls_, at("missing").string(), file), ENOENT);
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(replaceSharedFile(calls_, at("CACHE").string(), "new"), ELOOP);
  EXPECT_EQ(contents(at("target")), "keep");
  EXPECT_TRUE(fs::is_symlink(at("CACHE")));
  EXPECT_EQ(removeSharedFile(calls_, at("CACHE").string()), 0);  // the link itself
  EXPECT_EQ(contents(at("target")), "keep");
}

TEST_F(SharedFileTest, ReplacingKeepsTheOldFileUntilTheNewOneIsWhole) {
  put("CACHE", "old");
  ::chmod(at("CACHE").c_str(), 0640);
  // The new text is 12 bytes, so a stop at 2 leaves it cut short when the error comes.
  calls_.inject(diskFull(2));
  EXPECT_EQ(replaceSharedFile(calls_, at("CACHE").string(), "new contents"), ENOSPC);
  EXPECT_EQ(contents(at("CACHE")), "old");
  EXPECT_EQ(names(temporary_.path()), (std::vector<std::string>{"CACHE"}));  // nothing left

  calls_.clear();
  EXPECT_EQ(replaceSharedFile(calls_, at("CACHE").string(), "new contents"), 0);
  EXPECT_EQ(contents(at("CACHE")), "new contents");
  // The mode 0640 set above must carry over to the new contents.
  EXPECT_EQ(fs::status(at("CACHE")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(names(temporary_.path()), (std::vector<std::string>{"CACHE"}));

  // A file that was missing is made; one that could not be written is not left empty.
  calls_.inject(diskFull(0));
  EXPECT_EQ(replaceSharedFile(calls_, at("NEWCACHE").string(), "x"), ENOSPC);
  EXPECT_FALSE(fs::exists(at("NEWCACHE")));
  calls_.clear();
  EXPECT_EQ(replaceSharedFile(calls_, at("NEWCACHE").string(), "x"), 0);
  EXPECT_EQ(contents(at("NEWCACHE")), "x");
}

TEST_F(SharedFileTest, AnAppendToAReplacedFileIsDropped) {
  put("CACHE", "old\n");
  SharedFile file;
  ASSERT_EQ(SharedFile::open(calls_, at("CACHE").string(), file), 0);
  ASSERT_EQ(replaceSharedFile(calls_, at("CACHE").string(), "new\n"), 0);
  // The open file is no longer the one at the path, so a successful append would put "late" where
  // no later reader of CACHE finds it.
  EXPECT_EQ(file.appendWhole("late\n", 5), ESTALE);
  EXPECT_EQ(contents(at("CACHE")), "new\n");
  // What was open still reads as it was.
  char buffer[16] = {};
  std::size_t got = 0;
  // The buffer has room for 16 bytes, so "late" added after the 4 old ones would be seen here.
  EXPECT_EQ(file.readAt(0, buffer, sizeof buffer, got), 0);
  EXPECT_EQ(std::string(buffer, got), "old\n");
}

}  // namespace
}  // namespace host
