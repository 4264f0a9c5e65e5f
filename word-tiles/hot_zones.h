// crossmere's mouse: the mouse driver (the host's, interrupt 33h) polled for the pointer and
// its buttons, and hot zones, lists of screen rectangles tested against the last polled
// position. A stack of saved lists lets a modal box make its own list current and give the
// previous one back.
//
// Without a mouse (not wanted: "/NOMOUSE", or no driver at start-up) every routine reports
// no pointer, no button and no zone, and nothing waits: the game is played by keyboard.
//
// Bounds: a list is current together with its capacity, so adding a zone to a full list is
// refused; the stack holds at most kZoneStackDepth saved lists and refuses a push beyond
// them; dropping zones never goes below none. Zone indexes outside the list are no zone.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace crossmere {

// Corners both included; kind 0 for every zone the game makes; extra set to 0 when a zone
// of kind 1 is added.
struct HotZone {
  std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::int16_t kind = 0;
  std::int16_t extra = 0;
};

inline constexpr int kDefaultZones = 256;
inline constexpr int kZoneStackDepth = 100;

// Whether the mouse is used: wanted is set at start and cleared by "/NOMOUSE" or, at start-up,
// by a driver reset that finds no mouse; present is set by detectMouse when it finds one.
// Polling and the zone tests need wanted; showing and hiding the pointer need both.
extern bool gMouseWanted;
extern bool gMousePresent;
// The last polled pointer position, in screen pixels.
extern std::int16_t gPointerX, gPointerY;

// Back to the start: mouse wanted, not present, the default list of 256 zones current with
// none in use, the stack empty. The program starts there; tests call it between runs.
void resetMouseAndZones();

// Resets the driver (function 0): 1 (and present) when it reports a mouse, else 0. The
// caller clears gMouseWanted on 0.
[[nodiscard]] int detectMouse();
void hidePointer();  // function 2, when the mouse is wanted and present
void showPointer();  // function 1, likewise
// Function 3: stores the position and returns the button bits (bit 0 left, 1 right, 2
// middle); 0 without calling the driver when the mouse is not wanted. It pumps the host and,
// polled again and again without a change, waits for the next tick or input.
int mouseState();
void setMousePosition(int x, int y);  // function 4, while the mouse is wanted

// 1 when the last polled position lies in zone `index` of the current list.
int pointInZone(int index);
// Polls; while the left button is down, the first zone of the current list holding the
// pointer (zones sharing an edge go to the lower index); else -1.
int zoneClicked();
// The first zone holding the last polled position, without polling; -1 for none.
int zoneUnderPointer();
// Waits while the pointer stays in zone `index` with any button down: 1 when the buttons are
// released inside, 0 when the pointer is (or gets) outside. The first test uses the position
// of the poll before the call.
int waitReleaseInZone(int index);

// Appends a zone to the current list; false (nothing added) when the list is full.
[[nodiscard]] bool addZone(int x1, int y1, int x2, int y2, int kind);
// Replaces the rectangle of zone `index` of the current list (kind and extra stay).
void setZone(int x1, int y1, int x2, int y2, int index);
// Takes n from the current list's count, down to none.
void dropZones(int n);
// Saves the current list on the stack and makes `list` current with its first `count` zones
// in use (count is kept within the list). False, with nothing changed, when the stack is
// full. The list is not owned and must outlive its time on the stack.
[[nodiscard]] bool pushZones(std::span<HotZone> list, int count);
// Makes the last saved list current again; nothing on an empty stack.
void popZones();
// The current list's zones in use.
std::span<const HotZone> currentZones();
int zoneStackDepth();

// A list made current for a scope: pushed on construction, popped on destruction when the
// push was taken.
class CurrentZones {
 public:
  CurrentZones(std::span<HotZone> list, int count) : pushed_(pushZones(list, count)) {}
  ~CurrentZones() {
    if (pushed_) popZones();
  }
  CurrentZones(const CurrentZones&) = delete;
  CurrentZones& operator=(const CurrentZones&) = delete;
  bool pushed() const { return pushed_; }

 private:
  bool pushed_;
};

// The pointer hidden for a scope, for drawing.
class PointerHidden {
 public:
  PointerHidden() { hidePointer(); }
  ~PointerHidden() { showPointer(); }
  PointerHidden(const PointerHidden&) = delete;
  PointerHidden& operator=(const PointerHidden&) = delete;
};

}  // namespace crossmere
