/*
 * Turns raw terminal or pipe bytes into BIOS key words, one key per call. decodeKey looks at the
 * first bytes and hands escape sequences to decodeCsi or decodeSs3, high bytes to decodeUtf8 and
 * the rest to asciiKeyWord. The result carries the number of bytes used, which the caller must
 * drop before calling again. No state is kept between calls, so an incomplete sequence is decoded
 * again from its start; InputState decides whether to wait for more or settle for Esc or a raw
 * byte.
 */
#include "host/text/key_decoder.h"

#include <array>

#include "host/text/cp437.h"

namespace host {
namespace {

constexpr std::uint16_t kEsc = 0x011B;
constexpr std::uint16_t kEnter = 0x1C0D;
constexpr std::uint16_t kBackspace = 0x0E08;
constexpr std::uint16_t kTab = 0x0F09;
constexpr std::uint16_t kShiftTab = 0x0F00;

// Scan codes of the US layout for 0x20-0x7E, unshifted and shifted characters alike.
constexpr std::array<std::uint8_t, 95> kPrintableScans = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  //  !"#$%&'
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ()*+,-./
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 01234567
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 89:;<=>?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // @ABCDEFG
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // HIJKLMNO
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // PQRSTUVW
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // XYZ[\]^_
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // `abcdefg
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // hijklmno
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // pqrstuvw
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // xyz{|}~
};

// An extended key in its three shift states as function 0 reports them; 0 = no word.
struct ExtendedKey {
  std::uint16_t normal, shift, ctrl;
};
constexpr ExtendedKey kUp{0x4800, 0x4800, 0}, kDown{0x5000, 0x5000, 0},
    kRight{0x4D00, 0x4D00, 0x7400}, kLeft{0x4B00, 0x4B00, 0x7300}, kHome{0x4700, 0x4700, 0x7700},
    kEnd{0x4F00, 0x4F00, 0x7500}, kPgUp{0x4900, 0x4900, 0x8400}, kPgDn{0x5100, 0x5100, 0x7600},
    kIns{0x5200, 0x5200, 0}, kDel{0x5300, 0x5300, 0};
constexpr std::array<ExtendedKey, 12> kFunctionKeys = {{
    {0x3B00, 0x5400, 0x5E00},
    {0x3C00, 0x5500, 0x5F00},
    {0x3D00, 0x5600, 0x6000},
    {0x3E00, 0x5700, 0x6100},
    {0x3F00, 0x5800, 0x6200},
    {0x4000, 0x5900, 0x6300},
    {0x4100, 0x5A00, 0x6400},
    {0x4200, 0x5B00, 0x6500},
    {0x4300, 0x5C00, 0x6600},
    {0x4400, 0x5D00, 0x6700},
    {0x8500, 0x8700, 0x8900},
    {0x8600, 0x8800, 0x8A00},
}};

KeyDecode key(std::uint16_t word, std::size_t length) {
  return {KeyDecode::Kind::Key, word, length};
}
KeyDecode skip(std::size_t length) { return {KeyDecode::Kind::Skip, 0, length}; }
KeyDecode needMore() { return {KeyDecode::Kind::NeedMore, 0, 0}; }

// xterm's modifier parameter is 1 + (Shift 1, Alt 2, Ctrl 4); Alt is not told apart here.
KeyDecode extended(const ExtendedKey& k, int modifier, std::size_t length) {
  // Modifier 5 gives bits 4, Ctrl; 2 gives bits 1, Shift; 6 gives bits 5, where Ctrl wins because
  // it is tested first. Modifier 3, Alt alone, falls through to the normal word, and a missing
  // modifier, 0 or 1, gives bits 0.
  const int bits = modifier > 1 ? modifier - 1 : 0;
  const std::uint16_t word = (bits & 4) ? k.ctrl : (bits & 1) ? k.shift : k.normal;
  return word != 0 ? key(word, length) : skip(length);
}

const ExtendedKey* finalKey(char final) {
  switch (final) {
    case 'A': return &kUp;
    case 'B': return &kDown;
    case 'C': return &kRight;
    case 'D': return &kLeft;
    case 'H': return &kHome;
    case 'F': return &kEnd;
    case 'P': return &kFunctionKeys[0];
    case 'Q': return &kFunctionKeys[1];
    case 'R': return &kFunctionKeys[2];
    case 'S': return &kFunctionKeys[3];
    default: return nullptr;
  }
}

// The numbering skips 16 and 22, so the offset grows after each gap: 15 is index 4 (F5), 17 is
// index 5 (F6), 21 is index 9 (F10) and 23 is index 10 (F11).
const ExtendedKey* tildeKey(int code) {
  switch (code) {
    case 1:
    case 7: return &kHome;
    case 2: return &kIns;
    case 3: return &kDel;
    case 4:
    case 8: return &kEnd;
    case 5: return &kPgUp;
    case 6: return &kPgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return &kFunctionKeys[code - 11];
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return &kFunctionKeys[code - 12];
    case 23:
    case 24: return &kFunctionKeys[code - 13];
    default: return nullptr;
  }
}

// ESC [ parameters final. `bytes` starts with ESC [.
KeyDecode decodeCsi(std::string_view bytes, InputState state) {
  // The Linux console's F1-F5: ESC [ [ A..E.
  if (bytes.size() >= 3 && bytes[2] == '[') {
    // Once no more bytes are expected, the Esc takes one byte and the brackets are decoded
    // afterwards as typed characters.
    if (bytes.size() < 4) return state == InputState::Open ? needMore() : key(kEsc, 1);
    if (bytes[3] >= 'A' && bytes[3] <= 'E') return extended(kFunctionKeys[bytes[3] - 'A'], 1, 4);
    return skip(4);
  }
  int params[2] = {0, 0};
  int count = 0;
  bool report = false;  // private markers or intermediate bytes: a report, never a key
  std::size_t i = 2;
  for (; i < bytes.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    if (b >= '0' && b <= '9') {
      // Parameters past the second are read but not stored. Digits stop counting once a value
      // reaches 1000, so it cannot exceed 9999 however long the input.
      if (count < 2 && params[count] < 1000) params[count] = params[count] * 10 + (b - '0');
    } else if (b == ';') {
      ++count;
    } else if ((b >= 0x3C && b <= 0x3F) || (b >= 0x20 && b <= 0x2F)) {
      report = true;
    } else if (b >= 0x40 && b <= 0x7E) {
      break;
    } else {
      // A control byte inside the sequence: it was no sequence, only an Esc.
      return key(kEsc, 1);
    }
  }
  if (i == bytes.size()) return state == InputState::Open ? needMore() : key(kEsc, 1);
  // For ESC [ 1 ; 5 C the final byte is at index 5, so the length is 6; params hold 1 and 5, and
  // extended() picks Ctrl-Right, 7400h.
  const std::size_t length = i + 1;
  const char final = bytes[i];
  const int modifier = count >= 1 ? params[1] : 1;
  // Tested after the length is known, so that a report is dropped whole instead of leaving its
  // tail to be read as typed keys.
  if (report) return skip(length);
  if (final == '~') {
    const ExtendedKey* k = tildeKey(params[0]);
    return k != nullptr ? extended(*k, modifier, length) : skip(length);
  }
  if (final == 'Z') return key(kShiftTab, length);
  // Letter finals carry no first parameter, or 1 when a modifier follows.
  if (params[0] > 1) return skip(length);
  if (const ExtendedKey* k = finalKey(final)) return extended(*k, modifier, length);
  return skip(length);
}

// ESC O and one final byte, without parameters, hence modifier 1 below. Esc followed by a typed O
// looks the same until the input pauses; then Esc is returned and the O stays for the next call.
KeyDecode decodeSs3(std::string_view bytes, InputState state) {
  if (bytes.size() < 3) return state == InputState::Open ? needMore() : key(kEsc, 1);
  const char final = bytes[2];
  if (final == 'M') return key(kEnter, 3);  // keypad Enter in application mode
  if (const ExtendedKey* k = finalKey(final)) return extended(*k, 1, 3);
  return skip(3);
}

KeyDecode decodeUtf8(std::string_view bytes, InputState state) {
  const auto lead = static_cast<std::uint8_t>(bytes[0]);
  const KeyDecode rawByte = key(lead, 1);  // not UTF-8: take the byte as a code-page code
  std::size_t length = 0;
  char32_t cp = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07;
  } else {
    return rawByte;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return state == InputState::Open ? needMore() : rawByte;
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    if ((b & 0xC0) != 0x80) return rawByte;
    // For é, C3h A9h, the lead leaves 3 and the second byte adds 29h, giving code point E9h, which
    // is code 82h in the code page. The key word is then 0082h: such keys carry scan code 0.
    cp = (cp << 6) | (b & 0x3F);
  }
  if (const auto code = unicodeToCp437(cp)) return key(*code, length);
  return skip(length);
}

}  // namespace

// The cases come before the letter rule because Ctrl-H, Ctrl-I, Ctrl-J and Ctrl-M send the same
// bytes as Backspace, Tab, line feed and Enter; those bytes are reported as the named keys.
std::optional<std::uint16_t> asciiKeyWord(std::uint8_t b) {
  switch (b) {
    case 0x00: return 0x0300;  // Ctrl-2 / Ctrl-@
    case 0x08:
    case 0x7F: return kBackspace;
    case 0x09: return kTab;
    case 0x0A:
    case 0x0D: return kEnter;  // a pipe's line end is an Enter too
    case 0x1B: return std::nullopt;
    case 0x1C: return 0x2B1C;
    case 0x1D: return 0x1B1D;
    case 0x1E: return 0x071E;
    case 0x1F: return 0x0C1F;
    default: break;
  }
  // Ctrl-C, 03h, looks up the entry for C, 2Eh, and gives 2E03h.
  if (b < 0x20) {
    // Ctrl with a letter: the letter's scan code and the control character.
    return static_cast<std::uint16_t>((kPrintableScans['A' + b - 1 - 0x20] << 8) | b);
  }
  if (b < 0x7F) return static_cast<std::uint16_t>((kPrintableScans[b - 0x20] << 8) | b);
  return std::nullopt;
}

KeyDecode decodeKey(std::string_view bytes, InputState state) {
  if (bytes.empty())
    return state == InputState::Ended ? KeyDecode{KeyDecode::Kind::EndOfInput, 0, 0} : needMore();
  const auto b = static_cast<std::uint8_t>(bytes[0]);
  if (b == 0x1B) {
    if (bytes.size() == 1) return state == InputState::Open ? needMore() : key(kEsc, 1);
    if (bytes[1] == '[') return decodeCsi(bytes, state);
    if (bytes[1] == 'O') return decodeSs3(bytes, state);
    return key(kEsc, 1);
  }
  if (b >= 0x80) return decodeUtf8(bytes, state);
  // The dereference holds because Esc and bytes from 80h up, the two cases without a word, have
  // returned above.
  return key(*asciiKeyWord(b), 1);
}

// Passes Ended, so an incomplete sequence resolves at once instead of asking for more. A Key or
// Skip uses at least one byte, so the loop moves on; at the end pos_ stays put and later calls
// report the end again.
KeyRead ByteKeySource::waitKey() {
  for (;;) {
    const KeyDecode d = decodeKey(std::string_view(bytes_).substr(pos_), InputState::Ended);
    switch (d.kind) {
      case KeyDecode::Kind::Key: pos_ += d.length; return KeyRead{false, d.keyWord};
      case KeyDecode::Kind::Skip: pos_ += d.length; break;
      case KeyDecode::Kind::EndOfInput:
      case KeyDecode::Kind::NeedMore: return KeyRead{true, 0};
    }
  }
}

}  // namespace host
