/*
 * Keeps one choice among a group of toggle items and reports it to the application. Inserting or
 * removing a child ends in a broadcast to the group itself that names the chosen item or says that
 * there is none. A press reaches handleEvent as a message carrying the item's pointer; ownItem
 * checks that pointer against the child list before announce passes the item's command on. The
 * closing flag, set by detach and the destructor, keeps remove from asking for a new choice while
 * the group is being taken apart.
 */
#include "window-library/control_group.h"

#include "host/kit/kit.h"
#include "window-library/application.h"
#include "window-library/event.h"
#include "window-library/screen.h"
#include "window-library/toggle_item.h"

namespace winlib {

namespace {

// BIOS key words of the arrow keys: the scan code in the high byte and no character in the low
// one.
constexpr KeyCode kKeyUp = 0x4800;
constexpr KeyCode kKeyDown = 0x5000;
constexpr int kTitleClipBottom = 319;  // the title line is composed in page 1's upper part

}  // namespace

bool isChildOf(const Group& group, const void* view) {
  if (view == nullptr) return false;
  for (const View* c = group.first; c != nullptr; c = c->next)
    if (c == view) return true;
  return false;
}

ControlGoup::ControlGoup(const Rect& bounds, int c, int c0, int c1, int c2,
                         std::string_view titleText, int ownFontHeight)
    : Group(bounds.x1, bounds.y1, bounds.x2, bounds.y2, c),
      title(titleText),
      colour0(static_cast<std::uint16_t>(c0)),
      colour1(static_cast<std::uint16_t>(c1)),
      colour2(static_cast<std::uint16_t>(c2)),
      fontHeight(static_cast<std::int16_t>(ownFontHeight)) {
  setName("ControlGoup");
  options = static_cast<ViewOptions>(options | kOptSelectable | kOptFirstClick | kOptLate);
}

ControlGoup::~ControlGoup() { closing = 1; }

// The pointer may be anything an event carries, so it is compared with the children first; only a
// match proves that it points to a View and may be cast. The dynamic cast then turns away children
// that are not toggle items.
ToggleItem* ControlGoup::ownItem(const void* info) const {
  if (info == this || !isChildOf(*this, info)) return nullptr;
  return dynamic_cast<ToggleItem*>(static_cast<View*>(const_cast<void*>(info)));
}

bool ControlGoup::anyOn() const {
  for (View* c = first; c != nullptr; c = c->next)
    if (const auto* item = dynamic_cast<const ToggleItem*>(c); item != nullptr && item->on != 0)
      return true;
  return false;
}

void ControlGoup::announce(const ToggleItem& item) {
  (void)sendMessage(gApplication, kEventBroadcast, item.command, this);  // a notice only
}

void ControlGoup::insert(View* view) {
  Group::insert(view);
  // The owner shows whether the base class took the view; a refused one must not change the
  // choice.
  if (view == nullptr || view->owner != this) return;  // refused
  // The caller's choice (a button inserted on) wins over the one turned on by default.
  ToggleItem* chosen = dynamic_cast<ToggleItem*>(view);
  // If A is on and B is inserted off, the search below finds A and names it again. If B is
  // inserted on, B is named instead. Only when no item is on does the group send the "none"
  // broadcast.
  if (chosen != nullptr && chosen->on == 0) chosen = nullptr;
  for (View* c = first; c != nullptr && chosen == nullptr; c = c->next)
    if (auto* item = dynamic_cast<ToggleItem*>(c); item != nullptr && item->on != 0) chosen = item;
  if (chosen != nullptr)
    (void)sendMessage(this, kEventBroadcast, kBroadcastRadioSelected, chosen);
  else
    (void)sendMessage(this, kEventBroadcast, kBroadcastRadioNone, this);
}

void ControlGoup::remove(View* view) {
  Group::remove(view);
  // This runs after the base call, so the removed view no longer counts. Taking out an item that
  // was off leaves another one on, and nothing is sent.
  if (closing == 0 && !anyOn()) (void)sendMessage(this, kEventBroadcast, kBroadcastRadioNone, this);
}

void ControlGoup::detach() {
  // Set before the base class starts, so that removals during the detach do not turn on another
  // button.
  closing = 1;
  Group::detach();
}

void ControlGoup::handleEvent(Event& event) {
  // The group's stage is borrowed below and must be put back before the group handles the event
  // itself.
  const std::uint16_t savedStage = dispatchStage;
  if (event.what & (kEventKey | kEventCommand)) {
    // The buttons see the owner's stage, not stages of the group's own.
    dispatchStage = owner != nullptr ? owner->dispatchStage : kStageCurrent;
    for (View* c = last; c != nullptr && event.what != kEventNone;) {
      // The neighbour is read before delivery, because a handler may take its own view out of the
      // list.
      View* below = c->prev;
      deliver(c, event);
      c = below;
    }
  } else {
    Group::handleEvent(event);
  }
  dispatchStage = savedStage;

  // The children have had the event by now, so an arrow key that one of them consumed is not seen
  // here.
  switch (event.what) {
    case kEventKey:
      if (event.code != kKeyUp && event.code != kKeyDown) return;
      // Moving comes before sending: current must already be the new child when the press message
      // goes out.
      selectNextChild(event.code == kKeyDown);
      (void)sendMessage(current, kEventCommand, kCmdPressRadio, this);  // a notice only
      consumeEvent(event);
      break;
    case kEventBroadcast:
      if (event.code != kBroadcastRadioSelected) return;
      if (const ToggleItem* item = ownItem(event.infoPointer)) {
        if (!(state & kStateSelected)) select();
        announce(*item);
      }
      break;
    case kEventCommand:
      // The broadcast's number is also accepted as a command. This form leaves the group's
      // selection alone and consumes the event, unlike the broadcast above.
      if (event.code != kBroadcastRadioSelected) return;
      if (const ToggleItem* item = ownItem(event.infoPointer)) {
        announce(*item);
        consumeEvent(event);
      }
      break;
    default: break;
  }
}

void ControlGoup::draw() {
  host::Kit& kit = host::kit();
  const int saved = kit.color();
  hideMouse();
  applyClip();
  const Point s = toScreen(Point(0, 0));
  const int w1 = size.x, h1 = size.y;
  kit.setColor(colour);
  kit.fillRect(s.x, s.y, s.x + w1, s.y + h1);
  drawBevel(colour0, colour1, 2, s.x, s.y, s.x + w1, s.y + h1, 2);

  if (!title.empty()) {
    const int r = kit.rowsToPixels(1);
    kit.setActivePage(1);
    kit.setClip(0, 0, gMaxX, kTitleClipBottom);
    kit.setJustify(-1, -1);
    kit.setColor(colour);
    // The title strip is composed at its final x but from row 0. With r = 16 it fills rows 0 to
    // 21, with the text at y = 17 and the rule in rows 19 to 21; rows 2 to 21 are then copied to
    // the screen from s.y + 2.
    kit.fillRect(s.x + 2, 0, s.x + w1 - 2, r + 5);
    kit.setColor(colour2);
    // Centred on 8 pixels a character: 10 characters in a width of 200 start 60 pixels in.
    kit.moveTo(s.x + (w1 - 8 * static_cast<int>(title.size())) / 2, r + 1);
    kit.text(title.data(), static_cast<int>(title.size()));
    kit.setColor(colour1);
    kit.fillRect(s.x + 2, r + 3, s.x + w1 - 2, r + 4);
    kit.setColor(colour0);
    kit.moveTo(s.x + 2, r + 5);
    kit.lineRel(w1 - 4, 0);
    kit.setActivePage(0);
    applyClip();
    copyToScreen(this, s.x + 2, 2, s.x + w1 - 2, r + 5, s.x + 2, s.y + 2, 1, 0);
  }

  // The font changes only after the title is done, so the title keeps the default one, and the
  // default is set again after the children.
  const bool ownFont = fontHeight != 0 && fontHeight != gRowHeight;
  if (ownFont) setFontHeight(fontHeight);
  drawChildren(first, nullptr);
  if (ownFont) setFontHeight(gRowHeight);
  kit.setColor(saved);
  showMouse();
}

}  // namespace winlib
