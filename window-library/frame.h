// The border and title bar of a window: a raised border, the title, and while the window is
// active a close box at the left and a zoom box at the right of the title bar. A left press
// on its parts becomes what the window does next: close, zoom, move or resize.
#pragma once

#include <array>
#include <cstdint>

#include "window-library/view.h"

namespace winlib {

class Window;

// c0, c1: bevel pair (c0 on top and left of a raised bevel); c2: title text and c3: title
// background of an active frame; c4: title text and underline of an inactive frame.
using FrameColours = std::array<std::uint16_t, 5>;

class Frame : public View {
 public:
  // bounds: x, y, width, height in the owner's coordinates.
  Frame(const Rect& bounds, int colour, int borderWidth, const FrameColours& colourSet);
  ~Frame() override;

  // Kept as given; the frame's own bevels are 3 and 2 pixels wide whatever this holds.
  std::int16_t borderWidth = 0;
  FrameColours colours{};

  void handleEvent(Event& event) override;
  void draw() override;

  // Frame-local hit tests.
  virtual bool hitCloseBox(int x, int y);
  virtual bool hitZoomBox(int x, int y);
  virtual bool hitResizeCorner(int x, int y);
  virtual void drawCloseBox(bool pressed);
  virtual void drawZoomBox(bool pressed);
  // Moves (mode 1) or resizes (mode 2) the window with a copy of the event, then consumes it.
  virtual void dragWindow(Event& event, std::uint16_t mode);

 private:
  Window* window();
  std::uint16_t windowFlags();
  // Follows the pointer until the left button is released; true when released over the box.
  bool trackBox(bool (Frame::*hit)(int, int), void (Frame::*drawBox)(bool));
};

}  // namespace winlib
