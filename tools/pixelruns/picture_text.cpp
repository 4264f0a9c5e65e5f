/*
 * Turns a picture typed as rows of hex digits into colour-and-count byte pairs, and those into the
 * text of a C++ header. parsePictureText builds the Picture with the top row first, encodeRuns
 * reads it from the bottom row up, and cppHeader prints the resulting bytes beside the picture's
 * size. isQualifiedName tests a name of the form that cppHeader splits, so it belongs before that
 * call.
 */
#include "tools/pixelruns/picture_text.h"

#include <cstdio>

namespace pixelruns {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isIdentifier(std::string_view part) {
  if (part.empty() || (part[0] >= '0' && part[0] <= '9')) return false;
  for (char c : part)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  return true;
}

}  // namespace

// Stops at the first bad line and returns nothing, with the reason in error unless that is null.
// On success error is left untouched.
std::optional<Picture> parsePictureText(std::string_view text, std::string* error) {
  Picture picture;
  const auto fail = [error](int line, const std::string& why) {
    if (error != nullptr) *error = "line " + std::to_string(line) + ": " + why;
    return std::nullopt;
  };
  int lineNumber = 0;
  while (!text.empty()) {
    // Counted before blank and # lines are skipped, so that a message gives the line's place in
    // the whole text.
    ++lineNumber;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Trailing blanks and the CR of a CR LF ending must go before the width is compared. A leading
    // space stays and fails as column 1.
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
      line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    // The first row has nothing to match and sets the width for the rest.
    if (picture.height > 0 && static_cast<int>(line.size()) != picture.width)
      return fail(lineNumber, "a row of " + std::to_string(line.size()) +
                                  " pixels, the rows above have " + std::to_string(picture.width));
    for (std::size_t i = 0; i < line.size(); ++i) {
      const int value = hexValue(line[i]);
      if (value < 0) {
        char shown[8];
        const auto byte = static_cast<unsigned char>(line[i]);
        // Control and non-ASCII bytes are shown as hex, such as 0x09 for a tab, to keep the
        // message readable.
        std::snprintf(shown, sizeof shown, byte >= 0x20 && byte < 0x7F ? "'%c'" : "0x%02X", byte);
        return fail(lineNumber, std::string("column ") + std::to_string(i + 1) + ": " + shown +
                                    " is not a hex digit");
      }
      picture.pixels.push_back(static_cast<std::uint8_t>(value));
    }
    picture.width = static_cast<int>(line.size());
    ++picture.height;
  }
  if (picture.height == 0) {
    if (error != nullptr) *error = "the picture has no rows";
    return std::nullopt;
  }
  return picture;
}

std::vector<std::uint8_t> encodeRuns(const Picture& picture) {
  std::vector<std::uint8_t> runs;
  for (int row = picture.height - 1; row >= 0; --row) {
    for (int x = 0; x < picture.width; ++x) {
      const std::uint8_t colour =
          picture.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(picture.width) +
                         static_cast<std::size_t>(x)];
      // The count is one byte, so a run closes at 255: 300 pixels of one colour give counts of 255
      // and 45. Row ends do not close a run; it carries on into the row above.
      if (!runs.empty() && runs[runs.size() - 2] == colour && runs.back() < 255) {
        ++runs.back();
      } else {
        runs.push_back(colour);
        runs.push_back(1);
      }
    }
  }
  return runs;
}

// Needs at least one namespace: a::b passes, b alone has one part, and ::b and a:: each fail on an
// empty part.
bool isQualifiedName(std::string_view name) {
  int parts = 0;
  for (;;) {
    const std::size_t colons = name.find("::");
    if (!isIdentifier(name.substr(0, colons))) return false;
    ++parts;
    if (colons == std::string_view::npos) return parts >= 2;
    name.remove_prefix(colons + 2);
  }
}

// The name must contain "::", as isQualifiedName ensures. It is split at the last one, so
// a::b::Cat gives namespace a::b and constants starting with Cat.
std::string cppHeader(std::span<const std::uint8_t> runs, const Picture& picture,
                      std::string_view name, std::string_view source) {
  const std::size_t split = name.rfind("::");
  const std::string space(name.substr(0, split));
  const std::string base(name.substr(split + 2));
  std::string shownSource;
  // A line break in the source name would end the // comment early and turn the rest into code.
  for (char c : source) shownSource += (c >= 0x20 && c < 0x7F) ? c : '?';

  std::string out;
  out += "// Made by pixelruns from " + shownSource + ": a " + std::to_string(picture.width) +
         " x " + std::to_string(picture.height) +
         " picture as the kit's run-length runs\n"
         "// (host/kit/pixel_runs.h), bottom row first. Made at build time: change the "
         "picture, not this.\n"
         "#pragma once\n\n#include <array>\n#include <cstddef>\n#include <cstdint>\n\n";
  out += "namespace " + space + " {\n\n";
  out += "inline constexpr int " + base + "Width = " + std::to_string(picture.width) + ";\n";
  out += "inline constexpr int " + base + "Height = " + std::to_string(picture.height) + ";\n";
  out += "inline constexpr std::size_t " + base + "RunCount = " + std::to_string(runs.size() / 2) +
         ";\n";
  out += "inline constexpr std::array<std::uint8_t, " + std::to_string(runs.size()) + "> " + base +
         "{";
  for (std::size_t i = 0; i < runs.size(); ++i) {
    // Twelve values, which is six runs, go on each line.
    out += i % 12 == 0 ? "\n    " : " ";
    out += std::to_string(runs[i]) + ",";
  }
  out += "\n};\n\n}  // namespace " + space + "\n";
  return out;
}

}  // namespace pixelruns
