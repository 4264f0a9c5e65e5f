// The DOS-facing routines of klon and trax1: finding directory entries into a record the
// caller owns, making a directory or a drive current, and naming the current drive. They
// work on the process's DOS (host::Dos::current()).
#pragma once

#include <cstdint>
#include <string>

#include "host/dos/dos.h"

namespace fileutils {

// What a find reports: the entry's attribute byte (10h directory), the packed DOS time and
// date of its last change, its size and its name, and the state of the search between
// calls. Names are the Linux names as they are, any length and case kept.
using FindRecord = host::FindRecord;

// 0 found (the record filled); 1 no match or the directory is not found; -1 any other
// failure.
[[nodiscard]] int dirFindFirst(const std::string& pattern, FindRecord& record,
                               std::uint16_t attribute);
// 0 found; 1 no more entries; -1 any other failure.
[[nodiscard]] int dirFindNext(FindRecord& record);

// The path's directory becomes current on its drive, which does not become the current
// drive; "" and "X:" change nothing. 0, or -1 when DOS refuses.
[[nodiscard]] int setCurrentDirectory(const std::string& path);

// 0 when the drive (letter in either case) is current afterwards, else -1.
[[nodiscard]] int selectDrive(char letter);

// The current drive as an upper-case letter.
char currentDriveLetter();

// The DOS error code of the last failed find or directory change (3 for a find that found
// nothing, as for a missing directory).
host::DosError lastDosError();

}  // namespace fileutils
