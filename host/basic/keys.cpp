/*
 * Translates BIOS key words to poll strings, and those to numbers.
 */
#include "host/basic/keys.h"

namespace host::basic {

int keyCode(std::string_view key) {
  if (key.empty()) return 0;
  return 500 * (static_cast<int>(key.size()) - 1) + static_cast<unsigned char>(key.back());
}

std::string keyText(std::uint16_t keyWord) {
  const auto character = static_cast<char>(keyWord & 0xFF);
  const auto scan = static_cast<char>(keyWord >> 8);
  // E0h with scan code 0 is an ordinary character, so it stays one byte long.
  if (character == '\0' || (static_cast<unsigned char>(character) == 0xE0 && scan != '\0'))
    return std::string{'\0', scan};
  return std::string(1, character);
}

}  // namespace host::basic
