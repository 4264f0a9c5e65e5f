// US-layout key words as BIOS keyboard function 0 returns them (PC/AT BIOS, enhanced
// keyboard).
//
// Function 0 is the call every program here uses, so the table gives its view of the
// 101-key keyboard:
// - The grey cursor keys, grey Enter and grey slash come out as the keypad words (low byte 0
//   for cursor keys, 0x1C0D, 0x352F). Only function 10h would show the E0 byte that tells
//   them apart. The grey keys ignore NumLock and Shift.
// - Words that only function 10h returns are dropped, because function 0 drops them too:
//   Ctrl-Up/Down/Ins/Del, Ctrl with keypad 5, + - * / and Tab, Alt with Esc, Backspace, Enter,
//   Tab, the punctuation keys, the grey keys and the keypad operators, and keypad 5 without
//   NumLock.
// - F11 and F12 are delivered (0x85xx-0x8Cxx) so programs can see them.
// - Alt with a keypad key is used for typing a character code on a real PC, which these
//   programs never do, so those keys give nothing.
// - Alt comes before Ctrl, which comes before Shift, as in the BIOS, so Ctrl-Alt-X is Alt-X.
#include "host/input/keyboard.h"

namespace host {
namespace {

enum class Kind : std::uint8_t {
  kLetter,  // CapsLock inverts Shift
  kPlain,   // only Shift counts
  kKeypad,  // NumLock inverts Shift; "normal" is the cursor word, "shift" the digit
};

// A 0 word means the BIOS gives nothing for that key in that shift state.
struct KeyRow {
  Key key;
  Kind kind;
  std::uint16_t normal, shift, ctrl, alt;
};

// Main keys come first so that keyForCharacter picks them over the keypad.
constexpr KeyRow kKeyRows[] = {
    {Key::Esc, Kind::kPlain, 0x011B, 0x011B, 0x011B, 0},
    {Key::Digit1, Kind::kPlain, 0x0231, 0x0221, 0, 0x7800},
    {Key::Digit2, Kind::kPlain, 0x0332, 0x0340, 0x0300, 0x7900},
    {Key::Digit3, Kind::kPlain, 0x0433, 0x0423, 0, 0x7A00},
    {Key::Digit4, Kind::kPlain, 0x0534, 0x0524, 0, 0x7B00},
    {Key::Digit5, Kind::kPlain, 0x0635, 0x0625, 0, 0x7C00},
    {Key::Digit6, Kind::kPlain, 0x0736, 0x075E, 0x071E, 0x7D00},
    {Key::Digit7, Kind::kPlain, 0x0837, 0x0826, 0, 0x7E00},
    {Key::Digit8, Kind::kPlain, 0x0938, 0x092A, 0, 0x7F00},
    {Key::Digit9, Kind::kPlain, 0x0A39, 0x0A28, 0, 0x8000},
    {Key::Digit0, Kind::kPlain, 0x0B30, 0x0B29, 0, 0x8100},
    {Key::Minus, Kind::kPlain, 0x0C2D, 0x0C5F, 0x0C1F, 0x8200},
    {Key::Equals, Kind::kPlain, 0x0D3D, 0x0D2B, 0, 0x8300},
    {Key::Backspace, Kind::kPlain, 0x0E08, 0x0E08, 0x0E7F, 0},
    {Key::Tab, Kind::kPlain, 0x0F09, 0x0F00, 0, 0},
    {Key::Q, Kind::kLetter, 0x1071, 0x1051, 0x1011, 0x1000},
    {Key::W, Kind::kLetter, 0x1177, 0x1157, 0x1117, 0x1100},
    {Key::E, Kind::kLetter, 0x1265, 0x1245, 0x1205, 0x1200},
    {Key::R, Kind::kLetter, 0x1372, 0x1352, 0x1312, 0x1300},
    {Key::T, Kind::kLetter, 0x1474, 0x1454, 0x1414, 0x1400},
    {Key::Y, Kind::kLetter, 0x1579, 0x1559, 0x1519, 0x1500},
    {Key::U, Kind::kLetter, 0x1675, 0x1655, 0x1615, 0x1600},
    {Key::I, Kind::kLetter, 0x1769, 0x1749, 0x1709, 0x1700},
    {Key::O, Kind::kLetter, 0x186F, 0x184F, 0x180F, 0x1800},
    {Key::P, Kind::kLetter, 0x1970, 0x1950, 0x1910, 0x1900},
    {Key::LeftBracket, Kind::kPlain, 0x1A5B, 0x1A7B, 0x1A1B, 0},
    {Key::RightBracket, Kind::kPlain, 0x1B5D, 0x1B7D, 0x1B1D, 0},
    {Key::Enter, Kind::kPlain, 0x1C0D, 0x1C0D, 0x1C0A, 0},
    {Key::A, Kind::kLetter, 0x1E61, 0x1E41, 0x1E01, 0x1E00},
    {Key::S, Kind::kLetter, 0x1F73, 0x1F53, 0x1F13, 0x1F00},
    {Key::D, Kind::kLetter, 0x2064, 0x2044, 0x2004, 0x2000},
    {Key::F, Kind::kLetter, 0x2166, 0x2146, 0x2106, 0x2100},
    {Key::G, Kind::kLetter, 0x2267, 0x2247, 0x2207, 0x2200},
    {Key::H, Kind::kLetter, 0x2368, 0x2348, 0x2308, 0x2300},
    {Key::J, Kind::kLetter, 0x246A, 0x244A, 0x240A, 0x2400},
    {Key::K, Kind::kLetter, 0x256B, 0x254B, 0x250B, 0x2500},
    {Key::L, Kind::kLetter, 0x266C, 0x264C, 0x260C, 0x2600},
    {Key::Semicolon, Kind::kPlain, 0x273B, 0x273A, 0, 0},
    {Key::Apostrophe, Kind::kPlain, 0x2827, 0x2822, 0, 0},
    {Key::Grave, Kind::kPlain, 0x2960, 0x297E, 0, 0},
    {Key::Backslash, Kind::kPlain, 0x2B5C, 0x2B7C, 0x2B1C, 0},
    {Key::Z, Kind::kLetter, 0x2C7A, 0x2C5A, 0x2C1A, 0x2C00},
    {Key::X, Kind::kLetter, 0x2D78, 0x2D58, 0x2D18, 0x2D00},
    {Key::C, Kind::kLetter, 0x2E63, 0x2E43, 0x2E03, 0x2E00},
    {Key::V, Kind::kLetter, 0x2F76, 0x2F56, 0x2F16, 0x2F00},
    {Key::B, Kind::kLetter, 0x3062, 0x3042, 0x3002, 0x3000},
    {Key::N, Kind::kLetter, 0x316E, 0x314E, 0x310E, 0x3100},
    {Key::M, Kind::kLetter, 0x326D, 0x324D, 0x320D, 0x3200},
    {Key::Comma, Kind::kPlain, 0x332C, 0x333C, 0, 0},
    {Key::Period, Kind::kPlain, 0x342E, 0x343E, 0, 0},
    {Key::Slash, Kind::kPlain, 0x352F, 0x353F, 0, 0},
    {Key::Space, Kind::kPlain, 0x3920, 0x3920, 0x3920, 0x3920},
    {Key::F1, Kind::kPlain, 0x3B00, 0x5400, 0x5E00, 0x6800},
    {Key::F2, Kind::kPlain, 0x3C00, 0x5500, 0x5F00, 0x6900},
    {Key::F3, Kind::kPlain, 0x3D00, 0x5600, 0x6000, 0x6A00},
    {Key::F4, Kind::kPlain, 0x3E00, 0x5700, 0x6100, 0x6B00},
    {Key::F5, Kind::kPlain, 0x3F00, 0x5800, 0x6200, 0x6C00},
    {Key::F6, Kind::kPlain, 0x4000, 0x5900, 0x6300, 0x6D00},
    {Key::F7, Kind::kPlain, 0x4100, 0x5A00, 0x6400, 0x6E00},
    {Key::F8, Kind::kPlain, 0x4200, 0x5B00, 0x6500, 0x6F00},
    {Key::F9, Kind::kPlain, 0x4300, 0x5C00, 0x6600, 0x7000},
    {Key::F10, Kind::kPlain, 0x4400, 0x5D00, 0x6700, 0x7100},
    {Key::F11, Kind::kPlain, 0x8500, 0x8700, 0x8900, 0x8B00},
    {Key::F12, Kind::kPlain, 0x8600, 0x8800, 0x8A00, 0x8C00},
    // Grey keys.
    {Key::Home, Kind::kPlain, 0x4700, 0x4700, 0x7700, 0},
    {Key::Up, Kind::kPlain, 0x4800, 0x4800, 0, 0},
    {Key::PageUp, Kind::kPlain, 0x4900, 0x4900, 0x8400, 0},
    {Key::Left, Kind::kPlain, 0x4B00, 0x4B00, 0x7300, 0},
    {Key::Right, Kind::kPlain, 0x4D00, 0x4D00, 0x7400, 0},
    {Key::End, Kind::kPlain, 0x4F00, 0x4F00, 0x7500, 0},
    {Key::Down, Kind::kPlain, 0x5000, 0x5000, 0, 0},
    {Key::PageDown, Kind::kPlain, 0x5100, 0x5100, 0x7600, 0},
    {Key::Insert, Kind::kPlain, 0x5200, 0x5200, 0, 0},
    {Key::Delete, Kind::kPlain, 0x5300, 0x5300, 0, 0},
    {Key::KpDivide, Kind::kPlain, 0x352F, 0x352F, 0, 0},
    {Key::KpEnter, Kind::kPlain, 0x1C0D, 0x1C0D, 0x1C0A, 0},
    // Keypad.
    {Key::KpMultiply, Kind::kPlain, 0x372A, 0x372A, 0, 0},
    {Key::KpMinus, Kind::kPlain, 0x4A2D, 0x4A2D, 0, 0},
    {Key::KpPlus, Kind::kPlain, 0x4E2B, 0x4E2B, 0, 0},
    {Key::Kp7, Kind::kKeypad, 0x4700, 0x4737, 0x7700, 0},
    {Key::Kp8, Kind::kKeypad, 0x4800, 0x4838, 0, 0},
    {Key::Kp9, Kind::kKeypad, 0x4900, 0x4939, 0x8400, 0},
    {Key::Kp4, Kind::kKeypad, 0x4B00, 0x4B34, 0x7300, 0},
    {Key::Kp5, Kind::kKeypad, 0, 0x4C35, 0, 0},
    {Key::Kp6, Kind::kKeypad, 0x4D00, 0x4D36, 0x7400, 0},
    {Key::Kp1, Kind::kKeypad, 0x4F00, 0x4F31, 0x7500, 0},
    {Key::Kp2, Kind::kKeypad, 0x5000, 0x5032, 0, 0},
    {Key::Kp3, Kind::kKeypad, 0x5100, 0x5133, 0x7600, 0},
    {Key::Kp0, Kind::kKeypad, 0x5200, 0x5230, 0, 0},
    {Key::KpPeriod, Kind::kKeypad, 0x5300, 0x532E, 0, 0},
};

const KeyRow* findRow(Key key) {
  for (const KeyRow& row : kKeyRows) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

}  // namespace

std::optional<std::uint16_t> biosKeyWord(Key key, std::uint8_t shiftFlags) {
  const KeyRow* row = findRow(key);
  if (row == nullptr) return std::nullopt;
  std::uint16_t word;
  if (shiftFlags & kShiftAlt) {
    word = row->alt;
  } else if (shiftFlags & kShiftCtrl) {
    word = row->ctrl;
  } else {
    bool shifted = (shiftFlags & (kShiftLeft | kShiftRight)) != 0;
    if (row->kind == Kind::kLetter && (shiftFlags & kShiftCapsLock)) shifted = !shifted;
    if (row->kind == Kind::kKeypad && (shiftFlags & kShiftNumLock)) shifted = !shifted;
    word = shifted ? row->shift : row->normal;
  }
  if (word == 0) return std::nullopt;
  return word;
}

std::optional<TypedKey> keyForCharacter(char c) {
  const auto ch = static_cast<unsigned char>(c);
  // Low byte 0 marks an extended key, not a character.
  if (ch == 0) return std::nullopt;
  for (const KeyRow& row : kKeyRows) {
    if (row.kind == Kind::kKeypad) continue;
    if ((row.normal & 0xFF) == ch) return TypedKey{row.key, false};
    if ((row.shift & 0xFF) == ch) return TypedKey{row.key, true};
  }
  return std::nullopt;
}

}  // namespace host
