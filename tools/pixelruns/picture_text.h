// The encoder behind the pixelruns tool: an authored picture in its text form, turned into
// the kit's run-length pictures (host/kit/pixel_runs.h) as bare runs or as a C++ header.
//
// The text form: one line a row, the TOP row first (as the picture looks), one hex digit a
// pixel ('0'-'9', 'a'-'f' or 'A'-'F': the palette index 0-15). Every row has the same width.
// Lines that start with '#' are comments; empty lines are skipped; spaces, tabs and a CR at
// the end of a line do not count. Anything else is refused with the line it stands on.
//
//   # a 4 x 2 arrow
//   0f00
//   ffff
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pixelruns {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // rows from the top, each from the left; 0..15
};

// The picture, or nothing with the reason in *error ("line 3: ...").
[[nodiscard]] std::optional<Picture> parsePictureText(std::string_view text, std::string* error);

// The runs that draw the picture: rows from the bottom up, each from the left, equal
// neighbours joined across row ends, at most 255 pixels a run. Two bytes a run.
std::vector<std::uint8_t> encodeRuns(const Picture& picture);

// Whether `name` is a C++ name inside at least one namespace ("glyphant::logoPicture").
bool isQualifiedName(std::string_view name);

// A header that defines <name>, <name>Width, <name>Height and <name>RunCount in the name's
// namespace. `source` is named in its first comment (only its printable characters).
// The name must pass isQualifiedName.
std::string cppHeader(std::span<const std::uint8_t> runs, const Picture& picture,
                      std::string_view name, std::string_view source);

}  // namespace pixelruns
