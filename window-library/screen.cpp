#include "window-library/screen.h"

#include <algorithm>
#include <vector>

#include "host/core/host.h"
#include "host/kit/kit.h"
#include "window-library/event.h"

namespace winlib {

std::int16_t gMaxX = 0;
std::int16_t gMaxY = 0;
std::int16_t gVideoMode = 0;
std::int16_t gStartMode = 0;
std::int16_t gRowHeight = 0;
std::uint16_t gNoMouse = 0;

namespace {

// The edge pieces of every copy pass through this one buffer.
std::vector<std::uint8_t> gEdgeImage;

}  // namespace

ScreenDriver::ScreenDriver() {
  host::Host::current().vga().enableSetResetOnAllPlanes();
  gStartMode = static_cast<std::int16_t>(host::kit().mode());
  setVideoMode(-1, 0);
  gRowHeight = static_cast<std::int16_t>(host::kit().rowsToPixels(1));
}

ScreenDriver::~ScreenDriver() {
  host::Host::current().vga().enableSetResetOnAllPlanes();
  // The start-up mode comes back before the program prints its exit texts.
  host::kit().setMode(gStartMode);
}

void setVideoMode(int mode, int fontHeight) {
  host::Kit& kit = host::kit();
  host::Host::current().vga().enableSetResetOnAllPlanes();
  if (mode != -1) removeInputHooks();
  kit.setMode(mode);
  if (fontHeight != 0) setFontHeight(fontHeight);
  host::Host::current().vga().enableSetResetOnAllPlanes();
  gMaxX = static_cast<std::int16_t>(kit.maxX());
  gMaxY = static_cast<std::int16_t>(kit.maxY());
  gVideoMode = static_cast<std::int16_t>(kit.mode());
  gRowHeight = static_cast<std::int16_t>(kit.rowsToPixels(1));
  if (mode != -1) installInputHooks();
  if (gNoMouse != 0 && gMouseDriver != nullptr) gMouseDriver->reset();
  host::Host::current().vga().enableSetResetOnAllPlanes();
}

void setFontHeight(int height) {
  host::kit().setFontHeight(height);
  if (gMouseDriver != nullptr) {
    const MouseDriver::Shape shape = gMouseDriver->currentShape();
    setPointerShape(shape.hotX, shape.hotY, shape.masks, false);
  }
}

std::uint16_t labelLength(std::string_view text, char mark) {
  return static_cast<std::uint16_t>(text.size() -
                                    static_cast<std::size_t>(std::ranges::count(text, mark)));
}

void drawBevel(int colourA, int colourB, int style, int x1, int y1, int x2, int y2, int width) {
  host::Kit& kit = host::kit();
  const int first = style == 1 ? colourA : colourB;
  const int second = style == 1 ? colourB : colourA;
  kit.setColor(first);
  for (int i = 0; i < width; ++i) {
    kit.moveTo(x1 + i, y2 - i - 1);
    kit.lineTo(x1 + i, y1 + i);
    kit.lineTo(x2 - i, y1 + i);
  }
  kit.setColor(second);
  for (int i = 0; i < width; ++i) {
    kit.moveTo(x2 - i, y1 + i + 1);
    kit.lineTo(x2 - i, y2 - i);
    kit.lineTo(x1 + i, y2 - i);
  }
}

void copyToScreen(const Rect& clip, int sx1, int sy1, int sx2, int sy2, int dx, int dy,
                  int sourcePage, int destinationPage) {
  // The source to the screen.
  if (sx1 < 0) {
    dx -= sx1;
    sx1 = 0;
  }
  sx2 = std::min(sx2, static_cast<int>(gMaxX));
  if (sy1 < 0) {
    dy -= sy1;
    sy1 = 0;
  }
  sy2 = std::min(sy2, static_cast<int>(gMaxY));

  // The destination to the clip.
  if (clip.x1 > dx) {
    sx1 += clip.x1 - dx;
    dx = clip.x1;
  }
  int dx2 = dx + (sx2 - sx1);
  if (clip.x2 < dx2) {
    sx2 -= dx2 - clip.x2;
    dx2 = clip.x2;
  }
  if (clip.y1 > dy) {
    sy1 += clip.y1 - dy;
    dy = clip.y1;
  }
  int dy2 = dy + (sy2 - sy1);
  if (clip.y2 < dy2) {
    sy2 -= dy2 - clip.y2;
    dy2 = clip.y2;
  }

  // A rectangle of one pixel is still a rectangle; only an empty one is skipped.
  if (sx1 > sx2 || sy1 > sy2 || dx > dx2 || dy > dy2) return;

  // The page transfer moves whole bytes of 8 pixels, so the partial bytes at both ends of
  // every row go through images and only the byte-aligned middle is transferred.
  host::Kit& kit = host::kit();
  const int height = sy2 - sy1 + 1;
  const int activePage = kit.activePage();

  const int lead = std::min(8 - sx1 % 8, sx2 - sx1 + 1);
  kit.setActivePage(sourcePage);
  kit.moveTo(sx1, sy2);
  kit.getImage(gEdgeImage, lead, height);
  kit.setActivePage(destinationPage);
  kit.moveTo(dx, dy2);
  kit.putImage(gEdgeImage, lead, height);

  // The last byte of the row, when it is not also the first.
  const int trail = sx2 % 8 + 1;
  if (sx2 - trail >= sx1) {
    kit.setActivePage(sourcePage);
    kit.moveTo(sx2 - trail + 1, sy2);
    kit.getImage(gEdgeImage, trail, height);
    kit.setActivePage(destinationPage);
    kit.moveTo(dx2 - trail + 1, dy2);
    kit.putImage(gEdgeImage, trail, height);
  }
  kit.setActivePage(activePage);

  if (sx1 + lead <= sx2 - trail)
    kit.transfer(sx1 + lead, sx2 - trail, sy1, sy2, dx + lead, dy2, sourcePage, destinationPage);
}

}  // namespace winlib
