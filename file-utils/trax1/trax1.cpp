#include "file-utils/trax1/trax1.h"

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
#include "host/dos/dos_names.h"
#include "host/text/console.h"

namespace trax1 {

// The utilities' common routines are this program's own vocabulary.
using namespace fileutils;

namespace {

constexpr std::size_t kMaxDirectoryPart = 9;  // "a few letters", backslashes included

constexpr char kBanner[] = "TRAX1  version 1.05  moves files by a few letters of a directory name";

struct Colours {
  std::uint8_t alert = 0x5F;
  std::uint8_t error = 0xCF;
  std::uint8_t notice = 0x6E;
  std::uint8_t command = 0x5E;
  std::uint8_t prompt = 0x1F;
  std::uint8_t menu = 0x2F;
  std::uint8_t label = 0x0A;
  std::uint8_t usage = 0x0E;
};

Colours monochromeColours() {
  Colours c;
  c.alert = c.error = c.notice = 0x07;
  c.menu = c.label = c.usage = 0x07;
  c.command = 0x70;
  c.prompt = 0x1F;
  return c;
}

// Attributes written directly, the same on every screen.
constexpr std::uint8_t kPathAttribute = 0x0E;
constexpr std::uint8_t kCountAttribute = 0x0B;

// One side of the command line: what was typed and what it resolved to.
struct Side {
  std::string drive;            // "X:"
  std::string directoryPart;    // as typed (with its backslashes), later the start directory
  std::string name;             // name with extension, upper case as typed
  std::string pattern;          // the search pattern
  bool startDirectory = false;  // the side is the start directory, taken without search
  std::string resolved;         // the directory decided on: "\" or "\DATA\LETTERS"

  // Drive and directory with a trailing backslash.
  std::string directoryText() const {
    return drive + (resolved == "\\" ? resolved : resolved + "\\");
  }
};

struct Trax1Run {
  Colours colours;
  std::uint8_t userColour = 0x07;
  char startDrive = 0;
  std::string startDriveText;
  std::string startDirectory = "\\";
  std::string command;
  Side source, destination;
  CopyRun copy;
};

std::unique_ptr<Trax1Run> gRun;  // while a run lasts

host::Dos& dos() { return host::Dos::current(); }

void put(std::uint8_t attribute, std::string_view text) {
  setTextColour(attribute);
  putString(text);
}

void putCentred(std::uint8_t attribute, std::string_view text) {
  setTextColour(attribute);
  printMessageLine(text, true);
}

std::string upperCased(std::string text) {
  farStrupr(text);
  return text;
}

// The DOS split of a typed argument: "X:" when the second character is ":", the directory
// up to and including the last backslash, and name and extension of what follows. A lone
// "." extension is dropped ("LETTER." names LETTER).
void splitArgument(const std::string& argument, Side& side) {
  std::string rest = argument;
  side.drive.clear();
  if (rest.size() >= 2 && rest[1] == ':') {
    side.drive = rest.substr(0, 2);
    rest.erase(0, 2);
  }
  const std::size_t slash = rest.rfind('\\');
  if (slash == std::string::npos) {
    side.directoryPart.clear();
    side.name = rest;
  } else {
    side.directoryPart = rest.substr(0, slash + 1);
    side.name = rest.substr(slash + 1);
  }
  if (!side.drive.empty() && side.directoryPart.empty()) side.directoryPart = "\\";
  // A lone "." is an empty name with the lone-dot extension, which goes too.
  if (!side.name.empty() && side.name.back() == '.' && side.name != "..") side.name.pop_back();
}

void usageText() {
  static const char* const kLines[] = {
      "TRAX1 <drive:few letters of subdirectory name you want to move FROM\\filename>",
      "     <drive:few letters of subdirectory you want to move TO\\filename>",
      "EXAMPLE:Instead of TRAX1 c:\\database\\letters\\edit\\letter.doc d:\\dbfile\\",
      "use                TRAX1 c:\\letter.doc d:db\\",
      "which will move letter.doc in subdirectory EDIT on the c drive",
      "to the subdirectory dbfile on the d drive",
      "Don't forget to put a backslash after the subdirectory name.",
      "To move to or from the root directory use TRAX1 C:\\FILE.EXT  or",
      "TRAX1 \\FILE.EXT",
      "WRONG USAGE EXAMPLES:",
      "    < TRAX1 data.doc >.....is wrong because a directory to REZA TO was not",
      "                           specified. Use < REZA data.doc edit\\ >instead.",
      "    < TRAX1 db \\ letter.1st a:ppp \\ >..is wrong because spaces are not allowed",
      "                           after db and before letter.1st.",
      "Use < TRAX1 db\\letter.1st a:ppp\\ > instead.",
  };
  setTextColour(gRun->colours.usage);
  putString("\a");
  for (const char* line : kLines) {
    putString(line);
    putString("\n\r");
  }
}

[[noreturn]] void usageAndQuit() {
  usageText();
  freeCacheBuffer();
  quitProgram(0);
}

// The line end keeps the usage's first line from being clipped away behind the message.
[[noreturn]] void inputError(std::string_view message) {
  putCentred(gRun->colours.error, message);
  putString("\n\r");
  usageAndQuit();
}

// The banner, the cache file closed, and exit code 0.
[[noreturn]] void endOfRun() {
  setTextColour(gRun->colours.label);
  putString("\n\r");
  printMessageLine(kBanner, true);
  putString("\n\r");
  if (directoryCache().file.isOpen())
    (void)directoryCache().file.close();  // a lost record costs a rescan
  freeCacheBuffer();
  quitProgram(0);
}

[[noreturn]] void totalsAndEnd() {
  printTotals(gRun->copy);
  freeCopyBuffer(gRun->copy);
  endOfRun();
}

[[noreturn]] void notFoundReport() {
  setTextColour(gRun->colours.error);
  putString("\n\r\a");
  printMessageLine("ERROR! file(s) " + gRun->source.name + " do not exist", true);
  totalsAndEnd();
}

// A destination picked from the menu that cannot take new files is no missing source.
[[noreturn]] void destinationNotWritable() {
  setTextColour(gRun->colours.error);
  putString("\n\r\a");
  printMessageLine("ERROR! the destination directory cannot be written", true);
  totalsAndEnd();
}

[[noreturn]] void selfMove(std::string_view message) {
  setTextColour(gRun->colours.error);
  putString("\n\r");
  printMessageLine(message, true);
  putString("\n\r");
  usageAndQuit();
}

bool isReadOnly(const std::string& path) {
  FindRecord record;
  return dirFindFirst(path, record, host::kAttrReadOnly | host::kAttrArchive) == 0 &&
         (record.attribute & host::kAttrReadOnly) != 0;
}

void readColours() {
  Trax1Run& run = *gRun;
  videoInit();
  enableDirectVideo();
  hideTextCursor();
  setFillColour(7);
  if (videoState().videoMode == 7) run.colours = monochromeColours();
  // The shell's colour on the line above the cursor, put back at the end.
  const int above = videoState().cursorRow > 0 ? videoState().cursorRow : 1;
  run.userColour = static_cast<std::uint8_t>(readScreenAttribute(1, above));
}

void setUpSharedState() {
  Trax1Run& run = *gRun;
  const Colours& c = run.colours;

  DirectoryCacheState& cache = directoryCache();
  cache.startDrive = run.startDrive;
  cache.startDirectory = run.startDirectory;
  cache.announceColour = c.usage;
  cache.failureColour = c.alert;
  cache.quit = [](int code) { quitProgram(code); };

  SearchState& search = directorySearch();
  search.trax1 = true;
  search.colours.error = c.error;
  search.colours.alert = c.alert;
  search.colours.menu = c.menu;
  search.colours.prompt = c.prompt;
  search.colours.usage = c.usage;
  search.command = &run.command;

  run.copy.program = CopyProgram::Trax1;
  run.copy.colours = trax1CopyColours(run.userColour, videoState().videoMode == 7);
}

void parseCommandLine(const std::vector<std::string>& arguments) {
  Trax1Run& run = *gRun;
  if (arguments.empty() || arguments.size() > 2) usageAndQuit();

  run.startDrive = currentDriveLetter();
  run.startDriveText = std::string{run.startDrive, ':'};
  run.command = "TRAX1";
  // On Linux "/" separates directories as "\" does; the rest works on "\".
  auto typed = [&](std::size_t i) {
    std::string text = i < arguments.size() ? arguments[i] : std::string();
    for (char& ch : text) {
      if (ch == '/') ch = '\\';
    }
    return upperCased(text);
  };
  const std::string sourceText = typed(0);
  const std::string destinationText = typed(1);
  run.startDirectory = dos().currentDirectory(run.startDrive);
  if (run.startDirectory.empty()) run.startDirectory = "\\";

  Side& source = run.source;
  Side& destination = run.destination;
  splitArgument(sourceText, source);
  splitArgument(destinationText, destination);

  if (source.name.empty()) inputError("input error.....filename not specified");
  if (destination.name.empty()) destination.name = source.name;
  if (source.directoryPart.size() > kMaxDirectoryPart ||
      destination.directoryPart.size() > kMaxDirectoryPart) {
    inputError("input error.....enter only a few letters of the directory name\\filename");
  }

  run.startDirectory = dos().currentDirectory(run.startDrive);
  if (run.startDirectory.empty()) run.startDirectory = "\\";
  setUpSharedState();
  allocateCacheBuffer();
  if (run.startDirectory == "\\") directoryCache().listed = true;

  for (Side* side : {&source, &destination}) {
    if (side->drive.empty()) side->drive = run.startDriveText;
    if (side->directoryPart.empty()) {
      side->directoryPart = run.startDirectory;
      side->startDirectory = true;
    }
  }

  if (hasWildcards(source.name) && !hasWildcards(destination.name)) {
    inputError("input error.....attempting to move multiple files to a single file");
  }

  for (Side* side : {&source, &destination}) {
    if (side->directoryPart.front() != '\\') side->directoryPart.insert(0, 1, '\\');
  }

  const bool drivesWork =
      selectDrive(source.drive[0]) == 0 && selectDrive(destination.drive[0]) == 0;
  (void)selectDrive(run.startDrive);  // current a moment ago, so it is there
  if (!drivesWork) {
    setTextColour(run.colours.alert);
    putString("\a");
    printMessageLine("invalid disk drive", true);
    freeCacheBuffer();
    quitProgram(0);
  }
  for (Side* side : {&source, &destination}) {
    if (side->startDirectory) continue;
    side->pattern = side->directoryPart;
    stripChar(side->pattern, '\\');
    side->pattern = side->pattern.empty() ? "\\" : side->pattern + "*";
  }

  updateCacheAtStartUp();
}

// Resolves one side; returns findDirectory's result (kSearchDecided for a side taken
// without search).
int resolveSide(Side& side) {
  Trax1Run& run = *gRun;
  if (side.startDirectory || side.pattern == "\\") {
    std::string shown = side.startDirectory ? run.startDirectory : std::string("\\");
    showImplicitDirectory(side.drive, shown, 2);
  }
  if (side.startDirectory) {
    side.resolved = run.startDirectory;
    run.command +=
        " " + side.drive + (side.resolved == "\\" ? "" : side.resolved) + "\\" + side.name;
    return kSearchDecided;
  }
  const int result = findDirectory(side.drive, side.pattern, side.name);
  if (result == kSearchDecided) side.resolved = chosenDirectory();
  return result;
}

void resolve() {
  Trax1Run& run = *gRun;
  putCentred(run.colours.notice, "REZA FROM: searching disk subdirectories.....");
  ensureCurrentDirInCache();
  directorySearch().phase = SearchPhase::From;
  int result = resolveSide(run.source);
  if (result == kSearchFileMissing) notFoundReport();
  if (result != kSearchDecided) endOfRun();

  setTextColour(run.colours.notice);
  putString("\n\r");
  putString("REZA TO: searching disk subdirectories.....");
  directorySearch().phase = SearchPhase::To;
  result = resolveSide(run.destination);
  if (result == kSearchFileMissing) destinationNotWritable();
  if (result != kSearchDecided) endOfRun();

  setTextColour(run.colours.command);
  putString("\n\r");
  printMessageLine(run.command, false);

  click();
  freeCacheBuffer();
  if (allocateCopyBuffer(run.copy) != 0) {
    setTextColour(run.colours.alert);
    putString("\n\r\a");
    printMessageLine("Not enough memory.....aborting", true);
    quitProgram(-1);
  }
}

// The name with its name and extension fields in the question-mark form of DOS.
std::string expandedName(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  std::string base = dot == std::string::npos ? name : name.substr(0, dot);
  std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
  expandStarsToQuestionMarks(base, 8);
  expandStarsToQuestionMarks(extension, 4);
  return base + extension;
}

void checkFirstSelfMove() {
  const Side& s = gRun->source;
  const Side& d = gRun->destination;
  // The directories by identity: DATA and Data are two directories on Linux, and one
  // directory may be reached by two names.
  if (expandedName(s.name) == expandedName(d.name) &&
      isSameFile(s.directoryText(), d.directoryText()) != 0 && s.name == d.name &&
      s.directoryPart == d.directoryPart && s.drive == d.drive) {
    selfMove("post 1 cannot move files onto themselves.....aborting");
  }
}

// After a move of either kind failed in the copy: its line is written; the code says how the
// run ends.
void endAfterCopyFailure(int result) {
  if (result == kCopySameFile) selfMove("post 2 Cannot move file(s) onto themselves");
  quitProgram(copyFailureExitCode(CopyProgram::Trax1, result));
}

enum class Next { File, Totals };

// The question before an existing destination is replaced; a file this run put there is
// always asked about.
OverwriteAnswer askBeforeReplacing(const FindRecord& found, const std::string& destinationPath) {
  return askOverwrite(gRun->copy, found.name, gRun->destination.directoryText(),
                      wasPlaced(gRun->copy, destinationPath));
}

void cannotMove(const FindRecord& found) {
  setTextColour(gRun->colours.error);
  putString("\a\n\rCannot move ");
  putString(found.name);
}

// The move by copy and delete; agreed: the user already said an existing destination may
// be replaced, else it is asked about here.
Next moveByCopy(const FindRecord& found, const std::string& sourcePath,
                const std::string& destinationPath, bool agreed) {
  if (!dos().resolve(destinationPath).error) {
    if (!agreed) {
      const OverwriteAnswer answer = askBeforeReplacing(found, destinationPath);
      if (answer == OverwriteAnswer::No) return Next::File;
      if (answer == OverwriteAnswer::Cancel) return Next::Totals;
    }
    if (isReadOnly(destinationPath)) {
      cannotMove(found);
      return Next::File;
    }
  }
  // The new line goes through the screen layer: a CR LF through DOS would move only the BIOS
  // cursor, and each result line would overwrite the one before.
  putString("\n\r");
  const int result = moveAcrossDrives(gRun->copy, sourcePath, destinationPath);
  if (result != kCopyDone) endAfterCopyFailure(result);
  notePlaced(gRun->copy, destinationPath);
  return Next::File;
}

void renamed(const std::string& sourcePath, const std::string& destinationPath,
             std::uint64_t size) {
  Trax1Run& run = *gRun;
  ++run.copy.filesCopied;
  put(kPathAttribute, "\n\r");
  putString(sourcePath);
  put(run.colours.label, " MOVED TO ");
  setTextColour(kPathAttribute);
  putSplitPath(destinationPath);
  printByteCount(run.copy, size);
  run.copy.totalBytes += size;
  put(run.colours.label, "moved");
  notePlaced(run.copy, destinationPath);
}

Next moveOne(const FindRecord& found) {
  Trax1Run& run = *gRun;
  const Side& s = run.source;
  const Side& d = run.destination;
  const std::string sourcePath = s.directoryText() + found.name;
  std::string name = destinationNameFor(s.name, found.name, d.name);
  const std::string destinationPath = d.directoryText() + name;
  if (name.empty() || hasWildcards(name)) {
    // No DOS name can be made for this file; a name with "*" or "?" is never created.
    put(kPathAttribute, "\n\r");
    printMessageLine("Unable to move file " + sourcePath + " to directory " + d.directoryText(),
                     true);
    endOfRun();
  }

  bool agreed = false;  // the user said the existing destination may be replaced
  for (;;) {
    if (isSameFile(sourcePath, destinationPath) != 0) {
      selfMove("post 2 Cannot move file(s) onto themselves");
    }
    if (s.drive != d.drive) return moveByCopy(found, sourcePath, destinationPath, agreed);
    // Only the agreed replace may replace, and then in one step: the old file stays until
    // the new one has its name.
    const host::DosError error = agreed ? dos().renameReplacing(sourcePath, destinationPath)
                                        : dos().rename(sourcePath, destinationPath);
    switch (error.code()) {
      case host::dos_error::kNone.code():
        renamed(sourcePath, destinationPath, found.size);
        return Next::File;
      case host::dos_error::kFileNotFound.code():
        setTextColour(run.colours.error);
        putString("\n\r\a");
        printMessageLine("ERROR! No such file or directory.....aborting", true);
        putString("\n\r");
        endOfRun();
      case host::dos_error::kAccessDenied.code(): {
        if (agreed) {
          // The target is read-only or no file: it stays, and so does the source.
          cannotMove(found);
          return Next::File;
        }
        const OverwriteAnswer answer = askBeforeReplacing(found, destinationPath);
        if (answer == OverwriteAnswer::No) return Next::File;
        if (answer == OverwriteAnswer::Cancel) return Next::Totals;
        agreed = true;
        continue;  // the self-check again, then the replacing rename
      }
      case host::dos_error::kNotSameDevice.code():
        // One drive over two file systems: the file is copied and the source deleted.
        return moveByCopy(found, sourcePath, destinationPath, agreed);
      default:
        put(kPathAttribute, "\n\r");
        printMessageLine("Unable to move file " + sourcePath + " to directory " + destinationPath,
                         true);
        endOfRun();
    }
  }
}

void moveLoop() {
  Trax1Run& run = *gRun;
  checkFirstSelfMove();
  FindRecord found;
  const std::string pattern = run.source.directoryText() + run.source.name;
  reportUnnamable(run.copy, pattern);
  int result = dirFindFirst(pattern, found, host::kAttrArchive);
  if (result != 0) notFoundReport();
  for (; result == 0; result = dirFindNext(found)) {
    if (found.name == "." || found.name == "..") continue;
    if (moveOne(found) == Next::Totals) break;
  }
  totalsAndEnd();
}

void startUp() { readColours(); }

}  // namespace

void expandStarsToQuestionMarks(std::string& field, std::size_t width) {
  const std::size_t star = field.find('*');
  if (star == std::string::npos) return;
  field.erase(star);
  if (field.size() < width) field.append(width - field.size(), '?');
}

void quitProgram(int code) {
  if (gRun != nullptr) setTextColour(gRun->userColour);
  putString("\n\r Have a nice day!");
  restoreTextCursor();
  throw host::ProgramExit{code};
}

const fileutils::UtilityProgram& program() {
  static const fileutils::UtilityProgram kTrax1{"trax1",
                                                [] { gRun = std::make_unique<Trax1Run>(); },
                                                [](const std::vector<std::string>& arguments) {
                                                  startUp();
                                                  parseCommandLine(arguments);
                                                  resolve();
                                                  moveLoop();
                                                },
                                                quitProgram, [] { gRun.reset(); }};
  return kTrax1;
}

}  // namespace trax1
