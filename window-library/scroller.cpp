#include "window-library/scroller.h"

#include <algorithm>
#include <cstring>

#include "host/kit/kit.h"
#include "window-library/event.h"
#include "window-library/screen.h"

namespace winlib {

namespace {

constexpr ViewState kShownStates = kStateVisible | kStateSelected | kStateActive;

// Selects a view's own font for a scope and puts the one before back (the screen's row
// height, as the library always draws in it between views).
class FontScope {
 public:
  explicit FontScope(int fontHeight) : saved_(host::kit().fontHeight()) {
    own_ = fontHeight != 0 && fontHeight != saved_;
    if (own_) setFontHeight(fontHeight);
  }
  ~FontScope() {
    if (own_) setFontHeight(saved_);
  }
  FontScope(const FontScope&) = delete;
  FontScope& operator=(const FontScope&) = delete;

 private:
  int saved_;
  bool own_ = false;
};

// One drawing step of a text scroller: its font, the pointer hidden and the colour kept;
// page 0 is active again at the end, whatever page the rows were composed on.
class DrawingScope {
 public:
  explicit DrawingScope(int fontHeight) : font_(fontHeight), colour_(host::kit().color()) {
    hideMouse();
  }
  ~DrawingScope() {
    host::kit().setActivePage(0);
    host::kit().setColor(colour_);
    showMouse();
  }
  DrawingScope(const DrawingScope&) = delete;
  DrawingScope& operator=(const DrawingScope&) = delete;

 private:
  FontScope font_;
  int colour_;
};

// The walk over a text scroller's rows: y is the bottom of the row of line i.
struct Rows {
  Rect clip;     // the view's clip, screen corners
  int x, right;  // text area, screen x
  int bottom;    // no row's bottom goes below it
  int r;         // row height
  int y, i;      // current row bottom and its line
  int centreX;   // where centred lines are centred
  int columns;   // characters that fit a row
  int count;     // lines in the table
  bool exists() const { return 0 <= i && i < count; }
};

// Text columns and rows in the area inside the margin, in the current font; a view too
// small for any shows none rather than a negative number.
int visibleColumns(const TextScroller& v) {
  return std::max(0, host::kit().pixelsToColumn(v.size.x - 2 * v.margin));
}
int visibleRows(const TextScroller& v) {
  return std::max(0, host::kit().pixelsToRow(v.size.y - 2 * v.margin));
}

// Composition on page 1 with the view's clip, starting at line `top` in the first row.
Rows startRows(TextScroller& v, int top) {
  host::Kit& kit = host::kit();
  const Point s = v.toScreen(Point(0, 0));
  Rows g{};
  g.r = kit.rowsToPixels(1);
  g.bottom = s.y + v.size.y - v.margin;
  g.i = top;
  g.x = s.x + v.margin;
  g.right = g.x + v.size.x - 2 * v.margin;
  g.y = s.y + v.margin + g.r;
  g.count = v.lineCount();
  kit.setActivePage(1);
  v.applyClip();
  g.clip = v.clip;
  if (g.clip.y2 < g.bottom) g.bottom = g.clip.y2 - v.margin;
  g.centreX = g.x + ((v.size.x - 2 * v.margin + 1) >> 1);
  g.columns = visibleColumns(v);
  return g;
}

// Rows above the clip are passed over, but never past the last line: a clip that starts
// below all the lines leaves nothing to draw.
void skipAboveClip(Rows& g) {
  while (g.y < g.clip.y1 && g.i < g.count) {
    ++g.i;
    g.y += g.r;
  }
}

// Composes line i in page 1's rows 0..r at the text area's x and copies it to the row whose
// bottom is y.
void drawRow(TextScroller& v, const Rows& g) {
  host::Kit& kit = host::kit();
  v.clipToScreen();
  kit.setClip(g.clip.x1, 0, g.clip.x2, g.r);
  kit.setColor(v.colour);
  kit.fillRect(g.x, 0, g.right, g.r);
  kit.setColor(v.colours[2]);
  const char* line = v.lines[g.i];
  const int length = static_cast<int>(std::strlen(line));
  const char* text = nullptr;
  int n = 0;
  if (length > 0 && line[0] == kCenterMark) {
    kit.setJustify(0, -1);
    kit.moveTo(g.centreX, g.r);
    text = line + 1;
    n = length - 1;
  } else if (v.leftColumn >= 0 && v.leftColumn < length) {
    kit.setJustify(-1, -1);
    kit.moveTo(g.x, g.r);
    text = line + v.leftColumn;
    n = length - v.leftColumn;
  }
  n = std::min(n, g.columns);
  if (n > 0) kit.text(text, n);
  v.applyClip();
  copyToScreen(&v, g.x, 0, g.right, g.r, g.x, g.y - g.r, 1, 0);
}

// Copies screen rows within the visible page.
void moveRows(TextScroller& v, const Rows& g, int fromTop, int toTop) {
  copyToScreen(&v, g.x, fromTop, g.right, fromTop + g.r, g.x, toTop, 0, 0);
}

}  // namespace

// ---- Scroller ----------------------------------------------------------------------------

Scroller::Scroller(const Rect& bounds, ScrollBar* horizontal, ScrollBar* vertical, int c)
    : View(bounds.x1, bounds.y1, bounds.x2, bounds.y2, c),
      horizontalBar(horizontal),
      verticalBar(vertical) {
  setName("Scroller");
}

Scroller::~Scroller() = default;

void Scroller::handleEvent(Event& event) {
  View::handleEvent(event);
  if (event.what != kEventBroadcast || event.code != kBroadcastScrolled) return;
  if (event.infoPointer == nullptr) return;  // a missing bar is no sender
  if (event.infoPointer == horizontalBar || event.infoPointer == verticalBar) scrollDraw();
}

// The other forms end in resizeTo(int, int), so the limits are computed once per resize.
void Scroller::resizeBy(int dx, int dy) { resizeTo(size.x + dx, size.y + dy); }
void Scroller::resizeBy(Point d) { resizeBy(d.x, d.y); }
void Scroller::resizeTo(Point s) { resizeTo(s.x, s.y); }

void Scroller::resizeTo(int w, int h) {
  View::resizeTo(w, h);
  setLimits();
}

void Scroller::scrollTo(int column, int line) {
  if (column != leftColumn) leftColumn = static_cast<std::int16_t>(column);
  if (line != topLine) topLine = static_cast<std::int16_t>(line);
}

bool Scroller::followBars() {
  const int column = horizontalBar != nullptr ? horizontalBar->value : 0;
  const int line = verticalBar != nullptr ? verticalBar->value : 0;
  if (column == leftColumn && line == topLine) return false;
  leftColumn = static_cast<std::int16_t>(column);
  topLine = static_cast<std::int16_t>(line);
  return true;
}

void Scroller::scrollDraw() {
  if (!followBars() || !(state & kShownStates)) return;
  if (horizontalBar != nullptr) horizontalBar->redraw();
  if (verticalBar != nullptr) verticalBar->redraw();
  redraw();
}

// ---- TextScroller ------------------------------------------------------------------------

TextScroller::TextScroller(const Rect& bounds, int c,
                           std::span<const std::uint16_t, kTextScrollerColourCount> colourSet,
                           const char* const* lineTable, ScrollBar* horizontal, ScrollBar* vertical,
                           int marginPixels, int ownFontHeight)
    : Scroller(bounds, horizontal, vertical, c),
      margin(static_cast<std::int16_t>(marginPixels)),
      lines(lineTable),
      fontHeight(static_cast<std::int16_t>(ownFontHeight)) {
  std::copy(colourSet.begin(), colourSet.end(), colours.begin());
  setName("TextScroller");
  // The text area follows a resize of its window.
  growWithOwner.x = 1;
  growWithOwner.y = 1;
  setLimits();
}

TextScroller::~TextScroller() = default;

int TextScroller::lineCount() const {
  int count = 0;
  if (lines != nullptr)
    while (lines[count] != nullptr) ++count;
  return count;
}

void TextScroller::setLimits() {
  int columns = 0, rows = 0;
  {
    FontScope font(fontHeight);
    columns = visibleColumns(*this);
    rows = visibleRows(*this);
  }
  const LineTableSize table = measureLines(lines);
  largestLine = static_cast<std::int16_t>(std::max(table.count - rows, 0));
  largestColumn =
      static_cast<std::int16_t>(std::max(static_cast<int>(table.longest) - columns, 0));
  if (verticalBar != nullptr) {
    verticalBar->setMax(largestLine);
    verticalBar->setSteps(1, rows);
  }
  if (horizontalBar != nullptr) {
    horizontalBar->setMax(largestColumn);
    horizontalBar->setSteps(1, columns);
  }
}

void TextScroller::draw() {
  DrawingScope scope(fontHeight);
  applyClip();
  const Point s = toScreen(Point(0, 0));
  drawBevel(colours[0], colours[1], 2, s.x, s.y, s.x + size.x, s.y + size.y, margin);
  drawLines();
}

void TextScroller::drawLines() {
  DrawingScope scope(fontHeight);
  Rows g = startRows(*this, topLine);
  skipAboveClip(g);
  for (; g.y <= g.bottom && g.exists(); ++g.i, g.y += g.r) drawRow(*this, g);
}

void TextScroller::scrollDraw() {
  const int oldColumn = leftColumn, oldLine = topLine;
  if (!followBars() || !(state & kShownStates)) return;
  if (horizontalBar != nullptr) horizontalBar->redraw();
  if (verticalBar != nullptr) verticalBar->redraw();
  DrawingScope scope(fontHeight);
  Rows g = startRows(*this, topLine);
  const bool sameColumn = leftColumn == oldColumn;

  if (sameColumn && topLine == oldLine + 1) {
    // The text moves up a row: each row that stays takes the pixels of the one below it,
    // and only the new bottom line is drawn.
    skipAboveClip(g);
    for (; g.bottom - g.r >= g.y && g.exists(); g.y += g.r, ++g.i)
      moveRows(*this, g, g.y, g.y - g.r);
    if (g.y <= g.bottom && g.exists()) drawRow(*this, g);
  } else if (sameColumn && topLine == oldLine - 1) {
    // The text moves down a row: from the last full row upwards each row takes the pixels
    // of the one above it, and only the new top line is drawn.
    for (; g.bottom - g.r >= g.y && g.exists(); g.y += g.r) ++g.i;
    g.y -= g.r;
    for (; g.clip.y1 + g.r <= g.y && g.i > 0; g.y -= g.r, --g.i) moveRows(*this, g, g.y - g.r, g.y);
    g.y += g.r;
    if (g.y <= g.bottom && g.exists()) drawRow(*this, g);
  } else {
    drawLines();
  }
}

}  // namespace winlib
