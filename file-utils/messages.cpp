#include "file-utils/messages.h"

#include <string>

#include "file-utils/screen.h"
#include "file-utils/strings.h"
#include "host/text/console.h"

namespace fileutils {

void printMessageLine(std::string_view text, bool centred) {
  std::string line(text);
  if (centred) {
    centreString(line, ' ', 80);
  } else {
    padRight(line, ' ', 82);
  }
  putString(line);
}

void playTone(std::uint32_t /*hz*/, int millis) {
  if (millis <= 0) return;
  host::TextConsole* console = host::TextConsole::currentOrNull();
  if (console == nullptr) return;
  host::Clock& clock = console->clock();
  clock.sleepUntil(clock.nowMicros() + static_cast<std::uint64_t>(millis) * 1000);
}

void chirp() {
  playTone(900, 1);
  playTone(1200, 10);
}

void click() { playTone(20000, 1); }

}  // namespace fileutils
