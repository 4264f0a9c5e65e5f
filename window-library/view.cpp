#include "window-library/view.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "host/core/host.h"
#include "host/kit/kit.h"
#include "window-library/application.h"
#include "window-library/group.h"
#include "window-library/screen.h"

namespace winlib {

View* gModalView = nullptr;

namespace {

constexpr std::uint16_t kLeftButton = 1;    // button-state bit
constexpr std::uint16_t kLeftPressBit = 2;  // condition bits of a mouse event
constexpr std::uint16_t kLeftReleaseBit = 4;
constexpr std::uint16_t kKeyEsc = 0x011B;
constexpr std::uint16_t kKeyEnter = 0x1C0D;
constexpr std::uint8_t kShiftBits = 0x03;  // either Shift
constexpr std::uint8_t kCtrlBit = 0x04;

// The pointer range and mickey ratio belong to the driver; without a mouse in use they are
// left alone, as every other pointer service is.
host::MouseDriver* mouseInUse() {
  if (gMouseDriver == nullptr || gMouseDriver->buttonCount() == 0) return nullptr;
  return &host::Host::current().mouse();
}

Point screenOriginOf(View& view) {
  return view.owner != nullptr ? view.owner->toScreen(view.origin) : view.origin;
}

}  // namespace

View::View(int x, int y, int width, int height, int c)
    : origin(x, y),
      size(width - 1, height - 1),
      colour(static_cast<std::uint16_t>(c)),
      name("View") {}

View::~View() = default;

LineTableSize measureLines(const char* const* lines) {
  LineTableSize size;
  for (const char* const* line = lines; line != nullptr && *line != nullptr; ++line) {
    ++size.count;
    size.longest = std::max(size.longest, std::strlen(*line));
  }
  return size;
}

void View::getEvent(Event& event) {
  if (owner != nullptr) owner->getEvent(event);
}

void View::getEventOfKind(Event& event, std::uint16_t kind) {
  if (owner != nullptr) owner->getEventOfKind(event, kind);
}

Point View::minimumSize() { return Point(20, 20); }

std::int16_t View::defaultFontHeight() { return gRowHeight; }

bool View::isValid(Command) { return true; }

void View::setName(std::string_view text) { name.assign(text); }

bool View::takesEnter() { return false; }

HelpContext View::helpContext() {
  if (state & kStateDragging) return (state & kStateKeyDrag) ? kHelpKeyDrag : kHelpMouseDrag;
  return storedHelpContext;
}

void View::computeClip() {
  clip = Rect(0, 0, gMaxX, gMaxY);
  if (owner == nullptr) return;
  const Point corner = owner->toScreen(origin);
  clip = Rect(corner, corner + size);
  owner->computeClip();
  clip.intersect(owner->clip);
}

void View::clipToScreen() { clip = Rect(0, 0, gMaxX, gMaxY); }

void View::bringToFront() {
  if (owner == nullptr) return;
  Group* group = owner;
  if (View* old = group->current; old != nullptr) {
    old->setState(kStateSelected, false, false);
    if ((old->state & kStateVisible) && (state & kStateVisible)) old->redraw();
  }
  const ViewOptions saved = options;
  options &= static_cast<ViewOptions>(~kOptSelectable);
  group->remove(this);
  // Back on top without being centred again; selectable once more, so it becomes current.
  options = static_cast<ViewOptions>(saved & ~(kOptCenterX | kOptCenterY));
  group->insert(this);
  options = saved;
}

Point View::maxOrigin() {
  if (owner == nullptr) return size;
  return Point(owner->size.x - 20, owner->size.y - 20);
}

Point View::minOrigin() {
  if (owner == nullptr) return Point(0, 0);
  return Point(20 - size.x, 20 - size.y);
}

std::uint16_t View::recordSize() { return 0; }
void View::getRecord(std::uint8_t*) {}
void View::setRecord(const std::uint8_t*) {}

void View::drag(Event event, std::uint16_t mode) {
  if (owner == nullptr) return;
  const Point startOrigin = origin;
  const Point startSize = size;

  if (event.what == kEventMouse) {
    if (!(mouseButtons() & kLeftButton)) return;
    setState(kStateKeyDrag, false, false);
    setState(kStateDragging, true, true);
    redraw();
    if (mode & (kDragMove | kDragResize)) {
      const Point m = minimumSize();
      owner->computeClip();
      const Rect& area = owner->clip;
      const bool resizing = !(mode & kDragMove);
      const int left = area.x1 + (resizing && origin.x > 0 ? origin.x + m.x : 0);
      const int top = area.y1 + (resizing && origin.y > 0 ? origin.y + m.y : 0);
      if (host::MouseDriver* driver = mouseInUse()) {
        driver->setHorizontalRange(left, area.x2 - 1);
        driver->setVerticalRange(top, area.y2 - 1);
        driver->setMickeyRatio(16, 32);
      }
      Point cur(event.x, event.y);
      Point prev = cur;
      for (;;) {
        if (cur != prev && owner->containsPoint(cur)) {
          redraw();  // erases the outline
          if (mode & kDragMove)
            moveBy(cur - prev);
          else
            resizeBy(cur - prev);
          redraw();
        }
        getEvent(event);
        prev = cur;
        cur = mousePosition();
        if (event.what == kEventMouse && (event.code & kLeftReleaseBit)) break;
        // A release that never reached the queue (full, or taken elsewhere) must not leave
        // the drag running: the empty event carries the button state.
        if (event.what == kEventNone && !(event.info & kLeftButton)) break;
      }
      if (host::MouseDriver* driver = mouseInUse()) {
        driver->setMickeyRatio(8, 16);
        driver->setHorizontalRange(0, gMaxX);
        driver->setVerticalRange(0, gMaxY);
      }
      redraw();
    }
    setState(kStateDragging, false, true);
    if (origin != startOrigin || size != startSize) owner->redraw();
    return;
  }

  setState(kStateKeyDrag, true, false);
  setState(kStateDragging, true, true);
  redraw();
  bool cancelled = false;
  for (;;) {
    getEvent(event);
    if (event.what == kEventNone) continue;
    redraw();
    if (event.what == kEventKey) {
      const int scan = event.code >> 8;
      const std::uint32_t shifts = event.info;
      const int sideStep = (shifts & kCtrlBit) ? 5 : 1;
      int dx = 0, dy = 0;
      switch (scan) {
        case 0x48: dy = -1; break;  // Up
        case 0x49: dy = -5; break;  // PgUp
        case 0x50: dy = 1; break;   // Down
        case 0x51: dy = 5; break;   // PgDn
        case 0x4B:
        case 0x73: dx = -sideStep; break;  // Left, Ctrl-Left
        case 0x4D:
        case 0x74: dx = sideStep; break;  // Right, Ctrl-Right
        default: break;
      }
      if (dx != 0 || dy != 0) {
        if (shifts & kShiftBits)
          resizeBy(dx, dy);
        else
          moveBy(dx, dy);
      }
    }
    redraw();
    if (event.what == kEventKey && (event.code == kKeyEsc || event.code == kKeyEnter)) {
      cancelled = event.code == kKeyEsc;
      break;
    }
  }
  redraw();
  if (cancelled) {
    moveTo(startOrigin);
    resizeTo(startSize);
  }
  setState(kStateDragging, false, true);
  if (origin != startOrigin || size != startSize) owner->redraw();
}

Rect View::localRect() { return Rect(0, 0, size.x, size.y); }

Rect View::boundsRect() { return Rect(origin, origin + size); }

void View::hide() { setState(kStateVisible, false, true); }

void View::show() { setState(kStateVisible, true, true); }

void View::detach() {
  hide();
  if (owner != nullptr) owner->remove(this);
  next = prev = nullptr;
  owner = nullptr;
}

Point View::toScreen(Point p) {
  for (View* v = this; v != nullptr; v = v->owner) p += v->origin;
  return p;
}

Point View::ownerPointToScreen(Point p) { return toScreen(p); }

Point View::toLocal(Point p) {
  for (View* v = this; v != nullptr; v = v->owner) p -= v->origin;
  return p;
}

std::uint16_t View::run() { return 0; }

void View::consumeEvent(Event& event) {
  event.what = kEventNone;
  event.infoPointer = this;
}

void View::postEvent(const Event& event) {
  if (owner != nullptr) owner->postEvent(event);
}

void View::select() {
  if (options & kOptRaiseOnSelect)
    bringToFront();
  else if (owner != nullptr)
    owner->makeCurrent(this, kCurrentNormal);
}

void View::handleEvent(Event& event) {
  if (event.what != kEventMouse || !(event.code & kLeftPressBit)) return;
  if (state & (kStateSelected | kStateDisabled)) return;
  if (!(options & kOptSelectable)) return;
  select();
  if (!(options & kOptFirstClick)) consumeEvent(event);
}

Point View::ownerLimit() {
  if (owner == nullptr) return Point(gMaxX, gMaxY);
  return owner->size;
}

void View::draw() {
  host::Kit& kit = host::kit();
  const int saved = kit.color();
  applyClip();
  hideMouse();
  const Point s = screenOriginOf(*this);
  kit.setColor(colour);
  kit.fillRect(s.x, s.y, s.x + size.x, s.y + size.y);
  kit.setColor(saved);
  showMouse();
}

void View::redraw() {
  if (state & kStateVisible) draw();
}

void View::applyClip() {
  computeClip();
  host::kit().setClip(clip.x1, clip.y1, clip.x2, clip.y2);
}

View* View::modalView() {
  if (gModalView != nullptr) return gModalView;
  for (View* v = this; v != nullptr; v = v->owner)
    if (v->state & kStateModal) return v;
  return nullptr;
}

void View::moveTo(Point p) { moveTo(p.x, p.y); }
void View::moveBy(Point d) { moveBy(d.x, d.y); }
void View::moveBy(int dx, int dy) { moveTo(origin.x + dx, origin.y + dy); }
void View::resizeBy(int dx, int dy) { resizeTo(size.x + dx, size.y + dy); }
void View::resizeBy(Point d) { resizeBy(d.x, d.y); }

void View::moveTo(int x, int y) {
  const Point old = origin;
  const Point hi = maxOrigin();
  const Point lo = minOrigin();
  if (lo.x <= x && x <= hi.x) origin.x = static_cast<std::int16_t>(x);
  if (lo.y <= y && y <= hi.y) origin.y = static_cast<std::int16_t>(y);
  computeClip();
  // Keep enough of the view inside the owner to get hold of it again.
  const Point m = minimumSize();
  if (std::abs(clip.x2 - clip.x1 + 1) < m.x) origin.x = old.x;
  if (std::abs(clip.y2 - clip.y1 + 1) < m.y) origin.y = old.y;
}

void View::resizeTo(Point s) { resizeTo(s.x, s.y); }

void View::resizeTo(int w, int h) {
  if (owner == nullptr) return;
  const Point old = size;
  size = Point(w, h);
  const Point m = minimumSize();
  computeClip();
  if (std::abs(clip.x2 - clip.x1 + 1) < m.x || owner->size.x - sizeReserve.x < size.x)
    size.x = old.x;
  if (std::abs(clip.y2 - clip.y1 + 1) < m.y || owner->size.y - sizeReserve.y < size.y)
    size.y = old.y;
  if (size != old) setState(kStateZoomed, false, true);
}

void View::setState(ViewState bits, bool on, bool) {
  if (on)
    state = static_cast<ViewState>(state | bits);
  else
    state = static_cast<ViewState>(state & ~bits);
}

View* View::nextSibling() {
  if (next != nullptr) return next;
  return owner != nullptr ? owner->first : nullptr;
}

View* View::prevSibling() {
  if (prev != nullptr) return prev;
  return owner != nullptr ? owner->last : nullptr;
}

void View::disableCommand(Command command) {
  if (owner != nullptr)
    owner->disableCommand(command);
  else if (gApplication != nullptr && gApplication != this)
    gApplication->disableCommand(command);
}

void View::enableCommand(Command command) {
  if (owner != nullptr)
    owner->enableCommand(command);
  else if (gApplication != nullptr && gApplication != this)
    gApplication->enableCommand(command);
}

bool View::isCommandEnabled(Command command) {
  if (owner != nullptr) return owner->isCommandEnabled(command);
  if (gApplication != nullptr && gApplication != this)
    return gApplication->isCommandEnabled(command);
  return false;
}

bool View::containsPoint(Point p) { return localRect().contains(toLocal(p)); }

bool View::isUnderMouse(const Event& event) {
  return (state & kStateVisible) && containsPoint(Point(event.x, event.y));
}

void* sendMessage(View* view, std::uint16_t kind, std::uint16_t command, void* info) {
  if (view == nullptr) return nullptr;
  Event event;
  event.what = kind;
  event.time = host::Host::current().clock().biosTicks();
  event.code = command;
  event.infoPointer = info;
  event.info = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(info));
  view->handleEvent(event);
  return event.what == kEventNone ? event.infoPointer : nullptr;
}

void destroyView(View* view) {
  if (view == nullptr) return;
  view->setState(kStateVisible, false, false);
  view->detach();
  delete view;
}

void copyToScreen(View* view, int sx1, int sy1, int sx2, int sy2, int dx, int dy, int sourcePage,
                  int destinationPage) {
  const Rect clip = view != nullptr ? view->clip : Rect(0, 0, gMaxX, gMaxY);
  copyToScreen(clip, sx1, sy1, sx2, sy2, dx, dy, sourcePage, destinationPage);
}

Composer::Composer(View& view, int fontHeight, bool paintBackground) : view_(view) {
  host::Kit& kit = host::kit();
  if (paintBackground) view.View::draw();
  screen_ = screenOriginOf(view);
  savedColour_ = kit.color();
  if (fontHeight != 0) {
    setFontHeight(fontHeight);
    ownFont_ = true;
  }
  hideMouse();
  view.clipToScreen();
  kit.setClip(0, 0, gMaxX, gMaxY);
  kit.setActivePage(1);
  kit.setColor(view.colour);
  kit.fillRect(screen_.x, 0, screen_.x + view.size.x, view.size.y);
}

Composer::~Composer() {
  host::Kit& kit = host::kit();
  view_.applyClip();
  copyToScreen(&view_, screen_.x, 0, screen_.x + view_.size.x, view_.size.y, screen_.x, screen_.y,
               1, 0);
  kit.setActivePage(0);
  if (ownFont_) setFontHeight(gRowHeight);
  kit.setColor(savedColour_);
  showMouse();
}

}  // namespace winlib
