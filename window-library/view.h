// The root of the window library's class tree: every element on the screen is a View. A view
// knows its rectangle inside its owner, its owner and siblings, its state and option bits,
// its colour, its clip rectangle, its class name and its help context, and it can be moved
// and resized with the mouse or the keyboard (drag).
//
// Views are made on the heap and belong to the group they are inserted into; they go through
// destroyView (or their owner's destruction), never by a plain delete while still owned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "window-library/event.h"
#include "window-library/geometry.h"

namespace winlib {

using ViewState = std::uint16_t;
using ViewOptions = std::uint16_t;
using HelpContext = std::uint16_t;
using Command = std::uint16_t;
using KeyCode = std::uint16_t;

// ---- State bits.
inline constexpr ViewState kStateVisible = 0x0001;   // drawing and mouse hits need it
inline constexpr ViewState kStateSelected = 0x0002;  // current child of its owner
inline constexpr ViewState kStateDisabled = 0x0004;  // no keys, commands or mouse; broadcasts yes
inline constexpr ViewState kStateDragging = 0x0008;  // a group then draws only a dotted outline
inline constexpr ViewState kStateFocused = 0x0010;   // on the focus chain from the application
inline constexpr ViewState kStateAppBit = 0x0020;    // set on the application, passed down; unused
inline constexpr ViewState kStateActive = 0x0040;    // the active window and its contents
inline constexpr ViewState kStateModal = 0x0080;     // being run modally
inline constexpr ViewState kStateZoomed = 0x0100;    // a window at its zoomed size
inline constexpr ViewState kStateKeyDrag = 0x0200;   // the drag is a keyboard drag
inline constexpr ViewState kStateModified = 0x1000;  // contents changed since the last save
inline constexpr ViewState kStateClosing = 0x8000;   // a drive button group being destroyed

// ---- Option bits.
inline constexpr ViewOptions kOptSelectable = 0x0001;     // can become current by a click or Tab
inline constexpr ViewOptions kOptFirstClick = 0x0002;     // the selecting click is handled too
inline constexpr ViewOptions kOptRaiseOnSelect = 0x0004;  // selecting brings it to the front
inline constexpr ViewOptions kOptEarly = 0x0008;  // sees keys and commands before the current view
inline constexpr ViewOptions kOptLate = 0x0010;   // ... and after it
inline constexpr ViewOptions kOptDefaultButton = 0x0020;  // the default button of its client
inline constexpr ViewOptions kOptCenterX = 0x0100;        // centred horizontally when inserted
inline constexpr ViewOptions kOptCenterY = 0x0200;        // centred vertically when inserted

// ---- Commands shared by the library and the program (the program's own start at 1000).
inline constexpr Command kCmdQuit = 1;
inline constexpr Command kCmdCancel = 2;
inline constexpr Command kCmdOk = 3;
inline constexpr Command kCmdHelp = 4;  // also Yes and Retry
inline constexpr Command kCmdYes = 4;
inline constexpr Command kCmdNo = 5;
inline constexpr Command kCmdMenu = 7;  // open the menu bar
inline constexpr Command kCmdPrint = 10;
inline constexpr Command kCmdNextWindow = 20;
inline constexpr Command kCmdPrevWindow = 21;
inline constexpr Command kCmdClose = 22;
inline constexpr Command kCmdMove = 23;
inline constexpr Command kCmdZoom = 24;

// ---- Broadcasts of the library core (other broadcasts belong to single classes).
inline constexpr std::uint16_t kBroadcastIdle = 0;
inline constexpr std::uint16_t kBroadcastDisabled = 8;  // a command was disabled
inline constexpr std::uint16_t kBroadcastEnabled = 9;   // a command was enabled

// ---- Help contexts with built-in status texts (0 asks the application).
inline constexpr HelpContext kHelpDefault = 0;
inline constexpr HelpContext kHelpAccept = 1;
inline constexpr HelpContext kHelpPrint = 2;
inline constexpr HelpContext kHelpMouseDrag = 3;
inline constexpr HelpContext kHelpKeyDrag = 4;
inline constexpr HelpContext kHelpCancel = 5;

// A text line beginning with this byte is drawn and printed centred.
inline constexpr char kCenterMark = 3;

// The size of a table of text lines (pointers ended by a null pointer; a null table is
// empty): the number of lines and the longest line's length in bytes, a leading kCenterMark
// counted. The help window, the text scroller and the page printer all measure their tables so.
struct LineTableSize {
  int count = 0;
  std::size_t longest = 0;
};
LineTableSize measureLines(const char* const* lines);

// Drag modes handed to View::drag.
inline constexpr std::uint16_t kDragMove = 1;
inline constexpr std::uint16_t kDragResize = 2;

class Group;

// Two 16-bit flags, one an axis.
struct AxisFlags {
  std::uint16_t x = 0, y = 0;
};

class View {
 public:
  // Plain width and height; the size field keeps them less 1.
  View(int x, int y, int width, int height, int colour);
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // ---- Fields, public as the whole library works on them.
  Point origin;       // top-left in the owner's coordinates (screen without owner)
  Point size;         // width - 1, height - 1: the last x and y in the view's own coordinates
  Point sizeReserve;  // taken off the owner's size when a resize is checked
  std::uint16_t colour = 0;
  View* next = nullptr;  // the sibling above
  View* prev = nullptr;  // the sibling below
  Group* owner = nullptr;
  ViewState state = 0;
  ViewOptions options = 0;
  Rect clip{0, 0, 0, 0};  // screen coordinates, inclusive corners; recomputed before drawing
  std::string name;
  HelpContext storedHelpContext = 0;    // what helpContext() reports outside a drag
  AxisFlags growWithOwner;              // resized by the owner's size change
  AxisFlags moveWithOwner;              // moved by the owner's size change
  std::uint16_t dragMode = 0;           // kDragMove / kDragResize, for windows
  std::uint16_t acceptedEvents = 0x1E;  // kinds the view takes (command, mouse, 8, broadcast)

  void setHelpContext(HelpContext context) { storedHelpContext = context; }

  // ---- Virtual operations.
  virtual void getEvent(Event& event);  // asks the owner; nothing filled without one
  virtual void getEventOfKind(Event& event, std::uint16_t kind);
  virtual Point minimumSize();  // (20, 20)
  virtual std::int16_t defaultFontHeight();
  [[nodiscard]] virtual bool isValid(Command command);
  virtual void setName(std::string_view text);
  virtual bool takesEnter();
  virtual HelpContext helpContext();  // 3 / 4 while dragged by mouse / keys, else the stored one
  virtual void computeClip();
  virtual void clipToScreen();
  virtual void bringToFront();
  virtual Point maxOrigin();
  virtual Point minOrigin();
  virtual std::uint16_t recordSize();
  virtual void getRecord(std::uint8_t* record);
  virtual void setRecord(const std::uint8_t* record);
  virtual void drag(Event event, std::uint16_t mode);
  virtual Rect localRect();   // (0, 0, size.x, size.y)
  virtual Rect boundsRect();  // (origin, origin + size) in the owner's coordinates
  virtual void hide();
  virtual void show();
  virtual void detach();  // hides the view and takes it out of its owner
  virtual Point toScreen(Point p);
  virtual Point ownerPointToScreen(Point p);
  virtual Point toLocal(Point p);
  virtual std::uint16_t run();                 // 0; a group runs its event loop
  virtual void consumeEvent(Event& event);     // kind 0, info pointer = this view
  virtual void postEvent(const Event& event);  // up to the owner; the application queues it
  virtual void select();
  virtual void handleEvent(Event& event);
  virtual Point ownerLimit();
  virtual void draw();    // fills the view with its colour on the active page
  virtual void redraw();  // draw() if visible
  virtual void applyClip();
  virtual View* modalView();
  virtual void moveTo(Point p);
  virtual void moveBy(Point d);
  virtual void moveBy(int dx, int dy);
  virtual void resizeBy(int dx, int dy);
  virtual void resizeBy(Point d);
  virtual void moveTo(int x, int y);
  virtual void resizeTo(Point s);
  virtual void resizeTo(int w, int h);  // in the size form: width - 1, height - 1
  virtual void setState(ViewState bits, bool on, bool redraw);
  virtual View* nextSibling();
  virtual View* prevSibling();
  virtual void disableCommand(Command command);
  virtual void enableCommand(Command command);
  virtual bool isCommandEnabled(Command command);
  virtual bool containsPoint(Point p);  // the last column and row do not count
  virtual bool isUnderMouse(const Event& event);
};

// The view being run modally by Group::runModal (what modalView reports first); null outside.
extern View* gModalView;

// Hands an event to view->handleEvent at once; the info pointer when it was consumed (the
// consuming view, unless the handler stored another), else null. A null view gives null.
void* sendMessage(View* view, std::uint16_t kind, std::uint16_t command, void* info);

// Hides, detaches and deletes the view (nothing for null).
void destroyView(View* view);

// The copy of a rectangle composed on sourcePage to destinationPage at (dx, dy), clipped to
// the screen and to the view's clip rectangle.
void copyToScreen(View* view, int sx1, int sy1, int sx2, int sy2, int dx, int dy, int sourcePage,
                  int destinationPage);

// The drawing protocol of a composing view. Made at the start of its draw(): fills the view's
// background on page 0 (unless told not to), hides the pointer, selects the view's own font,
// makes page 1 active with the whole screen as clip and fills the view's rectangle there at
// its screen x and row 0. The view draws its contents at (x(), 0)..(x() + size.x, size.y).
// Going out of scope copies that rectangle to page 0 at the view's place, clipped to the
// view, and puts page 0, the font, the colour and the pointer back.
class Composer {
 public:
  explicit Composer(View& view, int fontHeight = 0, bool paintBackground = true);
  ~Composer();
  Composer(const Composer&) = delete;
  Composer& operator=(const Composer&) = delete;

  int x() const { return screen_.x; }  // the view's screen x: where it composes on page 1
  int y() const { return screen_.y; }  // the view's screen y: where the copy goes on page 0
  Point screenOrigin() const { return screen_; }

 private:
  View& view_;
  Point screen_;
  int savedColour_ = 0;
  bool ownFont_ = false;
};

}  // namespace winlib
