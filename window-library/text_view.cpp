#include "window-library/text_view.h"

#include "host/kit/kit.h"
#include "window-library/application.h"
#include "window-library/event.h"
#include "window-library/group.h"
#include "window-library/screen.h"

namespace winlib {

// ---- TextView ------------------------------------------------------------------------

TextView::TextView(const Rect& bounds, int textColourIndex, int colourIndex, std::string_view line,
                   int fontHeightPixels)
    : View(bounds.x1, bounds.y1, bounds.x2, bounds.y2, colourIndex),
      textColour(static_cast<std::uint16_t>(textColourIndex)),
      colour2(static_cast<std::uint16_t>(textColourIndex)),
      colour3(static_cast<std::uint16_t>(textColourIndex)),
      text(line),
      fontHeight(static_cast<std::int16_t>(fontHeightPixels)) {
  setName("TextView");
}

// assign keeps the buffer when the new text fits and replaces it when it is longer.
void TextView::setText(std::string_view newText) { text.assign(newText); }

bool TextView::isValid(Command command) { return View::isValid(command); }

void TextView::draw() {
  host::Kit& kit = host::kit();
  Composer compose(*this, fontHeight);
  const int h1 = size.y;
  std::string_view line = text;
  if (!line.empty() && line.front() == kCenterMark) {
    line.remove_prefix(1);
    kit.setJustify(0, 0);
    kit.moveTo(compose.x() + (size.x + 1) / 2, h1 >> 1);
  } else {
    kit.setJustify(-1, 0);
    kit.moveTo(compose.x() + 1, h1 >> 1);
  }
  kit.setColor(textColour);
  if (!line.empty()) kit.text(line.data(), static_cast<int>(line.size()));
}

// ---- StatusLine ----------------------------------------------------------------------

StatusLine::StatusLine(const Rect& bounds, int colourIndex,
                       const std::array<std::uint16_t, 4>& colourSet)
    : View(bounds.x1, bounds.y1, bounds.x2, bounds.y2, colourIndex), colours(colourSet) {
  setName("StatusLine");
  options = kOptEarly;
}

StatusLine::~StatusLine() {
  if (gStatusLine == this) gStatusLine = nullptr;
}

void StatusLine::update(HelpContext context) {
  if (context == storedHelpContext) return;
  storedHelpContext = context;
  redraw();
}

void StatusLine::draw() {
  host::Kit& kit = host::kit();
  const std::string hint =
      gApplication != nullptr ? gApplication->helpText(storedHelpContext) : std::string();
  const Point s = owner != nullptr ? owner->toScreen(origin) : origin;
  const int w1 = size.x, h1 = size.y;
  const int saved = kit.color();
  hideMouse();
  kit.setJustify(-1, -1);

  // Composed at x 0 of page 1: the line spans the screen from x 0, so the copy is whole
  // bytes.
  kit.setActivePage(1);
  kit.setClip(0, 0, gMaxX, gMaxY);
  kit.setColor(colour);
  kit.fillRect(0, 0, w1, h1);
  drawBevel(colours[0], colours[1], 1, 0, 0, w1, h1, 2);
  kit.setColor(colours[2]);
  kit.moveTo(s.x + ((w1 - 8 * static_cast<int>(hint.size())) >> 1), 22);
  if (!hint.empty()) kit.text(hint.data(), static_cast<int>(hint.size()));

  kit.setActivePage(0);
  applyClip();
  kit.transfer(0, w1, 0, h1, s.x, s.y + h1, 1, 0);
  kit.setColor(saved);
  showMouse();
}

// ---- Library version -----------------------------------------------------------------

int libraryMajorVersion() { return 1; }
int libraryMinorVersion() { return 53; }
int libraryRevision() { return 1; }

}  // namespace winlib
