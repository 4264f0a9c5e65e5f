/*
 * Shows progress as a bar whose length is recomputed from scratch on each progress broadcast, so a
 * skipped or repeated step leaves no error behind. The constructor places an empty bar inside an
 * optional bevel; handleEvent then scales the event's index to pixels, resizes the bar and redraws
 * it.
 */
#include "window-library/progress_window.h"

#include <algorithm>

#include "window-library/image_view.h"

namespace winlib {

namespace {

constexpr int kInset = 5;  // between the client's edge and the bevel panel

}  // namespace

ProgressFill::ProgressFill(int x, int y, int width, int height, int c)
    : View(x, y, width, height, c) {}

ProgressFill::~ProgressFill() = default;

Point ProgressFill::minimumSize() { return Point(0, 0); }

void ProgressFill::draw() {
  // Width 0 keeps size.x at -1, which a rectangle fill would take as two columns.
  if (size.x < 0) return;
  View::draw();
}

ProgressWindow::ProgressWindow(const Rect& bounds, int c, std::string_view windowTitle,
                               const FrameColours& frameColours, std::int32_t steps, int bevel,
                               int fillColour)
    : Window(bounds.x1, bounds.y1, bounds.x2, bounds.y2, c, windowTitle, frameColours),
      total(steps),
      bevelWidth(static_cast<std::int16_t>(bevel)) {
  const Rect inside = clientBounds();
  // Corners are inclusive, hence the + 1: a client from 0 to 299 gives 300 - 10 = 290 pixels.
  const int panelWidth = inside.x2 - inside.x1 + 1 - 2 * kInset;
  const int panelHeight = inside.y2 - inside.y1 + 1 - 2 * kInset;
  if (bevelWidth != 0)
    insert(new BevelPanel(Rect(kInset, kInset, panelWidth, panelHeight), frameColours[0],
                          frameColours[1], bevelWidth, kBevelSunken));
  // With a bevel of 3 the bar starts at 5 + 3 = 8, just inside the panel's edge.
  fill = new ProgressFill(kInset + bevelWidth, kInset + bevelWidth, 0,
                          panelHeight - 2 * bevelWidth - 1, fillColour);
  insert(fill);
}

ProgressWindow::~ProgressWindow() = default;

int ProgressWindow::room() const {
  return client != nullptr ? client->size.x - 2 * bevelWidth - 2 * kInset : 0;
}

int ProgressWindow::barHeight() const {
  return client != nullptr ? client->size.y - 2 * bevelWidth - 2 * kInset - 1 : 0;
}

int ProgressWindow::barWidth(std::int32_t information) const {
  // A text without lines has no steps: nothing to divide by, the bar stays empty.
  if (total <= 0 || information <= 0) return 0;
  // A client too small for the insets gives a negative room, which counts as 0.
  const std::int64_t full = std::max(room(), 0);
  const std::int64_t width = information * full / total;
  // With room 200 and total 50, step 10 gives 40 pixels; a step beyond 50 stays at 200.
  return static_cast<int>(std::min(width, full));
}

void ProgressWindow::handleEvent(Event& event) {
  Window::handleEvent(event);
  if (event.what != kEventBroadcast || event.code != kBroadcastProgress || fill == nullptr) return;
  // Sizes here are one less than the pixel count, so width 0 becomes -1, which ProgressFill::draw
  // skips.
  fill->resizeTo(barWidth(infoProgress(event)) - 1, barHeight());
  fill->redraw();
}

}  // namespace winlib
