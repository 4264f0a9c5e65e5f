// A vertical scroll bar: an arrow box at each end, a trough between them and a square thumb
// whose place shows a value from 0 to a largest value. The arrows step by the arrow step
// (repeating while held), a press in the trough pages by the page step (repeating), the
// thumb can be dragged, and with key events accepted Up, Down, PgUp, PgDn, Home and End move
// the value. Every change is announced at once to the owner as broadcast 53 with the bar as
// information pointer; the views that scroll with the bar follow its value and redraw it.
//
// Only the vertical shape is drawn and tracked: the library never makes a horizontal bar.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "window-library/view.h"

namespace winlib {

// Sent to the owner (sendMessage) on every change, information pointer = the bar.
inline constexpr std::uint16_t kBroadcastScrolled = 53;

// c0, c1: bevel pair of the arrow boxes and the thumb; c2, c3: bevel pair of the outer edge;
// c4: arrow glyphs; c5: light edge of the arrow glyphs.
inline constexpr std::size_t kScrollBarColourCount = 6;
using ScrollBarColours = std::array<std::uint16_t, kScrollBarColourCount>;

class ScrollBar : public View {
 public:
  // bounds: x, y, width, height. The colour fills the trough and the boxes; the set is
  // copied. A longer set (gScrollColors) is passed as std::span(set).first<6>().
  ScrollBar(const Rect& bounds, int colour,
            std::span<const std::uint16_t, kScrollBarColourCount> colourSet);
  ~ScrollBar() override;

  // Read, and written, directly by the views that follow the bar.
  std::int16_t maxValue = 0;  // 0: nothing to scroll (no thumb, presses ignored)
  std::int16_t value = 0;     // 0..maxValue
  std::int16_t arrowStep = 1;
  std::int16_t pageStep = 1;  // a trough press, PgUp and PgDn
  std::int16_t tracking = 0;  // 1 while an arrow or trough press is tracked
  ScrollBarColours colours{};
  std::int16_t repeatDelay = 9;  // ticks a held press waits before it repeats

  Point minimumSize() override;  // (14, 14)
  Point maxOrigin() override;    // wholly inside the owner
  Point minOrigin() override;    // (0, 0)
  void handleEvent(Event& event) override;
  void draw() override;

  // Tracks a left press at a screen point until the release; true when it tracked an arrow
  // or the trough, else the thumb drag's result.
  virtual bool track(Point point);
  // Drags the thumb's outline, grabbed `offset` pixels below its top; true when the release
  // inside the bar changed the value. Without room to drag in, the value stays.
  virtual bool dragThumb(Point point, int offset);
  // Stores the largest value; a value above it is pulled down to it and a broadcast 53 is
  // posted to the application's queue. Redraws the bar.
  virtual void setMax(int largest);
  virtual void hook();
  virtual void setSteps(int arrow, int page);

  // The screen y of the thumb's top row for the current value (the trough's top without a
  // largest value).
  int thumbTop();

 private:
  void announce();
};

}  // namespace winlib
