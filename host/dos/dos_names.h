// DOS names over Linux names: ASCII case folding, which names a DOS path can carry, DOS
// wildcard patterns, and the packed DOS date and time.
#pragma once

#include <cstdint>
#include <string_view>

namespace host {

// DOS upper-cases a to z only; bytes from 80h up (UTF-8) are left as they are.
char asciiUpper(char c);
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

// A name that can be written inside a DOS path: not empty, no "\" and no control byte
// (below 20h, or 7Fh). Other names are invisible to finds and look-ups.
bool isDosWritableName(std::string_view name);

// DOS wildcard match, ignoring ASCII case. Pattern and name are each split at their LAST
// dot into a base and an extension ("." and ".." are bases without extension), and the two
// parts are matched on their own: "*" covers any run of bytes, "?" one byte or nothing at
// the part's end. So "*.*" matches every name, with or without a dot; "*" and "*." match
// only names without an extension, as DOS find does; "A?.TXT" matches A.TXT and AB.TXT.
bool dosPatternMatch(std::string_view pattern, std::string_view name);

// A file time at full precision: seconds since 1970 (UTC) and nanoseconds.
struct FileTime {
  std::int64_t seconds = 0;
  std::uint32_t nanoseconds = 0;
  friend bool operator==(const FileTime&, const FileTime&) = default;
};

// DOS packed forms: time = hours * 2048 + minutes * 32 + seconds / 2,
// date = (year - 1980) * 512 + month * 32 + day.
struct DosStamp {
  std::uint16_t time = 0;
  std::uint16_t date = 0;
  friend bool operator==(const DosStamp&, const DosStamp&) = default;
};

// Packs a local calendar time. Times before 1980-01-01 00:00:00 give that moment, times
// after 2107-12-31 23:59:58 give that one: the range the packed date can hold.
DosStamp packDosStamp(int year, int month, int day, int hour, int minute, int second);
// The same for a file time, taken as local time as DOS keeps it.
DosStamp packDosStamp(const FileTime& time);

}  // namespace host
