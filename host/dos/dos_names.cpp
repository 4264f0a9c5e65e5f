/*
 * Compares, filters and matches file names by DOS rules, and packs times into DOS's two 16-bit
 * words. Pattern matching cuts both strings into base and extension and runs the same matcher on
 * each pair. A file time is first broken down to local calendar fields, then goes through the
 * calendar overload, which holds the clamping.
 */
#include "host/dos/dos_names.h"

#include <time.h>

#include <tuple>

namespace host {

char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (asciiUpper(a[i]) != asciiUpper(b[i])) return false;
  return true;
}

bool isDosWritableName(std::string_view name) {
  if (name.empty()) return false;
  for (char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F || c == '\\') return false;
  }
  return true;
}

namespace {

struct NameParts {
  std::string_view base, extension;
};

NameParts splitAtLastDot(std::string_view s) {
  // Without this test ".." would split at its second dot into "." and an empty extension.
  if (s == "." || s == "..") return {s, {}};
  const std::size_t dot = s.rfind('.');
  if (dot == std::string_view::npos) return {s, {}};
  // "A." yields the same parts as "A", which is why "*." and "*" match alike.
  return {s.substr(0, dot), s.substr(dot + 1)};
}

// "*" any run, "?" one byte or nothing once the name part is used up. Greedy with one
// back-up point, so long names cannot make it exponential.
bool partMatch(std::string_view p, std::string_view n) {
  std::size_t pi = 0, ni = 0;
  std::size_t star = std::string_view::npos, mark = 0;
  while (ni < n.size()) {
    if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      mark = ni;
    } else if (pi < p.size() && (p[pi] == '?' || asciiUpper(p[pi]) == asciiUpper(n[ni]))) {
      ++pi;
      ++ni;
    } else if (star != std::string_view::npos) {
      // Lets the last star swallow one more byte and retries from there. With "*AB" on "AAB", B
      // fails against the second A, so matching restarts at that A and succeeds.
      pi = star + 1;
      ni = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && (p[pi] == '*' || p[pi] == '?')) ++pi;
  return pi == p.size();
}

}  // namespace

bool dosPatternMatch(std::string_view pattern, std::string_view name) {
  const NameParts p = splitAtLastDot(pattern);
  const NameParts n = splitAtLastDot(name);
  return partMatch(p.base, n.base) && partMatch(p.extension, n.extension);
}

DosStamp packDosStamp(int year, int month, int day, int hour, int minute, int second) {
  const auto when = std::tie(year, month, day, hour, minute, second);
  if (when < std::make_tuple(1980, 1, 1, 0, 0, 0)) {
    year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  } else if (when > std::make_tuple(2107, 12, 31, 23, 59, 59)) {
    year = 2107, month = 12, day = 31, hour = 23, minute = 59, second = 58;
  }
  DosStamp s;
  s.date = static_cast<std::uint16_t>((year - 1980) * 512 + month * 32 + day);
  // Seconds are kept in steps of two: 13:45:31 packs to 26624 + 1440 + 15 = 28079, which reads
  // back as 13:45:30.
  s.time = static_cast<std::uint16_t>(hour * 2048 + minute * 32 + second / 2);
  return s;
}

DosStamp packDosStamp(const FileTime& time) {
  const time_t t = static_cast<time_t>(time.seconds);
  struct tm local {};
  // A time whose year does not fit struct tm fails here; 1970 and 9999 both lie outside the DOS
  // range, so the clamp picks the limit on the proper side.
  if (localtime_r(&t, &local) == nullptr)
    return packDosStamp(time.seconds < 0 ? 1970 : 9999, 1, 1, 0, 0, 0);
  return packDosStamp(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                      local.tm_min, local.tm_sec);
}

}  // namespace host
