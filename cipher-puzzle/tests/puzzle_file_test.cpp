/*
 * Pins how puzzle texts are scrambled and how the stored file is laid out. Fixed pairs and a sweep
 * over byte values run scrambleText both ways; the rest checks what encodePuzzleFile writes and
 * refuses, and the fault readPuzzleFile gives for each kind of damage. The reader's cases are put
 * together by hand from signature, shape, length and scrambled text, so they don't lean on the
 * encoder.
 */
#include "cipher-puzzle/puzzle_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace glyphant {

namespace {

// Key shifts, A = 1 .. Z = 26, of "QUINTFARROWGLYPHSZDECODEBMKJVX":
//   position  0 Q 17, 1 U 21, 2 I 9, 3 N 14, ..., 17 Z 26, ..., 29 X 24.
TEST(ScrambleText, ShiftsLettersByTheKeyAndReverses) {
  struct Case {
    const char* name;
    std::string plain;
    std::string stored;
  } cases[] = {
      {"empty", "", ""},
      {"one letter", "a", "r"},    // a + 17 = r
      {"wraps past z", "Z", "Q"},  // Z (25) + 17 = 42, - 26 = 16: Q, case kept
      // a + 17 = r, b + 21 = w, c + 9 = l; stored from the end.
      {"three, reversed", "abc", "lwr"},
      // H (7) + 17 = 24 Y; i (8) + 21 = 29 - 26 = 3 d; "!" as it is, only moved.
      {"punctuation kept", "Hi!", "!dY"},
      {"both wrap", "zz", "uq"},  // z + 17 = q, z + 21 = u
      // Position 17 is the key's Z: 26 places, the letter itself.
      {"Z shifts all the way round", std::string(17, '-') + "M", "M" + std::string(17, '-')},
      {"digits and blanks", "1 2", "2 1"},
      {"bytes above 7Fh", "\x80\xff", "\xff\x80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scrambleText(c.plain, ScrambleMode::Scramble), c.stored) << c.name;
    // The way back pairs the last stored letter with the first key shift: in "lwr" the r loses 17,
    // the w 21 and the l 9, giving "abc". Shifts taken in stored order would give "ubi".
    EXPECT_EQ(scrambleText(c.stored, ScrambleMode::Unscramble), c.plain) << c.name;
  }
}

TEST(ScrambleText, CutsTo30) {
  // One character over the limit: scrambleText drops it in both directions, while encodePuzzleFile
  // refuses such a text outright.
  const std::string text(31, 'x');
  EXPECT_EQ(scrambleText(text, ScrambleMode::Scramble).size(), 30u);
  EXPECT_EQ(scrambleText(text, ScrambleMode::Unscramble).size(), 30u);
}

// Spelled out as ASCII ranges because std::isalpha depends on the locale and is undefined for the
// negative values that bytes above 7Fh have where char is signed.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Every byte value at every position of a 30-character text comes back as it was, and only
// letters are ever stored or returned as letters.
TEST(ScrambleText, EveryByteAtEveryPlaceComesBack) {
  // The counter is an int: a byte-sized one would wrap from 255 to 0 and never end the loop.
  for (int b = 0; b < 256; ++b) {
    const std::string plain(30, static_cast<char>(b));
    const std::string stored = scrambleText(plain, ScrambleMode::Scramble);
    ASSERT_EQ(stored.size(), 30u);
    // All 30 characters are equal, so the reversal changes nothing and place i can be compared
    // directly on both sides.
    for (std::size_t i = 0; i < 30; ++i)
      EXPECT_EQ(isLetter(stored[i]), isLetter(plain[i])) << b << " at " << i;
    EXPECT_EQ(scrambleText(stored, ScrambleMode::Unscramble), plain) << b;
    // Non-letters are not shifted at all.
    if (!isLetter(static_cast<char>(b))) {
      EXPECT_EQ(stored, plain) << b;
    }
  }
}

// Copies by iterator, so zero bytes inside the string are kept.
std::vector<std::uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }
// 15 bytes; in a file the shape byte follows at offset 15, the length byte at 16 and the text from
// 17.
const std::string kSig = "Gglyph102695sig";

TEST(EncodePuzzleFile, ThirtyCharactersMakeA47ByteFile) {
  const std::string text = "Abcdefghijklmnopqrstuvwxyz, ok";
  ASSERT_EQ(text.size(), 30u);
  const auto file = encodePuzzleFile(1, text);
  ASSERT_TRUE(file);
  ASSERT_EQ(file->size(), 47u);  // 15 + 1 + 1 + 30
  EXPECT_EQ(std::string(file->begin(), file->begin() + 15), kSig);
  EXPECT_EQ((*file)[15], 0x44);  // circle 1 + 0x43
  EXPECT_EQ((*file)[16], 0x61);  // 30 + 0x43
  const PuzzleFileContents back = readPuzzleFile(*file);
  EXPECT_EQ(back.fault, PuzzleFileFault::None);
  EXPECT_EQ(back.shape, 1);
  EXPECT_EQ(back.text, text);
}

TEST(EncodePuzzleFile, RefusesWhatCannotBeStored) {
  // The zero-byte text passes its length of 3, since the literal alone would end at the \0 and
  // leave just "a".
  struct Case {
    const char* name;
    std::uint8_t shape;
    std::string text;
  } cases[] = {
      {"empty text", 0, ""},
      {"31 characters", 0, std::string(31, 'a')},
      {"a zero byte", 0, std::string("a\0b", 3)},
      {"shape 3", 3, "abc"},
  };
  for (const Case& c : cases) EXPECT_FALSE(encodePuzzleFile(c.shape, c.text)) << c.name;
}

TEST(ReadPuzzleFile, EachDamageHasItsFault) {
  using F = PuzzleFileFault;
  struct Case {
    const char* name;
    // A hex escape swallows every hex digit after it, so text beginning with a to f has to be
    // joined on as a separate string, as the length 31 case does.
    std::string file;
    F fault;
    // Unset until a valid shape byte has been read, then kept through later faults: 44h with
    // nothing after it gives shape 1 beside ShortRead.
    std::optional<std::uint8_t> shape;
    // Empty under every fault, even when part of the text arrived: 46h announces 3 characters, and
    // "lw" brings only 2.
    std::string text;
  } cases[] = {
      {"empty", "", F::NotAPuzzle, {}, ""},
      {"14 bytes of the signature", kSig.substr(0, 14), F::NotAPuzzle, {}, ""},
      {"another signature", "Gglyph102695siG\x43\x44r", F::NotAPuzzle, {}, ""},
      {"signature only", kSig, F::ShortRead, {}, ""},
      {"shape below 43h", kSig + "\x42\x44r", F::BadShape, {}, ""},
      {"shape above 45h", kSig + "\x46\x44r", F::BadShape, {}, ""},
      {"shape 0", kSig + std::string(1, '\0') + "\x44r", F::BadShape, {}, ""},
      {"no length byte", kSig + "\x44", F::ShortRead, 1, ""},
      {"length 0", kSig + "\x45\x43", F::BadLength, 2, ""},
      {"length 31", kSig + "\x43\x62" + std::string(31, 'a'), F::BadLength, 0, ""},
      {"length byte below 43h", kSig + "\x43\x42r", F::BadLength, 0, ""},
      {"text cut short", kSig + "\x43\x46lw", F::ShortRead, 0, ""},
      {"a zero byte in the text", kSig + "\x43\x45" + std::string("l\0", 2), F::ZeroByte, 0, ""},
      {"whole", kSig + "\x44\x46lwr", F::None, 1, "abc"},
      {"more after the text", kSig + "\x45\x44rjunk", F::None, 2, "a"},
  };
  for (const Case& c : cases) {
    const PuzzleFileContents got = readPuzzleFile(bytes(c.file));
    EXPECT_EQ(got.fault, c.fault) << c.name;
    EXPECT_EQ(got.shape, c.shape) << c.name;
    EXPECT_EQ(got.text, c.text) << c.name;
  }
}

}  // namespace

}  // namespace glyphant
