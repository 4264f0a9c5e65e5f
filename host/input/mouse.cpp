/*
 * Keeps the state of the mouse driver and turns host input into queued callback arguments. Moves
 * and button changes update position, buttons and counters first, then queue a condition if the
 * installed mask selects it; takePendingCallback hands these out oldest first. Range, size and
 * position changes share moveClamped, which also tests the conditional-hide region. The generation
 * number rises when the pointer's look or place changes, so a drawer can compare it with the last
 * value it saw.
 */
#include "host/input/mouse.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace host {
namespace {

// '#' black border, 'o' white, '.' background shows through.
constexpr const char* kArrowRows[16] = {
    "#...............",  //
    "##..............",  //
    "#o#.............",  //
    "#oo#............",  //
    "#ooo#...........",  //
    "#oooo#..........",  //
    "#ooooo#.........",  //
    "#oooooo#........",  //
    "#ooooooo#.......",  //
    "#oooooooo#......",  //
    "#ooooo#####.....",  //
    "#oo#oo#.........",  //
    "#o#.#oo#........",  //
    "##..#oo#........",  //
    ".....#oo#.......",  //
    ".....####.......",  //
};

// Builds the two masks so that AND then XOR gives black for '#' (0, 0), white for 'o' (0, 1) and
// no change for '.' (1, 0). Row 2, "#o#" and dots, becomes screen 0x1FFF and cursor 0x4000.
PointerShape makeArrow() {
  PointerShape shape;
  for (int row = 0; row < 16; ++row) {
    std::uint16_t screen = 0xFFFF, cursor = 0;
    for (int col = 0; col < 16; ++col) {
      const std::uint16_t bit = static_cast<std::uint16_t>(0x8000u >> col);
      const char c = kArrowRows[row][col];
      if (c != '.') screen = static_cast<std::uint16_t>(screen & ~bit);
      if (c == 'o') cursor = static_cast<std::uint16_t>(cursor | bit);
    }
    shape.masks[row] = screen;
    shape.masks[16 + row] = cursor;
  }
  return shape;
}

// Condition bits of a press and a release for each button bit, in function-5 order.
struct ButtonConditions {
  std::uint16_t bit, pressed, released;
};
// The row index is also the index into the press and release arrays and the button number of
// pressInfo and releaseInfo, so the order must stay left, right, middle.
constexpr ButtonConditions kButtons[3] = {
    {kMouseLeft, kMouseLeftPressed, kMouseLeftReleased},
    {kMouseRight, kMouseRightPressed, kMouseRightReleased},
    {kMouseMiddle, kMouseMiddlePressed, kMouseMiddleReleased},
};

}  // namespace

const PointerShape& defaultArrowPointer() {
  // Built on the first call, so a driver constructed during static initialisation still gets a
  // finished shape.
  static const PointerShape arrow = makeArrow();
  return arrow;
}

void MouseDriver::setScreenSize(int width, int height) {
  // At least one pixel keeps the upper limit from falling below 0, as std::clamp needs low <=
  // high.
  screenW_ = std::max(width, 1);
  screenH_ = std::max(height, 1);
  // A new mode gives the whole screen to the pointer, as a driver does on a mode set.
  minX_ = 0;
  maxX_ = screenW_ - 1;
  minY_ = 0;
  maxY_ = screenH_ - 1;
  moveClamped(x_, y_);
}

void MouseDriver::hostMoveTo(int x, int y) {
  if (!present_) return;
  // Compares clamped positions, so pushing against the edge of the range queues nothing.
  if (moveClamped(x, y)) queueCondition(kMouseMoved);
}

void MouseDriver::hostButton(std::uint16_t buttonBit, bool down) {
  if (!present_) return;
  for (std::size_t i = 0; i < 3; ++i) {
    const ButtonConditions& b = kButtons[i];
    // Skips buttons not named in the argument and those already in the requested state, so a
    // repeated press counts once.
    if (!(buttonBit & b.bit) || ((buttons_ & b.bit) != 0) == down) continue;
    buttons_ = static_cast<std::uint16_t>(down ? buttons_ | b.bit : buttons_ & ~b.bit);
    const MouseStatus now{buttons_, x_, y_};
    if (down) {
      ++pressCount_[i];
      lastPress_[i] = now;
    } else {
      ++releaseCount_[i];
      lastRelease_[i] = now;
    }
    queueCondition(down ? b.pressed : b.released);
  }
}

int MouseDriver::reset() {
  if (!present_) return 0;
  counter_ = -1;
  conditionalHidden_ = false;
  hideX1_ = hideY1_ = 0;
  // A right edge left of the left edge means that no region is armed.
  hideX2_ = hideY2_ = -1;
  minX_ = 0;
  maxX_ = screenW_ - 1;
  minY_ = 0;
  maxY_ = screenH_ - 1;
  x_ = screenW_ / 2;
  y_ = screenH_ / 2;
  pressCount_ = {};
  releaseCount_ = {};
  lastPress_ = {};
  lastRelease_ = {};
  shape_ = defaultArrowPointer();
  mask_ = 0;
  callback_ = nullptr;
  pending_.clear();
  mickeyX_ = 8;
  mickeyY_ = 16;
  ++generation_;
  return 2;
}

void MouseDriver::show() {
  if (!present_) return;
  const bool was = pointerVisible();
  // Hides nest: after two from 0 the counter is -2 and two shows are needed. At 0 a show still
  // lifts a conditional hide.
  if (counter_ < 0) ++counter_;
  conditionalHidden_ = false;
  hideX1_ = hideY1_ = 0;
  hideX2_ = hideY2_ = -1;
  if (pointerVisible() != was) ++generation_;
}

void MouseDriver::hide() {
  if (!present_) return;
  const bool was = pointerVisible();
  --counter_;
  if (pointerVisible() != was) ++generation_;
}

MouseStatus MouseDriver::status() const {
  if (!present_) return {};
  return {buttons_, x_, y_};
}

void MouseDriver::setPosition(int x, int y) {
  if (!present_) return;
  // The result is dropped, so a move made by the program queues no kMouseMoved.
  moveClamped(x, y);
}

MouseStatus MouseDriver::pressInfo(int button, int& count) {
  count = 0;
  if (!present_) return {};
  if (button < 0 || button > 2) return {buttons_, 0, 0};
  // Reading clears the count but keeps the position, so a second call gives 0 with the same place.
  count = std::exchange(pressCount_[button], 0);
  return {buttons_, lastPress_[button].x, lastPress_[button].y};
}

MouseStatus MouseDriver::releaseInfo(int button, int& count) {
  count = 0;
  if (!present_) return {};
  if (button < 0 || button > 2) return {buttons_, 0, 0};
  count = std::exchange(releaseCount_[button], 0);
  return {buttons_, lastRelease_[button].x, lastRelease_[button].y};
}

void MouseDriver::setHorizontalRange(int minX, int maxX) {
  if (!present_) return;
  // Limits may come reversed: 400, 100 becomes 100 to 400.
  minX_ = std::min(minX, maxX);
  maxX_ = std::max(minX, maxX);
  moveClamped(x_, y_);
}

void MouseDriver::setVerticalRange(int minY, int maxY) {
  if (!present_) return;
  minY_ = std::min(minY, maxY);
  maxY_ = std::max(minY, maxY);
  moveClamped(x_, y_);
}

void MouseDriver::setGraphicsPointer(const PointerShape& shape) {
  if (!present_) return;
  shape_ = shape;
  ++generation_;
  // Another hot spot shifts the image, which may now touch an armed region.
  checkConditionalHide();
}

void MouseDriver::setEventHandler(std::uint16_t mask, Callback callback) {
  if (!present_) return;
  if (mask == 0 || !callback) {
    mask_ = 0;
    callback_ = nullptr;
    pending_.clear();  // nothing left to run them
    return;
  }
  // Conditions already queued stay; the new mask decides only about later ones.
  mask_ = mask;
  callback_ = std::move(callback);
}

void MouseDriver::setMickeyRatio(int horizontal, int vertical) {
  if (!present_) return;
  mickeyX_ = horizontal;
  mickeyY_ = vertical;
}

void MouseDriver::conditionalHide(int x1, int y1, int x2, int y2) {
  if (!present_) return;
  hideX1_ = std::min(x1, x2);
  hideX2_ = std::max(x1, x2);
  hideY1_ = std::min(y1, y2);
  hideY2_ = std::max(y1, y2);
  checkConditionalHide();
}

bool MouseDriver::pointerVisible() const {
  return present_ && counter_ == 0 && !conditionalHidden_;
}

bool MouseDriver::takePendingCallback(MouseCallbackArgs& args) {
  if (pending_.empty()) return false;
  args = pending_.front();
  pending_.pop_front();
  return true;
}

void MouseDriver::queueCondition(std::uint16_t condition) {
  // Copies buttons and position now, so each queued call reports its own moment however late it
  // runs.
  if (callback_ && (mask_ & condition)) pending_.push_back({condition, buttons_, x_, y_});
}

bool MouseDriver::moveClamped(int x, int y) {
  x = std::clamp(x, minX_, maxX_);
  y = std::clamp(y, minY_, maxY_);
  if (x == x_ && y == y_) return false;
  x_ = x;
  y_ = y;
  ++generation_;
  checkConditionalHide();
  return true;
}

void MouseDriver::checkConditionalHide() {
  // The region stays armed until the next show; once the pointer image touches it the
  // pointer stays hidden, wherever it moves.
  if (conditionalHidden_ || hideX2_ < hideX1_) return;
  // The image covers 16 pixels from here. With hotX 0 and a region starting at x 100, position 84
  // covers 84 to 99 and misses; 85 reaches 100 and hides.
  const int left = x_ - shape_.hotX, top = y_ - shape_.hotY;
  if (left > hideX2_ || left + 15 < hideX1_ || top > hideY2_ || top + 15 < hideY1_) return;
  const bool was = pointerVisible();
  conditionalHidden_ = true;
  // With a negative counter the pointer was hidden already, so nothing needs redrawing.
  if (pointerVisible() != was) ++generation_;
}

}  // namespace host
