// Code page 437, the PC's character set, as Unicode: what a text-screen cell shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// The glyph of a character cell as UTF-8. Every code has a printable glyph, the control range
// included (0x01 is a smiling face, 0x1B an arrow, 0x7F a house), because the screen shows
// those codes as pictures; 0x00 and 0xFF show as blanks (a space and a no-break space).
std::string_view cp437ToUtf8(std::uint8_t code);

// The code whose glyph is this code point, for typed characters; empty when code page 437
// has none. The glyphs of the control codes and of 0x7F give nothing: typed, those codes
// are keys (Ctrl letters, Esc, Backspace), not characters.
std::optional<std::uint8_t> unicodeToCp437(char32_t codePoint);

// The cells' glyphs one after the other as UTF-8.
std::string cp437StringToUtf8(std::string_view codes);

}  // namespace host
