/*
 * Keeps the puzzle's global state and draws it directly on the screen. extractCodeLetters reduces
 * the text to a code of capitals, setShape picks a coordinate table, centerGrid derives the
 * offsets, and draw combines all three. Shading is done by two flood fills from a corner, with the
 * palette hiding the intermediate steps. The code has to be extracted before draw can show a new
 * text.
 */
#include "cipher-puzzle/grid.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "cipher-puzzle/startup.h"
#include "host/core/host.h"
#include "host/kit/kit.h"
#include "window-library/event.h"
#include "window-library/group.h"
#include "window-library/screen.h"

namespace glyphant {

using winlib::drawBevel;
using winlib::hideMouse;
using winlib::Point;
using winlib::showMouse;

char gPuzzleText[kPuzzleTextMax + 1] = {};
// Derived from gPuzzleText and at most as long, hence the same size.
char gPuzzleCode[kPuzzleTextMax + 1] = {};
std::uint8_t gGridShape = kGridTriangle;

const char kGridAlphabet[26] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M',
                                'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z'};

namespace {

// A and Z at the apex; A-I down the left side, J-Q along the base, R-Z up the right side.
constexpr GridGeometry kTriangle = {
    {206, 182, 158, 134, 110, 86,  62,  38,  14,  28,  83,  138, 193,
     248, 303, 358, 413, 427, 403, 379, 355, 331, 307, 283, 259, 235},
    {8,   46,  84,  122, 160, 198, 236, 274, 312, 331, 331, 331, 331,
     331, 331, 331, 331, 312, 274, 236, 198, 160, 122, 84,  46,  8},
    {192, 168, 144, 120, 96,  72,  48,  24,  0,   28,  83,  138, 193,
     248, 303, 358, 413, 441, 417, 393, 369, 345, 321, 297, 273, 249},
    {0,   38,  76,  114, 152, 190, 228, 266, 304, 347, 347, 347, 347,
     347, 347, 347, 347, 304, 266, 228, 190, 152, 114, 76,  38,  0},
};

// A at the top, clockwise.
constexpr GridGeometry kCircle = {
    {169, 206, 240, 270, 295, 312, 321, 321, 312, 295, 270, 240, 206,
     169, 132, 98,  68,  43,  26,  17,  17,  26,  43,  68,  98,  132},
    {17,  21,  35,  55,  83,  116, 152, 188, 224, 257, 285, 305, 319,
     323, 319, 305, 285, 257, 224, 188, 152, 116, 83,  55,  35,  21},
    {169, 210, 248, 282, 309, 328, 338, 338, 328, 309, 282, 248, 210,
     169, 128, 90,  56,  29,  10,  0,   0,   10,  29,  56,  90,  128},
    {0,   5,   19,  43,  73,  110, 150, 190, 230, 267, 297, 321, 335,
     340, 335, 321, 297, 267, 230, 190, 150, 110, 73,  43,  19,  5},
};

// A top-left, A-H along the top, I-N down the right, O-U along the bottom, V-Z up the left.
constexpr GridGeometry kSquare = {
    {16,  60,  104, 148, 192, 236, 280, 324, 324, 324, 324, 324, 324,
     324, 280, 236, 192, 148, 104, 60,  16,  16,  16,  16,  16,  16},
    {17,  17,  17,  17,  17,  17,  17,  17,  68,  119, 170, 221, 272,
     323, 323, 323, 323, 323, 323, 323, 323, 272, 221, 170, 119, 68},
    {4,   60,  104, 148, 192, 236, 280, 336, 342, 342, 342, 342, 342,
     336, 280, 236, 192, 148, 104, 60,  4,   0,   0,   0,   0,   0},
    {5,   0,   0,   0,   0,   0,   0,   5,   68,  119, 170, 221, 272,
     335, 340, 340, 340, 340, 340, 340, 335, 272, 221, 170, 119, 68},
};

}  // namespace

// Indexed by gGridShape, so the order must stay that of kGridTriangle, kGridCircle and
// kGridSquare.
const GridGeometry* const gGridGeometries[3] = {&kTriangle, &kCircle, &kSquare};

// The text must be writable and terminated, and code needs room for every letter plus the NUL.
// "It's 9 pm" gives ITSPM; a text without letters gives an empty code.
void extractCodeLetters(char* text, char* code) {
  if (text == nullptr || code == nullptr) return;
  if (std::strlen(text) > static_cast<std::size_t>(kPuzzleTextMax)) text[kPuzzleTextMax] = '\0';
  char* out = code;
  for (const char* p = text; *p != '\0'; ++p) {
    const char c = *p;
    if (c >= 'a' && c <= 'z')
      *out++ = static_cast<char>(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z')
      *out++ = c;
  }
  *out = '\0';
}

GridWindow::GridWindow(int colour, const std::uint16_t* colourSet)
    : View(0, 0, kWidth, kHeight, colour) {
  setName("GridWindow");
  if (colourSet != nullptr) {
    colours.reset(new (std::nothrow) std::uint16_t[5]);
    if (colours) std::copy(colourSet, colourSet + 5, colours.get());
  }
  geometry = gGridGeometries[gGridShape];
  const int own = colour & 0x0F;
  // The low four bits of the colour select the palette row. Three copies of it let one setDacs
  // call cover colours 12 to 14.
  for (int i = 0; i < 3; ++i) std::memcpy(hiddenColours + 3 * i, gPalette[own], 3);
  centerGrid();
  if (gPuzzleText[0] != '\0') extractCodeLetters(gPuzzleText, gPuzzleCode);
}

GridWindow::~GridWindow() = default;

bool GridWindow::setShape(int shape) {
  // The range check has to precede the assignment, as gGridShape is used as an index without
  // further checks. Refusing the current shape keeps changeGrid from marking an unchanged puzzle
  // modified.
  if (shape < 0 || shape > 2 || shape == gGridShape) return false;
  gGridShape = static_cast<std::uint8_t>(shape);
  geometry = gGridGeometries[gGridShape];
  centerGrid();
  return true;
}

// Centres by the largest label coordinates alone, which works because every label table starts at
// 0 in both directions. For the triangle these are 441 and 347, giving offsets (626 - 441) / 2 =
// 92 and (380 - 347) / 2 = 16.
void GridWindow::centerGrid() {
  if (geometry == nullptr) return;
  offsetX = -1;
  offsetY = -1;
  int largestX = 0, largestY = 0;
  for (int i = 0; i < 26; ++i) {
    largestX = std::max(largestX, int{geometry->letterX[i]});
    largestY = std::max(largestY, int{geometry->letterY[i]});
  }
  offsetX = static_cast<std::int16_t>((kWidth - largestX) / 2);
  offsetY = static_cast<std::int16_t>((kHeight - largestY) / 2);
}

bool GridWindow::isValid(Command command) {
  if (command != 0) return View::isValid(command);
  // The offset tests catch a table too large for the view: a largest x of 630 would give (626 -
  // 630) / 2 = -2.
  return colours != nullptr && offsetX >= 0 && offsetY >= 0 && View::isValid(0);
}

// Only the palette entries change; pixels keep their colour numbers, so the flood fills can still
// tell them apart while the eye cannot.
void GridWindow::hideDrawingColors() { host::kit().setDacs(12, 3, hiddenColours); }

void GridWindow::restoreDrawingColors() {
  std::uint8_t rgb[9];
  for (int i = 0; i < 3; ++i) std::memcpy(rgb + 3 * i, gPalette[12 + i], 3);
  host::kit().setDacs(12, 3, rgb);
}

void GridWindow::draw() {
  host::Kit& kit = host::kit();
  const int savedColour = kit.color();

  View::draw();  // background and clip; it shows the pointer again when it is done
  // The rest draws straight on the screen, so the pointer stays hidden until the end, and
  // this hide is the one the show at the end pairs with.
  hideMouse();
  host::Host::current().vga().enableSetResetOnAllPlanes();
  kit.setJustify(0, 0);
  host::Host::current().vga().enableSetResetOnAllPlanes();

  // Without an owner the origin is taken as a screen position already.
  const Point corner = owner != nullptr ? owner->toScreen(origin) : origin;
  const int x = corner.x, y = corner.y;
  if (colours) drawBevel(colours[0], colours[1], 2, x, y, x + size.x, y + size.y, 3);

  std::size_t codeLength = std::strlen(gPuzzleCode);
  if (codeLength > static_cast<std::size_t>(kPuzzleTextMax)) {
    // Limits the code to the 30 entries that path can hold.
    gPuzzleCode[kPuzzleTextMax] = '\0';
    codeLength = kPuzzleTextMax;
  }
  // Two letters make a single line, which cannot enclose anything, so the fills start at three.
  const bool shading = codeLength > 2;
  if (shading) hideDrawingColors();

  // The seed has to lie outside every possible figure. The dots nearest the corner are at x 106
  // and y 24 from it (triangle, offsets included), well beyond 5.
  const int seedX = x + 5, seedY = y + 5;
  if (geometry != nullptr) {
    if (shading) {
      // The first fill turns the whole background to the shade colour, before any dot or line is
      // there to stop it.
      kit.setColor(kShadeColour);
      kit.floodFill(seedX, seedY);
    }

    // Screen positions are kept because the path below visits the dots again in code order.
    int dotX[26], dotY[26];
    kit.setColor(kDotColour);
    for (int i = 0; i < 26; ++i) {
      dotX[i] = x + offsetX + geometry->dotX[i];
      dotY[i] = y + offsetY + geometry->dotY[i];
      kit.point(dotX[i], dotY[i]);
    }

    // The code indexes the dot table, so anything but A-Z (a code not made by
    // extractCodeLetters) is passed over rather than read outside it.
    int path[kPuzzleTextMax];
    int points = 0;
    for (std::size_t k = 0; k < codeLength; ++k)
      if (gPuzzleCode[k] >= 'A' && gPuzzleCode[k] <= 'Z') path[points++] = gPuzzleCode[k] - 'A';
    if (points > 0) {
      kit.setColor(kLineColour);
      // The path is walked backwards: CAT starts at T, then draws to A and to C.
      const int lastLetter = path[points - 1];
      kit.moveTo(dotX[lastLetter], dotY[lastLetter]);
      // One open path: a code closes its figure by ending with its first letter.
      for (int k = points - 1; k-- > 0;) kit.lineTo(dotX[path[k]], dotY[path[k]]);
    }

    if (shading) {
      // The second fill gives the background colour back to everything reachable from the corner.
      // The lines stop it, so the areas they close off stay shaded.
      kit.setColor(colour);
      kit.floodFill(seedX, seedY);
    }

    // Labels come after the second fill; drawn earlier, they would obstruct it and the inside of
    // an O would stay shaded.
    kit.setColor(kDotColour);
    for (int i = 0; i < 26; ++i) {
      kit.moveTo(x + offsetX + geometry->letterX[i], y + offsetY + geometry->letterY[i]);
      kit.text(&kGridAlphabet[i], 1);
    }
  }

  // Shading and lines now appear at once, and in one tone, since palette rows 12 and 13 are equal.
  if (shading) restoreDrawingColors();
  kit.setColor(savedColour);
  showMouse();
}

}  // namespace glyphant
