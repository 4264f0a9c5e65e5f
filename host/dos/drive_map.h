// The drive letters and the Linux directories they stand for.
//
// The setting PCHOST_DRIVES lists drives as LETTER=DIRECTORY (its syntax is read by
// parseDriveSetting in host/core/settings.h). The directories must exist; each is kept in
// canonical form (symbolic links resolved). A letter named twice takes the later directory.
// Without the setting (or when no entry of it is usable) C: is the home directory and D:
// is "/".
#pragma once

#include <array>
#include <string>
#include <vector>

#include "host/core/settings.h"

namespace host {

class DriveMap {
 public:
  DriveMap() = default;

  // Reads the setting text. Entries that cannot be used are left out and described in
  // problems (when given); the rest are kept, even if that leaves no drive at all.
  static DriveMap parse(const std::string& setting, std::vector<std::string>* problems = nullptr);
  // C: = $HOME (or the user's home from the password file), D: = "/".
  static DriveMap defaults();
  // The drive setting, or the defaults when it is not given or names no usable drive.
  // Problems are reported on stderr.
  static DriveMap fromSettings(const DosSettings& settings);

  // Maps a letter (either case) to an existing directory. False, and nothing changed, for a
  // letter outside A to Z or a directory that does not exist.
  bool set(char letter, const std::string& directory);
  bool has(char letter) const;
  // Canonical directory of the drive; empty for an unmapped letter.
  const std::string& root(char letter) const;
  // Mapped letters in alphabetical order (upper case).
  std::vector<char> letters() const;
  bool empty() const { return letters().empty(); }

  // The drive whose directory is the longest prefix (whole components) of the canonical
  // directory dir; on equal roots the first letter. When no drive covers dir, "/" is mapped
  // to the first free letter from C (then A, B) and that drive is returned; 0 only when
  // every letter is taken and none covers dir.
  char startDriveFor(const std::string& dir);

 private:
  static DriveMap fromEntries(const std::vector<DriveSettingEntry>& entries,
                              std::vector<std::string>* problems);

  std::array<std::string, 26> roots_;
};

// Upper-case drive letter, or 0 for anything that is not a letter A-Z / a-z.
char driveLetter(char c);

}  // namespace host
