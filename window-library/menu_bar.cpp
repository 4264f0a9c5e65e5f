#include "window-library/menu_bar.h"

#include <algorithm>
#include <string>

#include "host/kit/kit.h"
#include "window-library/application.h"
#include "window-library/event.h"
#include "window-library/screen.h"

namespace winlib {

namespace {

constexpr int kColumn = 8;         // pixels a character
constexpr int kRowHeight = 16;     // pixels a box row
constexpr int kComposeLast = 319;  // page-1 rows 0..319 are where menus compose
constexpr int kStripBottom = 320;  // the saved strips end at this page-1 row
// A strip reaching above this row could meet the composition of a short view (the bar,
// the status line); taller boxes keep their background on the heap.
constexpr int kStripTallest = kStripBottom - 160;
constexpr char kSubMenuMark = 0x10;  // a right-pointing triangle in the screen font

int visibleLength(const MenuItem* item) {
  return item->hasText() ? labelLength(*item->text, kHotMark) : 0;
}

// Writes a label at the current point: the parts between `~` marks alternate between the
// text colour and the hot-letter colour, so "~N~ew" shows N in the hot colour.
void writeLabel(host::Kit& kit, const std::string& label, int textColour, int hotColour) {
  bool hot = false;
  std::size_t from = 0;
  for (;;) {
    const std::size_t mark = label.find(kHotMark, from);
    const std::size_t end = mark == std::string::npos ? label.size() : mark;
    if (end > from) {
      kit.setColor(hot ? hotColour : textColour);
      kit.text(label.data() + from, static_cast<int>(end - from));
    }
    if (mark == std::string::npos) return;
    hot = !hot;
    from = mark + 1;
  }
}

// Hides the pointer and keeps the drawing colour for one drawing step.
class DrawingStep {
 public:
  DrawingStep() : saved_(host::kit().color()) {
    hideMouse();
    host::kit().setJustify(-1, -1);
  }
  ~DrawingStep() {
    host::kit().setActivePage(0);
    host::kit().setColor(saved_);
    showMouse();
  }
  DrawingStep(const DrawingStep&) = delete;
  DrawingStep& operator=(const DrawingStep&) = delete;

 private:
  int saved_;
};

// ---- Box size and place.

int boxWidth(const Menu* entries) {
  int width = 0;
  for (const MenuItem* item = entries != nullptr ? entries->first : nullptr; item != nullptr;
       item = item->next) {
    if (!item->hasText()) continue;
    int w = (visibleLength(item) + 2) * kColumn;
    if (item->isSubMenu())
      w += 24;  // room for the submenu mark
    else if (const std::string* keyName = item->keyText())
      w += (static_cast<int>(keyName->size()) + 2) * kColumn;
    width = std::max(width, w);
  }
  return width;
}

int boxRows(const Menu* entries) {
  int rows = 0;
  for (const MenuItem* item = entries != nullptr ? entries->first : nullptr; item != nullptr;
       item = item->next)
    ++rows;
  return rows;
}

// x, y, width, height of the box: n rows are 16 n + 8 pixels high. The whole height is
// fitted, so the bottom frame stays inside the limit too.
Rect boxBounds(const Rect& place, const Menu* entries) {
  const int width = boxWidth(entries);
  const int height = kRowHeight * boxRows(entries) + 8;
  int x = place.x1, y = place.y1;
  if (x + width > place.x2) x = place.x2 - width;
  x = std::max(x, 0);
  if (y + height > place.y2) y = place.y2 - height;
  y = std::max(y, 0);
  return Rect(x, y, width, height);
}

}  // namespace

// ---- MenuBar -----------------------------------------------------------------------------

MenuBar::MenuBar(const Rect& bounds, MenuItem* chain, int c, const MenuColours& colourSet)
    : MenuBar(bounds, std::make_unique<Menu>(chain), c, colourSet) {}

MenuBar::MenuBar(const Rect& bounds, std::unique_ptr<Menu> ownMenu, int c,
                 const MenuColours& colourSet)
    : MenuView(bounds, c, colourSet),
      ownedMenu_(ownMenu != nullptr ? std::move(ownMenu) : std::make_unique<Menu>()) {
  setName("MenuBar");
  menu = ownedMenu_.get();
  options = static_cast<ViewOptions>(options | kOptEarly);
  acceptedEvents = static_cast<std::uint16_t>(acceptedEvents | kEventKey);
}

MenuBar::~MenuBar() {
  if (gMenuBar == this) gMenuBar = nullptr;
}

std::uint16_t MenuBar::run() {
  const std::uint16_t result = MenuView::run();
  redraw();
  return result;
}

Rect MenuBar::itemRect(MenuItem* item) {
  int left = 0;
  for (MenuItem* i = menu->first; i != nullptr; i = i->next) {
    const int width = i->hasText() ? (visibleLength(i) + 4) * kColumn : 0;
    if (i == item) return Rect(left, origin.y, left + width, size.y);
    left += width;
  }
  return Rect(0, 0, 0, 0);
}

int MenuBar::titleX(MenuItem* item) {
  int x = toScreen(Point(0, 0)).x + kColumn;
  for (MenuItem* i = menu->first; i != nullptr && i != item; i = i->next)
    if (i->hasText()) x += (visibleLength(i) + 2) * kColumn + 16;
  return x;
}

// The title's area x..r, rows 4..25 of page 1, as draw() and drawItem() both show it.
void MenuBar::paintTitle(MenuItem* item, int x, int fillColour) {
  host::Kit& kit = host::kit();
  const int r = x + (visibleLength(item) + 2) * kColumn;
  const bool disabled = itemDisabled(item);
  const bool highlighted = !disabled && fillColour != colour;
  kit.setColor(highlighted ? fillColour : colour);
  kit.fillRect(x, 4, r, 25);
  if (highlighted) drawBevel(colours[0], colours[1], 2, x, 4, r, 25, 2);  // pressed in
  const int textColour = disabled ? colours[4] : item == current ? colours[6] : colours[2];
  kit.moveTo(x + kColumn, 22);
  writeLabel(kit, *item->text, textColour, disabled ? colours[4] : colours[3]);
}

void MenuBar::draw() {
  host::Kit& kit = host::kit();
  DrawingStep step;
  const Point s = toScreen(Point(0, 0));
  const int w1 = size.x, h1 = size.y;
  kit.setClip(0, 0, gMaxX, kComposeLast);
  kit.setActivePage(1);
  kit.setColor(colour);
  kit.fillRect(0, 0, w1, h1);
  drawBevel(colours[0], colours[1], 1, 0, 0, w1, h1, 2);
  int x = s.x + kColumn;
  for (MenuItem* item = menu->first; item != nullptr; item = item->next) {
    if (!item->hasText()) continue;
    const int r = x + (visibleLength(item) + 2) * kColumn;
    // A title that does not fit is left out but keeps its room.
    if (r < w1) paintTitle(item, x, item == current ? colours[5] : colour);
    x = r + 16;
  }
  kit.setActivePage(0);
  applyClip();
  kit.transfer(0, w1, 0, h1, s.x, s.y + h1, 1, 0);
}

void MenuBar::drawItem(MenuItem* item, int c) {
  if (item == nullptr || !item->hasText() || itemDisabled(item)) return;
  host::Kit& kit = host::kit();
  DrawingStep step;
  const int sy = toScreen(Point(0, 0)).y;
  const int x = titleX(item);
  const int r = x + (visibleLength(item) + 2) * kColumn;
  kit.setClip(0, 0, gMaxX, gMaxY);
  kit.transfer(x, r, sy + 4, sy + 25, x, 25, 0, 1);
  kit.setActivePage(1);
  // Painted where draw() composes it, at the bar's rows 4..25.
  kit.setClip(x, 0, r, kComposeLast);
  paintTitle(item, x, c);
  kit.setActivePage(0);
  kit.setClip(0, 0, gMaxX, gMaxY);
  kit.transfer(x, r, 4, 25, x, sy + 25, 1, 0);
}

// ---- MenuBox -----------------------------------------------------------------------------

MenuBox::MenuBox(const Rect& place, Menu* entries, MenuView* opener, int c,
                 const MenuColours& colourSet)
    : MenuView(boxBounds(place, entries), entries, opener, c, colourSet) {
  setName("MenuBox");
  options = static_cast<ViewOptions>(options | kOptEarly);
  saveBackground();
}

MenuBox::~MenuBox() = default;

bool MenuBox::isValid(Command command) {
  if (!View::isValid(command)) return false;
  return command != 0 || saveY != 0 || !background.empty();
}

void MenuBox::saveBackground() {
  host::Kit& kit = host::kit();
  DrawingStep step;
  const Point s = toScreen(Point(0, 0));
  const int w1 = size.x, h1 = size.y;
  const int parentSaveX = parent != nullptr ? parent->saveX : gMaxX;
  const int stripX = (parentSaveX - (w1 + 1)) & ~7;
  if (stripX < 0 || h1 > kStripBottom - kStripTallest) {
    saveX = static_cast<std::int16_t>(parentSaveX);
    saveY = 0;
    kit.setActivePage(0);
    kit.moveTo(s.x, s.y + h1);
    kit.getImage(background, w1 + 1, h1 + 1);
  } else {
    saveX = static_cast<std::int16_t>(stripX);
    saveY = kStripBottom;
    kit.transfer(s.x, s.x + w1, s.y, s.y + h1, saveX, saveY, 0, 1);
  }
}

void MenuBox::moveStripsOff(int x1, int y1, int x2, int y2) {
  host::Kit& kit = host::kit();
  for (MenuView* v = this; v != nullptr; v = v->parent) {
    if (v->saveY == 0) continue;
    const int sx1 = v->saveX, sx2 = v->saveX + v->size.x;
    const int sy1 = v->saveY - v->size.y, sy2 = v->saveY;
    if (sx2 < x1 || x2 < sx1 || sy2 < y1 || y2 < sy1) continue;
    const int active = kit.activePage();
    kit.setActivePage(1);
    kit.moveTo(v->saveX, v->saveY);
    kit.getImage(v->background, v->size.x + 1, v->size.y + 1);
    kit.setActivePage(active);
    v->saveY = 0;
  }
}

void MenuBox::restoreBackground() {
  host::Kit& kit = host::kit();
  DrawingStep step;
  const Point s = toScreen(Point(0, 0));
  const int w1 = size.x, h1 = size.y;
  if (saveY != 0) {
    kit.transfer(saveX, saveX + w1, saveY - h1, saveY, s.x, s.y + h1, 1, 0);
  } else if (!background.empty()) {
    kit.setActivePage(0);
    kit.moveTo(s.x, s.y + h1);
    kit.putImage(background, w1 + 1, h1 + 1);
    background.clear();
    background.shrink_to_fit();
  }
  // Off the screen now: a redraw (the owner selecting its next child) must not bring it back.
  setState(kStateVisible, false, false);
}

int MenuBox::rowOf(MenuItem* item) const {
  int k = 0;
  for (const MenuItem* i = menu != nullptr ? menu->first : nullptr; i != nullptr; i = i->next, ++k)
    if (i == item) return k;
  return -1;
}

Rect MenuBox::itemRect(MenuItem* item) {
  const int k = rowOf(item);
  if (k < 0) return Rect(0, 0, 0, 0);
  return Rect(2, 3 + kRowHeight * k, size.x - 4, 19 + kRowHeight * k);
}

void MenuBox::paintRow(MenuItem* item, int bottom, int fillColour) {
  host::Kit& kit = host::kit();
  const int w1 = size.x;
  // Each row stays inside its own rows, so a row painted alone matches the whole box.
  const int cx1 = kit.clipX1(), cy1 = kit.clipY1(), cx2 = kit.clipX2(), cy2 = kit.clipY2();
  kit.setClip(std::max(cx1, 2), std::max(cy1, bottom - 16), std::min(cx2, w1 - 2),
              std::min(cy2, bottom - 1));
  kit.setColor(colour);
  kit.fillRect(2, bottom - 16, w1 - 2, bottom - 1);
  if (!item->hasText()) {
    // An etched rule.
    kit.setColor(colours[1]);
    kit.fillRect(2, bottom - 9, w1 - 2, bottom - 8);
    kit.setColor(colours[0]);
    kit.moveTo(2, bottom - 7);
    kit.lineTo(w1 - 2, bottom - 7);
  } else {
    const bool disabled = itemDisabled(item);
    if (!disabled && fillColour != colour) {
      kit.setColor(fillColour);
      kit.fillRect(4, bottom - 16, w1 - 4, bottom - 1);
    }
    const int textColour = disabled ? colours[4] : item == current ? colours[6] : colours[2];
    kit.moveTo(8, bottom);
    writeLabel(kit, *item->text, textColour, disabled ? textColour : colours[3]);
    if (item->isSubMenu()) {
      kit.setColor(textColour);
      kit.moveTo(w1 - 16, bottom);
      kit.text(&kSubMenuMark, 1);
    } else if (const std::string* keyName = item->keyText()) {
      const int k = static_cast<int>(keyName->size());
      kit.setColor(disabled ? colours[4] : colours[3]);
      kit.moveTo(w1 - (k + 1) * kColumn, bottom);  // its right end 8 pixels from the edge
      kit.text(keyName->data(), k);
    }
  }
  kit.setClip(cx1, cy1, cx2, cy2);
}

void MenuBox::draw() {
  host::Kit& kit = host::kit();
  DrawingStep step;
  const Point s = toScreen(Point(0, 0));
  const int w1 = size.x, h1 = size.y;
  moveStripsOff(0, 0, w1, h1);
  kit.setClip(0, 0, gMaxX, kComposeLast);
  kit.setActivePage(1);
  kit.setColor(colour);
  kit.fillRect(0, 0, w1, h1);
  drawBevel(colours[0], colours[1], 1, 0, 0, w1, h1, 2);
  int bottom = 19;
  for (MenuItem* item = menu != nullptr ? menu->first : nullptr; item != nullptr;
       item = item->next, bottom += kRowHeight)
    paintRow(item, bottom, item == current ? colours[5] : colour);
  kit.setActivePage(0);
  applyClip();
  kit.transfer(0, w1, 0, h1, s.x, s.y + h1, 1, 0);
}

void MenuBox::drawItem(MenuItem* item, int c) {
  if (item == nullptr || itemDisabled(item)) return;
  const int k = rowOf(item);
  if (k < 0) return;
  host::Kit& kit = host::kit();
  DrawingStep step;
  const Point s = toScreen(Point(0, 0));
  const int w1 = size.x;
  const int top = s.y + 3 + kRowHeight * k;  // the row's screen rows top..top + 15
  // Composed at page-1 rows 3..18, where draw() puts the first row.
  moveStripsOff(0, 3, w1, 18);
  kit.setClip(0, 0, gMaxX, gMaxY);
  kit.transfer(s.x, s.x + w1, top, top + 15, 0, 18, 0, 1);
  kit.setActivePage(1);
  paintRow(item, 19, c);
  kit.setActivePage(0);
  kit.transfer(2, w1 - 2, 3, 18, s.x + 2, top + 15, 1, 0);
}

}  // namespace winlib
