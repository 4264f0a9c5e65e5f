#include "host/input/keyboard.h"

namespace host {
namespace {

constexpr std::uint16_t kInsertWord = 0x5200;

std::uint8_t lockBit(SDL_Scancode key) {
  switch (key) {
    case SDL_SCANCODE_NUMLOCKCLEAR: return kShiftNumLock;
    case SDL_SCANCODE_CAPSLOCK: return kShiftCapsLock;
    case SDL_SCANCODE_SCROLLLOCK: return kShiftScrollLock;
    default: return 0;
  }
}

}  // namespace

void BiosKeyboard::keyDown(SDL_Scancode key, std::uint64_t nowMicros) {
  // Repeats due before this moment belong to the old shift state.
  advance(nowMicros);

  // The keyboard repeats only the key pressed last, so any press, a modifier's too, ends the
  // repeat of the one before; modifiers and locks themselves repeat nothing.
  repeatKey_.reset();
  switch (key) {
    case SDL_SCANCODE_LSHIFT: leftShift_ = true; break;
    case SDL_SCANCODE_RSHIFT: rightShift_ = true; break;
    case SDL_SCANCODE_LCTRL: leftCtrl_ = true; break;
    case SDL_SCANCODE_RCTRL: rightCtrl_ = true; break;
    case SDL_SCANCODE_LALT: leftAlt_ = true; break;
    case SDL_SCANCODE_RALT: rightAlt_ = true; break;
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

void BiosKeyboard::keyUp(SDL_Scancode key, std::uint64_t nowMicros) {
  advance(nowMicros);
  switch (key) {
    case SDL_SCANCODE_LSHIFT: leftShift_ = false; break;
    case SDL_SCANCODE_RSHIFT: rightShift_ = false; break;
    case SDL_SCANCODE_LCTRL: leftCtrl_ = false; break;
    case SDL_SCANCODE_RCTRL: rightCtrl_ = false; break;
    case SDL_SCANCODE_LALT: leftAlt_ = false; break;
    case SDL_SCANCODE_RALT: rightAlt_ = false; break;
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
