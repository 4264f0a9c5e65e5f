// One line of static text in a filled rectangle (TextView), the bottom line of the screen
// that shows the hint of the current help context (StatusLine), and the library's version.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "window-library/view.h"

namespace winlib {

class TextView : public View {
 public:
  // bounds: x, y, width, height. fontHeight 0 draws with the screen's row height.
  TextView(const Rect& bounds, int textColour, int colour, std::string_view text, int fontHeight);

  std::uint16_t textColour = 0;
  std::uint16_t colour2 = 0;  // both set to the text colour; kept for views built on this one
  std::uint16_t colour3 = 0;
  std::string text;  // a first byte kCenterMark centres the rest
  std::int16_t fontHeight = 0;

  // Does not redraw: the caller does.
  void setText(std::string_view newText);

  [[nodiscard]] bool isValid(Command command) override;
  void draw() override;
};

class StatusLine : public View {
 public:
  // colours: bevel pair (top-left first), text colour, unused.
  StatusLine(const Rect& bounds, int colour, const std::array<std::uint16_t, 4>& colourSet);
  ~StatusLine() override;

  std::array<std::uint16_t, 4> colours{};

  // Shows the context's hint, redrawing only when it changes.
  virtual void update(HelpContext context);

  void draw() override;
};

int libraryMajorVersion();  // 1
int libraryMinorVersion();  // 53
int libraryRevision();      // 1

}  // namespace winlib
