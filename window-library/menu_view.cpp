/*
 * Turns keys, presses and commands into menu choices through nested modal loops, one run() for
 * each open level. Outside a menu, handleEvent() either posts a shortcut's command directly or
 * calls startMenu(), which has the owner run the view. Inside, run() reads an event, updates
 * current, moves the highlight and then opens a box through openSubMenu() or ends. Levels
 * communicate in two ways: a chosen command travels up as a return value, while an event that
 * closed a box is posted again for the level above. A view writes itself into infoPointer before
 * posting, so it does not post the same event twice.
 */
#include "window-library/menu_view.h"

#include "host/input/mouse.h"
#include "window-library/event.h"
#include "window-library/group.h"
#include "window-library/menu_bar.h"
#include "window-library/screen.h"

namespace winlib {

namespace {

// Key codes hold the scan code in the high byte and the character in the low byte: Esc is scan
// 0x01 with character 0x1B. The cursor keys have a zero low byte, which findHotLetter() rejects.
constexpr KeyCode kKeyEsc = 0x011B;
constexpr KeyCode kKeyEnter = 0x1C0D;
constexpr KeyCode kKeyHome = 0x4700;
constexpr KeyCode kKeyEnd = 0x4F00;
constexpr KeyCode kKeyUp = 0x4800;
constexpr KeyCode kKeyDown = 0x5000;
constexpr KeyCode kKeyLeft = 0x4B00;
constexpr KeyCode kKeyRight = 0x4D00;
constexpr std::uint16_t kAnyButton = 7;

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Dragging with a button held is only seen where the driver reports presses and releases.
bool mouseCallbackInstalled() {
  return gMouseDriver != nullptr && gMouseDriver->buttonCount() != 0;
}

Point pointerOf(const Event& event) { return Point(event.x, event.y); }

}  // namespace

MenuView::MenuView(const Rect& bounds, int c, const MenuColours& colourSet)
    : MenuView(bounds, nullptr, nullptr, c, colourSet) {}

// The x2 and y2 of bounds carry the width and height, whereas the rectangles from itemRect() hold
// right and bottom edges.
MenuView::MenuView(const Rect& bounds, Menu* shown, MenuView* opener, int c,
                   const MenuColours& colourSet)
    : View(bounds.x1, bounds.y1, bounds.x2, bounds.y2, c),
      saveX(gMaxX),
      parent(opener),
      menu(shown),
      colours(colourSet) {
  setName("MenuView");
}

MenuView::~MenuView() = default;

// ---- Item walks --------------------------------------------------------------------------

Rect MenuView::itemRect(MenuItem*) { return Rect(0, 0, 0, 0); }

bool MenuView::itemDisabled(MenuItem* item) {
  return item != nullptr && !isCommandEnabled(item->command);
}

bool MenuView::selectable(MenuItem* item) {
  return item != nullptr && item->hasText() && isCommandEnabled(item->command);
}

// Disabled items and rules are returned too, so a caller that wants to choose the result must test
// selectable() first.
MenuItem* MenuView::itemUnder(const Event& event) {
  if (menu == nullptr) return nullptr;
  const Point p = toLocal(pointerOf(event));
  for (MenuItem* item = menu->first; item != nullptr; item = item->next)
    if (itemRect(item).contains(p)) return item;
  return nullptr;
}

MenuItem* MenuView::nextItem(MenuItem* item) {
  return item->next != nullptr ? item->next : menu->first;
}

// The chain is linked forwards only, so the predecessor is found by walking from the start. The
// first item wraps to the last: in A, B, C the item before A is C. The item must not be null.
MenuItem* MenuView::prevItem(MenuItem* item) {
  MenuItem* before = menu->first;
  if (before == item) {
    while (before->next != nullptr) before = before->next;
    return before;
  }
  while (before != nullptr && before->next != item) before = before->next;
  return before != nullptr ? before : item;
}

// Steps at least once and skips rules and disabled items: in A, rule, B, moving forward from A
// lands on B. Coming back to the start ends the search, so a menu with nothing selectable cannot
// loop for ever.
void MenuView::moveCurrent(bool forward) {
  if (current == nullptr) return;
  MenuItem* const start = current;
  do {
    current = forward ? nextItem(current) : prevItem(current);
  } while (current != start && !selectable(current));
}

// Works while a box is open because the opener is still inside openSubMenu() and keeps its current
// item. The pointer is converted with the parent's toLocal(), since the item's rectangle is in the
// parent's coordinates.
bool MenuView::onParentItem(const Event& event) {
  if (parent == nullptr || parent->current == nullptr) return false;
  return parent->itemRect(parent->current).contains(parent->toLocal(pointerOf(event)));
}

bool MenuView::inAncestor(const Event& event) {
  for (MenuView* v = parent; v != nullptr; v = v->parent)
    if (v->containsPoint(pointerOf(event))) return true;
  return false;
}

MenuView* MenuView::topView() {
  MenuView* v = this;
  while (v->parent != nullptr) v = v->parent;
  return v;
}

MenuItem* MenuView::findHotLetter(char letter) {
  letter = upper(letter);
  if (letter == 0 || menu == nullptr) return nullptr;
  for (MenuItem* item = menu->first; item != nullptr; item = item->next)
    if (item->hasText() && !itemDisabled(item) && item->hotLetter() == letter) return item;
  return nullptr;
}

// A submenu is searched without testing its title's own state, so a greyed title does not hide its
// entries' shortcuts. The test for a zero keyCode keeps entries without a shortcut from matching a
// key code of 0.
MenuItem* MenuView::findKeyIn(Menu* in, KeyCode keyCode) {
  if (in == nullptr) return nullptr;
  for (MenuItem* item = in->first; item != nullptr; item = item->next) {
    if (!item->hasText()) continue;
    if (item->isSubMenu()) {
      if (MenuItem* found = findKeyIn(item->subMenu(), keyCode)) return found;
    } else if (item->command != 0 && item->keyCode != 0 && item->keyCode == keyCode &&
               !itemDisabled(item)) {
      return item;
    }
  }
  return nullptr;
}

MenuItem* MenuView::findKeyCode(KeyCode keyCode) { return findKeyIn(menu, keyCode); }

bool MenuView::shownStateStale(Menu* in) {
  if (in == nullptr) return false;
  for (MenuItem* item = in->first; item != nullptr; item = item->next) {
    if (item->isSubMenu()) {
      if (shownStateStale(item->subMenu())) return true;
    } else if (item->command != 0 && itemDisabled(item) == isCommandEnabled(item->command)) {
      return true;
    }
  }
  return false;
}

// ---- Drawing hooks -----------------------------------------------------------------------

void MenuView::restoreBackground() {}
void MenuView::drawItem(MenuItem*, int) {}
void MenuView::drawHighlighted(MenuItem* item) { drawItem(item, colours[5]); }
void MenuView::drawNormal(MenuItem* item) { drawItem(item, colour); }

HelpContext MenuView::helpContext() {
  for (MenuView* v = this; v != nullptr; v = v->parent) {
    const MenuItem* item = v->current;
    if (item != nullptr && item->hasText() && item->helpContext != 0)
      return isCommandEnabled(item->command) ? item->helpContext : kHelpDefault;
  }
  return kHelpDefault;
}

// ---- Outside the loop --------------------------------------------------------------------

void MenuView::startMenu(Event& event) {
  // The loop takes the event that started it as its first one.
  if (event.infoPointer != this) {
    event.infoPointer = this;
    postEvent(event);
  }
  if (owner != nullptr) {
    const std::uint16_t result = owner->runModal(this);
    event.code = result;
    if (result != 0 && isCommandEnabled(result)) {
      event.what = kEventCommand;
      event.infoPointer = this;
      postEvent(event);
    }
  }
  consumeEvent(event);
}

void MenuView::handleEvent(Event& event) {
  if (menu == nullptr) return;
  switch (event.what) {
    case kEventKey: {
      // Alt letters are tried before shortcuts, so a title's hot letter wins if an entry uses the
      // same key.
      const char letter = altKeyLetter(event.code);
      if (letter != 0 && findHotLetter(letter) != nullptr) {
        startMenu(event);
        return;
      }
      const MenuItem* item = findKeyCode(event.code);
      if (item != nullptr && isCommandEnabled(item->command)) {
        event.what = kEventCommand;
        event.code = item->command;
        event.infoPointer = nullptr;
        postEvent(event);
        consumeEvent(event);
      }
      break;
    }
    case kEventCommand:
      if (event.code == kCmdMenu) startMenu(event);
      break;
    case kEventMouse:
      if ((event.code & host::kMouseLeftPressed) && containsPoint(pointerOf(event)))
        startMenu(event);
      break;
    case kEventBroadcast:
      if (event.code == kBroadcastCommandsChanged && shownStateStale(menu)) redraw();
      break;
    default: break;
  }
}

// ---- The menu loop -----------------------------------------------------------------------

MenuView::Action MenuView::keyAction(Event& event, bool& autoOpen, std::uint16_t& result) {
  // autoOpen and result belong to the calling run(): autoOpen stays set over later passes, and
  // result is written here just for a shortcut key.
  const bool bar = parent == nullptr;
  switch (event.code) {
    case kKeyEsc:
      // A box opened from the bar passes Esc back to it, so the whole menu closes; deeper
      // boxes close alone.
      if (bar || parent->parent != nullptr) consumeEvent(event);
      return Action::Leave;
    case kKeyEnter:
      if (bar) autoOpen = true;
      // An empty menu has nothing highlighted to choose.
      return selectable(current) ? Action::Choose : Action::None;
    case kKeyHome:
    case kKeyEnd:
      // End goes to the first item and steps back once, which wraps to the last item and continues
      // upwards past any rule or disabled entry.
      if (!bar && menu->first != nullptr) {
        current = menu->first;
        if (event.code == kKeyEnd) moveCurrent(false);
      }
      return Action::None;
    case kKeyUp:
    case kKeyDown:
      if (!bar)
        moveCurrent(event.code == kKeyDown);
      else if (event.code == kKeyDown)
        autoOpen = true;
      return Action::None;
    case kKeyLeft:
    case kKeyRight:
      // A box closes and leaves the key unconsumed, so run() passes it up level by level to the
      // bar. There it moves to the neighbouring title, whose box opens because autoOpen is still
      // set.
      if (!bar) return Action::Leave;
      moveCurrent(event.code == kKeyRight);
      return Action::None;
    default: break;
  }

  // An Alt letter is looked up among the bar's titles from any depth; a plain character is looked
  // up in this level's own menu.
  const char altLetter = altKeyLetter(event.code);
  MenuView* const target = altLetter != 0 ? topView() : this;
  MenuItem* const found =
      target->findHotLetter(altLetter != 0 ? altLetter : static_cast<char>(event.code & 0xFF));
  if (found == nullptr) {
    // Shortcuts are searched from the bar down, so an entry in a closed box can be chosen while
    // another box is open.
    const MenuItem* keyed = topView()->findKeyCode(event.code);
    if (keyed != nullptr && isCommandEnabled(keyed->command)) {
      result = keyed->command;
      return Action::Leave;
    }
    return Action::None;
  }
  if (target == this) {
    if (bar) autoOpen = true;
    current = found;
    return Action::Choose;
  }
  // Found on the bar while this is a box: the title's own box stays; another title opens
  // after this box has passed the key up.
  if (parent == target && target->current == found) return Action::None;
  // A deeper box also leaves for the letter of the title already open. It hands the key to its
  // parent, and the closing stops at the box directly under the bar.
  return Action::Leave;
}

std::uint16_t MenuView::openSubMenu(Event& event) {
  Menu* const entries = current->subMenu();
  // A title without entries has no box to open.
  if (entries == nullptr || entries->first == nullptr || owner == nullptr) return 0;
  if (event.what == kEventMouse && (event.code & host::kMouseLeftPressed) &&
      event.infoPointer != this) {
    event.infoPointer = this;  // the box about to open gets the press that opened it
    postEvent(event);
  }
  Group* const group = owner;
  // Example for a box with origin.y 30 and row 2 highlighted: the row starts at 3 + 32 = 35, so
  // the new box is asked for at y 65. With a group size.x of 639 the right limit is 640, and a box
  // 200 wide wanted at x 500 is moved left to 440.
  Rect place = itemRect(current);
  place.y1 = static_cast<std::int16_t>(place.y1 + origin.y);
  place.x2 = static_cast<std::int16_t>(group->size.x + 1);
  place.y2 = static_cast<std::int16_t>(group->size.y + 1);
  if (parent == nullptr) {
    place.x1 = static_cast<std::int16_t>(place.x1 + 8);
    place.y1 = static_cast<std::int16_t>(place.y1 + size.y + 1);
  } else {
    place.x1 = static_cast<std::int16_t>(origin.x + size.x + 1);
  }
  // Put back after the box is destroyed, so the owner's current child is the same as before the
  // submenu opened.
  View* const savedCurrent = group->current;
  MenuBox* box = new MenuBox(place, entries, this, colour, colours);
  const std::uint16_t result = group->runModal(box);
  destroyView(box);
  group->current = savedCurrent;
  return result;
}

std::uint16_t MenuView::run() {
  // Starts on the item highlighted when this menu was last left, which the end of this method
  // stores in defaultItem.
  current = menu != nullptr ? menu->defaultItem : nullptr;
  // Set on the bar alone, where it makes a newly highlighted title open by itself. In a box it
  // stays false, so a nested submenu needs an explicit choice.
  bool autoOpen = false;
  std::uint16_t result = 0;
  MenuItem* drawn = nullptr;
  Event event;
  Action action = Action::None;
  do {
    action = Action::None;
    getEvent(event);
    if (menu == nullptr) {
      action = Action::Leave;
    } else if (event.what == kEventKey) {
      action = keyAction(event, autoOpen, result);
    } else if (event.what == kEventCommand) {
      if (event.code == kCmdMenu) {
        // kCmdMenu closes the boxes one after another, and the bar then stays in its loop with a
        // title highlighted but nothing open.
        autoOpen = false;
        if (parent != nullptr) action = Action::Leave;
      } else {
        action = Action::Leave;
      }
    } else if (event.what == kEventMouse && (event.code & host::kMouseLeftPressed)) {
      if (containsPoint(pointerOf(event)) || onParentItem(event)) {
        // Becomes null when the press is on the parent's item, so the box stays open with no entry
        // highlighted.
        current = itemUnder(event);
        if (parent == nullptr) autoOpen = true;
      } else {
        action = Action::Leave;
      }
    } else if (event.what == kEventMouse && (event.code & host::kMouseLeftReleased)) {
      current = itemUnder(event);
      if (onParentItem(event))
        current = menu->defaultItem;  // a click on a title leaves its box open
      else if (selectable(current))
        action = Action::Choose;
      else
        action = Action::Leave;
    } else if (event.what == kEventNone && (event.info & kAnyButton) && mouseCallbackInstalled()) {
      // The highlight follows the pointer without choosing anything; the choice waits for the
      // release.
      current = itemUnder(event);
      // Dragging onto the bar closes the box.
      if (!containsPoint(pointerOf(event)) && !onParentItem(event) && inAncestor(event))
        action = Action::Leave;
    }

    if (current != drawn) {
      // current must already hold the new item here, because the painting code picks the
      // highlighted text colour by comparing with it. On the first pass drawn is null, which both
      // drawItem() overrides ignore.
      drawNormal(drawn);
      drawn = current;
      drawHighlighted(current);
    }

    const bool opens = action == Action::Choose || (action == Action::None && autoOpen);
    if (opens && current != nullptr && current->hasText()) {
      if (current->isSubMenu()) {
        result = openSubMenu(event);
      } else if (action == Action::Choose) {
        result = current->command;
        for (MenuItem* item = menu->first; item != nullptr; item = item->next)
          item->itemChosen(current);
      }
    }

    // A zero or disabled result does not end the loop by itself, so a box closed without a choice
    // returns control to this level. An enabled command makes the levels leave in turn, and
    // consuming the event stops the code below from passing it on as well.
    if (result != 0 && isCommandEnabled(result)) {
      action = Action::Leave;
      consumeEvent(event);
    }
  } while (action != Action::Leave);

  // What ended this level goes to the level above, or after the menu to the application.
  if (event.what != kEventNone && (parent != nullptr || event.what == kEventCommand) &&
      event.infoPointer != this) {
    // From the bar just command events go on; a key or press that ended the whole menu is dropped.
    event.infoPointer = this;
    postEvent(event);
  }
  if (current != nullptr) {
    menu->defaultItem = current;
    // Cleared so that the redraw after MenuBar's loop paints no title as highlighted.
    current = nullptr;
  }
  restoreBackground();
  return result;
}

}  // namespace winlib
