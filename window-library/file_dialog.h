// The library's open and save dialog (FileDialog) and its row of drive buttons
// (DriveButtonGroup). The dialog shows the drives, the current directory in a path field, a
// name field, a list of the directory's subdirectories and one of its files matching the
// caller's patterns, and the buttons Open or Save, Cancel and optionally New File and Help.
// It checks typed names, changes directory only to one that exists, and hands the chosen
// directory and name back.
//
// Drives are the host's drive map (host/dos); directories are DOS paths with the real names
// as they are on disk ("C:\Puzzles\Old\", always absolute and ending with a backslash).
// Patterns match without regard to case, as DOS finds do, and names are shown and returned
// as they are on disk or as the user typed them.
//
// Lifetime: the caller makes the dialog, checks isValid(0), inserts it into the desktop and
// runs it modally; the result is kCmdOk (a name was accepted), kCmdCancel (Cancel or Esc),
// kCmdHelp or kCmdNewFile. The caller destroys it with destroyView. A DOS view
// (host::Dos::current()) must exist while the dialog does.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "window-library/button.h"
#include "window-library/control_group.h"
#include "window-library/editor_variants.h"
#include "window-library/frame.h"
#include "window-library/pick_list.h"
#include "window-library/scroll_bar.h"
#include "window-library/toggle_item.h"
#include "window-library/window.h"

namespace winlib {

inline constexpr Command kCmdNewFile = 961;
// Drive button i announces 3324 + i; only the first six drives get a button.
inline constexpr Command kCmdFirstDrive = 3324;
inline constexpr int kMaxDriveButtons = 6;

// One pattern of the file list, such as "*.GLY".
struct FilePattern {
  std::string pattern;
};

// The usable drives' letters, in order from A. A drive counts when it is mapped; A: and B:
// also need to be the letter their unit answers to (isRealFloppyLetter).
std::string listDrives();
bool driveExists(char letter);
// A unit reached by two letters (A: and B: mapped to one directory) answers to one of them:
// the current drive when it is one of them, else the first. The other letter is a phantom.
bool isRealFloppyLetter(char letter);

class DriveButtonGroup : public ControlGoup {
 public:
  // c0, c1: the colour pair handed to ControlGoup; textColour its title colour (the group
  // draws neither bevel nor title).
  DriveButtonGroup(const Rect& bounds, int colour, int c0, int c1, int textColour);
  ~DriveButtonGroup() override;

  // Marks the group as closing first, so the dialog ignores its buttons' last broadcasts.
  void detach() override;
  // Left and Right (not Up and Down) move between the buttons, with wrap-around.
  void handleEvent(Event& event) override;
  void draw() override;  // its colour and its buttons
};

class FileDialog : public Dialog {
 public:
  // scrollColours: the first six of a scroll colour set. startDirectory: a DOS path (empty:
  // the current directory of the current drive). initialName: shown in the name field and
  // made current when not empty.
  FileDialog(int colour, std::string_view title, const FrameColours& frameColours,
             const ToggleColours& radioColours, const PickListColours& listColours,
             const ButtonColours& buttonColours, const FramedEditorColours& fieldColours,
             std::span<const std::uint16_t, kScrollBarColourCount> scrollColours,
             std::vector<FilePattern> patterns, std::string_view startDirectory, bool saveMode,
             bool showExtensions, bool beep, std::string_view initialName, bool newFileButton,
             bool helpButton);
  ~FileDialog() override;

  PickItems directories{11};
  PickItems files{11};
  DriveButtonGroup* driveGroup = nullptr;  // children of the dialog
  PickList* directoryList = nullptr;
  PickList* fileList = nullptr;
  FramedClearedEditor* pathField = nullptr;
  FramedClearedEditor* nameField = nullptr;
  std::vector<FilePattern> patterns;
  std::string shownPath;  // what the path field shows
  std::string directory;  // "X:\...\": absolute, real names, trailing backslash
  std::string fileName;
  bool saveMode = false;
  bool showExtensions = false;
  bool beep = false;
  std::string driveLetters;

  // The current directory with its trailing backslash, and the file name (without
  // extension unless extensions are shown).
  const std::string& getDirectory() const { return directory; }
  const std::string& getFileName() const { return fileName; }

  // Reads the current directory into the two arrays.
  virtual void fillLists();
  // Goes to the directory when it exists (true); otherwise the directory stays, the path
  // field shows it again and, with the beep flag, the application beeps (false). A
  // critical error while the drive is read (answered Cancel) counts as not existing.
  bool changeDirectory(std::string_view path);
  void abbreviatePath();
  // Name checks: a blank ends the name (only blanks may follow, and they are cut off).
  // Accepted: the cut name; nothing when refused.
  std::optional<std::string> isValidFileName(std::string_view name) const;
  std::optional<std::string> isValidDirectory(std::string_view path) const;

  void handleEvent(Event& event) override;

 private:
  // Presses the button of the current directory's drive, when it has one; with none, no
  // button is shown pressed.
  void selectDriveButton(bool redraw);
  // After a change asked for by path: the buttons follow the drive now current.
  void checkDriveButton();
  void showName(std::string_view name);
  void showPath();
  std::string currentFileName() const;
  bool syncingButtons_ = false;  // the group's echo of our own press is not a drive change
};

}  // namespace winlib
