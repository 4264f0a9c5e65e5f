/*
 * Builds a window from two direct children, a frame and a client, and routes other inserted views
 * into the client. An event goes through Group::handleEvent first, then Window's own tests, then
 * Dialog's; consuming it sets its kind to 0, so the later tests no longer match. A close command
 * destroys the window on that path, so code that runs after it may look at the event but not at
 * members.
 */
#include "window-library/window.h"

namespace winlib {

namespace {

constexpr KeyCode kKeyTab = 0x0F09;
constexpr KeyCode kKeyShiftTab = 0x0F00;
constexpr KeyCode kKeyEsc = 0x011B;
constexpr KeyCode kKeyEnter = 0x1C0D;

// Room the boxes take in the title bar, beyond the contents' own minimum.
constexpr int kBoxRoom = 27;

}  // namespace

// ---- Client ------------------------------------------------------------------------------

Client::Client(int x, int y, int width, int height, int c) : Group(x, y, width, height, c) {
  setName("Client");
  options = kOptSelectable | kOptRaiseOnSelect;
  growWithOwner = AxisFlags{1, 1};
  sizeReserve = Point(-6, -6);
}

void Client::insert(View* view) {
  Group::insert(view);
  // The owner test skips a view that Group::insert did not take. A later default button replaces
  // an earlier one.
  if (view != nullptr && view->owner == this && (view->options & kOptDefaultButton))
    defaultButton = view;
}

void Client::remove(View* view) {
  // Cleared first: the removal may move the focus, which redraws the default button.
  if (view != nullptr && view == defaultButton && view->owner == this) defaultButton = nullptr;
  Group::remove(view);
}

void Client::setFocus(View* child, bool on) {
  Group::setFocus(child, on);
  // The default button shows its frame only while the current view does not take Enter.
  if (defaultButton != nullptr && defaultButton != child) defaultButton->redraw();
}

void Client::draw() {
  // The fill comes first, as after Group::draw it would cover the children.
  View::draw();
  Group::draw();
}

// ---- Window ------------------------------------------------------------------------------

Window::Window(int x, int y, int width, int height, int c, std::string_view titleText,
               const FrameColours& frameColours)
    : Group(x, y, width, height, c), title(titleText) {
  setName("Window");
  dragMode = 0;
  windowFlags = 0;
  frame = createFrame(1, 1, width - 2, height - 2, frameColours);
  // Group::insert is named outright because Window::insert would hand the frame to client, which
  // is still null, and so drop it.
  Group::insert(frame);
  client = createClient();
  client->options = static_cast<ViewOptions>(client->options | kOptCenterX);
  Group::insert(client);
  // For a window 200 high, size.y is 199, the client is made 199 - 39 = 160 high with a size.y of
  // 159, and frameHeight is 40.
  frameHeight = static_cast<std::int16_t>(size.y - client->size.y);
  options = static_cast<ViewOptions>(options | kOptSelectable | kOptFirstClick | kOptRaiseOnSelect);
}

Window::~Window() = default;

Frame* Window::createFrame(int x, int y, int width, int height, const FrameColours& frameColours) {
  return new Frame(Rect(x, y, width, height), colour, 3, frameColours);
}

Client* Window::createClient() { return new Client(6, 33, size.x - 12, size.y - 39, colour); }

Rect Window::clientBounds() { return client != nullptr ? client->boundsRect() : Rect(0, 0, 0, 0); }

void Window::insert(View* view) {
  if (client != nullptr) client->insert(view);
}

void Window::remove(View* view) {
  if (view == nullptr) return;
  // These two are direct children; other views sit in the client. The pointers are cleared because
  // insert and clientBounds test them for null.
  if (view == frame || view == client) {
    Group::remove(view);
    if (view == frame) frame = nullptr;
    if (view == client) client = nullptr;
  } else if (client != nullptr) {
    client->remove(view);
  }
}

Point Window::minimumSize() {
  Point m = Group::minimumSize();
  // Each box adds 27, so a window with both is at least 54 wider than the group's minimum.
  if (windowFlags & kWinCloseBox) m.x = static_cast<std::int16_t>(m.x + kBoxRoom);
  if (windowFlags & kWinZoomBox) m.x = static_cast<std::int16_t>(m.x + kBoxRoom);
  m.y = static_cast<std::int16_t>(m.y + frameHeight);
  return m;
}

// The title bar may go 10 pixels above the owner's top.
Point Window::minOrigin() { return Point(View::minOrigin().x, -10); }

// The nested call carries kStateActive alone, so it goes one level deep and stops.
void Window::setState(ViewState bits, bool on, bool redraw) {
  Group::setState(bits, on, redraw);
  // The selected window is the active one; its contents follow through the group rule.
  if (bits & kStateSelected) setState(kStateActive, on, redraw);
}

void Window::resizeTo(int w, int h) { Group::resizeTo(w, h); }

void Window::close() {
  // Read now, since no member can be used once destroyView has run.
  Group* former = owner;
  destroyView(this);
  if (former != nullptr) former->redraw();
}

void Window::zoom() {
  if (owner == nullptr) return;
  if (state & kStateZoomed) {
    moveTo(savedBounds.x1, savedBounds.y1);
    resizeTo(savedBounds.x2, savedBounds.y2);
    setState(kStateZoomed, false, true);
  } else {
    // x2 and y2 hold the size, not a corner: origin (10, 20) with size (99, 49) is kept as 10, 20,
    // 99, 49, which moveTo and resizeTo take back unchanged.
    savedBounds = Rect(origin, size);
    moveTo(0, 0);
    resizeTo(owner->size.x, owner->size.y);
    setState(kStateZoomed, true, true);
  }
  owner->redraw();
}

void Window::handleEvent(Event& event) {
  Group::handleEvent(event);
  if (event.what == kEventKey) {
    if (event.code == kKeyTab || event.code == kKeyShiftTab) {
      if (client != nullptr) client->selectNextChild(event.code == kKeyTab);
      consumeEvent(event);
    }
  } else if (event.what == kEventCommand) {
    switch (event.code) {
      case kCmdClose:
        consumeEvent(event);
        close();  // the window is gone: nothing of it may be touched after this
        return;
      case kCmdMove:
        // A command event makes this a keyboard drag.
        if (windowFlags & kWinMovable) drag(event, dragMode);
        consumeEvent(event);
        break;
      case kCmdZoom:
        zoom();
        consumeEvent(event);
        break;
      default: break;
    }
  }
}

// ---- Dialog ------------------------------------------------------------------------------

Dialog::Dialog(int x, int y, int width, int height, int c, std::string_view titleText,
               const FrameColours& frameColours)
    : Window(x, y, width, height, c, titleText, frameColours) {
  setName("Dialog");
  windowFlags = kWinMovable;
  growWithOwner = AxisFlags{};
  moveWithOwner = AxisFlags{};
}

void Dialog::handleEvent(Event& event) {
  // This may have closed and deleted the dialog. The event is then of kind 0, so neither branch
  // below runs and state is not read.
  Window::handleEvent(event);
  if (event.what == kEventKey) {
    if (event.code == kKeyEsc) {
      // Cancel passes through this same handler at once, so a modal dialog stores it in
      // modalResult; Esc is consumed whether or not Cancel was used.
      sendMessage(this, kEventCommand, kCmdCancel, this);
      consumeEvent(event);
    } else if (event.code == kKeyEnter) {
      // Nobody used it: controls that wait for Enter get it as a broadcast.
      event.what = kEventBroadcast;
      event.code = kBroadcastEnter;
      event.infoPointer = nullptr;
      // Posted before it is consumed, since consumeEvent would turn the broadcast into kind 0.
      postEvent(event);
      consumeEvent(event);
    }
  } else if (event.what == kEventCommand) {
    switch (event.code) {
      case kCmdCancel:
      case kCmdOk:
      case kCmdHelp:
      case kCmdNo:
        // Outside a modal run the command stays unconsumed and modalResult unchanged.
        if (state & kStateModal) {
          modalResult = event.code;
          consumeEvent(event);
        }
        break;
      default: break;
    }
  }
}

}  // namespace winlib
