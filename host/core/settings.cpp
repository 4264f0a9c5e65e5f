#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/core/host.h"

namespace host {

namespace {

const char* env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? v : nullptr;
}

void badValue(const char* name, const char* value, const char* expected) {
  std::fprintf(stderr, "warning: %s=%s is not %s; the default is used\n", name, value, expected);
}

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

}  // namespace host
