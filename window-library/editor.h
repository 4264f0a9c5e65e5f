// The library's multi-line text field: one text of at most a given number of characters,
// word-wrapped into at most a given number of lines of the view's width, with a blinking
// exclusive-or cursor, insert and overwrite modes, cursor keys, word moves, line deletion and
// placing the cursor with the mouse. Every edit is tried on the text and undone when the
// result would not fit into the lines; carriage returns (typed with Enter) force line
// breaks. A separator character divides a drawn line into segments shown alternately in the
// text colour and in a second colour. Only the lines an edit changed are redrawn.
//
// The cursor blinks on the idle broadcast (the event loop's empty event), by the BIOS tick
// count, only while the editor is focused.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "window-library/view.h"

namespace winlib {

// c0: text; c1: text of the segments after an odd number of separators; c2: not used by the
// editor; c3: the cursor (drawn in exclusive-or, so this is the colour bits it flips).
using EditorColours = std::array<std::uint16_t, 4>;

class Editor : public View {
 public:
  // ---- Key codes the editor acts on.
  static constexpr KeyCode kKeyEsc = 0x011B;
  static constexpr KeyCode kKeyBackspace = 0x0E08;
  static constexpr KeyCode kKeyTab = 0x0F09;
  static constexpr KeyCode kKeyCtrlY = 0x1519;
  static constexpr KeyCode kKeyEnter = 0x1C0D;
  static constexpr KeyCode kKeyHome = 0x4700;
  static constexpr KeyCode kKeyUp = 0x4800;
  static constexpr KeyCode kKeyPgUp = 0x4900;
  static constexpr KeyCode kKeyLeft = 0x4B00;
  static constexpr KeyCode kKeyRight = 0x4D00;
  static constexpr KeyCode kKeyEnd = 0x4F00;
  static constexpr KeyCode kKeyDown = 0x5000;
  static constexpr KeyCode kKeyPgDn = 0x5100;
  static constexpr KeyCode kKeyInsert = 0x5200;
  static constexpr KeyCode kKeyDelete = 0x5300;
  static constexpr KeyCode kKeyCtrlLeft = 0x7300;
  static constexpr KeyCode kKeyCtrlRight = 0x7400;
  static constexpr char kCarriageReturn = 13;  // what Enter types: a forced line break

  // bounds: x, y, width, height. maxLines below 1 gives an editor that fails isValid(0) and
  // draws nothing; a negative maxLength counts as 0. fontHeight 0 draws with the screen's row
  // height. blinkTicks: BIOS ticks between cursor toggles.
  Editor(const Rect& bounds, int colour, const EditorColours& colourSet, int maxLines,
         int maxLength, char separator, int fontHeight, int blinkTicks);
  ~Editor() override;

  // ---- Fields, public as the library works on them. Positions are text offsets, lines
  // and columns (characters, 8 pixels each).
  std::string text;  // never longer than maxLength, never holds a 0 byte
  std::int16_t maxLength = 0;
  std::vector<std::int16_t> lineStarts;   // maxLines entries
  std::vector<std::int16_t> lineLengths;  // without the space or carriage return that ended it
  std::int16_t maxLines = 0;
  EditorColours colours{};
  std::int16_t fontHeight = 0;
  std::vector<std::int16_t> changed;  // 1 for each line an edit or a reflow changed
  std::int16_t cursorColumn = 0;
  std::int16_t cursorLine = 0;
  std::int16_t cursorOffset = 0;      // always lineStarts[cursorLine] + cursorColumn
  std::int16_t mark1 = 0, mark2 = 0;  // offsets where the separator is shown inserted
  std::int16_t cursorShown = 0;
  std::int16_t insertMode = 1;  // 0: overwrite
  std::int16_t blinkPeriod = 0;
  std::int32_t nextBlink = 0;  // BIOS tick count of the next toggle
  char separator = 0;
  std::int16_t lastLine = 0;  // index of the last line in use (0 for an empty text)

  // Replaces the text (cut at its first 0 byte and at maxLength) and lays it out from the
  // first line, the cursor kept inside the new text. False when it does not fit the lines
  // (it stays in the editor, and draw() then draws nothing). Does not redraw.
  [[nodiscard]] bool setText(std::string_view newText);
  // The text; its length is text.size().
  const std::string& getText() const { return text; }
  // Appends the characters of lines 0..lastLine to out[0..lastLine] (out grows to that many
  // strings when shorter); returns lastLine + 1.
  int getLines(std::vector<std::string>& out) const;
  // Hides a shown cursor, moves it (offset = line start + column) and shows it again. The
  // line is taken at most lastLine, the column at most that line's length.
  void setCursor(int column, int line);

  // Handles one key; true when handled (the caller consumes the event).
  bool handleKey(KeyCode key);
  // Toggles the cursor when the tick count has reached nextBlink.
  void blink();

  // ---- Overridden View operations.
  [[nodiscard]] bool isValid(Command command) override;  // for 0: at least one line
  bool takesEnter() override;                            // an editor uses Enter itself
  void handleEvent(Event& event) override;
  void draw() override;
  void setState(ViewState bits, bool on, bool redraw) override;

  // ---- Operations added by editors.
  virtual void drawLine(int line);
  virtual void showCursor();
  virtual void hideCursor();    // draws the same shape again: exclusive-or takes it away
  virtual void locateCursor();  // line and column from the offset
  virtual int columns();        // characters a line may hold, at least 1
  // Word-wraps from the line before the cursor line; true when the text fits. A false
  // result leaves the line tables partly updated: callers undo their edit and reflow again.
  [[nodiscard]] virtual bool reflow();

 protected:
  // The row height the editor draws with.
  int rowHeight() const;
  // Everything draw() does once the background is painted: every line, then the blink.
  void drawAllLines();
  // Whether draw() has a text to show: valid, and the text fits.
  bool readyToDraw();
  // Redraws the lines marked changed, when the editor is shown.
  void drawChangedLines();
  // Removes the cursor line (Ctrl-Y; a cleared editor's first key) and reflows.
  void removeCursorLine();

 private:
  [[nodiscard]] bool reflowFrom(int line);
  void offsetFromLineAndColumn();
  void typeCharacter(char c);
  void deleteAtCursor();
  void wordLeft();
  void wordRight();
  void drawCursorShape();  // the cursor in exclusive-or: a second call takes it away
  std::uint32_t ticks() const;
};

// Selects an editor's own font height for the scope of a drawing step and puts the screen's
// row height back.
class EditorFont {
 public:
  explicit EditorFont(int fontHeight);
  ~EditorFont();
  EditorFont(const EditorFont&) = delete;
  EditorFont& operator=(const EditorFont&) = delete;

 private:
  bool own_;
};

}  // namespace winlib
