/*
 * Checks how SDL scancodes and modifier state turn into the PC's keys and BIOS shift flags. One
 * test sweeps the scancode range and tallies the keys that come out, the next pins single pairs
 * along with scancodes that must give no key, and the last turns modifier masks into lock bits.
 * The tests share no state.
 */
#include "host/screen/sdl_keys.h"

#include <SDL2/SDL_keyboard.h>
#include <gtest/gtest.h>

#include <map>

#include "host/input/keyboard.h"

namespace host {
namespace {

TEST(SdlKeys, EveryPcKeyHasExactlyOneScancode) {
  std::map<Key, int> hits;
  for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
    const Key key = keyFromScancode(static_cast<SDL_Scancode>(code));
    if (key != Key::Unknown) ++hits[key];
  }
  // Walks the keys by number from the one after Unknown up to KpEnter, so a key placed after
  // KpEnter would go unchecked.
  for (int k = static_cast<int>(Key::Unknown) + 1; k <= static_cast<int>(Key::KpEnter); ++k) {
    const Key key = static_cast<Key>(k);
    // A key that no scancode gave is inserted here with count 0, so a missing key fails just as
    // one mapped twice does.
    EXPECT_EQ(hits[key], 1) << key;
  }
}

TEST(SdlKeys, PlacesNotCharactersAndTheKeysThePcLacks) {
  const struct {
    SDL_Scancode code;
    Key key;
  } cases[] = {
      {SDL_SCANCODE_A, Key::A},
      {SDL_SCANCODE_Z, Key::Z},
      {SDL_SCANCODE_1, Key::Digit1},
      {SDL_SCANCODE_9, Key::Digit9},
      {SDL_SCANCODE_0, Key::Digit0},
      {SDL_SCANCODE_F1, Key::F1},
      {SDL_SCANCODE_F12, Key::F12},
      {SDL_SCANCODE_RETURN, Key::Enter},
      {SDL_SCANCODE_KP_ENTER, Key::KpEnter},
      {SDL_SCANCODE_GRAVE, Key::Grave},
      {SDL_SCANCODE_NUMLOCKCLEAR, Key::NumLock},
      {SDL_SCANCODE_RALT, Key::RightAlt},
      {SDL_SCANCODE_KP_1, Key::Kp1},
      {SDL_SCANCODE_KP_9, Key::Kp9},
      {SDL_SCANCODE_KP_0, Key::Kp0},
      {SDL_SCANCODE_KP_PERIOD, Key::KpPeriod},
      // Not on the PC keyboard.
      {SDL_SCANCODE_UNKNOWN, Key::Unknown},
      {SDL_SCANCODE_LGUI, Key::Unknown},
      {SDL_SCANCODE_PRINTSCREEN, Key::Unknown},
      {SDL_SCANCODE_NONUSBACKSLASH, Key::Unknown},
      {SDL_SCANCODE_F13, Key::Unknown},
      {SDL_SCANCODE_KP_EQUALS, Key::Unknown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(c.code));
    EXPECT_EQ(keyFromScancode(c.code), c.key);
    // What the PC lacks gives no BIOS key word in any shift state.
    if (c.key == Key::Unknown) {
      const std::uint8_t flagSets[] = {0, kShiftLeft, kShiftCtrl, kShiftAlt};
      for (std::uint8_t flags : flagSets)
        EXPECT_EQ(biosKeyWord(keyFromScancode(c.code), flags), std::nullopt);
    }
  }
}

TEST(SdlKeys, LockStatesBecomeShiftFlagBits) {
  struct Case {
    // An int, since or-ing KMOD values gives one; the call casts it back.
    int mod;
    std::uint8_t locks;
  };
  // With all three locks on, 0x20, 0x40 and 0x10 add up to 0x70.
  const Case cases[] = {
      {KMOD_NONE, 0},
      {KMOD_NUM, kShiftNumLock},        // 0x20
      {KMOD_CAPS, kShiftCapsLock},      // 0x40
      {KMOD_SCROLL, kShiftScrollLock},  // 0x10
      {KMOD_NUM | KMOD_CAPS | KMOD_SCROLL, 0x70},
      // Held modifiers come as key events, never from the modifier state.
      {KMOD_LSHIFT | KMOD_RCTRL | KMOD_LALT | KMOD_GUI, 0},
      {KMOD_CAPS | KMOD_SHIFT | KMOD_MODE, kShiftCapsLock},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "SDL modifiers 0x" << std::hex << c.mod);
    EXPECT_EQ(lockStatesFromSdl(static_cast<SDL_Keymod>(c.mod)), c.locks);
  }
}

}  // namespace
}  // namespace host
