/*
 * Checks directory listing, the tree walk, path containment and the cache directory lookup against
 * real directories built with std::filesystem. The threaded walk is compared with a plain
 * recursive one over the same random tree, since its result must not depend on which thread read
 * what. The other tests use small trees of directories and links with their expected results
 * written out.
 */
#include "host/fswalk/fswalk.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives each test an empty directory of its own, with a random number in its name to keep runs
// apart.
class DirectoryWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    base_ = fs::temp_directory_path() / ("host-fswalk-" + std::to_string(random()));
    fs::create_directories(base_);
    // Resolves links in the temporary path itself. It has to follow the creation, since canonical
    // fails on a path that does not exist.
    base_ = fs::canonical(base_);
  }
  // remove_all deletes a link without following it, so links back up to base_ do no harm.
  void TearDown() override { fs::remove_all(base_); }
  fs::path base_;
};

TEST_F(DirectoryWalk, ListingInByteOrderWithTypes) {
  // Byte order puts capitals before small letters and the bytes of a non-ASCII name, from 0xC3 up,
  // last.
  for (const char* d : {"b", "B", "\xC3\x9c", "a.b.c", "Z"}) fs::create_directory(base_ / d);
  std::ofstream(base_ / "file") << "x";
  fs::create_directory_symlink(base_ / "b", base_ / "link");
  std::vector<host::DirectoryEntry> entries;
  ASSERT_EQ(host::listDirectory(base_.string(), entries), 0);
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"B", "Z", "a.b.c", "b", "file", "link", "\xC3\x9c"}));

  struct stat st {};
  ASSERT_EQ(::stat((base_ / "b").c_str(), &st), 0);
  for (const auto& e : entries) {
    SCOPED_TRACE(e.name);
    // The link to b is reported as a link only, though its target is a directory.
    EXPECT_EQ(e.isDirectory, e.name != "file" && e.name != "link");
    EXPECT_EQ(e.isSymlink, e.name == "link");
    if (e.name == "b") {
      EXPECT_EQ(e.inode, st.st_ino);
      EXPECT_NE(e.device, 0u);
      EXPECT_GT(e.bornOrChanged.seconds, 0);
      // Where no birth time is kept the two are equal; the added second is slack for where one is.
      EXPECT_LE(e.bornOrChanged.seconds, e.changed.seconds + 1);
    }
  }
}

TEST_F(DirectoryWalk, LinksAreNotListedThrough) {
  fs::create_directory(base_ / "real");
  fs::create_directory(base_ / "real" / "inside");
  fs::create_directory_symlink(base_ / "real", base_ / "link");
  // Starts with one entry, so the emptiness check shows that a failed listing clears what was
  // there.
  std::vector<host::DirectoryEntry> entries{host::DirectoryEntry{}};
  EXPECT_NE(host::listDirectory((base_ / "link").string(), entries), 0);
  EXPECT_TRUE(entries.empty());
  EXPECT_EQ(host::listDirectory((base_ / "missing").string(), entries), ENOENT);

  host::DirectoryEntry e;
  ASSERT_EQ(host::describePath((base_ / "link").string(), e), 0);
  EXPECT_EQ(e.name, "link");
  EXPECT_TRUE(e.isSymlink);
  EXPECT_FALSE(e.isDirectory);
}

// The walk as one recursive function would do it, for comparison.
void walkOneByOne(const fs::path& dir, std::uint32_t depth, std::vector<host::TreeEntry>& out,
                  std::vector<fs::path>& ancestors) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) {
    const fs::path p = dir / n;
    // symlink_status does not follow links, so an "up" link cannot send the recursion round in a
    // circle. This test must pick the same entries as the keep function of the comparison below.
    if (!fs::is_directory(fs::symlink_status(p)) || n[0] == '.') continue;
    out.push_back(host::TreeEntry{n, depth});
    ancestors.push_back(p);
    walkOneByOne(p, depth + 1, out, ancestors);
    ancestors.pop_back();
  }
}

TEST_F(DirectoryWalk, TheWalkIsTheSameOnAnyNumberOfThreads) {
  // A tree of uneven shape: random fan-out and depth, names whose byte order differs from
  // any other order, links (to directories and to an ancestor), hidden directories and files.
  std::mt19937 random(12345);
  // The child's number is added to the stem, so two children of one directory never share a name
  // even when they draw the same stem.
  const char* stems[] = {"a", "B", "z.d", "Zz", "\xC3\xA4", "-", "0", "long name with blanks"};
  std::vector<fs::path> dirs{base_};
  // dirs grows while it is walked, so children get children of their own. The limit is tested once
  // per directory, and with at most 6 children each the list ends at 805 or fewer.
  for (std::size_t k = 0; k < dirs.size() && dirs.size() < 800; ++k) {
    const int children = static_cast<int>(random() % 7);
    for (int c = 0; c < children; ++c) {
      const fs::path d = dirs[k] / (std::string(stems[random() % 8]) + std::to_string(c));
      fs::create_directory(d);
      dirs.push_back(d);
    }
    if (random() % 5 == 0) std::ofstream(dirs[k] / "file") << "x";
    // Not added to dirs, so hidden directories stay empty.
    if (random() % 9 == 0) fs::create_directory(dirs[k] / ".hidden");
    if (random() % 11 == 0) fs::create_directory_symlink(base_, dirs[k] / "up");
  }
  // Holds no state, as walkTree may call it from several threads at once.
  const auto keep = [](const host::DirectoryEntry& e) {
    return e.isDirectory && !e.isSymlink && e.name[0] != '.';
  };

  std::vector<host::TreeEntry> expected;
  std::vector<fs::path> ancestors;
  walkOneByOne(base_, 1, expected, ancestors);
  // Guards against a tree too small to give several threads work at the same time.
  ASSERT_GT(expected.size(), 500u);
  for (const unsigned threads : {1u, 2u, 4u, 16u, 0u}) {
    SCOPED_TRACE(threads);
    std::vector<host::TreeEntry> got;
    ASSERT_EQ(host::walkTree(base_.string(), keep, got, threads), 0);
    // Must stop the test on a mismatch, because the loop below indexes both lists with the same k.
    ASSERT_EQ(got.size(), expected.size());
    bool same = true;
    for (std::size_t k = 0; k < got.size(); ++k)
      same = same && got[k].name == expected[k].name && got[k].depth == expected[k].depth;
    EXPECT_TRUE(same);
  }
}

TEST_F(DirectoryWalk, KeptLinksAreListedNotEntered) {
  fs::create_directories(base_ / "real" / "inside");
  fs::create_directory_symlink(base_ / "real", base_ / "link");
  std::vector<host::TreeEntry> got;
  // keep accepts everything, so only walkTree's own rule holds it back from entering the link. If
  // it did enter, "inside@2" would appear twice.
  ASSERT_EQ(host::walkTree(
                base_.string(), [](const host::DirectoryEntry&) { return true; }, got),
            0);
  std::vector<std::string> names;
  for (const auto& e : got) names.push_back(e.name + "@" + std::to_string(e.depth));
  EXPECT_EQ(names, (std::vector<std::string>{"link@1", "real@1", "inside@2"}));
  // The null keep is not called, because describing the missing top fails first. got still holds
  // three entries here and must come back empty.
  EXPECT_EQ(host::walkTree((base_ / "missing").string(), nullptr, got), ENOENT);
  EXPECT_TRUE(got.empty());
}

TEST_F(DirectoryWalk, LiesWithin) {
  fs::create_directories(base_ / "drive" / "sub");
  fs::create_directories(base_ / "drive-two");
  fs::create_directory_symlink(base_ / "drive-two", base_ / "drive" / "out");
  fs::create_directory_symlink(base_ / "drive" / "sub", base_ / "drive" / "in");
  const std::string drive = (base_ / "drive").string();
  struct Case {
    const char* path;
    bool within;
  };
  // "drive-two" begins with the text "drive", so a bare prefix comparison would wrongly accept it.
  // "drive/out" is refused for where its link leads, and "drive/sub/../.." resolves to base_,
  // above the drive.
  const Case cases[] = {{"drive", true},           {"drive/sub", true},  {"drive/in", true},
                        {"drive/out", false},      {"drive-two", false}, {"drive/missing", false},
                        {"drive/sub/../..", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(host::liesWithin(drive, (base_ / c.path).string()), c.within);
  }
  // The root needs its own case: its path already ends in a slash, so no second slash follows it
  // in the other path.
  EXPECT_TRUE(host::liesWithin("/", drive));
}

TEST_F(DirectoryWalk, UserCacheDirectory) {
  // The values are copied at once, since setenv may invalidate the pointers getenv returned. The
  // checks below are EXPECT, not ASSERT, so a failure still reaches the restoring lines.
  const char* oldXdg = std::getenv("XDG_CACHE_HOME");
  const std::string savedXdg = oldXdg ? oldXdg : "";
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";

  ::setenv("XDG_CACHE_HOME", (base_ / "xdg").c_str(), 1);
  EXPECT_EQ(host::userCacheDirectory(), (base_ / "xdg").string());
  ::setenv("XDG_CACHE_HOME", "relative/cache", 1);  // not absolute: ignored
  ::setenv("HOME", (base_.string() + "/").c_str(), 1);
  // The trailing slash of HOME must not be doubled in the result.
  EXPECT_EQ(host::userCacheDirectory(), (base_ / ".cache").string());
  ::unsetenv("XDG_CACHE_HOME");
  ::setenv("HOME", "/", 1);
  EXPECT_EQ(host::userCacheDirectory(), "/.cache");

  // Needs no else branch, as the variable was already unset above.
  if (oldXdg) ::setenv("XDG_CACHE_HOME", savedXdg.c_str(), 1);
  if (oldHome)
    ::setenv("HOME", savedHome.c_str(), 1);
  else
    ::unsetenv("HOME");
}

}  // namespace
