#include "file-utils/klon/klon.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "file-utils/tests/fixture.h"
#include "host/dos/dos.h"
#include "host/dos/testing/fault_calls.h"
#include "host/text/console.h"

using namespace fileutils;
using namespace fileutils::tests;

namespace fs = std::filesystem;

namespace {

// Drives C: and E: over two fresh directories; the run starts in C:\SRC, which holds
// A.TXT, B.TXT and C.DOC. Each klon() call is one run of the program on a fake screen with
// scripted keys; lines() gives every screen line it wrote, scrolled-off ones included.
class Klon : public DriveTest {
 protected:
  void SetUp() override {
    DriveTest::SetUp();
    base_ = base();
    write("c/SRC/A.TXT", "alpha");
    write("c/SRC/B.TXT", "bravo!");
    write("c/SRC/C.DOC", "charlie");
    mapDrives("CE");
    startIn_ = base_ / "c" / "SRC";
  }

  fs::path at(const std::string& relative) { return base_ / relative; }
  void write(const std::string& relative, const std::string& content) {
    writeFile(at(relative), content);
  }
  std::string read(const std::string& relative) { return readFile(at(relative)); }
  bool exists(const std::string& relative) { return fs::exists(at(relative)); }
  std::vector<std::string> entries(const std::string& relative) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(at(relative))) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The DOS is made at the first run (or by dos()); faults go in through faults(). A
  // changed drive map takes effect with a new DOS.
  void remap(char letter, const fs::path& directory) {
    mapDrive(letter, directory);
    stopDos();
  }
  host::Dos& dos() { return hasDos() ? DriveTest::dos() : startDos(startIn_); }

  // promptColour: the colour of the shell's line above the cursor the run starts at.
  int klon(const std::vector<std::string>& arguments, std::string_view keys = {},
           std::uint8_t promptColour = 0x07) {
    dos();
    startConsole(keys);
    host::TextScreen& screen = console().screen();
    screen.setCursorPosition(0, 0, 0);
    screen.writeCharacterAndAttribute(0, '$', promptColour, 80);
    screen.setCursorPosition(0, 1, 0);
    return runProgram(klon::program(), arguments);
  }

  // Every row the run showed, in order, with the colour marks of describeRow; lines() the
  // same without them and trailing blanks.
  std::vector<std::string> rawLines() { return belowThePrompt(transcript().coloured()); }
  std::vector<std::string> lines() { return belowThePrompt(transcript().plain()); }
  std::string text() {
    std::string all;
    for (const std::string& l : lines()) all += l + "\n";
    return all;
  }
  // The line holding the text, trimmed of the centring blanks; empty when none does.
  std::string lineWith(const std::string& part) {
    for (const std::string& l : lines()) {
      if (l.find(part) != std::string::npos) return l.substr(l.find_first_not_of(' '));
    }
    return {};
  }
  int count(const std::string& part) {
    int n = 0;
    for (const std::string& l : lines()) n += l.find(part) != std::string::npos;
    return n;
  }
  // The command line of the run ("COPY ...") as shown, its 80-column pieces joined.
  std::string command() {
    const std::vector<std::string> all = lines();
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (all[i].rfind("COPY ", 0) != 0) continue;
      std::string c = all[i];
      for (std::size_t k = i + 1; c.size() % 80 == 0 && k < all.size(); ++k) c += all[k];
      return c;
    }
    return {};
  }

  fs::path base_, startIn_;

 private:
  // Row 0 is the shell's command line above the cursor the run starts at.
  static std::vector<std::string> belowThePrompt(std::vector<std::string> rows) {
    if (!rows.empty()) rows.erase(rows.begin());
    return rows;
  }
};

// The row with the marks of describeRow, from the line that holds the text.
std::string rawWith(const std::vector<std::string>& rows, const std::string& part) {
  for (const std::string& r : rows) {
    if (r.find(part) != std::string::npos) return r;
  }
  return {};
}

const std::vector<std::string> kUsage = {
    "This program is an advanced copy program that lets you copy to multiple",
    "directories by typing a few letters of the directory name.",
    "KLON <optional drive:first few letters of subdirectory name you want to copy",
    "      FROM \\ filename>",
    "     <optional drive:first few letters of subdirectory name you want to copy",
    "     TO \\ filename>",
    "EXAMPLE 1:Instead of COPY c:\\database\\letters\\edit\\letter.* b:\\wp\\utility\\data",
    "use                  KLON e\\letter.* b:d\\",
    "which will copy letter.* in subdirectory EDIT to subdirectory DATA",
    "EXAMPLE 2:Instead of COPY b:\\msc\\program\\done\\parse.c c:\\",
    "use                  KLON b:don\\parse.c c:\\",
    "which will copy parse.c in subdirectory DONE to the root directory",
    "You can copy to multiple directories but cannot copy from multiple directories.",
    "EXAMPLE 3:KLON payroll.dbf west\\+week47\\+b:user\\payroll.bak",
    "This will copy payroll.dbf to subdirectories west, week47, user on the b: drive,",
    "and to the root directory all in the file name payroll.bak.",
    "EXAMPLE 4:KLON payroll.dbf west\\+\\",
    "This will copy payroll.dbf to subdirectories west and the root directory.",
};

// The usage text ends the output, followed by the farewell.
void expectUsageAtEnd(const std::vector<std::string>& shown) {
  ASSERT_GE(shown.size(), kUsage.size() + 2);
  const std::size_t from = shown.size() - kUsage.size() - 2;
  for (std::size_t k = 0; k < kUsage.size(); ++k) EXPECT_EQ(shown[from + k], kUsage[k]);
  EXPECT_EQ(shown[shown.size() - 2], "");
  EXPECT_EQ(shown.back(), " Have a nice day!");
}

TEST_F(Klon, UsageForNoArgumentsOrMoreThanTwo) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"A.TXT", "E:", "EXTRA"}}) {
    EXPECT_EQ(klon(arguments), 0);
    const std::vector<std::string> shown = lines();
    expectUsageAtEnd(shown);
    EXPECT_EQ(shown.size(), kUsage.size() + 2) << "nothing but the usage text";
    EXPECT_NE(rawLines().front().find("{0E}This program"), std::string::npos);
  }
  EXPECT_FALSE(exists("c/ZKD3.FIL")) << "no search was started";
}

TEST_F(Klon, InputErrorsShowTheirLineAndTheUsage) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;  // empty: accepted
  };
  const std::string directory =
      "input error.....enter only a few letters of the directory name\\filename";
  const std::string multiple = "input error.....attempting to copy multiple files to a single file";
  fs::create_directories(at("c/WESTWEST"));
  fs::create_directories(at("c/ABCDEFGH"));
  const std::vector<Case> cases = {
      {{"DATA\\"}, "input error.....filename not specified"},
      {{"E:"}, "input error.....filename not specified"},
      {{"ABCDEFGHI\\A.TXT"}, directory},
      {{"A.TXT", "WESTWESTW\\"}, directory},
      {{"A.TXT", "WEST\\+E:ABCDEFGHI\\"}, directory},
      {{"*.TXT", "E:\\ONE.TXT"}, multiple},
      {{"A?.TXT", "E:ONE.TXT"}, multiple},
      {{"A.TXT", "WESTWEST\\"}, ""},
      {{"ABCDEFGH\\A.TXT", "E:"}, ""},
      {{"A.TXT", "E:\\*.BAK"}, ""},
  };
  write("c/ABCDEFGH/A.TXT", "x");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    EXPECT_EQ(klon(c.arguments), 0);
    const std::vector<std::string> shown = lines();
    if (c.error.empty()) {
      EXPECT_EQ(lineWith("input error"), "");
      EXPECT_NE(command(), "");
      continue;
    }
    EXPECT_EQ(shown.front().substr(shown.front().find_first_not_of(' ')), c.error);
    EXPECT_NE(rawLines().front().find("{CF}"), std::string::npos) << "error colour";
    EXPECT_EQ(shown.size(), kUsage.size() + 3) << "error, usage, blank line, farewell";
    expectUsageAtEnd(shown);
  }
}

TEST_F(Klon, CopyThroughAOneMatchSearch) {
  write("c/DATA/LETTERS/NOTE.TXT", "a letter\r\n");
  fs::create_directories(at("e/WEST"));
  EXPECT_EQ(klon({"let\\note.txt", "e:we\\"}), 0);
  EXPECT_EQ(read("e/WEST/NOTE.TXT"), "a letter\r\n");
  EXPECT_EQ(lineWith("-> LETTERS"), "A-> LETTERS     C:\\DATA\\LETTERS");
  EXPECT_EQ(lineWith("-> WEST"), "A-> WEST        E:\\WEST");
  EXPECT_EQ(command(), "COPY C:\\DATA\\LETTERS\\NOTE.TXT E:\\WEST\\NOTE.TXT");
  EXPECT_EQ(
      lineWith("COPIED TO").rfind("C:\\DATA\\LETTERS\\NOTE.TXT COPIED TO E:\\WEST\\NOTE.TXT*", 0),
      0u);
  EXPECT_NE(lineWith("COPIED TO").find("10 bytes copied"), std::string::npos);
  EXPECT_NE(lineWith("file(s) copied").find("1 file(s) copied"), std::string::npos);
  EXPECT_NE(lineWith("bytes total").find("10 bytes total"), std::string::npos);
  EXPECT_EQ(lines().back(), " Have a nice day!");
  // Both drives got their cache file from the rescans the searches asked for.
  EXPECT_TRUE(exists("c/ZKD3.FIL"));
  EXPECT_TRUE(exists("e/ZKD3.FIL"));
}

TEST_F(Klon, ColoursOfTheRunAndTheUsersColourRestored) {
  fs::create_directories(at("e/WEST"));
  EXPECT_EQ(klon({"A.TXT", "E:WE\\"}, {}, 0x1E), 0);
  const std::vector<std::string> rows = rawLines();
  EXPECT_EQ(rawWith(rows, "COPY FROM").rfind("{6E}", 0), 0u);
  EXPECT_EQ(rawWith(rows, "-> WEST").rfind("{2F}", 0), 0u);
  EXPECT_EQ(rawWith(rows, "COPY C:").rfind("{5E}COPY C:\\SRC\\A.TXT E:\\WEST\\A.TXT", 0), 0u);
  EXPECT_EQ(rawWith(rows, "COPIED TO")
                .rfind("{0E}C:\\SRC\\A.TXT{0A} COPIED TO {0E}E:\\WEST\\A.TXT{1E}*", 0),
            0u)
      << "what is left of the progress line is in the user's colour";
  EXPECT_NE(rawWith(rows, "COPIED TO").find("{0B}5 bytes copied"), std::string::npos);
  EXPECT_EQ(rawWith(rows, "file(s) copied").rfind("{0E}1 file(s) copied", 0), 0u);
  EXPECT_EQ(rawWith(rows, "KLON ").rfind("{0A}", 0), 0u);
  EXPECT_EQ(rows.back(), "{1E} Have a nice day!");

  EXPECT_EQ(klon({"NONE.TXT", "E:\\"}), 0);
  EXPECT_EQ(rawWith(rawLines(), "do not exist").rfind("{CF}", 0), 0u);
}

TEST_F(Klon, TheEquivalentCommandForEachDestinationForm) {
  fs::create_directories(at("c/WEST"));
  fs::create_directories(at("e/USER"));
  write("c/DATA/D.TXT", "data");
  struct Case {
    std::vector<std::string> arguments;
    std::string command;
  };
  const std::vector<Case> cases = {
      {{"A.TXT", "E:"}, "COPY C:\\SRC\\A.TXT E:\\A.TXT"},
      {{"A.TXT", "E:\\"}, "COPY C:\\SRC\\A.TXT E:\\A.TXT"},
      {{"A.TXT", "E:US\\B.BAK"}, "COPY C:\\SRC\\A.TXT E:\\USER\\B.BAK"},
      {{"A.TXT", "WEST\\+\\"}, "COPY C:\\SRC\\A.TXT C:\\WEST\\A.TXT C:\\A.TXT"},
      {{"A.TXT", "WEST\\+"}, "COPY C:\\SRC\\A.TXT C:\\WEST\\A.TXT C:\\A.TXT"},
      {{"A.TXT", "W\\+E:U\\"}, "COPY C:\\SRC\\A.TXT C:\\WEST\\A.TXT E:\\USER\\A.TXT"},
      {{"A.TXT", "A.BAK"}, "COPY C:\\SRC\\A.TXT C:\\SRC\\A.BAK"},
      {{"A.", "E:\\"}, "COPY C:\\SRC\\A E:\\A"},
      {{"A.TXT", "E:\\B."}, "COPY C:\\SRC\\A.TXT E:\\B"},
      {{"DAT\\D.TXT"}, "COPY C:\\DATA\\D.TXT C:\\SRC\\D.TXT"},
      {{"c:\\a.txt", "e:\\"}, "COPY C:\\A.TXT E:\\A.TXT"},
  };
  write("c/SRC/A", "no extension");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front() + " " + c.arguments.back());
    klon(c.arguments);
    EXPECT_EQ(command(), c.command);
  }
  EXPECT_EQ(read("c/SRC/D.TXT"), "data") << "DAT\\D.TXT came into the start directory";
  EXPECT_EQ(read("e/A"), "no extension");
  EXPECT_EQ(read("e/USER/B.BAK"), "alpha");
}

TEST_F(Klon, TheStartDirectoryAsADestinationIsCaughtAsTheSameFile) {
  fs::create_directories(at("c/WEST"));
  // "+WEST\": nothing after the plus at index 0, so item 1 stands for the start directory.
  // "WEST\+C:": the second item names the start drive alone, again the start directory.
  for (const char* destination : {"+WEST\\", "WEST\\+C:"}) {
    SCOPED_TRACE(destination);
    EXPECT_EQ(klon({"A.TXT", destination}), 0);
    EXPECT_EQ(lineWith("onto themselves"), "cannot copy files onto themselves.....aborting");
    expectUsageAtEnd(lines());
    EXPECT_EQ(read("c/SRC/A.TXT"), "alpha");
  }
  EXPECT_EQ(command(), "COPY C:\\SRC\\A.TXT C:\\WEST\\A.TXT C:\\SRC\\A.TXT");
  EXPECT_EQ(read("c/WEST/A.TXT"), "alpha");
}

TEST_F(Klon, NineDestinationsAndATenthIgnored) {
  std::string destinations, expected = "COPY C:\\SRC\\A.TXT";
  // Items after the first are on the start drive unless they name one: these name E:.
  for (char d = 'A'; d <= 'J'; ++d) {
    fs::create_directories(at(std::string("e/D") + d + "DIR"));
    if (d > 'A') destinations += "+";
    destinations += std::string("E:D") + d + "\\";
    if (d < 'J') expected += std::string(" E:\\D") + d + "DIR\\A.TXT";
  }
  EXPECT_EQ(klon({"A.TXT", destinations}), 0);
  for (char d = 'A'; d <= 'I'; ++d) {
    EXPECT_EQ(read(std::string("e/D") + d + "DIR/A.TXT"), "alpha") << d;
  }
  EXPECT_FALSE(exists("e/DJDIR/A.TXT"));
  EXPECT_EQ(count("COPY TO: searching disk subdirectories....."), 9);
  // The command is longer than a screen line: it shows as consecutive 80-column pieces.
  ASSERT_GT(expected.size(), 80u);
  EXPECT_EQ(command(), expected);
  EXPECT_NE(lineWith("file(s) copied").find("9 file(s) copied"), std::string::npos);
  EXPECT_NE(lineWith("bytes total").find("45 bytes total"), std::string::npos);
}

TEST_F(Klon, WildcardCopies) {
  write("c/SRC/.hidden.TXT", "hidden");
  fs::create_directories(at("c/SRC/DIR.TXT"));
  EXPECT_EQ(klon({"*.TXT", "E:\\"}), 0);
  EXPECT_EQ(entries("e"), (std::vector<std::string>{"A.TXT", "B.TXT"}))
      << "hidden files, directories and other extensions stay";
  EXPECT_EQ(read("e/B.TXT"), "bravo!");
  EXPECT_NE(lineWith("file(s) copied").find("2 file(s) copied"), std::string::npos);
  EXPECT_NE(lineWith("bytes total").find("11 bytes total"), std::string::npos);

  // A new extension in the same directory, found names keeping their case.
  write("c/SRC/mixed.txt", "lower case");
  EXPECT_EQ(klon({"*.TXT", "*.BAK"}), 0);
  EXPECT_EQ(read("c/SRC/A.BAK"), "alpha");
  EXPECT_EQ(read("c/SRC/B.BAK"), "bravo!");
  EXPECT_EQ(read("c/SRC/MIXED.BAK"), "lower case");
  EXPECT_EQ(command(), "COPY C:\\SRC\\*.TXT C:\\SRC\\*.BAK");
}

// A new file takes the source's permission bits less the umask, as cp gives them; a replaced
// file keeps its own.
TEST_F(Klon, PermissionsAsCpGivesThem) {
  fs::permissions(at("c/SRC/A.TXT"), fs::perms::all);
  write("e/B.TXT", "old b");
  const fs::perms kept = fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read;
  fs::permissions(at("e/B.TXT"), kept);
  fs::permissions(at("c/SRC/B.TXT"), fs::perms::owner_read | fs::perms::owner_write);
  const mode_t old = ::umask(027);
  EXPECT_EQ(klon({"*.TXT", "E:\\"}, "Y\r"), 0);
  ::umask(old);
  // 0777 & ~027 = 0750
  EXPECT_EQ(fs::status(at("e/A.TXT")).permissions() & fs::perms::all,
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  EXPECT_EQ(read("e/B.TXT"), "bravo!");
  EXPECT_EQ(fs::status(at("e/B.TXT")).permissions() & fs::perms::all, kept);
}

// Names DOS cannot write are no silent success: one line each, and not counted.
TEST_F(Klon, NamesDosCannotWriteAreReported) {
  write("c/SRC/tab\tname.TXT", "t");
  EXPECT_EQ(klon({"*.TXT", "E:\\"}), 0);
  EXPECT_NE(lineWith("Cannot copy ").find("Cannot copy tab?name.TXT"), std::string::npos);
  EXPECT_NE(lineWith("file(s) copied").find("2 file(s) copied"), std::string::npos);
  EXPECT_EQ(entries("e"), (std::vector<std::string>{"A.TXT", "B.TXT"}));
}

TEST_F(Klon, APlainSourceToAWildcardNameTakesTheDosName) {
  fs::create_directories(at("e/DB"));
  write("c/SRC/LETTER.TXT", "dear");
  EXPECT_EQ(klon({"LETTER.TXT", "E:DB\\*.BAK"}), 0);
  EXPECT_EQ(entries("e/DB"), std::vector<std::string>{"LETTER.BAK"});
  EXPECT_EQ(read("e/DB/LETTER.BAK"), "dear");
  // A wildcard source that cannot map gives no name with "*" or "?" either.
  EXPECT_EQ(klon({"*.TXT", "E:DB\\X*.?"}), 0);
  for (const std::string& name : entries("e/DB")) {
    EXPECT_EQ(name.find_first_of("*?"), std::string::npos) << name;
  }
  // A Linux name that holds a wildcard cannot be carried over: nothing is created for it
  // and the run ends as for a file that cannot be created.
  write("c/SRC/WHAT?.TXT", "odd");
  EXPECT_EQ(klon({"*.TXT", "E:\\"}), 2);
  EXPECT_EQ(read("e/A.TXT"), "alpha");
  EXPECT_EQ(lineWith("WHAT?"), "cannot make a destination name for WHAT?.TXT");
  for (const std::string& name : entries("e")) {
    EXPECT_EQ(name.find_first_of("*?"), std::string::npos) << name;
  }
}

TEST_F(Klon, CopyingFilesOntoThemselvesTouchesNothing) {
  // One directory, the same names: the first file found stops the run.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"*.TXT", "*.*"}, std::vector<std::string>{"*.TXT"},
        std::vector<std::string>{"a.txt", "\\src\\"}}) {
    SCOPED_TRACE(arguments.front());
    EXPECT_EQ(klon(arguments), 0);
    EXPECT_EQ(lineWith("onto themselves"), "cannot copy files onto themselves.....aborting");
    expectUsageAtEnd(lines());
    EXPECT_EQ(count("COPIED TO"), 0);
    EXPECT_EQ(count("Overwrite"), 0);
    EXPECT_EQ(read("c/SRC/A.TXT"), "alpha");
    EXPECT_EQ(read("c/SRC/B.TXT"), "bravo!");
    EXPECT_EQ(entries("c/SRC"), (std::vector<std::string>{"A.TXT", "B.TXT", "C.DOC"}));
  }
}

TEST_F(Klon, AHardLinkOrASecondDriveOverTheSameDirectoryIsTheSameFile) {
  fs::create_hard_link(at("c/SRC/A.TXT"), at("e/A.TXT"));
  EXPECT_EQ(klon({"A.TXT", "E:\\"}), 0);
  EXPECT_EQ(lineWith("onto themselves"), "cannot copy files onto themselves.....aborting");
  EXPECT_EQ(read("e/A.TXT"), "alpha");
  EXPECT_EQ(fs::hard_link_count(at("c/SRC/A.TXT")), 2u);

  // F: is the start directory under another letter, and the name differs in case only.
  fs::rename(at("c/SRC/B.TXT"), at("c/SRC/b.txt"));
  remap('F', base_ / "c" / "SRC");
  EXPECT_EQ(klon({"B.TXT", "F:\\B.TXT"}), 0);
  EXPECT_EQ(lineWith("onto themselves"), "cannot copy files onto themselves.....aborting");
  EXPECT_EQ(read("c/SRC/b.txt"), "bravo!");
  EXPECT_EQ(entries("c/SRC"), (std::vector<std::string>{"A.TXT", "C.DOC", "b.txt"}));
}

TEST_F(Klon, FilesThatDoNotExist) {
  EXPECT_EQ(klon({"NOPE.TXT", "E:\\"}), 0);
  EXPECT_EQ(lineWith("do not exist"), "ERROR! file(s) NOPE.TXT do not exist");
  EXPECT_NE(lineWith("file(s) copied").find("0 file(s) copied"), std::string::npos);
  EXPECT_EQ(lines().back(), " Have a nice day!");
  EXPECT_EQ(klon({"*.XYZ", "E:\\"}), 0);
  EXPECT_EQ(lineWith("do not exist"), "ERROR! file(s) *.XYZ do not exist");
}

TEST_F(Klon, DirectoriesThatAreNotFound) {
  EXPECT_EQ(klon({"QQ\\A.TXT", "E:\\"}), 0);
  EXPECT_EQ(lineWith("cannot find"), "cannot find matching directory");
  EXPECT_EQ(count("COPY TO"), 0);
  EXPECT_EQ(count("file(s) copied"), 0) << "no totals after a failed search";
  EXPECT_EQ(lines().back(), " Have a nice day!");
}

TEST_F(Klon, AMenuPickAndACancel) {
  fs::create_directories(at("e/WEST1"));
  fs::create_directories(at("e/WEST2"));
  EXPECT_EQ(klon({"A.TXT", "E:WE\\"}, "b"), 0);
  EXPECT_EQ(read("e/WEST2/A.TXT"), "alpha");
  EXPECT_FALSE(exists("e/WEST1/A.TXT"));
  EXPECT_EQ(command(), "COPY C:\\SRC\\A.TXT E:\\WEST2\\A.TXT");

  // The end of the input at the menu is a cancel.
  EXPECT_EQ(klon({"B.TXT", "E:WE\\"}), 0);
  EXPECT_EQ(lineWith("aborted"), "*****aborted*****");
  EXPECT_FALSE(exists("e/WEST1/B.TXT"));
  EXPECT_FALSE(exists("e/WEST2/B.TXT"));
  EXPECT_EQ(count("file(s) copied"), 0);
}

TEST_F(Klon, APickedDestinationThatCannotBeWrittenSaysSo) {
  fs::create_directories(at("e/WEST1"));
  fs::create_directories(at("e/WEST2"));
  klon({"C.DOC", "E:W\\"}, "a");  // the cache files exist from here on
  faults().inject({host::FaultOp::Create, "WEST2", EACCES, -1});
  EXPECT_EQ(klon({"A.TXT", "E:W\\"}, "b"), 0);
  EXPECT_NE(lineWith("cannot be written").find("E:\\WEST2\\A.TXT"), std::string::npos);
  EXPECT_EQ(count("do not exist"), 0) << "the source is there";
  EXPECT_FALSE(exists("e/WEST2/A.TXT"));
}

TEST_F(Klon, OverwriteAnswersDecidePerFile) {
  write("e/A.TXT", "old a");
  write("e/B.TXT", "old b");
  EXPECT_EQ(klon({"*.TXT", "E:\\"}, "n\ry\r"), 0);
  EXPECT_EQ(read("e/A.TXT"), "old a");
  EXPECT_EQ(read("e/B.TXT"), "bravo!");
  EXPECT_EQ(lineWith("Duplicate file A.TXT"), "Duplicate file A.TXT in directory E:\\");
  EXPECT_NE(lineWith("file(s) copied").find("1 file(s) copied"), std::string::npos);

  write("e/A.TXT", "old a");
  write("e/B.TXT", "old b");
  EXPECT_EQ(klon({"*.TXT", "E:\\"}, "c\r"), 0);
  EXPECT_EQ(read("e/A.TXT"), "old a");
  EXPECT_EQ(read("e/B.TXT"), "old b");
  EXPECT_EQ(count("Duplicate file B.TXT"), 0) << "C ends the loop";
  EXPECT_NE(lineWith("file(s) copied").find("0 file(s) copied"), std::string::npos);

  EXPECT_EQ(klon({"*.TXT", "E:\\"}, "a\r"), 0);
  EXPECT_EQ(read("e/A.TXT"), "alpha");
  EXPECT_EQ(read("e/B.TXT"), "bravo!");
  EXPECT_EQ(count("Overwrite"), 1);
}

TEST_F(Klon, ExitCodes) {
  // A destination that cannot be created: one error line, code 2, the old file whole.
  write("e/A.TXT", "old a");
  klon({"C.DOC", "E:\\"});
  faults().inject({host::FaultOp::Create, "e/", EACCES, -1});
  EXPECT_EQ(klon({"A.TXT", "E:\\"}, "y\r"), 2);
  EXPECT_EQ(read("e/A.TXT"), "old a");
  EXPECT_EQ(count("COPIED TO"), 0);
  auto shown = lines();
  EXPECT_NE(shown[shown.size() - 2].find("E:\\A.TXT"), std::string::npos) << "one error line";
  EXPECT_EQ(shown.back(), " Have a nice day!");
  faults().clear();

  // A source that cannot be opened.
  faults().inject({host::FaultOp::Open, "SRC/B.TXT", EIO, -1});
  EXPECT_EQ(klon({"B.TXT", "E:\\"}), 2);
  EXPECT_FALSE(exists("e/B.TXT"));
  shown = lines();
  EXPECT_NE(shown[shown.size() - 2].find("C:\\SRC\\B.TXT"), std::string::npos);
  faults().clear();

  // A full disk: the disk-full line, no partial file, code -1 as the shell sees it.
  faults().inject({host::FaultOp::Write, "e/", ENOSPC, -1, 3});
  EXPECT_EQ(klon({"B.TXT", "E:\\"}), 255);
  EXPECT_NE(lineWith("disk is full").find("E: disk is full.....aborting"), std::string::npos);
  EXPECT_EQ(entries("e"), (std::vector<std::string>{"A.TXT", "C.DOC"}));
  faults().clear();

  // A drive DOS refuses: no search for its root, then "invalid disk drive" and the totals.
  EXPECT_EQ(klon({"A.TXT", "Q:\\"}), 0);
  EXPECT_EQ(lineWith("invalid disk drive"), "invalid disk drive");
  EXPECT_NE(lineWith("file(s) copied").find("0 file(s) copied"), std::string::npos);
}

TEST_F(Klon, ACacheThatCannotBeCreatedEndsWithCodeThree) {
  faults().inject({host::FaultOp::Create, "ZKD3", EIO, -1});
  EXPECT_EQ(klon({"WE\\A.TXT", "E:\\"}), 3);
  EXPECT_NE(text().find("trouble opening"), std::string::npos);
}

}  // namespace
