// The picture of a puzzle: the 26 letters as dots with their labels around a triangle, a
// circle or a square, the code word's letters joined dot to dot, and every area those lines
// close off shaded in the line colour. Also the puzzle state the grid draws.
#pragma once

#include <cstdint>
#include <memory>

#include "window-library/view.h"

namespace glyphant {

// The window library's names that glyphant's declarations build on.
using winlib::Command;
using winlib::View;

inline constexpr int kPuzzleTextMax = 30;

inline constexpr std::uint8_t kGridTriangle = 0;
inline constexpr std::uint8_t kGridCircle = 1;
inline constexpr std::uint8_t kGridSquare = 2;

// One puzzle at a time. gGridShape indexes gGridGeometries unchecked, so only setShape and
// the puzzle loader write it, and only with 0, 1 or 2.
extern char gPuzzleText[kPuzzleTextMax + 1];
extern char gPuzzleCode[kPuzzleTextMax + 1];
extern std::uint8_t gGridShape;

// The labels, one character at a time (no terminator).
extern const char kGridAlphabet[26];

// Pixel coordinates A = 0 .. Z = 25 relative to the grid's centring offset. A dot is one
// pixel; a label is centred on its letter point.
struct GridGeometry {
  std::int16_t dotX[26];
  std::int16_t dotY[26];
  std::int16_t letterX[26];
  std::int16_t letterY[26];
};

extern const GridGeometry* const gGridGeometries[3];

// Cuts the text in place at kPuzzleTextMax characters, then copies its letters a-z and A-Z,
// upper-cased and in order, into code (NUL-terminated). Nothing when either is null.
void extractCodeLetters(char* text, char* code);

class GridWindow : public View {
 public:
  static constexpr int kWidth = 626;
  static constexpr int kHeight = 380;

  // Palette indices of the drawing.
  static constexpr int kShadeColour = 12;
  static constexpr int kLineColour = 13;
  static constexpr int kDotColour = 14;

  // colourSet: five colours, of which the first two are the bevel pair. Without one (or when
  // the copy cannot be made) the grid is not valid.
  GridWindow(int colour, const std::uint16_t* colourSet);
  ~GridWindow() override;

  std::int16_t offsetX = -1;  // added to every table x; -1 while not computed
  std::int16_t offsetY = -1;  // added to every table y
  std::unique_ptr<std::uint16_t[]> colours;
  const GridGeometry* geometry = nullptr;
  std::uint8_t hiddenColours[9]{};  // the background's RGB three times

  // 0 (nothing changed) for a shape outside 0-2 or the current one; otherwise the global
  // shape and this grid's geometry change together. The caller redraws.
  [[nodiscard]] bool setShape(int shape);
  void centerGrid();
  void hideDrawingColors();     // colours 12-14 look like the background
  void restoreDrawingColors();  // colours 12-14 as the palette has them

  [[nodiscard]] bool isValid(Command command) override;
  void draw() override;
};

}  // namespace glyphant
