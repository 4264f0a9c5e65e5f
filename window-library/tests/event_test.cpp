/*
 * Tests the input path from the simulated keyboard, mouse and clock to the library's event queue.
 * Some tests fill the queue directly through queueKey, queueMouseEvent or put. The others call
 * setVideoMode, which installs the timer and mouse hooks, and then drive the host: ticks move keys
 * out of the BIOS buffer, and pumping delivers mouse button changes. The results are read back
 * from the shared queue in arrival order. The last tests cover the pointer's show count and shape,
 * flushing, and the tables that relate Alt keys to characters.
 */
#include "window-library/event.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "host/core/host.h"
#include "window-library/screen.h"
#include "window-library/tests/library_fixture.h"

namespace winlib {

// The record's bytes as other code reads and writes them.
static_assert(offsetof(EventRecord, what) == 0);
// A four-byte time at offset 2 directly follows the two-byte kind, so the record has no padding
// there. Natural alignment would push it to offset 4 and shift the fields after it.
static_assert(offsetof(EventRecord, time) == 2);
static_assert(offsetof(EventRecord, code) == 6);
static_assert(offsetof(EventRecord, info) == 8);
static_assert(offsetof(EventRecord, zero) == 12);
static_assert(offsetof(EventRecord, x) == 14);
static_assert(offsetof(EventRecord, y) == 16);

namespace {

// Each test installs the input hooks itself, with the setVideoMode it needs.
class InputTest : public LibraryDriversTest {
 protected:
  // Removes the oldest event. With none waiting it still returns one, of kind kEventNone, which
  // carries the current mouse state.
  Event take() {
    Event e;
    queue.get(e);
    return e;
  }
  Event takeOfKind(std::uint16_t kind) {
    Event e;
    queue.getOfKind(e, kind);
    return e;
  }
  // Goes straight to the queue without the mouse driver, so it works with no video mode set. The
  // condition becomes the event's code.
  void putMouse(std::uint16_t condition) { queueMouseEvent(MouseRecord{condition, 0, 0, 0}); }
};

TEST_F(InputTest, QueueKeepsArrivalOrderAndDropsTheThirtyThird) {
  // The codes 1 to 33 identify the events. Reading back 1 to 32 shows that a full queue refuses
  // the newest event and does not overwrite the oldest.
  for (std::uint16_t k = 1; k <= 33; ++k) queueKey(k, 0);
  EXPECT_EQ(queue.waiting(), 32);
  for (std::uint16_t k = 1; k <= 32; ++k) {
    const Event e = take();
    ASSERT_EQ(e.what, kEventKey);
    EXPECT_EQ(e.code, k);
  }
  EXPECT_EQ(take().what, kEventNone);
  EXPECT_EQ(queue.waiting(), 0);
}

TEST_F(InputTest, GetOfKindTakesItsEventAndLeavesTheOthersInOrder) {
  queueKey(0x1e61, 0);
  putMouse(2);
  queueKey(0x3062, 0);

  // The press sits between two keys, so taking it leaves a gap in the middle that the two later
  // reads must not notice.
  const Event press = takeOfKind(kEventMouse);
  EXPECT_EQ(press.what, kEventMouse);
  EXPECT_EQ(press.code, 2);
  EXPECT_EQ(takeOfKind(kEventCommand).what, kEventNone);  // none of that kind waits
  EXPECT_EQ(queue.waiting(), 2);

  EXPECT_EQ(take().code, 0x1e61);
  EXPECT_EQ(take().code, 0x3062);
}

// A later event must never overtake older ones by filling the hole a removal from the middle
// left, also when the ring has wrapped around.
TEST_F(InputTest, EventAfterARemovalFromTheMiddleGoesLast) {
  // In a ring of 32 places, a start of 13 puts the events in places 13 to 31 and then 0 to 12. A
  // start of 31 wraps after the first event.
  for (int start : {0, 13, 31}) {
    SCOPED_TRACE(start);
    queue.flush();
    for (int i = 0; i < start; ++i) queueKey(0, 0);  // move the ring's start
    for (int i = 0; i < start; ++i) take();

    for (std::uint16_t k = 0; k < 32; ++k) {
      if (k == 16)
        putMouse(2);
      else
        queueKey(k, 0);
    }
    ASSERT_EQ(takeOfKind(kEventMouse).code, 2);
    // The queue was full before the removal, so this key fits only if the removal really freed a
    // place. The count returns to 32.
    queueKey(100, 0);
    ASSERT_EQ(queue.waiting(), 32);

    std::vector<std::uint16_t> order;
    while (queue.waiting() > 0) order.push_back(take().code);
    std::vector<std::uint16_t> expected;
    for (std::uint16_t k = 0; k < 32; ++k)
      if (k != 16) expected.push_back(k);
    expected.push_back(100);
    EXPECT_EQ(order, expected);
  }
}

TEST_F(InputTest, PutStampsTheClock) {
  h.waitTicks(7);
  Event e;
  e.what = kEventCommand;
  e.code = 1003;
  // A stale time that put must overwrite, while the code and the pointer have to come through
  // unchanged.
  e.time = 12345;
  int target = 0;
  e.infoPointer = &target;
  queue.put(e);
  const Event out = take();
  EXPECT_EQ(out.time, h.clock().biosTicks());
  EXPECT_EQ(out.code, 1003);
  EXPECT_EQ(out.infoPointer, &target);
}

TEST_F(InputTest, TimerHookMovesOneKeyATickWithTheShiftFlagsOfThatTick) {
  setVideoMode(18, 0);
  const std::uint16_t keys[] = {0x1e61, 0x3062, 0x2e63, 0x2064, 0x1265};
  const std::uint8_t flags[] = {0, host::kShiftLeft, host::kShiftCtrl, host::kShiftAlt, 0};
  // All five keys are in the BIOS buffer before the first tick, so the counts below show that a
  // tick moves one key and not the whole buffer.
  for (std::uint16_t k : keys) ASSERT_TRUE(h.keyboard().storeKey(k));

  for (int t = 0; t < 5; ++t) {
    h.keyboard().setShiftFlags(flags[t]);
    h.waitTicks(1);
    EXPECT_EQ(queue.waiting(), t + 1) << "after tick " << t + 1;
  }
  // Ticks with an empty keyboard buffer add no events.
  h.waitTicks(3);
  EXPECT_EQ(queue.waiting(), 5);

  std::uint32_t lastTime = 0;
  for (int t = 0; t < 5; ++t) {
    const Event e = take();
    EXPECT_EQ(e.what, kEventKey);
    EXPECT_EQ(e.code, keys[t]);
    EXPECT_EQ(e.info, flags[t]);
    // The keys left on consecutive ticks, so their times differ by exactly one. The first has no
    // predecessor to compare with.
    if (t > 0) {
      EXPECT_EQ(e.time, lastTime + 1);
    }
    lastTime = e.time;
  }
}

TEST_F(InputTest, TimerHookLeavesTheKeyboardAloneDuringABiosCall) {
  setVideoMode(18, 0);
  ASSERT_TRUE(h.keyboard().storeKey(0x1e61));
  // A tick falls due while the foreground is inside a BIOS keyboard call; the call's own
  // pump runs the hook, which must not read the key under it.
  h.virtualClock()->advanceMicros(60000);
  // 60,000 microseconds is longer than a BIOS tick of about 54,925, so a tick is due when this
  // call pumps.
  EXPECT_TRUE(biosKeyWaiting());
  EXPECT_EQ(queue.waiting(), 0);
  EXPECT_EQ(h.keyboard().bufferedKeys(), 1);

  // The key was only postponed: the next tick outside a BIOS call moves it to the queue.
  h.waitTicks(1);
  EXPECT_EQ(queue.waiting(), 1);
  EXPECT_EQ(h.keyboard().bufferedKeys(), 0);
}

TEST_F(InputTest, HooksChainToThePreviousTimerHookAndPutItBack) {
  int previousRuns = 0;
  // Must be set before setVideoMode, so that the library's hook finds it as the previous one and
  // chains to it.
  h.setTimerHook([&] { ++previousRuns; });
  setVideoMode(18, 0);
  ASSERT_TRUE(queue.hooksInstalled());
  h.waitTicks(3);
  EXPECT_EQ(previousRuns, 3);

  removeInputHooks();
  EXPECT_FALSE(queue.hooksInstalled());
  EXPECT_EQ(mouse.buttonCount(), 0);
  ASSERT_TRUE(h.keyboard().storeKey(0x1e61));
  h.waitTicks(2);
  // Three runs through the chain plus two after the removal.
  EXPECT_EQ(previousRuns, 5);
  EXPECT_EQ(queue.waiting(), 0);  // no longer polled
}

TEST_F(InputTest, MouseCallbackQueuesPressesAndReleasesButNotMovement) {
  setVideoMode(18, 0);
  ASSERT_GT(mouse.buttonCount(), 0);
  h.mouse().hostMoveTo(100, 50);
  h.mouse().hostButton(host::kMouseLeft, true);
  h.mouse().hostMoveTo(120, 60);
  h.mouse().hostButton(host::kMouseLeft, false);
  h.mouse().hostButton(host::kMouseRight, true);
  h.mouse().hostMoveTo(130, 70);
  h.pump();

  struct Expected {
    std::uint16_t condition;
    std::int16_t x, y;
  };
  // Conditions 2, 4 and 8 are left press, left release and right press. The right press reports
  // 120, 60 because the pointer moved on only afterwards.
  for (const Expected& want : {Expected{2, 100, 50}, Expected{4, 120, 60}, Expected{8, 120, 60}}) {
    const Event e = take();
    EXPECT_EQ(e.what, kEventMouse);
    EXPECT_EQ(e.code, want.condition);
    EXPECT_EQ(e.info, 0u);
    EXPECT_EQ(e.x, want.x);
    EXPECT_EQ(e.y, want.y);
  }
  // With nothing waiting, the empty event tells the buttons and where the pointer is.
  const Event idle = take();
  EXPECT_EQ(idle.what, kEventNone);
  EXPECT_EQ(idle.info, host::kMouseRight);
  EXPECT_EQ(idle.x, 130);
  EXPECT_EQ(idle.y, 70);
}

TEST_F(InputTest, WithoutTheMouseNothingIsQueuedAndTheEmptyEventReportsNothing) {
  gNoMouse = 1;
  setVideoMode(18, 0);
  // The setting matters while the video mode is being set. It is global, so it is cleared before
  // any check and does not reach other tests.
  gNoMouse = 0;
  EXPECT_EQ(mouse.buttonCount(), 0);
  h.mouse().hostMoveTo(100, 50);
  h.mouse().hostButton(host::kMouseLeft, true);
  h.pump();
  showMouse();
  EXPECT_FALSE(h.mouse().pointerVisible());
  const Event idle = take();
  EXPECT_EQ(idle.what, kEventNone);
  EXPECT_EQ(idle.info, 0u);
  EXPECT_EQ(idle.x, 0);
  EXPECT_EQ(idle.y, 0);
  EXPECT_EQ(mouseButtons(), 0);
}

TEST_F(InputTest, ShowCountDecidesWhenThePointerIsShown) {
  setVideoMode(18, 0);
  struct Step {
    bool show;
    int count;
    bool visible;
  };
  // The pointer is visible only while the count is above zero. Two shows need two hides, and after
  // the count has dropped to -1 a single show brings it only to 0, still hidden.
  const Step steps[] = {
      {true, 1, true},    {true, 2, true},  {false, 1, true}, {false, 0, false},
      {false, -1, false}, {true, 0, false}, {true, 1, true},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    h.vga().out16(0x3CE, 0x0001);  // register 1 := 0
    if (steps[i].show) {
      showMouse();
    } else {
      hideMouse();
      // The register was zeroed at the start of the step, so 0x0F comes from hideMouse, even when
      // the pointer stays visible.
      EXPECT_EQ(h.vga().graphicsRegister(1), 0x0F);
    }
    EXPECT_EQ(mouse.showCount(), steps[i].count);
    EXPECT_EQ(h.mouse().pointerVisible(), steps[i].visible);
  }
}

TEST_F(InputTest, PointerShapeIsRememberedAndSetAgainAfterAFontChange) {
  setVideoMode(18, 0);
  static const std::array<std::uint16_t, 32> cross{0x7FFE};
  static const std::array<std::uint16_t, 32> hand{0x3FFC};
  // The last argument makes the cross the default shape. The hand, set with false, becomes current
  // without replacing that default.
  setPointerShape(7, 7, cross.data(), true);
  setPointerShape(2, 1, hand.data(), false);
  EXPECT_EQ(h.mouse().pointerShape().hotX, 2);
  EXPECT_EQ(h.mouse().pointerShape().masks[0], 0x3FFC);

  restoreDefaultPointer();
  EXPECT_EQ(h.mouse().pointerShape().hotX, 7);
  EXPECT_EQ(h.mouse().pointerShape().masks[0], 0x7FFE);

  setPointerShape(2, 1, hand.data(), false);
  h.mouse().reset();  // anything that disturbs the driver's shape
  // Changing the font height sets the current shape again, the hand with hot spot 2, 1, and not
  // the default cross with 7, 7.
  setFontHeight(14);
  EXPECT_EQ(h.mouse().pointerShape().hotX, 2);
  EXPECT_EQ(h.mouse().pointerShape().hotY, 1);
}

TEST_F(InputTest, FlushEmptiesTheQueueAndTheBiosBuffer) {
  queueKey(1, 0);
  putMouse(2);
  ASSERT_TRUE(h.keyboard().storeKey(0x1e61));
  ASSERT_TRUE(h.keyboard().storeKey(0x3062));
  queue.flush();
  EXPECT_EQ(queue.waiting(), 0);
  EXPECT_EQ(h.keyboard().bufferedKeys(), 0);
  EXPECT_EQ(take().what, kEventNone);
}

TEST(AltKeys, LettersAndDigits) {
  struct Case {
    std::uint16_t keyCode;
    char letter;
  };
  // The high byte selects the key and the low byte must be zero, so 0x2D00 gives X but 0x2D78
  // gives 0. Codes just outside each row, such as 0x1A00 after P at 0x1900, also give 0.
  const Case cases[] = {
      {0x2D00, 'X'}, {0x7800, '1'}, {0x1000, 'Q'}, {0x1900, 'P'}, {0x1A00, 0},   {0x1D00, 0},
      {0x1E00, 'A'}, {0x2600, 'L'}, {0x2700, 0},   {0x2B00, 0},   {0x2C00, 'Z'}, {0x3200, 'M'},
      {0x3300, 0},   {0x0F00, 0},   {0x8100, '0'}, {0x8200, '-'}, {0x8300, '='}, {0x8400, 0},
      {0x7700, 0},   {0x2D78, 0},   {0x0000, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(altKeyLetter(c.keyCode), c.letter) << std::hex << c.keyCode;

  struct Back {
    char character;
    std::uint16_t keyCode;
  };
  const Back backs[] = {{'x', 0x2D00}, {'X', 0x2D00}, {'1', 0x7800}, {'0', 0x8100},
                        {'=', 0x8300}, {'m', 0x3200}, {'!', 0},      {0, 0}};
  for (const Back& b : backs) EXPECT_EQ(altKeyCode(b.character), b.keyCode) << b.character;

  // Codes carry no case, so a lower-case letter comes back as its capital.
  for (char c = 'a'; c <= 'z'; ++c) EXPECT_EQ(altKeyLetter(altKeyCode(c)), c - 'a' + 'A') << c;
}

}  // namespace

}  // namespace winlib
