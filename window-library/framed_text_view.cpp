/*
 * Draws text within a bevel by shrinking the view's own rectangle while TextView paints, then
 * restoring it and drawing the bevel around the full area.
 */
#include "window-library/framed_text_view.h"

#include "window-library/event.h"
#include "window-library/screen.h"

namespace winlib {

FramedTextView::FramedTextView(const Rect& bounds, int textColour, int c, int bevelColourA,
                               int bevelColourB, std::string_view text, int style, int width,
                               int ownFontHeight)
    : TextView(bounds, textColour, c, text, ownFontHeight),
      bevelStyle(static_cast<std::int16_t>(style)),
      bevelWidth(static_cast<std::int16_t>(width)) {
  colour2 = static_cast<std::uint16_t>(bevelColourA);
  colour3 = static_cast<std::uint16_t>(bevelColourB);
}

void FramedTextView::draw() {
  hideMouse();
  // The text goes inside the frame: draw it as a text view shrunk by the bevel on every side.
  const Point savedOrigin = origin;
  const Point savedSize = size;
  // With bevelWidth 3, a 100 by 20 view paints its text in 94 by 14. Origin and size must both be
  // restored before the bevel is placed, or it would frame the smaller area.
  origin += Point(bevelWidth, bevelWidth);
  size -= Point(2 * bevelWidth, 2 * bevelWidth);
  TextView::draw();
  origin = savedOrigin;
  size = savedSize;

  const Point s = toScreen(Point(0, 0));
  applyClip();
  drawBevel(colour2, colour3, bevelStyle, s.x, s.y, s.x + size.x, s.y + size.y, bevelWidth);
  showMouse();
}

}  // namespace winlib
