// Views whose content is scrolled by up to two scroll bars.
//
// Scroller is the abstract base: it follows its bars' values (broadcast 53 from a bar of the
// same owner group) and recomputes its limits whenever it is resized. TextScroller shows a
// null-terminated table of text lines inside a sunken frame, one line per text row; a line
// whose first byte is kCenterMark is centred. When the top line moves by exactly one, the
// rows that stay are moved with a screen-to-screen copy and only the new line is drawn, so
// arrow scrolling does not redraw every line.
//
// Neither the bars nor the lines are owned: the window that holds them creates the bars
// first, gives them to the scroller and destroys all of them as its children; the lines
// table must stay valid while the scroller lives.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "window-library/scroll_bar.h"
#include "window-library/view.h"

namespace winlib {

class Scroller : public View {
 public:
  // bounds: x, y, width, height (as the other views). The bars are not owned; either may be
  // null. A bar must belong to the scroller's owner group, so that its broadcast 53 arrives.
  Scroller(const Rect& bounds, ScrollBar* horizontal, ScrollBar* vertical, int colour);
  ~Scroller() override;

  std::int16_t leftColumn = 0, topLine = 0, largestColumn = 0, largestLine = 0;
  ScrollBar* horizontalBar = nullptr;
  ScrollBar* verticalBar = nullptr;

  // Broadcast 53 from one of its own bars brings the position in line (scrollDraw).
  void handleEvent(Event& event) override;
  // Each resize form recomputes the limits, so the bars follow the new size.
  void resizeBy(int dx, int dy) override;
  void resizeBy(Point d) override;
  void resizeTo(Point s) override;
  void resizeTo(int w, int h) override;

  virtual void scrollTo(int column, int line);  // stores, no redraw
  // Computes largestLine and largestColumn and passes them (and the page steps) to the bars.
  virtual void setLimits() = 0;
  // Takes the position from the bars (0 for a missing bar); when it changed and the
  // scroller is visible, selected or active, redraws the bars and the scroller.
  virtual void scrollDraw();

 protected:
  // Takes the position from the bars (0 for a missing bar); true when it changed.
  bool followBars();
};

// c0, c1: bevel pair of the sunken frame; c2: text colour; c3, c4: not used.
inline constexpr std::size_t kTextScrollerColourCount = 5;
using TextScrollerColours = std::array<std::uint16_t, kTextScrollerColourCount>;

class TextScroller : public Scroller {
 public:
  // margin: pixels of the frame's bevel and of the free space inside it on every side.
  // fontHeight: 0 for the screen's row height, else the ROM font selected while the view
  // measures and draws. Grows with its owner in x and y; computes its limits at once.
  TextScroller(const Rect& bounds, int colour,
               std::span<const std::uint16_t, kTextScrollerColourCount> colourSet,
               const char* const* lines, ScrollBar* horizontal, ScrollBar* vertical, int margin,
               int fontHeight);
  ~TextScroller() override;

  TextScrollerColours colours{};
  std::int16_t margin = 0;
  const char* const* lines;  // null-terminated table, not owned; callers may repoint it,
                             // then call setLimits()
  std::int16_t fontHeight = 0;

  void draw() override;  // the sunken frame, then drawLines
  void setLimits() override;
  // A change of the top line by one moves the rows on the screen and draws the new one.
  void scrollDraw() override;
  // Draws every text row that fits, on page 1 and copied to the screen row by row. Only the
  // rows inside the clip are visited, and never a line past the table's end.
  virtual void drawLines();

  // Lines before the table's null pointer (0 without a table).
  int lineCount() const;
};

}  // namespace winlib
