/*
 * Checks sequential file I/O from both sides: the tests open, print and read through the run
 * time's files, while the fixture's put and get touch the bytes on disk directly. An injected
 * fault makes a chosen DOS call fail with an errno value, and the test then looks at the BASIC
 * error raised and at what is left on disk. File numbers carry over from one case of a table to
 * the next, so each case has to leave its number closed.
 */
#include "host/basic/files.h"

#include <cerrno>

#include "host/basic/format.h"
#include "host/basic/tests/fixture.h"

namespace host::basic {
namespace {

using Mode = SequentialFiles::Mode;

class FilesTest : public BasicTest {
 protected:
  SequentialFiles& files() { return rt().files(); }
  std::vector<std::string> readAll(const std::string& name) {
    // Number 1 must be closed on entry, since opening a number in use raises kFileAlreadyOpen.
    files().open(name, Mode::kInput, 1);
    std::vector<std::string> lines;
    while (!files().eof(1)) lines.push_back(files().lineInput(1));
    files().close(1);
    return lines;
  }
};

TEST_F(FilesTest, WrittenLinesEndInCrLfAndReadBack) {
  files().open("TUMBLEON.PRF", Mode::kOutput, 1);
  files().printLine(1, formatNumber(1));
  files().printLine(1, formatNumber(1000));
  // The comma and quotes go out as they are, and lineInput takes the line whole instead of
  // splitting it at the comma.
  files().printLine(1, "Ann, \"the\" best");
  files().print(1, "no end");
  files().close(1);
  EXPECT_EQ(get("TUMBLEON.PRF"), " 1 \r\n 1000 \r\nAnn, \"the\" best\r\nno end");
  // The lower-case name has to find the file written under the upper-case one, and the last line
  // counts although no line end follows it.
  EXPECT_EQ(readAll("tumbleon.prf"),
            (std::vector<std::string>{" 1 ", " 1000 ", "Ann, \"the\" best", "no end"}));
}

TEST_F(FilesTest, LinesEndAtCrLfCrOrLf) {
  struct Case {
    const char* name;
    std::string content;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"lone CR and LF", "a\rb\nc", {"a", "b", "c"}},
      {"empty lines", "\r\n\r\nx\r\n", {"", "", "x"}},
      {"empty file", "", {}},
      {"blank name", " \r\n", {" "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    put("LINES.TXT", c.content);
    EXPECT_EQ(readAll("LINES.TXT"), c.want);
  }
}

TEST_F(FilesTest, ReadingPastTheEndAndOverlongLinesAreErrors) {
  put("ONE.TXT", "only\r\n");
  files().open("ONE.TXT", Mode::kInput, 2);
  EXPECT_EQ(files().lineInput(2), "only");
  // The CR LF went with the line, so the end shows at once and no empty last line follows.
  EXPECT_TRUE(files().eof(2));
  EXPECT_EQ(raisedBy([&] { (void)files().lineInput(2); }), ErrorCode::kInputPastEnd);
  files().close(2);

  put("LONG.TXT", std::string(40000, 'x') + "\r\n");
  files().open("LONG.TXT", Mode::kInput, 2);
  EXPECT_EQ(raisedBy([&] { (void)files().lineInput(2); }), ErrorCode::kLineBufferOverflow);
  files().close(2);
}

TEST_F(FilesTest, FileNumbersAndModesAreChecked) {
  put("A.TXT", "x\r\n");
  // 0 and 256 lie just outside BASIC's file numbers, 1 to 255.
  EXPECT_EQ(raisedBy([&] { files().open("A.TXT", Mode::kInput, 0); }), ErrorCode::kBadFileNumber);
  EXPECT_EQ(raisedBy([&] { files().open("A.TXT", Mode::kInput, 256); }), ErrorCode::kBadFileNumber);
  EXPECT_EQ(raisedBy([&] { files().open("", Mode::kInput, 1); }), ErrorCode::kBadFileName);
  files().open("A.TXT", Mode::kInput, 1);
  EXPECT_EQ(raisedBy([&] { files().open("A.TXT", Mode::kInput, 1); }), ErrorCode::kFileAlreadyOpen);
  EXPECT_EQ(raisedBy([&] { files().print(1, "y"); }), ErrorCode::kBadFileMode);
  // Number 3 is not open yet, so the number is at fault; once it is open for output, the same call
  // fails on the mode.
  EXPECT_EQ(raisedBy([&] { (void)files().lineInput(3); }), ErrorCode::kBadFileNumber);
  files().open("B.TXT", Mode::kOutput, 3);
  EXPECT_EQ(raisedBy([&] { (void)files().lineInput(3); }), ErrorCode::kBadFileMode);
  EXPECT_EQ(raisedBy([&] { (void)files().eof(3); }), ErrorCode::kBadFileMode);
  files().closeAll();
  EXPECT_FALSE(files().isOpen(1));
  EXPECT_FALSE(files().isOpen(3));
  EXPECT_EQ(get("B.TXT"), "");
  files().close(9);  // not open: nothing
}

TEST_F(FilesTest, OpenFailuresRaiseBasicsErrors) {
  // The file exists, so the denied case fails through the injected EACCES and not for want of a
  // file.
  put("READ.ME", "x");
  std::filesystem::create_directory(path("SUB"));
  struct Case {
    const char* name;
    const char* file;
    Mode mode;
    Fault fault;
    ErrorCode want;
  };
  const Case cases[] = {
      {"missing file", "NOFILE.PRF", Mode::kInput, {}, ErrorCode::kFileNotFound},
      {"missing directory", "NODIR\\X.PRF", Mode::kInput, {}, ErrorCode::kPathNotFound},
      {"missing directory for output", "NODIR\\X.PRF", Mode::kOutput, {}, ErrorCode::kPathNotFound},
      {"a directory", "SUB", Mode::kInput, {}, ErrorCode::kPathFileAccessError},
      {"denied",
       "READ.ME",
       Mode::kInput,
       {FaultOp::Open, "READ.ME", EACCES, 1, 0},
       ErrorCode::kPermissionDenied},
      {"create denied",
       "NEW.PRF",
       Mode::kOutput,
       {FaultOp::Create, "NEW.PRF", EACCES, 1, 0},
       ErrorCode::kPermissionDenied},
      {"read-only file system",
       "NEW.PRF",
       Mode::kOutput,
       {FaultOp::Create, "NEW.PRF", EROFS, 1, 0},
       ErrorCode::kPermissionDenied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    faults_.clear();
    // An empty fault has error 0: those cases fail on the real state of the directory, with
    // nothing injected.
    if (c.fault.error != 0) faults_.inject(c.fault);
    EXPECT_EQ(raisedBy([&] { files().open(c.file, c.mode, 1); }), c.want);
    // A failed open must not hold the number, as the next case opens 1 again.
    EXPECT_FALSE(files().isOpen(1));
  }
  EXPECT_FALSE(exists("NEW.PRF"));
}

TEST_F(FilesTest, AFailedSaveLeavesTheOldFileWhole) {
  const std::string old = " 1 \r\n 2 \r\n";
  struct Case {
    const char* name;
    Fault fault;
    ErrorCode want;
    bool atClose;  // the failure shows at CLOSE, when the new file would take the old's place
  };
  const Case cases[] = {
      // Room for 6 bytes: " 1000 " fits, its CR LF does not.
      {"disk full", {FaultOp::Write, "PREFS", ENOSPC, -1, 6}, ErrorCode::kDiskFull, false},
      {"write error", {FaultOp::Write, "PREFS", EIO, -1, 0}, ErrorCode::kDeviceIoError, false},
      {"replace fails", {FaultOp::Rename, "PREFS", EIO, -1, 0}, ErrorCode::kDeviceIoError, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    put("PREFS.PRF", old);
    faults_.clear();
    faults_.inject(c.fault);
    // Opening succeeds with the fault in place, because the fault hits a write or the rename.
    files().open("PREFS.PRF", Mode::kOutput, 1);
    if (c.atClose) {
      files().printLine(1, formatNumber(1000));
      // The write went through, so close is the first to meet the failed rename; it raises and
      // still gives up the number.
      EXPECT_EQ(raisedBy([&] { files().close(1); }), c.want);
    } else {
      EXPECT_EQ(raisedBy([&] { files().printLine(1, formatNumber(1000)); }), c.want);
      files().close(1);  // the failure was told at the write: the new file is dropped
    }
    EXPECT_FALSE(files().isOpen(1));
    EXPECT_EQ(get("PREFS.PRF"), old);
  }
  // Afterwards a save goes through again and replaces the file.
  faults_.clear();
  files().open("PREFS.PRF", Mode::kOutput, 1);
  files().printLine(1, formatNumber(7));
  files().close(1);
  EXPECT_EQ(get("PREFS.PRF"), " 7 \r\n");
}

TEST_F(FilesTest, ReadFailuresAreDeviceErrors) {
  put("PREFS.PRF", " 1 \r\n");
  faults_.inject({FaultOp::Read, "PREFS", EIO, -1, 0});
  // The fault is on reading, so open succeeds and the first lineInput reports it.
  files().open("PREFS.PRF", Mode::kInput, 1);
  EXPECT_EQ(raisedBy([&] { (void)files().lineInput(1); }), ErrorCode::kDeviceIoError);
  files().close(1);
}

TEST_F(FilesTest, TheTrapTurnsAFailedSaveIntoABeep) {
  // tumbleon's save: on any failure one beep, and the game goes on.
  faults_.inject({FaultOp::Create, "TUMBLEON", ENOSPC, 1, 0});
  ScopedTrap beepOnFailure(rt().trap(), [this](const BasicError&) {
    files().closeAll();
    rt().music().beep();
  });
  // The create fails inside open, so the print and close are skipped; run returns false because
  // the handler took the error.
  EXPECT_FALSE(rt().trap().run([this] {
    files().open("TUMBLEON.PRF", Mode::kOutput, 1);
    files().printLine(1, formatNumber(1));
    files().close(1);
  }));
  // beep waits for its tone even in background mode, so the recorder can be read at once.
  EXPECT_EQ(tones().size(), 1u);
  EXPECT_FALSE(exists("TUMBLEON.PRF"));
}

}  // namespace
}  // namespace host::basic
