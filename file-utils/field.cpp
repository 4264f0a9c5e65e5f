/*
 * Reads a line of keyboard input with its echo on the screen, and handles the BIOS cursor around
 * it. Typed characters gather in a local string while the cursor on page 0 keeps step with it, one
 * cell per character, and reach the caller's buffer only on Enter. The saved cursor shape is
 * shared state: hiding fills it and restoring reads it.
 */
#include "file-utils/field.h"

#include <algorithm>

#include "file-utils/screen.h"
#include "host/text/console.h"

namespace fileutils {

std::uint8_t bellEnabled = 1;

namespace {

std::uint8_t gSavedStartLine = 11;
std::uint8_t gSavedEndLine = 12;

host::TextConsole& console() { return host::TextConsole::current(); }
host::TextScreen& scr() { return console().screen(); }

constexpr std::uint8_t kFieldPage = 0;

void bell() {
  if (bellEnabled != 0) console().dosDisplayOutput(0x07);
}

void moveCursorBy(int columns) {
  const host::TextScreen::Cursor c = scr().cursor(kFieldPage);
  scr().setCursorPosition(kFieldPage, c.row, static_cast<std::uint8_t>(c.column + columns));
}

// Back one cell and blank it, the cursor staying there.
void eraseLeft(std::uint8_t attribute) {
  moveCursorBy(-1);
  scr().writeCharacterAndAttribute(kFieldPage, ' ', attribute, 1);
}

// Only ASCII letters change, by the fixed distance of 32 ('a' 97 becomes 'A' 65); code page 437
// letters above 127 pass as they are.
char applyCase(char c, char caseMode) {
  if ((caseMode == 'U' || caseMode == 'u') && c >= 'a' && c <= 'z')
    return static_cast<char>(c - 32);
  if ((caseMode == 'L' || caseMode == 'l') && c >= 'A' && c <= 'Z')
    return static_cast<char>(c + 32);
  return c;
}

}  // namespace

void editField(int column, int row, std::uint8_t attribute, std::size_t maxLength, char caseMode,
               std::string& buffer) {
  callStatus = 0;
  // Cleared before the checks, so bad arguments and ended input both leave the caller an empty
  // buffer.
  buffer.clear();
  if (column < 1 || column > 80 || row < 1 || row > 25 || maxLength == 0) {
    callStatus = 1;
    return;
  }
  scr().setCursorPosition(kFieldPage, static_cast<std::uint8_t>(row - 1),
                          static_cast<std::uint8_t>(column - 1));
  std::string typed;
  for (;;) {
    const host::KeyRead key = console().readKey();
    if (key.endOfInput) {
      callStatus = kInputEnded;
      return;
    }
    const char c = static_cast<char>(key.character());
    switch (c) {
      case 0x00:
      case 0x09: continue;
      case 0x0D: buffer = std::move(typed); return;
      case 0x1B:
        // Erases one cell per typed character, which brings the cursor back to the start of the
        // field.
        for (; !typed.empty(); typed.pop_back()) eraseLeft(attribute);
        continue;
      case 0x08:
        if (typed.empty()) {
          bell();
        } else {
          typed.pop_back();
          eraseLeft(attribute);
        }
        continue;
      default:
        // With maxLength 3 the fourth character is dropped with a bell, while Enter, Esc and
        // Backspace still work.
        if (typed.size() >= maxLength) {
          bell();
          continue;
        }
        typed.push_back(applyCase(c, caseMode));
        // Echoes the stored character, so the case change shows; the write leaves the cursor in
        // place, hence the move after it.
        scr().writeCharacterAndAttribute(kFieldPage, static_cast<std::uint8_t>(typed.back()),
                                         attribute, 1);
        moveCursorBy(1);
    }
  }
}

void hideTextCursor() {
  const host::TextScreen::Cursor c = scr().cursor(0);
  // Each call overwrites the saved shape, so a second hide before a restore loses the first one.
  gSavedStartLine = c.startLine;
  gSavedEndLine = c.endLine;
  scr().setCursorShape(20, 0);
}

void restoreTextCursor() { scr().setCursorShape(gSavedStartLine, gSavedEndLine); }

void resetFieldState() {
  gSavedStartLine = 11;
  gSavedEndLine = 12;
  bellEnabled = 1;
}

void cursorRight(int count) {
  const std::uint8_t page = videoState().activePage;
  const host::TextScreen::Cursor c = scr().cursor(page);
  // From column 75, a count of 10 stops at 79; the row never changes.
  const int column = std::min(c.column + count, 79);
  scr().setCursorPosition(page, c.row, static_cast<std::uint8_t>(column));
}

std::uint16_t readScreenAttribute(int column, int row) {
  const std::uint8_t page = videoState().activePage;
  scr().setCursorPosition(page, static_cast<std::uint8_t>(row - 1),
                          static_cast<std::uint8_t>(column - 1));
  // The attribute is the high byte: 0x1F41 gives 0x1F.
  return static_cast<std::uint16_t>(scr().readCharacterAndAttribute(page) >> 8);
}

}  // namespace fileutils
