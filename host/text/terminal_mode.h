// What kind of display the utilities' terminal is, decided once at start-up.
#pragma once

namespace host {

// True when the programs should run as on a monochrome display adapter: the NO_COLOR
// environment variable is set to anything but the empty string, or `outputFd` is a terminal
// without colours (TERM=dumb, or fewer than 8 colours in its terminfo entry). A terminal
// that terminfo does not know, and output that is no terminal, keep their colours.
bool monochromeTerminal(int outputFd);

// The terminfo part alone, for the terminal type `term`: fewer than 8 colours, or "dumb".
// False for an empty or unknown type.
bool terminalTypeLacksColours(const char* term);

}  // namespace host
