/*
 * Turns 64-bit integers into digits in the caller's buffer and puts commas into such text in
 * place, keeping no state.
 */
#include "file-utils/numbers.h"

#include <algorithm>

namespace fileutils {

std::string& longToText(std::int64_t value, int radix, std::string& buffer) {
  buffer.clear();
  // The magnitude as unsigned, so the most negative value has one too.
  std::uint64_t magnitude = static_cast<std::uint64_t>(value);
  if (value < 0) {
    buffer.push_back('-');
    magnitude = ~magnitude + 1;
  }
  if (radix < 2) return buffer;
  const auto base = static_cast<std::uint64_t>(radix);
  const std::size_t first = buffer.size();
  // Digits come out lowest first, hence the reverse below; testing last gives zero its one digit.
  do {
    const auto digit = static_cast<int>(magnitude % base);
    buffer.push_back(static_cast<char>(digit < 10 ? '0' + digit : 'A' + digit - 10));
    magnitude /= base;
  } while (magnitude != 0);
  std::reverse(buffer.begin() + static_cast<std::ptrdiff_t>(first), buffer.end());
  return buffer;
}

std::string& intToText(std::int64_t value, int radix, std::string& buffer) {
  return longToText(value, radix, buffer);
}

std::string& groupThousands(std::string& text) {
  const std::size_t first = (!text.empty() && text[0] == '-') ? 1 : 0;
  // 1234567 gets commas at index 4, then 1; "-123" gets none, because end must exceed first + 3.
  for (std::size_t end = text.size(); end > first + 3; end -= 3) text.insert(end - 3, 1, ',');
  return text;
}

}  // namespace fileutils
