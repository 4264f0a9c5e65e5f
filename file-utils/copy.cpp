#include "file-utils/copy.h"

#include <algorithm>
#include <array>
#include <new>

#include "file-utils/call_status.h"
#include "file-utils/field.h"
#include "file-utils/numbers.h"
#include "file-utils/screen.h"
#include "file-utils/strings.h"
#include "file-utils/wildcard.h"
#include "host/dos/dos.h"
#include "host/signals/signals.h"
#include "host/text/cell_width.h"
#include "host/text/console.h"

namespace fileutils {

namespace {

constexpr const char* kLfCr = "\n\r";

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = toUpperChar(c);
  return out;
}

bool holdsWildcard(std::string_view name) {
  return name.find('*') != std::string_view::npos || name.find('?') != std::string_view::npos;
}

// Name and extension: the extension follows the last dot.
void splitName(std::string_view name, std::string_view& base, std::string_view& extension,
               bool& hasDot) {
  const std::size_t dot = name.rfind('.');
  hasDot = dot != std::string_view::npos;
  base = hasDot ? name.substr(0, dot) : name;
  extension = hasDot ? name.substr(dot + 1) : std::string_view{};
}

// One part (name or extension) by the DOS rule: "?" takes the found part's character in that
// place, "*" the rest of the found part, anything else stands for itself.
std::string mapPart(std::string_view pattern, std::string_view found) {
  std::string out;
  std::size_t f = 0;
  for (const char c : pattern) {
    if (c == '*') {
      if (f < found.size()) out.append(found.substr(f));
      f = found.size();
      break;
    }
    if (c == '?') {
      if (f < found.size()) out += found[f];
    } else {
      out += c;
    }
    if (f < found.size()) ++f;
  }
  return out;
}

std::string mapByDosRule(std::string_view foundName, std::string_view pattern) {
  std::string_view foundBase, foundExt, patBase, patExt;
  bool foundDot = false, patDot = false;
  splitName(foundName, foundBase, foundExt, foundDot);
  splitName(pattern, patBase, patExt, patDot);
  std::string out = mapPart(patBase, foundBase);
  const std::string ext = patDot ? mapPart(patExt, foundExt) : std::string{};
  if (!ext.empty()) out += "." + ext;
  return out;
}

host::Dos& dos() { return host::Dos::current(); }

std::string driveText(const std::string& path) {
  const host::ResolvedPath r = dos().resolve(path);
  char drive = r.drive != 0 ? r.drive : dos().currentDrive();
  if (drive == 0 && path.size() >= 2 && path[1] == ':') drive = toUpperChar(path[0]);
  return std::string{drive, ':'};
}

// The one line for a file that could not be opened, created or read.
void printFileError(const CopyRun& run, const char* what, const std::string& path) {
  setTextColour(run.colours.error);
  putString(kLfCr);
  putString(std::string(what) + path);
  setTextColour(run.colours.user);
}

void printDiskFull(const CopyRun& run, const std::string& destination) {
  const std::string line = driveText(destination) + " disk is full.....aborting";
  if (run.program == CopyProgram::Klon) {
    putString("\n\r\a");
    setTextColour(run.colours.error);
    putString(line);
  } else {
    putString(kLfCr);
    setTextColour(run.colours.error);
    printMessageLine(line, true);
  }
  putString(kLfCr);
}

// Cancels the signal clean-up of a temporary file once it is gone or in place.
struct SignalSlot {
  int slot = -1;
  ~SignalSlot() { host::forgetOnSignal(slot); }
};

// The copy itself, from an open source into a file that replaces the destination only when
// it is complete. With skipName given, an existing destination that may not be replaced
// (read-only, or no plain file) is passed over with "Cannot copy " and that name.
int copyData(CopyRun& run, host::DosFile& in, const std::string& source,
             const std::string& destination, std::uint64_t* copiedBytes,
             host::ReplaceFile::Flush flush, host::NewFileMode mode,
             const std::string* skipName = nullptr) {
  if (run.buffer.size() < kCopyChunkBytes && allocateCopyBuffer(run) != 0) {
    printFileError(run, "Unable to copy file ", source);
    return kCopyOpenFailed;
  }
  std::uint64_t sizeAtStart = 0;
  host::FileTime time;
  if (in.size(sizeAtStart) || in.getTime(time)) {
    printFileError(run, "Unable to read file ", source);
    return kCopyOpenFailed;
  }

  // Declared before `out`, so that the path is forgotten only after the temporary file is
  // renamed into place or removed.
  SignalSlot signalSlot;
  host::ReplaceFile out;
  const host::DosError begun = dos().beginReplace(destination, out, &in, mode);
  if (begun == host::dos_error::kAccessDenied && skipName != nullptr &&
      !dos().resolve(destination).error) {
    setTextColour(run.colours.alert);
    putString("\a\n\rCannot copy " + *skipName);
    return kCopySkip;
  }
  if (begun) {
    printFileError(run, "Unable to create file ", destination);
    return kCopyOpenFailed;
  }
  // An unnamed file vanishes by itself; a named one is removed.
  signalSlot.slot = out.temporaryPath().empty() ? host::endOnSignal()
                                                : host::removeOnSignal(out.temporaryPath());

  // In the kernel where it can; the run's buffer carries the bytes where it cannot.
  const host::CopyOutcome moved = in.copyTo(out.file(), run.buffer.data(), kCopyChunkBytes);
  if (moved.readError) {
    out.abandon();
    printFileError(run, "Unable to read file ", source);
    return kCopyOpenFailed;
  }
  if (moved.writeError) {
    out.abandon();
    printDiskFull(run, destination);
    return kCopyDiskFull;
  }
  const std::uint64_t copied = moved.bytes;

  // A source that changed under the copy is not taken as copied: a move would lose data.
  std::uint64_t sizeAtEnd = 0;
  if (in.size(sizeAtEnd) || sizeAtEnd != copied || sizeAtStart != copied || in.close()) {
    out.abandon();
    printFileError(run, "Unable to read file ", source);
    return kCopyOpenFailed;
  }
  std::uint64_t written = 0;
  if (out.file().size(written) || written != copied) {
    out.abandon();
    printDiskFull(run, destination);
    return kCopyDiskFull;
  }
  // The date and time are the file's, not the copy's; a file system that cannot keep them
  // still holds the data, so that alone does not fail the copy.
  (void)out.file().setTime(time);
  if (out.commit(flush)) {
    printDiskFull(run, destination);
    return kCopyDiskFull;
  }
  if (copiedBytes != nullptr) *copiedBytes = copied;
  return kCopyDone;
}

int openSource(const CopyRun& run, const std::string& source, host::DosFile& in) {
  if (dos().open(source, host::Dos::OpenMode::Read, in)) {
    printFileError(run, "Unable to open file ", source);
    return kCopyOpenFailed;
  }
  return kCopyDone;
}

int copyFileFlushed(CopyRun& run, const std::string& source, const std::string& destination,
                    std::uint64_t* copiedBytes, host::ReplaceFile::Flush flush,
                    host::NewFileMode mode) {
  if (isSameFile(source, destination) != 0) return kCopySameFile;
  host::DosFile in;
  if (openSource(run, source, in) != kCopyDone) return kCopyOpenFailed;
  return copyData(run, in, source, destination, copiedBytes, flush, mode);
}

std::pair<std::uint64_t, std::uint64_t> identityOf(const std::string& path, bool& found) {
  host::FileIdentity id;
  found = !dos().identity(path, id);
  return {id.device, id.inode};
}

void beepUntilKey() {
  host::TextConsole* console = host::TextConsole::currentOrNull();
  for (int cycle = 0; cycle < 6; ++cycle) {
    playTone(500, 50);
    playTone(0, 50);
    playTone(500, 50);
    playTone(0, 500);
    if (console == nullptr || console->peekKey().has_value()) return;
  }
}

void printErrorMark(const CopyRun& run) {
  setTextColour(run.program == CopyProgram::Klon ? run.colours.alert : run.colours.error);
  putString("\a\n\r*****error*****");
}

}  // namespace

namespace {

// The copy colours by role: one column per program and screen (colour, or the monochrome
// screen of video mode 7).
enum ColourColumn { kKlonColour, kKlonMonochrome, kTrax1Colour, kTrax1Monochrome };
struct ColourRow {
  std::uint8_t CopyColours::*role;
  std::array<std::uint8_t, 4> column;
};
// clang-format off
constexpr ColourRow kColourTable[] = {
    //                            klon  mono  trax1 mono
    {&CopyColours::error,        {0xCF, 0x07, 0xCF, 0x07}},
    {&CopyColours::alert,        {0x5F, 0x07, 0x5F, 0x07}},
    {&CopyColours::duplicate,    {0x2F, 0x07, 0x4E, 0x07}},
    {&CopyColours::name,         {0x2F, 0x2F, 0x4B, 0x07}},
    {&CopyColours::question,     {0x0E, 0x0E, 0x1F, 0x1F}},
    {&CopyColours::path,         {0x0E, 0x0E, 0x0E, 0x0E}},
    {&CopyColours::label,        {0x0A, 0x07, 0x0A, 0x07}},
    {&CopyColours::count,        {0x0B, 0x07, 0x0B, 0x0B}},
    {&CopyColours::files,        {0x0E, 0x70, 0x0B, 0x0B}},
    {&CopyColours::totalLabel,   {0x0B, 0x07, 0x0A, 0x07}},
    {&CopyColours::warning,      {0x4F, 0x4F, 0x4F, 0x07}},
};
// clang-format on

CopyColours coloursOf(ColourColumn column, std::uint8_t userColour) {
  CopyColours colours;
  colours.user = userColour;
  for (const ColourRow& row : kColourTable) colours.*row.role = row.column[column];
  return colours;
}

}  // namespace

CopyColours klonCopyColours(std::uint8_t userColour, bool monochrome) {
  return coloursOf(monochrome ? kKlonMonochrome : kKlonColour, userColour);
}

CopyColours trax1CopyColours(std::uint8_t userColour, bool monochrome) {
  return coloursOf(monochrome ? kTrax1Monochrome : kTrax1Colour, userColour);
}

int allocateCopyBuffer(CopyRun& run) {
  try {
    run.buffer.assign(kCopyChunkBytes, 0);
  } catch (const std::bad_alloc&) {
    run.buffer.clear();
    return -1;
  }
  return 0;
}

void freeCopyBuffer(CopyRun& run) {
  run.buffer.clear();
  run.buffer.shrink_to_fit();
}

int copyFailureExitCode(CopyProgram program, int result) {
  if (result == kCopyOpenFailed) return program == CopyProgram::Klon ? 2 : 1;
  if (result == kCopyDiskFull) return -1;
  return 0;
}

void notePlaced(CopyRun& run, const std::string& path) {
  bool found = false;
  const auto id = identityOf(path, found);
  if (found) run.placed.push_back(id);
}

bool wasPlaced(const CopyRun& run, const std::string& path) {
  bool found = false;
  const auto id = identityOf(path, found);
  return found && std::find(run.placed.begin(), run.placed.end(), id) != run.placed.end();
}

void reportUnnamable(const CopyRun& run, const std::string& pattern) {
  std::vector<std::string> names;
  if (dos().findUnnamable(pattern, host::kAttrArchive, names)) return;  // no directory, no files
  const bool klon = run.program == CopyProgram::Klon;
  for (std::string name : names) {
    // A line end or a control byte in the name must not move the cursor or sound the bell.
    for (char& c : name) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    setTextColour(klon ? run.colours.alert : run.colours.error);
    putString(std::string(klon ? "\a\n\rCannot copy " : "\a\n\rCannot move ") + name);
  }
  setTextColour(run.colours.user);
}

int isSameFile(const std::string& first, const std::string& second) {
  host::FileIdentity a, b;
  if (dos().identity(first, a) || dos().identity(second, b)) return 0;
  return a == b ? 1 : 0;
}

std::string destinationNameFor(std::string_view sourcePattern, std::string_view foundName,
                               std::string_view destinationPattern) {
  if (holdsWildcard(foundName)) return {};
  std::string name;
  if (!hasWildcards(destinationPattern)) {
    name = std::string(destinationPattern);
  } else if (!hasWildcards(sourcePattern)) {
    name = mapByDosRule(upper(foundName), destinationPattern);
  } else {
    std::string source(sourcePattern), destination(destinationPattern), found = upper(foundName);
    if (found.find('.') == std::string::npos) found += '.';
    if (mapWildName(source, found, destination, name) != 0 || name.empty() || holdsWildcard(name)) {
      name = std::string(destinationPattern);
      stripChar(name, '*');
      stripChar(name, '.');
      stripChar(name, '?');
      name += foundName;
    }
  }
  // The dot a found name without extension was given for the mapping is no part of the name.
  if (!name.empty() && name.back() == '.' && (foundName.empty() || foundName.back() != '.'))
    name.pop_back();
  if (holdsWildcard(name)) return {};
  if (name == upper(foundName)) return std::string(foundName);
  return name;
}

OverwriteAnswer askOverwrite(CopyRun& run, const std::string& foundName,
                             const std::string& destinationDirectory, bool evenAfterAll) {
  if (run.all && !evenAfterAll) return OverwriteAnswer::Yes;
  const CopyColours& c = run.colours;
  const bool klon = run.program == CopyProgram::Klon;
  setTextColour(c.duplicate);
  putString(kLfCr);
  if (klon) {
    printMessageLine("Duplicate file " + foundName + " in directory " + destinationDirectory,
                     false);
  } else {
    putString("Duplicate file ");
    setTextColour(c.name);
    putString(foundName);
    setTextColour(c.duplicate);
    putString(" in directory " + destinationDirectory);
  }
  for (;;) {
    setTextColour(c.question);
    putString(kLfCr);
    putString("Overwrite ?(Y/N/A for all/C to cancel)");
    beepUntilKey();
    std::string answer;
    const VideoState& v = videoState();
    editField(v.cursorColumn + 1 + 2, v.cursorRow + 1, 0x9F, 1, 'U', answer);
    const std::uint8_t status = callStatus;
    if (status == 1) {
      printErrorMark(run);
      continue;
    }
    if (klon) putString(kLfCr);
    const char key = status == kInputEnded || answer.empty() ? '\0' : toUpperChar(answer[0]);
    if (status == kInputEnded || key == 'C') {
      setTextColour(0x0E);
      putString(kLfCr);
      printMessageLine("*****aborted*****", true);
      return OverwriteAnswer::Cancel;
    }
    if (key == 'N') return OverwriteAnswer::No;
    if (key == 'Y') return OverwriteAnswer::Yes;
    if (key == 'A') {
      run.all = true;
      return OverwriteAnswer::Yes;
    }
    printErrorMark(run);
  }
}

int copyOneFile(CopyRun& run, const std::string& source, const std::string& destination,
                const std::string& foundName, const std::string& destinationDirectory,
                std::uint64_t* copiedBytes) {
  if (isSameFile(source, destination) != 0) return kCopySameFile;
  host::DosFile in;
  if (openSource(run, source, in) != kCopyDone) return kCopyOpenFailed;

  const host::ResolvedPath target = dos().resolve(destination);
  if (!target.error) {
    switch (askOverwrite(run, foundName, destinationDirectory)) {
      case OverwriteAnswer::No: return kCopySkip;
      case OverwriteAnswer::Cancel: return kCopyCancel;
      case OverwriteAnswer::Yes: break;
    }
  }
  return copyData(run, in, source, destination, copiedBytes,
                  host::ReplaceFile::Flush::WhenReplacing, host::NewFileMode::Copy, &foundName);
}

int copyFileData(CopyRun& run, const std::string& source, const std::string& destination,
                 std::uint64_t* copiedBytes) {
  return copyFileFlushed(run, source, destination, copiedBytes,
                         host::ReplaceFile::Flush::WhenReplacing, host::NewFileMode::Copy);
}

int moveAcrossDrives(CopyRun& run, const std::string& source, const std::string& destination) {
  printProgressLine(run, source);
  std::uint64_t bytes = 0;
  // The source goes next: the new file must be on the disk, even where it replaces nothing.
  const int result =
      copyFileFlushed(run, source, destination, &bytes, host::ReplaceFile::Flush::Always,
                      host::NewFileMode::Move);
  if (result != kCopyDone) return result;
  const CopyColours& c = run.colours;
  setTextColour(c.path);
  putString(source);
  setTextColour(c.label);
  putString(" MOVED TO ");
  setTextColour(c.path);
  putString(destination);
  ++run.filesCopied;
  run.totalBytes += bytes;
  printByteCount(run, bytes);
  setTextColour(c.count);
  putString("moved");
  // The new file is complete, checked and in place: only now may the old one go.
  if (dos().remove(source)) {
    setTextColour(c.warning);
    putString("\a\n\rUnable to delete old file ");
    setTextColour(c.name);
    putString(source);
  }
  chirp();
  return kCopyDone;
}

void printByteCount(const CopyRun& run, std::uint64_t count) {
  std::string text;
  longToText(static_cast<std::int64_t>(count), 10, text);
  // A comma between every three digits: two fixed inserts gave 1234,567,890 from a billion.
  groupThousands(text);
  const int length = static_cast<int>(text.size());
  if (videoState().cursorColumn + 1 + length + 13 > 78) putString("\n");
  setCursorColumn(length < 65 ? 65 - length : 0);
  setTextColour(run.colours.count);
  putString(text + " bytes ");
}

void printTotals(const CopyRun& run) {
  putString(kLfCr);
  setTextColour(run.colours.files);
  std::string count;
  intToText(run.filesCopied, 10, count);
  putString(count + (run.program == CopyProgram::Klon ? " file(s) copied" : " file(s) MOVED"));
  printByteCount(run, run.totalBytes);
  setTextColour(run.colours.totalLabel);
  putString("total");
  putString(kLfCr);
}

void printProgressLine(const CopyRun& run, const std::string& sourcePath) {
  setTextColour(run.colours.user);
  setFillColour(run.colours.user);
  setCursorColumn(0);
  std::string line = "GETTING " + sourcePath;
  host::padToCells(line, 80, '*');
  putString(line);
  setCursorColumn(0);
  host::TextConsole::current().flush();  // seen while the file is copied
}

void putSplitPath(const std::string& path) {
  const int column = videoState().cursorColumn + 1;
  const int cells = static_cast<int>(host::cellWidth(path));
  if (column + cells <= 80) {
    putString(path);
    return;
  }
  const int first = column < 81 ? 81 - column : 0;
  const std::size_t cut = host::bytesWithinCells(path, static_cast<std::size_t>(first));
  putString(std::string_view(path).substr(0, cut));
  putString(kLfCr);
  putString(std::string_view(path).substr(cut));
}

}  // namespace fileutils
