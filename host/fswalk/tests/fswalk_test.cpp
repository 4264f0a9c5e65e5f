#include "host/fswalk/fswalk.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class DirectoryWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    base_ = fs::temp_directory_path() / ("host-fswalk-" + std::to_string(random()));
    fs::create_directories(base_);
    base_ = fs::canonical(base_);
  }
  void TearDown() override { fs::remove_all(base_); }
  fs::path base_;
};

TEST_F(DirectoryWalk, ListingInByteOrderWithTypes) {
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
    EXPECT_EQ(e.isDirectory, e.name != "file" && e.name != "link");
    EXPECT_EQ(e.isSymlink, e.name == "link");
    if (e.name == "b") {
      EXPECT_EQ(e.inode, st.st_ino);
      EXPECT_NE(e.device, 0u);
      EXPECT_GT(e.bornOrChanged.seconds, 0);
      EXPECT_LE(e.bornOrChanged.seconds, e.changed.seconds + 1);
    }
  }
}

TEST_F(DirectoryWalk, LinksAreNotListedThrough) {
  fs::create_directory(base_ / "real");
  fs::create_directory(base_ / "real" / "inside");
  fs::create_directory_symlink(base_ / "real", base_ / "link");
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

TEST_F(DirectoryWalk, UserCacheDirectory) {
  const char* oldXdg = std::getenv("XDG_CACHE_HOME");
  const std::string savedXdg = oldXdg ? oldXdg : "";
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";

  ::setenv("XDG_CACHE_HOME", (base_ / "xdg").c_str(), 1);
  EXPECT_EQ(host::userCacheDirectory(), (base_ / "xdg").string());
  ::setenv("XDG_CACHE_HOME", "relative/cache", 1);  // not absolute: ignored
  ::setenv("HOME", (base_.string() + "/").c_str(), 1);
  EXPECT_EQ(host::userCacheDirectory(), (base_ / ".cache").string());
  ::unsetenv("XDG_CACHE_HOME");
  ::setenv("HOME", "/", 1);
  EXPECT_EQ(host::userCacheDirectory(), "/.cache");

  if (oldXdg) ::setenv("XDG_CACHE_HOME", savedXdg.c_str(), 1);
  if (oldHome)
    ::setenv("HOME", savedHome.c_str(), 1);
  else
    ::unsetenv("HOME");
}

}  // namespace
