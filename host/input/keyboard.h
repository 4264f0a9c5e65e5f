// The BIOS keyboard (interrupt 16h): a 15-key type-ahead buffer of key words (scan code in
// the high byte, character in the low byte), the shift flags and the typematic repeat.
// Physical keys arrive as host keys (key.h), so the US layout is fixed by the key table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "host/input/key.h"

namespace host {

// Shift-flag bits of BIOS keyboard function 2 (0:0417h).
enum ShiftFlag : std::uint8_t {
  kShiftRight = 0x01,
  kShiftLeft = 0x02,
  kShiftCtrl = 0x04,
  kShiftAlt = 0x08,
  kShiftScrollLock = 0x10,
  kShiftNumLock = 0x20,
  kShiftCapsLock = 0x40,
  kShiftInsert = 0x80,
};
// The three lock states among them.
inline constexpr std::uint8_t kShiftLocks = kShiftScrollLock | kShiftNumLock | kShiftCapsLock;

// What a key press produces as the BIOS would deliver it, given the shift flags of that
// moment. Empty for keys the BIOS ignores (a lone Shift, Ctrl+digit, ...).
std::optional<std::uint16_t> biosKeyWord(Key key, std::uint8_t shiftFlags);

// For input scripts: the physical key and Shift state that type a code-page-437 character
// on the US layout (letters, digits, punctuation, space, Enter as '\r', Tab, Backspace,
// Esc). Empty when no single key types it.
struct TypedKey {
  Key key;
  bool shift;
};
std::optional<TypedKey> keyForCharacter(char c);

class BiosKeyboard {
 public:
  static constexpr int kBufferKeys = 15;  // the BIOS ring holds 16 words, one always free
  // Typematic defaults of the PC keyboard: 500 ms before repeating, then 10.9 a second.
  static constexpr std::uint64_t kRepeatDelayMicros = 500000;
  static constexpr std::uint64_t kRepeatIntervalMicros = 91743;

  // ---- Physical keys, from the screen backend or the input script, with the time.
  // A press updates the shift flags (Shift, Ctrl, Alt, toggles for Num/Caps/Scroll Lock and
  // Insert), stores its key word (if any) and starts the typematic repeat for that key.
  // Only physical presses belong here, not the window system's auto-repeat: the repeat is
  // made by advance().
  void keyDown(Key key, std::uint64_t nowMicros);
  void keyUp(Key key, std::uint64_t nowMicros);
  // Delivers the repeats due by now for the key held last (as the keyboard controller does).
  void advance(std::uint64_t nowMicros);
  void releaseAll();  // window lost focus: nothing stays held
  // The lock states the real keyboard shows (the kShiftLocks bits of `locks`; the others are
  // ignored), at start and when the window gains the focus: the lock keys may have been
  // pressed while another window had it, and the BIOS keyboard must agree with the lights.
  void setLockStates(std::uint8_t locks);

  // ---- BIOS functions. Function 0 (wait for a key) blocks in the host, which pumps until
  // hasKey(); here it is the take once a key is there.
  bool hasKey() const { return count_ > 0; }          // function 1: zero flag clear
  std::optional<std::uint16_t> peekKey() const;       // function 1: the key word, not taken
  std::uint16_t takeKey();                            // function 0 once hasKey(); 0 if empty
  std::uint8_t shiftFlags() const { return shift_; }  // function 2
  void setShiftFlags(std::uint8_t flags) { shift_ = flags; }

  // Puts a key word in the buffer as the keyboard interrupt would. False when full (the BIOS
  // beeps and drops it).
  bool storeKey(std::uint16_t keyWord);
  void clear() { head_ = count_ = 0; }
  int bufferedKeys() const { return count_; }
  // Counts keys dropped because the buffer was full (the BIOS beeps for each).
  int droppedKeys() const { return dropped_; }

 private:
  void updateModifierBits();  // Shift, Ctrl and Alt bits from the held keys

  std::array<std::uint16_t, kBufferKeys> buffer_{};
  int head_ = 0, count_ = 0, dropped_ = 0;
  std::uint8_t shift_ = 0;
  // Held modifier keys, so a release of one Shift keeps the other's bit.
  bool leftShift_ = false, rightShift_ = false, leftCtrl_ = false, rightCtrl_ = false,
       leftAlt_ = false, rightAlt_ = false;
  std::optional<Key> repeatKey_;
  std::uint64_t nextRepeatMicros_ = 0;
};

}  // namespace host
