#include "host/input/keyboard.h"

#include <SDL2/SDL_keyboard.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace host {
namespace {

constexpr std::uint8_t kNone = 0;
constexpr std::uint8_t kShift = kShiftLeft;
constexpr std::uint8_t kCtrl = kShiftCtrl;
constexpr std::uint8_t kAlt = kShiftAlt;
constexpr std::uint8_t kCaps = kShiftCapsLock;
constexpr std::uint8_t kNum = kShiftNumLock;
constexpr std::optional<std::uint16_t> kDropped = std::nullopt;

struct KeyCase {
  SDL_Scancode key;
  std::uint8_t flags;
  std::optional<std::uint16_t> word;
};

TEST(KeyTable, WordsForEveryKindOfKey) {
  const KeyCase cases[] = {
      // Letters: CapsLock inverts Shift; Ctrl and Alt ignore both.
      {SDL_SCANCODE_A, kNone, 0x1E61},
      {SDL_SCANCODE_A, kShift, 0x1E41},
      {SDL_SCANCODE_A, kShiftRight, 0x1E41},
      {SDL_SCANCODE_A, kCaps, 0x1E41},
      {SDL_SCANCODE_A, kCaps | kShift, 0x1E61},
      {SDL_SCANCODE_M, kNone, 0x326D},
      {SDL_SCANCODE_Q, kShift, 0x1051},
      {SDL_SCANCODE_A, kCtrl, 0x1E01},
      {SDL_SCANCODE_A, kCtrl | kShift | kCaps, 0x1E01},
      {SDL_SCANCODE_N, kCtrl, 0x310E},
      {SDL_SCANCODE_Z, kCtrl, 0x2C1A},
      {SDL_SCANCODE_X, kAlt, 0x2D00},
      {SDL_SCANCODE_X, kAlt | kCtrl, 0x2D00},
      {SDL_SCANCODE_Q, kAlt | kShift, 0x1000},
      {SDL_SCANCODE_M, kAlt, 0x3200},
      // Digits: Shift only, CapsLock no effect; Ctrl only where a control character exists.
      {SDL_SCANCODE_1, kNone, 0x0231},
      {SDL_SCANCODE_1, kShift, 0x0221},
      {SDL_SCANCODE_1, kCaps, 0x0231},
      {SDL_SCANCODE_2, kShift, 0x0340},
      {SDL_SCANCODE_6, kShift, 0x075E},
      {SDL_SCANCODE_0, kShift, 0x0B29},
      {SDL_SCANCODE_2, kCtrl, 0x0300},
      {SDL_SCANCODE_6, kCtrl, 0x071E},
      {SDL_SCANCODE_1, kCtrl, kDropped},
      {SDL_SCANCODE_9, kCtrl, kDropped},
      {SDL_SCANCODE_1, kAlt, 0x7800},
      {SDL_SCANCODE_9, kAlt, 0x8000},
      {SDL_SCANCODE_0, kAlt, 0x8100},
      {SDL_SCANCODE_MINUS, kAlt, 0x8200},
      {SDL_SCANCODE_EQUALS, kAlt, 0x8300},
      // Punctuation.
      {SDL_SCANCODE_MINUS, kNone, 0x0C2D},
      {SDL_SCANCODE_MINUS, kShift, 0x0C5F},
      {SDL_SCANCODE_MINUS, kCtrl, 0x0C1F},
      {SDL_SCANCODE_EQUALS, kShift, 0x0D2B},
      {SDL_SCANCODE_EQUALS, kCtrl, kDropped},
      {SDL_SCANCODE_LEFTBRACKET, kShift, 0x1A7B},
      {SDL_SCANCODE_LEFTBRACKET, kCtrl, 0x1A1B},
      {SDL_SCANCODE_RIGHTBRACKET, kCtrl, 0x1B1D},
      {SDL_SCANCODE_BACKSLASH, kCtrl, 0x2B1C},
      {SDL_SCANCODE_BACKSLASH, kShift, 0x2B7C},
      {SDL_SCANCODE_SEMICOLON, kShift, 0x273A},
      {SDL_SCANCODE_SEMICOLON, kCaps, 0x273B},
      {SDL_SCANCODE_APOSTROPHE, kShift, 0x2822},
      {SDL_SCANCODE_GRAVE, kNone, 0x2960},
      {SDL_SCANCODE_GRAVE, kShift, 0x297E},
      {SDL_SCANCODE_COMMA, kShift, 0x333C},
      {SDL_SCANCODE_PERIOD, kNone, 0x342E},
      {SDL_SCANCODE_SLASH, kShift, 0x353F},
      {SDL_SCANCODE_COMMA, kCtrl, kDropped},
      {SDL_SCANCODE_SEMICOLON, kAlt, kDropped},
      {SDL_SCANCODE_LEFTBRACKET, kAlt, kDropped},
      // Editing and control keys.
      {SDL_SCANCODE_ESCAPE, kNone, 0x011B},
      {SDL_SCANCODE_ESCAPE, kShift, 0x011B},
      {SDL_SCANCODE_ESCAPE, kCtrl, 0x011B},
      {SDL_SCANCODE_ESCAPE, kAlt, kDropped},
      {SDL_SCANCODE_RETURN, kNone, 0x1C0D},
      {SDL_SCANCODE_RETURN, kShift, 0x1C0D},
      {SDL_SCANCODE_RETURN, kCtrl, 0x1C0A},
      {SDL_SCANCODE_RETURN, kAlt, kDropped},
      {SDL_SCANCODE_TAB, kNone, 0x0F09},
      {SDL_SCANCODE_TAB, kShift, 0x0F00},
      {SDL_SCANCODE_TAB, kCtrl, kDropped},
      {SDL_SCANCODE_TAB, kAlt, kDropped},
      {SDL_SCANCODE_BACKSPACE, kNone, 0x0E08},
      {SDL_SCANCODE_BACKSPACE, kShift, 0x0E08},
      {SDL_SCANCODE_BACKSPACE, kCtrl, 0x0E7F},
      {SDL_SCANCODE_BACKSPACE, kAlt, kDropped},
      {SDL_SCANCODE_SPACE, kNone, 0x3920},
      {SDL_SCANCODE_SPACE, kShift, 0x3920},
      {SDL_SCANCODE_SPACE, kCtrl, 0x3920},
      {SDL_SCANCODE_SPACE, kAlt, 0x3920},
      // Function keys.
      {SDL_SCANCODE_F1, kNone, 0x3B00},
      {SDL_SCANCODE_F5, kNone, 0x3F00},
      {SDL_SCANCODE_F10, kNone, 0x4400},
      {SDL_SCANCODE_F1, kShift, 0x5400},
      {SDL_SCANCODE_F10, kShift, 0x5D00},
      {SDL_SCANCODE_F1, kCtrl, 0x5E00},
      {SDL_SCANCODE_F10, kCtrl, 0x6700},
      {SDL_SCANCODE_F1, kAlt, 0x6800},
      {SDL_SCANCODE_F10, kAlt, 0x7100},
      {SDL_SCANCODE_F11, kNone, 0x8500},
      {SDL_SCANCODE_F12, kNone, 0x8600},
      {SDL_SCANCODE_F11, kShift, 0x8700},
      {SDL_SCANCODE_F12, kShift, 0x8800},
      {SDL_SCANCODE_F11, kCtrl, 0x8900},
      {SDL_SCANCODE_F12, kCtrl, 0x8A00},
      {SDL_SCANCODE_F11, kAlt, 0x8B00},
      {SDL_SCANCODE_F12, kAlt, 0x8C00},
      // Grey keys: the keypad's cursor words whatever NumLock and Shift say.
      {SDL_SCANCODE_UP, kNone, 0x4800},
      {SDL_SCANCODE_UP, kShift, 0x4800},
      {SDL_SCANCODE_UP, kNum, 0x4800},
      {SDL_SCANCODE_DOWN, kNone, 0x5000},
      {SDL_SCANCODE_LEFT, kNone, 0x4B00},
      {SDL_SCANCODE_RIGHT, kNone, 0x4D00},
      {SDL_SCANCODE_HOME, kNone, 0x4700},
      {SDL_SCANCODE_END, kNone, 0x4F00},
      {SDL_SCANCODE_PAGEUP, kNone, 0x4900},
      {SDL_SCANCODE_PAGEDOWN, kNone, 0x5100},
      {SDL_SCANCODE_INSERT, kNone, 0x5200},
      {SDL_SCANCODE_DELETE, kShift | kNum, 0x5300},
      {SDL_SCANCODE_LEFT, kCtrl, 0x7300},
      {SDL_SCANCODE_RIGHT, kCtrl, 0x7400},
      {SDL_SCANCODE_END, kCtrl, 0x7500},
      {SDL_SCANCODE_PAGEDOWN, kCtrl, 0x7600},
      {SDL_SCANCODE_HOME, kCtrl, 0x7700},
      {SDL_SCANCODE_PAGEUP, kCtrl, 0x8400},
      {SDL_SCANCODE_UP, kCtrl, kDropped},
      {SDL_SCANCODE_DOWN, kCtrl, kDropped},
      {SDL_SCANCODE_INSERT, kCtrl, kDropped},
      {SDL_SCANCODE_DELETE, kCtrl, kDropped},
      {SDL_SCANCODE_LEFT, kAlt, kDropped},
      {SDL_SCANCODE_KP_DIVIDE, kNone, 0x352F},
      {SDL_SCANCODE_KP_DIVIDE, kShift, 0x352F},
      {SDL_SCANCODE_KP_DIVIDE, kCtrl, kDropped},
      {SDL_SCANCODE_KP_ENTER, kNone, 0x1C0D},
      {SDL_SCANCODE_KP_ENTER, kCtrl, 0x1C0A},
      {SDL_SCANCODE_KP_ENTER, kAlt, kDropped},
      // Keypad: NumLock inverts Shift; Ctrl gives its cursor words either way.
      {SDL_SCANCODE_KP_8, kNone, 0x4800},
      {SDL_SCANCODE_KP_2, kNone, 0x5000},
      {SDL_SCANCODE_KP_4, kNone, 0x4B00},
      {SDL_SCANCODE_KP_6, kNone, 0x4D00},
      {SDL_SCANCODE_KP_7, kNone, 0x4700},
      {SDL_SCANCODE_KP_9, kNone, 0x4900},
      {SDL_SCANCODE_KP_1, kNone, 0x4F00},
      {SDL_SCANCODE_KP_3, kNone, 0x5100},
      {SDL_SCANCODE_KP_0, kNone, 0x5200},
      {SDL_SCANCODE_KP_PERIOD, kNone, 0x5300},
      {SDL_SCANCODE_KP_5, kNone, kDropped},
      {SDL_SCANCODE_KP_8, kShift, 0x4838},
      {SDL_SCANCODE_KP_1, kNum, 0x4F31},
      {SDL_SCANCODE_KP_2, kNum, 0x5032},
      {SDL_SCANCODE_KP_3, kNum, 0x5133},
      {SDL_SCANCODE_KP_4, kNum, 0x4B34},
      {SDL_SCANCODE_KP_5, kNum, 0x4C35},
      {SDL_SCANCODE_KP_0, kNum, 0x5230},
      {SDL_SCANCODE_KP_PERIOD, kNum, 0x532E},
      {SDL_SCANCODE_KP_8, kNum | kShift, 0x4800},
      {SDL_SCANCODE_KP_5, kNum | kShift, kDropped},
      {SDL_SCANCODE_KP_4, kCtrl, 0x7300},
      {SDL_SCANCODE_KP_4, kCtrl | kNum, 0x7300},
      {SDL_SCANCODE_KP_9, kCtrl, 0x8400},
      {SDL_SCANCODE_KP_8, kCtrl, kDropped},
      {SDL_SCANCODE_KP_7, kAlt, kDropped},
      {SDL_SCANCODE_KP_PLUS, kNone, 0x4E2B},
      {SDL_SCANCODE_KP_PLUS, kShift, 0x4E2B},
      {SDL_SCANCODE_KP_MINUS, kNum, 0x4A2D},
      {SDL_SCANCODE_KP_MULTIPLY, kNone, 0x372A},
      {SDL_SCANCODE_KP_PLUS, kAlt, kDropped},
      {SDL_SCANCODE_KP_MINUS, kCtrl, kDropped},
      // Keys that give no word.
      {SDL_SCANCODE_LSHIFT, kNone, kDropped},
      {SDL_SCANCODE_RCTRL, kNone, kDropped},
      {SDL_SCANCODE_LALT, kNone, kDropped},
      {SDL_SCANCODE_CAPSLOCK, kNone, kDropped},
      {SDL_SCANCODE_NUMLOCKCLEAR, kNone, kDropped},
      {SDL_SCANCODE_SCROLLLOCK, kNone, kDropped},
      {SDL_SCANCODE_LGUI, kNone, kDropped},
      {SDL_SCANCODE_PRINTSCREEN, kNone, kDropped},
      {SDL_SCANCODE_NONUSBACKSLASH, kNone, kDropped},
      {SDL_SCANCODE_F13, kNone, kDropped},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(testing::Message() << SDL_GetScancodeName(c.key) << " flags 0x" << std::hex
                                    << int{c.flags});
    EXPECT_EQ(biosKeyWord(c.key, c.flags), c.word);
  }
}

TEST(KeyTable, EveryPrintableCharacterTypesItself) {
  for (int c = 0x20; c < 0x7F; ++c) {
    SCOPED_TRACE(testing::Message() << "character '" << static_cast<char>(c) << "'");
    std::optional<TypedKey> typed = keyForCharacter(static_cast<char>(c));
    ASSERT_TRUE(typed.has_value());
    std::optional<std::uint16_t> word = biosKeyWord(typed->key, typed->shift ? kShift : kNone);
    ASSERT_TRUE(word.has_value());
    EXPECT_EQ(*word & 0xFF, c);
  }
}

TEST(KeyTable, CharactersUseTheMainKeys) {
  struct Case {
    char c;
    std::optional<SDL_Scancode> key;
    bool shift;
  };
  const Case cases[] = {
      {'a', SDL_SCANCODE_A, false},        {'A', SDL_SCANCODE_A, true},
      {'+', SDL_SCANCODE_EQUALS, true},    {'-', SDL_SCANCODE_MINUS, false},
      {'*', SDL_SCANCODE_8, true},         {'/', SDL_SCANCODE_SLASH, false},
      {'\r', SDL_SCANCODE_RETURN, false},  {'\t', SDL_SCANCODE_TAB, false},
      {'\b', SDL_SCANCODE_BACKSPACE, false}, {'\x1b', SDL_SCANCODE_ESCAPE, false},
      {'\0', std::nullopt, false},         {'\x01', std::nullopt, false},
      {'\x7f', std::nullopt, false},       {'\x82', std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "character " << int{static_cast<unsigned char>(c.c)});
    std::optional<TypedKey> typed = keyForCharacter(c.c);
    ASSERT_EQ(typed.has_value(), c.key.has_value());
    if (!typed) continue;
    EXPECT_EQ(typed->key, *c.key);
    EXPECT_EQ(typed->shift, c.shift);
  }
}

std::vector<std::uint16_t> drain(BiosKeyboard& kb) {
  std::vector<std::uint16_t> words;
  while (kb.hasKey()) words.push_back(kb.takeKey());
  return words;
}

TEST(BiosKeyboardBuffer, HoldsFifteenKeysInOrderAndDropsTheRest) {
  BiosKeyboard kb;
  EXPECT_FALSE(kb.peekKey().has_value());
  EXPECT_EQ(kb.takeKey(), 0);
  // Go round the ring once so that the full buffer wraps.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(kb.storeKey(0x0100));
  drain(kb);
  for (std::uint16_t i = 1; i <= 15; ++i) EXPECT_TRUE(kb.storeKey(i));
  EXPECT_FALSE(kb.storeKey(16));
  EXPECT_EQ(kb.droppedKeys(), 1);
  kb.keyDown(SDL_SCANCODE_A, 0);  // the keyboard path drops the same way
  EXPECT_EQ(kb.droppedKeys(), 2);
  EXPECT_EQ(kb.bufferedKeys(), 15);
  EXPECT_EQ(kb.peekKey(), std::optional<std::uint16_t>{1});
  EXPECT_EQ(kb.bufferedKeys(), 15);
  std::vector<std::uint16_t> expected;
  for (std::uint16_t i = 1; i <= 15; ++i) expected.push_back(i);
  EXPECT_EQ(drain(kb), expected);
  kb.storeKey(7);
  kb.clear();
  EXPECT_FALSE(kb.hasKey());
}

TEST(BiosKeyboardShift, ModifierKeysSetAndClearTheirBits) {
  struct Step {
    SDL_Scancode key;
    bool down;
    std::uint8_t flags;  // after the step
  };
  const Step steps[] = {
      {SDL_SCANCODE_LSHIFT, true, kShiftLeft},
      {SDL_SCANCODE_RSHIFT, true, kShiftLeft | kShiftRight},
      {SDL_SCANCODE_LSHIFT, false, kShiftRight},
      {SDL_SCANCODE_LCTRL, true, kShiftRight | kShiftCtrl},
      {SDL_SCANCODE_RCTRL, true, kShiftRight | kShiftCtrl},
      {SDL_SCANCODE_LCTRL, false, kShiftRight | kShiftCtrl},  // the right Ctrl still holds it
      {SDL_SCANCODE_RSHIFT, false, kShiftCtrl},
      {SDL_SCANCODE_RCTRL, false, 0},
      {SDL_SCANCODE_RALT, true, kShiftAlt},
      {SDL_SCANCODE_LALT, true, kShiftAlt},
      {SDL_SCANCODE_RALT, false, kShiftAlt},
      {SDL_SCANCODE_LALT, false, 0},
      // Locks toggle on the press only.
      {SDL_SCANCODE_CAPSLOCK, true, kShiftCapsLock},
      {SDL_SCANCODE_CAPSLOCK, false, kShiftCapsLock},
      {SDL_SCANCODE_NUMLOCKCLEAR, true, kShiftCapsLock | kShiftNumLock},
      {SDL_SCANCODE_SCROLLLOCK, true, kShiftCapsLock | kShiftNumLock | kShiftScrollLock},
      {SDL_SCANCODE_CAPSLOCK, true, kShiftNumLock | kShiftScrollLock},
      {SDL_SCANCODE_SCROLLLOCK, true, kShiftNumLock},
      // Keypad 0 types a digit under NumLock and does not toggle Insert.
      {SDL_SCANCODE_KP_0, true, kShiftNumLock},
      {SDL_SCANCODE_INSERT, true, kShiftNumLock | kShiftInsert},
      {SDL_SCANCODE_INSERT, false, kShiftNumLock | kShiftInsert},
      {SDL_SCANCODE_NUMLOCKCLEAR, true, kShiftInsert},
      {SDL_SCANCODE_KP_0, true, 0},  // without NumLock keypad 0 is Insert
      {SDL_SCANCODE_INSERT, true, kShiftInsert},
  };
  BiosKeyboard kb;
  std::uint64_t t = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << SDL_GetScancodeName(s.key) << (s.down ? " down" : " up"));
    t += 1000;
    s.down ? kb.keyDown(s.key, t) : kb.keyUp(s.key, t);
    EXPECT_EQ(kb.shiftFlags(), s.flags);
  }
  // Only the keys that produce words reached the buffer.
  EXPECT_EQ(drain(kb), (std::vector<std::uint16_t>{0x5230, 0x5200, 0x5200, 0x5200}));
}

TEST(BiosKeyboardShift, KeysAreTranslatedWithTheFlagsOfTheirMoment) {
  BiosKeyboard kb;
  kb.keyDown(SDL_SCANCODE_A, 0);
  kb.keyUp(SDL_SCANCODE_A, 1);
  kb.keyDown(SDL_SCANCODE_RSHIFT, 2);
  kb.keyDown(SDL_SCANCODE_A, 3);
  kb.keyUp(SDL_SCANCODE_A, 4);
  kb.keyDown(SDL_SCANCODE_LCTRL, 5);
  kb.keyDown(SDL_SCANCODE_LEFT, 6);
  kb.keyUp(SDL_SCANCODE_LEFT, 7);
  kb.keyDown(SDL_SCANCODE_CAPSLOCK, 8);
  kb.releaseAll();  // modifiers go, locks stay
  EXPECT_EQ(kb.shiftFlags(), kShiftCapsLock);
  kb.keyDown(SDL_SCANCODE_A, 9);
  EXPECT_EQ(drain(kb), (std::vector<std::uint16_t>{0x1E61, 0x1E41, 0x7300, 0x1E41}));
}

constexpr std::uint64_t kDelay = BiosKeyboard::kRepeatDelayMicros;
constexpr std::uint64_t kStep = BiosKeyboard::kRepeatIntervalMicros;

TEST(BiosKeyboardRepeat, HeldKeyRepeatsAfterTheDelayAndThenAtTheRate) {
  EXPECT_EQ(kDelay, 500000u);
  EXPECT_EQ(kStep, 91743u);
  BiosKeyboard kb;
  const std::uint64_t t0 = 1000000;
  kb.keyDown(SDL_SCANCODE_A, t0);
  struct Point {
    std::uint64_t at;
    int buffered;
  };
  const Point timeline[] = {
      {t0 + kDelay - 1, 1},
      {t0 + kDelay, 2},
      {t0 + kDelay + kStep - 1, 2},
      {t0 + kDelay + kStep, 3},
      {t0 + kDelay + 4 * kStep + 10, 6},  // a late call catches up
      {t0 + kDelay + 4 * kStep + 20, 6},
  };
  for (const Point& p : timeline) {
    kb.advance(p.at);
    EXPECT_EQ(kb.bufferedKeys(), p.buffered) << "at " << p.at - t0;
  }
  kb.keyUp(SDL_SCANCODE_A, t0 + kDelay + 5 * kStep);  // the repeat due right then still comes
  kb.advance(t0 + 10 * kDelay);
  EXPECT_EQ(drain(kb), std::vector<std::uint16_t>(7, 0x1E61));
}

TEST(BiosKeyboardRepeat, CatchingUpFillsTheBufferAndCountsTheRest) {
  BiosKeyboard kb;
  kb.keyDown(SDL_SCANCODE_SPACE, 0);
  kb.advance(10000000);
  // 1 press + repeats at 500 ms + k steps up to 10 s (k = 0..103).
  EXPECT_EQ(kb.bufferedKeys(), 15);
  EXPECT_EQ(kb.droppedKeys(), 105 - 15);
}

TEST(BiosKeyboardRepeat, RepeatsUseTheShiftStateOfEachMoment) {
  BiosKeyboard kb;
  kb.keyDown(SDL_SCANCODE_LSHIFT, 0);
  kb.keyDown(SDL_SCANCODE_A, 1000);
  // Releasing Shift is not a press, so A goes on repeating, now in lower case.
  kb.keyUp(SDL_SCANCODE_LSHIFT, 1000 + kDelay + kStep / 2);
  kb.advance(1000 + kDelay + kStep);
  EXPECT_EQ(drain(kb), (std::vector<std::uint16_t>{0x1E41, 0x1E41, 0x1E61}));
}

TEST(BiosKeyboardRepeat, OnlyTheLastPressedOrdinaryKeyRepeats) {
  BiosKeyboard kb;
  // Modifiers, locks and Insert never repeat.
  const SDL_Scancode quiet[] = {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RCTRL, SDL_SCANCODE_LALT,
                                SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_NUMLOCKCLEAR,
                                SDL_SCANCODE_INSERT};
  std::uint64_t t = 0;
  for (SDL_Scancode key : quiet) {
    SCOPED_TRACE(SDL_GetScancodeName(key));
    kb.clear();
    const std::uint8_t before = kb.shiftFlags();
    kb.keyDown(key, t);
    const int afterPress = kb.bufferedKeys();
    const std::uint8_t flagsAfterPress = kb.shiftFlags();
    kb.advance(t + 3 * kDelay);
    EXPECT_EQ(kb.bufferedKeys(), afterPress);
    EXPECT_EQ(kb.shiftFlags(), flagsAfterPress);
    kb.keyUp(key, t + 3 * kDelay);
    kb.releaseAll();
    kb.setShiftFlags(before);
    t += 10 * kDelay;
  }

  // Pressing B while A is held moves the repeat to B; letting go of A does not stop it.
  kb.clear();
  kb.keyDown(SDL_SCANCODE_A, t);
  kb.keyDown(SDL_SCANCODE_B, t + kDelay / 2);
  kb.keyUp(SDL_SCANCODE_A, t + kDelay);
  kb.keyUp(SDL_SCANCODE_B, t + kDelay / 2 + kDelay);
  EXPECT_EQ(drain(kb), (std::vector<std::uint16_t>{0x1E61, 0x3062, 0x3062}));

  // Pressing a modifier ends the repeat, as the keyboard then repeats the modifier.
  t += 10 * kDelay;
  kb.keyDown(SDL_SCANCODE_A, t);
  kb.keyDown(SDL_SCANCODE_LCTRL, t + kDelay / 2);
  kb.advance(t + 3 * kDelay);
  EXPECT_EQ(drain(kb), (std::vector<std::uint16_t>{0x1E61}));
  kb.keyUp(SDL_SCANCODE_LCTRL, t + 3 * kDelay);

  // releaseAll stops it too.
  t += 10 * kDelay;
  kb.keyDown(SDL_SCANCODE_A, t);
  kb.releaseAll();
  kb.advance(t + 3 * kDelay);
  EXPECT_EQ(drain(kb), (std::vector<std::uint16_t>{0x1E61}));
}

}  // namespace
}  // namespace host
