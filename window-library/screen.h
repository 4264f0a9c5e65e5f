// The graphics screen of the window library: the start-up mode and its restoring, the working
// video mode with the screen size, mode and text-row height in globals, the fonts, and the
// drawing routines every view shares (bevel frames, label lengths, the copy of a rectangle
// composed on the hidden page to the visible one).
//
// The ScreenDriver is made after the host and before the MouseDriver and EventQueue
// (event.h); see there for the order.
#pragma once

#include <cstdint>
#include <string_view>

#include "window-library/geometry.h"

namespace winlib {

extern std::int16_t gMaxX;       // last x of the screen (639 in mode 18)
extern std::int16_t gMaxY;       // last y of the screen (479 in mode 18)
extern std::int16_t gVideoMode;  // current mode as the kit reports it
extern std::int16_t gStartMode;  // mode found at start-up, set again at the end
extern std::int16_t gRowHeight;  // pixel height of one text row of the current font

// Set by the program's start-up ("/NOMOUSE"); setVideoMode then takes the mouse out of use.
// The window library holds it so that it links without the program.
extern std::uint16_t gNoMouse;

inline constexpr char kHotMark = '~';

class ScreenDriver {
 public:
  ScreenDriver();           // remembers the start-up mode and takes it over
  virtual ~ScreenDriver();  // sets the start-up mode again
  ScreenDriver(const ScreenDriver&) = delete;
  ScreenDriver& operator=(const ScreenDriver&) = delete;
};

// mode -1 takes over the current mode without touching the input hooks; a real mode removes
// the hooks, sets the mode and installs them again. A non-zero fontHeight selects that font.
void setVideoMode(int mode, int fontHeight);
// Selects a ROM font and sets the current pointer shape again (the font change disturbs it).
void setFontHeight(int height);

// Length of a label without its hot-letter marks: "~O~pen" counts 4.
std::uint16_t labelLength(std::string_view text, char mark);

// A frame of `width` pixels inside the inclusive rectangle: left and top edges in the first
// colour, right and bottom in the second. Style 1: first A, second B; other styles swap them.
void drawBevel(int colourA, int colourB, int style, int x1, int y1, int x2, int y2, int width);

// Copies the inclusive source rectangle of sourcePage to destinationPage with its top-left at
// (dx, dy), clipped to the screen and to `clip` (inclusive screen corners).
void copyToScreen(const Rect& clip, int sx1, int sy1, int sx2, int sy2, int dx, int dy,
                  int sourcePage, int destinationPage);

}  // namespace winlib
