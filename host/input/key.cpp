/*
 * Turns a key into its printable name by using the enumerator's value as an index into one table
 * of string literals. The stream operator goes through the same lookup, so messages and test
 * output agree.
 */
#include "host/input/key.h"

#include <iterator>
#include <ostream>

namespace host {
namespace {

// In the order of the enumeration.
constexpr const char* kNames[] = {
    "Unknown",  "Esc",       "A",          "B",          "C",         "D",           "E",
    "F",        "G",         "H",          "I",          "J",         "K",           "L",
    "M",        "N",         "O",          "P",          "Q",         "R",           "S",
    "T",        "U",         "V",          "W",          "X",         "Y",           "Z",
    "Digit0",   "Digit1",    "Digit2",     "Digit3",     "Digit4",    "Digit5",      "Digit6",
    "Digit7",   "Digit8",    "Digit9",     "F1",         "F2",        "F3",          "F4",
    "F5",       "F6",        "F7",         "F8",         "F9",        "F10",         "F11",
    "F12",      "Minus",     "Equals",     "Backspace",  "Tab",       "LeftBracket", "RightBracket",
    "Enter",    "Semicolon", "Apostrophe", "Grave",      "Backslash", "Comma",       "Period",
    "Slash",    "Space",     "LeftShift",  "RightShift", "LeftCtrl",  "RightCtrl",   "LeftAlt",
    "RightAlt", "CapsLock",  "NumLock",    "ScrollLock", "Insert",    "Delete",      "Home",
    "End",      "PageUp",    "PageDown",   "Up",         "Down",      "Left",        "Right",
    "Kp0",      "Kp1",       "Kp2",        "Kp3",        "Kp4",       "Kp5",         "Kp6",
    "Kp7",      "Kp8",       "Kp9",        "KpPeriod",   "KpPlus",    "KpMinus",     "KpMultiply",
    "KpDivide", "KpEnter",
};
// KpEnter is the last enumerator, with value 99, so the table must hold 100 names. A key added
// after it has to take its place here. Only the number of names is checked: two swapped names
// still compile, so the order is kept by hand.
static_assert(std::size(kNames) == static_cast<std::size_t>(Key::KpEnter) + 1,
              "one name for each key");

}  // namespace

const char* keyName(Key key) {
  const auto i = static_cast<std::size_t>(key);
  // Adding to a key can give a value past the table: KpEnter + 1 is 100 and yields "Unknown". The
  // result points to a literal, so callers never free it.
  return i < std::size(kNames) ? kNames[i] : "Unknown";
}

std::ostream& operator<<(std::ostream& out, Key key) { return out << keyName(key); }

}  // namespace host
