/*
 * Runs and paints a push button that ends each accepted press by posting its command. Events enter
 * through handleEvent, which ignores presses while the button is inactive or its command is
 * disabled; a mouse press goes on to trackMouse, a key is judged by pressedByKey, and both ways
 * finish in postCommand. The field pressed links input to painting: it is changed first and
 * redraw() is called after it, because draw() reads it to choose the bevel and the label position.
 * Broadcasts about the button's command switch its selectable option on and off.
 */
#include "window-library/button.h"

#include "host/input/mouse.h"
#include "host/kit/kit.h"
#include "window-library/application.h"
#include "window-library/event.h"
#include "window-library/group.h"
#include "window-library/screen.h"

namespace winlib {

namespace {

// A BIOS key word: scan code 1Ch in the high byte, carriage return 0Dh in the low one.
constexpr KeyCode kKeyEnter = 0x1C0D;

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// A button without an owner counts as outside the late stage, so it answers neither its plain hot
// letter nor the default Enter.
bool inLateStage(const Group* owner) {
  return owner != nullptr && owner->dispatchStage == kStageLate;
}

}  // namespace

Button::Button(const Rect& bounds, int c, std::string_view titleText, Command cmd,
               const ButtonColours& colourSet, bool isDefault, int ownFontHeight)
    : View(bounds.x1, bounds.y1, bounds.x2, bounds.y2, c),
      command(cmd),
      title(titleText),
      colours(colourSet),
      fontHeight(static_cast<std::int16_t>(ownFontHeight)) {
  setName("Button");
  options =
      static_cast<ViewOptions>(options | kOptSelectable | kOptFirstClick | kOptEarly | kOptLate);
  if (isDefault) options = static_cast<ViewOptions>(options | kOptDefaultButton);
  acceptedEvents = static_cast<std::uint16_t>(acceptedEvents | kEventKey);
}

Button::~Button() = default;

// For "E~x~it" the mark is at 1 and the result is 'X'. Callers must test for 0 before comparing,
// since keys without a character carry 0 in their low byte too.
char Button::hotLetter() const {
  const std::size_t mark = title.find(kHotMark);
  // A mark at the very end has no letter after it.
  if (mark == std::string::npos || mark + 1 >= title.size()) return 0;
  return upper(title[mark + 1]);
}

bool Button::isValid(Command cmd) { return View::isValid(cmd); }

bool Button::takesEnter() { return true; }

void Button::setState(ViewState bits, bool on, bool redrawNow) {
  View::setState(bits, on, redrawNow);
  // The base call has already stored the new bits, so draw() sees the state it has to show.
  if (redrawNow && (bits & (kStateSelected | kStateFocused))) redraw();
}

void Button::whileHeld() {}

void Button::postCommand() {
  Event e;
  e.what = kEventCommand;
  e.code = command;
  e.infoPointer = owner;
  postEvent(e);
}

// Here pressed is the state the pointer asks for and drawn is the state last painted. They start
// as 1 and 0, so the first round paints the button pressed; later rounds repaint only after the
// pointer has crossed the edge.
void Button::trackMouse() {
  pressed = 1;
  applyClip();
  std::int16_t drawn = 0;
  Event e;
  do {
    if (pressed != drawn) redraw();
    getEvent(e);
    drawn = pressed;
    pressed = containsPoint(Point(e.x, e.y)) ? 1 : 0;
    if (pressed) whileHeld();
  } while (mouseButtons() != 0);
  // The last position read decides: a release inside posts the command, a release outside cancels
  // the press.
  if (pressed) {
    postCommand();
    pressed = 0;
  }
  // By now pressed is 0 on both paths, so a button last painted pressed is painted raised again.
  if (drawn) redraw();
}

bool Button::pressedByKey(const Event& event) {
  const char hot = hotLetter();
  const char character = static_cast<char>(event.code & 0xFF);
  if ((state & kStateFocused) && (character == ' ' || event.code == kKeyEnter)) return true;
  if (hot != 0 && event.code == altKeyCode(hot)) return true;
  // Only the late stage accepts the bare letter, so a focused view that takes typed text gets it
  // first.
  if (hot != 0 && inLateStage(owner) && upper(character) == hot) return true;
  return (options & kOptDefaultButton) && event.code == kKeyEnter && inLateStage(owner);
}

void Button::handleEvent(Event& event) {
  View::handleEvent(event);
  switch (event.what) {
    case kEventMouse:
      // Returning without consuming leaves the event to other views.
      if (!(state & kStateActive) || !isCommandEnabled(command)) return;
      if ((event.code & host::kMouseLeftPressed) && containsPoint(Point(event.x, event.y)))
        trackMouse();
      // A mouse event is used up here even when it started no tracking, such as one without the
      // left button.
      consumeEvent(event);
      break;
    case kEventKey:
      if (!(state & kStateActive) || !isCommandEnabled(command)) return;
      if (!pressedByKey(event)) return;
      pressed = 1;
      redraw();
      // A key has no release to follow, so the pressed look is held for three ticks to be seen.
      host::kit().waitTicks(3);
      pressed = 0;
      redraw();
      postCommand();
      consumeEvent(event);
      break;
    case kEventBroadcast:
      if (infoCommand(event) != command) return;
      if (event.code == kBroadcastDisabled) {
        // The option is cleared before the owner moves the selection on, so this button no longer
        // counts as selectable during that search.
        options = static_cast<ViewOptions>(options & ~kOptSelectable);
        if ((state & kStateSelected) && owner != nullptr) owner->selectNextChild(true);
        redraw();
      } else if (event.code == kBroadcastEnabled) {
        options = static_cast<ViewOptions>(options | kOptSelectable);
        redraw();
      }
      break;
    default: break;
  }
}

void Button::draw() {
  applyClip();
  // Nothing visible: leave before the pointer is hidden or the page and colour are changed, so
  // there is nothing to put back.
  if (clip.x2 < clip.x1 || clip.y2 < clip.y1) return;

  host::Kit& kit = host::kit();
  const Point s = toScreen(Point(0, 0));
  if (fontHeight != 0) setFontHeight(fontHeight);
  hideMouse();
  kit.setJustify(-1, -1);
  const int saved = kit.color();

  // Composed on page 1 at the screen x's offset within its byte, so the copy is aligned.
  const int o = s.x & 7;
  const int w1 = size.x, h1 = size.y;
  clipToScreen();
  kit.setClip(0, 0, gMaxX, gMaxY);
  kit.setActivePage(1);
  kit.setColor(colour);
  kit.fillRect(o, 0, o + w1, h1);
  drawBevel(colours[0], colours[1], pressed ? 2 : 1, o + 2, 2, o + w1 - 2, h1 - 2, 2);

  const bool enabled = isCommandEnabled(command);
  const bool selected = (state & kStateSelected) != 0;
  View* current = owner != nullptr ? owner->current : nullptr;
  // The default outline gives way while the owner's current child uses Enter itself, since Enter
  // would not reach this button then.
  const bool showsDefault =
      (options & kOptDefaultButton) && !(current != nullptr && current->takesEnter());
  kit.setColor(colours[5]);
  if (selected || showsDefault) kit.boxOutline(o, 0, o + w1, h1);
  kit.boxOutline(o + 1, 1, o + w1 - 1, h1 - 1);
  if (!pressed && enabled && selected) {
    kit.setColor(colours[1]);
    kit.boxOutline(o + 5, 5, o + w1 - 5, h1 - 5);
  }

  const int width = kit.columnsToPixels(labelLength(title, kHotMark));
  // With w1 = 64 and a label 16 pixels wide, the text starts (65 - 16) >> 1 = 24 pixels from the
  // left edge.
  int x = o + ((w1 + 1 - width) >> 1);
  int y = ((h1 + 1) >> 1) + (kit.rowsToPixels(1) >> 1);
  if (pressed) {
    x += 2;
    y += 1;
  }
  const int textColour = enabled ? colours[2] : colours[4];
  const std::size_t mark = title.find(kHotMark);
  kit.moveTo(x, y);
  kit.setColor(textColour);
  // "~O~k" has its mark at 0: nothing is written here, then the letter at 1, then the rest from 3,
  // past the closing mark.
  kit.text(title.data(), static_cast<int>(mark == std::string::npos ? title.size() : mark));
  if (mark != std::string::npos) {
    // The letter after the mark, then what follows the closing mark; a label that ends
    // early has nothing more to write.
    if (mark + 1 < title.size()) {
      kit.setColor(enabled ? colours[3] : colours[4]);
      kit.text(title.data() + mark + 1, 1);
    }
    if (mark + 3 < title.size()) {
      kit.setColor(textColour);
      kit.text(title.data() + mark + 3, static_cast<int>(title.size() - mark - 3));
    }
  }

  // The clip was opened to the whole page for composing; the view's own clip must be back before
  // the copy reaches the visible page.
  applyClip();
  copyToScreen(this, o, 0, o + w1, h1, s.x, s.y, 1, 0);
  kit.setActivePage(0);
  kit.setColor(saved);
  if (fontHeight != 0) setFontHeight(gRowHeight);
  showMouse();
}

}  // namespace winlib
