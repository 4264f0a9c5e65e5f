// Writes coloured lines through the text layer, for looking at a terminal's output by hand:
//   host_text_demo [lines] [--ask]
// --ask waits for a key at the end and reports it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/text/console.h"

namespace {

// Text at the cursor in one attribute, clipped at column 80; CR and LF move the cursor, and LF
// on the last row scrolls the screen with blanks in 07h.
void say(host::TextConsole& console, const std::string& text, std::uint8_t attribute) {
  host::TextScreen& s = console.screen();
  for (const char c : text) {
    const host::TextScreen::Cursor at = s.cursor(0);
    if (c == '\r') {
      s.setCursorPosition(0, at.row, 0);
      continue;
    }
    if (c == '\n') {
      if (at.row == 24)
        s.scrollUp(1, 0x07, 0, 0, 24, 79);
      else
        s.setCursorPosition(0, static_cast<std::uint8_t>(at.row + 1), at.column);
      continue;
    }
    if (at.column >= 80) continue;
    s.writeCharacterAndAttribute(0, static_cast<std::uint8_t>(c), attribute, 1);
    s.setCursorPosition(0, at.row, static_cast<std::uint8_t>(at.column + 1));
  }
}

std::string padded(std::string text) {
  text.resize(80, ' ');
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  int lines = 8;
  bool ask = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--ask") == 0)
      ask = true;
    else
      lines = std::atoi(argv[i]);
  }
  auto console = host::TextConsole::openStandardStreams();
  host::TextScreen& s = console->screen();
  s.setCursorShape(0x14, 0);  // hidden while working, as the file utilities do
  say(*console, padded(" text layer demo: colours in place, in the scrollback"), 0x1F);
  say(*console, "\r\n", 0x07);
  const std::uint8_t colours[] = {0x0E, 0x0B, 0x0A, 0x2F, 0x5E, 0x6E, 0xCF, 0x70};
  for (int i = 0; i < lines; ++i) {
    const std::uint8_t a = colours[i % 8];
    char label[64];
    std::snprintf(label, sizeof label, "line %d in attribute %02Xh", i, a);
    say(*console, label, a);
    say(*console, "  then the user's colour \x1b[31m (an ESC shown as a glyph)\r\n", 0x07);
  }
  if (ask) {
    say(*console, "Overwrite ?(Y/N/A for all/C to cancel) ", 0x0E);
    s.setCursorShape(6, 7);
    const host::KeyRead k = console->readKey();
    s.setCursorShape(0x14, 0);
    char answer[64];
    if (k.endOfInput)
      std::snprintf(answer, sizeof answer, "end of input");
    else
      std::snprintf(answer, sizeof answer, "key %04Xh", k.keyWord);
    say(*console, answer, 0x9F);
    say(*console, "\r\n", 0x07);
  }
  say(*console, " Have a nice day!", 0x07);
  return 0;
}
