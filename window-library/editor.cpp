/*
 * Keeps one string wrapped into a fixed number of lines and draws it with an exclusive-or cursor.
 * A key goes from handleEvent() to handleKey(), which hides the cursor, changes the text or the
 * position, has reflow() rebuild lineStarts and lineLengths, and redraws the lines flagged in
 * changed. The cursor is held twice, as an offset and as line and column; whichever a key sets,
 * the other is derived before drawing. cursorShown must match the screen, so handleKey() and
 * setCursor() move the cursor only while it is hidden.
 */
#include "window-library/editor.h"

#include <algorithm>

#include "host/core/host.h"
#include "host/input/mouse.h"
#include "host/kit/kit.h"
#include "window-library/event.h"
#include "window-library/screen.h"

namespace winlib {

namespace {

using Offset = std::int16_t;

Offset offset(std::size_t value) { return static_cast<Offset>(value); }

// The cursor of a row height: how far its bottom stands above the row's end, and how tall it
// is. Heights other than 8, 14 and 16 take the shape of the next smaller ROM font.
struct CursorShape {
  int bottomInset, height;
};
CursorShape cursorShape(int rowHeight) {
  if (rowHeight >= 16) return {3, 11};
  if (rowHeight >= 14) return {3, 9};
  return {2, 5};
}

}  // namespace

// ---- EditorFont --------------------------------------------------------------------------

EditorFont::EditorFont(int fontHeight) : own_(fontHeight != 0) {
  if (own_) setFontHeight(fontHeight);
}

// Goes back to gRowHeight, not to the height selected before, so an inner scope ending inside an
// outer one leaves the screen's height selected. drawLine() and drawCursorShape() each open their
// own scope and so do not depend on the one draw() holds.
EditorFont::~EditorFont() {
  if (own_) setFontHeight(gRowHeight);
}

// ---- Editor ------------------------------------------------------------------------------

Editor::Editor(const Rect& bounds, int c, const EditorColours& colourSet, int lines, int length,
               char separatorCharacter, int ownFontHeight, int blinkTicks)
    : View(bounds.x1, bounds.y1, bounds.x2, bounds.y2, c),
      maxLength(static_cast<std::int16_t>(std::max(length, 0))),
      maxLines(static_cast<std::int16_t>(std::max(lines, 0))),
      colours(colourSet),
      fontHeight(static_cast<std::int16_t>(ownFontHeight)),
      blinkPeriod(static_cast<std::int16_t>(blinkTicks)),
      separator(separatorCharacter) {
  setName("Editor");
  options = static_cast<ViewOptions>(options | kOptSelectable);
  acceptedEvents = static_cast<std::uint16_t>(acceptedEvents | kEventKey);
  lineStarts.assign(static_cast<std::size_t>(maxLines), 0);
  lineLengths.assign(static_cast<std::size_t>(maxLines), 0);
  changed.assign(static_cast<std::size_t>(maxLines), 0);
  nextBlink = static_cast<std::int32_t>(ticks() + static_cast<std::uint32_t>(blinkPeriod));
}

Editor::~Editor() = default;

std::uint32_t Editor::ticks() const { return host::Host::current().clock().biosTicks(); }

int Editor::rowHeight() const { return fontHeight != 0 ? fontHeight : gRowHeight; }

bool Editor::isValid(Command command) {
  if (!View::isValid(command)) return false;
  return command != 0 || maxLines >= 1;
}

bool Editor::takesEnter() { return true; }

int Editor::columns() {
  // A view narrower than one character still holds one, so the word wrap always advances.
  return std::max((size.x - 4) >> 3, 1);
}

bool Editor::setText(std::string_view newText) {
  if (maxLines < 1) return false;
  const std::size_t end = std::min(newText.find('\0'), newText.size());
  text.assign(newText.substr(0, std::min(end, static_cast<std::size_t>(maxLength))));
  // The whole text is new: lay it out from the top, and keep the cursor inside it.
  const bool fits = reflowFrom(0);
  cursorOffset = std::min(cursorOffset, offset(text.size()));
  locateCursor();
  return fits;
}

int Editor::getLines(std::vector<std::string>& out) const {
  // An empty text still counts as one line, so the result is at least 1.
  const std::size_t count = static_cast<std::size_t>(lastLine) + 1;
  if (out.size() < count) out.resize(count);
  for (std::size_t i = 0; i < count && i < lineStarts.size(); ++i) {
    const std::size_t start = std::min(static_cast<std::size_t>(lineStarts[i]), text.size());
    out[i].append(text, start, static_cast<std::size_t>(std::max<int>(lineLengths[i], 0)));
  }
  return static_cast<int>(count);
}

void Editor::setCursor(int column, int line) {
  const bool wasShown = cursorShown != 0;
  hideCursor();
  cursorLine = static_cast<std::int16_t>(std::clamp(line, 0, static_cast<int>(lastLine)));
  cursorColumn = static_cast<std::int16_t>(
      std::clamp(column, 0, static_cast<int>(lineLengths[static_cast<std::size_t>(cursorLine)])));
  offsetFromLineAndColumn();
  if (wasShown) showCursor();
}

void Editor::locateCursor() {
  if (maxLines < 1) return;
  int line = lastLine;
  while (line > 0 && cursorOffset < lineStarts[static_cast<std::size_t>(line)]) --line;
  cursorLine = static_cast<std::int16_t>(line);
  cursorColumn =
      static_cast<std::int16_t>(cursorOffset - lineStarts[static_cast<std::size_t>(line)]);
}

void Editor::offsetFromLineAndColumn() {
  cursorOffset =
      static_cast<std::int16_t>(lineStarts[static_cast<std::size_t>(cursorLine)] + cursorColumn);
}

bool Editor::reflow() { return reflowFrom(cursorLine - 1); }

// With 10 columns "hello brave world" gets starts 0, 6, 12 and lengths 5, 5, 5: the search for a
// space goes back from column 10 to column 5, and the space itself belongs to no line. lastLine is
// set only on success.
bool Editor::reflowFrom(int from) {
  if (maxLines < 1) return false;
  const int cols = columns();
  const int length = static_cast<int>(text.size());
  std::size_t i = static_cast<std::size_t>(std::clamp(from, 0, maxLines - 1));
  int pos = i == 0 ? 0 : lineStarts[i];
  if (pos > length) {  // tables older than the text: start again from the top
    i = 0;
    pos = 0;
  }
  // Flags a line only when its start or length differs. Overwriting one letter with another
  // changes neither, so the editing methods flag the cursor line themselves.
  const auto store = [this](std::vector<std::int16_t>& table, std::size_t line, int value) {
    if (table[line] != value) {
      table[line] = static_cast<std::int16_t>(value);
      changed[line] = 1;
    }
  };
  const auto breakAhead = [this](int at) {
    return text.find(kCarriageReturn, static_cast<std::size_t>(at)) != std::string::npos;
  };

  // On the last line the loop runs only for a carriage return still ahead, which then pushes i to
  // maxLines and ends in the false return below.
  while ((static_cast<int>(i) < maxLines - 1 && length - pos > cols) || breakAhead(pos)) {
    const std::size_t cr = text.find(kCarriageReturn, static_cast<std::size_t>(pos));
    int lineLength;
    if (cr != std::string::npos && static_cast<int>(cr) - pos < cols) {
      lineLength = static_cast<int>(cr) - pos;
    } else {
      // The last space at or before column cols ends the line; a longer word is split.
      int k = std::min(cols, length - pos - 1);
      while (k >= 0 && text[static_cast<std::size_t>(pos + k)] != ' ') --k;
      lineLength = k >= 0 ? k : std::min(cols, length - pos);
    }
    store(lineStarts, i, pos);
    store(lineLengths, i, lineLength);
    pos += lineLength;
    // Just one space or carriage return is swallowed, so two carriage returns in a row leave an
    // empty line between them. This step also moves pos on when lineLength is 0; without it the
    // loop would stay at the same place.
    if (pos < length && (text[static_cast<std::size_t>(pos)] == ' ' ||
                         text[static_cast<std::size_t>(pos)] == kCarriageReturn))
      ++pos;
    if (static_cast<int>(++i) >= maxLines) return false;
  }

  const int rest = length - pos;
  store(lineLengths, i, rest);
  // Checked whatever the stored length was: a second layout of a text that does not fit
  // must not report that it fits.
  if (rest > cols || breakAhead(pos)) return false;
  store(lineStarts, i, pos);
  lastLine = static_cast<std::int16_t>(i);
  // Lines no longer in use are emptied and flagged, so that the next redraw paints them blank.
  for (std::size_t j = i + 1; j < lineStarts.size(); ++j) {
    if (lineStarts[j] != 0 || lineLengths[j] != 0) {
      changed[j] = 1;
      lineStarts[j] = lineLengths[j] = 0;
    }
  }
  return true;
}

void Editor::deleteAtCursor() {
  if (text.empty()) return;
  state = static_cast<ViewState>(state | kStateModified);
  changed[static_cast<std::size_t>(cursorLine)] = 1;
  const std::size_t at = static_cast<std::size_t>(cursorOffset);
  if (at >= text.size()) return;
  const char removed = text[at];
  text.erase(at, 1);
  if (!reflow()) {
    text.insert(at, 1, removed);
    (void)reflow();  // the text as it was, which fitted
  }
}

void Editor::removeCursorLine() {
  const std::size_t line = static_cast<std::size_t>(cursorLine);
  const std::size_t start = std::min(static_cast<std::size_t>(lineStarts[line]), text.size());
  // Every line from here on shows other text now, even where its start and length stay.
  for (std::size_t j = line; j <= static_cast<std::size_t>(lastLine); ++j) changed[j] = 1;
  if (cursorLine >= lastLine) {
    text.erase(start);
    cursorOffset = offset(start);
  } else {
    // Erasing up to the next line's start takes along the space or carriage return that ended this
    // line.
    const std::size_t next = std::min(static_cast<std::size_t>(lineStarts[line + 1]), text.size());
    text.erase(start, next - start);
  }
  (void)reflow();  // less text never needs more lines
  // The cursor may have stood further in than the shorter text now reaches.
  cursorOffset = std::min(cursorOffset, offset(text.size()));
}

void Editor::typeCharacter(char c) {
  state = static_cast<ViewState>(state | kStateModified);
  changed[static_cast<std::size_t>(cursorLine)] = 1;
  const std::size_t at = std::min(static_cast<std::size_t>(cursorOffset), text.size());
  const bool full = text.size() >= static_cast<std::size_t>(maxLength);
  if (insertMode != 0 || at == text.size()) {
    // Overwriting at the text's end extends it, so a full text takes nothing there either.
    if (full) return;
    text.insert(at, 1, c);
    if (reflow()) {
      ++cursorOffset;
    } else {
      text.erase(at, 1);
      (void)reflow();  // the text as it was, which fitted
    }
    return;
  }
  // Overwriting keeps the length, so maxLength does not matter, but the layout can still change: a
  // letter put over a carriage return joins two lines. Hence the same test and undo as for an
  // insertion.
  const char old = text[at];
  text[at] = c;
  if (reflow()) {
    ++cursorOffset;
  } else {
    text[at] = old;
    (void)reflow();  // the text as it was, which fitted
  }
}

// Goes to the start of the word, or to the word before when the cursor already stands at a start:
// in "one two" offset 6 goes to 4, and offset 4 to 0. Only spaces separate words; a carriage
// return counts as part of one.
void Editor::wordLeft() {
  const int length = static_cast<int>(text.size());
  const auto at = [&](int i) { return i < length ? text[static_cast<std::size_t>(i)] : '\0'; };
  int p = cursorOffset;
  if (p > 0 && at(p) != ' ' && at(p - 1) == ' ') --p;
  while (p > 1 && at(p) == ' ') --p;
  while (p > 0 && at(p - 1) != ' ') --p;
  cursorOffset = static_cast<std::int16_t>(p);
}

void Editor::wordRight() {
  const int length = static_cast<int>(text.size());
  int p = cursorOffset;
  while (p < length && text[static_cast<std::size_t>(p)] != ' ') ++p;
  while (p < length && text[static_cast<std::size_t>(p)] == ' ') ++p;
  cursorOffset = static_cast<std::int16_t>(p);
}

bool Editor::handleKey(KeyCode key) {
  if (maxLines < 1) return false;
  std::ranges::fill(changed, 0);
  const bool wasShown = cursorShown != 0;
  hideCursor();

  const auto lengthOf = [this](int line) {
    return static_cast<int>(lineLengths[static_cast<std::size_t>(line)]);
  };
  const auto clampColumn = [&] {
    cursorColumn = static_cast<std::int16_t>(std::min<int>(cursorColumn, lengthOf(cursorLine)));
  };
  bool handled = true;
  bool direct = false;  // the key set line and column; the offset follows from them
  switch (key) {
    case kKeyEsc:
    case kKeyTab: return false;
    case kKeyLeft:
      direct = true;
      if (cursorColumn > 0) {
        --cursorColumn;
      } else if (cursorLine > 0) {
        --cursorLine;
        cursorColumn = static_cast<std::int16_t>(lengthOf(cursorLine));
      }
      break;
    case kKeyBackspace: {
      state = static_cast<ViewState>(state | kStateModified);
      if (cursorOffset == 0) break;  // nothing before the cursor to take away
      const std::int16_t before = cursorOffset;
      if (cursorColumn > 0) {
        --cursorColumn;
      } else {
        --cursorLine;
        cursorColumn = static_cast<std::int16_t>(lengthOf(cursorLine));
      }
      // After a line ended by a space this offset is already one less, and the space is deleted.
      // With "abcdefghij" split from "kl", going back from offset 10 gives 10 again, so 9 is used
      // and the "j" is deleted.
      offsetFromLineAndColumn();
      // The end of a line that split a word is the same place as the next line's start:
      // the character before the cursor is one further back.
      if (cursorOffset >= before) cursorOffset = static_cast<std::int16_t>(before - 1);
      deleteAtCursor();
      break;
    }
    case kKeyDelete: deleteAtCursor(); break;
    case kKeyCtrlY:
      state = static_cast<ViewState>(state | kStateModified);
      removeCursorLine();
      break;
    case kKeyHome:
      direct = true;
      cursorColumn = 0;
      break;
    case kKeyEnd:
      direct = true;
      cursorColumn = static_cast<std::int16_t>(lengthOf(cursorLine));
      break;
    case kKeyUp:
      direct = true;
      if (cursorLine == 0) {
        handled = false;  // a dialog may use it
      } else {
        --cursorLine;
        clampColumn();
      }
      break;
    case kKeyPgUp:
      direct = true;
      cursorLine = 0;
      clampColumn();
      break;
    case kKeyDown:
      direct = true;
      if (cursorLine >= lastLine) {
        handled = false;
      } else {
        ++cursorLine;
        clampColumn();
      }
      break;
    case kKeyPgDn:
      direct = true;
      cursorLine = lastLine;
      clampColumn();
      break;
    case kKeyRight:
      direct = true;
      if (cursorColumn < lengthOf(cursorLine)) {
        ++cursorColumn;
      } else if (cursorLine < lastLine) {
        ++cursorLine;
        cursorColumn = 0;
      }
      break;
    case kKeyInsert: insertMode = insertMode != 0 ? 0 : 1; break;
    case kKeyCtrlLeft: wordLeft(); break;
    case kKeyCtrlRight: wordRight(); break;
    default:
      // Keys without a character carry 0 in the low byte and are refused. Enter is 0x1C0D, so its
      // low byte 13 is typed as the carriage return that reflowFrom() breaks at.
      if ((key & 0xFF) == 0) return false;
      typeCharacter(static_cast<char>(key & 0xFF));
      break;
  }

  // A direct key may choose the end of a split line, whose offset also starts the next line.
  // Deriving the offset keeps the chosen line; locateCursor() would move the cursor down.
  if (direct)
    offsetFromLineAndColumn();
  else
    locateCursor();
  drawChangedLines();
  if (wasShown) showCursor();
  return handled;
}

void Editor::drawChangedLines() {
  if (!(state & kStateVisible) || !readyToDraw()) return;
  for (std::size_t line = 0; line < changed.size(); ++line)
    if (changed[line] != 0) drawLine(static_cast<int>(line));
}

void Editor::blink() {
  const std::uint32_t now = ticks();
  if (static_cast<std::int32_t>(now) < nextBlink) return;
  if (cursorShown != 0)
    hideCursor();
  else
    showCursor();
  // Counted from now, not from the old due time, so a long gap between idle events causes one
  // toggle and no burst. With a period of 9, a toggle at tick 1000 sets 1009.
  nextBlink = static_cast<std::int32_t>(now + static_cast<std::uint32_t>(blinkPeriod));
}

void Editor::handleEvent(Event& event) {
  View::handleEvent(event);
  switch (event.what) {
    case kEventKey:
      if (handleKey(event.code)) consumeEvent(event);
      break;
    case kEventMouse:
      if (event.code & host::kMouseLeftPressed) {
        if (!containsPoint(Point(event.x, event.y))) return;
        const Point p = toLocal(Point(event.x, event.y));
        setCursor(p.x / 8, p.y / rowHeight());
      }
      consumeEvent(event);
      break;
    case kEventBroadcast:
      if (event.code == kBroadcastIdle && (state & kStateFocused)) blink();
      break;
    default: break;
  }
}

bool Editor::readyToDraw() { return isValid(0) && reflow(); }

void Editor::drawAllLines() {
  for (int line = 0; line <= lastLine; ++line) drawLine(line);
  // If the flag stayed set, the next hideCursor() would draw the shape onto the fresh lines
  // instead of removing it. blink() shows the cursor again only when a toggle is due.
  cursorShown = 0;  // the lines were drawn over it
  blink();
}

void Editor::draw() {
  if (!readyToDraw()) return;
  View::draw();
  hideMouse();
  {
    EditorFont font(fontHeight);
    drawAllLines();
  }
  showMouse();
}

void Editor::setState(ViewState bits, bool on, bool redrawNow) {
  constexpr ViewState kLosing = kStateSelected | kStateFocused | kStateActive;
  if (((bits & kLosing) && !on) || ((bits & kStateDragging) && on)) {
    // Hidden before View::setState() runs, as erasing must hit the very pixels the cursor was
    // drawn on. The new due time keeps blink() from showing it again for a full period.
    hideCursor();
    nextBlink = static_cast<std::int32_t>(ticks() + static_cast<std::uint32_t>(blinkPeriod));
  }
  View::setState(bits, on, redrawNow);
}

// Composes the row at the top of page 1 and then copies it to its place on the screen in one step.
// Page 0 and the former colour are selected again at the end.
void Editor::drawLine(int line) {
  if (line < 0 || line >= maxLines) return;
  host::Kit& kit = host::kit();
  const int saved = kit.color();
  EditorFont font(fontHeight);
  const int r = rowHeight();
  const Point s = toScreen(Point(0, 0));
  // Keeps the view's position within a group of 8 pixels: for screen x 21 the row is composed from
  // x 5.
  const int o = s.x & 7;
  kit.setJustify(-1, -1);
  hideMouse();
  clipToScreen();
  kit.setClip(0, 0, gMaxX, gMaxY);
  kit.setActivePage(1);
  kit.setColor(colour);
  kit.fillRect(o, 0, o + size.x, r);

  const std::size_t index = static_cast<std::size_t>(line);
  const int start = std::min<int>(lineStarts[index], static_cast<int>(text.size()));
  const int length = std::min<int>(lineLengths[index], static_cast<int>(text.size()) - start);
  std::string work =
      text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(std::max(length, 0)));
  // The later mark first, so that both stand at their own places in the text.
  for (const std::int16_t mark : {std::max(mark1, mark2), std::min(mark1, mark2)})
    if (start <= mark && mark < start + length)
      work.insert(static_cast<std::size_t>(mark - start), 1, separator);

  kit.moveTo(o + 2, r - 1);
  // Segments take colours[0] and colours[1] in turn: marks 2 and 4 in "abcdef" show "cd" in the
  // second colour and the rest in the first. Equal marks, such as the initial 0 and 0, enclose
  // nothing and leave the line in one colour.
  bool second = false;
  std::size_t from = 0;
  for (std::size_t i = 0; i <= work.size(); ++i) {
    if (i < work.size() && work[i] != separator) continue;
    kit.setColor(second ? colours[1] : colours[0]);
    if (i > from) kit.text(work.data() + from, static_cast<int>(i - from));
    second = !second;
    from = i + 1;
  }

  applyClip();
  copyToScreen(this, o, 0, o + size.x, r, s.x, s.y + r * line, 1, 0);
  kit.setActivePage(0);
  kit.setColor(saved);
  showMouse();
}

void Editor::showCursor() {
  if (cursorShown != 0 || (state & kStateDragging) || !(state & kStateFocused) ||
      !(state & kStateVisible))
    return;
  drawCursorShape();
  cursorShown = 1;
}

void Editor::hideCursor() {
  // Drawing the shape while it is not shown would put it on the screen, so a repeated call must
  // stop here.
  if (cursorShown == 0) return;
  drawCursorShape();
  cursorShown = 0;
}

void Editor::drawCursorShape() {
  host::Kit& kit = host::kit();
  const int saved = kit.color();
  const host::Kit::WriteMode savedMode = kit.writeMode();
  hideMouse();
  EditorFont font(fontHeight);
  applyClip();
  kit.setColor(colours[3]);
  kit.setWriteMode(host::Kit::WriteMode::Xor);
  const int r = rowHeight();
  const CursorShape shape = cursorShape(r);
  const Point s = toScreen(Point(0, 0));
  // With s.y 100, rows of 16 pixels and cursorLine 0, bottom is 113 and the insert bar runs from
  // there up to 103.
  const int bottom = s.y + (cursorLine + 1) * r - shape.bottomInset;
  const int x = s.x + 8 * cursorColumn + 2;
  // Past the last column there is no character cell for a block to cover, so the bar is used in
  // overwrite mode too.
  if (insertMode != 0 || cursorColumn >= columns()) {
    kit.moveTo(x, bottom);
    kit.lineTo(x, bottom - shape.height + 1);
  } else {
    // A block over the character, which shows inverted.
    kit.fillRect(x, bottom - shape.height, x + 7, bottom);
  }
  kit.setWriteMode(savedMode);
  kit.setColor(saved);
  showMouse();
}

}  // namespace winlib
