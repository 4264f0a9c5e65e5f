/*
 * Reads the environment into plain settings structs that start out with their defaults. A variable
 * passes through env(), which treats empty as unset, and then through a small parser that writes
 * its result only when the value is usable. That is how a bad value leaves the default in place.
 * The parsers of the DOS version, drive list and printer take text and do not touch the
 * environment themselves.
 */
#include "host/core/settings.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace host {

namespace {

// The pointer belongs to the C library and may be invalid after the environment changes, so
// callers copy the text they keep.
const char* env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? v : nullptr;
}

void badValue(const char* name, const char* value, const char* expected) {
  std::fprintf(stderr, "warning: %s=%s is not %s; the default is used\n", name, value, expected);
}

// False means that `out` was left alone, whether the variable is unset or its value is bad. The
// words are matched in lower case only.
bool parseSwitch(const char* name, bool& out) {
  const char* v = env(name);
  if (v == nullptr) return false;
  const std::string s = v;
  if (s == "on" || s == "1" || s == "yes") {
    out = true;
  } else if (s == "off" || s == "0" || s == "no") {
    out = false;
  } else {
    badValue(name, v, "on or off");
    return false;
  }
  return true;
}

bool parseNumber(const char* name, long low, long high, long& out) {
  const char* v = env(name);
  if (v == nullptr) return false;
  char* end = nullptr;
  const long n = std::strtol(v, &end, 10);
  // `end == v` catches text without a number, `*end` anything after it, such as "2x". A value too
  // big for long comes back from strtol() as its limit, which lies outside the ranges asked for
  // here.
  if (end == v || *end != '\0' || n < low || n > high) {
    badValue(name, v, "a number in range");
    return false;
  }
  out = n;
  return true;
}

}  // namespace

HostOptions HostOptions::fromEnvironment(const std::string& programName) {
  HostOptions o;
  o.title = programName;
  if (const char* v = env("PCHOST_SCRIPT")) {
    o.scriptPath = v;
    o.screen = Screen::Headless;
  }
  // The order of the steps matters: the script picks the headless screen, PCHOST_SCREEN may
  // override it, and only then is the clock derived. A script with PCHOST_SCREEN=window therefore
  // gets the real clock unless PCHOST_CLOCK asks for the virtual one.
  if (const char* v = env("PCHOST_SCREEN")) {
    const std::string s = v;
    if (s == "window")
      o.screen = Screen::Window;
    else if (s == "headless")
      o.screen = Screen::Headless;
    else
      badValue("PCHOST_SCREEN", v, "window or headless");
  }
  o.virtualClock = o.screen == Screen::Headless;
  if (const char* v = env("PCHOST_CLOCK")) {
    const std::string s = v;
    if (s == "real")
      o.virtualClock = false;
    else if (s == "virtual")
      o.virtualClock = true;
    else
      badValue("PCHOST_CLOCK", v, "real or virtual");
  }
  long n = 0;
  if (parseNumber("PCHOST_SCALE", 0, 16, n)) o.scale = static_cast<int>(n);
  if (parseNumber("PCHOST_SCRIPT_GRACE", 0, 1L << 30, n))
    o.scriptGraceTicks = static_cast<std::uint32_t>(n);
  parseSwitch("PCHOST_SOUND", o.sound);
  if (const char* v = env("PCHOST_FRAMES")) o.frameDir = v;
  return o;
}

HostOptions HostOptions::forTests() {
  HostOptions o;
  o.screen = Screen::Headless;
  o.virtualClock = true;
  o.sound = false;
  o.recordSound = true;
  o.title = "test";
  return o;
}

bool parseDosVersion(std::string_view s, DosVersion& out) {
  const std::size_t dot = s.find('.');
  // `s.size() - dot` counts the dot and the minor digits: 3 for "3.30", which passes, and 4 for
  // "3.300", which does not.
  if (dot == 0 || dot == std::string_view::npos || dot + 1 == s.size() || s.size() - dot > 3)
    return false;
  // This also turns down a second dot, as in "3.1.".
  for (std::size_t i = 0; i < s.size(); ++i)
    if (i != dot && (s[i] < '0' || s[i] > '9')) return false;
  if (dot > 2) return false;
  const int major = std::atoi(std::string(s.substr(0, dot)).c_str());
  int minor = std::atoi(std::string(s.substr(dot + 1)).c_str());
  if (s.size() - dot == 2) minor *= 10;
  out.major = major;
  out.minor = minor;
  return true;
}

std::vector<DriveSettingEntry> parseDriveSetting(std::string_view setting) {
  std::vector<DriveSettingEntry> entries;
  std::size_t start = 0;
  // `<=` lets the pass after a final ";" see an empty entry, which is skipped. The last entry sets
  // `start` to size + 1, which ends the loop. An empty setting gives no entries.
  while (start <= setting.size()) {
    std::size_t end = setting.find(';', start);
    if (end == std::string_view::npos) end = setting.size();
    DriveSettingEntry e;
    e.text = std::string(setting.substr(start, end - start));
    start = end + 1;
    if (e.text.empty()) continue;
    const char c = e.text[0];
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (e.text.size() < 2 || !letter || e.text[1] != '=') {
      e.problem = "not LETTER=DIRECTORY";
    } else if (e.text.size() < 3 || e.text[2] != '/') {
      e.problem = "the directory is not an absolute path";
    } else {
      e.letter = c >= 'a' ? static_cast<char>(c - 'a' + 'A') : c;
      e.directory = e.text.substr(2);
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

PrinterSettings PrinterSettings::parse(std::string_view value) {
  PrinterSettings s;
  if (value == "off") {
    s.kind = Kind::Off;
  } else if (value == "lp") {
    s.kind = Kind::Spooler;
  } else if (!value.empty()) {
    s.path = std::string(value);
  }
  return s;
}

DosSettings DosSettings::fromEnvironment() {
  DosSettings s;
  if (const char* v = env("PCHOST_DRIVES")) {
    // Set for any non-empty value, so ";" counts as given though it yields no entries.
    s.drivesGiven = true;
    s.drives = parseDriveSetting(v);
  }
  if (const char* v = env("PCHOST_DOS_VERSION"); v != nullptr && !parseDosVersion(v, s.version))
    std::fprintf(stderr,
                 "warning: PCHOST_DOS_VERSION=%s is not a version like 6.22; 6.22 is used\n", v);
  if (const char* v = env("PCHOST_PRINTER")) s.printer = PrinterSettings::parse(v);
  return s;
}

PonderooSettings PonderooSettings::fromEnvironment() {
  PonderooSettings s;
  if (const char* v = env("PCHOST_PONDEROO_KEY")) s.alwaysRightWord = v;
  return s;
}

}  // namespace host
