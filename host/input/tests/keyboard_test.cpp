/*
 * Checks the keyboard in two layers: the lookup functions that turn a key plus shift flags, or a
 * character, into a result, and BiosKeyboard, which keeps flags, a small key buffer and a repeat
 * timer. A word carries the scan code in its high byte and the character in its low byte, so
 * 0x1E61 is scan code 0x1E with 'a'. The BiosKeyboard tests feed it presses, releases and lock
 * states, then empty the buffer through drain() and compare whole word lists, so a missing, extra
 * or misordered word fails. Time is passed in by the tests as microseconds, so no test sleeps, and
 * the times given to one keyboard must go forward.
 */
#include "host/input/keyboard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace host {
namespace {

constexpr std::uint8_t kNone = 0;
// Stands for the left Shift bit alone; the right Shift has its own bit, which the table tries in a
// separate row.
constexpr std::uint8_t kShift = kShiftLeft;
constexpr std::uint8_t kCtrl = kShiftCtrl;
constexpr std::uint8_t kAlt = kShiftAlt;
constexpr std::uint8_t kCaps = kShiftCapsLock;
constexpr std::uint8_t kNum = kShiftNumLock;
// The expected value for a combination that yields no word at all. It differs from a word with low
// byte 0, such as 0x3B00 for F1, which is a real key without a character.
constexpr std::optional<std::uint16_t> kDropped = std::nullopt;

// One row of the lookup table test: a key, the flags in force, and the word expected for that
// pair.
struct KeyCase {
  Key key;
  std::uint8_t flags;
  std::optional<std::uint16_t> word;
};

// Looks up each row directly, without a BiosKeyboard, so buffer, repeat and toggling play no part.
// A failure here points at the translation itself.
TEST(KeyTable, WordsForEveryKindOfKey) {
  // Where modifiers compete, Alt wins over Ctrl and Ctrl wins over Shift: X with Alt and Ctrl
  // gives the Alt word 0x2D00, and A with Ctrl, Shift and CapsLock gives 0x1E01. Ctrl with a
  // letter puts the letter's place in the alphabet in the low byte, so N, the 14th, gives 0x310E.
  // Some combinations change the scan code too: Alt with Digit1 gives 0x78 in the high byte
  // instead of 0x02.
  const KeyCase cases[] = {
      // Letters: CapsLock inverts Shift; Ctrl and Alt ignore both.
      {Key::A, kNone, 0x1E61},
      {Key::A, kShift, 0x1E41},
      {Key::A, kShiftRight, 0x1E41},
      {Key::A, kCaps, 0x1E41},
      {Key::A, kCaps | kShift, 0x1E61},
      {Key::M, kNone, 0x326D},
      {Key::Q, kShift, 0x1051},
      {Key::A, kCtrl, 0x1E01},
      {Key::A, kCtrl | kShift | kCaps, 0x1E01},
      {Key::N, kCtrl, 0x310E},
      {Key::Z, kCtrl, 0x2C1A},
      {Key::X, kAlt, 0x2D00},
      {Key::X, kAlt | kCtrl, 0x2D00},
      {Key::Q, kAlt | kShift, 0x1000},
      {Key::M, kAlt, 0x3200},
      // Digits: Shift only, CapsLock no effect; Ctrl only where a control character exists.
      {Key::Digit1, kNone, 0x0231},
      {Key::Digit1, kShift, 0x0221},
      {Key::Digit1, kCaps, 0x0231},
      {Key::Digit2, kShift, 0x0340},
      {Key::Digit6, kShift, 0x075E},
      {Key::Digit0, kShift, 0x0B29},
      {Key::Digit2, kCtrl, 0x0300},
      {Key::Digit6, kCtrl, 0x071E},
      {Key::Digit1, kCtrl, kDropped},
      {Key::Digit9, kCtrl, kDropped},
      {Key::Digit1, kAlt, 0x7800},
      {Key::Digit9, kAlt, 0x8000},
      {Key::Digit0, kAlt, 0x8100},
      {Key::Minus, kAlt, 0x8200},
      {Key::Equals, kAlt, 0x8300},
      // Punctuation.
      {Key::Minus, kNone, 0x0C2D},
      {Key::Minus, kShift, 0x0C5F},
      {Key::Minus, kCtrl, 0x0C1F},
      {Key::Equals, kShift, 0x0D2B},
      {Key::Equals, kCtrl, kDropped},
      {Key::LeftBracket, kShift, 0x1A7B},
      {Key::LeftBracket, kCtrl, 0x1A1B},
      {Key::RightBracket, kCtrl, 0x1B1D},
      {Key::Backslash, kCtrl, 0x2B1C},
      {Key::Backslash, kShift, 0x2B7C},
      {Key::Semicolon, kShift, 0x273A},
      {Key::Semicolon, kCaps, 0x273B},
      {Key::Apostrophe, kShift, 0x2822},
      {Key::Grave, kNone, 0x2960},
      {Key::Grave, kShift, 0x297E},
      {Key::Comma, kShift, 0x333C},
      {Key::Period, kNone, 0x342E},
      {Key::Slash, kShift, 0x353F},
      {Key::Comma, kCtrl, kDropped},
      {Key::Semicolon, kAlt, kDropped},
      {Key::LeftBracket, kAlt, kDropped},
      // Editing and control keys.
      {Key::Esc, kNone, 0x011B},
      {Key::Esc, kShift, 0x011B},
      {Key::Esc, kCtrl, 0x011B},
      {Key::Esc, kAlt, kDropped},
      {Key::Enter, kNone, 0x1C0D},
      {Key::Enter, kShift, 0x1C0D},
      {Key::Enter, kCtrl, 0x1C0A},
      {Key::Enter, kAlt, kDropped},
      {Key::Tab, kNone, 0x0F09},
      {Key::Tab, kShift, 0x0F00},
      {Key::Tab, kCtrl, kDropped},
      {Key::Tab, kAlt, kDropped},
      {Key::Backspace, kNone, 0x0E08},
      {Key::Backspace, kShift, 0x0E08},
      {Key::Backspace, kCtrl, 0x0E7F},
      {Key::Backspace, kAlt, kDropped},
      {Key::Space, kNone, 0x3920},
      {Key::Space, kShift, 0x3920},
      {Key::Space, kCtrl, 0x3920},
      {Key::Space, kAlt, 0x3920},
      // Function keys.
      {Key::F1, kNone, 0x3B00},
      {Key::F5, kNone, 0x3F00},
      {Key::F10, kNone, 0x4400},
      {Key::F1, kShift, 0x5400},
      {Key::F10, kShift, 0x5D00},
      {Key::F1, kCtrl, 0x5E00},
      {Key::F10, kCtrl, 0x6700},
      {Key::F1, kAlt, 0x6800},
      {Key::F10, kAlt, 0x7100},
      {Key::F11, kNone, 0x8500},
      {Key::F12, kNone, 0x8600},
      {Key::F11, kShift, 0x8700},
      {Key::F12, kShift, 0x8800},
      {Key::F11, kCtrl, 0x8900},
      {Key::F12, kCtrl, 0x8A00},
      {Key::F11, kAlt, 0x8B00},
      {Key::F12, kAlt, 0x8C00},
      // Grey keys: the keypad's cursor words whatever NumLock and Shift say.
      {Key::Up, kNone, 0x4800},
      {Key::Up, kShift, 0x4800},
      {Key::Up, kNum, 0x4800},
      {Key::Down, kNone, 0x5000},
      {Key::Left, kNone, 0x4B00},
      {Key::Right, kNone, 0x4D00},
      {Key::Home, kNone, 0x4700},
      {Key::End, kNone, 0x4F00},
      {Key::PageUp, kNone, 0x4900},
      {Key::PageDown, kNone, 0x5100},
      {Key::Insert, kNone, 0x5200},
      {Key::Delete, kShift | kNum, 0x5300},
      {Key::Left, kCtrl, 0x7300},
      {Key::Right, kCtrl, 0x7400},
      {Key::End, kCtrl, 0x7500},
      {Key::PageDown, kCtrl, 0x7600},
      {Key::Home, kCtrl, 0x7700},
      {Key::PageUp, kCtrl, 0x8400},
      {Key::Up, kCtrl, kDropped},
      {Key::Down, kCtrl, kDropped},
      {Key::Insert, kCtrl, kDropped},
      {Key::Delete, kCtrl, kDropped},
      {Key::Left, kAlt, kDropped},
      {Key::KpDivide, kNone, 0x352F},
      {Key::KpDivide, kShift, 0x352F},
      {Key::KpDivide, kCtrl, kDropped},
      {Key::KpEnter, kNone, 0x1C0D},
      {Key::KpEnter, kCtrl, 0x1C0A},
      {Key::KpEnter, kAlt, kDropped},
      // Keypad: NumLock inverts Shift; Ctrl gives its cursor words either way.
      {Key::Kp8, kNone, 0x4800},
      {Key::Kp2, kNone, 0x5000},
      {Key::Kp4, kNone, 0x4B00},
      {Key::Kp6, kNone, 0x4D00},
      {Key::Kp7, kNone, 0x4700},
      {Key::Kp9, kNone, 0x4900},
      {Key::Kp1, kNone, 0x4F00},
      {Key::Kp3, kNone, 0x5100},
      {Key::Kp0, kNone, 0x5200},
      {Key::KpPeriod, kNone, 0x5300},
      {Key::Kp5, kNone, kDropped},
      {Key::Kp8, kShift, 0x4838},
      {Key::Kp1, kNum, 0x4F31},
      {Key::Kp2, kNum, 0x5032},
      {Key::Kp3, kNum, 0x5133},
      {Key::Kp4, kNum, 0x4B34},
      {Key::Kp5, kNum, 0x4C35},
      {Key::Kp0, kNum, 0x5230},
      {Key::KpPeriod, kNum, 0x532E},
      {Key::Kp8, kNum | kShift, 0x4800},
      {Key::Kp5, kNum | kShift, kDropped},
      {Key::Kp4, kCtrl, 0x7300},
      {Key::Kp4, kCtrl | kNum, 0x7300},
      {Key::Kp9, kCtrl, 0x8400},
      {Key::Kp8, kCtrl, kDropped},
      {Key::Kp7, kAlt, kDropped},
      {Key::KpPlus, kNone, 0x4E2B},
      {Key::KpPlus, kShift, 0x4E2B},
      {Key::KpMinus, kNum, 0x4A2D},
      {Key::KpMultiply, kNone, 0x372A},
      {Key::KpPlus, kAlt, kDropped},
      {Key::KpMinus, kCtrl, kDropped},
      // Keys that give no word.
      {Key::LeftShift, kNone, kDropped},
      {Key::RightCtrl, kNone, kDropped},
      {Key::LeftAlt, kNone, kDropped},
      {Key::CapsLock, kNone, kDropped},
      {Key::NumLock, kNone, kDropped},
      {Key::ScrollLock, kNone, kDropped},
      // Keys the PC keyboard lacks (the screen backend's tests map them to Unknown).
      {Key::Unknown, kNone, kDropped},
      {Key::Unknown, kAlt, kDropped},
  };
  for (const KeyCase& c : cases) {
    // The flags are widened to int because a std::uint8_t would be streamed as a character instead
    // of a number.
    SCOPED_TRACE(testing::Message() << keyName(c.key) << " flags 0x" << std::hex << int{c.flags});
    // Both sides are optionals, so a row expecting kDropped fails if any word comes back, even 0.
    EXPECT_EQ(biosKeyWord(c.key, c.flags), c.word);
  }
}

// A round trip: character to key and Shift, then key and Shift back to a word whose low byte must
// be the character. 'A' becomes Key::A with Shift, then 0x1E41, and 0x41 is 'A' again.
TEST(KeyTable, EveryPrintableCharacterTypesItself) {
  // The range is 0x20 to 0x7E. 0x7F is left out because keyForCharacter gives no key for it, as
  // the next test expects.
  for (int c = 0x20; c < 0x7F; ++c) {
    SCOPED_TRACE(testing::Message() << "character '" << static_cast<char>(c) << "'");
    std::optional<TypedKey> typed = keyForCharacter(static_cast<char>(c));
    // Fatal on purpose: the next line dereferences the optional, which must not be empty. The same
    // holds for the word below.
    ASSERT_TRUE(typed.has_value());
    std::optional<std::uint16_t> word = biosKeyWord(typed->key, typed->shift ? kShift : kNone);
    ASSERT_TRUE(word.has_value());
    // The scan code is masked away, so this says nothing about which of two keys with the same
    // character was chosen.
    EXPECT_EQ(*word & 0xFF, c);
  }
}

// Settles what the round trip cannot see. '+' could come from KpPlus (0x4E2B) as well as from
// Shift with Equals (0x0D2B), since both end in 0x2B; the expected choice is the main block, and
// likewise for '-', '*' and '/'.
TEST(KeyTable, CharactersUseTheMainKeys) {
  // An empty key means that the character cannot be typed; shift is then not compared.
  struct Case {
    char c;
    std::optional<Key> key;
    bool shift;
  };
  const Case cases[] = {
      {'a', Key::A, false},          {'A', Key::A, true},           {'+', Key::Equals, true},
      {'-', Key::Minus, false},      {'*', Key::Digit8, true},      {'/', Key::Slash, false},
      {'\r', Key::Enter, false},     {'\t', Key::Tab, false},       {'\b', Key::Backspace, false},
      {'\x1b', Key::Esc, false},     {'\0', std::nullopt, false},   {'\x01', std::nullopt, false},
      {'\x7f', std::nullopt, false}, {'\x82', std::nullopt, false},
  };
  for (const Case& c : cases) {
    // The cast through unsigned char makes '\x82' print as 130, where a signed char would give a
    // negative number.
    SCOPED_TRACE(testing::Message() << "character " << int{static_cast<unsigned char>(c.c)});
    std::optional<TypedKey> typed = keyForCharacter(c.c);
    // Once both sides agree on whether a key exists, the check of typed alone is enough before
    // both optionals are dereferenced.
    ASSERT_EQ(typed.has_value(), c.key.has_value());
    if (!typed) continue;
    EXPECT_EQ(typed->key, *c.key);
    EXPECT_EQ(typed->shift, c.shift);
  }
}

// Takes words oldest first until none is left, so the buffer is empty afterwards. It must ask
// hasKey() each time, because takeKey() on an empty buffer returns 0 and gives no other sign of
// the end.
std::vector<std::uint16_t> drain(BiosKeyboard& kb) {
  std::vector<std::uint16_t> words;
  while (kb.hasKey()) words.push_back(kb.takeKey());
  return words;
}

// Covers the limits of the buffer: empty, full, overfull and cleared. A word that finds no room is
// refused and counted, and the words already waiting stay as they are.
TEST(BiosKeyboardBuffer, HoldsFifteenKeysInOrderAndDropsTheRest) {
  BiosKeyboard kb;
  EXPECT_FALSE(kb.peekKey().has_value());
  // Taking from an empty buffer returns 0 at once instead of waiting for a key.
  EXPECT_EQ(kb.takeKey(), 0);
  // Go round the ring once so that the full buffer wraps.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(kb.storeKey(0x0100));
  drain(kb);
  // Fifteen different values, so that the later comparison shows order as well as number.
  for (std::uint16_t i = 1; i <= 15; ++i) EXPECT_TRUE(kb.storeKey(i));
  EXPECT_FALSE(kb.storeKey(16));
  // The count is 1, which also shows that the ten earlier words, stored and taken normally, were
  // not counted as dropped.
  EXPECT_EQ(kb.droppedKeys(), 1);
  kb.keyDown(Key::A, 0);  // the keyboard path drops the same way
  EXPECT_EQ(kb.droppedKeys(), 2);
  EXPECT_EQ(kb.bufferedKeys(), 15);
  // Peeking gives the oldest word and leaves it there: the count is 15 before and after.
  EXPECT_EQ(kb.peekKey(), std::optional<std::uint16_t>{1});
  EXPECT_EQ(kb.bufferedKeys(), 15);
  std::vector<std::uint16_t> expected;
  for (std::uint16_t i = 1; i <= 15; ++i) expected.push_back(i);
  // Neither 16 nor the word for A pushed out an older one, so 1 to 15 come back unchanged.
  EXPECT_EQ(drain(kb), expected);
  kb.storeKey(7);
  kb.clear();
  EXPECT_FALSE(kb.hasKey());
}

// Runs one keyboard through a chain of presses and releases and checks the flags after each. The
// steps depend on each other, so inserting or moving one changes the flags expected in all the
// later rows it affects.
TEST(BiosKeyboardShift, ModifierKeysSetAndClearTheirBits) {
  // The flags are the complete state after the step, not just the bit that the step changed.
  struct Step {
    Key key;
    bool down;
    std::uint8_t flags;  // after the step
  };
  // Left and right Shift have a bit each, while the two Ctrl keys share one, as do the two Alt
  // keys. A shared bit may clear only when the second key is up, so the keyboard has to remember
  // which of the two are down. Insert is a toggle like the locks, but its press also produces a
  // word.
  const Step steps[] = {
      {Key::LeftShift, true, kShiftLeft},
      {Key::RightShift, true, kShiftLeft | kShiftRight},
      {Key::LeftShift, false, kShiftRight},
      {Key::LeftCtrl, true, kShiftRight | kShiftCtrl},
      {Key::RightCtrl, true, kShiftRight | kShiftCtrl},
      {Key::LeftCtrl, false, kShiftRight | kShiftCtrl},  // the right Ctrl still holds it
      {Key::RightShift, false, kShiftCtrl},
      {Key::RightCtrl, false, 0},
      {Key::RightAlt, true, kShiftAlt},
      {Key::LeftAlt, true, kShiftAlt},
      {Key::RightAlt, false, kShiftAlt},
      {Key::LeftAlt, false, 0},
      // Locks toggle on the press only.
      {Key::CapsLock, true, kShiftCapsLock},
      {Key::CapsLock, false, kShiftCapsLock},
      {Key::NumLock, true, kShiftCapsLock | kShiftNumLock},
      {Key::ScrollLock, true, kShiftCapsLock | kShiftNumLock | kShiftScrollLock},
      {Key::CapsLock, true, kShiftNumLock | kShiftScrollLock},
      {Key::ScrollLock, true, kShiftNumLock},
      // Keypad 0 types a digit under NumLock and does not toggle Insert.
      {Key::Kp0, true, kShiftNumLock},
      {Key::Insert, true, kShiftNumLock | kShiftInsert},
      {Key::Insert, false, kShiftNumLock | kShiftInsert},
      {Key::NumLock, true, kShiftInsert},
      {Key::Kp0, true, 0},  // without NumLock keypad 0 is Insert
      {Key::Insert, true, kShiftInsert},
  };
  BiosKeyboard kb;
  std::uint64_t t = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << keyName(s.key) << (s.down ? " down" : " up"));
    // Steps of 1000 microseconds keep the whole sequence near 24 ms, far below the 500 ms repeat
    // delay. Keypad 0 is pressed and not released, so larger steps could add repeated words to the
    // final list.
    t += 1000;
    s.down ? kb.keyDown(s.key, t) : kb.keyUp(s.key, t);
    EXPECT_EQ(kb.shiftFlags(), s.flags);
  }
  // Only the keys that produce words reached the buffer.
  EXPECT_EQ(drain(kb), (std::vector<std::uint16_t>{0x5230, 0x5200, 0x5200, 0x5200}));
}

// Words are read only at the end, when the flags have changed several times, so the list comes out
// right only if each key is translated when it is pressed and not when it is taken.
TEST(BiosKeyboardShift, KeysAreTranslatedWithTheFlagsOfTheirMoment) {
  BiosKeyboard kb;
  kb.keyDown(Key::A, 0);
  kb.keyUp(Key::A, 1);
  kb.keyDown(Key::RightShift, 2);
  kb.keyDown(Key::A, 3);
  kb.keyUp(Key::A, 4);
  kb.keyDown(Key::LeftCtrl, 5);
  // Right Shift is still down here along with Ctrl. Ctrl decides, so the word is 0x7300 and not
  // the plain 0x4B00.
  kb.keyDown(Key::Left, 6);
  kb.keyUp(Key::Left, 7);
  kb.keyDown(Key::CapsLock, 8);
  kb.releaseAll();  // modifiers go, locks stay
  EXPECT_EQ(kb.shiftFlags(), kShiftCapsLock);
  // The capital now comes from CapsLock alone, since releaseAll() has let go of both Shift and
  // Ctrl.
  kb.keyDown(Key::A, 9);
  EXPECT_EQ(drain(kb), (std::vector<std::uint16_t>{0x1E61, 0x1E41, 0x7300, 0x1E41}));
}

// The lock states as the window reports them, then physical presses: what the keyboard
// stores is the word the BIOS gives for those locks and that Shift.
TEST(BiosKeyboardLocks, KeysTypeWhatTheLockStatesSay) {
  // The shift field takes any modifier to hold during the press; the last groups of rows put
  // LeftCtrl or LeftAlt there.
  struct Case {
    const char* name;
    std::uint8_t locks;
    Key shift;  // Key::Unknown: no Shift held
    Key key;
    std::optional<std::uint16_t> word;
  };
  // Key::Unknown serves as the marker because no row needs it as a modifier to press.
  constexpr Key kNoShift = Key::Unknown;
  const Case cases[] = {
      // Keypad, NumLock on: scan code 47h-53h with the digit or '.' (47h + '7' = 0x4737).
      {"num kp7", kNum, kNoShift, Key::Kp7, 0x4737},
      {"num kp8", kNum, kNoShift, Key::Kp8, 0x4838},
      {"num kp9", kNum, kNoShift, Key::Kp9, 0x4939},
      {"num kp4", kNum, kNoShift, Key::Kp4, 0x4B34},
      {"num kp5", kNum, kNoShift, Key::Kp5, 0x4C35},
      {"num kp6", kNum, kNoShift, Key::Kp6, 0x4D36},
      {"num kp1", kNum, kNoShift, Key::Kp1, 0x4F31},
      {"num kp2", kNum, kNoShift, Key::Kp2, 0x5032},
      {"num kp3", kNum, kNoShift, Key::Kp3, 0x5133},
      {"num kp0", kNum, kNoShift, Key::Kp0, 0x5230},
      {"num kp.", kNum, kNoShift, Key::KpPeriod, 0x532E},
      // NumLock off: Home, Up, PgUp, Left, Right, End, Down, PgDn, Ins, Del with ASCII 0;
      // keypad 5 has no word for function 0.
      {"kp7 home", 0, kNoShift, Key::Kp7, 0x4700},
      {"kp8 up", 0, kNoShift, Key::Kp8, 0x4800},
      {"kp9 pgup", 0, kNoShift, Key::Kp9, 0x4900},
      {"kp4 left", 0, kNoShift, Key::Kp4, 0x4B00},
      {"kp5", 0, kNoShift, Key::Kp5, kDropped},
      {"kp6 right", 0, kNoShift, Key::Kp6, 0x4D00},
      {"kp1 end", 0, kNoShift, Key::Kp1, 0x4F00},
      {"kp2 down", 0, kNoShift, Key::Kp2, 0x5000},
      {"kp3 pgdn", 0, kNoShift, Key::Kp3, 0x5100},
      {"kp0 ins", 0, kNoShift, Key::Kp0, 0x5200},
      {"kp. del", 0, kNoShift, Key::KpPeriod, 0x5300},
      // Shift inverts NumLock, either Shift key.
      {"num shift kp4", kNum, Key::LeftShift, Key::Kp4, 0x4B00},
      {"num rshift kp.", kNum, Key::RightShift, Key::KpPeriod, 0x5300},
      {"shift kp4", 0, Key::LeftShift, Key::Kp4, 0x4B34},
      {"shift kp0", 0, Key::RightShift, Key::Kp0, 0x5230},
      // The grey keys and the keypad operators ignore NumLock.
      {"num grey left", kNum, kNoShift, Key::Left, 0x4B00},
      {"num grey home", kNum, kNoShift, Key::Home, 0x4700},
      {"num kp+", kNum, kNoShift, Key::KpPlus, 0x4E2B},
      // CapsLock flips the letters only; Shift flips them back.
      {"caps a", kCaps, kNoShift, Key::A, 0x1E41},
      {"caps shift a", kCaps, Key::LeftShift, Key::A, 0x1E61},
      {"caps z", kCaps, kNoShift, Key::Z, 0x2C5A},
      {"caps 1", kCaps, kNoShift, Key::Digit1, 0x0231},
      {"caps shift 1", kCaps, Key::LeftShift, Key::Digit1, 0x0221},
      {"caps ;", kCaps, kNoShift, Key::Semicolon, 0x273B},
      {"caps kp4", kCaps, kNoShift, Key::Kp4, 0x4B00},
      {"num a", kNum, kNoShift, Key::A, 0x1E61},
      // Ctrl and Alt see through the locks.
      {"caps ctrl a", kCaps, Key::LeftCtrl, Key::A, 0x1E01},
      {"num ctrl kp4", kNum, Key::LeftCtrl, Key::Kp4, 0x7300},
      {"caps alt x", kCaps, Key::LeftAlt, Key::X, 0x2D00},
      // ScrollLock changes no word.
      {"scroll a", kShiftScrollLock, kNoShift, Key::A, 0x1E61},
      {"scroll kp4", kShiftScrollLock, kNoShift, Key::Kp4, 0x4B00},
      {"all three kp4", kNum | kCaps | kShiftScrollLock, kNoShift, Key::Kp4, 0x4B34},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new keyboard for each row, so neither the modifier left held nor the word left in the
    // buffer reaches the next row.
    BiosKeyboard kb;
    // The locks are set as a state, without pressing a lock key, and have to be in place before
    // the key goes down.
    kb.setLockStates(c.locks);
    if (c.shift != kNoShift) kb.keyDown(c.shift, 0);
    kb.keyDown(c.key, 1);
    kb.keyUp(c.key, 2);
    // An empty buffer peeks as an empty optional, so rows with kDropped, such as keypad 5 without
    // NumLock, need no separate branch.
    EXPECT_EQ(kb.peekKey(), c.word);
    // Peeking sees just the oldest word; this makes sure that nothing came after it.
    EXPECT_LE(kb.bufferedKeys(), 1);
  }
}

// The lock bits have two sources, setLockStates() and the lock keys. The last one to act wins, and
// neither disturbs the Shift or Insert bits.
TEST(BiosKeyboardLocks, LockStatesLeaveTheOtherFlagsAndTheLockKeysToggleThem) {
  BiosKeyboard kb;
  kb.keyDown(Key::LeftShift, 0);
  kb.keyDown(Key::Insert, 1);
  // If all eight bits were taken over, Ctrl, Alt and the right Shift would look held although no
  // such key is down.
  kb.setLockStates(0xFF);  // only the three lock bits are taken
  EXPECT_EQ(kb.shiftFlags(), kShiftLeft | kShiftInsert | kShiftLocks);
  // The toggle starts from the state just set: CapsLock was on, so this press turns it off.
  kb.keyDown(Key::CapsLock, 2);
  kb.keyUp(Key::CapsLock, 3);
  EXPECT_EQ(kb.shiftFlags(), kShiftLeft | kShiftInsert | kShiftNumLock | kShiftScrollLock);
  // Replaces the three locks instead of adding to them: CapsLock comes on while NumLock and
  // ScrollLock go off.
  kb.setLockStates(kShiftCapsLock);
  EXPECT_EQ(kb.shiftFlags(), kShiftLeft | kShiftInsert | kShiftCapsLock);
  // Shift has to go up first, because together with CapsLock it would give a small 'q'.
  kb.keyUp(Key::LeftShift, 4);
  kb.keyDown(Key::Q, 5);  // CapsLock from the window: 'Q'
  kb.setLockStates(0);
  // Insert survives a lock state of 0, as it is not one of the three lock bits.
  EXPECT_EQ(kb.shiftFlags(), kShiftInsert);
  EXPECT_EQ(drain(kb), (std::vector<std::uint16_t>{0x5200, 0x1051}));
}

// Time from the press to the first repeat.
constexpr std::uint64_t kDelay = BiosKeyboard::kRepeatDelayMicros;
// Time between later repeats; 91743 microseconds is about 10.9 repeats a second.
constexpr std::uint64_t kStep = BiosKeyboard::kRepeatIntervalMicros;

// Walks along the timeline of one held key. The first repeat is due exactly kDelay after the
// press, and repeat k comes k * kStep after that.
TEST(BiosKeyboardRepeat, HeldKeyRepeatsAfterTheDelayAndThenAtTheRate) {
  EXPECT_EQ(kDelay, 500000u);
  EXPECT_EQ(kStep, 91743u);
  BiosKeyboard kb;
  const std::uint64_t t0 = 1000000;
  kb.keyDown(Key::A, t0);
  // A moment to advance to, and the number of words that must have gathered by then, the press
  // included.
  struct Point {
    std::uint64_t at;
    int buffered;
  };
  // The points just before and exactly on a due time fix the boundary as inclusive. By kDelay + 4
  // * kStep the repeats 0 to 4 are due, which makes 5 and the press, so 6.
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
  // The release first brings the repeats up to its own time and then stops them. Repeat 5 is due
  // at this very moment, which gives the seventh word.
  kb.keyUp(Key::A, t0 + kDelay + 5 * kStep);  // the repeat due right then still comes
  // A long way past the release, to show that nothing more is added.
  kb.advance(t0 + 10 * kDelay);
  EXPECT_EQ(drain(kb), std::vector<std::uint16_t>(7, 0x1E61));
}

// A single late call has to work off a long backlog: the repeats it owes are all produced, and
// those without room are counted like any other dropped key.
TEST(BiosKeyboardRepeat, CatchingUpFillsTheBufferAndCountsTheRest) {
  BiosKeyboard kb;
  kb.keyDown(Key::Space, 0);
  // The repeats have 10000000 - 500000 = 9500000 microseconds, and 9500000 / 91743 is 103.5, so
  // the last one is number 103.
  kb.advance(10000000);
  // 1 press + repeats at 500 ms + k steps up to 10 s (k = 0..103).
  EXPECT_EQ(kb.bufferedKeys(), 15);
  // One press and 104 repeats make 105 words; 15 fit and 90 are dropped.
  EXPECT_EQ(kb.droppedKeys(), 105 - 15);
}

// Each repeat is translated afresh instead of copying the word of the press.
TEST(BiosKeyboardRepeat, RepeatsUseTheShiftStateOfEachMoment) {
  BiosKeyboard kb;
  kb.keyDown(Key::LeftShift, 0);
  kb.keyDown(Key::A, 1000);
  // Releasing Shift is not a press, so A goes on repeating, now in lower case.
  kb.keyUp(Key::LeftShift, 1000 + kDelay + kStep / 2);
  // The repeat at kDelay was already made when Shift went up, half a step later, and still saw
  // Shift. The one falling due now does not, so the list ends with 0x1E61.
  kb.advance(1000 + kDelay + kStep);
  EXPECT_EQ(drain(kb), (std::vector<std::uint16_t>{0x1E41, 0x1E41, 0x1E61}));
}

// Goes through what stops or moves a repeat. One keyboard serves all parts, so each part starts at
// a later time and with an empty buffer.
TEST(BiosKeyboardRepeat, OnlyTheLastPressedOrdinaryKeyRepeats) {
  BiosKeyboard kb;
  // Modifiers, locks and Insert never repeat.
  const Key quiet[] = {Key::LeftShift, Key::RightCtrl, Key::LeftAlt,
                       Key::CapsLock,  Key::NumLock,   Key::Insert};
  std::uint64_t t = 0;
  for (Key key : quiet) {
    SCOPED_TRACE(keyName(key));
    kb.clear();
    // Kept because releaseAll() leaves toggles such as CapsLock on; without restoring the flags,
    // one key's toggle would carry over to the next key and to the letters below.
    const std::uint8_t before = kb.shiftFlags();
    kb.keyDown(key, t);
    // Measured after the press instead of assumed to be 0, since Insert does store one word and
    // the others store none.
    const int afterPress = kb.bufferedKeys();
    const std::uint8_t flagsAfterPress = kb.shiftFlags();
    kb.advance(t + 3 * kDelay);
    EXPECT_EQ(kb.bufferedKeys(), afterPress);
    // A repeating lock or Insert would show up here as a bit toggled again, even if no word were
    // stored.
    EXPECT_EQ(kb.shiftFlags(), flagsAfterPress);
    kb.keyUp(key, t + 3 * kDelay);
    kb.releaseAll();
    kb.setShiftFlags(before);
    // Well beyond the last time used in this round, t + 3 * kDelay, so time does not run
    // backwards.
    t += 10 * kDelay;
  }

  // Pressing B while A is held moves the repeat to B; letting go of A does not stop it.
  kb.clear();
  kb.keyDown(Key::A, t);
  kb.keyDown(Key::B, t + kDelay / 2);
  kb.keyUp(Key::A, t + kDelay);
  kb.keyUp(Key::B, t + kDelay / 2 + kDelay);
  // A repeat of A would have been due at t + kDelay and is absent. B went down half a delay later
  // and is released exactly when its first repeat falls due, so it appears twice.
  EXPECT_EQ(drain(kb), (std::vector<std::uint16_t>{0x1E61, 0x3062, 0x3062}));

  // Pressing a modifier ends the repeat, as the keyboard then repeats the modifier.
  t += 10 * kDelay;
  kb.keyDown(Key::A, t);
  kb.keyDown(Key::LeftCtrl, t + kDelay / 2);
  kb.advance(t + 3 * kDelay);
  // A is still down, yet gives one word: the press of Ctrl took over the repeat, and Ctrl itself
  // stores nothing.
  EXPECT_EQ(drain(kb), (std::vector<std::uint16_t>{0x1E61}));
  // Ctrl must be up before the next part, or A would arrive as 0x1E01.
  kb.keyUp(Key::LeftCtrl, t + 3 * kDelay);

  // releaseAll stops it too.
  t += 10 * kDelay;
  kb.keyDown(Key::A, t);
  kb.releaseAll();
  kb.advance(t + 3 * kDelay);
  EXPECT_EQ(drain(kb), (std::vector<std::uint16_t>{0x1E61}));
}

}  // namespace
}  // namespace host
