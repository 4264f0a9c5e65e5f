// Editors for dialogs, on top of Editor:
//  - ClearedEditor, an input field whose old text is replaced by the first printable key
//    typed after the field is entered (Tab, Shift-Tab or a click that selects it), and which
//    can take Enter as Down. Keys it has no use for (Enter, function keys, other control
//    keys) are consumed, so nothing else sees them.
//  - FramedEditor and FramedClearedEditor: the two drawn inside a sunken bevel frame. The
//    frame takes `bevelWidth` pixels on every side; the columns are still counted from the
//    full width (Editor::columns), so the layout does not change with the frame.
#pragma once

#include <array>
#include <cstdint>

#include "window-library/editor.h"

namespace winlib {

// Sent straight to the desktop, with the field as information, when a cleared editor stops
// being the selected view. Nothing in the library handles it.
inline constexpr std::uint16_t kBroadcastEditorLeft = 13342;

class ClearedEditor : public Editor {
 public:
  // The Editor's arguments, then whether Enter is taken as Down. Starts empty and armed.
  ClearedEditor(const Rect& bounds, int colour, const EditorColours& colourSet, int maxLines,
                int maxLength, char separator, int fontHeight, int blinkTicks, bool enterAsDown);
  ~ClearedEditor() override;

  std::int16_t armed = 1;  // the next printable key first empties the cursor line
  std::int16_t enterAsDown = 0;

  // Replaces the four-entry colour set; does not redraw.
  virtual void setColors(const EditorColours& colourSet);
  // Empties the text.
  virtual void clear();
  // The key filter: empties the cursor line when armed and the key is printable, disarms,
  // and says whether the field takes the key at all.
  bool clearOnType(KeyCode key);

  [[nodiscard]] bool isValid(Command command) override;
  void select() override;  // cursor to the text's start, armed again
  void handleEvent(Event& event) override;
  void setState(ViewState bits, bool on, bool redraw) override;
};

// c0-c3: the Editor's colour set; c4, c5: the bevel pair (c5 on the top and left edges, so
// the field looks sunken).
using FramedEditorColours = std::array<std::uint16_t, 6>;

// An editor kind drawn inside a bevel frame: drawing, the lines and the cursor all happen
// on the view shrunk by the frame.
template <class Base>
class Framed : public Base {
 public:
  // The base's arguments with the six-entry colour set, and bevelWidth after maxLength;
  // `extra` are the base's own last arguments (a cleared editor's enterAsDown).
  template <class... Extra>
  Framed(const Rect& bounds, int colour, const FramedEditorColours& colourSet, int maxLines,
         int maxLength, int bevelWidth, char separator, int fontHeight, int blinkTicks,
         Extra... extra)
      : Base(bounds, colour, editorPart(colourSet), maxLines, maxLength, separator, fontHeight,
             blinkTicks, extra...),
        bevelWidth(static_cast<std::int16_t>(bevelWidth)),
        framedColours(colourSet) {}

  std::int16_t bevelWidth = 0;
  FramedEditorColours framedColours{};

  void draw() override;
  void drawLine(int line) override;
  void showCursor() override;
  void hideCursor() override;

 private:
  static EditorColours editorPart(const FramedEditorColours& c) { return {c[0], c[1], c[2], c[3]}; }
};

// Keeps the class name "Editor": it is the text area of EditorDialog and messageBox.
class FramedEditor : public Framed<Editor> {
 public:
  using Framed::Framed;
};

// Keeps the class name "ClearedEditor": the file dialog's path and name fields.
class FramedClearedEditor : public Framed<ClearedEditor> {
 public:
  using Framed::Framed;
};

extern template class Framed<Editor>;
extern template class Framed<ClearedEditor>;

}  // namespace winlib
