/*
 * Keeps child views in a doubly linked list and stands between them and the outside: events, state
 * changes, size changes and data records reach the children through the group. The loop in run
 * feeds handleEvent, which filters through deliver, until modalResult is set and isValid accepts
 * it. insert and runModal move the selection with makeCurrent, which shifts the selected and
 * focused bits along with current. Where the list or the selection changes in bulk, kStateVisible
 * is cleared straight in state, so that redraw draws nothing meanwhile.
 */
#include "window-library/group.h"

#include <algorithm>

#include "host/kit/kit.h"
#include "window-library/event.h"

namespace winlib {

namespace {

// State bits that setState hands to all children alike. Focus is left out because it belongs to
// the current child alone.
constexpr ViewState kPassedDown = kStateVisible | kStateDragging | kStateActive | kStateKeyDrag;
constexpr std::uint16_t kOutlineDash = 0xF0F0;

}  // namespace

Group::Group(int x, int y, int width, int height, int c) : View(x, y, width, height, c) {
  acceptedEvents = static_cast<std::uint16_t>(acceptedEvents | kEventKey);
  setName("Group");
}

// The children go while the list and the View base still exist, since removing them uses both.
Group::~Group() { destroyChildren(); }

void Group::destroyChildren() {
  // Nothing may be drawn while the children go: each removal may select and raise another.
  state = static_cast<ViewState>(state & ~kStateVisible);
  // Removing the current child selects another, which may bring it to the front, so a walk
  // along the links would skip children; take whatever is first until none is left.
  while (first != nullptr) destroyView(first);
  current = first = last = nullptr;
}

// The view is linked before it is selected or shown. Its visible bit is then set to match the
// group's, so a child put into a hidden group stays hidden until setState shows the group and
// passes the bit down.
void Group::insert(View* view) {
  if (view == nullptr || view == this || view->owner != nullptr) return;
  view->owner = this;
  view->prev = last;
  view->next = nullptr;
  if (last != nullptr) last->next = view;
  if (first == nullptr) first = view;
  last = view;
  // A group 320 wide puts a child 100 wide at (320 - 100) >> 1 = 110. A child wider than the group
  // gets a negative origin.
  if (view->options & kOptCenterX)
    view->origin.x = static_cast<std::int16_t>((size.x - view->size.x) >> 1);
  if (view->options & kOptCenterY)
    view->origin.y = static_cast<std::int16_t>((size.y - view->size.y) >> 1);
  if (view->options & kOptSelectable) makeCurrent(view, kCurrentNormal);
  const bool visible = (state & kStateVisible) != 0;
  view->setState(kStateVisible, visible, true);
  if (visible) view->redraw();
}

void Group::remove(View* view) {
  if (view == nullptr || view->owner != this) return;
  // The selection moves on while the view is still linked, because selectNextChild walks the
  // siblings starting from current. If no other child can take over, current is cleared so that it
  // does not point at a view that has left.
  if (current == view) {
    selectNextChild(false);
    if (current == view) current = nullptr;
  }
  // The links are read only now, after the selection has moved, as selecting another child may
  // have reordered the list.
  if (first == view) {
    first = view->next;
    if (first != nullptr) {
      first->prev = nullptr;
    } else {
      last = nullptr;
      current = nullptr;
    }
  } else {
    if (view->prev != nullptr) view->prev->next = view->next;
    if (view->next != nullptr) view->next->prev = view->prev;
    if (last == view) last = view->prev;
  }
  view->next = view->prev = nullptr;
  view->owner = nullptr;
  view->setState(kStateVisible, false, true);
}

void Group::drawChildren(View* from, View* stop) {
  View* q = from;
  if (q == nullptr) return;
  do {
    if (q == stop) return;
    q->redraw();
    q = q->nextSibling();
  } while (q != nullptr && q != from);
}

void Group::setFocus(View* child, bool on) {
  if ((state & kStateFocused) && child != nullptr) child->setState(kStateFocused, on, true);
}

// Selected bits change without a redraw, focus bits with one. The mode governs the selected bits
// alone: if the group is focused, the old child loses focus and the new one gains it in every
// mode.
void Group::makeCurrent(View* view, int mode) {
  if (view == current) return;
  View* old = current;
  if (mode != kCurrentKeepOld && old != nullptr) old->setState(kStateSelected, false, false);
  if (mode != kCurrentLeaveNew && view != nullptr) view->setState(kStateSelected, true, false);
  current = view;
  setFocus(old, false);
  if ((state & kStateFocused) && view != nullptr) view->setState(kStateFocused, true, true);
}

void Group::selectFirst() { makeCurrent(findChildByFlags(1, 1), kCurrentNormal); }

// Stops at the first selectable sibling, or back at current when there is none, in which case the
// selection stays as it was.
void Group::selectNextChild(bool forward) {
  if (current == nullptr) return;
  View* p = current;
  do {
    p = forward ? p->nextSibling() : p->prevSibling();
  } while (p != nullptr && p != current && !(p->options & kOptSelectable));
  if (p != nullptr && p != current) p->select();
}

// Searches from the top for a child that has neither all of stateBits nor all of optionBits. A
// zero mask counts as fully set, so passing 0 for either one gives null.
View* Group::findChildByFlags(ViewState stateBits, ViewOptions optionBits) {
  for (View* c = last; c != nullptr; c = c->prev) {
    const bool allState = (c->state & stateBits) == stateBits;
    const bool allOptions = (c->options & optionBits) == optionBits;
    if (!allState && !allOptions) return c;
  }
  return nullptr;
}

View* Group::findChild(const std::function<bool(View*, void*)>& test, void* argument) {
  for (View* c = last; c != nullptr; c = c->prev)
    if (test(c, argument)) return c;
  return nullptr;
}

void Group::forEachChild(const std::function<void(View*, void*)>& function, void* argument) {
  for (View* c = last; c != nullptr;) {
    View* below = c->prev;  // the function may destroy c
    function(c, argument);
    c = below;
  }
}

// Options, modal view and current child are saved first and put back afterwards, so modal runs can
// nest. The result is whatever the view's own run returns.
std::uint16_t Group::runModal(View* view) {
  if (view == nullptr) return 0;
  const ViewOptions savedOptions = view->options;
  Group* const savedOwner = view->owner;
  View* const savedModal = gModalView;
  View* const savedCurrent = current;

  gModalView = view;
  view->options = static_cast<ViewOptions>(view->options & ~kOptSelectable);
  view->setState(kStateModal, true, true);

  // Made current without anything drawn: the view draws itself when it is shown.
  const ViewState visible = static_cast<ViewState>(state & kStateVisible);
  state = static_cast<ViewState>(state & ~kStateVisible);
  makeCurrent(view, kCurrentKeepOld);
  state = static_cast<ViewState>(state | visible);

  // A view without an owner joins the group just for the run. It is unlinked afterwards but not
  // destroyed, so it still belongs to the caller.
  const bool inserted = savedOwner == nullptr;
  if (inserted) insert(view);

  view->options = static_cast<ViewOptions>(view->options | kOptSelectable);
  const std::uint16_t result = view->run();

  // Hidden again so that changing the selection back does not draw the group piecemeal; the
  // setState below shows it in one go.
  state = static_cast<ViewState>(state & ~kStateVisible);
  if (inserted)
    remove(view);
  else
    makeCurrent(savedCurrent, kCurrentKeepOld);

  view->options = savedOptions;
  setState(kStateVisible, true, true);
  view->setState(kStateModal, false, true);
  gModalView = savedModal;
  return result;
}

void Group::setChildSelected(View* child, bool on) {
  if (child != nullptr) child->setState(kStateSelected, on, true);
}

// Takes the largest width and height separately, not a sum: children needing 50 x 10 and 30 x 40
// give 50 x 40. The result is never below 20 x 20.
Point Group::minimumSize() {
  Point m(20, 20);
  for (View* c = first; c != nullptr; c = c->next) {
    const Point cm = c->minimumSize();
    m.x = std::max(m.x, cm.x);
    m.y = std::max(m.y, cm.y);
  }
  return m;
}

bool Group::isValid(Command command) {
  if (!View::isValid(command)) return false;
  for (View* c = last; c != nullptr; c = c->prev)
    if (!c->isValid(command)) return false;
  return true;
}

HelpContext Group::helpContext() {
  if (current != nullptr) {
    const HelpContext context = current->helpContext();
    if (context != 0) return context;
  }
  return View::helpContext();
}

std::uint16_t Group::recordSize() {
  std::uint16_t total = 0;
  for (View* c = first; c != nullptr; c = c->next)
    total = static_cast<std::uint16_t>(total + c->recordSize());
  return total;
}

// Records lie end to end with the top child's first: if it takes 4 bytes, the next one down starts
// at offset 4. setRecord must walk in the same order, and reordering the children changes the
// layout.
void Group::getRecord(std::uint8_t* record) {
  std::size_t offset = 0;
  for (View* c = last; c != nullptr; c = c->prev) {
    c->getRecord(record + offset);
    offset += c->recordSize();
  }
}

void Group::setRecord(const std::uint8_t* record) {
  std::size_t offset = 0;
  for (View* c = last; c != nullptr; c = c->prev) {
    c->setRecord(record + offset);
    offset += c->recordSize();
  }
}

// destroyChildren clears the visible bit, so it is put back for View::detach to find the state as
// it was.
void Group::detach() {
  const ViewState visible = static_cast<ViewState>(state & kStateVisible);
  destroyChildren();
  state = static_cast<ViewState>(state | visible);
  View::detach();
}

std::uint16_t Group::run() {
  Event event;
  do {
    modalResult = 0;
    do {
      getEvent(event);
      handleEvent(event);
    } while (modalResult == 0);
  } while (!isValid(modalResult));
  return modalResult;
}

void Group::deliver(View* child, Event& event) {
  if (child == nullptr) return;
  // A disabled child still receives other kinds of event, such as broadcasts outside these three
  // masks.
  if ((child->state & kStateDisabled) && (event.what & (kEventKey | kEventCommand | kEventMouse)))
    return;
  if (dispatchStage == kStageEarly && !(child->options & kOptEarly)) return;
  if (dispatchStage == kStageLate && !(child->options & kOptLate)) return;
  if (child->acceptedEvents & event.what) child->handleEvent(event);
}

void Group::handleEvent(Event& event) {
  if (event.what == kEventNone) return;
  View::handleEvent(event);

  // Each walk reads the next link before it delivers, since a handler may destroy the view
  // it was given (a window closing itself), and stops once the event is consumed.
  const auto offerTopDown = [this, &event] {
    for (View* c = last; c != nullptr && event.what != kEventNone;) {
      View* below = c->prev;
      deliver(c, event);
      c = below;
    }
  };

  // An unconsumed key or command can reach the same child more than once, for instance a current
  // child with kOptEarly in both the first and the second stage.
  if (event.what & (kEventKey | kEventCommand)) {
    dispatchStage = kStageEarly;
    offerTopDown();
    dispatchStage = kStageCurrent;
    if (event.what != kEventNone) deliver(current, event);
    dispatchStage = kStageLate;
    offerTopDown();
    return;
  }

  // A key leaves the stage at kStageLate; without this reset deliver would hold back children
  // lacking kOptLate.
  dispatchStage = kStageCurrent;
  if (event.what == kEventMouse) {
    for (View* c = last; c != nullptr; c = c->prev) {
      if (c->isUnderMouse(event)) {
        deliver(c, event);
        // The topmost child under the mouse ends the search even if it is disabled or ignores the
        // event, so nothing beneath it is clicked through.
        break;
      }
    }
  } else {
    offerTopDown();
  }
}

void Group::draw() {
  if (!(state & kStateDragging)) {
    drawChildren(first, nullptr);
    return;
  }
  // A dotted outline in exclusive-or: drawn twice it is gone again.
  host::Kit& kit = host::kit();
  const int saved = kit.color();
  hideMouse();
  applyClip();
  const Point s = owner != nullptr ? owner->toScreen(origin) : origin;
  kit.setColor(15);
  kit.setWriteMode(host::Kit::WriteMode::Xor);
  // The four strokes cancel out: for a size of 100 x 50 they are 99 right, 49 down, 99 left and 49
  // up.
  kit.moveTo(s.x + 1, s.y + 1);
  kit.dashRel(size.x - 1, 0, kOutlineDash);
  kit.dashRel(0, size.y - 1, kOutlineDash);
  kit.dashRel(-(size.x - 1), 0, kOutlineDash);
  kit.dashRel(0, -(size.y - 1), kOutlineDash);
  kit.setWriteMode(host::Kit::WriteMode::Replace);
  kit.setColor(saved);
  showMouse();
}

void Group::redraw() {
  if (state & kStateVisible) draw();
}

void Group::resizeTo(int w, int h) {
  const Point old = size;
  View::resizeTo(w, h);
  // Measured from the size the view really took, not from w and h. Going from 200 x 100 to 230 x
  // 90 gives dw = 30 and dh = -10, and a child that grows in x alone is resized by (30, 0).
  const int dw = size.x - old.x;
  const int dh = size.y - old.y;
  for (View* c = first; c != nullptr; c = c->next) {
    if (c->growWithOwner.x || c->growWithOwner.y)
      c->resizeBy(c->growWithOwner.x ? dw : 0, c->growWithOwner.y ? dh : 0);
    if (c->moveWithOwner.x || c->moveWithOwner.y)
      c->moveBy(c->moveWithOwner.x ? dw : 0, c->moveWithOwner.y ? dh : 0);
  }
}

void Group::setState(ViewState bits, bool on, bool redraw) {
  View::setState(bits, on, redraw);
  if (bits & kPassedDown) {
    const ViewState passed = static_cast<ViewState>(bits & kPassedDown);
    for (View* c = first; c != nullptr; c = c->next) c->setState(passed, on, redraw);
  }
  // Focus follows the current child, while the application bit below goes to visible children
  // only.
  if ((bits & kStateFocused) && current != nullptr) current->setState(kStateFocused, on, redraw);
  if (bits & kStateAppBit)
    for (View* c = first; c != nullptr; c = c->next)
      if (c->state & kStateVisible) c->setState(kStateAppBit, on, redraw);
  if ((bits & kStateActive) && redraw) this->redraw();
}

}  // namespace winlib
