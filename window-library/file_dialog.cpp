/*
 * Lets the user pick a drive, a directory and a file name, and keeps the fields, lists and drive
 * buttons in step with one current directory. Each way of changing directory (a drive button, a
 * typed path, a chosen list entry) goes through changeDirectory, which tests the target before it
 * replaces anything, and then through checkDriveButton. Each way of accepting a name ends in the
 * OK command, where handleEvent checks the name once more before Dialog sees it. The directory
 * string ends in a separator, the drive letters are in button order, and much of the code relies
 * on both.
 */
#include "window-library/file_dialog.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "host/dos/dos.h"
#include "host/kit/kit.h"
#include "window-library/application.h"
#include "window-library/critical_error.h"
#include "window-library/event.h"
#include "window-library/message_box.h"
#include "window-library/screen.h"
#include "window-library/text_view.h"

namespace winlib {

namespace {

// The high byte is the scan code and the low byte the character, which is 0 for the arrows, so
// whole words are compared.
constexpr KeyCode kKeyEnter = 0x1C0D;
constexpr KeyCode kKeyUp = 0x4800;
constexpr KeyCode kKeyDown = 0x5000;
constexpr KeyCode kKeyLeft = 0x4B00;
constexpr KeyCode kKeyRight = 0x4D00;

constexpr int kDriveButtonWidth = 45;
constexpr int kShownPathColumns = 33;  // what the path field shows
constexpr int kListRows = 10;

constexpr const char* kBadFileName = "Invalid characters in file name.";
constexpr const char* kBadDirectory = "Invalid characters in directory name.";

// Unlike std::isalnum it ignores the locale and accepts negative char values, so bytes from 0x80
// up are simply refused.
bool isAsciiAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// "C:\DATA" becomes "C:\DATA\", while a path that already ends in either slash is left alone. An
// empty path becomes "\".
std::string withBackslash(std::string path) {
  if (path.empty() || (path.back() != '\\' && path.back() != '/')) path += '\\';
  return path;
}

// A blank ends a name: only blanks may follow it, and they are cut off.
std::optional<std::string_view> cutAtBlank(std::string_view text) {
  // "AB  " gives "AB", "A B" and " AB" give nothing, and a text of blanks gives an empty name. The
  // result points into the caller's text.
  const std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return text;
  if (text.find_first_not_of(' ', blank) != std::string_view::npos) return std::nullopt;
  return text.substr(0, blank);
}

// The command is queued, not carried out here, so it comes back through handleEvent after the
// present event is finished.
void postCommand(View& from, Command command) {
  Event e;
  e.what = kEventCommand;
  e.code = command;
  e.infoPointer = &from;
  from.postEvent(e);
}

// The letters of a drive's unit: every mapped letter on the same directory.
std::vector<char> unitLetters(const host::DriveMap& drives, char letter) {
  std::vector<char> out;
  for (char l : drives.letters())
    if (drives.root(l) == drives.root(letter)) out.push_back(l);
  return out;
}

}  // namespace

// ---- Drives ------------------------------------------------------------------------------

bool driveExists(char letter) { return host::Dos::current().driveExists(letter); }

// When several letters share one directory, just one of them counts as real: the current drive if
// it is among them, else the first. With A and B on the same directory, A is real while C is
// current, but B is real while B is current.
bool isRealFloppyLetter(char letter) {
  const host::Dos& dos = host::Dos::current();
  const char l = host::driveLetter(letter);
  if (!dos.driveExists(l)) return false;
  const std::vector<char> unit = unitLetters(dos.drives(), l);
  if (unit.size() == 1) return true;
  const bool currentShares = std::find(unit.begin(), unit.end(), dos.currentDrive()) != unit.end();
  return l == (currentShares ? dos.currentDrive() : unit.front());
}

// The position of a letter in this string is also the index of its button and the offset of its
// command, so the order matters. Letters from C on are listed even when they share a directory.
std::string listDrives() {
  std::string letters;
  for (char l = 'A'; l <= 'Z'; ++l) {
    if (!driveExists(l)) continue;
    if ((l == 'A' || l == 'B') && !isRealFloppyLetter(l)) continue;
    letters += l;
  }
  return letters;
}

// ---- DriveButtonGroup --------------------------------------------------------------------

DriveButtonGroup::DriveButtonGroup(const Rect& bounds, int c, int c0, int c1, int textColour)
    : ControlGoup(bounds, c, c0, c1, textColour, "Trash", 0) {
  setName("DriveButtonGroup");
}

DriveButtonGroup::~DriveButtonGroup() = default;

void DriveButtonGroup::detach() {
  // Set before the base detaches, because FileDialog ignores drive broadcasts from a closing
  // group; otherwise taking the group down could change the directory.
  state = static_cast<ViewState>(state | kStateClosing);
  ControlGoup::detach();
}

void DriveButtonGroup::handleEvent(Event& event) {
  // The row moves with Left and Right; Up and Down belong to the other controls.
  if (event.what == kEventKey && (event.code == kKeyUp || event.code == kKeyDown)) return;
  ControlGoup::handleEvent(event);
  // Tested again after the base has run, so a key it has consumed does not also move the
  // selection.
  if (event.what == kEventKey && (event.code == kKeyLeft || event.code == kKeyRight)) {
    selectNextChild(event.code == kKeyRight);
    consumeEvent(event);
  }
}

void DriveButtonGroup::draw() {
  host::Kit& kit = host::kit();
  const int saved = kit.color();
  hideMouse();
  applyClip();
  const Point s = toScreen(Point(0, 0));
  kit.setColor(colour);
  // Only the background and the buttons are painted, and the drawing colour found on entry is put
  // back afterwards.
  kit.fillRect(s.x, s.y, s.x + size.x, s.y + size.y);
  drawChildren(first, nullptr);
  kit.setColor(saved);
  showMouse();
}

// ---- FileDialog --------------------------------------------------------------------------

FileDialog::FileDialog(int c, std::string_view titleText, const FrameColours& frameColours,
                       const ToggleColours& radioColours, const PickListColours& listColours,
                       const ButtonColours& buttonColours, const FramedEditorColours& fieldColours,
                       std::span<const std::uint16_t, kScrollBarColourCount> scrollColours,
                       std::vector<FilePattern> patternList, std::string_view startDirectory,
                       bool save, bool extensions, bool beepOnError, std::string_view initialName,
                       bool newFileButton, bool helpButton)
    : Dialog(1, 1, 480, 340, c, titleText, frameColours),
      patterns(std::move(patternList)),
      saveMode(save),
      showExtensions(extensions),
      beep(beepOnError) {
  setName("FileDialog");
  options = static_cast<ViewOptions>(options | kOptCenterX | kOptCenterY);
  host::Dos& dos = host::Dos::current();

  // A start directory that is gone opens the current one instead.
  host::ResolvedPath start = dos.resolve(
      startDirectory.empty() ? std::string{dos.currentDrive(), ':'} : std::string(startDirectory));
  if (start.error) start = dos.resolve(std::string{dos.currentDrive(), ':'});
  // From here on the directory ends in a separator, so a pattern or an entry name can be appended
  // directly.
  directory = withBackslash(start.dosPath());
  // Needed before the group is made, since the number of letters sets its width.
  driveLetters = listDrives();

  const int textColour = fieldColours[1];
  const auto label = [&](int x, int y, int w, std::string_view text) {
    insert(new TextView(Rect(x, y, w, 20), textColour, c, text, 0));
  };
  label(20, 9, 60, "Drives:");
  driveGroup = new DriveButtonGroup(
      Rect(95, 8, static_cast<int>(driveLetters.size()) * kDriveButtonWidth, 20), c,
      radioColours[1], radioColours[2], textColour);
  driveGroup->setHelpContext(1014);
  // The index ties position, letter and command together: with letters "ACD", i = 2 puts D at x =
  // 90 with command kCmdFirstDrive + 2.
  for (std::size_t i = 0; i < driveLetters.size() && i < kMaxDriveButtons; ++i) {
    const std::string text{'~', driveLetters[i], '~', ':'};
    driveGroup->insert(
        new RadioButton(Rect(static_cast<int>(i) * kDriveButtonWidth, 0, kDriveButtonWidth, 20), c,
                        radioColours, text, static_cast<Command>(kCmdFirstDrive + i), 1014, 0));
  }
  // No redraw is asked for, as the group is not yet in the dialog.
  selectDriveButton(false);
  insert(driveGroup);

  label(20, 39, 60, "Path:");
  // The length limit of 35 leaves a little room beyond the 33 columns that showPath fills at most.
  pathField = new FramedClearedEditor(Rect(95, 39, 270, 21), c, fieldColours, 1, 35, 2, '\x01', 0,
                                      9, false);
  pathField->setHelpContext(saveMode ? 1013 : 1012);
  insert(pathField);
  label(20, 69, 60, "File:");
  nameField = new FramedClearedEditor(Rect(95, 69, showExtensions ? 104 : 72, 21), c, fieldColours,
                                      1, 20, 2, '\x01', 0, 9, false);
  nameField->setHelpContext(saveMode ? 1011 : 1010);
  insert(nameField);

  // Fills the lists before the pick lists are built on them.
  fillLists();
  const auto list = [&](int x, int labelX, std::string_view heading, PickItems& items,
                        HelpContext help) {
    insert(new TextView(Rect(labelX, 100, 140, 20), textColour, c,
                        std::string(1, kCenterMark) + std::string(heading), 0));
    // The bar comes first because the pick list is handed a pointer to it. It starts 2 pixels
    // right of the 110-pixel list.
    auto* bar = new ScrollBar(Rect(x + 112, 120, 14, 174), c, scrollColours);
    bar->options = static_cast<ViewOptions>(bar->options | kOptLate);
    insert(bar);
    auto* pick = new PickList(Rect(x, 120, 110, 174), c, listColours, &items, kListRows, bar);
    pick->setHelpContext(help);
    insert(pick);
    return pick;
  };
  directoryList = list(20, 10, "Directories", directories, saveMode ? 1009 : 1008);
  fileList = list(200, 185, "Files", files, saveMode ? 1007 : 1006);

  // Saving shows at most three buttons, at y = 80, 152 and 224. Opening can show four, so they
  // stand closer: 80, 131, 182 and 233.
  const int gap = saveMode ? 40 : 19;
  int y = 80;
  const auto button = [&](std::string_view text, Command command, bool isDefault,
                          HelpContext help) {
    auto* b = new Button(Rect(370, y, 85, 32), c, text, command, buttonColours, isDefault, 0);
    b->setHelpContext(help);
    insert(b);
    y += gap + 32;
  };
  button(saveMode ? "~S~ave" : "~O~pen", kCmdOk, true, saveMode ? 1017 : 1016);
  button("~C~ancel", kCmdCancel, false, 1018);
  if (!saveMode && newFileButton) button("~N~ew File", kCmdNewFile, false, 1015);
  if (helpButton) button("~H~elp", kCmdHelp, false, 1002);

  abbreviatePath();
  showPath();
  // The first selection goes to whatever is most useful: a given name, else the first file list
  // entry, else the directories, else the empty name field. The given name is not checked here but
  // when OK arrives.
  if (!initialName.empty()) {
    showName(initialName);
    nameField->select();
  } else if (!files.empty()) {
    showName(currentFileName());
    fileList->select();
  } else if (!directories.empty()) {
    directoryList->select();
  } else {
    nameField->select();
  }
}

FileDialog::~FileDialog() = default;

// Only appends, so a caller that refills must clear both lists first.
void FileDialog::fillLists() {
  host::Dos& dos = host::Dos::current();
  host::FindRecord record;
  // A search with the directory attribute returns plain files as well, so each record's own
  // attribute is tested.
  for (host::DosError e = dos.findFirst(directory + "*.*", host::kAttrDirectory, record); !e;
       e = dos.findNext(record))
    if (record.attribute & host::kAttrDirectory)
      (void)directories.insert(std::make_unique<DirEntry>(record.name));
  for (const FilePattern& pattern : patterns)
    for (host::DosError e = dos.findFirst(directory + pattern.pattern, 0, record); !e;
         e = dos.findNext(record)) {
      // "REPORT.TXT" is listed as "REPORT" when extensions are hidden, but ".CFG" stays whole
      // because its dot is at position 0.
      std::string name = record.name;
      // The extension is what follows the last dot, as the pattern matched it.
      if (const std::size_t dot = name.rfind('.');
          !showExtensions && dot != std::string::npos && dot > 0)
        name.resize(dot);
      (void)files.insert(std::make_unique<DirEntry>(name));
    }
}

// Nothing is replaced until the new directory has been read, so after a failure the old directory
// and lists still hold and only the path field is put back.
bool FileDialog::changeDirectory(std::string_view path) {
  host::Dos& dos = host::Dos::current();
  // Discards an error left from earlier, so that the check after findFirst sees only what this
  // search raised.
  if (gCriticalErrorBox != nullptr) (void)gCriticalErrorBox->takeError();
  // The drive is the path's first letter only when a colon follows; else DOS's own rule.
  const host::ResolvedPath r = dos.resolve(std::string(path));
  bool exists = !r.error;
  std::string tested;
  if (exists) {
    tested = withBackslash(r.dosPath());
    // Reading the directory touches the drive: a missing medium raises the critical error
    // here, which the box answers.
    host::FindRecord record;
    const host::DosError e = dos.findFirst(
        tested + "*.*", host::kAttrDirectory | host::kAttrHidden | host::kAttrSystem, record);
    const bool critical = gCriticalErrorBox != nullptr && gCriticalErrorBox->takeError() != 0;
    // Finding no entry still counts as success, since a directory may be empty.
    exists = !critical && (e == host::dos_error::kNone || e == host::dos_error::kNoMoreFiles);
  }
  if (!exists) {
    if (beep && gApplication != nullptr) gApplication->beep();
    // The typed path gives way to the last good one. showPath does not redraw, so that is done
    // separately.
    showPath();
    pathField->redraw();
    return false;
  }
  directories.clear();
  files.clear();
  directory = tested;
  fillLists();
  // Position, top row and scroll bar go back to 0, as the old values could lie beyond the end of a
  // shorter list.
  for (PickList* pick : {directoryList, fileList}) {
    pick->setCurrent(0);
    pick->top = 0;
    if (pick->scrollBar != nullptr) pick->scrollBar->value = 0;
    (void)pick->refresh();
  }
  abbreviatePath();
  showPath();
  fileName.clear();
  if (!files.empty()) {
    fileList->select();
    fileName = currentFileName();
  } else if (!directories.empty()) {
    directoryList->select();
  }
  // With no files the name is empty here, which wipes the name belonging to the directory just
  // left.
  showName(fileName);
  if (client != nullptr) client->redraw();
  return true;
}

void FileDialog::abbreviatePath() {
  // "C:\PROJECTS\LIBRARY\SOURCES\WINDOWS\" has 36 characters and is shown as "C:\...\WINDOWS\".
  // The search for the last component starts at size - 2 to step over the closing backslash.
  shownPath = directory;
  if (shownPath.size() <= kShownPathColumns) return;
  // The drive part, "...", and the last component between its backslashes.
  const std::size_t last = directory.find_last_of('\\', directory.size() - 2);
  // A result still over 33 characters is cut below to "..." and its last 30 characters.
  if (last != std::string::npos && last >= 2)
    shownPath = directory.substr(0, 3) + "..." + directory.substr(last);
  // A last component longer than the field keeps its end.
  if (shownPath.size() > kShownPathColumns)
    shownPath = "..." + shownPath.substr(shownPath.size() - (kShownPathColumns - 3));
}

// Returns the name without trailing blanks, or nothing when it is refused. With extensions on,
// "A.TXT " gives "A.TXT", while "A.B.C" fails at the second dot and "A.HTML" at the fourth letter
// after it. An empty name passes. Separators and colons are refused, so a name cannot lead out of
// the directory.
std::optional<std::string> FileDialog::isValidFileName(std::string_view name) const {
  const std::optional<std::string_view> cut = cutAtBlank(name);
  if (!cut) return std::nullopt;
  bool dot = false;
  std::size_t afterDot = 0;
  for (char ch : *cut) {
    if (ch == '.') {
      if (!showExtensions || dot) return std::nullopt;
      dot = true;
      continue;
    }
    if (!isAsciiAlnum(ch) && std::string_view("!#$&'-_~").find(ch) == std::string_view::npos)
      return std::nullopt;
    if (dot && ++afterDot > 3) return std::nullopt;
  }
  return std::string(*cut);
}

// Checks characters only; whether the directory exists is left to changeDirectory. A colon may
// stand only in second place, so "C:\DATA" passes and "CD:\X" does not.
std::optional<std::string> FileDialog::isValidDirectory(std::string_view path) const {
  const std::optional<std::string_view> cut = cutAtBlank(path);
  if (!cut) return std::nullopt;
  for (std::size_t i = 0; i < cut->size(); ++i) {
    const char ch = (*cut)[i];
    if (ch == ':' && i != 1) return std::nullopt;
    // "/" separates as "\" does on this system.
    if (!isAsciiAlnum(ch) && std::string_view("!#$&-.:\\/_~").find(ch) == std::string_view::npos)
      return std::nullopt;
  }
  return std::string(*cut);
}

void FileDialog::selectDriveButton(bool redrawNow) {
  // Gives npos for a drive without a letter in the list, which no button index equals, so every
  // button is then released.
  const std::size_t index = directory.empty() ? std::string::npos : driveLetters.find(directory[0]);
  RadioButton* chosen = nullptr;
  int i = 0;
  // The count follows the group's children, so the group must hold the drive buttons alone, in
  // letter order.
  for (View* v = driveGroup->first; v != nullptr; v = v->next, ++i) {
    auto* b = dynamic_cast<RadioButton*>(v);
    if (b == nullptr) continue;
    if (static_cast<std::size_t>(i) == index) {
      chosen = b;
    } else if (b->on != 0) {
      b->on = 0;
      if (redrawNow) b->redraw();
    }
  }
  // The seventh drive, or one without a button: none is shown pressed.
  if (chosen == nullptr) return;
  chosen->press(redrawNow);
  chosen->select();
  // While the flag is set, handleEvent ignores drive broadcasts, so bringing the buttons in step
  // does not start another change of directory. The earlier value is put back so that nested calls
  // keep the guard.
  const bool wasSyncing = std::exchange(syncingButtons_, true);
  (void)sendMessage(driveGroup, kEventBroadcast, kBroadcastRadioSelected, chosen);
  syncingButtons_ = wasSyncing;
}

// Does nothing when the pressed button already matches the directory. If D is pressed but cannot
// be read, the directory stays on C and this presses C again.
void FileDialog::checkDriveButton() {
  int i = 0;
  for (View* v = driveGroup->first; v != nullptr; v = v->next, ++i)
    if (const auto* b = dynamic_cast<const RadioButton*>(v); b != nullptr && b->on != 0)
      if (static_cast<std::size_t>(i) < driveLetters.size() && driveLetters[i] == directory[0])
        return;
  selectDriveButton(true);
}

void FileDialog::showName(std::string_view name) {
  (void)nameField->setText(name);
  nameField->setCursor(0, 0);
  nameField->redraw();
}

// Leaves the redraw to the caller, unlike showName.
void FileDialog::showPath() {
  (void)pathField->setText(shownPath);
  pathField->setCursor(0, 0);
}

std::string FileDialog::currentFileName() const {
  // A list without a current entry has a negative index and gives an empty name.
  const PickItem* item =
      fileList != nullptr && fileList->current >= 0 ? files.at(fileList->current) : nullptr;
  return item != nullptr ? std::string(item->text()) : std::string();
}

// Commands and Enter are dealt with before Dialog, which could otherwise end the run or use the
// key; broadcasts are dealt with after it.
void FileDialog::handleEvent(Event& event) {
  if (event.what == kEventCommand) {
    if (event.code == kCmdCancel) {
      fileName.clear();
    } else if (event.code == kCmdOk) {
      const std::optional<std::string> name = isValidFileName(nameField->getText());
      if (!name) {
        (void)messageBox(kBadFileName, kMbInformation | kMbOk);
        // Consuming the command keeps it from Dialog, so the dialog stays open for the name to be
        // corrected.
        consumeEvent(event);
        return;
      }
      fileName = *name;
    } else if (event.code == kCmdNewFile) {
      fileName.clear();
      // The event is consumed, so the result is set here directly, and only during a modal run.
      if (state & kStateModal) modalResult = kCmdNewFile;
      consumeEvent(event);
      return;
    }
  } else if (event.what == kEventKey && event.code == kKeyEnter && client != nullptr) {
    if (client->current == pathField) {
      if (const std::optional<std::string> path = isValidDirectory(pathField->getText())) {
        (void)changeDirectory(*path);
        // Called after a failure too, since it compares the buttons with the directory that is
        // really in force.
        checkDriveButton();
      } else {
        (void)messageBox(kBadDirectory, kMbInformation | kMbOk);
      }
      consumeEvent(event);
      return;
    }
    if (client->current == nameField) {
      // Names stay as typed: Linux names differ by case.
      if (const std::optional<std::string> name = isValidFileName(nameField->getText())) {
        nameField->redraw();
        // The posted OK reads and checks the field again, so this path and the button share one
        // way out.
        postCommand(*this, kCmdOk);
      } else {
        (void)messageBox(kBadFileName, kMbInformation | kMbOk);
      }
      consumeEvent(event);
      return;
    }
  }

  Dialog::handleEvent(event);
  if (event.what != kEventBroadcast) return;

  if (event.code == kBroadcastIdle) {
    // Follows the typing unchecked; the checked name replaces it when OK is handled.
    fileName = nameField->getText();
  } else if (event.code >= kCmdFirstDrive && event.code < kCmdFirstDrive + kMaxDriveButtons) {
    // Only a choice made in the live group counts, not one sent while the group is closing or
    // while the buttons are being matched to the directory.
    if (event.infoPointer != driveGroup || (driveGroup->state & kStateClosing) || syncingButtons_)
      return;
    const std::size_t index = event.code - kCmdFirstDrive;
    if (index >= driveLetters.size()) return;
    (void)changeDirectory(std::string{driveLetters[index], ':'});
    checkDriveButton();
    consumeEvent(event);
  } else if (event.code == kBroadcastPickChanged && event.infoPointer == fileList) {
    fileName = currentFileName();
    showName(fileName);
    consumeEvent(event);
  } else if (event.code == kBroadcastPickChosen && event.infoPointer == directoryList) {
    // A negative index is raised to 0, and the null test below covers an entry that is not there.
    const PickItem* item =
        directories.at(static_cast<std::size_t>(std::max<int>(directoryList->current, 0)));
    // The joined path is built before the call, which clears the list that owns the entry, so item
    // must not be used afterwards.
    if (item != nullptr) {
      (void)changeDirectory(directory + std::string(item->text()));
      checkDriveButton();
    }
    consumeEvent(event);
  } else if (event.code == kBroadcastPickChosen && event.infoPointer == fileList) {
    fileName = currentFileName();
    showName(fileName);
    // Choosing a file thus acts like OK, including the check of its name.
    postCommand(*this, kCmdOk);
    consumeEvent(event);
  }
}

}  // namespace winlib
