/*
 * Tracks the mouse pointer and finds which rectangle of the current zone list holds it. mouseState
 * is the one place that refreshes gPointerX and gPointerY; the zone tests work on that last
 * reading. Zone indexes refer to the current list, which pushZones swaps for another and popZones
 * brings back. With gMouseWanted false, the queries report no button and no zone.
 */
#include "word-tiles/hot_zones.h"

#include <algorithm>

#include "host/core/host.h"

namespace crossmere {

bool gMouseWanted = true;
bool gMousePresent = false;
std::int16_t gPointerX = 0, gPointerY = 0;

namespace {

// A view of storage owned elsewhere, which must outlive its time as current or stacked list. The
// span's size is the capacity; the first count entries are in use.
struct ZoneList {
  std::span<HotZone> zones;
  int count = 0;
};

std::array<HotZone, kDefaultZones> gDefaultList{};
ZoneList gCurrent{gDefaultList, 0};
std::array<ZoneList, kZoneStackDepth> gStack{};
int gDepth = 0;

host::MouseDriver& driver() { return host::Host::current().mouse(); }
bool pointerInUse() { return gMouseWanted && gMousePresent; }
bool validZone(int index) { return index >= 0 && index < gCurrent.count; }

// The lowest index wins where zones touch: board cells 0 and 1 share x = 272, and a pointer there
// is in cell 0.
int firstZoneHoldingPointer() {
  for (int i = 0; i < gCurrent.count; ++i)
    if (pointInZone(i)) return i;
  return -1;
}

}  // namespace

void resetMouseAndZones() {
  gMouseWanted = true;
  gMousePresent = false;
  gPointerX = gPointerY = 0;
  gDefaultList = {};
  gCurrent = ZoneList{gDefaultList, 0};
  gStack = {};
  gDepth = 0;
}

int detectMouse() {
  gMousePresent = driver().reset() != 0;
  return gMousePresent ? 1 : 0;
}

void hidePointer() {
  if (pointerInUse()) driver().hide();
}

void showPointer() {
  if (pointerInUse()) driver().show();
}

int mouseState() {
  if (!gMouseWanted) return 0;
  const host::MouseStatus s = host::Host::current().mouseStatus();
  gPointerX = static_cast<std::int16_t>(s.x);
  gPointerY = static_cast<std::int16_t>(s.y);
  return s.buttons;
}

void setMousePosition(int x, int y) {
  if (gMouseWanted) driver().setPosition(x, y);
}

int pointInZone(int index) {
  if (!gMouseWanted || !validZone(index)) return 0;
  const HotZone& z = gCurrent.zones[static_cast<std::size_t>(index)];
  return gPointerX >= z.x1 && gPointerX <= z.x2 && gPointerY >= z.y1 && gPointerY <= z.y2;
}

int zoneClicked() {
  if (!gMouseWanted) return -1;
  // Reads the mouse first, so the search below uses the position of this click.
  if ((mouseState() & host::kMouseLeft) == 0) return -1;
  return firstZoneHoldingPointer();
}

int zoneUnderPointer() {
  if (!gMouseWanted) return -1;
  return firstZoneHoldingPointer();
}

// Gives 1 once all buttons are up, 0 as soon as the pointer is found outside the zone, or at once
// for an invalid index.
int waitReleaseInZone(int index) {
  if (!gMouseWanted) return 0;
  for (;;) {
    if (!pointInZone(index)) return 0;
    if (mouseState() == 0) return 1;
  }
}

bool addZone(int x1, int y1, int x2, int y2, int kind) {
  if (gCurrent.count >= static_cast<int>(gCurrent.zones.size())) return false;
  HotZone& z = gCurrent.zones[static_cast<std::size_t>(gCurrent.count)];
  z.x1 = static_cast<std::int16_t>(x1);
  z.y1 = static_cast<std::int16_t>(y1);
  z.x2 = static_cast<std::int16_t>(x2);
  z.y2 = static_cast<std::int16_t>(y2);
  z.kind = static_cast<std::int16_t>(kind);
  // For other kinds, extra keeps what the slot held before.
  if (kind == 1) z.extra = 0;
  ++gCurrent.count;
  return true;
}

void setZone(int x1, int y1, int x2, int y2, int index) {
  if (!validZone(index)) return;
  HotZone& z = gCurrent.zones[static_cast<std::size_t>(index)];
  z.x1 = static_cast<std::int16_t>(x1);
  z.y1 = static_cast<std::int16_t>(y1);
  z.x2 = static_cast<std::int16_t>(x2);
  z.y2 = static_cast<std::int16_t>(y2);
}

// Drops from the end of the list; dropping 5 of 3 leaves 0.
void dropZones(int n) {
  if (n > 0) gCurrent.count = std::max(0, gCurrent.count - n);
}

// When this fails the current list is unchanged, so the caller must not pop. A count of 30 for a
// list of 25 becomes 25.
bool pushZones(std::span<HotZone> list, int count) {
  if (gDepth >= kZoneStackDepth) return false;
  gStack[static_cast<std::size_t>(gDepth++)] = gCurrent;
  gCurrent = ZoneList{list, std::clamp(count, 0, static_cast<int>(list.size()))};
  return true;
}

// Entries written to the list being left stay in its storage, but its count is forgotten.
void popZones() {
  if (gDepth > 0) gCurrent = gStack[static_cast<std::size_t>(--gDepth)];
}

std::span<const HotZone> currentZones() {
  return gCurrent.zones.first(static_cast<std::size_t>(gCurrent.count));
}

int zoneStackDepth() { return gDepth; }

}  // namespace crossmere
