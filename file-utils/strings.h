// Text handling of klon and trax1: cutting out, stripping, splitting, padding, centring,
// finding and the usual copy, append, compare, length and upper-case operations.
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

// destination = count characters of source from index start. Status 0 when all count
// characters were there; 1 when start is at or beyond the end, count is 0, or the source
// ended first (the destination keeps what there was).
void substring(std::string_view source, std::string& destination, std::size_t start,
               std::size_t count);

// Removes every occurrence of c in place. Status 0 for a non-empty string, 1 for an empty one.
void stripChar(std::string& text, char c);

// destination = source up to the first c. Status 0 when c occurs, 1 when not (then the
// destination is the whole source).
void copyUntilChar(std::string_view source, std::string& destination, char c);

// Inserts width - length copies of c before index position, so that text is width long.
// Status 1 and unchanged when text is already at least width long or position lies beyond
// its end.
void insertChar(std::string& text, char c, std::size_t position, std::size_t width);

// Pads both sides to width, an odd surplus going to the left. Status 1 and unchanged when
// text is already at least width long.
void centreString(std::string& text, char fill, std::size_t width);

// Fill characters in front of / after text up to width. Status 1 and unchanged when text is
// already at least width long.
void padLeft(std::string& text, char fill, std::size_t width);
void padRight(std::string& text, char fill, std::size_t width);

// destination = the text after the last c. Status 0 when c occurs; 1 when not (the
// destination is the whole source); 1 with the destination untouched for an empty source.
void textAfterLast(std::string_view source, std::string& destination, char c);

// Index of the first c at or after start, or -1 when there is none or start is at or
// beyond the end. Status 0 found, 1 not found.
std::ptrdiff_t findCharFrom(std::string_view text, char c, std::size_t start);

std::size_t countChar(std::string_view text, char c);

// a-z to A-Z; every other byte, non-ASCII ones included, stays as it is.
char toUpperChar(char c);

std::string& farStrcpy(std::string& destination, std::string_view source);
std::string& farStrcat(std::string& destination, std::string_view source);
// 1, 0 or -1 as first compares above, equal to or below second, bytes taken as unsigned.
int farStrcmp(std::string_view first, std::string_view second);
std::size_t farStrlen(std::string_view text);
std::string& farStrupr(std::string& text);

}  // namespace fileutils
