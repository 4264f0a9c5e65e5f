// The kit's run-length pictures (the window library's about-box pictures): a sequence of
// 2-byte runs, each a colour byte and then a pixel count (0..255; a count of 0 draws
// nothing). The runs fill rows of a fixed width from left to right. The first row is the
// picture's BOTTOM row and the rows go UPWARDS, as the kit draws pictures from their
// lower-left corner; a run that reaches the end of a row goes on at the start of the row
// above.
//
// The decoder is apart from the kit so that it can be fuzzed on its own: pictures are data
// that may be damaged, so no run ever lands outside the declared width and height, and no
// byte past the buffer is read.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace host {

enum class [[nodiscard]] PixelRunsResult{
    kWhole,        // every pixel of every run lay inside the picture
    kPastPicture,  // pixels went on past the top row (or there was no room at all): dropped
    kPastBuffer,   // the run count asked for more runs than the buffer holds: only the whole
                   // runs it holds were used (reported also when pixels went past the picture)
};

// Cuts the first runCount runs of `runs` into pieces of one row each and calls
// piece(x, row, length, colour) for them in order: x counted from the left edge, row from
// the bottom row 0 upwards, length >= 1, x + length <= width, row < height. A width or
// height below 1 leaves no room.
template <class Piece>
PixelRunsResult forEachPixelRun(std::span<const std::uint8_t> runs, std::size_t runCount, int width,
                                int height, Piece piece) {
  const std::size_t held = runs.size() / 2;
  const bool shortBuffer = runCount > held;
  if (shortBuffer) runCount = held;
  bool past = false;
  int x = 0, row = 0;
  for (std::size_t i = 0; i < runCount && !past; ++i) {
    const std::uint8_t colour = runs[2 * i];
    int left = runs[2 * i + 1];
    while (left > 0) {
      if (width < 1 || row >= height) {
        past = true;  // every later pixel would be past the top as well
        break;
      }
      const int n = std::min(left, width - x);
      piece(x, row, n, colour);
      x += n;
      left -= n;
      if (x == width) {
        x = 0;
        ++row;
      }
    }
  }
  if (shortBuffer) return PixelRunsResult::kPastBuffer;
  return past ? PixelRunsResult::kPastPicture : PixelRunsResult::kWhole;
}

}  // namespace host
