#pragma once
// The keyboard as the BASIC-style run time reads it. A poll (INKEY$) returns at once: "" when
// no key is waiting, one character for an ordinary key, and two (a zero, then the scan code)
// for an extended key (function and cursor keys, Alt combinations, the keypad's keys without
// NumLock). tumbleon turns that into one number, its key code.
#include <cstdint>
#include <string>
#include <string_view>

namespace host::basic {

// The key code of a poll's result: 500 x (length - 1) + the code of the last character, 0
// for "". An ordinary key gives its character ("a" 97, Enter 13, Ctrl-C 3, Esc 27), an
// extended key 500 + its scan code (Alt-X 545, Up 572, Left 575, Right 577, Down 580).
int keyCode(std::string_view key);

// What a poll returns for a BIOS key word (scan code high, character low): one character,
// or a zero and the scan code when the character byte is 0 (or E0h, which the grey keys give
// through the extended BIOS calls).
std::string keyText(std::uint16_t keyWord);

}  // namespace host::basic
