#include "file-utils/messages.h"

#include <string>

#include "file-utils/screen.h"
#include "host/text/cell_width.h"
#include "host/text/console.h"

namespace fileutils {

void printMessageLine(std::string_view text, bool centred) {
  // Widths in screen cells, so a line holding UTF-8 names still fills or centres on the
  // screen line.
  std::string line;
  const std::size_t cells = host::cellWidth(text);
  if (centred && cells < 80) line.assign((80 - cells + 1) / 2, ' ');
  line.append(text);
  host::padToCells(line, centred ? 80 : 82);
  putString(line);
}

void playTone(std::uint32_t /*hz*/, int millis) {
  if (millis <= 0) return;
  host::TextConsole* console = host::TextConsole::currentOrNull();
  if (console == nullptr) return;
  console->flush();  // what was written is seen during the wait
  host::Clock& clock = console->clock();
  clock.sleepUntil(clock.nowMicros() + static_cast<std::uint64_t>(millis) * 1000);
}

void chirp() {
  playTone(900, 1);
  playTone(1200, 10);
}

void click() { playTone(20000, 1); }

}  // namespace fileutils
