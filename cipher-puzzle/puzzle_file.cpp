/*
 * Converts a shape and a text to the bytes of a puzzle file and back. encodePuzzleFile checks its
 * input, then appends signature, shape, length and scrambled text; readPuzzleFile takes them in
 * the same order, testing each before going on. Both rely on scrambleText, whose two modes undo
 * each other.
 */
#include "cipher-puzzle/puzzle_file.h"

#include <algorithm>

namespace glyphant {

namespace {

constexpr int kAlphabet = 26;

// The letter c shifted by `by` places (either sign) within its own case; any other byte as
// it is.
char shiftLetter(char c, int by) {
  char base = 0;
  if (c >= 'a' && c <= 'z')
    base = 'a';
  else if (c >= 'A' && c <= 'Z')
    base = 'A';
  else
    return c;
  // The remainder of a negative number is negative in C++, hence the added 26: 'a' shifted by -17
  // gives -17, then 9, which is 'j'.
  const int place = ((c - base + by) % kAlphabet + kAlphabet) % kAlphabet;
  return static_cast<char>(base + place);
}

// Position 0 has key letter Q, a shift of 17. Texts are cut to the key's length, so the key does
// not repeat.
int keyShift(std::size_t position) {
  return kScrambleKey[position % kScrambleKey.size()] - 'A' + 1;
}

}  // namespace

std::string scrambleText(std::string_view text, ScrambleMode mode) {
  const std::size_t n = std::min(text.size(), kPuzzleTextBytesMax);
  std::string out(n, '\0');
  // The key runs along the plain text; the stored text is the plain one reversed.
  for (std::size_t i = 0; i < n; ++i) {
    // "Hi!" has shifts 17 and 21 for its letters: H becomes Y, i wraps to d, and the reversal
    // stores "!dY". Unscrambling reads from the end, so Y meets 17 again.
    if (mode == ScrambleMode::Scramble)
      out[n - 1 - i] = shiftLetter(text[i], keyShift(i));
    else
      out[i] = shiftLetter(text[n - 1 - i], -keyShift(i));
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> encodePuzzleFile(std::uint8_t shape,
                                                          std::string_view text) {
  // Refuses what readPuzzleFile would reject. The limit of 30 also keeps the biased length within
  // a byte.
  if (shape > 2 || text.empty() || text.size() > kPuzzleTextBytesMax ||
      text.find('\0') != std::string_view::npos)
    return std::nullopt;
  std::vector<std::uint8_t> bytes(kPuzzleSignature.begin(), kPuzzleSignature.end());
  bytes.push_back(static_cast<std::uint8_t>(shape + kPuzzleByteBias));
  const std::string scrambled = scrambleText(text, ScrambleMode::Scramble);
  bytes.push_back(static_cast<std::uint8_t>(scrambled.size() + kPuzzleByteBias));
  bytes.insert(bytes.end(), scrambled.begin(), scrambled.end());
  return bytes;
}

bool hasPuzzleSignature(std::span<const std::uint8_t> bytes) {
  // The size test must come first, because std::equal is given no end for the second range.
  return bytes.size() >= kPuzzleSignature.size() &&
         std::equal(kPuzzleSignature.begin(), kPuzzleSignature.end(), bytes.begin(),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

PuzzleFileContents readPuzzleFile(std::span<const std::uint8_t> bytes) {
  PuzzleFileContents out;
  const auto fail = [&out](PuzzleFileFault fault) {
    out.fault = fault;
    return out;
  };
  if (!hasPuzzleSignature(bytes)) return fail(PuzzleFileFault::NotAPuzzle);
  std::size_t at = kPuzzleSignature.size();
  if (bytes.size() <= at) return fail(PuzzleFileFault::ShortRead);
  // Unsigned: a byte below the bias wraps far above 2.
  const auto shape = static_cast<std::uint8_t>(bytes[at++] - kPuzzleByteBias);
  if (shape > 2) return fail(PuzzleFileFault::BadShape);
  out.shape = shape;
  if (bytes.size() <= at) return fail(PuzzleFileFault::ShortRead);
  // Wraps like the shape: 0x42 becomes 255 and fails the range test, as does 0x43, which becomes
  // 0.
  const auto length = static_cast<std::uint8_t>(bytes[at++] - kPuzzleByteBias);
  if (length < 1 || length > kPuzzleTextBytesMax) return fail(PuzzleFileFault::BadLength);
  // Subtracting is sound here because at has not passed the end.
  if (bytes.size() - at < length) return fail(PuzzleFileFault::ShortRead);
  const std::string_view stored(reinterpret_cast<const char*>(bytes.data() + at), length);
  // Testing the stored bytes is enough, since unscrambling changes letters only and cannot produce
  // a zero.
  if (stored.find('\0') != std::string_view::npos) return fail(PuzzleFileFault::ZeroByte);
  out.text = scrambleText(stored, ScrambleMode::Unscramble);
  return out;
}

}  // namespace glyphant
