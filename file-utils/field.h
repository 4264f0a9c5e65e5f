// One-line keyboard input with its echo drawn through the BIOS, and the small cursor
// routines: hide and restore the text cursor, move it right, read a cell's colour. They work
// on the BIOS cursor only and leave the screen layer's own position (screen.h) alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "file-utils/call_status.h"

namespace fileutils {

// 1 at start; while 0, editField stays silent.
extern std::uint8_t bellEnabled;

// callStatus of editField when the input ended (the pipe or file behind standard input was
// used up, or the terminal went away) before Enter: the caller takes it as a cancel. The
// buffer is then empty.
inline constexpr std::uint8_t kInputEnded = 2;

// Reads one line of at most maxLength characters at column 1-80, row 1-25 of page 0, echoed
// in the attribute, until Enter. Case mode 'U'/'u' turns a-z into A-Z, 'L'/'l' A-Z into a-z,
// anything else keeps what is typed. Esc takes everything typed back, Backspace one
// character; keys without a character and Tab do nothing; a full field and Backspace in an
// empty one ring the bell. The buffer holds the characters as the keyboard gives them
// (code page 437). callStatus 0, 1 for bad arguments (nothing read), or kInputEnded.
void editField(int column, int row, std::uint8_t attribute, std::size_t maxLength, char caseMode,
               std::string& buffer);

// Saves the cursor shape of page 0 and switches the cursor off; restoreTextCursor sets the
// saved shape again (start line 11, end line 12 before any hide).
void hideTextCursor();
void restoreTextCursor();

// Back to the state at program start: the saved shape 11, 12 and the bell on (for tests
// that run the routines more than once in one process).
void resetFieldState();

// Moves the BIOS cursor of the active page right by count columns, at most to column 79.
void cursorRight(int count);

// The attribute of the cell at column and row (from 1) of the active page; the BIOS cursor
// is left on that cell.
std::uint16_t readScreenAttribute(int column, int row);

}  // namespace fileutils
