// glyphant's application class: its hot keys, the commands that need a puzzle, the status
// line with the program's hints, the menu bar with its four menus, the desktop, and the
// commands of the menus. At most one puzzle window (glyph_window.h) is open at a time; the
// application keeps it and closes it before anything replaces or ends the puzzle.
#pragma once

#include <string>
#include <string_view>

#include "window-library/application.h"

namespace glyphant {

// The window library's names that glyphant's declarations build on.
using winlib::Application;
using winlib::Command;
using winlib::Event;
using winlib::HelpContext;

class GlyphWindow;

// The program's commands.
inline constexpr Command kCmdAbout = 1000;
inline constexpr Command kCmdShowHelp = 1002;
inline constexpr Command kCmdNewPuzzle = 1003;
inline constexpr Command kCmdLoadPuzzle = 1004;
inline constexpr Command kCmdSolve = 1005;
inline constexpr Command kCmdEnterText = 1006;
inline constexpr Command kCmdPrintForm = 1007;
inline constexpr Command kCmdSave = 1008;
inline constexpr Command kCmdSaveAs = 1009;
inline constexpr Command kCmdTriangle = 1012;
inline constexpr Command kCmdCircle = 1013;
inline constexpr Command kCmdSquare = 1014;

// The title of a puzzle window that has no file yet.
inline constexpr const char* kNoName = "NONAME";

// The puzzle's file: its base name (empty for a new puzzle) and its directory. Only New
// empties the name; closing a puzzle keeps both.
extern std::string gPuzzleName;
extern std::string gPuzzleDir;

// Empties gPuzzleText and gPuzzleCode (grid.h).
void clearPuzzleText();

// Greys the menu bar's titles while a box runs and brings them back after it: command 0
// disabled (enabled) and the bar redrawn, each time. A box opened from a box (help from the
// text dialog) leaves them grey: only the outermost guard brings them back.
class MenusGreyed {
 public:
  MenusGreyed();
  ~MenusGreyed();
  MenusGreyed(const MenusGreyed&) = delete;
  MenusGreyed& operator=(const MenusGreyed&) = delete;

 private:
  bool greyedHere_ = false;
};

class GlyphApp : public Application {
 public:
  // Registers the hot keys and disables the puzzle commands, then builds the status line,
  // the menu bar and the desktop, each set as its global and inserted when it could be made.
  GlyphApp();
  ~GlyphApp() override;

  GlyphWindow* puzzleWindow = nullptr;  // owned by the desktop while it is open

  void handleEvent(Event& event) override;
  std::string helpText(HelpContext context) override;  // the hints of contexts 1000 to 1033
  std::string defaultHelpText() override;

  // ---- The puzzle window. Each returns true for success (or: go on).
  // Before anything replaces or ends the puzzle: for a modified puzzle asks whether to save
  // it (Cancel, or a save that did not happen, answers false); then closes the window.
  [[nodiscard]] virtual bool confirmDiscard();
  // Makes and shows the window for the current puzzle state, titled `title` ("NONAME" when
  // empty). False, and nothing done, when a puzzle window is open or cannot be made.
  [[nodiscard]] virtual bool openPuzzleWindow(std::string_view title);
  // Destroys the window if there is one, empties the text and the code and disables the
  // puzzle commands.
  virtual void closePuzzleWindow();

  // ---- The boxes and files of later work; until they come these show and change nothing.
  virtual void showAbout();
  // lines: a null-terminated array of text lines, or null for none.
  virtual void showTextWindow(const char* const* lines, std::string_view title);
  // saveMode false: a file to open; true: a name to save under. Sets gPuzzleName and
  // gPuzzleDir and returns true when the user chose a usable name.
  [[nodiscard]] virtual bool choosePuzzleFile(bool saveMode);
  // Reads the file of gPuzzleDir and gPuzzleName into the puzzle state.
  [[nodiscard]] virtual bool loadPuzzle();
  // Writes the puzzle (command kCmdSave or kCmdSaveAs; Save As always asks for a name).
  [[nodiscard]] virtual bool savePuzzle(Command command);
  virtual void printContestForm();
};

}  // namespace glyphant
