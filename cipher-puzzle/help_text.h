// glyphant's help text: what the puzzle is, the screen, the menus, the contest and the
// command line switches, one screen row a line (a line beginning with kCenterMark is
// centred), ending with "---END---".
#pragma once

#include <cstddef>

namespace glyphant {

inline constexpr std::size_t kHelpLineCount = 155;
// The lines, then a null pointer, as the help window takes them.
extern const char* const kHelpLines[kHelpLineCount + 1];

}  // namespace glyphant
