// A TextView inside a bevel frame: the message line of the critical-error box and the
// "Press ESC to Cancel" line of the printing box.
#pragma once

#include <cstdint>
#include <string_view>

#include "window-library/text_view.h"

namespace winlib {

class FramedTextView : public TextView {
 public:
  // The bevel's colour pair is kept in the text view's spare colours (colour2 is A, colour3
  // is B). Style 1 puts A on the top and left edges, any other style B.
  FramedTextView(const Rect& bounds, int textColour, int colour, int bevelColourA, int bevelColourB,
                 std::string_view text, int bevelStyle, int bevelWidth, int fontHeight);

  std::int16_t bevelStyle = 0;
  std::int16_t bevelWidth = 0;

  void draw() override;
};

}  // namespace winlib
