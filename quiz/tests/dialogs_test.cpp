// The about box (title box and F9) with its credits and warranty pages, the help viewer's
// scrolling, and the critical-error boxes answered R)etry and A)bort on injected faults.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "host/bgi/bgi.h"
#include "quiz/boxes.h"
#include "quiz/tests/fixture.h"

namespace ponderoo::tests {
namespace {

// The title box closed with Enter; start-up is over well within 30 ticks.
constexpr char kStart[] = "key Enter\nwait 30\n";

TEST(DialogTexts, TablesKeepTheirShape) {
  const auto& w = warrantyLines();
  EXPECT_EQ(w[0], "LIMITED WARRANTY AND DISCLAIMER");
  EXPECT_EQ(w[26], "LIMITATION OF LIABILITY");
  for (int i : {1, 10, 19, 25, 27, 45}) EXPECT_EQ(w[i], "") << "warranty line " << i;
  for (const std::string& line : w) EXPECT_LE(line.size(), 52u) << line;
  const auto& help = helpLines();
  EXPECT_EQ(help[0], "---PONDEROO---");
  EXPECT_EQ(help[11], "F2  Sound - Turns sound on and off.  ");
  EXPECT_EQ(help[16], "    will look like an \"o.\"           ");
  EXPECT_EQ(help[51], "luck!");
  for (int i = 9; i <= 27; ++i)
    if (!help[i].empty()) {
      EXPECT_EQ(help[i].size(), 37u) << "help line " << i;
    }
  for (int i : {1, 5, 8, 10, 17, 20, 23, 26, 28, 38, 52, 55})
    EXPECT_EQ(help[i], "") << "help line " << i;
  EXPECT_FALSE(help[53].empty());
  EXPECT_FALSE(help[54].empty());
  for (const std::string& line : help) EXPECT_LE(line.size(), 55u) << line;
}

class Dialogs : public ProgramTest {
 protected:
  // The top line a viewer shows: the first top whose every non-empty line stands at its
  // place, -1 when none does (the viewer is not up).
  int shownTop(std::span<const std::string> lines, int shown, int firstY, int lastTop, int colour) {
    for (int top = 0; top <= lastTop; ++top) {
      bool all = true;
      for (int i = 0; i < shown && all; ++i) {
        const std::string& line = lines[static_cast<std::size_t>(top + i)];
        all = line.empty() || showsCentred(73, 567, firstY + 11 * i, line, colour);
      }
      if (all) return top;
    }
    return -1;
  }
  int helpTop() { return shownTop(helpLines(), kHelpShown, 90, kHelpLastTop, gColours.help); }
  int warrantyTop() {
    return shownTop(warrantyLines(), kWarrantyShown, 79, kWarrantyLastTop, gColours.warranty);
  }
  bool creditsShown() {
    return showsCentred(73, 567, 157, "Programming by Ira Stenwick", gColours.title) &&
           showsCentred(73, 567, 166, "Art by Halvorn Art Department", gColours.title);
  }
  // Each value f gives on a tick, when it differs from the last one recorded.
  void record(std::function<int()> f) {
    watch([this, f] {
      const int v = f();
      if (seen.empty() || seen.back() != v) seen.push_back(v);
    });
  }
  std::vector<int> seen;
};

TEST_F(Dialogs, HelpPagesStepThirteenLinesUpToFortyTwo) {
  record([this] { return helpTop(); });
  // PgDn four times: 13, 26, 39, then 42 (at most 42); a fifth does nothing; PgUp 42 - 13 =
  // 29; keypad 9 (page back) 16.
  play(std::string(kStart) + "key F1\nwait 10\n" +
       "key PgDn\nwait 5\nkey PgDn\nwait 5\nkey PgDn\nwait 5\nkey PgDn\nwait 5\n"
       "key PgDn\nwait 5\nkey PgUp\nwait 5\nkey Esc\nwait 10\nkey Esc\n");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(seen, (std::vector<int>{-1, 0, 13, 26, 39, 42, 29, -1}));
}

TEST_F(Dialogs, HelpLinesScrollOneAtATimeWithinTheirRange) {
  record([this] { return helpTop(); });
  // Up at 0 does nothing; Down, Right, keypad 2 go 1, 2, 3; Up back to 2. The whole page
  // matches at every step, so the moved block and the new line stand where a redraw puts them.
  play(std::string(kStart) +
       "key F1\nwait 10\nkey Up\nwait 3\nkey Down\nwait 3\nkey Right\n"
       "wait 3\nkey KP2\nwait 3\nkey Left\nwait 3\nkey c\nwait 10\nkey Esc\n");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(seen, (std::vector<int>{-1, 0, 1, 2, 3, 2, -1}));
}

TEST_F(Dialogs, HelpPageUpPressAtTheTopDoesNothing) {
  record([this] { return helpTop(); });
  // Page up (271-367 x 258-276) pressed at top 0, then close (133-229 x 258-276).
  play(std::string(kStart) + "key F1\nwait 10\nclick left 320 267\nwait 5\n" +
       "click left 180 267\nwait 10\nkey Esc\n");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(seen, (std::vector<int>{-1, 0, -1}));
  EXPECT_EQ(h.mouse().showCounter(), 0);
}

TEST_F(Dialogs, TitleBoxShowsTheCreditsAtStartUp) {
  bool credits = false;
  watch([&] { credits = credits || (creditsShown() && !pictureLoaded(kPicBk1)); });
  play("key Enter\nwait 30\nkey Esc\n");
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(credits);  // before the screen pictures were loaded
}

TEST_F(Dialogs, WarrantyPagesKeepTheirTopAcrossPageChanges) {
  record([this] { return creditsShown() ? 100 : warrantyTop(); });  // 100: the credits page
  // F9; "w": the warranty at 0; PgDn 14, 28, then 34 (at most 34), a fourth does nothing;
  // "a": the credits; a click on the warranty button (161-257 x 266-283): back at 34; Up 33;
  // OK by Enter closes the box.
  play(std::string(kStart) + "key F9\nwait 10\nkey w\nwait 5\n" +
       "key PgDn\nwait 5\nkey PgDn\nwait 5\nkey PgDn\nwait 5\nkey PgDn\nwait 5\n"
       "key a\nwait 5\nclick left 200 275\nwait 5\nkey Up\nwait 5\nkey Enter\nwait 10\n"
       "key Esc\n");
  EXPECT_EQ(run(), 0);
  // The title box's credits first, then the main screen.
  EXPECT_EQ(seen, (std::vector<int>{100, -1, 100, 0, 14, 28, 34, 100, 34, 33, -1}));
}

TEST_F(Dialogs, AboutBoxPutsBackTheScreenItCovered) {
  std::vector<std::uint8_t> before, after;
  int tick = 0;
  watch([&] {
    ++tick;
    if (tick == 25) before = host::bgi().getImage(0, 0, 639, 479);
    if (tick == 70) after = host::bgi().getImage(0, 0, 639, 479);
  });
  // The about box opened at tick 30 and closed by a click on OK (382-478 x 266-283).
  play(std::string(kStart) + "key F9\nwait 10\nclick left 430 275\nwait 30\nkey Esc\n");
  EXPECT_EQ(run(), 0);
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(before, after);
  EXPECT_EQ(h.mouse().showCounter(), 0);
}

// The critical-error handler on a DOS view with injected faults, outside the main loop.
class CriticalError : public ProgramTest {
 protected:
  CriticalError() {
    EXPECT_TRUE(host::bgi().initGraph());
    loadColourFile();
    installCriticalErrorHandler();
    write("DATA.TXT", "kept");
    watch([this] {
      for (const char* m : {"Disk Error: A)bort, R)etry", "USER BREAK : Program aborted!"})
        if (showsCentred(142, 497, 170, m, gColours.message) &&
            (shown.empty() || shown.back() != m))
          shown.emplace_back(m);
    });
  }
  // Reads DATA.TXT with its first read failing as a device error (EIO).
  std::string readFailingOnce() {
    faults_.inject({host::FaultOp::Read, "DATA.TXT", EIO, 1});
    host::DosFile f;
    EXPECT_EQ(dos_->open("DATA.TXT", host::Dos::OpenMode::Read, f), host::DosError{});
    char buffer[16] = {};
    const host::IoResult got = f.read(buffer, sizeof buffer);
    EXPECT_EQ(got.error, host::DosError{});
    return std::string(buffer, got.bytes);
  }
  std::vector<std::string> shown;
};

TEST_F(CriticalError, DiskRetryRepeatsTheRead) {
  // Enter and Esc are not answers: the box waits on for R.
  play("wait 2\nkey Enter\nwait 2\nkey Esc\nwait 2\nkey r\n");
  EXPECT_EQ(readFailingOnce(), "kept");
  EXPECT_EQ(shown, (std::vector<std::string>{"Disk Error: A)bort, R)etry"}));
  // The box is gone: its panel put back to the cleared screen.
  EXPECT_FALSE(showsCentred(142, 497, 170, "Disk Error: A)bort, R)etry", gColours.message));
}

TEST_F(CriticalError, DiskAbortEndsTheProgramAfterItsMessage) {
  play("wait 2\nkey a\n");
  const std::uint32_t start = h.biosTicks();
  int code = -1;
  try {
    (void)readFailingOnce();
  } catch (const host::ProgramExit& exit) {
    code = exit.code;
  }
  EXPECT_EQ(code, 0);
  EXPECT_EQ(exitText(), "");
  EXPECT_EQ(shown, (std::vector<std::string>{"Disk Error: A)bort, R)etry",
                                             "USER BREAK : Program aborted!"}));
  // 800 ms is 14.6 ticks of 54.9 ms; the key came 2 ticks in.
  EXPECT_GE(h.biosTicks() - start, 16u);
  EXPECT_FALSE(host::bgi().graphicsOn());
}

// The program's own data files are read through the DOS view too, wherever they were found:
// a disk fault there asks, and R)etry reads on (each file's first read fails once).
TEST_F(CriticalError, DataFileReadsAskOnADiskFault) {
  writeQuestions(3);
  struct Case {
    const char* name;
    const char* file;
    std::function<bool()> load;
  };
  const Case cases[] = {
      {"colour file", "INFO.PDR", [] { return readProgramFile("INFO.PDR").has_value(); }},
      {"question file", "QUESTION.PDR",
       [] {
         const std::unique_ptr<ByteSource> bytes = openQuestionBytes();
         if (!bytes) return false;
         LineReader lines(*bytes);
         return readQuestionCount(lines).count == 3;
       }},
      {"graphics archive", "GRAPHICS.PDR",
       [] {
         const std::optional<std::filesystem::path> archive = findProgramFile("GRAPHICS.PDR");
         return archive && LoadHLIBFile(*archive, pictureName(kPicOkUp)).loaded();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown.clear();
    faults_.inject({host::FaultOp::Read, c.file, EIO, 1});
    play("wait 2\nkey r\n");
    EXPECT_TRUE(c.load());
    EXPECT_EQ(shown, (std::vector<std::string>{"Disk Error: A)bort, R)etry"}));
  }
}

TEST_F(CriticalError, ClosedWindowAnswersAbort) {
  requestQuit();
  EXPECT_EQ(askAbortRetry("Device error: A)bort, R)etry"), 2);
}

}  // namespace
}  // namespace ponderoo::tests
