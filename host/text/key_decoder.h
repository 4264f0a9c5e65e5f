// Keys from a terminal or a pipe as the BIOS keyboard delivers them: a key word with the scan
// code in the high byte and the character in the low byte (0 for extended keys such as the
// arrows and function keys). The decoder is a pure function over the bytes received so far.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// What one BIOS key read gives: a key word, or the end of the input (the pipe or file behind
// standard input is used up, or the terminal hung up), which callers take as a cancel.
struct KeyRead {
  bool endOfInput = false;
  std::uint16_t keyWord = 0;

  std::uint8_t character() const { return static_cast<std::uint8_t>(keyWord & 0xFF); }
  std::uint8_t scanCode() const { return static_cast<std::uint8_t>(keyWord >> 8); }
  bool operator==(const KeyRead&) const = default;
};

// How the byte stream stands after the bytes handed to the decoder.
enum class InputState {
  Open,    // more bytes may follow at once: an incomplete escape sequence waits for them
  Paused,  // nothing more arrived within the short wait: a lone ESC is the Esc key
  Ended,   // no more bytes will ever come
};

struct KeyDecode {
  enum class Kind {
    Key,         // keyWord holds the key; `length` bytes were used
    Skip,        // `length` bytes mean no key (an unknown sequence); drop them
    NeedMore,    // the bytes so far begin a sequence; wait for more
    EndOfInput,  // no bytes and the input has ended
  };
  Kind kind = Kind::NeedMore;
  std::uint16_t keyWord = 0;
  std::size_t length = 0;
  bool operator==(const KeyDecode&) const = default;
};

// Decodes the first key of `bytes`: xterm/VT sequences (ESC [ A..D, ESC O A..D, ESC O P..S,
// ESC [ H/F, ESC [ n~, the Linux console's ESC [ [ A..E) with the Shift (;2) and Ctrl (;5)
// modifiers, control characters (CR and LF are Enter, DEL and BS Backspace), ASCII on the US
// layout, and UTF-8 for the characters of code page 437. Words follow keyboard function 0:
// keys that only function 10h reports (Ctrl-Up, Ctrl-Ins, ...) are skipped.
KeyDecode decodeKey(std::string_view bytes, InputState state);

// The key word of one ASCII byte as typed on the US layout (control bytes included); empty for
// ESC, which only the decoder can tell from the start of a sequence, and for bytes >= 0x80.
std::optional<std::uint16_t> asciiKeyWord(std::uint8_t byte);

// Where keys come from: the terminal or a pipe behind standard input, or bytes in a test.
class KeySource {
 public:
  virtual ~KeySource() = default;
  // Waits for the next key (or the end of input).
  virtual KeyRead waitKey() = 0;
  // The next key if one has arrived, without waiting; the end of input counts as arrived.
  virtual std::optional<KeyRead> pollKey() = 0;
};

// Keys from a fixed byte string, all of which count as arrived; after them the input ends.
class ByteKeySource final : public KeySource {
 public:
  explicit ByteKeySource(std::string_view bytes) : bytes_(bytes) {}
  KeyRead waitKey() override;
  std::optional<KeyRead> pollKey() override { return waitKey(); }
  std::size_t remainingBytes() const { return bytes_.size() - pos_; }

 private:
  std::string bytes_;
  std::size_t pos_ = 0;
};

}  // namespace host
