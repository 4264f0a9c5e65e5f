// DOS wildcard names: matching a name against a pattern with "*" and "?", and carrying the
// characters that a source pattern's wildcards cover into a destination pattern
// (*.TXT and *.BAK turn LETTER.TXT into LETTER.BAK).
//
// Bytes are compared whole and exactly (callers upper-case names and patterns first), so
// UTF-8 names match and map unchanged and their bytes are never wildcards. "?" stands for
// one byte, as in DOS.
//
// Marks. A pattern character may be marked: a marked "?" may also match nothing where the
// name ends or has its ".", a marked "." matches the end of a name without extension, and a
// run of stars that are all marked may not reach beyond the name's first ".". The originals
// marked a character by its bit 7, which made every byte from 80h up a wildcard or a marked
// character; here a mark is the byte kWildMark in front of the character (markChar), a byte
// that no file name can hold. klon and trax1 build no marked patterns.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fileutils {

inline constexpr char kWildMark = '\0';

// The marked form of c, to be put into a pattern.
std::string markChar(char c);

// 1 when the whole name matches the whole pattern, else 0.
int wildMatch(std::string_view pattern, std::string_view name);

// 1 when the name holds "*" or "?" (marked or not); "." is no wildcard.
int hasWildcards(std::string_view name);

// 1 for a plain 8.3 DOS name: 1 to 8 characters without "*" and ".", optionally "." and
// 1 to 3 such characters; "?" counts as an ordinary character.
int isPlainDosName(std::string_view name);

// The destination name for a found name, in output. 0 or -1. An empty destination
// pattern, or wildcards that do not pair between the two patterns, give -1 with the output
// untouched; a found name that the source pattern does not cover gives -1 with the output
// emptied. Both patterns have their star runs collapsed in place.
int mapWildName(std::string& sourcePattern, std::string_view foundName,
                std::string& destinationPattern, std::string& output);

// How many characters of the name the pattern's literal part before its first wildcard and
// that wildcard cover, or -1 when they cannot.
std::ptrdiff_t matchedPrefixLength(std::string_view pattern, std::string_view name);

// Turns each run of two or more "*" into one, in place; the kept star is unmarked when any
// star of the run was.
void collapseStars(std::string& pattern);

// The DOS 8.3 mapping by "?": each "?" of the destination takes the found name's character
// in that place. 0 when the output is a plain DOS name, else -1 with the output kept.
int mapByQuestionMarks(std::string_view foundName, std::string_view destinationPattern,
                       std::string& output);

}  // namespace fileutils
