// glyphant's puzzle file and its text scrambler, as bytes in memory: no files, no screen, so
// that the reader can be fuzzed on its own (cipher-puzzle/fuzz). The application reads and
// writes the files through host/dos (app_files.cpp).
//
// A puzzle file, all values unsigned bytes:
//   0   15  the signature "Gglyph102695sig", no terminator
//   15  1   grid shape + 0x43 (0x43 triangle, 0x44 circle, 0x45 square)
//   16  1   L + 0x43, L the number of text bytes that follow, 1 to 30 (0x44 to 0x61)
//   17  L   the puzzle text scrambled, never a zero byte
// Nothing after offset 17 + L belongs to the puzzle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace glyphant {

inline constexpr std::string_view kPuzzleSignature = "Gglyph102695sig";
inline constexpr std::uint8_t kPuzzleByteBias = 0x43;  // added to the shape and the length
inline constexpr std::size_t kPuzzleHeaderSize = 17;   // signature, shape, length
inline constexpr std::size_t kPuzzleTextBytesMax = 30;
inline constexpr std::size_t kPuzzleFileMax = kPuzzleHeaderSize + kPuzzleTextBytesMax;  // 47

// The scrambler's key: the letter at index k shifts the character at position k of the text
// by its place in the alphabet (A = 1 .. Z = 26, so Z leaves a letter as it was). Files are
// exchanged only between copies of the program with the same key.
inline constexpr std::string_view kScrambleKey = "QUINTFARROWGLYPHSZDECODEBMKJVX";
static_assert(kScrambleKey.size() == kPuzzleTextBytesMax);

enum class ScrambleMode { Scramble = 3, Unscramble = 4 };

// The text cut to 30 characters, scrambled (before writing) or unscrambled (after reading).
// Scrambling shifts each letter a-z / A-Z forward by its key letter, wrapping from z to a and
// keeping its case, and reverses the whole text; unscrambling undoes exactly that. Other
// bytes keep their value (only their place is reversed), so nothing but a letter comes back
// as a letter.
std::string scrambleText(std::string_view text, ScrambleMode mode);

// The file's bytes for a shape 0-2 and a text of 1 to 30 bytes without a zero byte; nothing
// for anything else (an empty text cannot be stored).
std::optional<std::vector<std::uint8_t>> encodePuzzleFile(std::uint8_t shape,
                                                          std::string_view text);

// Why a file's bytes are not a puzzle.
enum class PuzzleFileFault {
  None,
  NotAPuzzle,  // fewer than 15 bytes, or another signature
  BadShape,    // the shape byte is not 0x43 to 0x45
  BadLength,   // L is not 1 to 30
  ShortRead,   // the file ends before its shape, its length or its L text bytes
  ZeroByte,    // a zero byte in the text: it would end the text early
};

struct PuzzleFileContents {
  PuzzleFileFault fault = PuzzleFileFault::None;
  // The shape (0-2) once its byte was read and found good; kept also when a later part of
  // the file fails, as the program takes it before it reads on.
  std::optional<std::uint8_t> shape;
  std::string text;  // unscrambled; empty unless fault is None
};

// True when the bytes begin with the 15-byte signature.
bool hasPuzzleSignature(std::span<const std::uint8_t> bytes);
// Reads a file's bytes (at least the first kPuzzleFileMax of it; more are not looked at).
PuzzleFileContents readPuzzleFile(std::span<const std::uint8_t> bytes);

}  // namespace glyphant
