// Private to host/screen: the window toolkit's scan codes as host keys. Only the SDL
// presenter and its tests include this.
#pragma once

#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_scancode.h>

#include <cstdint>

#include "host/input/key.h"

namespace host {

// The PC key at the place of an SDL scan code (positions, not characters, so the host's US
// layout holds whatever layout the desktop uses); Key::Unknown for keys the PC keyboard
// does not have. Such keys are still passed on: a press of any key ends the typematic
// repeat of the one held before.
Key keyFromScancode(SDL_Scancode code);

// The lock states among SDL's modifier state, as BIOS shift-flag bits (kShiftNumLock,
// kShiftCapsLock, kShiftScrollLock); the other modifiers are left out, since held keys come
// as key events.
std::uint8_t lockStatesFromSdl(SDL_Keymod mod);

}  // namespace host
