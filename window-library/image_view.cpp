#include "window-library/image_view.h"

#include "host/kit/kit.h"
#include "window-library/event.h"
#include "window-library/screen.h"

namespace winlib {

namespace {

constexpr int kComposeClipBottom = 319;

}  // namespace

// ---- ImageView -----------------------------------------------------------------------

ImageView::ImageView(const Rect& bounds, int c, const BevelColours& pair,
                     std::span<const std::uint8_t> picture, std::size_t runs, int style, int width)
    : View(bounds.x1, bounds.y1, bounds.x2, bounds.y2, c),
      image(picture),
      runCount(runs),
      bevelColours(pair),
      bevelStyle(static_cast<std::int16_t>(style)),
      bevelWidth(static_cast<std::int16_t>(width)) {}

ImageView::~ImageView() = default;

void ImageView::draw() {
  host::Kit& kit = host::kit();
  const int saved = kit.color();
  const Point s = toScreen(Point(0, 0));
  const int w1 = size.x, h1 = size.y;
  const int bw = bevelWidth;
  hideMouse();
  clipToScreen();
  kit.setClip(0, 0, gMaxX, kComposeClipBottom);
  kit.setActivePage(1);
  // At the screen x's offset within its byte, so the copy to page 0 stays aligned.
  const int o = s.x & 7;
  if (bevelStyle != kBevelNone)
    drawBevel(bevelColours[0], bevelColours[1], bevelStyle, o, 0, o + w1, h1, bw);
  kit.moveTo(o + bw, h1 - bw);
  // A damaged picture loses only what lies outside the frame's inside; that is all there is
  // to say about it here, the view has no way to report.
  (void)kit.drawPixelRuns(image, runCount, w1 - 2 * bw + 1, h1 - 2 * bw + 1);
  applyClip();
  copyToScreen(this, o, 0, o + w1, h1, s.x, s.y, 1, 0);
  kit.setActivePage(0);
  kit.setColor(saved);
  showMouse();
}

// ---- BevelPanel ----------------------------------------------------------------------

BevelPanel::BevelPanel(const Rect& bounds, int first, int c, int width, int style)
    : View(bounds.x1, bounds.y1, bounds.x2, bounds.y2, c),
      firstColour(static_cast<std::uint16_t>(first)),
      bevelWidth(static_cast<std::int16_t>(width)),
      bevelStyle(static_cast<std::int16_t>(style)) {}

BevelPanel::~BevelPanel() = default;

void BevelPanel::draw() {
  host::Kit& kit = host::kit();
  const int saved = kit.color();
  applyClip();
  hideMouse();
  const Point s = toScreen(Point(0, 0));
  drawBevel(firstColour, colour, bevelStyle, s.x, s.y, s.x + size.x, s.y + size.y, bevelWidth);
  kit.setColor(saved);
  showMouse();
}

}  // namespace winlib
