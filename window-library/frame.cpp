/*
 * Draws a window's border and title bar and turns left presses on them into window actions.
 * handleEvent tests a press in frame-local coordinates, then either lets trackBox follow the
 * pointer until release and rewrites the event as a close or zoom command, or passes it to
 * dragWindow. Which parts exist depends on the owning window's flags, looked up again for each
 * draw and each press handled. The two box drawing methods serve both draw and trackBox, so they
 * set and restore colour and mouse themselves.
 */
#include "window-library/frame.h"

#include <algorithm>

#include "host/kit/kit.h"
#include "window-library/event.h"
#include "window-library/screen.h"
#include "window-library/window.h"

namespace winlib {

namespace {

// The title band: presses above or below it may only resize.
constexpr int kTitleBandBottom = 32;

Point screenOrigin(View& view) { return view.toScreen(Point(0, 0)); }

}  // namespace

Frame::Frame(const Rect& bounds, int c, int border, const FrameColours& colourSet)
    : View(bounds.x1, bounds.y1, bounds.x2, bounds.y2, c),
      borderWidth(static_cast<std::int16_t>(border)),
      colours(colourSet) {
  setName("Frame");
  options = static_cast<ViewOptions>(options | kOptFirstClick);
  growWithOwner = AxisFlags{1, 1};
}

Frame::~Frame() = default;

// Null when there is no owner or the owner is not a Window; callers must test it, and windowFlags
// then reports no features.
Window* Frame::window() { return dynamic_cast<Window*>(owner); }

std::uint16_t Frame::windowFlags() {
  Window* w = window();
  return w != nullptr ? w->windowFlags : 0;
}

bool Frame::hitCloseBox(int x, int y) {
  // The cast turns a negative difference into a huge number, so one comparison checks both ends: x
  // from 8 to 22 hits, while x = 7 gives -1 and misses.
  return static_cast<unsigned>(x - 8) <= 14u && static_cast<unsigned>(y - 9) <= 14u;
}

bool Frame::hitZoomBox(int x, int y) {
  // Mirrors the close box from the right edge: with size.x 200, x from 178 to 192 hits, the same
  // span drawZoomBox paints.
  return static_cast<unsigned>(size.x - x - 8) <= 14u && static_cast<unsigned>(y - 9) <= 14u;
}

bool Frame::hitResizeCorner(int x, int y) { return x >= size.x - 6 && y >= size.y - 6; }

void Frame::dragWindow(Event& event, std::uint16_t mode) {
  if (Window* w = window()) w->drag(event, static_cast<std::uint16_t>(mode | w->dragMode));
  consumeEvent(event);
}

bool Frame::trackBox(bool (Frame::*hit)(int, int), void (Frame::*drawBox)(bool)) {
  // These opposite start values make the first pass draw the box pressed before any event is
  // awaited; later passes redraw only when the pointer has crossed the box's edge. Both member
  // pointers name virtual methods, so a subclass's overrides are the ones called.
  bool inside = true;
  bool drawn = false;
  Event e;
  for (;;) {
    if (inside != drawn) {
      applyClip();
      (this->*drawBox)(inside);
    }
    getEventOfKind(e, kEventMouse);
    const Point p = toLocal(mousePosition());
    drawn = inside;
    inside = (this->*hit)(p.x, p.y);
    if (e.what == kEventMouse && (e.code & host::kMouseLeftReleased)) return inside;
  }
}

void Frame::handleEvent(Event& event) {
  View::handleEvent(event);
  // Tested only after the base class has seen the event, since it may have changed the event or
  // the active state.
  if (event.what != kEventMouse || !(event.code & host::kMouseLeftPressed) ||
      !(state & kStateActive))
    return;
  const std::uint16_t flags = windowFlags();
  const Point p = toLocal(Point(event.x, event.y));

  // A press outside the band that misses the corner leaves the event unconsumed.
  if (p.y < 0 || p.y > kTitleBandBottom) {
    if (hitResizeCorner(p.x, p.y) && (flags & kWinResizable)) dragWindow(event, kDragResize);
    return;
  }
  // The boxes are tested before moving, because they lie inside the movable band. A box whose flag
  // is off is no box at all: a press there drags a movable window.
  if ((flags & kWinCloseBox) && hitCloseBox(p.x, p.y)) {
    if (trackBox(&Frame::hitCloseBox, &Frame::drawCloseBox)) {
      // The press is rewritten in place rather than consumed, so whoever handles the event next
      // receives the command, with infoPointer naming the window concerned.
      event.what = kEventCommand;
      event.code = kCmdClose;
      event.infoPointer = window();
    } else {
      consumeEvent(event);
    }
  } else if ((flags & kWinZoomBox) && hitZoomBox(p.x, p.y)) {
    event.what = kEventCommand;
    if (trackBox(&Frame::hitZoomBox, &Frame::drawZoomBox)) {
      event.code = kCmdZoom;
      event.infoPointer = window();
    } else {
      consumeEvent(event);
    }
  } else if (flags & kWinMovable) {
    dragWindow(event, kDragMove);
  }
}

void Frame::drawCloseBox(bool pressed) {
  host::Kit& kit = host::kit();
  const int saved = kit.color();
  hideMouse();
  const Point s = screenOrigin(*this);
  const int cx = s.x + 8, cy = s.y + 9;
  kit.setColor(colour);
  kit.fillRect(cx + 2, cy + 2, cx + 12, cy + 12);
  kit.setColor(0);
  if (pressed) {
    kit.moveTo(cx + 2, cy + 2);
    kit.lineTo(cx + 12, cy + 12);
    kit.moveTo(cx + 12, cy + 2);
    kit.lineTo(cx + 2, cy + 12);
  } else {
    kit.fillRect(cx + 5, cy + 5, cx + 9, cy + 9);
  }
  drawBevel(colours[0], colours[1], pressed ? 2 : 1, cx, cy, cx + 14, cy + 14, 2);
  kit.setColor(saved);
  showMouse();
}

void Frame::drawZoomBox(bool pressed) {
  host::Kit& kit = host::kit();
  const int saved = kit.color();
  hideMouse();
  const Point s = screenOrigin(*this);
  const int zx = s.x + size.x - 22, zy = s.y + 9;
  Window* w = window();
  // The zoomed bit is read from the window's state, not the frame's own.
  const bool zoomed = w != nullptr && (w->state & kStateZoomed);
  kit.setColor(colour);
  kit.fillRect(zx + 2, zy + 2, zx + 12, zy + 12);
  kit.setColor(0);
  // Pressed: an arrow towards what a release will do; not pressed: the window's size.
  if (pressed) {
    if (zoomed) {
      const int tri[] = {zx + 2, zy + 9, zx + 7, zy + 12, zx + 12, zy + 9};
      kit.fillPolygon(tri);
      kit.moveTo(zx + 7, zy + 2);
      kit.lineTo(zx + 7, zy + 8);
      kit.point(zx + 7, zy + 12);
    } else {
      const int tri[] = {zx + 1, zy + 6, zx + 7, zy + 2, zx + 13, zy + 6};
      kit.fillPolygon(tri);
      kit.moveTo(zx + 7, zy + 12);
      kit.lineTo(zx + 7, zy + 6);
      kit.point(zx + 7, zy + 2);
    }
  } else if (zoomed) {
    kit.fillRect(zx + 5, zy + 5, zx + 9, zy + 7);
    kit.moveTo(zx + 6, zy + 8);
    kit.lineTo(zx + 8, zy + 8);
    kit.point(zx + 7, zy + 9);
  } else {
    kit.fillRect(zx + 5, zy + 7, zx + 9, zy + 9);
    kit.moveTo(zx + 6, zy + 6);
    kit.lineTo(zx + 8, zy + 6);
    kit.point(zx + 7, zy + 5);
  }
  drawBevel(colours[0], colours[1], pressed ? 2 : 1, zx, zy, zx + 14, zy + 14, 2);
  kit.setColor(saved);
  showMouse();
}

void Frame::draw() {
  host::Kit& kit = host::kit();
  const int saved = kit.color();
  View::draw();
  hideMouse();
  kit.setJustify(0, 0);

  const Point s = screenOrigin(*this);
  const int sx = s.x, sy = s.y, w1 = size.x, h1 = size.y;
  drawBevel(colours[0], colours[1], 1, sx, sy, sx + w1, sy + h1, 3);

  const std::uint16_t flags = windowFlags();
  const bool active = (state & kStateActive) != 0;
  // Each box shown takes 21 pixels from the title bar. With w1 = 200 and both boxes, the bar
  // starts at 27 and is 146 long, ending at 173, clear of the zoom box at 178.
  int left = sx + 6, top = sy + 6, length = w1 - 12;
  if ((flags & kWinCloseBox) && active) {
    left += 21;
    length -= 21;
    drawCloseBox(false);
  }
  if ((flags & kWinZoomBox) && active) {
    length -= 21;
    drawZoomBox(false);
  }
  if (active) {
    drawBevel(colours[0], colours[1], 2, left, top, left + length, top + 24, 3);
  } else {
    kit.setColor(colours[4]);
    kit.moveTo(left, top + 24);
    kit.lineTo(left + length, top + 24);
    kit.moveTo(left, top + 23);
    kit.lineTo(left + length, top + 23);
  }

  // The title is composed on page 1 at its screen x, so the copy keeps the byte alignment.
  left += 3;
  top += 3;
  length -= 6;
  // The window's clip belongs to the title's place on screen, not to the strip at the top of page
  // 1, so it is lifted while composing and applied again before the copy.
  clipToScreen();
  kit.setActivePage(1);
  kit.setClip(left, 0, left + length, gMaxY);
  kit.setColor(active ? colours[3] : colour);
  kit.fillRect(std::max(left, 0), 0, std::min(left + length, static_cast<int>(gMaxX)), 18);
  kit.setColor(active ? colours[2] : colours[4]);
  kit.moveTo(left + length / 2, 9);
  if (Window* w = window()) kit.text(w->title.data(), static_cast<int>(w->title.size()));
  applyClip();
  copyToScreen(this, left, 0, left + length, 18, left, top, 1, 0);
  kit.setActivePage(0);
  kit.setColor(saved);
  showMouse();
}

}  // namespace winlib
