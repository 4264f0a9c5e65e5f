// The terminal (or pipe) behind standard input and output as the text screen's display and
// keyboard.
//
// On a terminal the screen is drawn in place in the normal screen, not the alternate one, so
// what a program wrote stays in the scrollback: the screen's cursor row is the line where the
// terminal's cursor stood at the start (found by asking the terminal), rows below follow
// line by line (the terminal scrolls when they pass its bottom), and a scroll of the whole
// screen leaves its top rows in the scrollback. Only changed cells are drawn. When standard
// output is not a terminal the rows the program wrote come out as plain UTF-8 lines.
//
// Keys are read in raw mode, and only while a key is awaited; from a pipe they are read as
// they come, and the pipe's end is the end of input. Colours, the cursor and the terminal's
// modes are restored at the end and on SIGINT, SIGTERM and SIGHUP.
#pragma once

#include <memory>

#include "host/text/key_decoder.h"
#include "host/text/renderer.h"

namespace host {

struct TerminalSetup {
  int inputFd = 0;
  int outputFd = 1;
  bool colour = true;             // false: no colour sequences at all
  int positionReplyMillis = 300;  // wait for the terminal's answer to the cursor query
  bool handleSignals = true;
};

struct TerminalParts {
  std::unique_ptr<TextRenderer> renderer;
  std::unique_ptr<KeySource> keys;
};

// The renderer and key source share the terminal: bytes typed ahead that arrive with the
// answer to the cursor query go to the keys.
TerminalParts openTerminal(const TerminalSetup& setup);

// False when the NO_COLOR environment variable is set to anything but the empty string.
bool colourFromEnvironment();

// A lone ESC is the Esc key when nothing follows it within this time.
inline constexpr int kLoneEscapeMillis = 50;

}  // namespace host
