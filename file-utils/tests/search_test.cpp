/*
 * Runs the directory search against temporary directories standing in for drives C: and E:, with
 * keys typed ahead and the screen recorded. A typical test makes directories, writes ZKD3.FIL,
 * types its keys and calls findDirectory, then compares the result code, the chosen path, the
 * command text, the screen lines and the rescan counters. The search and cache states are reached
 * through directorySearch() and directoryCache() and outlast a single search, so freshRun must
 * come before a test sets trax1, phase or counters, not after. With trax1 false the expected
 * layout, colours and checks are klon's.
 */
#include "file-utils/search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "file-utils/cache.h"
#include "file-utils/tests/fixture.h"
#include "host/core/exit.h"
#include "host/dos/dos.h"
#include "host/dos/testing/fault_calls.h"

using namespace fileutils;
using namespace fileutils::tests;

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;
using Records = std::vector<std::pair<std::string, std::string>>;

// 40 characters long, the last one a blank; promptRow's column sums rest on that length.
constexpr char kPrompt[] = "Pick a path letter from the above list: ";

// A screen line of one colour: the text, then blanks to the right edge.
std::string bar(std::uint8_t attribute, const std::string& text) {
  // The tag takes four characters and the closing NUL, as in "{2F}"; the 8-bit attribute can't
  // give more than two hex digits.
  char tag[8];
  std::snprintf(tag, sizeof tag, "{%02X}", attribute);
  std::string line = text;
  line.resize(80, ' ');
  return tag + line;
}
// An odd remainder puts the extra blank on the left: the 17 characters of "*****aborted*****" get
// (80 - 17 + 1) / 2 = 32 blanks before them and 31 after. The text must not be longer than the
// row, since the subtraction is unsigned.
std::string centred(std::uint8_t attribute, const std::string& text) {
  const std::size_t left = (80 - text.size() + 1) / 2;
  return bar(attribute, std::string(left, ' ') + text);
}
// The prompt row with the echoed key at column 61, and the error mark after it.
std::string promptRow(char key, bool error) {
  // Twenty blanks, the 40 of the prompt and one more blank fill columns 0 to 60, which puts the
  // key at 61. With an error the row is cut after the 4-character colour tag and those 62 cells;
  // the mark adds 17 cells in CFh and a last blank in 1Fh brings the row to 80.
  std::string row = bar(0x1F, std::string(20, ' ') + kPrompt + " " + key);
  if (!error) return row;
  return row.substr(0, 4 + 62) + "{CF} *****error!*****{1F} ";
}
// The drive starts at column 16, so "A-> " leaves 12 cells for the name. The max keeps a longer
// name whole, with the drive straight after it. This is klon's layout; trax1's narrower one is
// spelled out in the tests that need it.
std::string menuLine(char letter, const std::string& name, const std::string& where) {
  std::string text = std::string(1, letter) + "-> " + name;
  if (!where.empty()) text.resize(std::max<std::size_t>(text.size(), 16), ' ');
  return bar(0x2F, text + where);
}

// Drives C: (current, its root the start directory) and E: over fresh directories; the
// search with klon's colours and the equivalent command in command().
class DirectorySearch : public DriveTest {
 protected:
  void SetUp() override {
    DriveTest::SetUp();
    mapDrives("CE");
    useOwnCacheHome();
    startDos(drive('C'));

    freshRun();
  }
  // The run state at the start of a run in the root of C:, with klon's settings.
  void freshRun() {
    (void)directoryCache().file.close();  // only read by these runs
    // Both states are reset before their fields are set, as a reset afterwards would undo the
    // settings. That includes the command pointer, which is set last.
    resetDirectoryCache();
    DirectoryCacheState& cache = directoryCache();
    cache.startDrive = 'C';
    cache.startDirectory.assign(1, '\\');
    // Marks the start directory as recorded already, so that a search adds no record of its own to
    // the cache file a test has written.
    cache.listed = true;
    // Throws instead of ending the process, so a quit would surface as an exception in the test
    // that caused it.
    cache.quit = [](int code) { throw host::ProgramExit{code}; };
    cache.rootWritable = [](const std::string&) { return true; };
    resetDirectorySearch();
    command_.clear();
    directorySearch().command = &command_;
  }
  // The states are reset while command_ still exists, because directorySearch() was given a
  // pointer to it.
  void TearDown() override {
    (void)directoryCache().file.close();  // only read by these runs
    resetDirectoryCache();
    resetDirectorySearch();
    DriveTest::TearDown();
  }

  // keys: what the user types at the menu; after them the input ends.
  void typeKeys(std::string_view keys) { startConsole(keys); }

  // Takes a path with forward slashes and without a leading one: joining an absolute path would
  // replace the drive's directory. The cache records and the search results use the DOS form with
  // backslashes.
  fs::path onC(const std::string& relative) { return drive('C') / relative; }
  fs::path onE(const std::string& relative) { return drive('E') / relative; }
  void makeDirs(std::initializer_list<const char*> relatives) {
    for (const char* r : relatives) fs::create_directories(onC(r));
  }
  // Each record is two lines, the name and then the full path without its drive: {"DB1", "\DB1"}
  // becomes "DB1", line end, "\DB1", line end. Binary mode keeps the line ends as given, and an
  // earlier cache file is replaced. The records needn't match the directories on disk, which is
  // how the tests make stale entries.
  void writeCache(const Records& records, const std::string& lineEnd = "\r\n") {
    std::ofstream out(onC("ZKD3.FIL"), std::ios::binary);
    for (const auto& [name, path] : records) out << name << lineEnd << path << lineEnd;
  }
  std::string cacheText() { return readFile(onC("ZKD3.FIL")); }
  // Sorted because directory_iterator promises no order, so that two listings can be compared.
  std::vector<std::string> entriesOf(const std::string& relative) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(onC(relative)))
      names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Every line written so far, scrolled-off ones included; blank lines left out.
  Lines output() {
    Lines text;
    for (const std::string& l : transcript().coloured())
      if (!l.empty()) text.push_back(l);
    return text;
  }
  int bells() { return transcript().bells(); }

  std::string& command() { return command_; }

 private:
  // Filled by the search through the pointer set in freshRun. Successive searches append to it,
  // each adding a blank and its own path.
  std::string command_;
};

// ---- One match, the root, the lettered lines.

TEST_F(DirectorySearch, OneMatchIsTakenWithoutAQuestion) {
  makeDirs({"DATA/dbfile", "LETTERS"});
  // Names as Linux keeps them, read with LF line ends too.
  writeCache({{"DATA", "\\DATA"}, {"dbfile", "\\DATA\\dbfile"}, {"LETTERS", "\\LETTERS"}}, "\n");
  // With no keys to read, a menu question would meet the end of input and abort, so kSearchDecided
  // also shows that nothing was asked.
  typeKeys("");
  // The pattern matches without regard to case, while the chosen path and the command keep the
  // lower case of the cache record.
  EXPECT_EQ(findDirectory("C:", "DB*", "*.TXT"), kSearchDecided);
  EXPECT_EQ(chosenDirectory(), "\\DATA\\dbfile");
  EXPECT_EQ(command(), " C:\\DATA\\dbfile\\*.TXT");
  EXPECT_EQ(output(), (Lines{menuLine('A', "dbfile", "C:\\DATA\\dbfile")}));
  EXPECT_EQ(directoryCache().rescans('C').attempts, 0);  // no rescan
  EXPECT_FALSE(directoryCache().file.isOpen());
}

TEST_F(DirectorySearch, TheRootIsTakenWithoutReadingTheCache) {
  typeKeys("");
  EXPECT_EQ(findDirectory("E:", "\\", "A.TXT"), kSearchDecided);
  EXPECT_EQ(chosenDirectory(), "\\");
  // The root's own backslash serves as the separator, so there is just one between the drive and
  // the file name.
  EXPECT_EQ(command(), " E:\\A.TXT");
  EXPECT_EQ(directoryCache().rescans('C').attempts, 0);
  EXPECT_FALSE(fs::exists(onE("ZKD3.FIL")));
  EXPECT_TRUE(output().empty());
}

TEST_F(DirectorySearch, LetteredLinesOfBothPrograms) {
  struct Case {
    bool trax1;
    std::string name, path, line;
  };
  // klon starts the drive at column 16 and trax1 at column 14. The long name ends at 4 + 16 = 20,
  // past klon's column, so no blank is left between it and the drive.
  const std::vector<Case> cases = {
      {false, "DBFILE", "\\DATA\\DBFILE", "A-> DBFILE      C:\\DATA\\DBFILE"},
      {true, "DBFILE", "\\DATA\\DBFILE", "A-> DBFILE    C:\\DATA\\DBFILE"},
      // A long Linux name pushes the drive to the right.
      {false, "database backups", "\\database backups", "A-> database backupsC:\\database backups"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    typeKeys("");
    resetDirectorySearch();
    directorySearch().trax1 = c.trax1;
    // The first argument picks the kind of line: 2 a directory, 1 the rescan offer, 0 the way out.
    // The letter comes from a running count, which is why the state is reset for each case and
    // nextLine ends at 3 after A, B and C.
    addMenuLine(2, "C:", c.name, c.path);
    addMenuLine(1, "C:");
    addMenuLine(0, "C:");
    EXPECT_EQ(output(), (Lines{bar(0x2F, c.line), bar(0x2F, "B-> Rescan directory structure"),
                               bar(0x2F, "C-> I changed my mind-return me to DOS")}));
    EXPECT_EQ(directorySearch().nextLine, 3);
  }
}

TEST_F(DirectorySearch, ImplicitDirectoryLine) {
  struct Case {
    bool trax1;
    std::string path, after, line;
  };
  // The name shown is the last part of the path, and the root has none, so its 12 cells stay
  // blank. A closing backslash is taken off the path except when it is the whole path.
  const std::vector<Case> cases = {
      {false, "\\", "\\", "A->             C:\\"},
      {false, "\\DATA\\LETTERS\\", "\\DATA\\LETTERS", "A-> LETTERS     C:\\DATA\\LETTERS"},
      {true, "\\DATA\\LETTERS\\", "\\DATA\\LETTERS", "A-> LETTERS   C:\\DATA\\LETTERS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    typeKeys("");
    directorySearch().trax1 = c.trax1;
    // A copy, since showImplicitDirectory changes the string it is given and the case table is
    // const.
    std::string path = c.path;
    showImplicitDirectory("C:", path, 2);
    EXPECT_EQ(path, c.after);
    EXPECT_EQ(output(), (Lines{bar(0x2F, c.line)}));
  }
}

// ---- The menu.

class PickMenu : public DirectorySearch {
 protected:
  // Three of the five records match DB*; OTHER and WORK are there to be passed over without using
  // up a letter. The directories exist on disk too, because a picked one is checked before it is
  // accepted.
  void SetUp() override {
    DirectorySearch::SetUp();
    makeDirs({"DB1", "DB2", "WORK/DB3", "OTHER"});
    writeCache({{"DB1", "\\DB1"},
                {"DB2", "\\DB2"},
                {"OTHER", "\\OTHER"},
                {"WORK", "\\WORK"},
                {"DB3", "\\WORK\\DB3"}});
  }
  // Matches take letters in the order of the cache file, then come the rescan and abort lines.
  // This holds as long as the cache is the one from SetUp and no rescan has completed.
  static Lines menu() {
    return {menuLine('A', "DB1", "C:\\DB1"), menuLine('B', "DB2", "C:\\DB2"),
            menuLine('C', "DB3", "C:\\WORK\\DB3"), bar(0x2F, "D-> Rescan directory structure"),
            bar(0x2F, "E-> I changed my mind-return me to DOS")};
  }
};

TEST_F(PickMenu, PickByLetter) {
  // Typed in lower case, echoed and looked up as C.
  typeKeys("c");
  EXPECT_EQ(findDirectory("C:", "DB*", "*.*"), kSearchDecided);
  EXPECT_EQ(chosenDirectory(), "\\WORK\\DB3");
  EXPECT_EQ(command(), " C:\\WORK\\DB3\\*.*");
  Lines expected = menu();
  expected.push_back(promptRow('C', false));
  EXPECT_EQ(output(), expected);
  EXPECT_EQ(bells(), 0);
}

TEST_F(PickMenu, InvalidKeysAskAgain) {
  struct Case {
    const char* what;
    std::string keys;
    char echo;  // what the bad key shows
  };
  // Extended keys send a zero and then a scan code, and some of those codes equal letters: F7 is
  // 41h, 'A', and F10 is 44h, 'D', both lines of this menu. They must be refused like any other
  // bad key and show a blank as echo. F is the first letter past the menu's E.
  const std::vector<Case> cases = {
      {"digit", "1", '1'},
      {"past the last line", "f", 'F'},
      {"F7 (scan code A)", "\x1b[18~", ' '},
      {"F8", "\x1b[19~", ' '},
      {"F9", "\x1b[20~", ' '},
      {"F10", "\x1b[21~", ' '},
      {"Home", "\x1b[H", ' '},
      {"Up", "\x1b[A", ' '},
      {"Down", "\x1b[B", ' '},
      {"Left", "\x1b[D", ' '},
      {"Right", "\x1b[C", ' '},
      {"PgUp", "\x1b[5~", ' '},
      {"PgDn", "\x1b[6~", ' '},
      {"Ins", "\x1b[2~", ' '},
      {"Del", "\x1b[3~", ' '},
      {"End", "\x1b[F", ' '},
      {"Enter", "\r", ' '},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    freshRun();
    // The valid letter after the bad key shows that the menu is still waiting and that one bad key
    // uses up one prompt only.
    typeKeys(c.keys + "b");
    EXPECT_EQ(findDirectory("C:", "DB*", "*.*"), kSearchDecided);
    // One error mark for the key, and then the letter is taken.
    EXPECT_EQ(chosenDirectory(), "\\DB2");
    Lines expected = menu();
    // The row with the error mark stays on the screen and a new prompt row follows it; the menu
    // itself is not drawn again.
    expected.push_back(promptRow(c.echo, true));
    expected.push_back(promptRow('B', false));
    EXPECT_EQ(output(), expected);
    EXPECT_EQ(bells(), 1);
  }
}

TEST_F(PickMenu, AbortLineAndEndOfInput) {
  // Picking the abort line and running out of input must end alike: the message, one bell and
  // kSearchFailed.
  for (const std::string keys : {"e", ""}) {
    SCOPED_TRACE(keys);
    freshRun();
    typeKeys(keys);
    EXPECT_EQ(findDirectory("C:", "DB*", "*.*"), kSearchFailed);
    Lines out = output();
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), centred(0x0E, "*****aborted*****"));
    EXPECT_EQ(bells(), 1);
    // The drive goes into the command before the directory is known, and an abort doesn't take it
    // out again.
    EXPECT_EQ(command(), " C:");
    EXPECT_FALSE(directoryCache().file.isOpen());
  }
  // trax1 aborts without the bell.
  freshRun();
  directorySearch().trax1 = true;
  typeKeys("");
  EXPECT_EQ(findDirectory("C:", "DB*", "*.*"), kSearchFailed);
  EXPECT_EQ(output().back(), centred(0x0E, "*****aborted*****"));
  EXPECT_EQ(bells(), 0);
}

TEST_F(PickMenu, AfterACompletedRescanThereIsNoRescanLine) {
  // A completed rescan removes the offer of another, so the abort line moves up from E to D.
  directoryCache().rescans('C').completed = 1;
  typeKeys("d");  // the abort line now
  EXPECT_EQ(findDirectory("C:", "DB*", "*.*"), kSearchFailed);
  const Lines out = output();
  ASSERT_GE(out.size(), 4u);
  EXPECT_EQ(out[3], bar(0x2F, "D-> I changed my mind-return me to DOS"));
  EXPECT_EQ(out.back(), centred(0x0E, "*****aborted*****"));
}

TEST_F(PickMenu, RescanLineShowsTheMenuAnew) {
  makeDirs({"DB4"});  // not in the cache yet
  // The d picks the rescan line of the old menu; the c is read by the new one, where it means DB4
  // and no longer DB3.
  typeKeys("dc");
  EXPECT_EQ(findDirectory("C:", "DB*", "*.*"), kSearchDecided);
  EXPECT_EQ(chosenDirectory(), "\\DB4");
  EXPECT_EQ(directoryCache().rescans('C').attempts, 1);
  EXPECT_EQ(directoryCache().rescans('C').completed, 1);
  // Six rows: four matches, the abort line and the prompt. What the rescan itself wrote comes
  // before them and is not checked here.
  const Lines out = output();
  // The new menu in the order of the walk, without the Rescan line.
  const Lines tail(out.end() - 6, out.end());
  EXPECT_EQ(tail,
            (Lines{menuLine('A', "DB1", "C:\\DB1"), menuLine('B', "DB2", "C:\\DB2"),
                   menuLine('C', "DB4", "C:\\DB4"), menuLine('D', "DB3", "C:\\WORK\\DB3"),
                   bar(0x2F, "E-> I changed my mind-return me to DOS"), promptRow('C', false)}));
}

// ---- How many matches.

TEST_F(DirectorySearch, TwentyTwoMatchesFillTheLetters) {
  Records records;
  for (int i = 1; i <= 22; ++i) {
    // Gives D101 to D122. The directories are made as well, since the picked one must exist.
    const std::string name = std::to_string(100 + i).insert(0, 1, 'D');
    fs::create_directories(onC(name));
    records.push_back({name, "\\" + name});
  }
  writeCache(records);
  typeKeys("v");
  EXPECT_EQ(findDirectory("C:", "D*", "*.*"), kSearchDecided);
  EXPECT_EQ(chosenDirectory(), "\\D122");
  const Lines out = output();
  // 22 matches, two fixed lines and the prompt: 25 rows, with the letters running to X.
  ASSERT_EQ(out.size(), 25u);
  EXPECT_EQ(out[0], menuLine('A', "D101", "C:\\D101"));
  EXPECT_EQ(out[21], menuLine('V', "D122", "C:\\D122"));
  EXPECT_EQ(out[22], bar(0x2F, "W-> Rescan directory structure"));
  EXPECT_EQ(out[23], bar(0x2F, "X-> I changed my mind-return me to DOS"));
}

TEST_F(DirectorySearch, TheTwentyThirdMatchIsTooMany) {
  Records records;
  for (int i = 1; i <= 30; ++i)
    records.push_back({"DB" + std::to_string(i), "\\DB" + std::to_string(i)});
  writeCache(records);
  // Marks the slots so that unused ones can be told from written ones. Matches are stored from
  // index 1, so DB22 lands in slot 22 and slot 0 keeps its mark.
  directorySearch().slots.fill("untouched");
  typeKeys("a");
  EXPECT_EQ(findDirectory("C:", "DB*", "*.*"), kSearchFailed);
  const Lines out = output();
  // The 22 lines are already on the screen when the 23rd match turns up; the message follows them
  // in place of a prompt, and the typed a picks nothing. No directories are needed, as the search
  // fails before it checks one.
  ASSERT_EQ(out.size(), 23u);
  EXPECT_EQ(out[21], menuLine('V', "DB22", "C:\\DB22"));
  EXPECT_EQ(out[22], centred(0xCF, "Too many subdirectories have a match!  Type in more letters."));
  EXPECT_EQ(bells(), 1);
  EXPECT_EQ(directorySearch().slots[22], "\\DB22");
  EXPECT_EQ(directorySearch().slots[0], "untouched");
  EXPECT_EQ(directoryCache().rescans('C').attempts, 0);
}

// ---- Misses and rescans.

TEST_F(DirectorySearch, WithoutACacheFileTheFirstSearchRescans) {
  // LOST exists on the disk, but below a directory whose name starts with a dot, which the rescan
  // leaves out. The second search therefore misses it.
  makeDirs({"DATA/LETTERS", ".hidden/LOST"});
  typeKeys("");
  EXPECT_EQ(findDirectory("C:", "LET*", "*.*"), kSearchDecided);
  EXPECT_EQ(chosenDirectory(), "\\DATA\\LETTERS");
  EXPECT_EQ(directoryCache().rescans('C').attempts, 1);
  EXPECT_NE(cacheText().find("LETTERS\r\n\\DATA\\LETTERS\r\n"), std::string::npos);
  // Still no match after that one rescan: the not-found message, no second rescan.
  command().clear();
  typeKeys("");
  EXPECT_EQ(findDirectory("C:", "LOST*", "*.*"), kSearchFailed);
  EXPECT_EQ(directoryCache().rescans('C').attempts, 1);
  const Lines out = output();
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(), "{5F}cannot find matching directory");
  EXPECT_EQ(bells(), 1);
}

TEST_F(DirectorySearch, NotFoundInTrax1) {
  directorySearch().trax1 = true;
  // Uses up the automatic rescan, so the miss leads straight to trax1's message.
  directoryCache().rescans('C').attempts = 1;  // a rescan was asked for already
  writeCache({{"DATA", "\\DATA"}});
  typeKeys("");
  EXPECT_EQ(findDirectory("C:", "XY*", "*.*"), kSearchFailed);
  EXPECT_EQ(output().back(), centred(0xCF, "Cannot find matching directory!"));
  EXPECT_EQ(bells(), 1);
}

TEST_F(DirectorySearch, ASingleMatchThatIsGoneCountsAsAMiss) {
  makeDirs({"DATA"});
  // The record matches but its directory was never made. The rescan drops it from the file, and
  // the repeated search finds nothing.
  writeCache({{"DATA", "\\DATA"}, {"DBGONE", "\\DBGONE"}});
  typeKeys("");
  EXPECT_EQ(findDirectory("C:", "DB*", "*.*"), kSearchFailed);
  EXPECT_EQ(directoryCache().rescans('C').attempts, 1);  // rescanned
  EXPECT_EQ(cacheText(), "DATA\r\n\\DATA\r\n");
  EXPECT_EQ(output().back(), "{5F}cannot find matching directory");
}

TEST_F(DirectorySearch, APickedDirectoryThatIsGone) {
  makeDirs({"DB1"});
  struct Case {
    bool trax1;
    SearchPhase phase;
    std::string name;
  };
  // A destination file in it is not reported as one that cannot be written.
  const std::vector<Case> cases = {{false, SearchPhase::From, "*.*"},
                                   {true, SearchPhase::From, "*.*"},
                                   {false, SearchPhase::To, "LETTER.TXT"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.trax1 << c.name);
    freshRun();
    directorySearch().trax1 = c.trax1;
    directorySearch().phase = c.phase;
    // Written again for each case, because the rescan of the case before it has removed DB2 from
    // the file.
    writeCache({{"DB1", "\\DB1"}, {"DB2", "\\DB2"}});
    typeKeys("b");
    EXPECT_EQ(findDirectory("C:", "DB*", c.name), kSearchFailed);
    EXPECT_EQ(directoryCache().rescans('C').completed, 1);  // the drive was rescanned
    EXPECT_EQ(cacheText(), "DB1\r\n\\DB1\r\n");
    const Lines out = output();
    ASSERT_GE(out.size(), 2u);
    // The message shows the typed pattern without its star, not the picked path \DB2.
    const std::string message = "*****directory C:\\DB does not exist!*****";
    EXPECT_EQ(out[out.size() - 2], c.trax1 ? "{0E}" + message : "{CF}" + message);
    EXPECT_EQ(out.back(), centred(0x0E, "*****aborted*****"));
  }
}

TEST_F(DirectorySearch, TheFirstSearchOfEveryDriveRescansIt) {
  // trax1 moves from a fresh C: to a fresh E: and resets no counters between the two.
  directorySearch().trax1 = true;
  makeDirs({"LETTERS"});
  fs::create_directories(onE("ARCHIVE/2024"));
  // Neither drive has a cache file yet. The counters are kept per drive, so the rescan of C:
  // doesn't use up the one E: needs.
  typeKeys("");
  EXPECT_EQ(findDirectory("C:", "LET*", "*.TXT"), kSearchDecided);
  typeKeys("");
  EXPECT_EQ(findDirectory("E:", "ARC*", ""), kSearchDecided);
  EXPECT_EQ(chosenDirectory(), "\\ARCHIVE");
  // Both searches append to the same command. The empty file name of the second leaves its path
  // without a closing backslash.
  EXPECT_EQ(command(), " C:\\LETTERS\\*.TXT E:\\ARCHIVE");
  EXPECT_EQ(readFile(onE("ZKD3.FIL")), "ARCHIVE\r\n\\ARCHIVE\r\n2024\r\n\\ARCHIVE\\2024\r\n");
  EXPECT_EQ(directoryCache().rescans('C').attempts, 1);
  EXPECT_EQ(directoryCache().rescans('E').attempts, 1);
}

TEST_F(DirectorySearch, AFileOutOfStepIsRescannedNotFollowed) {
  // The name line of BUDGET was lost: read in pairs, "\BUDGET" would be a name and "OLD"
  // the path of a match for "OL", leading to the wrong directory.
  makeDirs({"BUDGET", "WORK/OLD"});
  std::ofstream(onC("ZKD3.FIL"), std::ios::binary) << "\\BUDGET\r\nOLD\r\n\\WORK\\OLD\r\n";
  typeKeys("");
  EXPECT_EQ(findDirectory("C:", "OL*", "*.*"), kSearchDecided);
  EXPECT_EQ(chosenDirectory(), "\\WORK\\OLD");
  EXPECT_EQ(directoryCache().rescans('C').attempts, 1);
  EXPECT_EQ(cacheText(), "BUDGET\r\n\\BUDGET\r\nWORK\r\n\\WORK\r\nOLD\r\n\\WORK\\OLD\r\n");

  // Out of step again when the counters allow no more rescans: not found.
  freshRun();
  // With two attempts on the counter the search may not rescan, and a file out of step must then
  // give no match at all rather than a wrong one.
  directoryCache().rescans('C').attempts = 2;
  std::ofstream(onC("ZKD3.FIL"), std::ios::binary) << "\\BUDGET\r\nOLD\r\n\\WORK\\OLD\r\n";
  typeKeys("");
  EXPECT_EQ(findDirectory("C:", "OL*", "*.*"), kSearchFailed);
  EXPECT_EQ(output().back(), "{5F}cannot find matching directory");
}

TEST_F(DirectorySearch, ARescanThatCannotWriteTheRootIsSearchedWhereItWent) {
  makeDirs({"DATA/LETTERS"});
  // Each write below the root of C: fails as on a full disk. The rescan has to put its list
  // elsewhere, the search has to read it from there, and no partial file may remain in the root.
  host::Fault full;
  full.op = host::FaultOp::Write;
  full.pathContains = drive('C').string() + "/";
  full.error = ENOSPC;
  full.times = -1;
  faults().inject(full);
  typeKeys("");
  EXPECT_EQ(findDirectory("C:", "LET*", "*.*"), kSearchDecided);
  EXPECT_EQ(chosenDirectory(), "\\DATA\\LETTERS");
  EXPECT_FALSE(fs::exists(onC("ZKD3.FIL")));
  EXPECT_FALSE(cacheLocation('C').inRoot);
  faults().clear();
}

// A directory of the drive replaced by a link to one outside it, after the rescan.
class LinkOutOfTheDrive : public DirectorySearch {
 protected:
  void SetUp() override {
    DirectorySearch::SetUp();
    makeDirs({"DB1"});
    // Next to the directory of C:, not below it, so it can be reached from the drive only through
    // the link DATA/OUT.
    outside_ = drive('C').parent_path() / "outside";
    fs::create_directories(outside_ / "DB2");
    std::ofstream(outside_ / "DB2" / "LETTER.TXT") << "not the drive's";
    fs::create_directories(onC("DATA"));
    fs::create_directory_symlink(outside_, onC("DATA/OUT"));
  }
  fs::path outside_;
};

TEST_F(LinkOutOfTheDrive, ASingleMatchThroughALinkIsMissing) {
  // The path does lead to an existing directory if the link is followed, so a plain test for
  // existence would accept it. The search counts it as missing, and the rescan doesn't list it
  // either.
  writeCache({{"DATA", "\\DATA"}, {"DB2", "\\DATA\\OUT\\DB2"}});
  typeKeys("");
  EXPECT_EQ(findDirectory("C:", "DB2*", "*.*"), kSearchFailed);
  EXPECT_EQ(directoryCache().rescans('C').attempts, 1);  // rescanned, as for a vanished one
  EXPECT_EQ(output().back(), "{5F}cannot find matching directory");
}

TEST_F(LinkOutOfTheDrive, APickThroughALinkTouchesNothingThere) {
  struct Case {
    SearchPhase phase;
    std::string name;
    int result;
  };
  const std::vector<Case> cases = {
      // No probe file made there; the rescan that follows leaves DB1 the one match.
      {SearchPhase::To, "*.*", kSearchDecided},
      {SearchPhase::From, "LETTER.TXT", kSearchFileMissing},  // not opened there
      {SearchPhase::To, "LETTER.TXT", kSearchFailed},         // not tested for writing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshRun();
    directorySearch().phase = c.phase;
    // DB1 is a real directory and makes the search show a menu; the b then picks the path through
    // the link.
    writeCache({{"DB1", "\\DB1"}, {"DB2", "\\DATA\\OUT\\DB2"}});
    typeKeys("b");
    EXPECT_EQ(findDirectory("C:", "DB*", c.name), c.result);
    std::vector<std::string> there;
    for (const auto& e : fs::directory_iterator(outside_ / "DB2"))
      there.push_back(e.path().filename());
    // The listing shows that no file was made or removed behind the link, and the next check that
    // the one there was not rewritten.
    EXPECT_EQ(there, (std::vector<std::string>{"LETTER.TXT"}));
    EXPECT_EQ(readFile(outside_ / "DB2" / "LETTER.TXT"), "not the drive's");
  }
}

// ---- Checks after a pick.

TEST_F(PickMenu, TheWriteProbeLeavesOtherFilesAlone) {
  // Has the name the write probe uses itself. The probe must neither overwrite nor delete it, so
  // both the listing and the content are compared.
  std::ofstream(onC("DB2/~qp439~o")) << "keep";
  const Lines before = entriesOf("DB2");
  directorySearch().phase = SearchPhase::To;
  typeKeys("b");
  EXPECT_EQ(findDirectory("C:", "DB*", "*.BAK"), kSearchDecided);
  EXPECT_EQ(entriesOf("DB2"), before);
  std::ifstream in(onC("DB2/~qp439~o"));
  std::string kept;
  in >> kept;
  EXPECT_EQ(kept, "keep");
}

TEST_F(PickMenu, ADestinationWithoutNewFilesIsAMiss) {
  // Fails each creation of the probe file, while the cache file can still be written by the
  // rescan.
  faults().inject({host::FaultOp::Create, "~qp439~o", EACCES, -1});
  directorySearch().phase = SearchPhase::To;
  // The probe fails: rescan, the menu anew, the probe fails again: not found.
  typeKeys("aa");
  EXPECT_EQ(findDirectory("C:", "DB*", "*.*"), kSearchFailed);
  EXPECT_EQ(directoryCache().rescans('C').attempts, 1);
  // The rescan did run, but the miss after it sets the completed count back to 0.
  EXPECT_EQ(directoryCache().rescans('C').completed, 0);
  EXPECT_EQ(output().back(), "{5F}cannot find matching directory");

  // A source directory is only read: no probe.
  freshRun();
  // The fault is still in place, so success here proves that no probe file is tried for a source.
  directorySearch().phase = SearchPhase::From;
  typeKeys("a");
  EXPECT_EQ(findDirectory("C:", "DB*", "*.*"), kSearchDecided);
  EXPECT_EQ(chosenDirectory(), "\\DB1");
}

TEST_F(PickMenu, TheSourceFileTest) {
  std::ofstream(onC("DB1/LETTER.TXT")) << "x";
  struct Case {
    bool trax1;
    int attempts;
    std::string keys;
    int result;
  };
  const std::vector<Case> cases = {
      {false, 0, "a", kSearchDecided},      // the file is there
      {false, 0, "b", kSearchFileMissing},  // it is not
      {true, 0, "b", kSearchFileMissing},
      {false, 1, "b", kSearchDecided},  // klon passes it over after a rescan
      {true, 1, "b", kSearchFileMissing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.trax1 << c.attempts << c.keys);
    freshRun();
    directoryCache().rescans('C').attempts = static_cast<std::uint8_t>(c.attempts);
    // Starts at 1 so that the check below can see it fall to 0. That happens on each miss of the
    // file, even where klon goes on and returns kSearchDecided.
    directoryCache().rescans('C').completed = 1;
    directorySearch().trax1 = c.trax1;
    typeKeys(c.keys);
    EXPECT_EQ(findDirectory("C:", "DB*", "LETTER.TXT"), c.result);
    if (c.keys == "b") {
      EXPECT_EQ(directoryCache().rescans('C').completed, 0);
    }
  }
}

TEST_F(PickMenu, TheDestinationFileTest) {
  std::ofstream(onC("DB1/KEEP.TXT")) << "old";
  std::ofstream(onC("DB1/LOCKED.TXT")) << "old";
  fs::permissions(onC("DB1/LOCKED.TXT"), fs::perms::owner_write, fs::perm_options::remove);
  struct Case {
    std::string name;
    int attempts;
    int result;
  };
  const std::vector<Case> cases = {
      {"KEEP.TXT", 0, kSearchDecided},        // opened and closed, not changed
      {"NEW.TXT", 0, kSearchDecided},         // made and removed again
      {"LOCKED.TXT", 0, kSearchFileMissing},  // read-only: the caller says so
      {"LOCKED.TXT", 1, kSearchDecided},      // passed over after a rescan
  };
  // Taken before the loop: opening KEEP.TXT for the test must not change its time.
  const auto stamp = fs::last_write_time(onC("DB1/KEEP.TXT"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshRun();
    directoryCache().rescans('C').attempts = static_cast<std::uint8_t>(c.attempts);
    directorySearch().phase = SearchPhase::To;
    typeKeys("a");
    EXPECT_EQ(findDirectory("C:", "DB*", c.name), c.result);
    EXPECT_EQ(output().back(), promptRow('A', false));  // no message of the search's own
  }
  EXPECT_EQ(entriesOf("DB1"), (Lines{"KEEP.TXT", "LOCKED.TXT"}));
  EXPECT_EQ(fs::last_write_time(onC("DB1/KEEP.TXT")), stamp);

  // A directory where files cannot be made fails the test too; trax1 has no such test.
  faults().inject({host::FaultOp::Create, "NEW.TXT", EACCES, -1});
  for (const bool trax1 : {false, true}) {
    freshRun();
    directorySearch().trax1 = trax1;
    directorySearch().phase = SearchPhase::To;
    typeKeys("a");
    EXPECT_EQ(findDirectory("C:", "DB*", "NEW.TXT"), trax1 ? kSearchDecided : kSearchFileMissing);
  }
}

// ---- The start directory's record.

TEST_F(DirectorySearch, TheStartDirectoryIsRecordedOnce) {
  makeDirs({"WORK/DB1"});
  writeCache({{"DB1", "\\WORK\\DB1"}});
  directoryCache().startDirectory = "\\WORK";
  // Lets the search add the start directory, which freshRun otherwise prevents.
  directoryCache().listed = false;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    // The second run clears the flag by hand instead of calling freshRun, which would move the
    // start directory back to the root. The search now has to notice that \WORK is in the file
    // already.
    if (run == 1) {
      directoryCache().listed = false;
      resetDirectorySearch();
    }
    typeKeys("");
    EXPECT_EQ(findDirectory("C:", "DB*", "*.*"), kSearchDecided);
    EXPECT_TRUE(directoryCache().listed);
    // The new record goes at the end, after the existing ones, with the last part of the path as
    // its name.
    EXPECT_EQ(cacheText(), "DB1\r\n\\WORK\\DB1\r\nWORK\r\n\\WORK\r\n");
  }
}

}  // namespace
