#include "file-utils/trax1/trax1.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "file-utils/tests/fixture.h"
#include "host/dos/dos.h"
#include "host/dos/testing/fault_calls.h"

using namespace fileutils::tests;

namespace fs = std::filesystem;

namespace {

using Args = std::vector<std::string>;

// Drives C: and D: over two fresh directories; each run gets a fresh console with its keys
// and a fresh DOS started in the directory given.
class Trax1 : public DriveTest {
 protected:
  void SetUp() override {
    DriveTest::SetUp();
    mapDrives("CD");
  }

  fs::path onC(const std::string& relative = {}) { return drive('C') / relative; }
  fs::path onD(const std::string& relative = {}) { return drive('D') / relative; }
  void makeFile(const fs::path& path, const std::string& content) { writeFile(path, content); }
  // Also maps E: onto C:'s directory.
  void mapEOntoC() { mapDrive('E', onC()); }

  // Faults to inject into the next run's DOS.
  std::vector<host::Fault> faults;

  // Runs trax1 started in the C: directory given; returns the exit code.
  int run(const Args& arguments, std::string_view keys = {}, const std::string& start = {}) {
    stopDos();
    startConsole(keys);
    DriveTest::faults().clear();
    for (const host::Fault& f : faults) DriveTest::faults().inject(f);
    startDos(onC(start));
    const int code = fileutils::runProgram(trax1::program(), arguments);
    colouredLines = transcript().coloured();
    lines = transcript().plain();
    return code;
  }

  // Every line the run wrote, rows that scrolled away included, with the colour marks.
  std::vector<std::string> colouredLines;
  // The same without the colour marks and trailing blanks.
  std::vector<std::string> lines;

  bool shows(const std::string& text) const {
    for (const std::string& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  // The line holding text, with its colour marks.
  std::string colouredLineWith(const std::string& text) const {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].find(text) != std::string::npos) return colouredLines[i];
    return {};
  }
  // The colour mark in force where text begins on its line ("{0B}"), empty when not shown.
  std::string colourOf(const std::string& text, std::size_t lineIndex = SIZE_MAX) const {
    const std::string line =
        lineIndex < colouredLines.size() ? colouredLines[lineIndex] : colouredLineWith(text);
    const std::size_t at = line.find(text);
    if (at == std::string::npos) return {};
    const std::size_t mark = line.rfind('{', at);
    return mark == std::string::npos ? std::string("{07}") : line.substr(mark, 4);
  }
  // How often the overwrite question was asked.
  int questionsAsked() const {
    int questions = 0;
    for (const std::string& l : lines) questions += l.find("Overwrite ?") != std::string::npos;
    return questions;
  }
  std::string all() const {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
  }
};

const char kUsageFirst[] =
    "TRAX1 <drive:few letters of subdirectory name you want to move FROM\\filename>";
const char kUsageLast[] = "Use < TRAX1 db\\letter.1st a:ppp\\ > instead.";

TEST(Trax1Names, ExpandStarsToQuestionMarks) {
  struct Case {
    std::string field;
    std::size_t width;
    std::string expanded;
  } cases[] = {
      {"AB*", 8, "AB??????"},
      {"*", 8, "????????"},
      {".T*", 4, ".T??"},
      {".*", 4, ".???"},
      {"LETTER", 8, "LETTER"},
      {".TXT", 4, ".TXT"},
      {"A*B*", 8, "A???????"},
      {"", 4, ""},
      {"ABCDEFGHIJ*", 8, "ABCDEFGHIJ"},
  };
  for (Case c : cases) {
    SCOPED_TRACE(c.field);
    trax1::expandStarsToQuestionMarks(c.field, c.width);
    EXPECT_EQ(c.field, c.expanded);
  }
}

TEST_F(Trax1, WrongArgumentCountShowsTheUsage) {
  for (const Args& args : {Args{}, Args{"A.TXT", "D:\\", "X"}}) {
    SCOPED_TRACE(args.size());
    EXPECT_EQ(run(args), 0);
    EXPECT_TRUE(shows(kUsageFirst)) << all();
    EXPECT_TRUE(shows(kUsageLast));
    EXPECT_TRUE(
        shows("EXAMPLE:Instead of TRAX1 c:\\database\\letters\\edit\\letter.doc d:\\dbfile\\"));
    EXPECT_TRUE(shows(" Have a nice day!"));
    EXPECT_FALSE(shows("REZA FROM"));
    EXPECT_EQ(colourOf(kUsageFirst), "{0E}");
  }
}

TEST_F(Trax1, InputErrors) {
  makeFile(onC("A.TXT"), "a");
  struct Case {
    Args args;
    std::string message;
  } cases[] = {
      {{"DB\\"}, "input error.....filename not specified"},
      {{"C:\\", "D:\\"}, "input error.....filename not specified"},
      {{"ABCDEFGHI\\A.TXT", "D:\\"},
       "input error.....enter only a few letters of the directory name\\filename"},
      {{"A.TXT", "D:ABCDEFGHI\\"},
       "input error.....enter only a few letters of the directory name\\filename"},
      {{"*.TXT", "D:\\A.TXT"},
       "input error.....attempting to move multiple files to a single file"},
      {{"C:\\A?.TXT", "B.TXT"},
       "input error.....attempting to move multiple files to a single file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message + " " + c.args[0]);
    EXPECT_EQ(run(c.args), 0);
    EXPECT_TRUE(shows(c.message)) << all();
    EXPECT_EQ(colourOf(c.message), "{CF}");
    EXPECT_TRUE(shows(kUsageFirst));
    EXPECT_FALSE(shows("REZA FROM"));
    EXPECT_TRUE(fs::exists(onC("A.TXT")));
  }
}

TEST_F(Trax1, DirectoryPartsOfNineCharactersAreAccepted) {
  // Eight letters and the backslash pass the check (and then find nothing).
  EXPECT_EQ(run({"C:\\A.TXT", "ABCDEFGH\\"}), 0);
  EXPECT_FALSE(shows("input error")) << all();
  EXPECT_TRUE(shows("REZA FROM: searching disk subdirectories....."));
}

TEST_F(Trax1, ADriveLetterThatDoesNotExist) {
  makeFile(onC("A.TXT"), "a");
  for (const Args& args : {Args{"A.TXT", "Q:\\"}, Args{"Q:\\A.TXT", "D:\\"}}) {
    SCOPED_TRACE(args[0]);
    EXPECT_EQ(run(args), 0);
    EXPECT_TRUE(shows("invalid disk drive")) << all();
    EXPECT_EQ(colourOf("invalid disk drive"), "{5F}");
    EXPECT_FALSE(shows("REZA FROM"));
    EXPECT_FALSE(shows("TRAX1  version"));  // no banner
    EXPECT_TRUE(shows(" Have a nice day!"));
    EXPECT_TRUE(fs::exists(onC("A.TXT")));
  }
}

TEST_F(Trax1, CommandLinesThatMoveOntoThemselves) {
  makeFile(onC("WORK/A.TXT"), "keep");
  makeFile(onC("DBFILE/A.TXT"), "keep too");
  for (const Args& args : {Args{"A.TXT"}, Args{"*.TXT"}, Args{"DB\\A.TXT", "DB\\"}}) {
    SCOPED_TRACE(args[0]);
    EXPECT_EQ(run(args, {}, "WORK"), 0);
    EXPECT_TRUE(shows("post 1 cannot move files onto themselves.....aborting")) << all();
    EXPECT_EQ(colourOf("post 1"), "{CF}");
    EXPECT_TRUE(shows(kUsageFirst));
    EXPECT_FALSE(shows("file(s) MOVED"));
  }
  EXPECT_EQ(readFile(onC("WORK/A.TXT")), "keep");
  EXPECT_EQ(readFile(onC("DBFILE/A.TXT")), "keep too");
}

TEST_F(Trax1, RenameOnTheSameDrive) {
  makeFile(onC("A.TXT"), "contents of a");
  fs::create_directories(onC("DBFILE"));
  fs::create_directories(onC("OTHER"));
  EXPECT_EQ(run({"\\A.TXT", "DB\\"}), 0);
  EXPECT_FALSE(fs::exists(onC("A.TXT"))) << all();
  EXPECT_EQ(readFile(onC("DBFILE/A.TXT")), "contents of a");
  EXPECT_TRUE(shows("REZA FROM: searching disk subdirectories....."));
  EXPECT_TRUE(shows("REZA TO: searching disk subdirectories....."));
  EXPECT_TRUE(shows("TRAX1 C:\\A.TXT C:\\DBFILE\\A.TXT"));
  EXPECT_TRUE(shows("C:\\A.TXT MOVED TO C:\\DBFILE\\A.TXT"));
  EXPECT_TRUE(shows("13 bytes moved"));
  EXPECT_TRUE(shows("1 file(s) MOVED"));
  EXPECT_TRUE(shows("13 bytes total"));
  // The last word of a result line in the label colour, the paths in 0Eh.
  const std::string result = colouredLineWith("MOVED TO");
  EXPECT_NE(result.find("{0E}C:\\A.TXT{0A} MOVED TO {0E}C:\\DBFILE\\A.TXT"), std::string::npos)
      << result;
  EXPECT_EQ(colourOf("moved"), "{0A}") << result;
  EXPECT_EQ(colourOf("13 bytes"), "{0B}") << result;
  EXPECT_TRUE(shows(" Have a nice day!"));
}

TEST_F(Trax1, FromADirectoryIntoTheStartDirectory) {
  makeFile(onC("DBFILE/A.TXT"), "a");
  fs::create_directories(onC("WORK"));
  EXPECT_EQ(run({"DB\\A.TXT"}, {}, "WORK"), 0);
  EXPECT_EQ(readFile(onC("WORK/A.TXT")), "a") << all();
  EXPECT_FALSE(fs::exists(onC("DBFILE/A.TXT")));
  EXPECT_TRUE(shows("TRAX1 C:\\DBFILE\\A.TXT C:\\WORK\\A.TXT"));
}

TEST_F(Trax1, MoveToAnotherDriveKeepsContentsAndTimes) {
  const std::string big(70000, 'x');
  makeFile(onC("ONE.TXT"), "first");
  makeFile(onC("TWO.TXT"), big);
  makeFile(onC("KEEP.DOC"), "stays");
  const auto when = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
  fs::last_write_time(onC("ONE.TXT"), when);
  fs::last_write_time(onC("TWO.TXT"), when);
  EXPECT_EQ(run({"C:\\*.TXT", "D:\\"}), 0);
  EXPECT_EQ(readFile(onD("ONE.TXT")), "first") << all();
  EXPECT_EQ(readFile(onD("TWO.TXT")), big);
  EXPECT_FALSE(fs::exists(onC("ONE.TXT")));
  EXPECT_FALSE(fs::exists(onC("TWO.TXT")));
  EXPECT_TRUE(fs::exists(onC("KEEP.DOC")));
  for (const char* name : {"ONE.TXT", "TWO.TXT"}) {
    const auto kept = fs::last_write_time(onD(name));
    EXPECT_LE(std::chrono::abs(kept - when), std::chrono::seconds(2)) << name;
  }
  EXPECT_TRUE(shows("C:\\ONE.TXT MOVED TO D:\\ONE.TXT")) << all();
  EXPECT_TRUE(shows("70,000 bytes moved"));
  EXPECT_TRUE(shows("2 file(s) MOVED"));
  EXPECT_TRUE(shows("70,005 bytes total"));
  EXPECT_EQ(colourOf("bytes moved"), "{0B}");
}

TEST_F(Trax1, NamesWithBlanks) {
  makeFile(onC("MY LETTER.TXT"), "blank");
  fs::create_directories(onC("MY DOCUMENTS"));
  EXPECT_EQ(run({"C:\\MY LETTER.TXT", "MY\\"}), 0);
  EXPECT_EQ(readFile(onC("MY DOCUMENTS/MY LETTER.TXT")), "blank") << all();
  EXPECT_TRUE(shows("TRAX1 C:\\MY LETTER.TXT C:\\MY DOCUMENTS\\MY LETTER.TXT"));

  EXPECT_EQ(run({"MY\\MY LETTER.TXT", "D:\\NEW NAME.TXT"}), 0);
  EXPECT_EQ(readFile(onD("NEW NAME.TXT")), "blank") << all();
  EXPECT_FALSE(fs::exists(onC("MY DOCUMENTS/MY LETTER.TXT")));
}

TEST_F(Trax1, APlainSourceToAWildcardDestination) {
  makeFile(onC("LETTER.TXT"), "one");
  fs::create_directories(onC("DBFILE"));
  EXPECT_EQ(run({"C:\\LETTER.TXT", "DB\\*.BAK"}), 0);
  EXPECT_EQ(readFile(onC("DBFILE/LETTER.BAK")), "one") << all();

  EXPECT_EQ(run({"DB\\LETTER.BAK", "D:\\X*.*"}), 0);
  EXPECT_EQ(readFile(onD("XETTER.BAK")), "one") << all();
  for (const fs::path& dir : {onC(), onC("DBFILE"), onD()}) {
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      EXPECT_EQ(name.find_first_of("*?"), std::string::npos) << name;
    }
  }
}

TEST_F(Trax1, WildcardRenameWithOneAnswerForAll) {
  makeFile(onC("A.TXT"), "new a");
  makeFile(onC("B.TXT"), "new b");
  makeFile(onC("DBFILE/A.BAK"), "old a");
  makeFile(onC("DBFILE/B.BAK"), "old b");
  EXPECT_EQ(run({"C:\\*.TXT", "DB\\*.BAK"}, "A\r"), 0);
  EXPECT_EQ(readFile(onC("DBFILE/A.BAK")), "new a") << all();
  EXPECT_EQ(readFile(onC("DBFILE/B.BAK")), "new b");
  EXPECT_FALSE(fs::exists(onC("A.TXT")));
  EXPECT_FALSE(fs::exists(onC("B.TXT")));
  EXPECT_EQ(questionsAsked(), 1) << all();
  EXPECT_TRUE(shows("C:\\B.TXT MOVED TO C:\\DBFILE\\B.BAK"));
  EXPECT_TRUE(shows("2 file(s) MOVED"));
}

TEST_F(Trax1, SlashesSeparateDirectoriesToo) {
  makeFile(onC("A.TXT"), "a");
  fs::create_directories(onC("DBFILE"));
  EXPECT_EQ(run({"C:/A.TXT", "db/"}), 0);
  EXPECT_EQ(readFile(onC("DBFILE/A.TXT")), "a") << all();
}

// A directory picked from the menu that lacks the file: the files do not exist.
TEST_F(Trax1, APickedSourceDirectoryWithoutTheFile) {
  fs::create_directories(onC("DBONE"));
  makeFile(onC("DBTWO/A.TXT"), "a");
  EXPECT_EQ(run({"DB\\A.TXT", "D:\\"}, "A"), 0);
  EXPECT_TRUE(shows("ERROR! file(s) A.TXT do not exist")) << all();
  EXPECT_TRUE(shows("0 file(s) MOVED"));
  EXPECT_FALSE(shows("REZA TO"));
  EXPECT_TRUE(fs::exists(onC("DBTWO/A.TXT")));
}

// Linux names: lower case, and longer than the eight characters a DOS name had.
TEST_F(Trax1, WildcardMovesOfLinuxNames) {
  makeFile(onC("notes.txt"), "n");
  makeFile(onC("a rather long letter name.txt"), "long");
  fs::create_directories(onC("DBFILE"));
  EXPECT_EQ(run({"C:\\*.TXT", "DB\\*.BAK"}), 0);
  EXPECT_TRUE(fs::exists(onC("DBFILE/notes.BAK")) || fs::exists(onC("DBFILE/NOTES.BAK"))) << all();
  EXPECT_FALSE(fs::exists(onC("notes.txt")));
  EXPECT_FALSE(fs::exists(onC("a rather long letter name.txt")));
  EXPECT_TRUE(shows("2 file(s) MOVED"));
}

// Every way of naming one file twice stops before anything is renamed, copied or deleted.
TEST_F(Trax1, SameFileMovesLeaveTheFileIntact) {
  makeFile(onC("letter.txt"), "original");
  // A case variant, found through the pattern.
  EXPECT_EQ(run({"C:\\*.TXT", "C:\\*.*"}), 0);
  EXPECT_TRUE(shows("post 2 Cannot move file(s) onto themselves")) << all();
  EXPECT_EQ(readFile(onC("letter.txt")), "original");

  // A hard link under another name.
  fs::create_hard_link(onC("letter.txt"), onC("LINK.TXT"));
  EXPECT_EQ(run({"C:\\LETTER.TXT", "C:\\LINK.TXT"}), 0);
  EXPECT_TRUE(shows("post 2 Cannot move file(s) onto themselves")) << all();
  EXPECT_FALSE(shows("Overwrite"));
  EXPECT_EQ(readFile(onC("letter.txt")), "original");
  EXPECT_EQ(readFile(onC("LINK.TXT")), "original");

  // Two drives over one directory.
  fs::remove(onC("LINK.TXT"));
  mapEOntoC();
  EXPECT_EQ(run({"C:\\LETTER.TXT", "E:\\"}), 0);
  EXPECT_TRUE(shows("post 2 Cannot move file(s) onto themselves")) << all();
  EXPECT_EQ(readFile(onC("letter.txt")), "original");
  EXPECT_TRUE(shows(kUsageFirst));
}

TEST_F(Trax1, TheOverwriteQuestionOnOneDrive) {
  struct Case {
    std::string keys;
    std::string source, target;  // contents afterwards ("" gone)
    std::string shown;
  } cases[] = {
      {"N\r", "new", "old", "0 file(s) MOVED"},
      {"n\r", "new", "old", "0 file(s) MOVED"},
      {"Y\r", "", "new", "1 file(s) MOVED"},
      {"A\r", "", "new", "1 file(s) MOVED"},
      {"C\r", "new", "old", "*****aborted*****"},
      {"", "new", "old", "0 file(s) MOVED"},  // the input ended: a cancel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    makeFile(onC("A.TXT"), "new");
    makeFile(onC("DBFILE/A.TXT"), "old");
    EXPECT_EQ(run({"C:\\A.TXT", "DB\\"}, c.keys), 0);
    EXPECT_TRUE(shows("Duplicate file A.TXT in directory C:\\DBFILE\\")) << all();
    EXPECT_TRUE(shows("Overwrite ?(Y/N/A for all/C to cancel)"));
    EXPECT_TRUE(shows(c.shown)) << all();
    EXPECT_EQ(fs::exists(onC("A.TXT")) ? readFile(onC("A.TXT")) : "", c.source);
    EXPECT_EQ(readFile(onC("DBFILE/A.TXT")), c.target);
    EXPECT_TRUE(shows("TRAX1  version"));
  }
}

TEST_F(Trax1, AReadOnlyTargetIsNotReplaced) {
  makeFile(onC("A.TXT"), "new");
  makeFile(onC("DBFILE/A.TXT"), "old");
  fs::permissions(onC("DBFILE/A.TXT"), fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_EQ(run({"C:\\A.TXT", "DB\\"}, "Y\r"), 0);
  EXPECT_TRUE(shows("Cannot move A.TXT")) << all();
  EXPECT_EQ(readFile(onC("DBFILE/A.TXT")), "old");
  EXPECT_EQ(readFile(onC("A.TXT")), "new");
}

TEST_F(Trax1, NoFileMatches) {
  fs::create_directories(onC("DBFILE"));
  EXPECT_EQ(run({"C:\\*.XYZ", "DB\\"}), 0);
  EXPECT_TRUE(shows("ERROR! file(s) *.XYZ do not exist")) << all();
  EXPECT_TRUE(shows("0 file(s) MOVED"));
  EXPECT_TRUE(shows("TRAX1  version"));
}

// One drive over two file systems: the rename cannot cross, so the file is copied.
TEST_F(Trax1, ARenameAcrossFileSystemsFallsBackToACopy) {
  makeFile(onC("A.TXT"), "crossing");
  fs::create_directories(onC("DBFILE"));
  faults.push_back({host::FaultOp::Rename, "A.TXT", EXDEV, 1});
  EXPECT_EQ(run({"C:\\A.TXT", "DB\\"}), 0);
  EXPECT_EQ(readFile(onC("DBFILE/A.TXT")), "crossing") << all();
  EXPECT_FALSE(fs::exists(onC("A.TXT")));
  EXPECT_FALSE(shows("Not allowed to move files on themselves"));
  EXPECT_TRUE(shows("1 file(s) MOVED"));
}

TEST_F(Trax1, ARenameThatFailsOtherwise) {
  makeFile(onC("A.TXT"), "a");
  fs::create_directories(onC("DBFILE"));
  faults.push_back({host::FaultOp::Rename, "A.TXT", EIO, -1});
  EXPECT_EQ(run({"C:\\A.TXT", "DB\\"}), 0);
  EXPECT_TRUE(shows("Unable to move file C:\\A.TXT to directory C:\\DBFILE\\A.TXT")) << all();
  EXPECT_FALSE(shows("file(s) MOVED"));
  EXPECT_EQ(readFile(onC("A.TXT")), "a");
}

TEST_F(Trax1, ExitCodesOfFailedCopies) {
  makeFile(onC("A.TXT"), std::string(100000, 'a'));
  faults.push_back({host::FaultOp::Open, "A.TXT", EACCES, -1});
  EXPECT_EQ(run({"C:\\A.TXT", "D:\\"}), 1) << all();
  // One error line between the progress line and the end.
  std::size_t progress = 0, end = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("GETTING C:\\A.TXT", 0) == 0) progress = i;
    if (lines[i] == " Have a nice day!") end = i;
  }
  EXPECT_EQ(end, progress + 2) << all();
  EXPECT_EQ(colourOf("C:\\A.TXT", progress + 1), "{CF}") << all();
  EXPECT_TRUE(shows(" Have a nice day!"));
  EXPECT_FALSE(shows("file(s) MOVED"));
  EXPECT_TRUE(fs::exists(onC("A.TXT")));
  EXPECT_FALSE(fs::exists(onD("A.TXT")));

  faults = {{host::FaultOp::Write, "", ENOSPC, -1, 50000}};
  EXPECT_EQ(run({"C:\\A.TXT", "D:\\"}), 255) << all();
  EXPECT_TRUE(shows("D: disk is full.....aborting"));
  EXPECT_EQ(readFile(onC("A.TXT")).size(), 100000u);
  EXPECT_TRUE(fs::is_empty(onD())) << "no partial file";
}

TEST_F(Trax1, ACancelledMenuEndsWithoutTotals) {
  makeFile(onC("A.TXT"), "a");
  fs::create_directories(onC("DBONE"));
  fs::create_directories(onC("DBTWO"));
  EXPECT_EQ(run({"C:\\A.TXT", "DB\\"}), 0);  // the input ends at the pick prompt
  EXPECT_TRUE(shows("*****aborted*****")) << all();
  EXPECT_FALSE(shows("file(s) MOVED"));
  EXPECT_TRUE(shows("TRAX1  version"));
  EXPECT_TRUE(fs::exists(onC("A.TXT")));
}

// Sources whose names differ only in case all map to one destination name on D:, where the
// name is found without regard to case: the second and third are asked about even after A,
// since their target is a file this run moved there and whose source is gone.
TEST_F(Trax1, AcrossDrivesNoFileReplacesAnotherUnasked) {
  makeFile(onC("REPORT.TXT"), "upper");
  makeFile(onC("Report.txt"), "mixed");
  makeFile(onC("report.txt"), "lower");
  makeFile(onD("OLD.TXT"), "old on d");
  makeFile(onC("OLD.TXT"), "new for d");
  // OLD.TXT (first in byte order): A; then Report.txt, report.txt: N, N.
  EXPECT_EQ(run({"C:\\*.TXT", "D:\\"}, "A\rN\rN\r"), 0);
  EXPECT_EQ(readFile(onD("OLD.TXT")), "new for d") << all();
  EXPECT_EQ(readFile(onD("REPORT.TXT")), "upper");
  EXPECT_EQ(readFile(onC("Report.txt")), "mixed");
  EXPECT_EQ(readFile(onC("report.txt")), "lower");
  EXPECT_EQ(questionsAsked(), 3) << all();
  EXPECT_TRUE(shows("Duplicate file Report.txt in directory D:\\"));
  EXPECT_TRUE(shows("2 file(s) MOVED"));
}

TEST_F(Trax1, AcrossDrivesTheOverwriteQuestionDecides) {
  struct Case {
    std::string keys;
    std::string source, target;  // contents afterwards ("" gone)
    std::string shown;
  } cases[] = {
      {"N\r", "new", "old", "0 file(s) MOVED"},
      {"Y\r", "", "new", "1 file(s) MOVED"},
      {"C\r", "new", "old", "*****aborted*****"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    makeFile(onC("A.TXT"), "new");
    makeFile(onD("A.TXT"), "old");
    EXPECT_EQ(run({"C:\\A.TXT", "D:\\"}, c.keys), 0);
    EXPECT_TRUE(shows("Duplicate file A.TXT in directory D:\\")) << all();
    EXPECT_TRUE(shows(c.shown)) << all();
    EXPECT_EQ(fs::exists(onC("A.TXT")) ? readFile(onC("A.TXT")) : "", c.source);
    EXPECT_EQ(readFile(onD("A.TXT")), c.target);
  }
  // A read-only target is kept, and so is the source.
  makeFile(onC("A.TXT"), "new");
  fs::permissions(onD("A.TXT"), fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_EQ(run({"C:\\A.TXT", "D:\\"}, "Y\r"), 0);
  EXPECT_TRUE(shows("Cannot move A.TXT")) << all();
  EXPECT_EQ(readFile(onC("A.TXT")), "new");
  EXPECT_EQ(readFile(onD("A.TXT")), "old");
}

// On one drive the same holds for renames: a file moved there in this run is asked about.
TEST_F(Trax1, OnOneDriveAFileThisRunMovedIsAskedAboutAfterA) {
  makeFile(onC("A.TXT"), "new a");
  makeFile(onC("B.TXT"), "new b");
  makeFile(onC("DBFILE/A.BAK"), "old a");
  // *.TXT to the single pattern X.BAK maps nothing; the plain mapping below sends both to
  // one name: A.TXT to DBFILE\A.BAK (asked: A), then a.txt to the same name (asked again).
  makeFile(onC("a.txt"), "lower a");
  EXPECT_EQ(run({"C:\\*.TXT", "DB\\*.BAK"}, "A\rN\r"), 0);
  EXPECT_EQ(readFile(onC("DBFILE/A.BAK")), "new a") << all();
  EXPECT_EQ(readFile(onC("a.txt")), "lower a");
  EXPECT_EQ(readFile(onC("DBFILE/B.BAK")), "new b");
  EXPECT_EQ(questionsAsked(), 2) << all();
}

// Y on one drive replaces in one step: when that fails, the old target and the source stay.
TEST_F(Trax1, AFailedReplacingRenameKeepsBothFiles) {
  makeFile(onC("A.TXT"), "new");
  makeFile(onC("DBFILE/A.TXT"), "old");
  faults.push_back({host::FaultOp::Rename, "A.TXT", EIO, -1});
  EXPECT_EQ(run({"C:\\A.TXT", "DB\\"}, "Y\r"), 0);
  EXPECT_TRUE(shows("Unable to move file C:\\A.TXT to directory C:\\DBFILE\\A.TXT")) << all();
  EXPECT_EQ(readFile(onC("A.TXT")), "new");
  EXPECT_EQ(readFile(onC("DBFILE/A.TXT")), "old");
}

// DATA and Data are two directories: moving between them is no move onto itself.
TEST_F(Trax1, DirectoriesDifferingInCaseAreTwo) {
  makeFile(onC("DATA/A.TXT"), "from upper");
  fs::create_directories(onC("Data"));
  EXPECT_EQ(run({"DA\\A.TXT", "DA\\"}, "AB"), 0);
  EXPECT_FALSE(shows("post 1")) << all();
  EXPECT_EQ(readFile(onC("Data/A.TXT")), "from upper");
  EXPECT_FALSE(fs::exists(onC("DATA/A.TXT")));
  EXPECT_TRUE(shows("1 file(s) MOVED"));
}

// A move to another drive keeps the mode, whatever the umask, as mv does.
TEST_F(Trax1, AMoveAcrossDrivesKeepsTheMode) {
  makeFile(onC("RUN.SH"), "#!/bin/sh");
  fs::permissions(onC("RUN.SH"), fs::perms::owner_all | fs::perms::group_all |
                                     fs::perms::others_read | fs::perms::others_exec);
  const mode_t old = ::umask(077);
  EXPECT_EQ(run({"C:\\RUN.SH", "D:\\"}), 0);
  ::umask(old);
  EXPECT_EQ(fs::status(onD("RUN.SH")).permissions() & fs::perms::all,
            fs::perms::owner_all | fs::perms::group_all | fs::perms::others_read |
                fs::perms::others_exec)
      << all();
}

// Names DOS cannot write are no silent success: one line each, and not counted.
TEST_F(Trax1, NamesDosCannotWriteAreReported) {
  makeFile(onC("GOOD.TXT"), "g");
  makeFile(onC("line\nbreak.txt"), "l");
  makeFile(onC("back\\slash.txt"), "b");
  EXPECT_EQ(run({"C:\\*.TXT", "D:\\"}), 0);
  EXPECT_TRUE(shows("Cannot move back\\slash.txt")) << all();
  EXPECT_TRUE(shows("Cannot move line?break.txt"));
  EXPECT_EQ(colourOf("Cannot move line"), "{CF}");
  EXPECT_TRUE(shows("1 file(s) MOVED"));
  EXPECT_TRUE(fs::exists(onC("line\nbreak.txt")));
  EXPECT_EQ(readFile(onD("GOOD.TXT")), "g");
}

TEST_F(Trax1, ALoneDotIsNoFileName) {
  EXPECT_EQ(run({".", "D:\\"}), 0);
  EXPECT_TRUE(shows("input error.....filename not specified")) << all();
}

// The FROM notice is centred, the TO notice starts the line.
TEST_F(Trax1, OnlyTheFromNoticeIsCentred) {
  makeFile(onC("A.TXT"), "a");
  EXPECT_EQ(run({"C:\\A.TXT", "D:\\"}), 0);
  const std::string to = "REZA TO: searching disk subdirectories.....";
  bool sawTo = false, sawFrom = false;
  for (const std::string& l : lines) {
    if (l.find(to) != std::string::npos) sawTo = l.rfind(to, 0) == 0;
    if (l.find("REZA FROM") != std::string::npos) sawFrom = l.rfind(" ", 0) == 0;
  }
  EXPECT_TRUE(sawTo) << all();
  EXPECT_TRUE(sawFrom) << all();
}

}  // namespace
