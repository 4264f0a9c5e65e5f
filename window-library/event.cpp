#include "window-library/event.h"

#include <algorithm>
#include <string_view>

#include "host/core/host.h"
#include "host/kit/kit.h"

namespace winlib {

EventQueue* gEventQueue = nullptr;
MouseDriver* gMouseDriver = nullptr;

namespace {

host::Host& pc() { return host::Host::current(); }

// The tick count as the record's stamp. Read straight from the clock: the host's polling read
// would pump and could wait, which must not happen inside the queue's critical sections.
std::uint32_t clockStamp() { return pc().clock().biosTicks(); }

// Producers and the consumer must not interleave inside put, get and getOfKind: with
// "interrupts" off the host runs neither the timer hook nor the mouse callback.
class InterruptsOff {
 public:
  InterruptsOff() { pc().disableInterrupts(); }
  ~InterruptsOff() { pc().enableInterrupts(); }
  InterruptsOff(const InterruptsOff&) = delete;
  InterruptsOff& operator=(const InterruptsOff&) = delete;
};

bool mouseInUse() { return gMouseDriver != nullptr && gMouseDriver->buttonCount() != 0; }

// Function 3, or nothing pressed at (0, 0) without a mouse in use.
host::MouseStatus driverStatus() {
  if (!mouseInUse()) return {};
  return pc().mouseStatus();
}

// Counts a BIOS keyboard call in progress, also when the call ends the program.
class KeyboardCall {
 public:
  explicit KeyboardCall(int* nesting) : nesting_(nesting) {
    if (nesting_ != nullptr) ++*nesting_;
  }
  ~KeyboardCall() {
    if (nesting_ != nullptr) --*nesting_;
  }
  KeyboardCall(const KeyboardCall&) = delete;
  KeyboardCall& operator=(const KeyboardCall&) = delete;

 private:
  int* nesting_;
};

using namespace std::string_view_literals;
constexpr std::string_view kLetterRows =
    "QWERTYUIOP\0\0\0\0ASDFGHJKL\0\0\0\0\0ZXCVBNM"sv;  // scan codes 10h..32h
constexpr std::uint8_t kFirstLetterScan = 0x10;
constexpr std::string_view kDigitRow = "1234567890-=";  // scan codes 78h..83h
constexpr std::uint8_t kFirstDigitScan = 0x78;
static_assert(kLetterRows.size() == 0x32 - 0x10 + 1);

// Presses completed by the release of the same button: left, middle, right.
constexpr std::uint16_t kPressRelease[][2] = {{2, 4}, {32, 64}, {8, 16}};

}  // namespace

// ---- EventQueue -------------------------------------------------------------------------

EventQueue::EventQueue() : previous_(gEventQueue) { gEventQueue = this; }

EventQueue::~EventQueue() {
  removeHooks();
  if (gEventQueue == this) gEventQueue = previous_;
}

void EventQueue::put(const Event& event) {
  if (event.what == kEventNone) return;
  InterruptsOff off;
  if (count_ >= kCapacity) return;
  Event& slot = slots_[(head_ + count_) % kCapacity];
  slot = event;
  slot.time = clockStamp();
  ++count_;
}

void EventQueue::takeAt(int index, Event& event) {
  event = slots_[(head_ + index) % kCapacity];
  if (index == 0) {
    slots_[head_] = Event{};
    head_ = (head_ + 1) % kCapacity;
  } else {
    // Close the gap so the ring stays in arrival order.
    for (int i = index; i + 1 < count_; ++i)
      slots_[(head_ + i) % kCapacity] = slots_[(head_ + i + 1) % kCapacity];
    slots_[(head_ + count_ - 1) % kCapacity] = Event{};
  }
  --count_;
}

void EventQueue::get(Event& event) {
  {
    InterruptsOff off;
    if (count_ > 0) {
      takeAt(0, event);
      return;
    }
  }
  emptyEvent(event);
}

void EventQueue::getOfKind(Event& event, std::uint16_t kind) {
  {
    InterruptsOff off;
    for (int i = 0; i < count_; ++i) {
      if (slots_[(head_ + i) % kCapacity].what == kind) {
        takeAt(i, event);
        return;
      }
    }
  }
  emptyEvent(event);
}

// Outside the critical section: these are the host's polling reads, which pump (running the
// hooks) and idle a little on repeated empty polls, so an idle event loop does not spin.
void EventQueue::emptyEvent(Event& event) {
  event = Event{};
  event.time = pc().biosTicks();
  const host::MouseStatus st = driverStatus();
  event.info = st.buttons;
  event.x = static_cast<std::int16_t>(st.x);
  event.y = static_cast<std::int16_t>(st.y);
}

void EventQueue::flush() {
  {
    InterruptsOff off;
    slots_.fill(Event{});
    head_ = 0;
    count_ = 0;
  }
  while (biosKeyWaiting()) biosReadKey();
}

// Timer tick: at most one key a tick, never while a BIOS keyboard call is in progress.
void EventQueue::timerTick() {
  if (savedTimerHook_) savedTimerHook_();
  if (keyboardNesting_ != 0 || timerBusy_) return;
  timerBusy_ = true;
  if (biosKeyWaiting()) {
    const std::uint16_t key = biosReadKey();
    queueKey(key, biosShiftFlags());
  }
  timerBusy_ = false;
}

void EventQueue::mouseCallback(const host::MouseCallbackArgs& args) {
  const MouseRecord record{args.condition, static_cast<std::uint16_t>(args.buttons & 7),
                           static_cast<std::int16_t>(args.x), static_cast<std::int16_t>(args.y)};
  if (!mouseBusy_) {
    mouseBusy_ = true;
    mouseRecord_ = record;
    queueMouseEvent(record);
    mouseBusy_ = false;
  } else if (!nestedMouseBusy_) {
    // The host never re-enters the callback; a driver that did would only be allowed to
    // finish a click whose press is being queued.
    nestedMouseBusy_ = true;
    for (const auto& pair : kPressRelease) {
      if ((mouseRecord_.condition & pair[0]) && (record.condition & pair[1])) {
        queueMouseEvent(record);
        break;
      }
    }
    nestedMouseBusy_ = false;
  }
}

void mouseInterrupt(const host::MouseCallbackArgs& args) {
  if (gEventQueue != nullptr) gEventQueue->mouseCallback(args);
}

void queueKey(std::uint16_t keyCode, std::uint16_t shiftFlags) {
  if (gEventQueue == nullptr) return;
  Event event;
  event.what = kEventKey;
  event.code = keyCode;
  event.info = shiftFlags;
  gEventQueue->put(event);
}

void queueMouseEvent(const MouseRecord& record) {
  if (gEventQueue == nullptr) return;
  Event event;
  event.what = kEventMouse;
  event.code = record.condition;
  event.info = 0;
  event.x = record.x;
  event.y = record.y;
  gEventQueue->put(event);
}

void EventQueue::installHooks() {
  if (installed_) return;
  flush();
  installed_ = true;
  savedTimerHook_ = pc().setTimerHook([this] { timerTick(); });
  // Interrupt 16h needs no vector here: the library's keyboard calls go through the wrapper.
  if (gMouseDriver != nullptr) gMouseDriver->setup();
}

void EventQueue::removeHooks() {
  if (!installed_) return;
  if (gMouseDriver != nullptr) gMouseDriver->reset();
  pc().setTimerHook(std::move(savedTimerHook_));
  savedTimerHook_ = nullptr;
  installed_ = false;
}

void installInputHooks() {
  if (gEventQueue != nullptr) gEventQueue->installHooks();
}

void removeInputHooks() {
  if (gEventQueue != nullptr) gEventQueue->removeHooks();
}

bool biosKeyWaiting() {
  KeyboardCall call(gEventQueue != nullptr ? &gEventQueue->keyboardNesting_ : nullptr);
  return pc().keyWaiting();
}

std::uint16_t biosReadKey() {
  KeyboardCall call(gEventQueue != nullptr ? &gEventQueue->keyboardNesting_ : nullptr);
  return pc().readKey();
}

std::uint8_t biosShiftFlags() {
  KeyboardCall call(gEventQueue != nullptr ? &gEventQueue->keyboardNesting_ : nullptr);
  return pc().shiftFlags();
}

// ---- MouseDriver ------------------------------------------------------------------------

MouseDriver::MouseDriver() : previous_(gMouseDriver) {
  gMouseDriver = this;
  driver_ = host::kit().initMouse();
  const host::PointerShape& arrow = host::defaultArrowPointer();
  default_ = Shape{arrow.hotX, arrow.hotY, arrow.masks.data()};
  current_ = default_;
}

MouseDriver::~MouseDriver() {
  hide();
  pc().vga().enableSetResetOnAllPlanes();
  if (gMouseDriver == this) gMouseDriver = previous_;
}

void MouseDriver::setup() {
  if (buttons_ != 0 || !driver_) return;
  const int buttons = pc().mouse().reset();
  if (buttons == 0) return;
  buttons_ = buttons;
  pc().mouse().setEventHandler(0x7E,
                               [](const host::MouseCallbackArgs& args) { mouseInterrupt(args); });
}

void MouseDriver::reset() {
  if (driver_) pc().mouse().reset();
  buttons_ = 0;
}

void MouseDriver::show() {
  if (shows_ == 0 && buttons_ != 0) pc().mouse().show();
  ++shows_;
}

void MouseDriver::hide() {
  --shows_;
  if (shows_ == 0 && buttons_ != 0) pc().mouse().hide();
}

void MouseDriver::setShape(const Shape& shape, bool remember) {
  current_ = shape;
  if (remember) default_ = shape;
  if (buttons_ == 0) return;
  host::PointerShape driverShape;
  driverShape.hotX = shape.hotX;
  driverShape.hotY = shape.hotY;
  if (shape.masks != nullptr)
    std::copy(shape.masks, shape.masks + driverShape.masks.size(), driverShape.masks.begin());
  pc().mouse().setGraphicsPointer(driverShape);
}

void showMouse() {
  if (gMouseDriver != nullptr) gMouseDriver->show();
}

void hideMouse() {
  if (gMouseDriver != nullptr) gMouseDriver->hide();
  pc().vga().enableSetResetOnAllPlanes();
}

std::uint16_t mouseButtons() { return driverStatus().buttons; }

Point mousePosition() {
  const host::MouseStatus st = driverStatus();
  return Point{static_cast<std::int16_t>(st.x), static_cast<std::int16_t>(st.y)};
}

void setPointerShape(int hotX, int hotY, const std::uint16_t* masks, bool remember) {
  if (gMouseDriver != nullptr)
    gMouseDriver->setShape(MouseDriver::Shape{hotX, hotY, masks}, remember);
}

void restoreDefaultPointer() {
  if (gMouseDriver != nullptr) gMouseDriver->setShape(gMouseDriver->defaultShape(), false);
}

void setPointerPosition(int x, int y) {
  if (mouseInUse()) pc().mouse().setPosition(x, y);
}

void hideMouseIn(int x1, int y1, int x2, int y2) {
  if (mouseInUse()) pc().mouse().conditionalHide(x1, y1, x2, y2);
}

void showMouseNow() {
  if (mouseInUse()) pc().mouse().show();
}

// ---- Alt keys -----------------------------------------------------------------------------

char altKeyLetter(std::uint16_t keyCode) {
  if ((keyCode & 0xFF) != 0) return 0;
  const int scan = keyCode >> 8;
  if (scan >= kFirstLetterScan && scan < kFirstLetterScan + int(kLetterRows.size()))
    return kLetterRows[scan - kFirstLetterScan];
  if (scan >= kFirstDigitScan && scan < kFirstDigitScan + int(kDigitRow.size()))
    return kDigitRow[scan - kFirstDigitScan];
  return 0;
}

std::uint16_t altKeyCode(char character) {
  if (character == 0) return 0;
  const char c = (character >= 'a' && character <= 'z') ? char(character - 'a' + 'A') : character;
  if (const auto at = kLetterRows.find(c); at != std::string_view::npos)
    return static_cast<std::uint16_t>((kFirstLetterScan + at) << 8);
  if (const auto at = kDigitRow.find(c); at != std::string_view::npos)
    return static_cast<std::uint16_t>((kFirstDigitScan + at) << 8);
  return 0;
}

}  // namespace winlib
