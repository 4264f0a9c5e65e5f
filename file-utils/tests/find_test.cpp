/*
 * Runs the DOS-style search, directory and drive routines over temporary directories mapped as C:
 * and E:. SetUp maps the drives before it starts the DOS view, since a view sees the drives mapped
 * before it. Tests lay out files through host paths, then call the routines with DOS paths and
 * check the FindRecord, lastDosError or the view's current directory.
 */
#include "file-utils/find.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "file-utils/tests/fixture.h"

using namespace fileutils;
using namespace fileutils::tests;

namespace fs = std::filesystem;

namespace {

// Drives C: and E: over two fresh directories, C: current.
class DosRoutines : public DriveTest {
 protected:
  void SetUp() override {
    DriveTest::SetUp();
    mapDrives("CE");
    startDos(drive('C'));
  }

  fs::path onC(const std::string& relative) { return drive('C') / relative; }
  fs::path onE(const std::string& relative) { return drive('E') / relative; }
  void makeFile(const std::string& relative, const std::string& content = "x") {
    writeFile(onC(relative), content);
  }

  // The subdirectories a cache walk takes: attribute exactly 10h, no dot names.
  std::set<std::string> walk(const std::string& pattern) {
    std::set<std::string> names;
    FindRecord record;
    for (int r = dirFindFirst(pattern, record, 0x10); r == 0; r = dirFindNext(record)) {
      // A DOS search with 10h returns plain files as well as directories, so the attribute is
      // compared whole. The dot test drops ".hidden" along with "." and "..".
      if (record.attribute == 0x10 && record.name[0] != '.') names.insert(record.name);
    }
    return names;
  }
};

TEST_F(DosRoutines, TheCacheFileInTheRoot) {
  FindRecord record;
  EXPECT_EQ(dirFindFirst("\\zkd3.fil", record, 0), 1);
  EXPECT_EQ(lastDosError(), host::dos_error::kPathNotFound);
  makeFile("ZKD3.FIL", "DATA\r\n\\DATA\r\n");
  ASSERT_EQ(dirFindFirst("\\zkd3.fil", record, 0), 0);
  EXPECT_EQ(record.name, "ZKD3.FIL");
  // "DATA\r\n" is 6 bytes and "\\DATA\r\n" is 7, with each escape counted as one byte.
  EXPECT_EQ(record.size, 13u);
  EXPECT_EQ(record.attribute & 0x10, 0);
  // A DOS date keeps the years since 1980 above bit 9, so the year 2000 gives 20.
  EXPECT_GE(record.date >> 9, 2000 - 1980);  // a real date of last change
  EXPECT_EQ(dirFindNext(record), 1);
}

TEST_F(DosRoutines, WalkingSubdirectories) {
  for (const char* d : {"DATA", "LETTERS", ".hidden", "Übersicht der Briefe.2024.alt",
                        "a directory name far longer than the thirteen bytes a DOS name had"})
    fs::create_directory(onC(d));
  // Lies one level down, so the walk of the root must not report it.
  fs::create_directory(onC("DATA/OLD"));
  makeFile("NOTE.TXT");
  EXPECT_EQ(walk("*.*"),
            (std::set<std::string>{
                "DATA", "LETTERS", "Übersicht der Briefe.2024.alt",
                "a directory name far longer than the thirteen bytes a DOS name had"}));
  EXPECT_EQ(walk("\\DATA\\*.*"), (std::set<std::string>{"OLD"}));
  // The first search fails, so the loop body never runs and the set stays empty.
  EXPECT_EQ(walk("C:\\NOPE\\*.*"), std::set<std::string>{});
  FindRecord record;
  EXPECT_EQ(dirFindFirst("C:\\NOPE\\*.*", record, 0x10), 1);
  EXPECT_EQ(dirFindFirst("C:\\DATA\\", record, 0x10), 0);  // the directory itself
  EXPECT_EQ(record.name, "DATA");
  EXPECT_EQ(record.attribute, 0x10);
}

TEST_F(DosRoutines, SizesBeyondFourGigabytes) {
  makeFile("BIG.DAT");
  // 5 GiB is 5,368,709,120 bytes; cut to 32 bits it would read as 1,073,741,824.
  const std::uint64_t size = 5ull << 30;
  fs::resize_file(onC("BIG.DAT"), size);  // sparse: no space taken
  FindRecord record;
  ASSERT_EQ(dirFindFirst("*.DAT", record, 0x20), 0);
  EXPECT_EQ(record.size, size);
}

TEST_F(DosRoutines, ChangingDirectories) {
  fs::create_directories(onC("DIR/SUB"));
  fs::create_directories(onE("X"));
  // A bare drive and an empty path both succeed and change nothing.
  EXPECT_EQ(setCurrentDirectory("C:"), 0);
  EXPECT_EQ(setCurrentDirectory(""), 0);
  EXPECT_EQ(dos().currentDirectory('C'), "\\");

  // With E: current, the calls below show that a path with a drive letter moves that drive's own
  // directory only.
  ASSERT_EQ(selectDrive('E'), 0);
  EXPECT_EQ(setCurrentDirectory("C:\\DIR\\"), 0);  // the trailing backslash goes
  EXPECT_EQ(dos().currentDirectory('C'), "\\DIR");
  EXPECT_EQ(currentDriveLetter(), 'E');  // the drive did not become current

  EXPECT_EQ(setCurrentDirectory("X"), 0);  // relative, on the current drive E:
  EXPECT_EQ(dos().currentDirectory('E'), "\\X");
  // Without a backslash after the colon the path starts from C:'s own directory, so \DIR becomes
  // \DIR\SUB even though E: is current.
  EXPECT_EQ(setCurrentDirectory("C:SUB"), 0);
  EXPECT_EQ(dos().currentDirectory('C'), "\\DIR\\SUB");
  EXPECT_EQ(setCurrentDirectory("C:\\"), 0);
  EXPECT_EQ(dos().currentDirectory('C'), "\\");

  EXPECT_EQ(setCurrentDirectory("C:\\MISSING\\"), -1);
  EXPECT_EQ(lastDosError(), host::dos_error::kPathNotFound);
  EXPECT_EQ(dos().currentDirectory('C'), "\\");
}

TEST_F(DosRoutines, SelectingDrives) {
  EXPECT_EQ(currentDriveLetter(), 'C');
  // A, D and Z are not mapped and '1' is no drive letter; a refused choice must leave C: current.
  for (char missing : {'A', 'D', 'Z', '1'}) {
    SCOPED_TRACE(missing);
    EXPECT_EQ(selectDrive(missing), -1);
    EXPECT_EQ(currentDriveLetter(), 'C');
  }
  // A lower-case letter is accepted, and the drive is reported in upper case.
  EXPECT_EQ(selectDrive('e'), 0);
  EXPECT_EQ(currentDriveLetter(), 'E');
  EXPECT_EQ(selectDrive('C'), 0);
}

}  // namespace
