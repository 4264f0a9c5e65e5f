/*
 * Takes the program from its switches through the video set-up and the event loop to its exit
 * code. Early exits first put their reason in gExitMessage and then leave through exitWith;
 * printExitMessage turns that choice into text once the screen is gone. The switches also set
 * globals that runGlyphant consults later, so they are parsed before the video test and the mode
 * change.
 */
#include "cipher-puzzle/startup.h"

#include <cstdio>
#include <memory>
#include <string_view>

#include "cipher-puzzle/glyph_app.h"
#include "host/core/host.h"
#include "host/dos/dos.h"
#include "host/kit/kit.h"
#include "window-library/critical_error.h"
#include "window-library/event.h"
#include "window-library/menu_bar.h"
#include "window-library/screen.h"
#include "window-library/text_view.h"

namespace glyphant {

using winlib::CriticalErrorBox;
using winlib::Event;
using winlib::EventQueue;
using winlib::gEventQueue;
using winlib::gMenuBar;
using winlib::gNoMouse;
using winlib::kCmdQuit;
using winlib::kEventCommand;
using winlib::kStateVisible;
using winlib::libraryMajorVersion;
using winlib::libraryMinorVersion;
using winlib::libraryRevision;
using winlib::MouseDriver;
using winlib::ScreenDriver;
using winlib::setVideoMode;
using winlib::showMouse;

// Starts as kExitNone, for which exitMessageText returns an empty string, so a normal end prints
// nothing.
std::uint16_t gExitMessage = kExitNone;
std::uint16_t gForceVga = 0;
std::uint16_t gSoundOn = 1;

// Red, green and blue for each colour number, in the VGA's range of 0 to 63. The rows lie
// contiguously, so all 48 bytes can be loaded in one call. GridWindow takes rows 12 to 14 from
// here to restore its drawing colours.
const std::uint8_t gPalette[16][3] = {
    {0, 0, 0},    {56, 0, 0},   {0, 28, 31}, {0, 42, 42},  {35, 0, 0},   {47, 60, 61},
    {21, 21, 63}, {21, 63, 21}, {0, 18, 23}, {0, 0, 40},   {21, 21, 21}, {40, 40, 40},
    {35, 0, 0},   {35, 0, 0},   {0, 0, 0},   {63, 63, 63},
};

const char* const kMakersNotice = "(C) Copyright 1995 Dara Quint.  All rights reserved.";

namespace {

constexpr int kGraphicsMode = 18;  // 640 by 480, 16 colours

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Folds A to Z only, independent of the locale.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Does not return, so gExitMessage has to be set before the call.
[[noreturn]] void exitWith(int code) { host::Host::current().exitProgram(code); }

std::string format(const char* pattern, auto... values) {
  // The first pass only measures; the second writes, with the extra byte covering the terminator
  // that std::string already keeps room for. Arguments go to snprintf unchecked, so they must
  // match the pattern: C strings for %s, not std::string.
  const int n = std::snprintf(nullptr, 0, pattern, values...);
  std::string s(static_cast<std::size_t>(n), '\0');
  std::snprintf(s.data(), s.size() + 1, pattern, values...);
  return s;
}

// The window's close button takes the program's own quit path, so a question the program
// asks before quitting is asked here too. Put back when the program's objects go.
class CloseToQuit {
 public:
  // The hook only queues the command, and the event loop acts on it later. It looks the queue up
  // at each call, as there may be none at that moment.
  CloseToQuit() {
    host::Host::current().setCloseHook([] {
      Event quit;
      quit.what = kEventCommand;
      quit.code = kCmdQuit;
      if (gEventQueue != nullptr) gEventQueue->put(quit);
    });
  }
  ~CloseToQuit() { host::Host::current().setCloseHook(nullptr); }
  CloseToQuit(const CloseToQuit&) = delete;
  CloseToQuit& operator=(const CloseToQuit&) = delete;
};

}  // namespace

host::DosVersion dosVersion() { return host::Dos::current().version(); }

// Matches the whole argument without regard to case and ignores anything unknown. The information
// switches end the program at once, so later arguments are not looked at.
void parseSwitch(const char* argument) {
  if (argument == nullptr) return;
  const std::string_view arg = argument;
  if (sameIgnoringCase(arg, "/NOMOUSE")) {
    gNoMouse = 1;
  } else if (sameIgnoringCase(arg, "/VER")) {
    gExitMessage = kExitVersion;
    exitWith(0);
  } else if (sameIgnoringCase(arg, "/NOSOUND")) {
    gSoundOn = 0;
  } else if (sameIgnoringCase(arg, "/?") || sameIgnoringCase(arg, "/H")) {
    gExitMessage = kExitUsage;
    exitWith(0);
  } else if (sameIgnoringCase(arg, "/V")) {
    gForceVga = 1;
  } else if (sameIgnoringCase(arg, "/QVLVER")) {
    gExitMessage = kExitLibraryVersion;
    exitWith(0);
  }
}

std::string exitMessageText(std::uint16_t choice) {
  switch (choice) {
    case kExitVersion:
      return format("%s\nVersion %s     %s\nby %s\nArtwork by %s\n", kProgramName, kVersion,
                    kRevision, kProgrammer, kArtist) +
             kMakersNotice + "\n\n";
    case kExitUsage:
      return format("%s v%s\n", kProgramName, kVersion) + format("by %s\n", kProgrammer) +
             kMakersNotice + "\nSyntax:\n" + format("%s [/<switch>]\n\n", "GLYPHANT") +
             "Switch      What it does\n"
             "/?,H        This Information\n"
             "/V          Force VGA graphics\n"
             "/NOMOUSE    Don't use the Mouse\n"
             "/VER        Print Program Version Information\n\n"
             "Each switch must include a '/' and multiple switches\n"
             "must be separated by at least one space.\n\n";
    case kExitDosTooOld: return "This program requires DOS 3.3 or higher\n";
    case kExitNoVga:
      return "This program requires VGA graphics.  If you have VGA and\n"
             "you get this message, use the /V command line switch.";
    case kExitLibraryVersion:
      return format("QVL VGA Library Version %d.%d (Rev %d)\n", libraryMajorVersion(),
                    libraryMinorVersion(), libraryRevision());
    default: return {};
  }
}

void printExitMessage() {
  const std::string text = exitMessageText(gExitMessage);
  // Written by length and without an added newline; the texts bring their own line ends.
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

int runGlyphant(int argc, char** argv) {
  // The library's own start-up objects, made before the program proper and gone after it:
  // the start-up video mode comes back when the screen driver goes.
  ScreenDriver screenDriver;
  MouseDriver mouseDriver;
  EventQueue eventQueue;
  CriticalErrorBox criticalErrorBox;
  // Declared last of these objects, so it is destroyed first and the hook is removed while the
  // event queue still exists.
  CloseToQuit closeToQuit;

  const host::DosVersion dos = dosVersion();
  // The minor version counts in hundredths: DOS 3.3 reports 30, so 3.20 is refused while 3.30 and
  // 4.0 pass.
  if (dos.major < 3 || (dos.major == 3 && dos.minor < 30)) {
    gExitMessage = kExitDosTooOld;
    exitWith(1);
  }

  // Starts at 1 because argv[0] is the program's name. Parsing before the mode change lets the
  // information switches leave without touching the screen.
  for (int i = 1; i < argc; ++i) parseSwitch(argv[i]);

  host::Kit& kit = host::kit();
  // With /V the left side is already false, so the test is not even run.
  if (gForceVga == 0 && !kit.testMode(kGraphicsMode, 1)) {
    gExitMessage = kExitNoVga;
    exitWith(1);
  }

  setVideoMode(kGraphicsMode, 0);
  // Forced past the test, there may still be no screen to draw on.
  if (kit.mode() != kGraphicsMode) {
    gExitMessage = kExitNoVga;
    exitWith(1);
  }
  kit.setActivePage(1);
  // Has to follow the mode change, because setting a VGA mode loads the default palette.
  kit.setDacs(0, 16, &gPalette[0][0]);

  // Deleted, not destroyed as a view: its destructor takes down the status line, the menu
  // bar and the desktop through their globals, which a detach would leave dangling.
  auto application = std::make_unique<GlyphApp>();

  if (gNoMouse == 0) showMouse();

  application->setState(kStateVisible, true, false);
  // Disabled only while the about box is up; the matching enable follows its return, and the menu
  // bar is redrawn after that to show the result.
  application->disableCommand(0);
  application->redraw();
  application->showAbout();
  application->enableCommand(0);
  if (gMenuBar != nullptr) gMenuBar->redraw();

  // The first thing after the about box: a new, empty puzzle and its text dialog.
  Event newPuzzle;
  newPuzzle.what = kEventCommand;
  newPuzzle.code = kCmdNewPuzzle;
  // Posted before run starts, so it is already waiting when the event loop begins.
  application->postEvent(newPuzzle);

  application->run();
  // The application goes explicitly here, while the screen, mouse and event objects above are
  // still alive for its destructor.
  application.reset();
  return 0;
}

}  // namespace glyphant
