/*
 * Shows a window of rows over a sorted array, held as two indices: top, the first row shown, and
 * current, the highlighted item. Keys and clicks change these first, then redraw either the two
 * affected rows or, through scroll, the whole list and its bar, and finally post a broadcast.
 * Movement of the bar comes back the other way, through syncWithScrollBar. The two indices may
 * drift apart, since the bar moves top alone, so the key methods also handle a current item
 * outside the shown page.
 */
#include "window-library/pick_list.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "host/core/host.h"
#include "host/input/mouse.h"
#include "host/kit/kit.h"
#include "window-library/event.h"
#include "window-library/screen.h"
#include "window-library/scroll_bar.h"

namespace winlib {

namespace {

constexpr KeyCode kKeyEnter = 0x1C0D;
constexpr KeyCode kKeyHome = 0x4700;
constexpr KeyCode kKeyEnd = 0x4F00;
constexpr KeyCode kKeyUp = 0x4800;
constexpr KeyCode kKeyDown = 0x5000;
constexpr KeyCode kKeyPgUp = 0x4900;
constexpr KeyCode kKeyPgDn = 0x5100;
constexpr int kBevel = 2;
constexpr int kHitInset = 4;  // the mouse test's rows start this far in from the top and left
constexpr std::uint32_t kFlashMillis = 50;

}  // namespace

// ---- Items ------------------------------------------------------------------------------

PickItem::~PickItem() = default;

// Compares through the other item's text(), so the other need not be a DirEntry.
bool DirEntry::isLessThan(const PickItem& other) const { return name_ < other.text(); }

bool DirEntry::isEqual(const PickItem& other) const { return name_ == other.text(); }

// ---- PickList ---------------------------------------------------------------------------

PickList::PickList(const Rect& bounds, int c, const PickListColours& colourSet, PickItems* list,
                   int shownRows, ScrollBar* bar)
    : View(bounds.x1, bounds.y1, bounds.x2, bounds.y2, c),
      rows(static_cast<std::int16_t>(shownRows)),
      items(list),
      colours(colourSet),
      scrollBar(bar) {
  setName("PickList");
  options = static_cast<ViewOptions>(options | kOptSelectable | kOptFirstClick);
  acceptedEvents = static_cast<std::uint16_t>(acceptedEvents | kEventKey);
  // Called from a constructor, this runs PickList's own refresh, not an override. As current
  // starts at 0, a filled array begins with its first item current.
  refresh();
}

PickList::~PickList() = default;

int PickList::rowHeight() const { return gRowHeight; }

// With count 10 from the last refresh, an array emptied since then gives 0, and one grown to 20
// still gives 10 until the next refresh.
int PickList::itemCount() const {
  // The 16-bit fields bound how many items the list can reach.
  const std::size_t live = std::min<std::size_t>(items != nullptr ? items->size() : 0,
                                                 std::numeric_limits<std::int16_t>::max());
  return std::min(static_cast<int>(count), static_cast<int>(live));
}

int PickList::refresh() {
  const std::size_t live = items != nullptr ? items->size() : 0;
  count = static_cast<std::int16_t>(
      std::min<std::size_t>(live, std::numeric_limits<std::int16_t>::max()));
  if (count == 0) {
    current = -1;
    options = static_cast<ViewOptions>(options & ~kOptSelectable);
    return 0;
  }
  // The -1 left by an empty list becomes 0 here. count is at least 1 at this point, so the clamp's
  // bounds are in order.
  current = static_cast<std::int16_t>(std::clamp<int>(current, 0, count - 1));
  options = static_cast<ViewOptions>(options | kOptSelectable);
  if (scrollBar != nullptr) {
    // The largest value is the top of the last full page: 30 items in 8 rows give 22. The larger
    // step is then 7, which keeps one row of the old page in view.
    scrollBar->setMax(std::max(0, count - rows));
    scrollBar->setSteps(1, std::min<int>(count, rows) - 1);
  }
  return 1;
}

void PickList::setCurrent(int index) { current = static_cast<std::int16_t>(index); }

void PickList::syncWithScrollBar() {
  if (scrollBar == nullptr) return;
  const std::int16_t oldTop = top;
  // The new top is taken even while the list is not shown; only the drawing below depends on the
  // state, where one of the three bits is enough.
  top = scrollBar->value;
  if (top != oldTop && (state & (kStateVisible | kStateSelected | kStateActive))) {
    scrollBar->redraw();
    redraw();
  }
}

void PickList::selectItem(const PickItem* item, bool redrawNow) {
  refresh();
  if (items == nullptr) return;
  const auto index = items->indexOf(item);
  // Checked before the index is narrowed: count never exceeds the 16-bit range, so an index below
  // it fits.
  if (!index || static_cast<int>(*index) >= count) return;
  current = static_cast<std::int16_t>(*index);
  // An item above the page becomes the first row, one below it the last: with 8 rows and top 0,
  // item 12 gives top 5, which shows 5 to 12.
  if (current < top)
    top = current;
  else if (current > top + rows - 1)
    top = static_cast<std::int16_t>(current - rows + 1);
  if (scrollBar != nullptr) scrollBar->value = top;
  if (redrawNow) {
    redraw();
    if (scrollBar != nullptr) scrollBar->redraw();
  }
}

void PickList::setState(ViewState bits, bool on, bool redrawNow) {
  View::setState(bits, on, redrawNow);
  if (bits & (kStateSelected | kStateFocused)) {
    // Lets handleMouse tell the press that selects the list from a second click on the current
    // row. It is set whether the bits go on or off.
    justSelected = 1;
    if (redrawNow) redraw();
  }
}

void PickList::draw() {
  if (items == nullptr) return;
  host::Kit& kit = host::kit();
  const int saved = kit.color();
  hideMouse();
  applyClip();
  const Point s = toScreen(Point(0, 0));
  drawBevel(colours[0], colours[1], 2, s.x, s.y, s.x + size.x, s.y + size.y, kBevel);
  // The last page is always full.
  const int n = itemCount();
  if (n > rows && top + rows > n) top = static_cast<std::int16_t>(n - rows);
  // Runs over the rows, not the items: drawItem fills a row past the last item with background
  // only, which wipes out text drawn there before.
  for (int i = top; i < top + rows; ++i) drawItem(i, i == current);
  kit.setColor(saved);
  showMouse();
}

void PickList::drawItem(int index, bool asCurrent) {
  host::Kit& kit = host::kit();
  const int saved = kit.color();
  const int h = rowHeight();
  const Point s = toScreen(Point(0, 0));
  // Rows lie one pixel apart: with a height of 16 the third shown row starts 2 + 2 * 17 = 36 below
  // the list's top.
  const int rowY = s.y + kBevel + (index - top) * (h + 1);
  const int x1 = s.x + kBevel, x2 = s.x + size.x - kBevel;
  hideMouse();

  // Composed on page 1 over a copy of the row as it is, so the bevel's pixels stay.
  copyToScreen(Rect(0, 0, gMaxX, gMaxY), s.x, rowY, s.x + size.x, rowY + h, s.x, 0, 0, 1);
  kit.setActivePage(1);
  // A long name ends at the row's edge instead of running over the bevel.
  kit.setClip(x1, 0, x2, h);
  // The highlighted background needs a selected list, while the current row's text colour below
  // does not, so the current item stays marked in an unselected list.
  kit.setColor(asCurrent && (state & kStateSelected) ? colours[2] : colour);
  kit.fillRect(x1, 0, x2, h);
  if (const PickItem* item =
          index < itemCount() ? items->at(static_cast<std::size_t>(index)) : nullptr) {
    const std::string_view text = item->text();
    if (!text.empty()) {
      kit.setJustify(-1, -1);
      kit.setColor(asCurrent ? colours[3] : colours[2]);
      kit.moveTo(s.x + kBevel + 2, h);
      kit.text(text.data(), static_cast<int>(text.size()));
    }
  }
  // Replaces the row's clip with the view's own before the finished row is copied from page 1 to
  // page 0.
  applyClip();
  copyToScreen(this, s.x, 0, s.x + size.x, h, s.x, rowY, 1, 0);
  kit.setActivePage(0);
  kit.setColor(saved);
  showMouse();
}

// The highlight follows current at the time of the call, so callers change current first and then
// draw the old and the new row. Rows outside the page are skipped, which lets them pass either
// index unchecked.
void PickList::drawRow(int index) {
  if (!(state & kStateVisible) || items == nullptr) return;
  if (index < top || index > top + rows - 1) return;
  drawItem(index, index == current);
}

void PickList::scroll() {
  redraw();
  // The bar takes top after the redraw, because draw may lower a top that would leave the last
  // page partly empty.
  if (scrollBar != nullptr) {
    scrollBar->value = top;
    scrollBar->redraw();
  }
}

void PickList::post(Event& event, std::uint16_t broadcast) {
  // The copy keeps the event's other fields for the receiver, while the original is consumed so
  // that nobody handles it again.
  Event notice = event;
  notice.what = kEventBroadcast;
  notice.code = broadcast;
  notice.infoPointer = this;
  postEvent(notice);
  consumeEvent(event);
}

// The caller has checked that current can move by step. A current item above the page comes back
// as its last row, one below as its first: with 5 rows, top 10 and current 3, Down gives current 4
// and top 0.
void PickList::stepBy(int step) {
  const int n = itemCount();
  const int old = current;
  current = static_cast<std::int16_t>(current + step);
  if (old < top) {
    top = static_cast<std::int16_t>(std::max(0, current - rows + 1));
    scroll();
  } else if (old > top + rows - 1) {
    top = static_cast<std::int16_t>(std::min<int>(current, n - 1));
    scroll();
  } else if (step < 0 ? current < top : current > top + rows - 1) {
    top = static_cast<std::int16_t>(top + step);
    scroll();
  } else {
    drawRow(old);
    drawRow(current);
  }
}

// The first PgUp goes to the top of the page, the next one turns the page.
void PickList::pageUp() {
  const int n = itemCount();
  const int old = current;
  // Moves one less than a page so that a row carries over: with 5 rows and top and current both
  // 12, the new page is 8 to 12.
  current = static_cast<std::int16_t>(std::max(0, current - (rows - 1)));
  if (old < top) {
    top = static_cast<std::int16_t>(std::max(0, current - rows + 1));
    scroll();
  } else if (old > top + rows - 1 || old == top) {
    top = static_cast<std::int16_t>(std::min<int>(current, n - 1));
    scroll();
  } else {
    // Inside the page the index computed above is dropped and the highlight just goes to the first
    // row.
    current = top;
    drawRow(old);
    drawRow(current);
  }
}

// Mirrors pageUp: with 5 rows, top 10 and current 12, the first press goes to 14 and the next
// gives current 18 and top 14, so item 14 stays in view.
void PickList::pageDown() {
  const int n = itemCount();
  const int old = current;
  current = static_cast<std::int16_t>(std::min(n - 1, current + rows - 1));
  if (old > top + rows - 1) {
    top = static_cast<std::int16_t>(std::min<int>(current, n - 1));
    scroll();
  } else if (old < top || old == top + rows - 1) {
    top = static_cast<std::int16_t>(std::max(0, current - rows + 1));
    scroll();
  } else {
    current = static_cast<std::int16_t>(std::min(top + rows - 1, n - 1));
    drawRow(old);
    drawRow(current);
  }
}

// A key that cannot move or choose returns without consuming the event. The moving cases break out
// to the shared post at the end.
void PickList::handleKey(Event& event) {
  const int n = itemCount();
  switch (event.code) {
    case kKeyEnter:
      // Nothing is chosen from an empty list (or past the items it still has).
      if (current < 0 || current >= n) return;
      post(event, kBroadcastPickChosen);
      return;
    case kKeyHome: {
      if (current <= 0) return;
      const int old = current;
      current = 0;
      if (top > 0) {
        top = 0;
        scroll();
      } else {
        drawRow(old);
        drawRow(current);
      }
      break;
    }
    case kKeyEnd: {
      if (current >= n - 1) return;
      const int old = current;
      current = static_cast<std::int16_t>(n - 1);
      // With 20 items in 8 rows the target is 12. With 3 items the difference is -5, so top
      // becomes 0 and the whole list is redrawn.
      if (top != n - rows) {
        top = static_cast<std::int16_t>(std::max(0, n - rows));
        scroll();
      } else {
        drawRow(old);
        drawRow(current);
      }
      break;
    }
    case kKeyUp:
      if (current <= 0) return;
      stepBy(-1);
      break;
    case kKeyDown:
      if (current >= n - 1) return;
      stepBy(1);
      break;
    case kKeyPgUp:
      if (current <= 0) return;
      pageUp();
      break;
    case kKeyPgDn:
      if (current >= n - 1) return;
      pageDown();
      break;
    default: return;
  }
  post(event, kBroadcastPickChanged);
}

void PickList::handleMouse(Event& event) {
  const int h = rowHeight();
  const Point local = toLocal(Point(event.x, event.y));
  // A press in the margin above or left of the rows hits no row and is left alone.
  if (local.x < kHitInset || local.y < kHitInset || local.x >= kHitInset + size.x - 2) return;
  // The division includes the pixel between rows: with a height of 16, y 40 gives (40 - 4) / 17 =
  // 2, the third row.
  const int k = (local.y - kHitInset) / (h + 1);
  if (k >= rows) return;
  const int hit = top + k;
  if (hit >= itemCount()) return;

  bool chosen = false;
  if (hit != current) {
    const int old = current;
    current = static_cast<std::int16_t>(hit);
    drawRow(old);
    drawRow(current);
  } else {
    if (justSelected)
      justSelected = 0;  // this press only made the list current
    else
      chosen = true;
    // Draws the row plain and then highlighted again after a pause: once for a press that does not
    // choose, twice for one that does.
    const auto flash = [this] {
      drawItem(current, false);
      host::Host::current().delayMillis(kFlashMillis);
      drawItem(current, true);
    };
    flash();
    if (chosen) flash();
  }
  if (chosen) {
    // post consumes the event it is given, so a copy goes first and the original is left for the
    // second broadcast. A choice therefore posts 15001 and then 15000.
    Event notice = event;
    post(notice, kBroadcastPickChosen);
  }
  post(event, kBroadcastPickChanged);
}

void PickList::handleEvent(Event& event) {
  View::handleEvent(event);
  switch (event.what) {
    case kEventKey: handleKey(event); break;
    case kEventMouse:
      if (event.code & host::kMouseLeftPressed) handleMouse(event);
      break;
    case kEventBroadcast:
      // An idle broadcast ends the grace after selection, so the next press on the current row
      // chooses it. Scroll broadcasts count only from this list's own bar.
      if (event.code == kBroadcastIdle)
        justSelected = 0;
      else if (event.code == kBroadcastScrolled && scrollBar != nullptr &&
               event.infoPointer == scrollBar)
        syncWithScrollBar();
      break;
    default: break;
  }
}

}  // namespace winlib
