#include "host/input/keyboard.h"

namespace host {
namespace {

constexpr std::uint16_t kInsertWord = 0x5200;

std::uint8_t lockBit(Key key) {
  switch (key) {
    case Key::NumLock: return kShiftNumLock;
    case Key::CapsLock: return kShiftCapsLock;
    case Key::ScrollLock: return kShiftScrollLock;
    default: return 0;
  }
}

}  // namespace

void BiosKeyboard::keyDown(Key key, std::uint64_t nowMicros) {
  // Repeats due before this moment belong to the old shift state.
  advance(nowMicros);

  // The keyboard repeats only the key pressed last, so any press, a modifier's too, ends the
  // repeat of the one before; modifiers and locks themselves repeat nothing.
  repeatKey_.reset();
  switch (key) {
    case Key::LeftShift: leftShift_ = true; break;
    case Key::RightShift: rightShift_ = true; break;
    case Key::LeftCtrl: leftCtrl_ = true; break;
    case Key::RightCtrl: rightCtrl_ = true; break;
    case Key::LeftAlt: leftAlt_ = true; break;
    case Key::RightAlt: rightAlt_ = true; break;
    default: {
      if (std::uint8_t lock = lockBit(key)) {
        shift_ ^= lock;
        return;
      }
      std::optional<std::uint16_t> word = biosKeyWord(key, shift_);
      // Insert is a toggle only where the key means Insert (not keypad 0 typing a digit).
      if (word == kInsertWord) shift_ ^= kShiftInsert;
      if (word) storeKey(*word);
      repeatKey_ = key;
      nextRepeatMicros_ = nowMicros + kRepeatDelayMicros;
      return;
    }
  }
  updateModifierBits();
}

void BiosKeyboard::keyUp(Key key, std::uint64_t nowMicros) {
  advance(nowMicros);
  switch (key) {
    case Key::LeftShift: leftShift_ = false; break;
    case Key::RightShift: rightShift_ = false; break;
    case Key::LeftCtrl: leftCtrl_ = false; break;
    case Key::RightCtrl: rightCtrl_ = false; break;
    case Key::LeftAlt: leftAlt_ = false; break;
    case Key::RightAlt: rightAlt_ = false; break;
    default:
      if (repeatKey_ == key) repeatKey_.reset();
      return;
  }
  updateModifierBits();
}

void BiosKeyboard::advance(std::uint64_t nowMicros) {
  if (!repeatKey_ || nowMicros < nextRepeatMicros_) return;
  const std::uint64_t due = (nowMicros - nextRepeatMicros_) / kRepeatIntervalMicros + 1;
  nextRepeatMicros_ += due * kRepeatIntervalMicros;
  std::optional<std::uint16_t> word = biosKeyWord(*repeatKey_, shift_);
  // The BIOS ignores a held Insert so that the toggle happens once per press.
  if (!word || *word == kInsertWord) return;
  for (std::uint64_t i = 0; i < due; ++i) {
    if (!storeKey(*word)) {
      dropped_ += static_cast<int>(due - i - 1);  // the rest cannot fit either
      break;
    }
  }
}

void BiosKeyboard::releaseAll() {
  leftShift_ = rightShift_ = leftCtrl_ = rightCtrl_ = leftAlt_ = rightAlt_ = false;
  updateModifierBits();
  repeatKey_.reset();
}

void BiosKeyboard::setLockStates(std::uint8_t locks) {
  shift_ = static_cast<std::uint8_t>((shift_ & ~kShiftLocks) | (locks & kShiftLocks));
}

std::optional<std::uint16_t> BiosKeyboard::peekKey() const {
  if (count_ == 0) return std::nullopt;
  return buffer_[head_];
}

std::uint16_t BiosKeyboard::takeKey() {
  if (count_ == 0) return 0;
  std::uint16_t word = buffer_[head_];
  head_ = (head_ + 1) % kBufferKeys;
  --count_;
  return word;
}

bool BiosKeyboard::storeKey(std::uint16_t keyWord) {
  if (count_ == kBufferKeys) {
    ++dropped_;
    return false;
  }
  buffer_[(head_ + count_) % kBufferKeys] = keyWord;
  ++count_;
  return true;
}

void BiosKeyboard::updateModifierBits() {
  std::uint8_t bits = 0;
  if (leftShift_) bits |= kShiftLeft;
  if (rightShift_) bits |= kShiftRight;
  if (leftCtrl_ || rightCtrl_) bits |= kShiftCtrl;
  if (leftAlt_ || rightAlt_) bits |= kShiftAlt;
  constexpr std::uint8_t kModifiers = kShiftLeft | kShiftRight | kShiftCtrl | kShiftAlt;
  shift_ = static_cast<std::uint8_t>((shift_ & ~kModifiers) | bits);
}

}  // namespace host
