#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cipher-puzzle/startup.h"
#include "cipher-puzzle/tests/fixture.h"
#include "host/core/host.h"
#include "host/core/script.h"
#include "host/dos/dos.h"
#include "host/kit/kit.h"
#include "window-library/application.h"
#include "window-library/screen.h"

namespace glyphant {

namespace {

using namespace winlib;

const char* const kUsage =
    "Glyphant v1.00\n"
    "by Dara Quint\n"
    "(C) Copyright 1995 Dara Quint.  All rights reserved.\n"
    "Syntax:\n"
    "GLYPHANT [/<switch>]\n"
    "\n"
    "Switch      What it does\n"
    "/?,H        This Information\n"
    "/V          Force VGA graphics\n"
    "/NOMOUSE    Don't use the Mouse\n"
    "/VER        Print Program Version Information\n"
    "\n"
    "Each switch must include a '/' and multiple switches\n"
    "must be separated by at least one space.\n"
    "\n";

void resetStartupGlobals() {
  gExitMessage = kExitNone;
  gForceVga = 0;
  gSoundOn = 1;
  gNoMouse = 0;
}

// What the running program looked like, sampled by a timer hook that the program's own
// hook chains to.
struct Sample {
  int mode = 0;
  std::vector<host::Rgb6> dacs;
  int desktopPixel = -1;
  int statusPixel = -1;
  bool valid = false;  // the application with its critical-error box answers isValid(0)
};

class StartupTest : public ::testing::Test {
 protected:
  StartupTest() { resetStartupGlobals(); }
  ~StartupTest() override { resetStartupGlobals(); }

  // Runs the program in-process with these arguments and input script; the exit code
  // (0 when it returned normally).
  int run(std::vector<std::string> args, const std::string& script = "") {
    if (!script.empty()) {
      std::string error;
      EXPECT_TRUE(h.script().parse(script, &error)) << error;
    }
    h.setTimerHook([this] {
      if (gApplication == nullptr) return;
      Sample s;
      s.mode = host::kit().mode();
      for (int i = 0; i < 16; ++i) s.dacs.push_back(h.vga().dac(i));
      // The puzzle window leaves the desktop's first column: (639 - 637) / 2 = 1.
      s.desktopPixel = h.vga().pixel(0, 0, 240);
      s.statusPixel = h.vga().pixel(0, 320, 470);
      s.valid = gApplication->isValid(0);
      sample = s;
      seen.look(h.vga());
    });
    args.insert(args.begin(), "GLYPHANT.EXE");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    returned = false;
    try {
      const int code = runGlyphant(static_cast<int>(argv.size()), argv.data());
      returned = true;
      return code;
    } catch (const host::ProgramExit& exit) {
      return exit.code;
    }
  }

  // The program's DOS view, over the temporary directory (the program writes no files).
  host::Dos dos{host::DriveMap::parse("C=" + std::filesystem::temp_directory_path().string()),
                std::filesystem::temp_directory_path().string()};
  host::Host h{host::HostOptions::forTests()};
  std::optional<Sample> sample;
  BoxTranscript seen;  // the modal boxes the run showed
  std::vector<Box>& boxes = seen.boxes;
  bool returned = false;  // the event loop ended on the quit command
};

TEST(ExitTexts, EachChoiceHasItsText) {
  EXPECT_EQ(exitMessageText(kExitVersion),
            "Glyphant\nVersion 1.00     (Rev 3)\nby Dara Quint\nArtwork by Ned Farrow\n"
            "(C) Copyright 1995 Dara Quint.  All rights reserved.\n\n");
  EXPECT_EQ(exitMessageText(kExitUsage), kUsage);
  EXPECT_EQ(exitMessageText(kExitDosTooOld), "This program requires DOS 3.3 or higher\n");
  EXPECT_EQ(exitMessageText(kExitNoVga),
            "This program requires VGA graphics.  If you have VGA and\n"
            "you get this message, use the /V command line switch.");
  EXPECT_EQ(exitMessageText(kExitLibraryVersion), "QVL VGA Library Version 1.53 (Rev 1)\n");
  for (std::uint16_t other : {0, 5, 10, 12, 0xFFFF}) EXPECT_EQ(exitMessageText(other), "");
}

// The setting itself is read by the host (host/core/tests/settings_test.cpp).
TEST(DosVersion, IsWhatTheCurrentDosReports) {
  const std::string temp = std::filesystem::temp_directory_path().string();
  host::Dos outer(host::DriveMap::parse("C=" + temp), temp);
  EXPECT_EQ(dosVersion().major, 6);
  EXPECT_EQ(dosVersion().minor, 22);
  {
    host::Dos inner(host::DriveMap::parse("C=" + temp), temp);
    inner.setVersion({3, 30});
    EXPECT_EQ(dosVersion().major, 3);
    EXPECT_EQ(dosVersion().minor, 30);
  }
  EXPECT_EQ(dosVersion().minor, 22);
}

TEST(DosVersion, WithoutADosTheCheckFailsLoudly) { EXPECT_THROW(dosVersion(), std::logic_error); }

// Switches are whole words in any case; unknown arguments are passed over.
TEST_F(StartupTest, SwitchesThatSetAFlag) {
  for (const char* arg : {"/nomouse", "/NoSound", "/v", "/VERBOSE", "NOMOUSE", "/", "", "-V"})
    parseSwitch(arg);
  EXPECT_EQ(gNoMouse, 1);
  EXPECT_EQ(gSoundOn, 0);
  EXPECT_EQ(gForceVga, 1);
  EXPECT_EQ(gExitMessage, kExitNone);
}

TEST_F(StartupTest, TextSwitchesEndTheProgramBeforeAnyScreen) {
  struct Case {
    const char* arg;
    std::uint16_t message;
  } cases[] = {{"/ver", kExitVersion},
               {"/VER", kExitVersion},
               {"/?", kExitUsage},
               {"/h", kExitUsage},
               {"/QVLVER", kExitLibraryVersion}};
  for (const Case& c : cases) {
    resetStartupGlobals();
    // An unknown argument and /V before it change nothing.
    EXPECT_EQ(run({"/X", "/V", c.arg, "/NOMOUSE"}), 0) << c.arg;
    EXPECT_EQ(gExitMessage, c.message) << c.arg;
    EXPECT_EQ(gNoMouse, 0) << c.arg;  // the arguments after it are never seen
    EXPECT_FALSE(h.screenOpen()) << c.arg;
    EXPECT_EQ(h.vga().mode(), 3) << c.arg;
  }
}

TEST_F(StartupTest, DosOlderThan330IsRefused) {
  struct Case {
    const char* version;
    int code;
    std::uint16_t message;
  } cases[] = {{"3.20", 1, kExitDosTooOld},
               {"2.11", 1, kExitDosTooOld},
               {"3.30", 0, kExitVersion},
               {"6.22", 0, kExitVersion}};
  for (const Case& c : cases) {
    resetStartupGlobals();
    host::DosVersion version;
    ASSERT_TRUE(host::parseDosVersion(c.version, version)) << c.version;
    dos.setVersion(version);
    EXPECT_EQ(run({"/VER"}), c.code) << c.version;
    EXPECT_EQ(gExitMessage, c.message) << c.version;
  }
}

TEST_F(StartupTest, WithoutAScreenThereIsNoVgaWithOrWithoutTheSwitch) {
  h.headlessScreen()->setCanOpen(false);
  EXPECT_EQ(run({}), 1);
  EXPECT_EQ(gExitMessage, kExitNoVga);
  resetStartupGlobals();
  EXPECT_EQ(run({"/V"}), 1);
  EXPECT_EQ(gExitMessage, kExitNoVga);
}

// The about box comes first (Enter is its Continue); then a new puzzle with its text dialog;
// Esc leaves an empty puzzle, which Alt-X ends without a question.
TEST_F(StartupTest, RunsUntilAltXInMode18WithItsPalette) {
  EXPECT_EQ(run({}, "wait 10\nkey Enter\nwait 10\nkey Esc\nwait 2\nkey Alt+X\n"), 0);
  EXPECT_TRUE(returned);
  EXPECT_EQ(gExitMessage, kExitNone);
  ASSERT_TRUE(sample.has_value());
  EXPECT_EQ(sample->mode, 18);
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(sample->dacs[i], (host::Rgb6{gPalette[i][0], gPalette[i][1], gPalette[i][2]})) << i;
  EXPECT_EQ(sample->desktopPixel, 2);
  EXPECT_EQ(sample->statusPixel, 3);
  EXPECT_TRUE(sample->valid);
  EXPECT_EQ(boxes, (std::vector<Box>{{"About Glyphant", ""}, {"Enter Glyphant Text", ""}}));
  EXPECT_EQ(gApplication, nullptr);
  EXPECT_EQ(h.vga().mode(), 3);  // the start-up mode is back at the end
}

// The close button is Alt-X: it asks before a typed puzzle is lost, and Cancel stays. While
// the text dialog runs it waits for the dialog to end. The about box comes first (Alt-C).
TEST_F(StartupTest, ClosingTheWindowTakesTheQuitPath) {
  EXPECT_EQ(run({"/NOSOUND", "/NOMOUSE"},
                "wait 10\nkey Alt+C\nwait 10\nclose\nwait 4\ntype Stars\nkey Enter\nwait 4\n"
                "close\nwait 6\nkey C\nwait 4\nclose\nwait 6\nkey N\n"),
            0);
  EXPECT_TRUE(returned);
  ASSERT_TRUE(sample.has_value());
  EXPECT_EQ(gSoundOn, 0);
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].title, "About Glyphant");
  EXPECT_EQ(boxes[1], (Box{"Enter Glyphant Text", "Stars"}));
  EXPECT_EQ(boxes[2].title, "Confirmation");  // answered Cancel
  EXPECT_EQ(boxes[3].title, "Confirmation");  // answered No
  EXPECT_EQ(gApplication, nullptr);
}

}  // namespace

}  // namespace glyphant
