// The physical keys of the PC keyboard (US 101-key layout), as the host speaks of them: the
// BIOS key table turns them into key words, input scripts name them, and the screen backend
// translates its own key codes into them. A key is a place on the keyboard, not a character:
// what it types depends on the shift state (see keyboard.h).
#pragma once

#include <cstdint>
#include <iosfwd>

namespace host {

// The keys stand in rows as they do on the keyboard.
// clang-format off
enum class Key : std::uint8_t {
  Unknown,  // a key the PC keyboard does not have (Windows keys, F13, ...), or no key
  // Main block. Letters, digits, function keys and keypad digits are each contiguous, so
  // the n-th of a row is the first plus n.
  Esc,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Minus, Equals, Backspace, Tab, LeftBracket, RightBracket, Enter, Semicolon, Apostrophe,
  Grave, Backslash, Comma, Period, Slash, Space,
  // Modifiers and locks.
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt, CapsLock, NumLock, ScrollLock,
  // The grey keys between the main block and the keypad.
  Insert, Delete, Home, End, PageUp, PageDown, Up, Down, Left, Right,
  // Keypad.
  Kp0, Kp1, Kp2, Kp3, Kp4, Kp5, Kp6, Kp7, Kp8, Kp9,
  KpPeriod, KpPlus, KpMinus, KpMultiply, KpDivide, KpEnter,
};
// clang-format on

// The first key of a contiguous row plus n ("Key::A + 2" is C). The caller keeps n within
// the row.
constexpr Key operator+(Key first, int n) { return static_cast<Key>(static_cast<int>(first) + n); }

// The enumerator's name ("LeftShift", "Kp7"), for messages and test output.
const char* keyName(Key key);
// Prints keyName, so test failures show the key rather than a number.
std::ostream& operator<<(std::ostream& out, Key key);

}  // namespace host
