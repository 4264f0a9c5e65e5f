#include "host/text/terminal_mode.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "host/text/terminal.h"

// Last: term.h defines macros (lines, columns, ...) that would rename what follows it.
#include <curses.h>
#include <term.h>

namespace host {

bool terminalTypeLacksColours(const char* term) {
  if (term == nullptr || *term == '\0') return false;
  if (std::strcmp(term, "dumb") == 0) return true;
  // setupterm makes the entry current; the one before it is put back and the new one freed,
  // so nothing of terminfo stays behind.
  TERMINAL* const before = cur_term;
  int error = 0;
  if (::setupterm(term, -1, &error) != OK) return false;
  static char kColours[] = "colors";
  const int colours = ::tigetnum(kColours);
  TERMINAL* const made = cur_term;
  ::set_curterm(before);
  ::del_curterm(made);
  // -1: the entry has no colours at all; -2 would be a capability that is not a number.
  return colours != -2 && colours < 8;
}

bool monochromeTerminal(int outputFd) {
  if (!colourFromEnvironment()) return true;
  if (::isatty(outputFd) != 1) return false;
  return terminalTypeLacksColours(std::getenv("TERM"));
}

}  // namespace host
