/*
 * Translates SDL keyboard data into the host's own terms with two stateless functions, which the
 * SDL screen calls from its input polling. Key presses and releases go one by one through the scan
 * code mapping, first by range arithmetic and then by a switch for the codes that stand alone.
 * Lock states take a separate path: they are read as a whole from SDL's modifier state when the
 * window opens or regains the focus.
 */
#include "host/screen/sdl_keys.h"

#include "host/input/keyboard.h"

namespace host {

Key keyFromScancode(SDL_Scancode code) {
  // SDL numbers letters, digits 1-9 and 0, F1-F12 and keypad 1-9 and 0 in rows.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return Key::A + (code - SDL_SCANCODE_A);
  // The offset carries over only while Key keeps Digit1 to Digit9 consecutive and ascending:
  // SDL_SCANCODE_5 is 34, 34 - 30 = 4, and Digit1 + 4 is Digit5. SDL places 0 after 9, so it falls
  // outside this range and has its own case below.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    return Key::Digit1 + (code - SDL_SCANCODE_1);
  // F13 and above are numbered apart from this row in SDL, so they reach the default case.
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
    return Key::F1 + (code - SDL_SCANCODE_F1);
  if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
    return Key::Kp1 + (code - SDL_SCANCODE_KP_1);
  switch (code) {
    case SDL_SCANCODE_0: return Key::Digit0;
    case SDL_SCANCODE_ESCAPE: return Key::Esc;
    case SDL_SCANCODE_MINUS: return Key::Minus;
    case SDL_SCANCODE_EQUALS: return Key::Equals;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_LEFTBRACKET: return Key::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET: return Key::RightBracket;
    case SDL_SCANCODE_RETURN: return Key::Enter;
    case SDL_SCANCODE_SEMICOLON: return Key::Semicolon;
    case SDL_SCANCODE_APOSTROPHE: return Key::Apostrophe;
    case SDL_SCANCODE_GRAVE: return Key::Grave;
    case SDL_SCANCODE_BACKSLASH: return Key::Backslash;
    case SDL_SCANCODE_COMMA: return Key::Comma;
    case SDL_SCANCODE_PERIOD: return Key::Period;
    case SDL_SCANCODE_SLASH: return Key::Slash;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    case SDL_SCANCODE_CAPSLOCK: return Key::CapsLock;
    // SDL has one code for Num Lock and for the Clear key that sits in its place on Mac keyboards.
    case SDL_SCANCODE_NUMLOCKCLEAR: return Key::NumLock;
    case SDL_SCANCODE_SCROLLLOCK: return Key::ScrollLock;
    case SDL_SCANCODE_INSERT: return Key::Insert;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_HOME: return Key::Home;
    case SDL_SCANCODE_END: return Key::End;
    case SDL_SCANCODE_PAGEUP: return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_KP_0: return Key::Kp0;
    case SDL_SCANCODE_KP_PERIOD: return Key::KpPeriod;
    case SDL_SCANCODE_KP_PLUS: return Key::KpPlus;
    case SDL_SCANCODE_KP_MINUS: return Key::KpMinus;
    case SDL_SCANCODE_KP_MULTIPLY: return Key::KpMultiply;
    case SDL_SCANCODE_KP_DIVIDE: return Key::KpDivide;
    case SDL_SCANCODE_KP_ENTER: return Key::KpEnter;
    default: return Key::Unknown;
  }
}

// Each lock is tested on its own, so several can be set at once: KMOD_CAPS | KMOD_NUM |
// KMOD_LSHIFT gives kShiftCapsLock | kShiftNumLock, and no lock gives 0.
std::uint8_t lockStatesFromSdl(SDL_Keymod mod) {
  std::uint8_t locks = 0;
  if (mod & KMOD_NUM) locks |= kShiftNumLock;
  if (mod & KMOD_CAPS) locks |= kShiftCapsLock;
  if (mod & KMOD_SCROLL) locks |= kShiftScrollLock;
  return locks;
}

}  // namespace host
