#include "file-utils/runner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "file-utils/klon/klon.h"
#include "file-utils/screen.h"
#include "file-utils/tests/fixture.h"
#include "file-utils/trax1/trax1.h"
#include "host/dos/dos.h"
#include "host/text/console.h"
#include "host/text/renderer.h"
#include "host/time/clock.h"

using namespace fileutils;
using namespace fileutils::tests;

namespace {

// Shows through a fake renderer that outlives the console, and marks on standard error the
// moment the console hands the display back, so that the order of the two can be seen.
class HandBackRenderer final : public host::TextRenderer {
 public:
  explicit HandBackRenderer(host::FakeRenderer& fake) : fake_(fake) {}
  void start(const host::ScreenView& screen) override { fake_.start(screen); }
  void present(const host::ScreenView& screen, host::PresentReason reason) override {
    fake_.present(screen, reason);
  }
  void scrollingUp(const host::ScreenView& before, int lines) override {
    fake_.scrollingUp(before, lines);
  }
  void bell() override { fake_.bell(); }
  // The mark goes to the same stream as the runner's message; on separate streams their order
  // would be lost. The fake is finished first, so finished() holds for the test afterwards.
  void finish(const host::ScreenView& screen) override {
    fake_.finish(screen);
    std::fputs("[terminal handed back]\n", stderr);
  }

 private:
  // Not owned: the console destroys this renderer with itself, while the test still reads the fake
  // after the run.
  host::FakeRenderer& fake_;
};

using Run = void (*)(const std::vector<std::string>&);

struct RunnerCase {
  const char* what;
  // A function rather than the program itself, so the program is fetched when the test runs and
  // not when the table is built.
  const UtilityProgram& (*program)();
  Run run;  // stands in for the program's own run
  int code;
  const char* standardError;
  const char* shown;  // a text on the screen, or ""
};

// GoogleTest finds this by argument lookup, and PrintedName builds the case name from it: "klon
// error" becomes klon_error. The names must stay distinct within the suite.
void PrintTo(const RunnerCase& k, std::ostream* out) { *out << k.what; }

void throwsAnError(const std::vector<std::string>&) { throw std::runtime_error("disk on fire"); }
// Expected to end differently from other exceptions: code 254 and words on the screen, with no
// message on standard error.
void runsOutOfMemory(const std::vector<std::string>&) { throw std::bad_alloc(); }
// An int is not a std::exception, so a handler for that type misses it; there is no what() to
// print, and the general words are expected instead.
void throwsNoException(const std::vector<std::string>&) { throw 7; }
// The programs start the screen layer first of all; then their closing words show.
void klonQuits(const std::vector<std::string>&) {
  videoInit();
  klon::quitProgram(3);
}
void trax1Quits(const std::vector<std::string>&) {
  videoInit();
  // -1 is expected back as 255, its low eight bits.
  trax1::quitProgram(-1);
}

// Serves the parameterized test and the plain TEST_F ones; the latter have no parameter and must
// not call GetParam.
class Runner : public DriveTest, public ::testing::WithParamInterface<RunnerCase> {
 protected:
  void SetUp() override {
    DriveTest::SetUp();
    // Only maps the drive; no DOS view is started here, because runUtility gets one from the
    // factory in UtilityHost.
    mapDrives("C");
  }
};

TEST_P(Runner, HandsTheTerminalBackBeforeTheMessageAndReturnsTheCode) {
  const RunnerCase& k = GetParam();
  // A copy, so that replacing run does not change the program description other cases use.
  UtilityProgram program = k.program();
  program.run = k.run;
  host::FakeRenderer fake;
  const UtilityHost hostParts{[this] { return makeDos(drive('C')); },
                              [&fake] {
                                return std::make_unique<host::TextConsole>(
                                    std::make_unique<HandBackRenderer>(fake),
                                    std::make_unique<host::ByteKeySource>(""),
                                    std::make_unique<host::VirtualClock>());
                              }};
  // The console made by SetUp is still alive during the run, so the runner's console is a second
  // one on top of it.
  host::TextConsole* const before = host::TextConsole::currentOrNull();

  ::testing::internal::CaptureStderr();
  const int code = runUtility(program, {"A.TXT"}, hostParts);
  const std::string standardError = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(code, k.code);
  EXPECT_TRUE(fake.finished());
  EXPECT_EQ(standardError, k.standardError);
  // The runner's console is gone; the one before it is current again.
  EXPECT_EQ(host::TextConsole::currentOrNull(), before);
  // An empty text means the case makes no claim about the screen.
  if (*k.shown != '\0') {
    ScreenTranscript transcript;
    // The transcript also keeps rows that scrolled off, so the words are found wherever they were
    // shown. Rows are joined with line breaks, so a text must stand within one row to match.
    transcript.read(fake.transcript());
    std::string text;
    for (const std::string& line : transcript.plain()) text += line + "\n";
    EXPECT_NE(text.find(k.shown), std::string::npos) << text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, Runner,
    ::testing::Values(RunnerCase{"klon error", klon::program, throwsAnError, 1,
                                 "[terminal handed back]\nklon: disk on fire\n", ""},
                      RunnerCase{"trax1 error", trax1::program, throwsAnError, 1,
                                 "[terminal handed back]\ntrax1: disk on fire\n", ""},
                      RunnerCase{"klon not an exception", klon::program, throwsNoException, 1,
                                 "[terminal handed back]\nklon: unexpected failure\n", ""},
                      RunnerCase{"trax1 not an exception", trax1::program, throwsNoException, 1,
                                 "[terminal handed back]\ntrax1: unexpected failure\n", ""},
                      RunnerCase{"klon out of memory", klon::program, runsOutOfMemory, 254,
                                 "[terminal handed back]\n", "Not enough memory"},
                      RunnerCase{"trax1 out of memory", trax1::program, runsOutOfMemory, 254,
                                 "[terminal handed back]\n", "Not enough memory"},
                      RunnerCase{"klon quits", klon::program, klonQuits, 3,
                                 "[terminal handed back]\n", "Have a nice day!"},
                      RunnerCase{"trax1 quits", trax1::program, trax1Quits, 255,
                                 "[terminal handed back]\n", "Have a nice day!"}),
    PrintedName());

// A console that cannot be made is reported like any other failure, with nothing to hand back.
TEST_F(Runner, AConsoleThatCannotBeMadeIsReported) {
  // No renderer ever exists here, so the expected output has the message without the hand-back
  // mark.
  const UtilityHost hostParts{
      [this] { return makeDos(drive('C')); },
      []() -> std::unique_ptr<host::TextConsole> { throw std::runtime_error("no terminal"); }};
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(runUtility(klon::program(), {}, hostParts), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "klon: no terminal\n");
}

// A start directory deleted under the shell ends the run with one line, before the program
// could take another directory for it.
TEST_F(Runner, AStartDirectoryThatIsGoneIsReported) {
  const std::filesystem::path gone = drive('C') / "gone";
  std::filesystem::create_directories(gone);
  // Made and then removed, so the path lies under a real drive directory but names nothing when
  // the DOS view is started in it.
  std::filesystem::remove(gone);
  bool consoleMade = false;
  const UtilityHost hostParts{[this, gone] { return makeDos(gone); },
                              [&consoleMade]() -> std::unique_ptr<host::TextConsole> {
                                // The flag is set before the throw, so even a failed attempt to
                                // make a console would be noticed.
                                consoleMade = true;
                                throw std::runtime_error("no terminal");
                              }};
  for (const UtilityProgram* program : {&klon::program(), &trax1::program()}) {
    ::testing::internal::CaptureStderr();
    // D: is not mapped either, yet the one line expected is about the start directory.
    EXPECT_EQ(runUtility(*program, {"A.TXT", "D:\\"}, hostParts), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              std::string(program->name) + ": the current directory no longer exists\n");
  }
  EXPECT_FALSE(consoleMade);
}

}  // namespace
