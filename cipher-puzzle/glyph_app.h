// glyphant's application class: its hot keys, the commands that need a puzzle, the status
// line with the program's hints, the menu bar with its four menus, the desktop, and the
// commands of the menus. At most one puzzle window (glyph_window.h) is open at a time; the
// application keeps it and closes it before anything replaces or ends the puzzle.
#pragma once

#include <optional>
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

// The DOS path of a puzzle file: directory (empty: the current one), name, ".GLY". A
// directory not ending in "\", "/" or ":" gets a "\".
std::string puzzleFilePath(std::string_view directory, std::string_view name);
// Whether the file at the DOS path (of the current host::Dos) opens for reading and begins
// with the puzzle files' signature. The file is closed again.
bool isPuzzleFile(const std::string& path);

// What one run of the file dialog is asked to show.
struct PuzzleFileRequest {
  std::string title;     // "Open a Glyphant" or "Save Your Glyphant"
  std::string wildcard;  // "*.GLY"
  bool saveMode = false;
  std::string directory;  // where the dialog starts: empty for the current directory
  std::string name;       // the name it starts with, without extension
};

// What the user chose in it: OK with the dialog's directory ("X:\PATH\", with a trailing
// backslash, or empty for the current directory) and the name as typed, without the
// extension (possibly empty).
struct PuzzleFileChoice {
  std::string directory;
  std::string name;
};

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

// The rectangle (x, y, width, height) of a text window over the lines (null-terminated; null
// for none) on a desktop whose localRect() is `desktop`: as high as the lines' rows with 4
// more plus 35 pixels, and as wide as the longest line with 2 more columns plus 30 pixels,
// neither beyond the desktop's; without lines as wide as the desktop.
winlib::Rect textWindowBounds(const char* const* lines, const winlib::Rect& desktop);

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

  // ---- The puzzle's file (app_files.cpp). Files go through the current host::Dos.
  // saveMode false: a file to open; true: a name to save under. Runs the file dialog until
  // the user chose a usable name, saying what is wrong with each other one (no name, no such
  // file, not a puzzle file, a file that is there and not to be replaced); then sets
  // gPuzzleName and gPuzzleDir and returns true. False when the user cancelled.
  [[nodiscard]] bool askPuzzleFile(bool saveMode);
  // Reads the file of gPuzzleDir and gPuzzleName into gGridShape and gPuzzleText. A file
  // that cannot be opened fails without a word; a damaged one closes the puzzle (the text
  // emptied) with "Error loading glyphant file.".
  [[nodiscard]] virtual bool loadPuzzle();
  // Writes the puzzle (command kCmdSave or kCmdSaveAs; Save As, or a puzzle without a file,
  // asks for a name first). The new file replaces the old one only once it is complete, so
  // a failed save leaves the old file as it was. A failure says "Glyphant file NOT saved.";
  // an empty text is refused so before anything is asked or written.
  [[nodiscard]] virtual bool savePuzzle(Command command);

  // ---- The boxes.
  // The about box with the program's credits, its two text pages and pictures, run modally
  // on the desktop (nothing without one).
  virtual void showAbout();
  // Runs a help window with the lines (a null-terminated array, or null for none) under the
  // title on the desktop, sized by textWindowBounds; it can print them.
  virtual void showTextWindow(const char* const* lines, std::string_view title);
  // One run of the file dialog (the colour sets, the beep flag gSoundOn, extensions not
  // shown, a Help button and no New File button are the program's fixed choices). Help is
  // the dialog's own business: it shows the help text and runs again. OK gives the choice,
  // whatever it is; nothing for Cancel, or for a dialog that could not be made (after it said
  // "Error creating file dialog."). askPuzzleFile calls it again, with the last choice as
  // the request's directory and name, for as long as the choice will not do.
  [[nodiscard]] virtual std::optional<PuzzleFileChoice> choosePuzzleFile(
      const PuzzleFileRequest& request);
  // The contest entry form (contest_form.cpp): asks "Ok to print?", then prints it. True
  // when the whole form was printed.
  [[nodiscard]] virtual bool printContestForm();
};

}  // namespace glyphant
