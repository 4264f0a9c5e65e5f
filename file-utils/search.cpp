#include "file-utils/search.h"

#include <string>

#include "file-utils/cache.h"
#include "file-utils/field.h"
#include "file-utils/find.h"
#include "file-utils/messages.h"
#include "file-utils/screen.h"
#include "file-utils/strings.h"
#include "file-utils/wildcard.h"
#include "host/dos/dos.h"
#include "host/fswalk/fswalk.h"
#include "host/signals/signals.h"
#include "host/text/cell_width.h"
#include "host/text/console.h"

namespace fileutils {

namespace {

namespace de = host::dos_error;

constexpr char kTooMany[] = "Too many subdirectories have a match!  Type in more letters.";
constexpr char kRescanLine[] = "Rescan directory structure";
constexpr char kAbortLine[] = "I changed my mind-return me to DOS";
constexpr char kPrompt[] = "Pick a path letter from the above list: ";
constexpr char kErrorMark[] = " *****error!*****";
constexpr char kAborted[] = "*****aborted*****";
constexpr char kProbeName[] = "~qp439~o";
constexpr int kKeyColumn = 61;  // where the picked letter is echoed, after the prompt
// Other probe files may be left over from interrupted runs or belong to another run in the
// same directory; never touch them, take the next free name.
constexpr int kProbeNames = 1000;

SearchState gSearch;

host::Dos& dos() { return host::Dos::current(); }

void addToCommand(std::string_view text) {
  if (gSearch.command != nullptr) gSearch.command->append(text);
}

std::string upperCopy(std::string_view text) {
  std::string upper(text);
  farStrupr(upper);
  return upper;
}

std::string lastComponent(const std::string& path) {
  const std::size_t slash = path.rfind('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The lettered lines of both programs: trax1's template counts the LF CR in front of the
// text, so its letter, arrow and name take two columns less.
std::size_t nameColumns() { return gSearch.trax1 ? 14 : 16; }

void writeLetteredLine(const std::string& text) {
  setTextColour(gSearch.colours.menu);
  if (gSearch.trax1) {
    printMessageLine("\n\r" + text, false);
  } else {
    putString("\n\r");
    printMessageLine(text, false);
  }
}

void writeAborted() {
  setTextColour(0x0E);
  putString(gSearch.trax1 ? "\n\r" : "\a\n\r");
  printMessageLine(kAborted, true);
  putString("\n\r");
}

void writeNotFound() {
  if (gSearch.trax1) {
    setTextColour(gSearch.colours.error);
    putString("\n\r\a");
    printMessageLine("Cannot find matching directory!", true);
    putString("\n\r");
  } else {
    setTextColour(gSearch.colours.alert);
    putString("\a\n\r");
    putString("cannot find matching directory");
  }
}

void writeTooMany() {
  setTextColour(gSearch.colours.error);
  putString("\a\n\r");
  printMessageLine(kTooMany, true);
  putString("\n\r");
}

// Names what the user typed (the pattern without its "*"), not the picked directory.
void writeDoesNotExist(std::string_view driveText, std::string_view pattern) {
  const std::string typed(pattern.substr(0, pattern.empty() ? 0 : pattern.size() - 1));
  const std::string text =
      "*****directory " + std::string(driveText) + "\\" + typed + " does not exist!*****";
  if (gSearch.trax1) {
    setTextColour(gSearch.colours.usage);
    putString("\a\n\r" + text + "\n\r");
  } else {
    setTextColour(gSearch.colours.error);
    putString("\n\r" + text);
  }
}

// Whether the directory of a cached path really lies in the drive: a link in the tree
// (made after the rescan, or written into the file) may lead anywhere, and what lies
// outside counts as missing, before anything is opened or made there.
bool insideDrive(char letter, const std::string& path) {
  const host::ResolvedPath r = dos().resolve(std::string{letter, ':'} + path);
  return !r.error && host::liesWithin(dos().drives().root(letter), r.hostPath);
}

// A directory, not a file of that name, must be there, inside the drive.
bool directoryExists(char letter, const std::string& path) {
  FindRecord record;
  return dirFindFirst(std::string{letter, ':'} + path, record, 0x10) == 0 &&
         (record.attribute & 0x10) != 0 && insideDrive(letter, path);
}

// A new file made by the probe or the destination test, closed and removed again; an
// interrupt in between must not leave it behind.
host::DosError closeAndRemove(host::DosFile& file, const std::string& dosPath) {
  const int slot = host::removeOnSignal(file.hostPath());
  const host::DosError closed = file.close();
  const host::DosError removed = dos().remove(dosPath);
  host::forgetOnSignal(slot);
  return closed ? closed : removed;
}

// Whether new files can be made in the directory (text with drive and trailing backslash).
// The probe is created exclusively, so an existing file of the name is never opened,
// emptied or deleted.
host::DosError probeDirectory(const std::string& directoryText) {
  for (int n = 0; n < kProbeNames; ++n) {
    std::string name = directoryText + kProbeName;
    if (n > 0) {
      name += '.';
      name += std::to_string(n);
    }
    host::DosFile file;
    const host::DosError e = dos().createNew(name, file);
    if (e == de::kFileExists) continue;
    if (e) return e;
    return closeAndRemove(file, name);
  }
  return de::kFileExists;
}

// Whether the destination file can be written, leaving an existing one as it is and no new
// one behind.
host::DosError testWritable(const std::string& path) {
  for (int tries = 0; tries < 2; ++tries) {
    host::DosFile file;
    const host::DosError opened = dos().open(path, host::Dos::OpenMode::ReadWrite, file);
    if (!opened) return file.close();
    if (opened != de::kFileNotFound) return opened;
    const host::DosError created = dos().createNew(path, file);
    if (!created) return closeAndRemove(file, path);
    if (created != de::kFileExists) return created;
    // Made by someone else in between: it is an existing file now.
  }
  return de::kAccessDenied;
}

enum class MenuAnswer { Pick, Rescan, Abort };

// The prompt after the lettered lines, until a valid letter or the end of the input.
MenuAnswer askForLetter(int rescanLine, int lastLine, int& choice) {
  host::TextConsole& console = host::TextConsole::current();
  for (;;) {
    setTextColour(gSearch.colours.prompt);
    putString("\n\r");
    printMessageLine(kPrompt, true);
    restoreTextCursor();
    setCursorColumn(kKeyColumn);
    const host::KeyRead key = console.readKey();
    if (key.endOfInput) {
      hideTextCursor();
      return MenuAnswer::Abort;
    }
    // An extended key (character 0, then its scan code) is one key: its scan code must not
    // pass for a letter (F7 is 41h, "A").
    const unsigned char c =
        static_cast<unsigned char>(toUpperChar(static_cast<char>(key.character())));
    // Control bytes would move the cursor or ring; they show as a blank.
    putString(std::string(1, c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c)));
    hideTextCursor();
    choice = c == 0 ? -1 : c - 64;
    if (choice < 1 || choice > lastLine) {
      cursorRight(1);
      setTextColour(gSearch.colours.error);
      putString(std::string("\a") + kErrorMark);
      continue;
    }
    if (choice == lastLine) return MenuAnswer::Abort;
    if (choice == rescanLine) return MenuAnswer::Rescan;
    return MenuAnswer::Pick;
  }
}

}  // namespace

SearchState& directorySearch() { return gSearch; }

void resetDirectorySearch() { gSearch = SearchState{}; }

const std::string& chosenDirectory() { return gSearch.slots[gSearch.chosen]; }

void addMenuLine(int kind, std::string_view driveText, std::string_view name,
                 std::string_view path) {
  std::string text(1, static_cast<char>(64 + gSearch.nextLine));
  text += "-> ";
  if (kind == 2) {
    text.append(name);
    host::padToCells(text, nameColumns());
    text.append(driveText);
    text.append(path);
    ++gSearch.nextLine;
  } else if (kind == 1) {
    text += kRescanLine;
    ++gSearch.nextLine;
  } else {
    text += kAbortLine;
  }
  writeLetteredLine(text);
}

void showImplicitDirectory(std::string_view driveText, std::string& path, int index) {
  if (path.size() > 1 && path.back() == '\\') path.pop_back();
  std::string text(1, static_cast<char>(63 + index));
  text += "-> ";
  if (path != "\\") text += lastComponent(path);
  host::padToCells(text, nameColumns());
  text.append(driveText);
  text += path;
  setTextColour(gSearch.colours.menu);
  putString("\n\r");
  printMessageLine(text, false);
}

int findDirectory(std::string_view driveText, std::string_view pattern, std::string_view fileName) {
  SearchState& s = gSearch;
  DirectoryCacheState& cache = directoryCache();
  CacheFile& file = cache.file;
  ++s.calls;
  addToCommand(" ");
  addToCommand(driveText);

  if (pattern == "\\") {
    addToCommand("\\");
    addToCommand(fileName);
    s.slots[1].assign(1, '\\');
    s.chosen = 1;
    return kSearchDecided;
  }

  const char letter =
      driveText.empty() ? dos().currentDrive() : host::driveLetter(driveText.front());
  const std::string driveOfPaths{letter, ':'};
  const bool onStartDrive = letter == cache.startDrive;
  RescanCounters& rescans = cache.rescans(letter);
  // Cache names keep the Linux case; DOS matches names without regard to it.
  const std::string upperPattern = upperCopy(pattern);
  const std::string name(fileName);
  const bool wildName = hasWildcards(name) != 0;

  // Closing can report only a failed cache record, which costs no more than a later rescan.
  const auto decided = [&] {
    (void)file.close();
    addToCommand(s.slots[s.chosen]);
    if (!name.empty()) {
      addToCommand("\\");
      addToCommand(name);
    }
    return kSearchDecided;
  };
  const auto failed = [&](int result) {
    (void)file.close();
    return result;
  };
  // No usable match: rescan the drive once, else give up. True to search again.
  const auto missRule = [&] {
    if (rescans.attempts >= 1) {
      (void)file.close();
      writeNotFound();
      return false;
    }
    (void)file.close();
    (void)removeCacheFile(letter);           // the rescan writes it anew either way
    (void)rebuildDirectoryCache(driveText);  // a failure has ended the run through quit
    return true;
  };

  for (;;) {
    s.nextLine = 1;
    int matches = 0;
    if (openCacheFile(letter, file) == 0) {
      std::string entryName, entryPath;
      while (file.readRecord(entryName, entryPath)) {
        if (s.calls == 1 && onStartDrive && !cache.listed && entryPath == cache.startDirectory)
          cache.listed = true;
        if (wildMatch(upperPattern, upperCopy(entryName)) == 0) continue;
        // Checked before storing: there is no slot for the 23rd.
        if (matches == kMaxMatches) {
          writeTooMany();
          return failed(kSearchFailed);
        }
        ++matches;
        s.slots[matches] = entryPath;
        addMenuLine(2, driveText, entryName, entryPath);
      }
    }
    if (file.outOfStep()) {
      // Records read after a lost line would send the user to the wrong directory: the
      // file is rescanned, as often as the counters allow.
      (void)file.close();
      if (rescans.attempts < 2) {
        (void)rebuildDirectoryCache(driveText);  // a failure has ended the run through quit
        continue;
      }
      writeNotFound();
      return kSearchFailed;
    }
    if (matches == 0) {
      if (missRule()) continue;
      return failed(kSearchFailed);
    }
    if (onStartDrive && !cache.listed && cache.startDirectory != "\\")
      (void)appendCurrentDirRecord(file);  // a record not written costs only a later rescan

    if (matches == 1) {
      s.chosen = 1;
      // A listed directory that was removed since the last rescan is no match.
      if (directoryExists(letter, s.slots[1])) return decided();
      if (missRule()) continue;
      return failed(kSearchFailed);
    }

    const int rescanLine = rescans.completed == 0 ? s.nextLine : -1;
    if (rescans.completed == 0) addMenuLine(1, driveText);
    const int lastLine = s.nextLine;
    addMenuLine(0, driveText);
    int choice = 0;
    const MenuAnswer answer = askForLetter(rescanLine, lastLine, choice);
    if (answer == MenuAnswer::Abort) {
      writeAborted();
      return failed(kSearchFailed);
    }
    if (answer == MenuAnswer::Rescan) {
      if (missRule()) continue;
      return failed(kSearchFailed);
    }

    s.chosen = choice;
    const std::string directoryText = driveOfPaths + s.slots[choice] + "\\";
    // Outside the drive: as missing as a directory that has gone, nothing touched there.
    const bool inside = insideDrive(letter, s.slots[choice]);
    if (wildName) {
      // Only a destination has to take new files.
      if (s.phase == SearchPhase::To && (!inside || probeDirectory(directoryText))) {
        rescans.completed = 0;
        if (missRule()) continue;
        return failed(kSearchFailed);
      }
    } else if (!name.empty()) {
      const std::string target = directoryText + name;
      if (s.phase == SearchPhase::From) {
        host::DosFile source;
        if (!inside || dos().open(target, host::Dos::OpenMode::Read, source)) {
          rescans.completed = 0;
          if (s.trax1 || rescans.attempts == 0) return failed(kSearchFileMissing);
        }
      } else if (!s.trax1) {
        const host::DosError e = inside ? testWritable(target) : de::kPathNotFound;
        // A missing directory is told by the existence check below.
        if (e && e != de::kPathNotFound) {
          rescans.completed = 0;
          // The caller knows the phase and says that the destination cannot be written.
          if (rescans.attempts == 0) return failed(kSearchFileMissing);
        }
      }
    }

    if (directoryExists(letter, s.slots[choice])) return decided();
    (void)file.close();
    if (rescans.completed == 0) {
      (void)rebuildDirectoryCache(driveText);  // a failure has ended the run through quit
    }
    writeDoesNotExist(driveText, pattern);
    writeAborted();
    return kSearchFailed;
  }
}

}  // namespace fileutils
