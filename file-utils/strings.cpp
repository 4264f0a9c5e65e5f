/*
 * Edits strings in place, byte by byte, and the stripping, splitting, padding and finding routines
 * leave their outcome in one shared status that the next such call overwrites, so it must be read
 * straight after the call.
 */
#include "file-utils/strings.h"

namespace fileutils {

std::uint8_t callStatus = 0;

void stripChar(std::string& text, char c) {
  callStatus = 1;
  if (text.empty()) return;
  std::erase(text, c);
  callStatus = 0;
}

void copyUntilChar(std::string_view source, std::string& destination, char c) {
  callStatus = 1;
  const std::size_t at = source.find(c);
  // Without a match, at is npos and substr takes the whole source.
  destination.assign(source.substr(0, at));
  if (at != std::string_view::npos) callStatus = 0;
}

void centreString(std::string& text, char fill, std::size_t width) {
  callStatus = 1;
  // Also keeps the unsigned subtraction below from wrapping.
  if (text.size() >= width) return;
  const std::size_t surplus = width - text.size();
  // Five bytes in width 10 leave a surplus of 5: 3 fills before, 2 after.
  text.insert(0, (surplus + 1) / 2, fill);
  text.append(surplus / 2, fill);
  callStatus = 0;
}

void padRight(std::string& text, char fill, std::size_t width) {
  callStatus = 1;
  if (text.size() >= width) return;
  text.append(width - text.size(), fill);
  callStatus = 0;
}

std::ptrdiff_t findCharFrom(std::string_view text, char c, std::size_t start) {
  callStatus = 1;
  if (start >= text.size()) return -1;
  const std::size_t at = text.find(c, start);
  if (at == std::string_view::npos) return -1;
  callStatus = 0;
  return static_cast<std::ptrdiff_t>(at);
}

// Independent of the locale; one byte gives one byte, so lengths never change.
char toUpperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string& farStrupr(std::string& text) {
  for (char& c : text) c = toUpperChar(c);
  return text;
}

}  // namespace fileutils
