/*
 * Gives the editor two dialog variants: a field whose first typed key replaces the old text, and
 * an editor with a bevel around it. ClearedEditor filters each key before Editor handles it;
 * select() arms the clearing, and the next key, or a cursor that has left column 0, disarms it.
 * Framed leaves the drawing to its base class and shrinks the view for the length of each call, so
 * the base works as if there were no frame.
 */
#include "window-library/editor_variants.h"

#include "window-library/application.h"
#include "window-library/event.h"
#include "window-library/screen.h"

namespace winlib {

namespace {

// The view shrunk by a frame of `width` pixels on every side for the scope, then put back.
class Inset {
 public:
  // With width 2, a view at (95, 39) sized 270 by 21 becomes one at (97, 41) sized 266 by 17.
  // Nested insets add up, so code already running inside one must not open a second.
  Inset(View& view, int width) : view_(view), origin_(view.origin), size_(view.size) {
    view.origin += Point(width, width);
    view.size -= Point(2 * width, 2 * width);
  }
  ~Inset() {
    view_.origin = origin_;
    view_.size = size_;
  }
  Inset(const Inset&) = delete;
  Inset& operator=(const Inset&) = delete;

 private:
  View& view_;
  Point origin_, size_;
};

bool takenControlKey(KeyCode key) {
  switch (key) {
    case Editor::kKeyEsc:
    case Editor::kKeyBackspace:
    case Editor::kKeyTab:
    case Editor::kKeyCtrlY:
    case Editor::kKeyHome:
    case Editor::kKeyUp:
    case Editor::kKeyPgUp:
    case Editor::kKeyLeft:
    case Editor::kKeyRight:
    case Editor::kKeyEnd:
    case Editor::kKeyDown:
    case Editor::kKeyPgDn:
    case Editor::kKeyInsert:
    case Editor::kKeyDelete:
    case Editor::kKeyCtrlLeft:
    case Editor::kKeyCtrlRight: return true;
    default: return false;
  }
}

}  // namespace

// ---- ClearedEditor -----------------------------------------------------------------------

ClearedEditor::ClearedEditor(const Rect& bounds, int c, const EditorColours& colourSet, int lines,
                             int length, char separatorCharacter, int ownFontHeight, int blinkTicks,
                             bool enterIsDown)
    : Editor(bounds, c, colourSet, lines, length, separatorCharacter, ownFontHeight, blinkTicks),
      enterAsDown(enterIsDown ? 1 : 0) {
  setName("ClearedEditor");
  clear();
}

ClearedEditor::~ClearedEditor() = default;

void ClearedEditor::setColors(const EditorColours& colourSet) { colours = colourSet; }

void ClearedEditor::clear() {
  // The empty text fits any editor that has a line; without one there is nothing to clear.
  (void)setText({});
}

bool ClearedEditor::isValid(Command command) { return Editor::isValid(command); }

void ClearedEditor::select() {
  setCursor(0, 0);
  armed = 1;
  View::select();
}

bool ClearedEditor::clearOnType(KeyCode key) {
  // Read as signed, characters from 0x80 up turn negative and are refused like control keys. 0x7F
  // is accepted but clears nothing.
  const auto c = static_cast<signed char>(key & 0xFF);
  if (armed != 0 && c >= 0x20 && c <= 0x7E && maxLines >= 1) {
    const bool wasShown = cursorShown != 0;
    hideCursor();
    std::ranges::fill(changed, 0);
    removeCursorLine();
    locateCursor();
    // The key's own redraw covers only what typing changes; the emptied lines go now.
    drawChangedLines();
    if (wasShown) showCursor();
  }
  // Every key disarms, so Left followed by a letter edits the old text instead of replacing it.
  armed = 0;
  return takenControlKey(key) || c >= 0x20;
}

void ClearedEditor::handleEvent(Event& event) {
  if (event.what == kEventKey) {
    // Must come before the filter, which refuses Enter but lets Down through.
    if (enterAsDown != 0 && event.code == kKeyEnter) event.code = kKeyDown;
    if (!clearOnType(event.code)) {
      consumeEvent(event);
      return;
    }
  }
  Editor::handleEvent(event);
  // A click into the text (not at its start) stops the clearing.
  if (cursorColumn > 0) armed = 0;
}

void ClearedEditor::setState(ViewState bits, bool on, bool redrawNow) {
  // Sent before the base changes the state, so a receiver still sees the field as it was.
  if ((bits & kStateSelected) && !on)
    sendMessage(gDesktop, kEventBroadcast, kBroadcastEditorLeft, this);
  Editor::setState(bits, on, redrawNow);
}

// ---- Framed ------------------------------------------------------------------------------

template <class Base>
void Framed<Base>::draw() {
  if (!this->readyToDraw()) return;
  hideMouse();
  {
    EditorFont font(this->fontHeight);
    {
      // This inset must end before the bevel, which needs the view's outer corner and full size.
      Inset inset(*this, bevelWidth);
      this->View::draw();
    }
    const Point s = this->toScreen(Point(0, 0));
    this->applyClip();
    drawBevel(framedColours[4], framedColours[5], 2, s.x, s.y, s.x + this->size.x,
              s.y + this->size.y, bevelWidth);
    this->drawAllLines();
  }
  showMouse();
}

template <class Base>
void Framed<Base>::drawLine(int line) {
  Inset inset(*this, bevelWidth);
  // The call names Base because a plain drawLine would come back to this override without end.
  Base::drawLine(line);
}

template <class Base>
void Framed<Base>::showCursor() {
  Inset inset(*this, bevelWidth);
  Base::showCursor();
}

template <class Base>
void Framed<Base>::hideCursor() {
  Inset inset(*this, bevelWidth);
  Base::hideCursor();
}

// The bodies above are visible only here, so another base class needs a line here and in the
// header.
template class Framed<Editor>;
template class Framed<ClearedEditor>;

}  // namespace winlib
