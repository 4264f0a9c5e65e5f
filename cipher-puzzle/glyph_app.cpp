/*
 * Builds the application's screen and turns menu commands into actions on a single puzzle.
 * handleEvent is the hub: it holds back Quit until confirmDiscard agrees, lets the library act,
 * then runs the program's own commands. New and Load both go through confirmDiscard, which may
 * save and then closes the old window, before openPuzzleWindow shows the next puzzle. The puzzle
 * itself lives in globals such as gPuzzleText and gPuzzleName, so the order of closing, loading
 * and opening matters. Which commands are enabled follows the window: opening enables some,
 * closing disables them all.
 */
#include "cipher-puzzle/glyph_app.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <new>
#include <span>
#include <utility>

#include "about_banner.h"
#include "about_logo.h"
#include "cipher-puzzle/about_texts.h"
#include "cipher-puzzle/glyph_window.h"
#include "cipher-puzzle/grid.h"
#include "cipher-puzzle/help_text.h"
#include "cipher-puzzle/startup.h"
#include "host/kit/kit.h"
#include "window-library/about_box.h"
#include "window-library/colour_sets.h"
#include "window-library/help_window.h"
#include "window-library/menu.h"
#include "window-library/menu_bar.h"
#include "window-library/message_box.h"
#include "window-library/screen.h"
#include "window-library/text_view.h"

namespace glyphant {

using winlib::CommandEntry;
using winlib::Desktop;
using winlib::gDesktop;
using winlib::gFrameColors;
using winlib::gMaxX;
using winlib::gMaxY;
using winlib::gMenuBar;
using winlib::gStatusLine;
using winlib::kCmdCancel;
using winlib::kCmdMenu;
using winlib::kCmdMove;
using winlib::kCmdNo;
using winlib::kCmdQuit;
using winlib::kEventCommand;
using winlib::kMbCancel;
using winlib::kMbConfirmation;
using winlib::kMbInformation;
using winlib::kMbNo;
using winlib::kMbOk;
using winlib::kMbYes;
using winlib::kOptCenterX;
using winlib::kOptCenterY;
using winlib::kStateModified;
using winlib::MenuBar;
using winlib::MenuItem;
using winlib::Rect;
using winlib::StatusLine;
using winlib::SubMenu;

std::string gPuzzleName;
std::string gPuzzleDir;

// Only the first byte of each is cleared. That is enough for gPuzzleText, which is read as a
// zero-terminated string and tested by its first byte in openPuzzleWindow.
void clearPuzzleText() {
  gPuzzleText[0] = '\0';
  gPuzzleCode[0] = '\0';
}

// Remembers whether command 0 was still enabled. When Load holds a guard and confirmDiscard makes
// a second one, the inner guard finds the command disabled, keeps greyedHere_ false and restores
// nothing when it ends.
MenusGreyed::MenusGreyed() {
  Application* app = winlib::gApplication;
  if (app == nullptr) return;
  greyedHere_ = app->isCommandEnabled(0);
  app->disableCommand(0);
  if (gMenuBar != nullptr) gMenuBar->redraw();
}

MenusGreyed::~MenusGreyed() {
  Application* app = winlib::gApplication;
  if (app == nullptr || !greyedHere_) return;
  app->enableCommand(0);
  if (gMenuBar != nullptr) gMenuBar->redraw();
}

namespace {

// Height of the menu bar and of the status line alike; the desktop's height in the constructor
// allows for both.
constexpr int kBarHeight = 30;
constexpr int kPuzzleWindowColour = 11;

// The text windows (help): beyond the text's rows and columns, room for the frame, the
// title bar, the buttons and the scroll bar, in pixels.
constexpr int kTextWindowColour = 11;
constexpr int kTextWindowExtraHeight = 35;
constexpr int kTextWindowExtraWidth = 30;
constexpr int kTextMargin = 3;
// The text scroller takes the first five.
constexpr std::array<std::uint16_t, 6> kTextColours{15, 10, 0, 1, 14, 1};

// The puzzle commands, in the order the puzzle's close disables them.
constexpr std::array<Command, 7> kPuzzleCommands = {
    kCmdSave, kCmdSaveAs, kCmdEnterText, kCmdSolve, kCmdTriangle, kCmdCircle, kCmdSquare};

// The four menus: File, Options, Grid, Help.
MenuItem* buildMenus() {
  // Each call gets the chain so far, and items follow the submenu they belong to, so the order of
  // these lines is the order of the menus. Key codes are PC keyboard codes with the scan code in
  // the high byte and the character in the low one: Ctrl-N is 0x310E, scan code 0x31 and character
  // 14. The number after the key is the help context, which picks the hint: 1020 gives "Start a
  // new glyphant".
  MenuItem* chain = nullptr;
  chain = SubMenu::addSubMenu(chain, new SubMenu("~F~ile", 0x2100, 1019));
  chain = SubMenu::addItem(chain, new MenuItem("~N~ew", kCmdNewPuzzle, 0x310E, 1020, "Ctrl-N"));
  chain = SubMenu::addItem(chain, new MenuItem("~L~oad", kCmdLoadPuzzle, 0x260C, 1021, "Ctrl-L"));
  chain = SubMenu::addItem(chain, new MenuItem("~S~ave", kCmdSave, 0x1F13, 1022, "Ctrl-S"));
  chain = SubMenu::addItem(chain, new MenuItem("Save ~A~s", kCmdSaveAs, 0x1E01, 1023, "Ctrl-A"));
  chain = SubMenu::addItem(chain, new MenuItem());
  chain = SubMenu::addItem(chain, new MenuItem("~P~rint", kCmdPrintForm, 0x1910, 1033, "Ctrl-P"));
  chain = SubMenu::addItem(chain, new MenuItem());
  chain = SubMenu::addItem(chain, new MenuItem("E~x~it", kCmdQuit, 0x2D00, 1003, "Alt-X"));

  chain = SubMenu::addSubMenu(chain, new SubMenu("~O~ptions", 0x1800, 1024));
  // Key code 0 and an empty label: this command has no shortcut of its own.
  chain = SubMenu::addItem(chain, new MenuItem("~E~nter/Edit Name", kCmdEnterText, 0, 1031, ""));
  chain = SubMenu::addItem(chain, new MenuItem());
  chain = SubMenu::addItem(chain, new MenuItem("~S~olve Glyphant", kCmdSolve, 0, 1032, ""));

  chain = SubMenu::addSubMenu(chain, new SubMenu("~G~rid", 0x2200, 1025));
  chain = SubMenu::addItem(chain, new MenuItem("~T~riangle", kCmdTriangle, 0, 1026, ""));
  chain = SubMenu::addItem(chain, new MenuItem("~C~ircle", kCmdCircle, 0, 1027, ""));
  chain = SubMenu::addItem(chain, new MenuItem("~S~quare", kCmdSquare, 0, 1028, ""));

  chain = SubMenu::addSubMenu(chain, new SubMenu("~H~elp", 0x2300, 1004));
  chain = SubMenu::addItem(chain, new MenuItem("~A~bout", kCmdAbout, 0x4300, 1000, "F9"));
  chain = SubMenu::addItem(chain, new MenuItem());
  chain = SubMenu::addItem(chain, new MenuItem("~H~elp", kCmdShowHelp, 0x3B00, 1002, "F1"));
  return chain;
}

// Status-line hints of contexts 1000 to 1033; 1005 to 1018 are the file dialog's.
constexpr const char* kHints[] = {
    "Access program information & credits",
    "Access program warranty information",
    "Access online help",
    "Exit Glyphant",
    "Help-related commands (About, Online Help)",
    "Continue with program",
    "Select file to open",
    "Select file to save",
    "Select path for opening",
    "Select path for saving",
    "Edit filename to open",
    "Edit filename to save",
    "Edit path for opening",
    "Edit path for saving",
    "Select disk drive",
    "Open new file",
    "Open file",
    "Save file",
    "Cancel file operations and continue",
    "File-related commands (New, Exit)",
    "Start a new glyphant",
    "Load an existing glyphant",
    "Save the current glyphant",
    "Save the current glyphant with a different name",
    "Options (Enter name, Solve, etc.)",
    "Choose a different grid",
    "Use the triangle grid",
    "Use the circle grid",
    "Use the square grid",
    "Enter the solution for this glyphant",
    "Enter the text for this glyphant",
    "Enter or edit the text for this glyphant",
    "Try to solve this glyphant",
    "Print a contest entry form",
};
constexpr HelpContext kFirstHint = 1000;
// Catches a hint added or dropped, which would shift the later ones against the contexts used in
// buildMenus. It can't catch two hints that were swapped.
static_assert(std::size(kHints) == 34);

}  // namespace

// Each part is allocated without throwing, and its global is set only on success; the code below
// therefore tests gDesktop and gMenuBar before using them.
GlyphApp::GlyphApp() {
  setName("GlyphApp");
  hotKeys->push(new CommandEntry(0x2D00, kCmdQuit));  // Alt-X
  hotKeys->push(new CommandEntry(0x4400, kCmdMenu));  // F10
  hotKeys->push(new CommandEntry(0x4000, kCmdMove));  // F6
  // Nothing to save, solve or reshape before there is a puzzle.
  for (Command command : kPuzzleCommands) disableCommand(command);
  gPuzzleName.clear();
  gPuzzleDir.clear();

  // Rectangles are x, y, width and height. With gMaxY at 479 the menu bar takes rows 0 to 29, the
  // desktop 420 rows from 30 to 449, and the status line rows 450 to 479.
  if (auto* status = new (std::nothrow)
          StatusLine(Rect(0, gMaxY - 29, gMaxX + 1, kBarHeight), 3, {5, 8, 0, 1})) {
    gStatusLine = status;
    insert(status);
  }
  if (auto* bar = new (std::nothrow)
          MenuBar(Rect(0, 0, gMaxX + 1, kBarHeight), buildMenus(), 3, {5, 8, 0, 1, 2, 15, 1})) {
    gMenuBar = bar;
    insert(bar);
  }
  if (auto* desktop = new (std::nothrow) Desktop(0, kBarHeight, gMaxX + 1, gMaxY - 59, 2)) {
    gDesktop = desktop;
    insert(desktop);
  }
}

// The window goes with the desktop; it must not be touched after that.
GlyphApp::~GlyphApp() { puzzleWindow = nullptr; }

std::string GlyphApp::defaultHelpText() { return "Glyphant  (C) 1995 Dara Quint"; }

// Context 1020 gives index 20. A context below 1000 would wrap to a huge unsigned index, and one
// above 1033 lies past the table; both are left to the base class.
std::string GlyphApp::helpText(HelpContext context) {
  const std::size_t index = static_cast<std::size_t>(context) - kFirstHint;
  if (context >= kFirstHint && index < std::size(kHints)) return kHints[index];
  return Application::helpText(context);
}

// Quit is examined before the base class sees it, since afterwards it would be too late to refuse.
// A refused Quit is consumed here; an accepted one goes on with the puzzle window already closed.
void GlyphApp::handleEvent(Event& event) {
  // Nothing ends the program before the puzzle has been offered for saving.
  if (event.what == kEventCommand && event.code == kCmdQuit && !confirmDiscard()) {
    consumeEvent(event);
    return;
  }
  Application::handleEvent(event);
  if (event.what != kEventCommand) {
    consumeEvent(event);
    return;
  }
  switch (event.code) {
    case kCmdAbout: {
      const MenusGreyed greyed;
      showAbout();
      break;
    }
    case kCmdShowHelp: {
      const MenusGreyed greyed;
      showTextWindow(kHelpLines, "Glyphant Help");
      break;
    }
    case kCmdNewPuzzle:
      // The name is emptied only after confirmDiscard, which may still save the old puzzle and
      // offers that name in the dialog. The directory stays, so the next file dialog starts there.
      if (confirmDiscard()) {
        gPuzzleName.clear();
        (void)openPuzzleWindow("");  // it says itself when it fails
      }
      break;
    case kCmdLoadPuzzle: {
      const MenusGreyed greyed;
      // The order of the three calls matters. The old puzzle must be dealt with first, because
      // askPuzzleFile overwrites the name and directory, and because closing the window empties
      // the text that loadPuzzle fills. Cancelling the file dialog therefore leaves no puzzle
      // open.
      if (confirmDiscard() && askPuzzleFile(false) && loadPuzzle())
        (void)openPuzzleWindow(gPuzzleName);
      break;
    }
    case kCmdPrintForm: (void)printContestForm(); break;  // it reports its own failures
    case kCmdSave:
    case kCmdSaveAs: {
      const MenusGreyed greyed;
      if (savePuzzle(event.code) && puzzleWindow != nullptr) {
        // The save may have asked for a new name, so the title is set again. Clearing the modified
        // flag keeps confirmDiscard from asking about a puzzle that was just saved.
        puzzleWindow->setTitle(gPuzzleName);
        puzzleWindow->setState(kStateModified, false, false);
      }
      break;
    }
    // Returns without consuming the event, unlike the cases above.
    default: return;  // the puzzle window's commands and the library's
  }
  consumeEvent(event);
}

// An unmodified puzzle is closed without a question. Otherwise Cancel keeps it open, No drops the
// changes, and any other answer saves first.
bool GlyphApp::confirmDiscard() {
  if (puzzleWindow == nullptr) return true;
  if (puzzleWindow->state & kStateModified) {
    Command answer;
    {
      // The inner block ends this guard as soon as the question is answered, before any saving
      // starts.
      const MenusGreyed greyed;
      answer = winlib::messageBox("This glyphant has not been saved.  Do you want to save it?",
                                  kMbConfirmation | kMbYes | kMbNo | kMbCancel);
    }
    if (answer == kCmdCancel) return false;
    // Passing Save As makes savePuzzle ask for a name even when the puzzle already has one. If
    // that save fails or is cancelled, the puzzle stays open.
    if (answer != kCmdNo && !savePuzzle(kCmdSaveAs)) return false;
  }
  // Must come after the save, because closing empties the text that savePuzzle writes.
  closePuzzleWindow();
  return true;
}

// gPuzzleText must hold its final contents before the call: its first byte decides whether the
// window opens for a loaded puzzle or for a new one that still needs its text.
bool GlyphApp::openPuzzleWindow(std::string_view title) {
  if (puzzleWindow != nullptr || gDesktop == nullptr) return false;
  puzzleWindow = new (std::nothrow) GlyphWindow(title, kPuzzleWindowColour, gFrameColors);
  if (puzzleWindow == nullptr) return false;
  if (!puzzleWindow->isValid(0)) {
    // The window has no owner yet, so this destroys it without redrawing the desktop, and it
    // resets the text and the commands as well.
    closePuzzleWindow();
    (void)winlib::messageBox("Error creating main window.", kMbInformation | kMbOk);
    return false;
  }
  if (gPuzzleText[0] != '\0') {
    enableCommand(kCmdSolve);  // a loaded puzzle can only be solved
  } else {
    // Save and Save As wait for the first text: an empty puzzle cannot be stored.
    for (Command command : {kCmdEnterText, kCmdTriangle, kCmdCircle, kCmdSquare})
      enableCommand(command);
    // Posts the text command as if it had been chosen from the menu, so a new puzzle begins by
    // asking for its text.
    Event enter;
    enter.what = kEventCommand;
    enter.code = kCmdEnterText;
    postEvent(enter);
  }
  puzzleWindow->options =
      static_cast<winlib::ViewOptions>(puzzleWindow->options | kOptCenterX | kOptCenterY);
  gDesktop->insert(puzzleWindow);
  return true;
}

void GlyphApp::closePuzzleWindow() {
  if (puzzleWindow != nullptr) {
    // The member is set to null before the window is destroyed, so code that runs during the
    // destruction can't reach the window through it. The owner is read beforehand for the same
    // reason: afterwards the window is gone.
    GlyphWindow* window = std::exchange(puzzleWindow, nullptr);
    const bool shown = window->owner != nullptr;
    winlib::destroyView(window);
    // The window leaves its picture behind.
    if (shown && gDesktop != nullptr) gDesktop->redraw();
  }
  // Done even when no window was open; loadPuzzle counts on this to empty the text after a damaged
  // file. The grid shape, name and directory are left alone.
  clearPuzzleText();
  for (Command command : kPuzzleCommands) disableCommand(command);
}

void GlyphApp::showAbout() {
  if (gDesktop == nullptr) return;
  using namespace art;
  auto* box = new (std::nothrow) winlib::AboutBox(
      kProgramName, kProgrammer, kArtist, kMakerPageLines, kWarrantyLines, kVersion, kRevision,
      aboutBanner, aboutBannerRunCount, winlib::Point(aboutBannerWidth, aboutBannerHeight),
      aboutLogo, aboutLogoRunCount, winlib::Point(aboutLogoWidth, aboutLogoHeight),
      std::string_view(kMakersNotice));
  if (box == nullptr) return;
  // A box that is not valid is never run, but it is still destroyed below.
  if (box->isValid(0)) (void)gDesktop->runModal(box);
  winlib::destroyView(box);
}

// For 10 lines with a longest of 40 characters, and cells 8 pixels wide and 16 high, the height is
// 14 * 16 + 35 = 259 and the width 42 * 8 + 30 = 366, unless the desktop is smaller.
Rect textWindowBounds(const char* const* lines, const Rect& desktop) {
  const auto [count, longest] = winlib::measureLines(lines);
  const host::Kit& kit = host::kit();
  Rect bounds = desktop;  // x, y, width, height
  const int height = kit.rowsToPixels(count + 4) + kTextWindowExtraHeight;
  // The desktop's height stays in place unless the text needs less, so the narrowing cast only
  // sees values below a 16-bit height.
  if (height < bounds.y2) bounds.y2 = static_cast<std::int16_t>(height);
  // Capped at the desktop: a wider window would reach past the screen, and its buttons and
  // scroll bar with it.
  if (longest > 0)
    bounds.x2 = static_cast<std::int16_t>(
        std::min(kit.columnsToPixels(static_cast<int>(longest) + 2) + kTextWindowExtraWidth,
                 int{bounds.x2}));
  return bounds;
}

// The window exists for this one call: it is made, inserted and run until the user closes it, then
// destroyed. Failing to make it shows nothing and reports nothing to the caller.
void GlyphApp::showTextWindow(const char* const* lines, std::string_view title) {
  if (gDesktop == nullptr) return;
  auto* window = new (std::nothrow) winlib::Helpwindow(
      textWindowBounds(lines, gDesktop->localRect()), kTextWindowColour, title, lines, gFrameColors,
      winlib::gButtonColors,
      std::span(winlib::gScrollColors).first<winlib::kScrollBarColourCount>(),
      std::span(kTextColours).first<winlib::kTextScrollerColourCount>(), kTextMargin, 0);
  if (window == nullptr) return;
  if (window->isValid(0)) {
    gDesktop->insert(window);
    (void)gDesktop->runModal(window);
  }
  winlib::destroyView(window);
}

}  // namespace glyphant
