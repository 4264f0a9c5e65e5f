// Text handling of klon and trax1: stripping, splitting, padding, centring, finding and
// upper-casing. (The originals' other string routines have no caller here.)
//
// The originals worked on NUL-terminated byte buffers of fixed size; here the strings are
// std::string (a name or a path on Linux has no fixed bound), the end of the string plays
// the NUL, and widths, positions and counts follow the data. The routines that the
// originals marked with a status report through `callStatus`: 1 on entry, 0 once they did
// their work. The others leave it alone.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "file-utils/call_status.h"

namespace fileutils {

// Removes every occurrence of c in place. Status 0 for a non-empty string, 1 for an empty one.
void stripChar(std::string& text, char c);

// destination = source up to the first c. Status 0 when c occurs, 1 when not (then the
// destination is the whole source).
void copyUntilChar(std::string_view source, std::string& destination, char c);

// Pads both sides to width, an odd surplus going to the left. Status 1 and unchanged when
// text is already at least width long.
void centreString(std::string& text, char fill, std::size_t width);

// Fill characters after text up to width. Status 1 and unchanged when text is already at
// least width long.
void padRight(std::string& text, char fill, std::size_t width);

// Index of the first c at or after start, or -1 when there is none or start is at or
// beyond the end. Status 0 found, 1 not found.
std::ptrdiff_t findCharFrom(std::string_view text, char c, std::size_t start);

// a-z to A-Z; every other byte, non-ASCII ones included, stays as it is.
char toUpperChar(char c);

// toUpperChar over the whole text, in place. Returns text.
std::string& farStrupr(std::string& text);

}  // namespace fileutils
