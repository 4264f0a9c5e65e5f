// The mouse driver (interrupt 33h) in pixel coordinates of the graphics mode: its own show
// count, position and ranges, button state and counters, the graphics pointer shape and the
// event callback. The pointer is drawn by the presenter as an overlay, never into video
// memory.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>

namespace host {

// Condition bits of the event callback (function 0Ch).
enum MouseCondition : std::uint16_t {
  kMouseMoved = 0x01,
  kMouseLeftPressed = 0x02,
  kMouseLeftReleased = 0x04,
  kMouseRightPressed = 0x08,
  kMouseRightReleased = 0x10,
  kMouseMiddlePressed = 0x20,
  kMouseMiddleReleased = 0x40,
};

// Button-state bits (function 3).
enum MouseButtonBit : std::uint16_t { kMouseLeft = 1, kMouseRight = 2, kMouseMiddle = 4 };

struct MouseStatus {
  std::uint16_t buttons = 0;
  int x = 0, y = 0;
};

// What the driver hands the installed callback (AX = condition, BX = buttons, CX, DX).
struct MouseCallbackArgs {
  std::uint16_t condition = 0;
  std::uint16_t buttons = 0;
  int x = 0, y = 0;
  bool operator==(const MouseCallbackArgs&) const = default;
};

// A graphics pointer: 16 words of screen (AND) mask then 16 words of cursor (XOR) mask,
// most significant bit leftmost, applied to the 4-bit pixel values.
struct PointerShape {
  int hotX = 0, hotY = 0;
  std::array<std::uint16_t, 32> masks{};
};

// The driver's default arrow pointer (hot spot at its tip).
const PointerShape& defaultArrowPointer();

class MouseDriver {
 public:
  using Callback = std::function<void(const MouseCallbackArgs&)>;

  // Whether a mouse "is installed" (the backend has a pointer device). With none, reset
  // answers 0 buttons and the other functions do nothing.
  void setPresent(bool present) { present_ = present; }
  bool present() const { return present_; }
  void setScreenSize(int width, int height);  // the mode's pixel size, for reset and clamping

  // ---- From the backend or the input script. Positions are clamped to the ranges; each
  // change that the callback mask selects is queued for the callback.
  void hostMoveTo(int x, int y);
  void hostButton(std::uint16_t buttonBit, bool down);

  // ---- Driver functions.
  int reset();  // 0: returns buttons (0 = none); hides, centres, default shape, no callback
  void show();  // 1: internal counter up by one, to at most 0 (0 = visible)
  void hide();  // 2: internal counter down by one
  MouseStatus status() const;      // 3
  void setPosition(int x, int y);  // 4
  // 5 and 6: presses and releases of a button since the last call, with the position then.
  MouseStatus pressInfo(int button, int& count);
  MouseStatus releaseInfo(int button, int& count);
  void setHorizontalRange(int minX, int maxX);                  // 7
  void setVerticalRange(int minY, int maxY);                    // 8
  void setGraphicsPointer(const PointerShape& shape);           // 9
  void setEventHandler(std::uint16_t mask, Callback callback);  // 0Ch; mask 0 or empty removes
  void setMickeyRatio(int horizontal, int vertical);            // 0Fh (kept; pointer is absolute)
  void conditionalHide(int x1, int y1, int x2, int y2);         // 10h: hidden until the next show

  // ---- For the presenter and the pump.
  bool pointerVisible() const;
  const PointerShape& pointerShape() const { return shape_; }
  int showCounter() const { return counter_; }
  // Callback invocations waiting to run at "interrupt level" (the pump runs them).
  bool takePendingCallback(MouseCallbackArgs& args);
  const Callback& callback() const { return callback_; }
  std::uint64_t generation() const { return generation_; }  // pointer look or place changed

 private:
  void queueCondition(std::uint16_t condition);
  bool moveClamped(int x, int y);  // true when the position changed
  void checkConditionalHide();

  bool present_ = true;
  int screenW_ = 640, screenH_ = 480;
  int x_ = 320, y_ = 240;
  int minX_ = 0, maxX_ = 639, minY_ = 0, maxY_ = 479;
  std::uint16_t buttons_ = 0;
  int counter_ = -1;
  bool conditionalHidden_ = false;
  int hideX1_ = 0, hideY1_ = 0, hideX2_ = -1, hideY2_ = -1;
  std::array<int, 3> pressCount_{}, releaseCount_{};
  std::array<MouseStatus, 3> lastPress_{}, lastRelease_{};
  PointerShape shape_ = defaultArrowPointer();
  std::uint16_t mask_ = 0;
  Callback callback_;
  std::deque<MouseCallbackArgs> pending_;
  int mickeyX_ = 8, mickeyY_ = 16;
  std::uint64_t generation_ = 1;
};

}  // namespace host
