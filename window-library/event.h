// Events and the input they come from: the event record, the queue of 32 that the timer-tick
// hook (keyboard) and the mouse-driver callback fill at "interrupt level", the counted
// showing and hiding of the mouse pointer, and the Alt-key tables.
//
// Lifetime: the queue and the mouse driver talk to host::Host::current(), so they are made
// after the host, not as static objects. A program (or a test) makes them in this order,
// after the host and after the ScreenDriver (screen.h):
//     ScreenDriver screen;  MouseDriver mouse;  EventQueue queue;
// and lets them go in reverse order (the queue removes its hooks, the mouse driver hides the
// pointer once, the screen returns to the start-up mode). Each constructor makes its object
// the live one (gMouseDriver, gEventQueue) and its destructor puts back the one before.
// Without a live MouseDriver every pointer service does nothing, as without a driver.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "host/input/mouse.h"
#include "window-library/geometry.h"

namespace winlib {

enum EventKind : std::uint16_t {
  kEventNone = 0,
  kEventKey = 1,
  kEventCommand = 2,
  kEventMouse = 4,
  kEventBroadcast = 16,
};

// A 32-bit field held as two 16-bit halves, low half first (the bytes of a little-endian
// 32-bit value), so the record is 18 bytes without packing: no member is ever misaligned,
// and references to the fields stay valid.
class Word32 {
 public:
  constexpr Word32(std::uint32_t value = 0)
      : low_(static_cast<std::uint16_t>(value)), high_(static_cast<std::uint16_t>(value >> 16)) {}
  constexpr operator std::uint32_t() const { return low_ | (std::uint32_t{high_} << 16); }

 private:
  std::uint16_t low_, high_;
};

// The 18-byte event record, byte for byte: kind, tick stamp, code (key word, command number
// or mouse condition bits), info (shift flags for a key, 0 for a mouse event, the button
// state for the empty event), a word that is always 0, and the pointer position.
struct EventRecord {
  std::uint16_t what = kEventNone;
  Word32 time = 0;
  std::uint16_t code = 0;
  Word32 info = 0;
  std::uint16_t zero = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
};
static_assert(sizeof(EventRecord) == 18);

// A command or broadcast carries a pointer (the sending view, a menu bar, ...), which does not
// fit the 32-bit info field on this 64-bit machine. It travels beside the record in
// infoPointer; info stays the record's 32-bit field for keys, mice and the empty event.
struct Event : EventRecord {
  void* infoPointer = nullptr;
};

// What the mouse callback hands on: condition bits, buttons (1 left, 2 right, 4 middle), x, y.
struct MouseRecord {
  std::uint16_t condition = 0;
  std::uint16_t buttons = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
};

class EventQueue {
 public:
  static constexpr int kCapacity = 32;

  EventQueue();
  ~EventQueue();  // removes the input hooks if they are installed
  EventQueue(const EventQueue&) = delete;
  EventQueue& operator=(const EventQueue&) = delete;

  // Appends the event stamped with the clock; dropped when 32 are waiting (and an event of
  // kind 0 is dropped as there is nothing to deliver).
  void put(const Event& event);
  // The oldest waiting event, or the empty event (buttons and pointer position).
  void get(Event& event);
  // The oldest waiting event of exactly this kind (not 0); the others keep their order.
  void getOfKind(Event& event, std::uint16_t kind);
  // Empties the queue and discards every key waiting in the BIOS keyboard buffer.
  void flush();

  int waiting() const { return count_; }
  bool hooksInstalled() const { return installed_; }

 private:
  friend bool biosKeyWaiting();
  friend std::uint16_t biosReadKey();
  friend std::uint8_t biosShiftFlags();
  friend void mouseInterrupt(const host::MouseCallbackArgs& args);

  friend void installInputHooks();
  friend void removeInputHooks();

  void installHooks();
  void removeHooks();
  void takeAt(int index, Event& event);
  void emptyEvent(Event& event);
  void timerTick();
  void mouseCallback(const host::MouseCallbackArgs& args);

  // An ordered ring: the waiting events are slots_[(head_ + i) % 32] for i < count_, oldest
  // first, so a removal from the middle closes its gap and a new event always goes last.
  std::array<Event, kCapacity> slots_{};
  int head_ = 0;
  int count_ = 0;

  bool timerBusy_ = false;
  int keyboardNesting_ = 0;  // BIOS keyboard calls in progress (the wrapper counts them)
  bool mouseBusy_ = false;
  bool nestedMouseBusy_ = false;
  MouseRecord mouseRecord_;  // the record being queued, for the nested callback's pairing
  std::function<void()> savedTimerHook_;
  bool installed_ = false;
  EventQueue* previous_ = nullptr;
};

extern EventQueue* gEventQueue;

void queueKey(std::uint16_t keyCode, std::uint16_t shiftFlags);
void queueMouseEvent(const MouseRecord& record);

// Once; repeated calls do nothing while installed. Flushes the queue, hooks the timer tick
// and sets up the mouse (MouseDriver::setup).
void installInputHooks();
// Only while installed: resets the mouse driver and puts the previous timer hook back.
void removeInputHooks();

// The library's keyboard wrapper: every BIOS keyboard call of the library and of the program
// goes through these, so the timer hook never polls the BIOS while one is in progress.
bool biosKeyWaiting();          // function 1
std::uint16_t biosReadKey();    // function 0 (waits for a key)
std::uint8_t biosShiftFlags();  // function 2, low byte

class MouseDriver {
 public:
  // A pointer shape: hot spot and the 32 mask words (screen mask, then cursor mask); the
  // masks are not copied, they must outlive their use.
  struct Shape {
    int hotX = 0, hotY = 0;
    const std::uint16_t* masks = nullptr;
  };

  MouseDriver();   // asks the graphics kit to initialise the mouse
  ~MouseDriver();  // one hideMouse()
  MouseDriver(const MouseDriver&) = delete;
  MouseDriver& operator=(const MouseDriver&) = delete;

  // Nothing when a mouse is already in use: resets the driver and, when it reports buttons,
  // installs the event callback for presses and releases (mask 0x7E).
  void setup();
  // Driver reset: the callback goes and the mouse is no longer in use.
  void reset();

  bool driverPresent() const { return driver_; }
  int buttonCount() const { return buttons_; }  // 0: no mouse in use
  std::int16_t showCount() const { return shows_; }
  const Shape& currentShape() const { return current_; }
  const Shape& defaultShape() const { return default_; }

 private:
  friend void showMouse();
  friend void hideMouse();
  friend void setPointerShape(int hotX, int hotY, const std::uint16_t* masks, bool remember);
  friend void restoreDefaultPointer();

  void show();
  void hide();
  void setShape(const Shape& shape, bool remember);

  bool driver_ = false;
  int buttons_ = 0;
  std::int16_t shows_ = 0;
  Shape default_, current_;
  MouseDriver* previous_ = nullptr;
};

extern MouseDriver* gMouseDriver;

// Counted: the pointer is visible while the count is above 0.
void showMouse();
// Also writes 0x0F to graphics-controller register 1 (enable set/reset), which the drawing
// relies on, whether or not a mouse is in use.
void hideMouse();
std::uint16_t mouseButtons();  // 1 left, 2 right, 4 middle
Point mousePosition();
// The shape becomes the current one and, with remember, also the default.
void setPointerShape(int hotX, int hotY, const std::uint16_t* masks, bool remember);
void restoreDefaultPointer();
void setPointerPosition(int x, int y);
void hideMouseIn(int x1, int y1, int x2, int y2);  // hidden inside until the next show
void showMouseNow();                               // uncounted show

// Alt+letter and Alt+digit key codes and their characters; 0 where there is none.
char altKeyLetter(std::uint16_t keyCode);
std::uint16_t altKeyCode(char character);

}  // namespace winlib
