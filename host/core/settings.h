// The host's settings: the PCHOST_ environment variables, read and checked here only (the
// README lists them). Nothing here needs a Host, so the file utilities, which make none,
// read their DOS settings too. Each fromEnvironment() reads the variables as they are at the
// call; a value that cannot be used is reported on stderr ("warning: ...") and the default
// is kept.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Settings of the host (screen, clock, sound, input script, frames).
struct HostOptions {
  enum class Screen { Window, Headless };
  Screen screen = Screen::Window;
  int scale = 0;                         // PCHOST_SCALE: window scale, 0 = largest that fits
  bool sound = true;                     // PCHOST_SOUND: on/off
  bool virtualClock = false;             // PCHOST_CLOCK: real/virtual
  std::string scriptPath;                // PCHOST_SCRIPT: input script for a headless run
  std::string frameDir = ".";            // PCHOST_FRAMES: where "dump" writes PNG files
  std::uint32_t scriptGraceTicks = 182;  // PCHOST_SCRIPT_GRACE
  std::string title = "PC";              // window title (the program's name)
  bool recordSound = false;              // keep a RecordingSink instead of the audio device

  // Reads the PCHOST_ variables. A script implies the headless screen; the headless screen
  // implies the virtual clock unless PCHOST_CLOCK says otherwise.
  static HostOptions fromEnvironment(const std::string& programName);
  // Headless screen, virtual clock, recorded sound: what unit tests use.
  static HostOptions forTests();
};

// The DOS version as DOS function 30h reports it: 3.30 is major 3, minor 30.
struct DosVersion {
  int major = 6;
  int minor = 22;
  friend bool operator==(const DosVersion&, const DosVersion&) = default;
};

// "3.30" -> 3, 30; one minor digit counts as tenths ("3.3" is 3.30), as DOS writes them.
// At most two digits on each side. False, and `out` unchanged, for anything else.
[[nodiscard]] bool parseDosVersion(std::string_view text, DosVersion& out);

// One entry of the drive setting, LETTER=DIRECTORY.
struct DriveSettingEntry {
  std::string text;       // as written, for messages
  char letter = 0;        // upper case; 0 when the entry is malformed
  std::string directory;  // an absolute path, not yet checked against the file system
  std::string problem;    // why a malformed entry cannot be used; empty when well-formed
};

// Splits the drive setting: entries separated by ";" (empty ones skipped), each
// LETTER=DIRECTORY with a letter A to Z in either case and an absolute directory, for example
// "C=/home/me;D=/;E=/mnt/usb". Malformed entries are kept, in order, with their problem.
std::vector<DriveSettingEntry> parseDriveSetting(std::string_view setting);

// Where PRN's bytes go (PCHOST_PRINTER): "off" (a printer that is not ready), "lp" (the
// spooler, one job per print run) or any other value, a file the bytes are appended to (a
// relative path from the directory the program was started in; "./lp" names a file lp).
struct PrinterSettings {
  enum class Kind { File, Spooler, Off };
  Kind kind = Kind::File;
  std::string path = "PRN.TXT";  // for Kind::File

  static PrinterSettings parse(std::string_view value);  // empty: the default
};

// The settings of the DOS layer.
struct DosSettings {
  bool drivesGiven = false;               // PCHOST_DRIVES is set (and not empty)
  std::vector<DriveSettingEntry> drives;  // its entries (see DriveMap::fromSettings)
  DosVersion version;                     // PCHOST_DOS_VERSION, 6.22 by default
  PrinterSettings printer;                // PCHOST_PRINTER, PRN.TXT by default

  // Reads PCHOST_DRIVES, PCHOST_DOS_VERSION and PCHOST_PRINTER; a bad version is reported
  // here, the drive entries where the drive map is built (which also checks the
  // directories).
  static DosSettings fromEnvironment();
};

// ponderoo's settings.
struct PonderooSettings {
  // PCHOST_PONDEROO_KEY: the unlisted command-line word that scores every answer as right
  // (matched as ponderoo matches its switches). A word the program carries built in would be
  // the same for every copy; here it can be changed, and the default keeps the old word.
  std::string alwaysRightWord = "VIRAZAROZEZ";

  static PonderooSettings fromEnvironment();
};

}  // namespace host
