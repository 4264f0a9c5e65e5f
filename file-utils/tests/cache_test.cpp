#include "file-utils/cache.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "file-utils/tests/fixture.h"
#include "host/core/exit.h"
#include "host/dos/dos.h"
#include "host/dos/testing/fault_calls.h"

using namespace fileutils;
using namespace fileutils::tests;

namespace fs = std::filesystem;

namespace {

// n records "Dk" / "\Dk" in CR LF form.
std::string numberedRecords(int n) {
  std::string text;
  for (int k = 0; k < n; ++k)
    text += "D" + std::to_string(k) + "\r\n\\D" + std::to_string(k) + "\r\n";
  return text;
}

// Drives C: and E: over two fresh directories, the user's cache directory in a third; the
// run state of the cache as a program sets it up, with quit ending the run.
class DirectoryCache : public DriveTest {
 protected:
  void SetUp() override {
    DriveTest::SetUp();
    mapDrives("CE");
    useOwnCacheHome();
    startIn("");
  }
  void TearDown() override {
    resetDirectoryCache();
    DriveTest::TearDown();
  }

  // A new run that starts in the directory below C:'s root (relative, "" for the root).
  void startIn(const std::string& relative) {
    resetDirectoryCache();
    faults().clear();  // a new run starts without failures
    startDos(c() / relative);
    DirectoryCacheState& state = directoryCache();
    state.startDrive = 'C';
    state.startDirectory = dos().currentDirectory('C');
    state.quit = [](int code) { throw host::ProgramExit{code}; };
  }

  fs::path c() const { return drive('C'); }
  fs::path e() const { return drive('E'); }
  fs::path userCache() const { return base() / "home-cache"; }
  std::string screenText() {
    std::string all;
    for (int r = 0; r < 25; ++r) all += row(r) + "\n";
    return all;
  }
  void makeDirs(const fs::path& root, std::initializer_list<const char*> dirs) {
    for (const char* d : dirs) fs::create_directories(root / d);
  }
  // The path line of the first record of the drive's cache file, as a search reads it.
  std::string firstPath(char drive) {
    CacheFile file;
    std::string name, path;
    if (openCacheFile(drive, file) != 0 || !file.readRecord(name, path)) return "(none)";
    return path;
  }
};

TEST_F(DirectoryCache, RescanWritesTheGoldenFile) {
  makeDirs(c(), {"DATA/OLD", "DATA/Zeta", "DATA/alpha", "B", "LETTERS.2024",
                 "a very long directory name/nested/deeper",
                 "\xC3\x9c"
                 "bersicht",
                 ".hidden/inside", "bad\x01name/inside", "back\\slash"});
  writeFile(c() / "file.txt", "x");
  writeFile(c() / "DATA" / "NOTE.TXT", "x");
  fs::create_directory_symlink(c() / "DATA", c() / "link");
  fs::create_directory_symlink(c(), c() / "DATA" / "loop");
  startIn("DATA");

  EXPECT_EQ(rebuildDirectoryCache("C:"), 0);

  const fs::path golden = fs::path(__FILE__).parent_path() / "data" / "rescan_zkd3.fil";
  const std::string want = readFile(golden);
  ASSERT_FALSE(want.empty()) << golden;
  EXPECT_EQ(readFile(c() / "ZKD3.FIL"), want);

  EXPECT_EQ(dos().currentDirectory('C'), "\\DATA");  // the start directory again
  EXPECT_EQ(dos().currentDrive(), 'C');
  const DirectoryCacheState& state = directoryCache();
  EXPECT_TRUE(state.listed);
  EXPECT_EQ(state.rescans('C').attempts, 1);
  EXPECT_EQ(state.rescans('C').completed, 1);
  // The finished line takes the place of the activated one.
  const std::string text = screenText();
  EXPECT_NE(text.find("{70}                    Bernoulli search algorithm finished......"),
            std::string::npos)
      << text;
}

TEST_F(DirectoryCache, RescanOfAnotherDriveLeavesItsRootCurrent) {
  makeDirs(c(), {"DATA"});
  makeDirs(e(), {"X/Y"});
  startIn("DATA");
  ASSERT_EQ(dos().changeDirectory("E:\\X\\Y"), host::dos_error::kNone);

  EXPECT_EQ(rebuildDirectoryCache("e:"), 0);

  EXPECT_EQ(readFile(e() / "ZKD3.FIL"), "X\r\n\\X\r\nY\r\n\\X\\Y\r\n");
  EXPECT_FALSE(fs::exists(c() / "ZKD3.FIL"));
  EXPECT_EQ(dos().currentDirectory('E'), "\\");
  EXPECT_EQ(dos().currentDirectory('C'), "\\DATA");
  EXPECT_EQ(dos().currentDrive(), 'C');

  // The empty drive text is the current drive.
  EXPECT_EQ(rebuildDirectoryCache(""), 0);
  EXPECT_EQ(readFile(c() / "ZKD3.FIL"), "DATA\r\n\\DATA\r\n");
}

TEST_F(DirectoryCache, AtMostTwoRescansUntilReset) {
  makeDirs(c(), {"DATA"});
  EXPECT_EQ(rebuildDirectoryCache("C:"), 0);
  EXPECT_EQ(rebuildDirectoryCache("C:"), 0);
  fs::remove(c() / "ZKD3.FIL");
  startConsole();
  EXPECT_EQ(rebuildDirectoryCache("C:"), 0);  // asked a third time: nothing at all
  EXPECT_FALSE(fs::exists(c() / "ZKD3.FIL"));
  EXPECT_EQ(screenText().find("Bernoulli"), std::string::npos);
  EXPECT_EQ(directoryCache().rescans('C').completed, 2);

  directoryCache().rescans('C').attempts = 0;
  directoryCache().rescans('C').completed = 0;
  EXPECT_EQ(rebuildDirectoryCache("C:"), 0);
  EXPECT_TRUE(fs::exists(c() / "ZKD3.FIL"));
}

TEST_F(DirectoryCache, CreationFailureEndsTheRunWithCodeThree) {
  makeDirs(c(), {"DATA"});
  allocateCacheBuffer();
  ASSERT_TRUE(directoryCache().bufferHeld());
  directoryCache().failureColour = 0x4F;
  faults().inject({host::FaultOp::Create, "ZKD3", EACCES, -1});

  try {
    (void)rebuildDirectoryCache("C:");  // ends the run through quit
    ADD_FAILURE() << "the run went on";
  } catch (const host::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 3);
  }
  EXPECT_FALSE(directoryCache().bufferHeld());
  EXPECT_FALSE(fs::exists(c() / "ZKD3.FIL"));
  const std::string text = screenText();
  EXPECT_NE(text.find("Bernoulli search algorithm activated....."), std::string::npos) << text;
  EXPECT_NE(text.find("{4F}trouble opening C:\\ZKD3.FIL--program terminating!"), std::string::npos)
      << text;
}

TEST_F(DirectoryCache, FileInTheRootIsFoundWhateverItsCase) {
  makeDirs(c(), {"DATA"});
  writeFile(c() / "zkd3.fil", "OLD\r\n\\OLD\r\n");
  CacheFile file;
  ASSERT_EQ(openCacheFile('c', file), 0);
  std::string name, path;
  ASSERT_TRUE(file.readRecord(name, path));
  EXPECT_EQ(path, "\\OLD");
  EXPECT_EQ(file.close(), host::dos_error::kNone);

  // A rescan rewrites that file instead of making a second one.
  EXPECT_EQ(rebuildDirectoryCache("C:"), 0);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(c())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"DATA", "zkd3.fil"}));
  EXPECT_EQ(readFile(c() / "zkd3.fil"), "DATA\r\n\\DATA\r\n");
}

TEST_F(DirectoryCache, RecordsReadFromCrLfAndLfFiles) {
  struct Case {
    const char* what;
    std::string content;
    std::vector<std::pair<std::string, std::string>> records;
  };
  const std::vector<Case> cases = {
      {"CR LF",
       "DATA\r\n\\DATA\r\nLETTERS8.TXT\r\n\\DATA\\LETTERS8.TXT\r\nX\r\n\\X\r\n",
       {{"DATA", "\\DATA"}, {"LETTERS8.TXT", "\\DATA\\LETTERS8.TXT"}, {"X", "\\X"}}},
      {"LF",
       "DATA\n\\DATA\nLETTERS8.TXT\n\\DATA\\LETTERS8.TXT\n",
       {{"DATA", "\\DATA"}, {"LETTERS8.TXT", "\\DATA\\LETTERS8.TXT"}}},
      {"mixed", "A\r\n\\A\nB\n\\B\r\n", {{"A", "\\A"}, {"B", "\\B"}}},
      {"last line without its end", "A\r\n\\A\r\nB\r\n\\B", {{"A", "\\A"}, {"B", "\\B"}}},
      {"last line with CR only", "A\r\n\\A\r", {{"A", "\\A"}}},
      {"name line without path", "A\r\n\\A\r\nB\r\n", {{"A", "\\A"}}},
      {"name line without path or end", "A\n\\A\nB", {{"A", "\\A"}}},
      {"empty", "", {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    writeFile(c() / "ZKD3.FIL", test.content);
    CacheFile file;
    ASSERT_EQ(openCacheFile('C', file), 0);
    std::vector<std::pair<std::string, std::string>> got;
    std::string name, path;
    while (file.readRecord(name, path)) got.emplace_back(name, path);
    EXPECT_EQ(got, test.records);
  }
}

TEST_F(DirectoryCache, RecordsAcrossManyBufferFills) {
  // Records straddle the refills of the read buffer, held or not.
  const std::string text = numberedRecords(5000);
  writeFile(c() / "ZKD3.FIL", text);
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "run buffer" : "own buffer");
    if (held) allocateCacheBuffer();
    CacheFile file;
    ASSERT_EQ(openCacheFile('C', file), 0);
    int k = 0;
    std::string name, path;
    bool inStep = true;
    while (file.readRecord(name, path)) {
      inStep = inStep && name == "D" + std::to_string(k) && path == "\\D" + std::to_string(k);
      ++k;
    }
    EXPECT_TRUE(inStep);
    EXPECT_EQ(k, 5000);
  }
  freeCacheBuffer();
}

TEST_F(DirectoryCache, AppendSkipsPathsListedBeyondAThousandRecords) {
  const std::string text = numberedRecords(1500);
  writeFile(c() / "ZKD3.FIL", text);
  CacheFile file;
  ASSERT_EQ(openCacheFile('C', file), 0);
  EXPECT_EQ(appendCacheRecord(file, "D1400", "\\D1400"), host::dos_error::kNone);
  EXPECT_TRUE(directoryCache().listed);
  EXPECT_EQ(readFile(c() / "ZKD3.FIL"), text);

  EXPECT_EQ(appendCacheRecord(file, "NEW", "\\DATA\\NEW"), host::dos_error::kNone);
  EXPECT_EQ(appendCacheRecord(file, "NEW", "\\DATA\\NEW"), host::dos_error::kNone);
  EXPECT_EQ(file.close(), host::dos_error::kNone);
  EXPECT_EQ(readFile(c() / "ZKD3.FIL"), text + "NEW\r\n\\DATA\\NEW\r\n");

  // A reader after the appends sees the new record once, at the end.
  ASSERT_EQ(openCacheFile('C', file), 0);
  std::string name, path, last;
  int count = 0;
  while (file.readRecord(name, path)) {
    ++count;
    last = path;
  }
  EXPECT_EQ(count, 1501);
  EXPECT_EQ(last, "\\DATA\\NEW");
}

TEST_F(DirectoryCache, AppendAfterALastLineWithoutItsEnd) {
  writeFile(c() / "ZKD3.FIL", "A\n\\A");
  CacheFile file;
  ASSERT_EQ(openCacheFile('C', file), 0);
  EXPECT_EQ(appendCacheRecord(file, "B", "\\B"), host::dos_error::kNone);
  EXPECT_EQ(appendCacheRecord(file, "A", "\\A"),
            host::dos_error::kNone);  // listed, though without line end
  EXPECT_EQ(file.close(), host::dos_error::kNone);
  EXPECT_EQ(readFile(c() / "ZKD3.FIL"), "A\n\\A\r\nB\r\n\\B\r\n");
}

TEST_F(DirectoryCache, StartDirectoryRecordIsAppendedOnce) {
  makeDirs(c(), {"DATA/OLD"});
  const std::string text = numberedRecords(1200);  // past what one buffer holds
  writeFile(c() / "ZKD3.FIL", text);
  startIn("DATA/OLD");
  ensureCurrentDirInCache();
  EXPECT_TRUE(directoryCache().listed);
  EXPECT_EQ(readFile(c() / "ZKD3.FIL"), text + "OLD\r\n\\DATA\\OLD\r\n");

  startIn("DATA/OLD");  // the next run finds it
  ensureCurrentDirInCache();
  EXPECT_TRUE(directoryCache().listed);
  EXPECT_EQ(readFile(c() / "ZKD3.FIL"), text + "OLD\r\n\\DATA\\OLD\r\n");

  startIn("");  // the root is never listed
  ensureCurrentDirInCache();
  EXPECT_TRUE(directoryCache().listed);
  CacheFile file;
  ASSERT_EQ(openCacheFile('C', file), 0);
  EXPECT_EQ(appendCurrentDirRecord(file), host::dos_error::kNone);
  EXPECT_EQ(file.close(), host::dos_error::kNone);
  EXPECT_EQ(readFile(c() / "ZKD3.FIL"), text + "OLD\r\n\\DATA\\OLD\r\n");

  fs::remove(c() / "ZKD3.FIL");  // no file: nothing happens
  startIn("DATA");
  ensureCurrentDirInCache();
  EXPECT_FALSE(directoryCache().listed);
  EXPECT_FALSE(fs::exists(c() / "ZKD3.FIL"));
}

TEST_F(DirectoryCache, StartUpUpdateAppendsANewDirectoryOnce) {
  makeDirs(c(), {"DATA/OLD"});
  startIn("DATA");
  ASSERT_EQ(rebuildDirectoryCache("C:"), 0);
  const std::string rescanned = readFile(c() / "ZKD3.FIL");
  ASSERT_EQ(rescanned, "DATA\r\n\\DATA\r\nOLD\r\n\\DATA\\OLD\r\n");
  // The file from a run long ago: OLD is newer than it, but listed already.
  const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
  fs::last_write_time(c() / "ZKD3.FIL", longAgo);
  makeDirs(c(), {"DATA/NEW DIR", "DATA/.dot", "DATA/NEW DIR/BELOW"});
  writeFile(c() / "DATA" / "NEWFILE.TXT", "x");
  fs::create_directory_symlink(c() / "DATA" / "OLD", c() / "DATA" / "NEWLINK");

  updateCacheAtStartUp();
  const std::string once = rescanned + "NEW DIR\r\n\\DATA\\NEW DIR\r\n";
  EXPECT_EQ(readFile(c() / "ZKD3.FIL"), once);
  // Touched: the file's time is now.
  EXPECT_GT(fs::last_write_time(c() / "ZKD3.FIL"), longAgo + std::chrono::hours(24 * 399));

  fs::last_write_time(c() / "ZKD3.FIL", longAgo);
  updateCacheAtStartUp();
  EXPECT_EQ(readFile(c() / "ZKD3.FIL"), once);

  // A cache file newer than every directory takes nothing.
  fs::last_write_time(c() / "ZKD3.FIL",
                      fs::file_time_type::clock::now() + std::chrono::hours(24 * 400));
  makeDirs(c(), {"DATA/LATER"});
  updateCacheAtStartUp();
  EXPECT_EQ(readFile(c() / "ZKD3.FIL"), once);
}

TEST_F(DirectoryCache, StartUpUpdateInTheRootAndWithoutFile) {
  makeDirs(c(), {"TOP"});
  updateCacheAtStartUp();  // no file: skipped, none made
  EXPECT_FALSE(fs::exists(c() / "ZKD3.FIL"));

  writeFile(c() / "ZKD3.FIL", "");
  fs::last_write_time(c() / "ZKD3.FIL", fs::file_time_type::clock::now() - std::chrono::hours(24));
  updateCacheAtStartUp();
  EXPECT_EQ(readFile(c() / "ZKD3.FIL"), "TOP\r\n\\TOP\r\n");
}

TEST_F(DirectoryCache, UserCacheDirectoryWhenTheRootIsNotWritable) {
  makeDirs(c(), {"DATA/OLD"});
  const std::string cRoot = c().string();
  directoryCache().rootWritable = [cRoot](const std::string& root) { return root != cRoot; };

  const CacheLocation where = cacheLocation('C');
  EXPECT_FALSE(where.inRoot);
  EXPECT_EQ(fs::path(where.path).parent_path(), userCache() / "pchost" / "zkd3");
  EXPECT_EQ(where.path.find('/', (userCache() / "pchost" / "zkd3").string().size() + 1),
            std::string::npos);  // one name, no folders made of the drive's directory
  const CacheLocation other = cacheLocation('E');
  EXPECT_TRUE(other.inRoot);
  EXPECT_EQ(other.path, "E:\\ZKD3.FIL");

  startIn("DATA");
  directoryCache().rootWritable = [cRoot](const std::string& root) { return root != cRoot; };
  ASSERT_EQ(rebuildDirectoryCache("C:"), 0);
  EXPECT_FALSE(fs::exists(c() / "ZKD3.FIL"));
  EXPECT_EQ(readFile(where.path), "DATA\r\n\\DATA\r\nOLD\r\n\\DATA\\OLD\r\n");

  // The other program, with its own colours, comes to the same file.
  startIn("DATA/OLD");
  directoryCache().announceColour = 0x0E;
  directoryCache().failureColour = 0x4E;
  directoryCache().rootWritable = [cRoot](const std::string& root) { return root != cRoot; };
  EXPECT_EQ(cacheLocation('c').path, where.path);
  CacheFile file;
  ASSERT_EQ(openCacheFile('C', file), 0);
  std::string name, path;
  ASSERT_TRUE(file.readRecord(name, path));
  EXPECT_EQ(path, "\\DATA");
  EXPECT_EQ(file.close(), host::dos_error::kNone);

  // Updates go to that file too.
  fs::last_write_time(where.path, fs::file_time_type::clock::now() - std::chrono::hours(24));
  startIn("DATA");
  directoryCache().rootWritable = [cRoot](const std::string& root) { return root != cRoot; };
  makeDirs(c(), {"DATA/NEW"});
  updateCacheAtStartUp();
  EXPECT_EQ(readFile(where.path), "DATA\r\n\\DATA\r\nOLD\r\n\\DATA\\OLD\r\nNEW\r\n\\DATA\\NEW\r\n");
  EXPECT_GT(fs::last_write_time(where.path),
            fs::file_time_type::clock::now() - std::chrono::hours(1));
  EXPECT_EQ(removeCacheFile('C'), host::dos_error::kNone);
  EXPECT_FALSE(fs::exists(where.path));
}

TEST_F(DirectoryCache, UserCacheDirectoryThatCannotTakeTheFile) {
  makeDirs(c(), {"DATA"});
  directoryCache().rootWritable = [](const std::string&) { return false; };
  writeFile(userCache() / "pchost", "a file where the folder would be");
  const std::string where = cacheLocation('C').path;
  try {
    (void)rebuildDirectoryCache("C:");  // ends the run through quit
    ADD_FAILURE() << "the run went on";
  } catch (const host::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 3);
  }
  const std::string text = screenText();
  // The message names the file; a long path is cut at the screen's edge.
  EXPECT_NE(text.find("trouble opening " + where.substr(0, 40)), std::string::npos) << text;
}

// Every name in the directory and its subdirectories, relative to it, sorted.
std::vector<std::string> allNames(const fs::path& dir) {
  std::vector<std::string> names;
  if (!fs::exists(dir)) return names;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    names.push_back(fs::relative(e.path(), dir).string());
  std::sort(names.begin(), names.end());
  return names;
}

host::Fault diskFull(const std::string& pathContains, std::uint64_t afterBytes) {
  host::Fault full;
  full.op = host::FaultOp::Write;
  full.pathContains = pathContains;
  full.error = ENOSPC;
  full.times = -1;
  full.afterBytes = afterBytes;
  return full;
}

TEST_F(DirectoryCache, WriteFailureEverywhereKeepsTheOldFileAndEndsWithCodeThree) {
  for (int k = 0; k < 200; ++k) fs::create_directory(c() / ("DIRECTORY" + std::to_string(k)));
  writeFile(c() / "ZKD3.FIL", "OLD\r\n\\OLD\r\n");
  faults().inject(diskFull("ZKD3", 1000));  // the root's file and the user cache's alike
  try {
    (void)rebuildDirectoryCache("C:");  // ends the run through quit
    ADD_FAILURE() << "the run went on";
  } catch (const host::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 3);
  }
  EXPECT_EQ(readFile(c() / "ZKD3.FIL"), "OLD\r\n\\OLD\r\n");
  std::vector<std::string> left = allNames(c());
  EXPECT_EQ(std::count_if(left.begin(), left.end(),
                          [](const std::string& n) { return n.find("ZKD3") != std::string::npos; }),
            1);  // no temporary file left
  EXPECT_TRUE(allNames(userCache() / "pchost" / "zkd3").empty());
  EXPECT_NE(screenText().find("trouble opening C:\\ZKD3.FIL--program terminating!"),
            std::string::npos);
}

TEST_F(DirectoryCache, RescanThatCannotWriteTheRootGoesToTheUserCache) {
  makeDirs(c(), {"DATA/OLD"});
  writeFile(c() / "ZKD3.FIL", "STALE\r\n\\STALE\r\n");
  faults().inject(diskFull(c().string() + "/", 0));  // the root's disk is full
  EXPECT_EQ(rebuildDirectoryCache("C:"), 0);
  const CacheLocation where = cacheLocation('C');
  EXPECT_FALSE(where.inRoot);
  EXPECT_EQ(readFile(where.path), "DATA\r\n\\DATA\r\nOLD\r\n\\DATA\\OLD\r\n");
  EXPECT_FALSE(fs::exists(c() / "ZKD3.FIL"));  // the stale file would be read instead
  EXPECT_EQ(screenText().find("trouble opening"), std::string::npos);

  // A later run, the root writable again, reads that file until a rescan writes the root.
  startIn("DATA");
  EXPECT_EQ(firstPath('C'), "\\DATA");
  ASSERT_EQ(rebuildDirectoryCache("C:"), 0);
  EXPECT_EQ(readFile(c() / "ZKD3.FIL"), "DATA\r\n\\DATA\r\nOLD\r\n\\DATA\\OLD\r\n");
  EXPECT_FALSE(fs::exists(where.path));  // one file for the drive
}

TEST_F(DirectoryCache, AppendsOnAFullDiskAreWholeOrNotMade) {
  makeDirs(c(), {"DATA/OLD"});
  startIn("DATA");
  ASSERT_EQ(rebuildDirectoryCache("C:"), 0);
  const std::string rescanned = readFile(c() / "ZKD3.FIL");
  const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
  makeDirs(c(), {"DATA/NEW1", "DATA/NEW2"});
  struct Case {
    const char* what;
    std::uint64_t room;  // bytes the disk takes past the file's end
  };
  // The two records are "NEW1\r\n\DATA\NEW1\r\n" twice over, 6 + 12 = 18 bytes each.
  const Case cases[] = {{"no room", 0},
                        {"half a name line", 3},
                        {"one record of two", 18},
                        {"all but the last byte", 35}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    fs::last_write_time(c() / "ZKD3.FIL", longAgo);
    faults().clear();
    faults().inject(diskFull("ZKD3", rescanned.size() + test.room));
    updateCacheAtStartUp();
    EXPECT_EQ(readFile(c() / "ZKD3.FIL"), rescanned);
  }
  faults().clear();
  fs::last_write_time(c() / "ZKD3.FIL", longAgo);
  updateCacheAtStartUp();
  EXPECT_EQ(readFile(c() / "ZKD3.FIL"),
            rescanned + "NEW1\r\n\\DATA\\NEW1\r\nNEW2\r\n\\DATA\\NEW2\r\n");
}

TEST_F(DirectoryCache, RecordsOutOfStepEndTheReading) {
  struct Case {
    const char* what;
    std::string content;
    std::size_t records;  // read before the reading stops
    bool outOfStep;
  };
  const std::vector<Case> cases = {
      {"in step", "A\r\n\\A\r\nB\r\n\\A\\B\r\n", 2, false},
      {"empty", "", 0, false},
      // The name line of B lost: "\A\B" is read as a name, "C" as its path.
      {"a lost line", "A\r\n\\A\r\n\\A\\B\r\nC\r\n\\C\r\n", 1, true},
      {"a path without its backslash", "A\r\n\\A\r\nB\r\nA\\B\r\n", 1, true},
      {"a last component other than the name", "A\r\n\\A\r\nB\r\n\\A\\C\r\n", 1, true},
      {"case counts", "DATA\r\n\\data\r\n", 0, true},
      {"the root as a path", "A\r\n\\\r\n", 0, true},
      {"an empty name line", "\r\n\\A\r\n", 0, true},
      {"half a record at the end", "A\r\n\\A\r\nB\r\n", 1, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    writeFile(c() / "ZKD3.FIL", test.content);
    CacheFile file;
    ASSERT_EQ(openCacheFile('C', file), 0);
    std::size_t count = 0;
    std::string name, path;
    while (file.readRecord(name, path)) ++count;
    EXPECT_EQ(count, test.records);
    EXPECT_EQ(file.outOfStep(), test.outOfStep);
    EXPECT_FALSE(file.readRecord(name, path));  // nothing more once out of step
  }
}

TEST_F(DirectoryCache, ACacheFileThatIsALinkIsNeverWrittenThrough) {
  makeDirs(c(), {"DATA/OLD"});
  const fs::path outside = base() / "outside.txt";
  writeFile(outside, "someone else's file\n");
  fs::create_symlink(outside, c() / "ZKD3.FIL");
  fs::last_write_time(outside, fs::file_time_type::clock::now() - std::chrono::hours(24));
  startIn("DATA");

  EXPECT_FALSE(cacheLocation('C').inRoot);  // the user's cache serves
  updateCacheAtStartUp();                   // nothing there yet: nothing appended anywhere
  ensureCurrentDirInCache();
  ASSERT_EQ(rebuildDirectoryCache("C:"), 0);
  EXPECT_EQ(readFile(outside), "someone else's file\n");
  EXPECT_TRUE(fs::is_symlink(c() / "ZKD3.FIL"));
  EXPECT_EQ(readFile(cacheLocation('C').path), "DATA\r\n\\DATA\r\nOLD\r\n\\DATA\\OLD\r\n");

  // Even a root that says otherwise: opening never follows a link.
  fs::remove(cacheLocation('C').path);
  CacheFile file;
  EXPECT_EQ(openCacheFile('C', file), -1);
}

TEST_F(DirectoryCache, ADriveAtTheSystemRootKeepsItsCacheInTheUserCache) {
  mapDrive('S', "/");
  startIn("");
  directoryCache().rootWritable = [](const std::string&) { return true; };  // as root
  const CacheLocation where = cacheLocation('S');
  EXPECT_FALSE(where.inRoot);
  EXPECT_EQ(fs::path(where.path).parent_path(), userCache() / "pchost" / "zkd3");
  EXPECT_TRUE(cacheLocation('C').inRoot);
}

TEST_F(DirectoryCache, EachDriveHasItsOwnRescanCounters) {
  makeDirs(c(), {"DATA"});
  makeDirs(e(), {"ARCHIVE"});
  EXPECT_EQ(rebuildDirectoryCache("C:"), 0);
  EXPECT_EQ(rebuildDirectoryCache("C:"), 0);
  EXPECT_EQ(rebuildDirectoryCache("C:"), 0);  // the third: nothing
  EXPECT_EQ(directoryCache().rescans('C').attempts, 3);
  EXPECT_EQ(directoryCache().rescans('C').completed, 2);
  // A drive not rescanned yet is not held back by another's rescans.
  EXPECT_EQ(rebuildDirectoryCache("e:"), 0);
  EXPECT_EQ(readFile(e() / "ZKD3.FIL"), "ARCHIVE\r\n\\ARCHIVE\r\n");
  EXPECT_EQ(directoryCache().rescans('E').attempts, 1);
  EXPECT_EQ(directoryCache().rescans('E').completed, 1);
  directoryCache().resetRescans();
  EXPECT_EQ(directoryCache().rescans('C').attempts, 0);
  EXPECT_EQ(directoryCache().rescans('e').completed, 0);
}

TEST_F(DirectoryCache, AnAppendToAFileReplacedMeanwhileIsDropped) {
  makeDirs(c(), {"DATA"});
  writeFile(c() / "ZKD3.FIL", "OLD\r\n\\OLD\r\n");
  CacheFile old;
  ASSERT_EQ(openCacheFile('C', old), 0);
  ASSERT_EQ(rebuildDirectoryCache("C:"), 0);  // another run's rescan, say
  EXPECT_EQ(appendCacheRecord(old, "GONE", "\\GONE"), host::dos_error::kNone);
  EXPECT_EQ(old.close(), host::dos_error::kNone);
  EXPECT_EQ(readFile(c() / "ZKD3.FIL"), "DATA\r\n\\DATA\r\n");
}

// Two runs at once, in two processes: one rescans again and again while the other
// rescans and appends. No read of the file ever sees a mixture, and the file ends whole.
TEST_F(DirectoryCache, TwoProcessesAtOnceNeverInterleave) {
  for (int t = 0; t < 20; ++t)
    for (int l = 0; l < 10; ++l)
      fs::create_directories(c() / ("TOP" + std::to_string(t)) / ("LEAF" + std::to_string(l)));
  ASSERT_EQ(rebuildDirectoryCache("C:"), 0);
  const std::string whole = readFile(c() / "ZKD3.FIL");
  const std::string appended = "EXTRA\r\n\\TOP0\\EXTRA\r\n";  // not in the tree

  const auto run = [&](bool appending) {
    for (int k = 0; k < 30; ++k) {
      directoryCache().resetRescans();
      if (rebuildDirectoryCache("C:") != 0) return false;
      const std::string now = readFile(c() / "ZKD3.FIL");
      if (now != whole && now != whole + appended) return false;
      if (!appending) continue;
      CacheFile file;
      if (openCacheFile('C', file) == 0) {
        (void)appendCacheRecord(file, "EXTRA", "\\TOP0\\EXTRA");  // seen by the reads below
        (void)file.close();
      }
    }
    return true;
  };
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    bool ok = false;
    try {
      ok = run(false);
    } catch (...) {
    }
    ::_exit(ok ? 0 : 1);  // never back into the test runner
  }
  const bool parentOk = run(true);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(parentOk);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string last = readFile(c() / "ZKD3.FIL");
  EXPECT_TRUE(last == whole || last == whole + appended) << last.substr(0, 200);
}

}  // namespace
