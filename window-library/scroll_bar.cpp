#include "window-library/scroll_bar.h"

#include <algorithm>
#include <cstdint>

#include "host/core/host.h"
#include "host/input/mouse.h"
#include "host/kit/kit.h"
#include "host/time/clock.h"
#include "window-library/event.h"
#include "window-library/group.h"
#include "window-library/screen.h"

namespace winlib {

namespace {

constexpr KeyCode kKeyDown = 0x5000;
constexpr KeyCode kKeyUp = 0x4800;
constexpr KeyCode kKeyPgDn = 0x5100;
constexpr KeyCode kKeyPgUp = 0x4900;
constexpr KeyCode kKeyHome = 0x4700;
constexpr KeyCode kKeyEnd = 0x4F00;
constexpr std::uint16_t kOutlineDots = 0xCCCC;

// The bar's corners on the screen and its arrow side d.
struct Shape {
  int sx, sy;  // top-left
  int w1, h1;  // width and height less 1
  int d;

  // Too small for arrows and a trough: neither drawn nor reacting.
  bool tooSmall() const { return h1 < 2 * d + 2 && w1 < 2 * d + 2; }
  bool troughHasRoom() const { return h1 >= 3 * d + 3; }
};

Shape shapeOf(View& bar) {
  const Point s = bar.toScreen(Point(0, 0));
  const int w1 = bar.size.x, h1 = bar.size.y;
  return Shape{s.x, s.y, w1, h1, std::min(w1 - 1, h1 - 1)};
}

// A rectangle whose right and bottom edges are excluded.
struct Area {
  int x1, y1, x2, y2;
  bool contains(Point p) const { return x1 <= p.x && p.x < x2 && y1 <= p.y && p.y < y2; }
};

bool leftReleased(const Event& event) {
  if (event.what == kEventMouse) return (event.code & host::kMouseLeftReleased) != 0;
  // A release that never reached the queue (full, or taken elsewhere) must not leave the
  // tracking running: the empty event carries the button state.
  return event.what == kEventNone && !(event.info & host::kMouseLeft);
}

// Kept within 0..largest; a negative largest keeps 0.
std::int16_t within(int v, int largest) {
  return static_cast<std::int16_t>(std::max(0, std::min(v, largest)));
}

std::uint32_t ticksSince(std::uint32_t start) {
  const std::uint32_t now = host::Host::current().clock().biosTicks();
  return (now + host::kTicksPerDay - start) % host::kTicksPerDay;  // across midnight too
}

void drawOutline(int x, int y, int side) {
  host::Kit& kit = host::kit();
  kit.moveTo(x, y);
  kit.dashRel(side, 0, kOutlineDots);
  kit.dashRel(0, side, kOutlineDots);
  kit.dashRel(-side, 0, kOutlineDots);
  kit.dashRel(0, -side, kOutlineDots);
}

}  // namespace

ScrollBar::ScrollBar(const Rect& bounds, int c,
                     std::span<const std::uint16_t, kScrollBarColourCount> colourSet)
    : View(bounds.x1, bounds.y1, bounds.x2, bounds.y2, c) {
  std::copy(colourSet.begin(), colourSet.end(), colours.begin());
  setName("ScrollBar");
  // A bar at the right edge of its owner stays there and keeps its length.
  growWithOwner.y = 1;
  moveWithOwner.x = 1;
}

ScrollBar::~ScrollBar() = default;

Point ScrollBar::minimumSize() { return Point(14, 14); }

Point ScrollBar::maxOrigin() {
  if (owner == nullptr) return size;
  return owner->size - size;
}

Point ScrollBar::minOrigin() { return Point(0, 0); }

int ScrollBar::thumbTop() {
  const Shape g = shapeOf(*this);
  const int troughTop = g.sy + g.d + 1;
  // Without a largest value there is no thumb to place (and nothing to divide by).
  if (maxValue <= 0) return troughTop;
  const std::int32_t room = g.h1 - 1 - 3 * g.d;
  return troughTop + static_cast<int>(room * value / maxValue);
}

void ScrollBar::announce() { sendMessage(owner, kEventBroadcast, kBroadcastScrolled, this); }

void ScrollBar::draw() {
  const Shape g = shapeOf(*this);
  if (g.tooSmall()) return;
  host::Kit& kit = host::kit();
  applyClip();
  hideMouse();
  const int saved = kit.color();
  const int sx = g.sx, sy = g.sy, w1 = g.w1, h1 = g.h1, d = g.d;

  kit.setColor(colour);
  kit.fillRect(sx + 1, sy + d + 1, sx + w1 - 1, sy + h1 - 1 - d);
  if (w1 - 1 == d && !tracking) {
    const int cx = sx + d / 2;
    // Top box: a triangle pointing up on a stem.
    kit.setColor(colour);
    kit.fillRect(sx + 1, sy + 1, sx + w1 - 1, sy + d + 1);
    const int ty = sy + d / 2 - 3;
    kit.setColor(colours[4]);
    for (int i = 0; i <= 3; ++i) {
      kit.moveTo(cx - i, ty + i);
      kit.lineTo(cx + i, ty + i);
    }
    kit.fillRect(cx - 1, ty + 4, cx + 1, ty + 7);
    kit.setColor(colours[5]);
    kit.moveTo(cx + 2, ty + 4);
    kit.lineTo(cx + 2, ty + 7);
    kit.moveTo(cx + 4, ty + 3);
    kit.lineTo(cx + 1, ty);
    drawBevel(colours[0], colours[1], 1, sx + 1, sy + 1, sx + d, sy + d, 1);

    // Bottom box: the same pointing down.
    kit.setColor(colour);
    kit.fillRect(sx + 1, sy + h1 - 2 - d, sx + w1 - 1, sy + h1 - 2);
    const int by = sy + h1 - d / 2 + 3;
    kit.setColor(colours[4]);
    for (int i = 0; i <= 3; ++i) {
      kit.moveTo(cx - i, by - i);
      kit.lineTo(cx + i, by - i);
    }
    kit.fillRect(cx - 1, by - 7, cx + 1, by - 4);
    kit.setColor(colours[5]);
    kit.moveTo(cx + 2, by - 4);
    kit.lineTo(cx + 2, by - 7);
    kit.moveTo(cx + 4, by - 3);
    kit.lineTo(cx + 1, by);
    drawBevel(colours[0], colours[1], 1, sx + w1 - d, sy + h1 - d, sx + w1 - 1, sy + h1 - 1, 1);
  }
  drawBevel(colours[2], colours[3], 2, sx, sy, sx + w1, sy + h1, 1);
  if (maxValue > 0 && (w1 >= 3 * d + 3 || g.troughHasRoom())) {
    const int top = thumbTop();
    drawBevel(colours[0], colours[1], 1, sx + 1, top, sx + d, top + d - 1, 1);
  }
  kit.setColor(saved);
  showMouse();
}

void ScrollBar::handleEvent(Event& event) {
  if (shapeOf(*this).tooSmall()) return;
  bool changed = false;
  if (event.what == kEventKey) {
    switch (event.code) {
      case kKeyDown:
        if (value < maxValue) {
          ++value;
          changed = true;
        }
        break;
      case kKeyUp:
        if (value > 0) {
          --value;
          changed = true;
        }
        break;
      case kKeyPgDn:
        value = static_cast<std::int16_t>(std::min(value + pageStep, int{maxValue}));
        changed = true;
        break;
      case kKeyPgUp:
        value = static_cast<std::int16_t>(std::max(value - pageStep, 0));
        changed = true;
        break;
      case kKeyHome:
        value = 0;
        changed = true;
        break;
      case kKeyEnd:
        value = maxValue;
        changed = true;
        break;
      default: return;
    }
    consumeEvent(event);
  } else if (event.what == kEventMouse && (event.code & host::kMouseLeftPressed) && maxValue != 0) {
    changed = track(Point(event.x, event.y));
    consumeEvent(event);
  }
  if (changed) announce();
}

bool ScrollBar::track(Point p) {
  tracking = 1;
  const std::uint32_t start = host::Host::current().clock().biosTicks();
  applyClip();
  const Shape g = shapeOf(*this);
  const int sx = g.sx, sy = g.sy, h1 = g.h1, d = g.d;

  Area area{};
  int step = 0;
  bool arrow = false;
  const int top = thumbTop();
  if (p.y < sy + d + 1) {
    area = Area{sx + 1, sy + 1, sx + 1 + d, sy + 1 + d};
    step = -arrowStep;
    arrow = true;
  } else if (p.y > sy + h1 - 1 - d) {
    area = Area{sx + 1, sy + h1 - d, sx + 1 + d, sy + h1};
    step = arrowStep;
    arrow = true;
  } else if (!g.troughHasRoom()) {
    tracking = 0;
    return false;
  } else if (Area{sx, top, sx + d, top + d}.contains(p)) {
    const bool changed = dragThumb(p, p.y - top);
    tracking = 0;
    return changed;
  } else if (p.y > top + d) {
    area = Area{sx + 1, top + d + 1, sx + 1 + d, sy + h1 - d};
    step = pageStep;
  } else {
    area = Area{sx + 1, sy + d + 1, sx + 1 + d, top};
    step = -pageStep;
  }

  // Paging stops once the thumb has reached the pointer, though the area stays as it was at
  // the press, so the thumb never runs on past where the user holds the button.
  const auto thumbShort = [&] {
    if (arrow) return true;
    const int now = thumbTop();
    return step > 0 ? p.y > now + d : p.y < now;
  };
  const auto drawBox = [&](int style) {
    hideMouse();
    drawBevel(colours[0], colours[1], style, area.x1, area.y1, area.x2 - 1, area.y2 - 1, 1);
    showMouse();
  };

  bool shownPressed = false;
  bool firstRound = true;
  Event event;
  do {
    const bool inArea = area.contains(p);
    if (arrow && inArea != shownPressed) {
      drawBox(inArea ? 2 : 1);
      shownPressed = inArea;
    }
    if (inArea && thumbShort()) value = within(value + step, maxValue);
    announce();
    getEvent(event);
    // The first step is followed by a pause of the repeat delay, later steps by one event.
    if (firstRound) {
      while (!leftReleased(event) && ticksSince(start) < static_cast<std::uint32_t>(repeatDelay))
        getEvent(event);
      firstRound = false;
    }
    p = Point(event.x, event.y);
  } while (!leftReleased(event));

  if (shownPressed) drawBox(1);
  tracking = 0;
  return true;
}

bool ScrollBar::dragThumb(Point p, int offset) {
  const std::int16_t oldValue = value;
  host::Kit& kit = host::kit();
  const int saved = kit.color();
  applyClip();
  const Shape g = shapeOf(*this);
  const int side = g.w1 - 2;
  const auto outline = [&](int y) {
    hideMouse();
    kit.setWriteMode(host::Kit::WriteMode::Xor);
    kit.setColor(15);
    drawOutline(g.sx + 1, y, side);
    kit.setWriteMode(host::Kit::WriteMode::Replace);
    showMouse();
  };

  outline(p.y - offset);
  bool inside = true;
  Event event;
  do {
    getEvent(event);
    const Point at(event.x, event.y);
    if (containsPoint(at)) {
      if (at.y != p.y || !inside) {
        if (inside) outline(p.y - offset);  // a second exclusive-or erases it
        p = at;
        outline(p.y - offset);
        inside = true;
      }
    } else if (inside) {
      outline(p.y - offset);
      inside = false;
    }
  } while (!leftReleased(event));

  bool changed = false;
  if (inside) {
    outline(p.y - offset);
    const std::int32_t room = g.h1 - 2 * g.w1;
    // A bar with no room to drag in keeps its value rather than dividing by nothing.
    if (room > 0) {
      const std::int32_t ly = toLocal(Point(event.x, event.y)).y;
      value = within(static_cast<int>((ly - g.w1) * maxValue / room), maxValue);
      changed = value != oldValue;
    }
  }
  kit.setColor(saved);
  if (changed) announce();
  return changed;
}

void ScrollBar::setMax(int largest) {
  maxValue = static_cast<std::int16_t>(largest);
  if (value > maxValue) {
    value = maxValue;
    Event event;
    event.what = kEventBroadcast;
    event.code = kBroadcastScrolled;
    event.infoPointer = this;
    postEvent(event);
  }
  redraw();
}

void ScrollBar::hook() {}

void ScrollBar::setSteps(int arrow, int page) {
  arrowStep = static_cast<std::int16_t>(arrow);
  pageStep = static_cast<std::int16_t>(page);
}

}  // namespace winlib
