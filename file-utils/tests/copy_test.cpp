#include "file-utils/copy.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "file-utils/tests/fixture.h"
#include "host/dos/dos.h"
#include "host/dos/testing/fault_calls.h"
#include "host/signals/signals.h"

using namespace fileutils;
using namespace fileutils::tests;

namespace fs = std::filesystem;

namespace {

std::string randomBytes(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(gen() & 0xFF);
  return s;
}

std::set<std::string> namesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

void setTime(const fs::path& p, std::int64_t seconds, long nanos) {
  const struct timespec t[2] = {{static_cast<time_t>(seconds), nanos},
                                {static_cast<time_t>(seconds), nanos}};
  ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), t, 0), 0);
}

struct timespec mtimeOf(const fs::path& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  return st.st_mtim;
}

// Drives C: and D: over two fresh directories, and E: over C:'s directory again; a copy run
// of either program on a headless console.
class FileCopy : public DriveTest {
 protected:
  void SetUp() override {
    DriveTest::SetUp();
    mapDrives("CD");
    mapDrive('E', c());
    startDos(c());
    useProgram(CopyProgram::Klon);
    top_ = videoState().cursorRow;
  }

  // The program's copy colours as it sets them up, for a colour or the monochrome screen.
  void useProgram(CopyProgram program, bool monochrome = false) {
    run_ = CopyRun{};
    run_.program = program;
    run_.colours = program == CopyProgram::Klon ? klonCopyColours(0x07, monochrome)
                                                : trax1CopyColours(0x07, monochrome);
    ASSERT_EQ(allocateCopyBuffer(run_), 0);
  }
  // A fresh console whose keyboard gives keys, then ends.
  void typeKeys(const std::string& keys) {
    startConsole(keys);
    top_ = videoState().cursorRow;
  }
  // Screen rows counted from the one the output began on.
  std::string line(int k) { return row(top_ + k); }

  fs::path c() const { return drive('C'); }
  fs::path d() const { return drive('D'); }
  CopyRun& run() { return run_; }

  // The screen as text, attributes left out, trailing blank rows dropped.
  std::string screenText() {
    std::string all;
    for (int r = 0; r < 25; ++r) all += withoutColourMarks(row(r)) + "\n";
    while (all.size() >= 2 && all.back() == '\n' && all[all.size() - 2] == '\n') all.pop_back();
    return all;
  }
  int countOf(const std::string& text) {
    const std::string s = screenText();
    int n = 0;
    for (std::size_t at = s.find(text); at != std::string::npos; at = s.find(text, at + 1)) ++n;
    return n;
  }

 private:
  CopyRun run_;
  int top_ = 0;
};

// ---- The copy itself.

TEST_F(FileCopy, CopiesEverySizeByteForByteWithItsDateAndTime) {
  const std::size_t sizes[] = {0, 1, 32767, 32768, 3 * 32767 + 5};
  for (const std::size_t size : sizes) {
    SCOPED_TRACE(size);
    const std::string data = randomBytes(size, static_cast<unsigned>(size));
    writeFile(c() / "DATA.BIN", data);
    setTime(c() / "DATA.BIN", 1600000000, 123456789);
    // In the kernel, and through the run's buffer where the kernel cannot copy.
    for (const bool inKernel : {true, false}) {
      SCOPED_TRACE(inKernel ? "in the kernel" : "read and write");
      faults().clear();
      if (!inKernel) faults().inject({host::FaultOp::CopyRange, "", EXDEV, -1});
      for (const CopyProgram program : {CopyProgram::Klon, CopyProgram::Trax1}) {
        useProgram(program);
        fs::remove(d() / "DATA.BIN");
        std::uint64_t copied = 99;
        const int result =
            program == CopyProgram::Klon
                ? copyOneFile(run(), "C:\\DATA.BIN", "D:\\DATA.BIN", "DATA.BIN", "D:\\", &copied)
                : copyFileData(run(), "C:\\DATA.BIN", "D:\\DATA.BIN", &copied);
        ASSERT_EQ(result, kCopyDone);
        EXPECT_EQ(copied, size);
        EXPECT_EQ(readFile(d() / "DATA.BIN"), data);
        EXPECT_EQ(mtimeOf(d() / "DATA.BIN").tv_sec, 1600000000);
        EXPECT_EQ(mtimeOf(d() / "DATA.BIN").tv_nsec, 123456789);
        EXPECT_EQ(namesIn(d()), std::set<std::string>{"DATA.BIN"});  // no temporary file left
      }
    }
  }
}

// A copy to a new name is not flushed to the disk (a failing flush does not touch it); a
// replace is, and so is a move's new file before its source goes.
TEST_F(FileCopy, OnlyReplacesAndMovesAreFlushed) {
  useProgram(CopyProgram::Trax1);
  writeFile(c() / "A.TXT", "data");
  faults().inject({host::FaultOp::Fsync, "", EIO, -1});
  EXPECT_EQ(copyFileData(run(), "C:\\A.TXT", "D:\\NEW1.TXT"), kCopyDone);
  useProgram(CopyProgram::Klon);
  EXPECT_EQ(copyOneFile(run(), "C:\\A.TXT", "D:\\NEW2.TXT", "A.TXT", "D:\\"), kCopyDone);
  EXPECT_EQ(readFile(d() / "NEW1.TXT"), "data");
  EXPECT_EQ(readFile(d() / "NEW2.TXT"), "data");

  run().all = true;
  EXPECT_EQ(copyOneFile(run(), "C:\\A.TXT", "D:\\NEW2.TXT", "A.TXT", "D:\\"), kCopyDiskFull);
  useProgram(CopyProgram::Trax1);
  EXPECT_EQ(copyFileData(run(), "C:\\A.TXT", "D:\\NEW1.TXT"), kCopyDiskFull);
  EXPECT_EQ(moveAcrossDrives(run(), "C:\\A.TXT", "D:\\MOVED.TXT"), kCopyDiskFull);
  faults().clear();
  EXPECT_EQ(readFile(c() / "A.TXT"), "data");
  EXPECT_EQ(namesIn(d()), (std::set<std::string>{"NEW1.TXT", "NEW2.TXT"}));
  EXPECT_EQ(run().filesCopied, 0u);
}

TEST_F(FileCopy, ReplacingWithoutAQuestionForTrax1KeepsThePermissions) {
  useProgram(CopyProgram::Trax1);
  writeFile(c() / "A.TXT", "new contents");
  writeFile(d() / "A.TXT", "old");
  const fs::perms kept = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(d() / "A.TXT", kept);
  ASSERT_EQ(copyFileData(run(), "C:\\A.TXT", "D:\\A.TXT"), kCopyDone);
  EXPECT_EQ(readFile(d() / "A.TXT"), "new contents");
  EXPECT_EQ(fs::status(d() / "A.TXT").permissions() & fs::perms::all, kept);
  EXPECT_EQ(screenText().find("Duplicate"), std::string::npos);
}

// ---- The overwrite question.

struct AnswerCase {
  const char* keys;
  int result;
  const char* old;  // what D:\A.TXT holds afterwards
  bool all;
  int errorMarks;
  bool aborted;
};

// The keys as typed and the result: "X Enter N Enter gives 3", "no keys gives 2".
void PrintTo(const AnswerCase& k, std::ostream* out) {
  if (*k.keys == '\0') *out << "no keys";
  for (const char* c = k.keys; *c != '\0'; ++c) {
    if (c != k.keys) *out << ' ';
    if (*c == '\r')
      *out << "Enter";
    else
      *out << *c;
  }
  *out << " gives " << k.result;
}

class OverwriteQuestion : public FileCopy, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(OverwriteQuestion, AnswersDecideAndTheTextsAreExact) {
  const AnswerCase& k = GetParam();
  typeKeys(k.keys);
  writeFile(c() / "A.TXT", "NEW");
  writeFile(d() / "A.TXT", "OLD");
  EXPECT_EQ(copyOneFile(run(), "C:\\A.TXT", "D:\\A.TXT", "A.TXT", "D:\\"), k.result);
  EXPECT_EQ(readFile(d() / "A.TXT"), k.old);
  EXPECT_EQ(run().all, k.all);
  EXPECT_EQ(namesIn(d()), std::set<std::string>{"A.TXT"});
  EXPECT_EQ(countOf("Duplicate file A.TXT in directory D:\\"), 1);
  EXPECT_EQ(countOf("Overwrite ?(Y/N/A for all/C to cancel)"), 1 + k.errorMarks);
  EXPECT_EQ(countOf("*****error*****"), k.errorMarks);
  EXPECT_EQ(countOf("*****aborted*****"), k.aborted ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, OverwriteQuestion,
                         ::testing::Values(AnswerCase{"Y\r", kCopyDone, "NEW", false, 0, false},
                                           AnswerCase{"y\r", kCopyDone, "NEW", false, 0, false},
                                           AnswerCase{"N\r", kCopySkip, "OLD", false, 0, false},
                                           AnswerCase{"A\r", kCopyDone, "NEW", true, 0, false},
                                           AnswerCase{"c\r", kCopyCancel, "OLD", false, 0, true},
                                           AnswerCase{"X\rN\r", kCopySkip, "OLD", false, 1, false},
                                           AnswerCase{"\rQ\rY\r", kCopyDone, "NEW", false, 2,
                                                      false},
                                           AnswerCase{"", kCopyCancel, "OLD", false, 0, true},
                                           AnswerCase{"X\r", kCopyCancel, "OLD", false, 1, true}),
                         PrintedName());

TEST_F(FileCopy, TheQuestionLinesInTheirPlacesAndColours) {
  typeKeys("Y\r");
  writeFile(c() / "A.TXT", "NEW");
  writeFile(d() / "A.TXT", "OLD");
  ASSERT_EQ(copyOneFile(run(), "C:\\A.TXT", "D:\\A.TXT", "A.TXT", "D:\\"), kCopyDone);
  EXPECT_EQ(line(1), "{2F}Duplicate file A.TXT in directory D:\\" + std::string(80 - 37, ' '));
  EXPECT_EQ(line(2).substr(0, 42), "{0E}Overwrite ?(Y/N/A for all/C to cancel)");
  // The answer field in the second column after the question's end.
  EXPECT_EQ(line(2), "{0E}Overwrite ?(Y/N/A for all/C to cancel){07}  {9F}Y");
}

TEST_F(FileCopy, AfterAllNoFurtherQuestion) {
  typeKeys("A\r");
  writeFile(c() / "A.TXT", "NEW A");
  writeFile(c() / "B.TXT", "NEW B");
  writeFile(d() / "A.TXT", "OLD");
  writeFile(d() / "B.TXT", "OLD");
  ASSERT_EQ(copyOneFile(run(), "C:\\A.TXT", "D:\\A.TXT", "A.TXT", "D:\\"), kCopyDone);
  ASSERT_EQ(copyOneFile(run(), "C:\\B.TXT", "D:\\B.TXT", "B.TXT", "D:\\"), kCopyDone);
  EXPECT_EQ(readFile(d() / "B.TXT"), "NEW B");
  EXPECT_EQ(countOf("Overwrite ?"), 1);
}

TEST_F(FileCopy, TheTrax1QuestionInItsColours) {
  useProgram(CopyProgram::Trax1);
  typeKeys("Z\rN\r");
  EXPECT_EQ(askOverwrite(run(), "A.TXT", "D:\\DB\\"), OverwriteAnswer::No);
  EXPECT_EQ(line(1), "{4E}Duplicate file {4B}A.TXT{4E} in directory D:\\DB\\");
  EXPECT_EQ(line(2).substr(0, 42), "{1F}Overwrite ?(Y/N/A for all/C to cancel)");
  EXPECT_EQ(line(3).substr(0, 19), "{CF}*****error*****");
}

// The questions in the colours each program shows them in, on colour and monochrome screens.
TEST_F(FileCopy, TheQuestionInEachProgramsColumns) {
  struct Case {
    const char* what;
    CopyProgram program;
    bool monochrome;
    const char* duplicateLine;
    const char* question;
    const char* errorMark;
  };
  const Case cases[] = {
      {"klon colour", CopyProgram::Klon, false, "{2F}Duplicate file A.TXT in directory D:\\DB\\",
       "{0E}Overwrite", "{5F}*****error"},
      {"klon monochrome", CopyProgram::Klon, true, "{07}Duplicate file A.TXT in directory D:\\DB\\",
       "{0E}Overwrite", "{07}*****error"},
      {"trax1 colour", CopyProgram::Trax1, false,
       "{4E}Duplicate file {4B}A.TXT{4E} in directory D:\\DB\\", "{1F}Overwrite", "{CF}*****error"},
      {"trax1 monochrome", CopyProgram::Trax1, true,
       "{07}Duplicate file A.TXT in directory D:\\DB\\", "{1F}Overwrite", "{07}*****error"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    useProgram(k.program, k.monochrome);
    typeKeys("Z\rN\r");
    EXPECT_EQ(askOverwrite(run(), "A.TXT", "D:\\DB\\"), OverwriteAnswer::No);
    EXPECT_EQ(line(1).rfind(k.duplicateLine, 0), 0u) << line(1);
    EXPECT_EQ(line(2).rfind(k.question, 0), 0u) << line(2);
    std::string mark;  // klon leaves a line between the answer and the mark, trax1 none
    for (int r = 3; r <= 4 && mark.empty(); ++r) {
      if (line(r).find("*****error") != std::string::npos) mark = line(r);
    }
    EXPECT_EQ(mark.rfind(k.errorMark, 0), 0u) << mark;
  }
}

// The rest of each program's columns: result lines, totals, and trax1's delete warning.
TEST(CopyColourTable, EachProgramsColumns) {
  struct Case {
    const char* what;
    CopyColours colours;
    std::uint8_t name, path, label, count, files, totalLabel, warning;
  };
  const Case cases[] = {
      {"klon colour", klonCopyColours(0x1E, false), 0x2F, 0x0E, 0x0A, 0x0B, 0x0E, 0x0B, 0x4F},
      {"klon monochrome", klonCopyColours(0x1E, true), 0x2F, 0x0E, 0x07, 0x07, 0x70, 0x07, 0x4F},
      {"trax1 colour", trax1CopyColours(0x1E, false), 0x4B, 0x0E, 0x0A, 0x0B, 0x0B, 0x0A, 0x4F},
      {"trax1 monochrome", trax1CopyColours(0x1E, true), 0x07, 0x0E, 0x07, 0x0B, 0x0B, 0x07, 0x07},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_EQ(k.colours.user, 0x1E);  // the progress line keeps the user's colour
    EXPECT_EQ(k.colours.name, k.name);
    EXPECT_EQ(k.colours.path, k.path);
    EXPECT_EQ(k.colours.label, k.label);
    EXPECT_EQ(k.colours.count, k.count);
    EXPECT_EQ(k.colours.files, k.files);
    EXPECT_EQ(k.colours.totalLabel, k.totalLabel);
    EXPECT_EQ(k.colours.warning, k.warning);
  }
}

TEST_F(FileCopy, AReadOnlyDestinationIsPassedOverWithCannotCopy) {
  typeKeys("Y\r");
  writeFile(c() / "A.TXT", "NEW");
  writeFile(d() / "A.TXT", "OLD");
  fs::permissions(d() / "A.TXT", fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_EQ(copyOneFile(run(), "C:\\A.TXT", "D:\\A.TXT", "A.TXT", "D:\\"), kCopySkip);
  EXPECT_EQ(readFile(d() / "A.TXT"), "OLD");
  EXPECT_EQ(countOf("Cannot copy A.TXT"), 1);
  EXPECT_EQ(namesIn(d()), std::set<std::string>{"A.TXT"});
}

// ---- One file under two names.

TEST_F(FileCopy, OneFileUnderTwoNamesIsNeverTouchedNorAsked) {
  writeFile(c() / "A.TXT", "precious");
  fs::create_hard_link(c() / "A.TXT", c() / "LINK.TXT");
  struct Case {
    const char* source;
    const char* destination;
  };
  const Case cases[] = {
      {"C:\\A.TXT", "C:\\A.TXT"},     // the same name
      {"C:\\A.TXT", "C:\\a.txt"},     // a case variant
      {"C:\\A.TXT", "C:\\LINK.TXT"},  // a hard link
      {"C:\\A.TXT", "E:\\A.TXT"},     // two drives on one directory
      {"E:\\LINK.TXT", "C:\\a.TXT"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.source) + " -> " + k.destination);
    for (const CopyProgram program : {CopyProgram::Klon, CopyProgram::Trax1}) {
      useProgram(program);
      typeKeys("Y\r");
      EXPECT_EQ(isSameFile(k.source, k.destination), 1);
      EXPECT_EQ(copyOneFile(run(), k.source, k.destination, "A.TXT", "C:\\"), kCopySameFile);
      EXPECT_EQ(copyFileData(run(), k.source, k.destination), kCopySameFile);
      EXPECT_EQ(moveAcrossDrives(run(), k.source, k.destination), kCopySameFile);
      EXPECT_EQ(readFile(c() / "A.TXT"), "precious");
      EXPECT_EQ(namesIn(c()), (std::set<std::string>{"A.TXT", "LINK.TXT"}));
      EXPECT_EQ(countOf("Duplicate"), 0);
      EXPECT_EQ(countOf("Overwrite"), 0);
      EXPECT_EQ(run().filesCopied, 0u);
    }
  }
  EXPECT_EQ(isSameFile("C:\\A.TXT", "D:\\A.TXT"), 0);  // missing
  writeFile(d() / "A.TXT", "precious");
  EXPECT_EQ(isSameFile("C:\\A.TXT", "D:\\A.TXT"), 0);  // equal, but another file
}

// ---- Full disks and failures: the old destination stays whole, nothing partial is left.

struct FaultCase {
  const char* what;
  host::Fault fault;
  int result;
};

void PrintTo(const FaultCase& k, std::ostream* out) { *out << k.what; }

class FailedReplace : public FileCopy, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FailedReplace, LeavesTheOldDestinationAndNoTemporaryFile) {
  const FaultCase& k = GetParam();
  for (const CopyProgram program : {CopyProgram::Klon, CopyProgram::Trax1}) {
    SCOPED_TRACE(program == CopyProgram::Klon ? "klon" : "trax1");
    useProgram(program);
    typeKeys("");
    run().all = true;
    writeFile(c() / "BIG.DAT", randomBytes(100000, 7));
    writeFile(d() / "BIG.DAT", "the old destination");
    faults().clear();
    faults().inject(k.fault);
    const int result = program == CopyProgram::Klon
                           ? copyOneFile(run(), "C:\\BIG.DAT", "D:\\BIG.DAT", "BIG.DAT", "D:\\")
                           : copyFileData(run(), "C:\\BIG.DAT", "D:\\BIG.DAT");
    faults().clear();
    EXPECT_EQ(result, k.result);
    EXPECT_EQ(readFile(d() / "BIG.DAT"), "the old destination");
    EXPECT_EQ(namesIn(d()), std::set<std::string>{"BIG.DAT"});
    EXPECT_EQ(readFile(c() / "BIG.DAT").size(), 100000u);
    if (k.result == kCopyDiskFull) {
      EXPECT_EQ(countOf("D: disk is full.....aborting"), 1);
      EXPECT_EQ(copyFailureExitCode(program, result), -1);
    } else {
      EXPECT_EQ(copyFailureExitCode(program, result), program == CopyProgram::Klon ? 2 : 1);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailedReplace,
    ::testing::Values(
        FaultCase{
            "full after 40000 bytes", {host::FaultOp::Write, "", ENOSPC, -1, 40000}, kCopyDiskFull},
        FaultCase{"full at once", {host::FaultOp::Write, "", ENOSPC, -1, 0}, kCopyDiskFull},
        FaultCase{"quota", {host::FaultOp::Write, "", EDQUOT, -1, 32767}, kCopyDiskFull},
        FaultCase{"flush", {host::FaultOp::Fsync, "", EIO, 1, 0}, kCopyDiskFull},
        FaultCase{"rename", {host::FaultOp::Rename, "", ENOSPC, 1, 0}, kCopyDiskFull},
        FaultCase{"read", {host::FaultOp::Read, "BIG.DAT", EIO, 1, 0}, kCopyOpenFailed},
        FaultCase{"create", {host::FaultOp::Create, "", EACCES, 1, 0}, kCopyOpenFailed}),
    PrintedName());

TEST_F(FileCopy, AFileSizeLimitInAChildProcessIsADiskFull) {
  writeFile(c() / "BIG.DAT", randomBytes(200000, 3));
  writeFile(d() / "BIG.DAT", "the old destination");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit = {65536, 65536};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    run().all = true;
    ::_exit(copyOneFile(run(), "C:\\BIG.DAT", "D:\\BIG.DAT", "BIG.DAT", "D:\\"));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kCopyDiskFull);
  EXPECT_EQ(readFile(d() / "BIG.DAT"), "the old destination");
  EXPECT_EQ(namesIn(d()), std::set<std::string>{"BIG.DAT"});
}

TEST_F(FileCopy, AFileThatCannotBeOpenedOrCreatedGivesOneErrorLine) {
  EXPECT_EQ(copyFileData(run(), "C:\\NOPE.TXT", "D:\\NOPE.TXT"), kCopyOpenFailed);
  EXPECT_EQ(countOf("Unable to open file C:\\NOPE.TXT"), 1);
  EXPECT_EQ(line(1), "{CF}Unable to open file C:\\NOPE.TXT");
  EXPECT_EQ(line(2), "");
  EXPECT_FALSE(fs::exists(d() / "NOPE.TXT"));

  writeFile(c() / "A.TXT", "x");
  EXPECT_EQ(copyFileData(run(), "C:\\A.TXT", "D:\\NODIR\\A.TXT"), kCopyOpenFailed);
  EXPECT_EQ(countOf("Unable to create file D:\\NODIR\\A.TXT"), 1);
  EXPECT_EQ(copyFailureExitCode(CopyProgram::Klon, kCopyOpenFailed), 2);
  EXPECT_EQ(copyFailureExitCode(CopyProgram::Trax1, kCopyOpenFailed), 1);
  EXPECT_EQ(copyFailureExitCode(CopyProgram::Klon, kCopySkip), 0);
}

// ---- Interrupted copies.

// The child copies into D: and stops in the middle of its first write (a device error whose
// critical-error handler waits); the parent ends it with a signal. The new file is unnamed,
// so not even SIGKILL leaves it behind; where the file system has no unnamed files, it is a
// hidden file only its owner can read, which the caught signals remove.
TEST_F(FileCopy, ASignalDuringTheCopyRemovesTheTemporaryFileAndExits130) {
  for (const bool unnamed : {true, false}) {
    for (const int sig : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
      if (!unnamed && sig == SIGKILL) continue;  // nothing can remove a named file then
      SCOPED_TRACE(std::string(unnamed ? "unnamed " : "named ") + std::to_string(sig));
      writeFile(c() / "BIG.DAT", randomBytes(100000, 5));
      writeFile(d() / "BIG.DAT", "the old destination");
      int ready[2];
      ASSERT_EQ(::pipe(ready), 0);
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        ::close(ready[0]);
        if (!unnamed) faults().inject({host::FaultOp::Create, "BIG.DAT", EOPNOTSUPP, 1});
        faults().inject({host::FaultOp::Write, "", EIO, 1, 40000});
        dos().setCriticalHandler([&](const host::CriticalError&) {
          const char byte = 1;
          if (::write(ready[1], &byte, 1) != 1) ::_exit(3);
          for (;;) ::pause();
          return host::CriticalAnswer::Fail;
        });
        run().all = true;
        ::_exit(copyOneFile(run(), "C:\\BIG.DAT", "D:\\BIG.DAT", "BIG.DAT", "D:\\"));
      }
      ::close(ready[1]);
      char byte = 0;
      ASSERT_EQ(::read(ready[0], &byte, 1), 1);
      ::close(ready[0]);
      // Mid-copy: no name at all, or one that only its owner may read.
      const std::set<std::string> during = namesIn(d());
      if (unnamed) {
        EXPECT_EQ(during, std::set<std::string>{"BIG.DAT"});
      } else {
        ASSERT_EQ(during.size(), 2u);
        for (const std::string& name : during) {
          if (name == "BIG.DAT") continue;
          EXPECT_EQ(fs::status(d() / name).permissions() & fs::perms::all,
                    fs::perms::owner_read | fs::perms::owner_write);
        }
      }
      ::kill(child, sig);
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      if (sig == SIGKILL) {
        ASSERT_TRUE(WIFSIGNALED(status));
      } else {
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), host::kInterruptedExitCode);
      }
      EXPECT_EQ(readFile(d() / "BIG.DAT"), "the old destination");
      EXPECT_EQ(namesIn(d()), std::set<std::string>{"BIG.DAT"});
    }
  }
}

TEST_F(FileCopy, AfterTheCopyASignalDoesWhatItDidBefore) {
  writeFile(c() / "A.TXT", "x");
  struct sigaction before {};
  ::sigaction(SIGTERM, nullptr, &before);
  ASSERT_EQ(copyFileData(run(), "C:\\A.TXT", "D:\\A.TXT"), kCopyDone);
  struct sigaction after {};
  ::sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

// ---- Moving to another drive.

TEST_F(FileCopy, AMoveAcrossDrivesKeepsContentsAndTimesAndDeletesTheSourceAfterwards) {
  useProgram(CopyProgram::Trax1);
  const std::string data = randomBytes(70000, 11);
  writeFile(c() / "LETTER.DOC", data);
  setTime(c() / "LETTER.DOC", 1500000000, 5000);
  writeFile(d() / "LETTER.DOC", "replaced without a question");
  ASSERT_EQ(moveAcrossDrives(run(), "C:\\LETTER.DOC", "D:\\LETTER.DOC"), kCopyDone);
  EXPECT_FALSE(fs::exists(c() / "LETTER.DOC"));
  EXPECT_EQ(readFile(d() / "LETTER.DOC"), data);
  EXPECT_EQ(mtimeOf(d() / "LETTER.DOC").tv_sec, 1500000000);
  EXPECT_EQ(mtimeOf(d() / "LETTER.DOC").tv_nsec, 5000);
  EXPECT_EQ(run().filesCopied, 1u);
  EXPECT_EQ(run().totalBytes, 70000u);
  // The result line over the progress line; the count ends before column 65.
  EXPECT_EQ(line(0).substr(0, 53), "{0E}C:\\LETTER.DOC{0A} MOVED TO {0E}D:\\LETTER.DOC{07}*");
  EXPECT_NE(line(0).find("*{0B}70,000 bytes moved{07}***"), std::string::npos);
  EXPECT_EQ(countOf("Duplicate"), 0);
}

TEST_F(FileCopy, AFailedMoveLeavesTheSource) {
  useProgram(CopyProgram::Trax1);
  writeFile(c() / "LETTER.DOC", "the only copy");
  faults().inject({host::FaultOp::Rename, "", EIO, 1, 0});
  EXPECT_EQ(moveAcrossDrives(run(), "C:\\LETTER.DOC", "D:\\LETTER.DOC"), kCopyDiskFull);
  EXPECT_EQ(readFile(c() / "LETTER.DOC"), "the only copy");
  EXPECT_TRUE(namesIn(d()).empty());
  EXPECT_EQ(run().filesCopied, 0u);
  EXPECT_EQ(countOf("D: disk is full.....aborting"), 1);
}

TEST_F(FileCopy, ASourceThatCannotBeDeletedIsReportedAndTheRunGoesOn) {
  useProgram(CopyProgram::Trax1);
  writeFile(c() / "LETTER.DOC", "kept");
  fs::permissions(c() / "LETTER.DOC", fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_EQ(moveAcrossDrives(run(), "C:\\LETTER.DOC", "D:\\LETTER.DOC"), kCopyDone);
  EXPECT_EQ(readFile(c() / "LETTER.DOC"), "kept");
  EXPECT_EQ(readFile(d() / "LETTER.DOC"), "kept");
  EXPECT_EQ(line(1), "{4F}Unable to delete old file {4B}C:\\LETTER.DOC");
}

// ---- Destination names.

struct NameCase {
  const char* source;
  const char* found;
  const char* destination;
  const char* expected;
};

TEST(DestinationName, TakesTheDosRule) {
  const NameCase cases[] = {
      {"LETTER.TXT", "LETTER.TXT", "*.BAK", "LETTER.BAK"},
      {"LETTER.TXT", "LETTER.TXT", "X*.*", "XETTER.TXT"},
      {"LETTER.TXT", "LETTER.TXT", "*.*", "LETTER.TXT"},
      {"LETTER.TXT", "letter.txt", "*.*", "letter.txt"},  // the found case stays
      {"LETTER.TXT", "letter.txt", "*.BAK", "LETTER.BAK"},
      {"LETTER.TXT", "LETTER.TXT", "??T*.B?K", "LETTER.BXK"},
      {"README", "README", "*.BAK", "README.BAK"},
      {"README", "README", "*.*", "README"},
      {"A.B.TXT", "A.B.TXT", "*.OLD", "A.B.OLD"},
      {"LETTER.TXT", "LETTER.TXT", "NEW.DOC", "NEW.DOC"},
      {"*.TXT", "LETTER.TXT", "*.BAK", "LETTER.BAK"},
      {"*.TXT", "letter.txt", "*.TXT", "letter.txt"},
      {"*.*", "NOTES", "*.*", "NOTES"},
      {"L*.TXT", "LETTER.TXT", "*.BAK", "ETTER.BAK"},     // the star carries what it covered
      {"*.TXT", "LETTER.TXT", "?.BAK", "BAKLETTER.TXT"},  // no pairing: the fallback
      {"*.TXT", "LETTER.TXT", "NEW.DOC", "NEW.DOC"},
      {"LETTER.TXT", "LET*ER.TXT", "*.BAK", ""},  // a found name no DOS name can be
      {"*.TXT", "A?.TXT", "*.BAK", ""},
  };
  for (const NameCase& k : cases) {
    SCOPED_TRACE(std::string(k.source) + " " + k.found + " " + k.destination);
    const std::string name = destinationNameFor(k.source, k.found, k.destination);
    EXPECT_EQ(name, k.expected);
    EXPECT_EQ(name.find_first_of("*?"), std::string::npos);
  }
}

// ---- Counts and lines.

TEST_F(FileCopy, ByteCountsEndBeforeColumn65WithCommas) {
  const struct {
    std::uint64_t count;
    const char* text;
  } cases[] = {{0, "0"},
               {999, "999"},
               {1000, "1,000"},
               {1234567, "1,234,567"},
               {4294967295u, "4,294,967,295"},
               {5000000000ull, "5,000,000,000"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    typeKeys("");
    printByteCount(run(), k.count);
    const std::string text = std::string(k.text) + " bytes ";
    const std::size_t start = 65 - std::string(k.text).size();
    EXPECT_EQ(line(0), "{07}" + std::string(start, ' ') + "{0B}" + text);
  }
  // Too near the right edge: the next line, same column.
  typeKeys("");
  putString(std::string(60, 'x'));
  printByteCount(run(), 1000);
  EXPECT_EQ(line(1), "{07}" + std::string(60, ' ') + "{0B}1,000 bytes ");
  EXPECT_EQ(line(0), "{07}" + std::string(60, 'x'));
}

TEST_F(FileCopy, TotalsProgressLineAndSplitPath) {
  run().filesCopied = 3;
  run().totalBytes = 12345;
  putString("x");
  printTotals(run());
  EXPECT_EQ(line(1), "{0E}3 file(s) copied{07}" + std::string(43, ' ') + "{0B}12,345 bytes total");
  useProgram(CopyProgram::Trax1);
  typeKeys("");
  printTotals(run());
  EXPECT_NE(line(1).find("{0B}0 file(s) MOVED"), std::string::npos);
  EXPECT_NE(line(1).find("{0A}total"), std::string::npos);

  typeKeys("");
  printProgressLine(run(), "C:\\A.TXT");
  EXPECT_EQ(line(0), "{07}GETTING C:\\A.TXT" + std::string(80 - 16, '*'));
  EXPECT_EQ(videoState().cursorColumn, 0);

  typeKeys("");
  putString(std::string(70, '-'));
  putSplitPath("D:\\ABCDEFGHIJKLMNOP");
  EXPECT_EQ(line(0), "{07}" + std::string(70, '-') + "D:\\ABCDEFG");
  EXPECT_EQ(line(1), "{07}HIJKLMNOP");
}

}  // namespace
