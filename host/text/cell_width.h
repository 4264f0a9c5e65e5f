// How many terminal cells a UTF-8 text takes on the text screen, for the programs that pad,
// centre and split their lines by columns. The screen's cells hold code page 437; a
// character of a name that the code page has takes one cell, one it lacks takes the cells a
// terminal gives it (wcwidth under a UTF-8 locale) filled with '?', a combining mark none.
// ASCII bytes (control bytes included) and bytes that start no well-formed UTF-8 sequence
// count one cell each, as putString writes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

// The first character of a text as the screen shows it.
struct ScreenGlyph {
  std::size_t bytes = 1;  // 1 for ASCII and for a byte that starts no well-formed sequence
  int cells = 1;          // 0 (a combining mark), 1 or 2 (a wide character)
  std::uint8_t code = 0;  // the code page 437 code of each of those cells
};

// `text` must not be empty.
ScreenGlyph nextGlyph(std::string_view text);

// Cells of the whole text.
std::size_t cellWidth(std::string_view text);

// Bytes of the longest start of the text that fits in `cells` cells; never ends inside a
// UTF-8 sequence, nor between the two cells of a wide character.
std::size_t bytesWithinCells(std::string_view text, std::size_t cells);

// Appends `fill` until the text takes at least `cells` cells.
void padToCells(std::string& text, std::size_t cells, char fill = ' ');

}  // namespace host
