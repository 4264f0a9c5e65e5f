/*
 * Exercises MouseDriver from both sides: the host side reports movement and buttons, and the
 * program side sets ranges, shape, visibility and an event handler. Every test that builds a
 * driver calls reset() on it, which gives a hidden pointer, full-screen ranges and empty counters
 * as the starting point. Results are read back through status(), the press and release counters,
 * the queue of pending callbacks and the generation number. The last test needs no driver and
 * checks the bitmap of the default arrow.
 */
#include "host/input/mouse.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace host {

// Found by the test framework through the argument's namespace.
std::ostream& operator<<(std::ostream& os, const MouseCallbackArgs& a) {
  // The masks read best in hex and the coordinates in decimal. Switching back to decimal also
  // keeps later numbers on the same stream from coming out in hex.
  return os << "{cond 0x" << std::hex << a.condition << " buttons " << a.buttons << std::dec
            << " at " << a.x << "," << a.y << "}";
}

namespace {

// Empties the queue of events in order, so a second call directly afterwards returns nothing and
// each comparison sees just the events since the last one.
std::vector<MouseCallbackArgs> pending(MouseDriver& m) {
  std::vector<MouseCallbackArgs> out;
  MouseCallbackArgs args;
  while (m.takePendingCallback(args)) out.push_back(args);
  return out;
}

// The checks are non-fatal, and a failure is reported at the lines here, not at the caller's.
void expectAt(const MouseDriver& m, int x, int y) {
  MouseStatus s = m.status();
  EXPECT_EQ(s.x, x);
  EXPECT_EQ(s.y, y);
}

// The pointer is visible while the counter is 0. Hiding counts down without a stop in these steps,
// while showing counts up no further than 0, so two hides need two shows.
TEST(MouseShowCount, ShowNeverCountsAboveVisible) {
  MouseDriver m;
  ASSERT_EQ(m.reset(), 2);
  struct Step {
    bool show;
    int counter;
    bool visible;
  };
  // The steps share one driver, so each row starts from the counter that the row before it left.
  const Step steps[] = {
      {true, 0, true},    {true, 0, true},  // a second show changes nothing
      {false, -1, false},                   // so one hide hides again
      {false, -2, false}, {true, -1, false}, {true, 0, true},
  };
  EXPECT_EQ(m.showCounter(), -1);
  EXPECT_FALSE(m.pointerVisible());
  for (const Step& s : steps) {
    s.show ? m.show() : m.hide();
    EXPECT_EQ(m.showCounter(), s.counter);
    EXPECT_EQ(m.pointerVisible(), s.visible);
  }
}

// First changes everything that reset() has to undo, then checks each item. A new piece of driver
// state that reset() should restore belongs in both halves.
TEST(MouseReset, RestoresTheDefaults) {
  MouseDriver m;
  m.reset();
  PointerShape cross;
  cross.hotX = 7;
  cross.masks.fill(0x0180);
  int calls = 0;
  m.setEventHandler(0x7E, [&](const MouseCallbackArgs&) { ++calls; });
  m.setGraphicsPointer(cross);
  m.setHorizontalRange(100, 200);
  m.setVerticalRange(50, 60);
  m.show();
  // A press and a release leave something behind in both counters and in the event queue, so
  // clearing them can be seen.
  m.hostButton(kMouseLeft, true);
  m.hostButton(kMouseLeft, false);
  // The region is the whole screen, so it hides the pointer wherever it is, although the show
  // counter stays at 0.
  m.conditionalHide(0, 0, 639, 479);

  EXPECT_EQ(m.reset(), 2);
  EXPECT_FALSE(m.pointerVisible());
  EXPECT_EQ(m.showCounter(), -1);
  expectAt(m, 320, 240);
  EXPECT_EQ(m.pointerShape().hotX, 0);
  EXPECT_EQ(m.pointerShape().masks, defaultArrowPointer().masks);
  EXPECT_FALSE(m.callback());
  EXPECT_TRUE(pending(m).empty());
  // Starts at -1, so the 0 expected below must have been written by the call.
  int count = -1;
  m.pressInfo(0, count);
  EXPECT_EQ(count, 0);
  m.releaseInfo(0, count);
  EXPECT_EQ(count, 0);
  m.show();
  EXPECT_TRUE(m.pointerVisible());  // the conditional hide went too
  // With the old ranges this would have stopped at 100,60.
  m.hostMoveTo(-10, 5000);
  expectAt(m, 0, 479);  // full-screen ranges again

  // The new size reaches the position and the ranges through the reset that follows: the centre is
  // 320 / 2, 200 / 2, and the limits are 319 and 199.
  m.setScreenSize(320, 200);
  m.reset();
  expectAt(m, 160, 100);
  m.hostMoveTo(1000, 1000);
  expectAt(m, 319, 199);
}

// With no mouse present, reset() returns 0 and the other calls are accepted without effect, so a
// caller need not guard each one.
TEST(MouseReset, WithoutAMouseNothingHappens) {
  MouseDriver m;
  m.setPresent(false);
  EXPECT_EQ(m.reset(), 0);
  m.show();
  EXPECT_FALSE(m.pointerVisible());
  m.setEventHandler(kMouseMoved, [](const MouseCallbackArgs&) {});
  EXPECT_FALSE(m.callback());
  m.hostMoveTo(10, 10);
  m.hostButton(kMouseLeft, true);
  MouseStatus s = m.status();
  EXPECT_EQ(s.buttons, 0);
  EXPECT_EQ(s.x, 0);
  EXPECT_EQ(s.y, 0);
  int count = -1;
  m.pressInfo(0, count);
  EXPECT_EQ(count, 0);
}

// Tests the clamp for movement and for setPosition() alike. Both limits are inclusive, and a range
// may be a single value, as with 300 to 300.
TEST(MouseRanges, PositionStaysInsideAndReversedLimitsAreSwapped) {
  struct Case {
    int minX, maxX, minY, maxY;
    int moveX, moveY;
    int x, y;
  };
  const Case cases[] = {
      {0, 639, 0, 479, 700, -3, 639, 0},     {100, 200, 50, 60, 10, 10, 100, 50},
      {200, 100, 60, 50, 150, 55, 150, 55},  // reversed limits work as the sorted ones
      {200, 100, 60, 50, 999, 999, 200, 60}, {300, 300, 0, 479, 0, 100, 300, 100},
  };
  for (const Case& c : cases) {
    // A fresh driver for each row keeps one row's ranges from limiting the next.
    MouseDriver m;
    m.reset();
    m.setHorizontalRange(c.minX, c.maxX);
    m.setVerticalRange(c.minY, c.maxY);
    m.hostMoveTo(c.moveX, c.moveY);
    expectAt(m, c.x, c.y);
    m.setPosition(c.moveX, c.moveY);
    expectAt(m, c.x, c.y);
  }

  // A new range pulls the pointer in at once.
  MouseDriver m;
  m.reset();
  m.setPosition(600, 400);
  m.setHorizontalRange(0, 99);
  expectAt(m, 99, 400);
  // The pointer at y 400 lies above the new range, so it is moved down to 450, while x stays at
  // 99.
  m.setVerticalRange(450, 470);
  expectAt(m, 99, 450);
}

// An event is queued only if its condition is in the mask, and it keeps the buttons and position
// of its own moment even when it is read much later.
TEST(MouseCallback, QueuesTheSelectedConditionsWithTheStateOfThatMoment) {
  MouseDriver m;
  m.reset();
  m.setEventHandler(kMouseLeftPressed | kMouseLeftReleased | kMouseRightPressed,
                    [](const MouseCallbackArgs&) {});
  m.hostMoveTo(10, 20);  // movement is not selected
  m.hostButton(kMouseLeft, true);
  m.hostButton(kMouseLeft, true);  // no change, no event
  m.hostMoveTo(30, 40);
  m.hostButton(kMouseRight, true);
  m.hostButton(kMouseLeft, false);
  m.hostButton(kMouseRight, false);  // not selected
  m.hostButton(kMouseMiddle, true);  // not selected
  // The buttons are those after the change: a press includes its own button, and the left release
  // shows just the right one still held.
  EXPECT_EQ(pending(m), (std::vector<MouseCallbackArgs>{
                            {kMouseLeftPressed, kMouseLeft, 10, 20},
                            {kMouseRightPressed, kMouseLeft | kMouseRight, 30, 40},
                            {kMouseLeftReleased, kMouseRight, 30, 40},
                        }));

  // The middle button went down under the previous mask and is still held, which is why the
  // movement below reports it.
  m.setEventHandler(kMouseMoved | kMouseMiddleReleased, [](const MouseCallbackArgs&) {});
  m.setHorizontalRange(50, 99);  // the driver's own clamp to 50 is no mouse movement
  m.hostMoveTo(500, 41);
  m.hostMoveTo(700, 41);  // clamped to the same place: nothing moved
  m.hostButton(kMouseMiddle, false);
  EXPECT_EQ(pending(m), (std::vector<MouseCallbackArgs>{
                            {kMouseMoved, kMouseMiddle, 99, 41},
                            {kMouseMiddleReleased, 0, 99, 41},
                        }));

  // The range 50 to 99 still applies, so this lands on 50,5. That is a movement and queues an
  // event, which removing the handler must then discard.
  m.hostMoveTo(5, 5);
  m.setEventHandler(0, [](const MouseCallbackArgs&) {});  // mask 0 removes it
  EXPECT_FALSE(m.callback());
  EXPECT_TRUE(pending(m).empty());
  m.hostMoveTo(6, 6);
  EXPECT_TRUE(pending(m).empty());
}

// Button 1 is the right one and button 0 the left. Reading a counter sets it back to 0, and
// presses and releases are counted apart.
TEST(MouseCounters, PressAndReleaseInfoCountSinceTheLastCall) {
  MouseDriver m;
  m.reset();
  m.hostMoveTo(10, 10);
  m.hostButton(kMouseRight, true);
  m.hostButton(kMouseRight, false);
  m.hostMoveTo(20, 30);
  m.hostButton(kMouseRight, true);
  int count = 0;
  MouseStatus s = m.pressInfo(1, count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(s.buttons, kMouseRight);
  EXPECT_EQ(s.x, 20);
  EXPECT_EQ(s.y, 30);
  m.pressInfo(1, count);
  EXPECT_EQ(count, 0);
  s = m.releaseInfo(1, count);
  EXPECT_EQ(count, 1);
  // The position is where the last release happened, x 10, although the pointer has since moved to
  // 20.
  EXPECT_EQ(s.x, 10);
  m.pressInfo(0, count);
  EXPECT_EQ(count, 0);
}

// A conditional hide works beside the show counter: it is triggered by touching the region, stays
// in force after the pointer leaves, and is cancelled by show().
TEST(MouseConditionalHide, HidesOnceThePointerTouchesTheRegionUntilTheNextShow) {
  MouseDriver m;
  m.reset();
  m.show();
  m.setPosition(320, 240);
  m.conditionalHide(100, 100, 0, 0);  // corners in any order
  EXPECT_TRUE(m.pointerVisible());
  m.setPosition(101, 101);  // the image starts just past the region
  EXPECT_TRUE(m.pointerVisible());
  // Within the region's columns but below its rows; both directions have to overlap.
  m.setPosition(90, 300);
  EXPECT_TRUE(m.pointerVisible());
  m.setPosition(90, 90);
  EXPECT_FALSE(m.pointerVisible());
  m.setPosition(400, 400);  // leaving the region does not bring it back
  EXPECT_FALSE(m.pointerVisible());
  // The hide did not use the counter, so a single show() is enough to undo it.
  EXPECT_EQ(m.showCounter(), 0);
  m.show();
  EXPECT_TRUE(m.pointerVisible());
  m.setPosition(50, 50);  // the region is gone
  EXPECT_TRUE(m.pointerVisible());

  // The image, not just the hot spot, counts: a pointer just left of the region touches it.
  m.conditionalHide(200, 200, 300, 300);
  // The image is 16 pixels wide and starts at the hot spot, so it covers columns 190 to 205 and
  // reaches into the region at 200.
  m.setPosition(190, 250);
  EXPECT_FALSE(m.pointerVisible());
  m.show();
  m.conditionalHide(0, 0, 639, 479);  // over the pointer where it is now
  EXPECT_FALSE(m.pointerVisible());
}

// The generation has to change whenever the picture of the pointer may change, and stay the same
// otherwise. The size of the change is not checked.
TEST(MouseGeneration, ChangesOnlyWhenThePointerLooksOrSitsDifferently) {
  MouseDriver m;
  m.reset();
  struct Step {
    const char* what;
    void (*act)(MouseDriver&);
    bool changes;
  };
  // Order matters: the two hides bring the counter to -2, so the last show reaches just -1 and
  // nothing becomes visible.
  const Step steps[] = {
      {"show", [](MouseDriver& d) { d.show(); }, true},
      {"second show", [](MouseDriver& d) { d.show(); }, false},
      {"move", [](MouseDriver& d) { d.hostMoveTo(1, 2); }, true},
      {"move to the same place", [](MouseDriver& d) { d.hostMoveTo(1, 2); }, false},
      {"set position", [](MouseDriver& d) { d.setPosition(5, 6); }, true},
      {"shape", [](MouseDriver& d) { d.setGraphicsPointer(defaultArrowPointer()); }, true},
      {"button", [](MouseDriver& d) { d.hostButton(kMouseLeft, true); }, false},
      {"hide", [](MouseDriver& d) { d.hide(); }, true},
      {"hide while hidden", [](MouseDriver& d) { d.hide(); }, false},
      {"show while still hidden", [](MouseDriver& d) { d.show(); }, false},
  };
  for (const Step& s : steps) {
    const std::uint64_t before = m.generation();
    s.act(m);
    EXPECT_EQ(m.generation() != before, s.changes) << s.what;
  }
}

// A pointer shape holds 16 AND words followed by 16 XOR words, one word per row. AND 0 with XOR 0
// gives black, and AND 0 with XOR 1 gives white.
TEST(DefaultArrow, IsAWhiteArrowWithABlackBorderOverTheBackground) {
  const PointerShape& arrow = defaultArrowPointer();
  EXPECT_EQ(arrow.hotX, 0);
  EXPECT_EQ(arrow.hotY, 0);
  // The leftmost pixel is the highest bit: column 0 is shifted down by 15, column 15 by 0.
  auto bit = [](std::uint16_t word, int col) { return (word >> (15 - col)) & 1; };
  // Positions outside the 16 by 16 image count as background, so the neighbour check below can
  // step over the edge without reading past the masks, and a white pixel on the edge fails.
  auto inArrow = [&](int row, int col) {
    return row >= 0 && row < 16 && col >= 0 && col < 16 && !bit(arrow.masks[row], col);
  };
  EXPECT_TRUE(inArrow(0, 0));  // the hot spot is the tip
  int white = 0, black = 0;
  for (int row = 0; row < 16; ++row) {
    for (int col = 0; col < 16; ++col) {
      const bool cursor = bit(arrow.masks[16 + row], col);
      // Outside the arrow the background is untouched (AND 1, XOR 0).
      if (!inArrow(row, col)) {
        EXPECT_FALSE(cursor) << row << "," << col;
        continue;
      }
      if (!cursor) {
        ++black;
        continue;
      }
      ++white;
      // Just the four direct neighbours are required to belong to the arrow; diagonal contact with
      // the background is allowed.
      const int sides[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
      for (const auto& d : sides) {
        EXPECT_TRUE(inArrow(row + d[0], col + d[1]))
            << "white at " << row << "," << col << " touches the background";
      }
    }
  }
  // Loose lower bounds, which keep an empty or single-coloured shape from passing the loops above.
  EXPECT_GT(white, 20);
  EXPECT_GT(black, 20);
}

}  // namespace
}  // namespace host
