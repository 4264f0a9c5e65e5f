#include "window-library/toggle_item.h"

#include <cctype>
#include <utility>

#include "host/input/mouse.h"
#include "host/kit/kit.h"
#include "window-library/application.h"
#include "window-library/control_group.h"
#include "window-library/event.h"
#include "window-library/group.h"
#include "window-library/screen.h"

namespace winlib {

namespace {

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

}  // namespace

// ---- ToggleItem ----------------------------------------------------------------------

ToggleItem::ToggleItem(const Rect& bounds, int c, const ToggleColours& colourSet,
                       std::string_view titleText, Command cmd, HelpContext context,
                       int ownFontHeight)
    : View(bounds.x1, bounds.y1, bounds.x2, bounds.y2, c),
      title(titleText),
      fontHeight(static_cast<std::int16_t>(ownFontHeight)),
      colours(colourSet),
      command(cmd) {
  setHelpContext(context);
  options = static_cast<ViewOptions>(options | kOptSelectable | kOptFirstClick | kOptLate);
  acceptedEvents = static_cast<std::uint16_t>(acceptedEvents | kEventKey);
}

ToggleItem::~ToggleItem() = default;

char ToggleItem::hotLetter() const {
  const std::size_t mark = title.find(kHotMark);
  if (mark == std::string::npos || mark + 1 >= title.size()) return 0;
  return upper(title[mark + 1]);
}

bool ToggleItem::acceptsMouse() { return true; }

void ToggleItem::announcePress() {
  (void)sendMessage(owner, kEventBroadcast, kBroadcastRadioSelected, this);  // a notice only
}

bool ToggleItem::pressedByKey(const Event& event) const {
  const char hot = hotLetter();
  const char character = static_cast<char>(event.code & 0xFF);
  if ((state & kStateFocused) && character == ' ') return true;
  if (hot == 0) return false;
  if (altKeyCode(hot) != 0 && event.code == altKeyCode(hot)) return true;
  return owner != nullptr && owner->dispatchStage == kStageLate && upper(character) == hot;
}

void ToggleItem::handleEvent(Event& event) {
  View::handleEvent(event);
  switch (event.what) {
    case kEventKey:
      if (disabled != 0 || !pressedByKey(event)) return;
      press((state & kStateSelected) != 0);
      announcePress();
      select();
      consumeEvent(event);
      break;
    case kEventMouse:
      if (disabled != 0 || !(event.code & host::kMouseLeftPressed)) return;
      if (acceptsMouse()) {
        press(true);
        announcePress();
      }
      consumeEvent(event);
      break;
    case kEventBroadcast:
      if (event.code != kBroadcastDisabled && event.code != kBroadcastEnabled) return;
      if (infoCommand(event) != command) return;
      if (event.code == kBroadcastDisabled) {
        options = static_cast<ViewOptions>(options & ~kOptSelectable);
        disabled = 1;
      } else {
        options = static_cast<ViewOptions>(options | kOptSelectable);
        disabled = 0;
      }
      redraw();
      break;
    default: break;
  }
}

void ToggleItem::setState(ViewState bits, bool onNow, bool redrawNow) {
  View::setState(bits, onNow, redrawNow);
  if (redrawNow && bits == kStateFocused) redraw();
}

void ToggleItem::draw() {
  host::Kit& kit = host::kit();
  Composer compose(*this, fontHeight, false);
  const bool focused = (state & kStateFocused) != 0;
  if (focused) {
    kit.setColor(colours[0]);
    kit.fillRect(compose.x(), 0, compose.x() + size.x, size.y);
  }
  drawMark();

  const int r = kit.rowsToPixels(1);
  int labelColour = focused ? colours[8] : colours[5];
  int hotColour = focused ? colours[9] : colours[6];
  if (disabled != 0) labelColour = hotColour = colours[7];
  kit.setJustify(-1, -1);
  kit.moveTo(compose.x() + r + 8, (r + size.y) / 2);
  // One character at a time: the marks are left out and the letter after the first one
  // takes the hot colour.
  const std::size_t mark = title.find(kHotMark);
  for (std::size_t i = 0; i < title.size(); ++i) {
    if (title[i] == kHotMark) continue;
    const bool hot = mark != std::string::npos && i == mark + 1;
    kit.setColor(hot ? hotColour : labelColour);
    kit.text(title.data() + i, 1);
  }
}

// ---- RadioButton ---------------------------------------------------------------------

RadioButton::RadioButton(const Rect& bounds, int c, const ToggleColours& colourSet,
                         std::string_view titleText, Command cmd, HelpContext context,
                         int ownFontHeight)
    : ToggleItem(bounds, c, colourSet, titleText, cmd, context, ownFontHeight) {
  setName("RadioButton");
}

RadioButton::~RadioButton() = default;

void RadioButton::press(bool redrawNow) {
  const bool wasOff = on == 0;
  on = 1;
  if (redrawNow && wasOff) redraw();
}

void RadioButton::handleEvent(Event& event) {
  ToggleItem::handleEvent(event);
  if (event.what == kEventBroadcast && event.code == kBroadcastRadioNone) {
    if (owner != nullptr && owner->current == this) {
      on = 1;
      redraw();
    }
  } else if (event.what == kEventBroadcast && event.code == kBroadcastRadioSelected) {
    // Only a press of another button of the same group takes the choice away; a 101 that
    // names anything else (a button of another group, any other view) changes nothing.
    if (event.infoPointer != this && owner != nullptr && isChildOf(*owner, event.infoPointer)) {
      on = 0;
      redraw();
    }
  } else if (event.what == kEventCommand && event.code == kCmdPressRadio) {
    press(true);
    announcePress();
    consumeEvent(event);
  }
}

void RadioButton::drawMark() {
  host::Kit& kit = host::kit();
  const int r = kit.rowsToPixels(1);
  const int s = r == 8 ? 6 : r == 14 ? 11 : r == 16 ? 13 : r;
  const int x = toScreen(Point(0, 0)).x + ((r + 8 - s) >> 1);
  const int y = (size.y - s) >> 1;
  const int n = s >> 1;
  const bool focused = (state & kStateFocused) != 0;
  int a = focused ? colours[3] : colours[1];
  int b = focused ? colours[4] : colours[2];
  if (on != 0) std::swap(a, b);

  // Left and bottom edges in a, right and top in b, from the top vertex round.
  kit.moveTo(x + n, y);
  kit.setColor(a);
  kit.lineRel(-n, n);
  kit.lineRel(n, n);
  kit.setColor(b);
  kit.lineRel(n, -n);
  kit.lineRel(-n, -n);
  if (on == 0) return;

  // The inside, as ever smaller diamonds two pixels wide at top and bottom.
  kit.setColor(a);
  kit.moveTo(x + n - 1, y + 3);
  for (int m = n - 3; m >= 1; --m) {
    kit.lineRel(-m, m);
    kit.lineRel(m, m);
    kit.lineRel(1, 0);
    kit.lineRel(m, -m);
    kit.lineRel(-m, -m);
    kit.lineRel(-1, 1);
  }
  kit.lineRel(2, 0);
}

}  // namespace winlib
