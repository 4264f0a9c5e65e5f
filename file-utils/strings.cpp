#include "file-utils/strings.h"

#include <algorithm>

namespace fileutils {

std::uint8_t callStatus = 0;

void substring(std::string_view source, std::string& destination, std::size_t start,
               std::size_t count) {
  callStatus = 1;
  destination.clear();
  if (start >= source.size()) return;
  const std::size_t available = source.size() - start;
  destination.assign(source.substr(start, std::min(count, available)));
  if (count != 0 && count <= available) callStatus = 0;
}

void stripChar(std::string& text, char c) {
  callStatus = 1;
  if (text.empty()) return;
  std::erase(text, c);
  callStatus = 0;
}

void copyUntilChar(std::string_view source, std::string& destination, char c) {
  callStatus = 1;
  const std::size_t at = source.find(c);
  destination.assign(source.substr(0, at));
  if (at != std::string_view::npos) callStatus = 0;
}

void insertChar(std::string& text, char c, std::size_t position, std::size_t width) {
  callStatus = 1;
  if (text.size() >= width || position > text.size()) return;
  text.insert(position, width - text.size(), c);
  callStatus = 0;
}

void centreString(std::string& text, char fill, std::size_t width) {
  callStatus = 1;
  if (text.size() >= width) return;
  const std::size_t surplus = width - text.size();
  text.insert(0, (surplus + 1) / 2, fill);
  text.append(surplus / 2, fill);
  callStatus = 0;
}

void padLeft(std::string& text, char fill, std::size_t width) {
  callStatus = 1;
  if (text.size() >= width) return;
  text.insert(0, width - text.size(), fill);
  callStatus = 0;
}

void padRight(std::string& text, char fill, std::size_t width) {
  callStatus = 1;
  if (text.size() >= width) return;
  text.append(width - text.size(), fill);
  callStatus = 0;
}

void textAfterLast(std::string_view source, std::string& destination, char c) {
  callStatus = 1;
  if (source.empty()) return;
  const std::size_t at = source.rfind(c);
  if (at == std::string_view::npos) {
    destination.assign(source);
    return;
  }
  destination.assign(source.substr(at + 1));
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

std::size_t countChar(std::string_view text, char c) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
}

char toUpperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string& farStrcpy(std::string& destination, std::string_view source) {
  destination.assign(source);
  return destination;
}

std::string& farStrcat(std::string& destination, std::string_view source) {
  destination.append(source);
  return destination;
}

int farStrcmp(std::string_view first, std::string_view second) {
  const std::size_t n = std::min(first.size(), second.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto a = static_cast<unsigned char>(first[i]);
    const auto b = static_cast<unsigned char>(second[i]);
    if (a != b) return a > b ? 1 : -1;
  }
  if (first.size() == second.size()) return 0;
  return first.size() > second.size() ? 1 : -1;
}

std::size_t farStrlen(std::string_view text) { return text.size(); }

std::string& farStrupr(std::string& text) {
  for (char& c : text) c = toUpperChar(c);
  return text;
}

}  // namespace fileutils
