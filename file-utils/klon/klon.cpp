#include "file-utils/klon/klon.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "file-utils/cache.h"
#include "file-utils/copy.h"
#include "file-utils/field.h"
#include "file-utils/find.h"
#include "file-utils/messages.h"
#include "file-utils/screen.h"
#include "file-utils/search.h"
#include "file-utils/strings.h"
#include "file-utils/wildcard.h"
#include "host/core/exit.h"
#include "host/dos/dos.h"
#include "host/text/cell_width.h"
#include "host/text/console.h"

namespace klon {

// The utilities' common routines are this program's own vocabulary.
using namespace fileutils;

namespace {

constexpr std::string_view kLfCr = "\n\r";
constexpr std::size_t kMaxItems = 9;
constexpr std::size_t kMaxDirectoryText = 9;  // typed directory letters, backslashes included

struct Colours {
  std::uint8_t error = 0xCF;
  std::uint8_t alert = 0x5F;
  std::uint8_t notice = 0x6E;
  std::uint8_t command = 0x5E;
  std::uint8_t count = 0x0B;
  std::uint8_t menu = 0x2F;
  std::uint8_t label = 0x0A;
  std::uint8_t path = 0x0E;
  std::uint8_t prompt = 0x1F;
  std::uint8_t usage = 0x0E;
};

constexpr Colours kMonochrome{0x07, 0x07, 0x07, 0x70, 0x07, 0x07, 0x07, 0x0E, 0x07, 0x70};

// One destination directory of the "+"-joined list.
struct Item {
  std::string text;       // the partial directory, later the directory it stands for
  std::string drive;      // "X:"
  std::string pattern;    // the search pattern made from text
  std::string resolved;   // drive, directory and destination name once resolved
  std::string directory;  // the resolved directory with its trailing backslash
  bool startDirectory = false;
};

struct Run {
  Colours colours;
  std::uint8_t userColour = 0x07;

  char startLetter = 0;
  std::string startDrive;           // "X:"
  std::string startPlain = "\\";    // "\" or "\DATA\LETTERS"
  std::string startWorking = "\\";  // "\" or "\DATA\LETTERS\"

  std::string sourceDrive, sourceDirectory, sourceName, sourcePattern;
  bool sourceFlag = false;
  std::string destinationDrive, destinationDirectory, destinationName;
  bool destinationFlag = false;
  std::vector<Item> items;

  std::string command;
  std::string resolvedSource;
  std::string resolvedSourceDirectory;  // drive and directory with its trailing backslash

  CopyRun copy;
};

std::unique_ptr<Run> gRun;  // while a run lasts

Run& run() { return *gRun; }

host::Dos& dos() { return host::Dos::current(); }

std::string upperCased(std::string text) {
  farStrupr(text);
  // Both separators name directories on this host; the grammar below reads backslashes.
  for (char& c : text) {
    if (c == '/') c = '\\';
  }
  return text;
}

// The DOS split of a command-line path: "X:" when the second character is ":", the directory
// part up to and including the last backslash or colon, then the name with its extension.
// In a destination a "+" right after that starts one more directory item, so "WEST\+" and
// "WEST\+C:" end in items, not in a file name.
struct SplitPath {
  std::string drive, directory, name, extension;
};

SplitPath splitPath(std::string_view text, bool destination) {
  SplitPath s;
  if (text.size() >= 2 && text[1] == ':') {
    s.drive = std::string(text.substr(0, 2));
    text.remove_prefix(2);
  }
  const std::size_t cut = text.find_last_of("\\:");
  std::size_t nameStart = cut == std::string_view::npos ? 0 : cut + 1;
  if (destination && nameStart < text.size() && text[nameStart] == '+') nameStart = text.size();
  s.directory = std::string(text.substr(0, nameStart));
  text.remove_prefix(nameStart);
  const std::size_t dot = text.rfind('.');
  if (dot != std::string_view::npos) {
    s.extension = std::string(text.substr(dot));
    text = text.substr(0, dot);
  }
  s.name = std::string(text);
  if (!s.drive.empty() && s.directory.empty()) s.directory = "\\";
  return s;
}

void colour(std::uint8_t attribute) { setTextColour(attribute); }

[[noreturn]] void showUsageAndQuit();

[[noreturn]] void inputError(std::string_view message) {
  colour(run().colours.error);
  printMessageLine(message, true);
  putString(kLfCr);
  showUsageAndQuit();
}

// The end of a run that reached the searches: the banner, then the quit.
[[noreturn]] void endOfRun() {
  DirectoryCacheState& cache = directoryCache();
  if (cache.file.isOpen()) (void)cache.file.close();  // a lost record costs a rescan
  colour(run().colours.label);
  printMessageLine("KLON 2.1 - copies files to directories found by a few letters", true);
  putString(kLfCr);
  freeCacheBuffer();
  quitProgram(0);
}

void totals() {
  printTotals(run().copy);
  freeCopyBuffer(run().copy);
}

[[noreturn]] void notFoundReport() {
  writeBell();
  putString(kLfCr);
  colour(run().colours.error);
  printMessageLine("ERROR! file(s) " + run().sourceName + " do not exist", true);
  totals();
  endOfRun();
}

// A destination picked from the menu that cannot take the file is the destination's fault,
// not a missing source.
[[noreturn]] void unwritableReport(const std::string& where) {
  writeBell();
  putString(kLfCr);
  colour(run().colours.error);
  printMessageLine("ERROR! " + where + " cannot be written", true);
  totals();
  endOfRun();
}

[[noreturn]] void sameFileAndQuit() {
  colour(run().colours.error);
  putString(kLfCr);
  printMessageLine("cannot copy files onto themselves.....aborting", true);
  // The centred line fills the screen line; the usage starts on the next one, whole.
  putString(kLfCr);
  showUsageAndQuit();
}

void makeSearchPattern(std::string& text) {
  stripChar(text, '\\');
  if (text.empty()) {
    text = "\\";
  } else {
    text += '*';
  }
}

// ---- Start-up and command line.

void startUp() {
  videoInit();
  enableDirectVideo();
  hideTextCursor();
  setFillColour(7);
  if (videoState().videoMode == 7) run().colours = kMonochrome;
  // The shell's prompt colour, so that it survives the run.
  const int row = videoState().cursorRow;
  run().userColour = static_cast<std::uint8_t>(readScreenAttribute(1, row >= 1 ? row : 1));
}

// The start drive and its current directory; quitProgram returns to that drive whatever ends
// the run, so they are read before anything else.
void readStartDirectory() {
  Run& r = run();
  r.startLetter = currentDriveLetter();
  r.startDrive = std::string{r.startLetter, ':'};
  r.startPlain = dos().currentDirectory(r.startLetter);
  if (r.startPlain.empty()) r.startPlain = "\\";
}

void parseCommandLine(const std::vector<std::string>& arguments) {
  Run& r = run();
  if (arguments.empty() || arguments.size() > 2) showUsageAndQuit();
  const std::string sourceText = upperCased(arguments[0]);
  const std::string destinationText = arguments.size() == 2 ? upperCased(arguments[1]) : "";

  r.command = "COPY";

  SplitPath source = splitPath(sourceText, false);
  SplitPath destination = splitPath(destinationText, true);
  r.sourceDrive = source.drive;
  r.sourceDirectory = source.directory;
  r.destinationDrive = destination.drive.empty() ? r.startDrive : destination.drive;
  r.destinationDirectory = destination.directory;
  if (destination.extension == ".") destination.extension.clear();
  if (source.extension == ".") source.extension.clear();
  r.sourceName = source.name + source.extension;
  r.destinationName = destination.name + destination.extension;

  if (r.sourceName.empty()) inputError("input error.....filename not specified");
  if (r.destinationName.empty()) r.destinationName = r.sourceName;
  if (r.startPlain == "\\") directoryCache().listed = true;

  r.items.clear();
  r.destinationFlag = r.destinationDirectory.empty();
  {
    Item first;
    std::string part;
    copyUntilChar(r.destinationDirectory, part, '+');
    first.text = r.destinationDrive + part;
    r.items.push_back(first);
    const std::ptrdiff_t plus = findCharFrom(r.destinationDirectory, '+', 0);
    if (plus > 0) {
      std::size_t from = static_cast<std::size_t>(plus) + 1;
      while (r.items.size() < kMaxItems) {
        const std::string_view rest = std::string_view(r.destinationDirectory).substr(from);
        Item next;
        copyUntilChar(rest, next.text, '+');
        r.items.push_back(next);
        const std::size_t end = rest.find('+');
        if (end == std::string_view::npos) break;
        from += end + 1;
      }
    }
  }

  if (r.sourceDirectory.size() > kMaxDirectoryText) {
    inputError("input error.....enter only a few letters of the directory name\\filename");
  }
  allocateCacheBuffer();
  if (r.startPlain == "\\") {
    r.startWorking = "\\";
  } else {
    r.startWorking = r.startPlain + "\\";
  }
  if (r.sourceDrive.empty()) r.sourceDrive = r.startDrive;

  for (Item& item : r.items) {
    std::string named;  // the drive the item names, if any
    if (item.text.size() >= 2 && item.text[1] == ':') {
      named = item.text.substr(0, 2);
      item.text.erase(0, 2);
    }
    item.drive = named.empty() ? r.startDrive : named;
    if (item.text.size() > kMaxDirectoryText) {
      inputError("input error.....enter only a few letters of the directory name\\filename");
    }
    if (item.text.empty()) {
      if (!named.empty() && item.drive == r.startDrive) {
        item.text = r.startWorking;
        item.startDirectory = true;
      } else {
        item.text = "\\";
      }
    }
    if (item.text[0] != '\\') item.text.insert(0, 1, '\\');
    item.pattern = item.text;
  }

  if (r.sourceDirectory.empty() && source.drive.empty()) {
    r.sourceDrive = r.startDrive;
    r.sourceDirectory = r.startWorking;
    r.sourceFlag = true;
  } else if (r.sourceDirectory[0] != '\\') {
    r.sourceDirectory.insert(0, 1, '\\');
  }

  if (hasWildcards(r.sourceName) && !hasWildcards(r.destinationName)) {
    inputError("input error.....attempting to copy multiple files to a single file");
  }

  r.sourcePattern = r.sourceDirectory;
  if (!r.sourceFlag) makeSearchPattern(r.sourcePattern);
  for (Item& item : r.items) {
    if (!item.startDirectory) makeSearchPattern(item.pattern);
  }

  updateCacheAtStartUp();
}

// ---- Resolution.

// One FROM or TO argument: the start directory taken as it is, or the directory found for
// the pattern. 0, -1 (search failed, message written) or -5 (the menu pick's file test).
int resolveDirectory(bool startDirectory, std::string& pattern, const std::string& drive,
                     const std::string& fileName, const std::string& searchDrive,
                     std::string& resultPath, std::string& resultDirectory) {
  Run& r = run();
  if (startDirectory) {
    pattern = r.startWorking;
    showImplicitDirectory(drive, pattern, 2);
    r.command += " " + drive + (r.startPlain == "\\" ? "" : r.startPlain) + "\\" + fileName;
    resultDirectory = drive + r.startWorking;
    resultPath = resultDirectory + fileName;
    return kSearchDecided;
  }
  if (pattern == "\\") {
    std::string root = pattern;
    showImplicitDirectory(drive, root, 2);
  }
  const int code = findDirectory(searchDrive, pattern, fileName);
  if (code == kSearchFailed) {
    putString(kLfCr);
    return kSearchFailed;
  }
  if (code == kSearchFileMissing) return kSearchFileMissing;
  const std::string& chosen = chosenDirectory();
  resultDirectory = drive + chosen + (chosen == "\\" ? "" : "\\");
  resultPath = resultDirectory + fileName;
  return kSearchDecided;
}

void showEquivalentCommand() {
  const std::string& command = run().command;
  putString(kLfCr);
  colour(run().colours.command);
  printMessageLine(command, false);
  // putString clips at the right edge, so each piece fills one screen line; pieces are cut
  // at 80 screen cells, never inside a character.
  std::string_view rest(command);
  for (rest.remove_prefix(host::bytesWithinCells(rest, 80)); !rest.empty();
       rest.remove_prefix(host::bytesWithinCells(rest, 80))) {
    putString(kLfCr);
    putString(rest);
  }
}

void resolveAll() {
  Run& r = run();
  DirectoryCacheState& cache = directoryCache();
  SearchState& search = directorySearch();

  colour(r.colours.notice);
  printMessageLine("COPY FROM: searching disk subdirectories.....", true);
  ensureCurrentDirInCache();
  search.phase = SearchPhase::From;
  int code = resolveDirectory(r.sourceFlag, r.sourcePattern, r.sourceDrive, r.sourceName,
                              r.sourceDrive, r.resolvedSource, r.resolvedSourceDirectory);
  if (code == kSearchFailed) endOfRun();
  if (code == kSearchFileMissing) notFoundReport();

  search.phase = SearchPhase::To;
  for (Item& item : r.items) {
    if (item.drive != r.startDrive) {
      cache.resetRescans();
    }
    colour(r.colours.notice);
    putString(kLfCr);
    printMessageLine("COPY TO: searching disk subdirectories.....", true);
    code = resolveDirectory(r.destinationFlag || item.startDirectory, item.pattern, item.drive,
                            r.destinationName, item.drive, item.resolved, item.directory);
    if (code == kSearchFailed) endOfRun();
    if (code == kSearchFileMissing) {
      const std::string& chosen = chosenDirectory();
      unwritableReport(item.drive + chosen + (chosen == "\\" ? "" : "\\") + r.destinationName);
    }
  }

  showEquivalentCommand();
  click();
  freeCacheBuffer();
  if (allocateCopyBuffer(r.copy) != 0) {
    colour(r.colours.error);
    putString("\n\r\a");
    printMessageLine("Not enough memory.....aborting", true);
    putString(kLfCr);
    quitProgram(-1);
  }
}

// ---- The copy loop.

void resultLine(const std::string& source, const std::string& destination, std::uint64_t bytes) {
  Run& r = run();
  colour(r.colours.path);
  putString(source);
  colour(r.colours.label);
  putString(" COPIED TO ");
  colour(r.colours.path);
  putSplitPath(destination);
  ++r.copy.filesCopied;
  r.copy.totalBytes += bytes;
  printByteCount(r.copy, bytes);
  colour(r.colours.count);
  putString("copied");
  chirp();
}

// false when the loop ends (totals follow).
bool copyToItem(const Item& item) {
  Run& r = run();
  FindRecord found;
  reportUnnamable(r.copy, r.resolvedSource);
  if (dirFindFirst(r.resolvedSource, found, host::kAttrArchive) != 0) notFoundReport();
  do {
    putString(kLfCr);
    const std::string name = destinationNameFor(r.sourceName, found.name, r.destinationName);
    const std::string source = r.resolvedSourceDirectory + found.name;
    const std::string destination = item.directory + name;
    printProgressLine(r.copy, source);

    setTextColour(r.userColour);
    setFillColour(r.userColour);
    // The same file under two names (one directory, a hard link, a case variant, two drives
    // over one directory) must be caught before anything is asked, created or replaced.
    if (r.resolvedSource == item.resolved ||
        (!name.empty() && isSameFile(source, destination) == 1)) {
      sameFileAndQuit();
    }
    if (name.empty()) {
      // No DOS name can be made from the patterns for this file: nothing is created.
      colour(r.colours.error);
      putString("\a");
      printMessageLine("cannot make a destination name for " + found.name, true);
      setTextColour(r.userColour);
      quitProgram(copyFailureExitCode(CopyProgram::Klon, kCopyOpenFailed));
    }

    setCursorShape(kStandardCursor);
    restoreTextCursor();

    const char letter = item.drive[0];
    host::DiskSpace space;
    if (dos().freeSpace(letter, space) || selectDrive(letter) != 0) {
      colour(r.colours.error);
      printMessageLine("invalid disk drive", true);
      return false;
    }

    std::uint64_t copied = 0;
    const int result =
        copyOneFile(r.copy, source, destination, found.name, item.directory, &copied);
    switch (result) {
      case kCopyDone: resultLine(source, destination, copied); break;
      case kCopyCancel: return false;
      case kCopySkip: break;
      case kCopySameFile: sameFileAndQuit();
      default:
        setTextColour(r.userColour);
        quitProgram(copyFailureExitCode(CopyProgram::Klon, result));
    }
  } while (dirFindNext(found) == 0);
  return true;
}

void copyLoop() {
  for (const Item& item : run().items) {
    if (!copyToItem(item)) break;
  }
  totals();
  endOfRun();
}

void showUsageAndQuit() {
  static constexpr std::array<std::string_view, 18> kUsage = {
      "This program is an advanced copy program that lets you copy to multiple",
      "directories by typing a few letters of the directory name.",
      "KLON <optional drive:first few letters of subdirectory name you want to copy",
      "      FROM \\ filename>",
      "     <optional drive:first few letters of subdirectory name you want to copy",
      "     TO \\ filename>",
      "EXAMPLE 1:Instead of COPY c:\\database\\letters\\edit\\letter.* b:\\wp\\utility\\data",
      "use                  KLON e\\letter.* b:d\\",
      "which will copy letter.* in subdirectory EDIT to subdirectory DATA",
      "EXAMPLE 2:Instead of COPY b:\\msc\\program\\done\\parse.c c:\\",
      "use                  KLON b:don\\parse.c c:\\",
      "which will copy parse.c in subdirectory DONE to the root directory",
      "You can copy to multiple directories but cannot copy from multiple directories.",
      "EXAMPLE 3:KLON payroll.dbf west\\+week47\\+b:user\\payroll.bak",
      "This will copy payroll.dbf to subdirectories west, week47, user on the b: drive,",
      "and to the root directory all in the file name payroll.bak.",
      "EXAMPLE 4:KLON payroll.dbf west\\+\\",
      "This will copy payroll.dbf to subdirectories west and the root directory.",
  };
  colour(run().colours.usage);
  putString("\a");
  for (std::string_view line : kUsage) {
    putString(line);
    putString(kLfCr);
  }
  freeCacheBuffer();
  quitProgram(0);
}

void setUpSharedState() {
  Run& r = run();
  DirectoryCacheState& cache = directoryCache();
  cache.startDrive = r.startLetter;
  cache.startDirectory = r.startPlain;
  cache.announceColour = r.colours.path;
  cache.failureColour = r.colours.error;
  cache.quit = [](int code) { quitProgram(code); };

  SearchState& search = directorySearch();
  search.trax1 = false;
  search.colours.error = r.colours.error;
  search.colours.alert = r.colours.alert;
  search.colours.menu = r.colours.menu;
  search.colours.prompt = r.colours.prompt;
  search.colours.usage = r.colours.usage;
  search.command = &r.command;

  CopyRun& copy = r.copy;
  copy = CopyRun{};
  copy.program = CopyProgram::Klon;
  copy.colours = klonCopyColours(r.userColour, videoState().videoMode == 7);
}

}  // namespace

void quitProgram(int code) {
  DirectoryCacheState& cache = directoryCache();
  if (cache.file.isOpen()) (void)cache.file.close();  // a lost record costs a rescan
  if (gRun != nullptr) setTextColour(gRun->userColour);
  putString("\n\r Have a nice day!");
  setCursorShape(kStandardCursor);
  restoreTextCursor();
  // The run ends either way; the start drive was current when it began.
  if (gRun != nullptr && gRun->startLetter != 0) (void)selectDrive(gRun->startLetter);
  throw host::ProgramExit{code};
}

const fileutils::UtilityProgram& program() {
  static const fileutils::UtilityProgram kKlon{"klon", [] { gRun = std::make_unique<Run>(); },
                                               [](const std::vector<std::string>& arguments) {
                                                 startUp();
                                                 readStartDirectory();
                                                 setUpSharedState();
                                                 parseCommandLine(arguments);
                                                 resolveAll();
                                                 copyLoop();
                                               },
                                               quitProgram, [] { gRun.reset(); }};
  return kKlon;
}

}  // namespace klon
