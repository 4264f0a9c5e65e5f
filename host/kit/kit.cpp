/*
 * Draws on the host's VGA device on behalf of a program, keeping the active page, colour, write
 * mode, clip rectangle and current point between calls. Points, lines, areas, polygons and text
 * all end in plot(), which applies the clip and the write mode. Flood fill, transfers, images and
 * pixel runs write to the device directly and overwrite whatever the write mode says; transfers
 * and images are also limited by the screen instead of the clip. setMode() resets the active page
 * and the clip, so a clip has to be set after it.
 */
#include "host/kit/kit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "host/core/host.h"
#include "host/fonts/fonts.h"

namespace host {

namespace {

// Bresenham from (x0, y0) to (x1, y1), both end points, each pixel once; calls
// f(x, y, index) with index counting the pixels from 0.
template <class F>
void forEachLinePixel(int x0, int y0, int x1, int y1, F f) {
  // dy is kept negative so that one error term serves both directions. From (0,0) to (3,1), dx is
  // 3, dy is -1 and err starts at 2; the pixels are (0,0), (1,0), (2,1) and (3,1).
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (int i = 0;; ++i) {
    // Called before the end test, so a line of length zero still gives its one pixel.
    f(x0, y0, i);
    if (x0 == x1 && y0 == y1) return;
    // Taken once, before err changes, so that both tests below judge the same error. When both
    // pass, the step is diagonal.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

bool isGraphicsMode(int mode) { return mode == VgaDevice::kMode640x480x16; }

}  // namespace

Kit::Kit(Host& host) : host_(host) {}

Kit& kit() { return Host::current().service<Kit>(); }

// ---- Modes --------------------------------------------------------------------------------

bool Kit::setMode(int mode) {
  VgaDevice& vga = host_.vga();
  // -1 succeeds without doing anything: mode, page and clip stay as they are.
  if (mode == -1) return true;
  if (isGraphicsMode(mode)) {
    // The screen must open before the device changes mode, so a failure here leaves the old mode
    // in place.
    if (!host_.openScreen()) return false;
  } else if (mode != VgaDevice::kModeText80) {
    return false;
  }
  if (!vga.setMode(mode)) return false;
  if (isGraphicsMode(mode)) {
    // The kit points palette register i at DAC register i in the 16-colour mode, so a
    // program's DAC writes 0-15 are its colours 0-15; the DAC keeps the BIOS colours.
    for (int i = 0; i < 16; ++i) {
      // Must be read before the register is overwritten below. If register 6 held 20, DAC 6
      // receives the default colour of entry 20 and register 6 then points at 6. The colour comes
      // from the default table and not from the live DAC, which earlier rounds have already
      // changed.
      const std::uint8_t biosEntry = vga.attributeRegister(i);
      vga.setDac(i, VgaDevice::defaultDac(biosEntry));
      vga.setPaletteRegister(i, static_cast<std::uint8_t>(i));
    }
  }
  // A mode set starts from the whole screen on page 0, as the BIOS leaves it.
  activePage_ = 0;
  clipX1_ = 0;
  clipY1_ = 0;
  // Depends on the width of the new mode, so it has to follow the mode set.
  clipX2_ = maxX();
  clipY2_ = maxY();
  return true;
}

int Kit::mode() const { return host_.vga().mode(); }

bool Kit::testMode(int mode, int pages) const {
  // For the graphics mode this really opens the screen, unless the page count has already ruled
  // the mode out.
  if (isGraphicsMode(mode)) return pages <= 2 && host_.openScreen();
  if (mode == VgaDevice::kModeText80) return pages <= 1;
  return false;
}

int Kit::maxX() const { return host_.vga().width() - 1; }
int Kit::maxY() const { return host_.vga().height() - 1; }

void Kit::setFontHeight(int height) {
  // A height without a ROM font is ignored and the current one stays, as text() uses the font
  // pointer without a null check.
  if (romFont(height) != nullptr) fontHeight_ = height;
}

// ---- Pages and state ----------------------------------------------------------------------

void Kit::setActivePage(int page) {
  // An out-of-range page is ignored, and the previous one stays active.
  if (page >= 0 && page < pageCount()) activePage_ = page;
}

void Kit::setVisualPage(int page) { host_.vga().setVisiblePage(page); }
int Kit::visualPage() const { return host_.vga().visiblePage(); }

void Kit::setHiddenPage(int page) {
  if (page >= 0 && page < pageCount()) hiddenPage_ = page;
}

int Kit::pageCount() const { return host_.vga().pageCount(); }

void Kit::setClip(int x1, int y1, int x2, int y2) {
  // Corners are not swapped: a clip whose right is left of its left is empty on purpose.
  clipX1_ = std::max(x1, 0);
  // Limiting the clip to the screen lets plot() make do with the clip test alone. Limits of 10 on
  // the left and 5 on the right stay that way, and then no x passes.
  clipY1_ = std::max(y1, 0);
  clipX2_ = std::min(x2, maxX());
  clipY2_ = std::min(y2, maxY());
}

// ---- Pixels and lines ---------------------------------------------------------------------

void Kit::plot(int x, int y) {
  if (x < clipX1_ || x > clipX2_ || y < clipY1_ || y > clipY2_) return;
  VgaDevice& vga = host_.vga();
  // The page count comes from the device at each call, so the page chosen earlier is checked
  // again.
  if (activePage_ >= vga.pageCount()) return;
  std::uint8_t c = std::uint8_t(colour_);
  // Combines with the pixel already there, so drawing the same thing twice restores the picture.
  // Callers must therefore plot each pixel once per shape.
  if (writeMode_ == WriteMode::Xor) c ^= vga.pixel(activePage_, x, y);
  vga.setPixel(activePage_, x, y, c);
}

void Kit::point(int x, int y) { plot(x, y); }

void Kit::lineTo(int x, int y) {
  forEachLinePixel(curX_, curY_, x, y, [this](int px, int py, int) { plot(px, py); });
  // The current point moves to the end of the line even if the clip dropped every pixel.
  curX_ = x;
  curY_ = y;
}

void Kit::lineRel(int dx, int dy) { lineTo(curX_ + dx, curY_ + dy); }

void Kit::dashRel(int dx, int dy, std::uint16_t pattern) {
  const int x = curX_ + dx, y = curY_ + dy;
  forEachLinePixel(curX_, curY_, x, y, [&](int px, int py, int i) {
    // The highest bit belongs to the first pixel and the pattern repeats every 16 pixels, so
    // 0xF0F0 gives four on, four off. The index also counts clipped pixels, so clipping does not
    // shift the dashes, and it starts at 0 again on each call.
    if (pattern & (0x8000u >> (i & 15))) plot(px, py);
  });
  curX_ = x;
  curY_ = y;
}

// ---- Areas --------------------------------------------------------------------------------

void Kit::fillRect(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // plot() would clip as well; cutting the rectangle first keeps the loops from running over
  // far-off coordinates.
  x1 = std::max(x1, clipX1_);
  x2 = std::min(x2, clipX2_);
  y1 = std::max(y1, clipY1_);
  y2 = std::min(y2, clipY2_);
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) plot(x, y);
}

void Kit::boxOutline(int x1, int y1, int x2, int y2, int width) {
  if (width < 1) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Row by row, every pixel once, so an exclusive-or outline drawn twice is gone.
  for (int y = y1; y <= y2; ++y) {
    // The outline grows inwards. The first and last width rows are filled across, and the rows
    // between get a strip at each side.
    if (y < y1 + width || y > y2 - width) {
      fillRect(x1, y, x2, y);
      continue;
    }
    const int leftEnd = std::min(x1 + width - 1, x2);
    fillRect(x1, y, leftEnd, y);
    // Starts after the left strip so that the two do not overlap. With x from 0 to 4 and width 3,
    // the left strip is 0 to 2 and the right one 3 to 4 instead of 2 to 4.
    const int rightStart = std::max(x2 - width + 1, leftEnd + 1);
    // Needed because fillRect() swaps reversed corners: with x from 0 to 2 and width 3 it would
    // get 3 to 2 and draw column 2 again.
    if (rightStart <= x2) fillRect(rightStart, y, x2, y);
  }
}

void Kit::fillPolygon(std::span<const int> xy) {
  // The values are x, y pairs; an odd one at the end is ignored.
  const std::size_t n = xy.size() / 2;
  if (n == 0) return;
  int minX = xy[0], maxXv = xy[0], minY = xy[1], maxYv = xy[1];
  for (std::size_t i = 1; i < n; ++i) {
    minX = std::min(minX, xy[2 * i]);
    maxXv = std::max(maxXv, xy[2 * i]);
    minY = std::min(minY, xy[2 * i + 1]);
    maxYv = std::max(maxYv, xy[2 * i + 1]);
  }
  const int bx1 = std::max(minX, clipX1_), bx2 = std::min(maxXv, clipX2_);
  const int by1 = std::max(minY, clipY1_), by2 = std::min(maxYv, clipY2_);
  if (bx1 > bx2 || by1 > by2) return;
  // The mask covers only the part of the bounding box inside the clip, so distant corners do not
  // make it larger.
  const int w = bx2 - bx1 + 1;
  // The interior and the outline are marked first and drawn once, so exclusive-or works.
  std::vector<std::uint8_t> mask(std::size_t(w) * std::size_t(by2 - by1 + 1), 0);
  auto mark = [&](int x, int y) {
    if (x >= bx1 && x <= bx2 && y >= by1 && y <= by2)
      mask[std::size_t(y - by1) * w + std::size_t(x - bx1)] = 1;
  };

  std::vector<double> crossings;
  for (int y = by1; y <= by2; ++y) {
    crossings.clear();
    for (std::size_t i = 0; i < n; ++i) {
      // The last corner joins back to the first, so the caller need not repeat it.
      const std::size_t j = (i + 1) % n;
      const int xa = xy[2 * i], ya = xy[2 * i + 1], xb = xy[2 * j], yb = xy[2 * j + 1];
      // Half-open in y, so a vertex shared by two edges counts once (or twice at a peak).
      if ((ya <= y && y < yb) || (yb <= y && y < ya))
        crossings.push_back(xa + double(y - ya) * (xb - xa) / (yb - ya));
    }
    // Sorted crossings are taken in pairs, inside from the first to the second. Where a polygon
    // overlaps itself, an area covered twice is therefore left open.
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
      // Rounds inwards: crossings at 2.3 and 5.7 fill pixels 3 to 5.
      const int from = std::max(int(std::ceil(crossings[k])), bx1);
      const int to = std::min(int(std::floor(crossings[k + 1])), bx2);
      for (int x = from; x <= to; ++x) mark(x, y);
    }
  }
  // The outline adds what the scan leaves out: horizontal edges produce no crossings, and the
  // half-open rule skips the lowest row.
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    forEachLinePixel(xy[2 * i], xy[2 * i + 1], xy[2 * j], xy[2 * j + 1],
                     [&](int x, int y, int) { mark(x, y); });
  }
  for (int y = by1; y <= by2; ++y)
    for (int x = bx1; x <= bx2; ++x)
      if (mask[std::size_t(y - by1) * w + std::size_t(x - bx1)]) plot(x, y);
}

void Kit::floodFill(int x, int y) {
  if (x < clipX1_ || x > clipX2_ || y < clipY1_ || y > clipY2_) return;
  VgaDevice& vga = host_.vga();
  const int page = activePage_;
  if (page >= vga.pageCount()) return;
  const std::uint8_t target = vga.pixel(page, x, y);
  const std::uint8_t fill = std::uint8_t(colour_);
  // Without this the loop would not end, since filled pixels would go on matching the target.
  if (target == fill) return;
  auto matches = [&](int px, int py) { return vga.pixel(page, px, py) == target; };

  // Span fill over an explicit stack: each entry is a seed; its whole run in the row is
  // filled, and the rows above and below get one seed per run of matching pixels. Filled
  // pixels stop matching, so nothing is visited twice.
  std::vector<std::pair<int, int>> stack{{x, y}};
  while (!stack.empty()) {
    auto [sx, sy] = stack.back();
    stack.pop_back();
    // An earlier entry may have filled this seed since it was pushed.
    if (!matches(sx, sy)) continue;
    // The run may reach beyond the span that pushed the seed, which is how the fill gets around
    // corners.
    int left = sx, right = sx;
    while (left > clipX1_ && matches(left - 1, sy)) --left;
    while (right < clipX2_ && matches(right + 1, sy)) ++right;
    for (int px = left; px <= right; ++px) vga.setPixel(page, px, sy, fill);
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < clipY1_ || ny > clipY2_) continue;
      bool inRun = false;
      for (int px = left; px <= right; ++px) {
        const bool m = matches(px, ny);
        if (m && !inRun) stack.emplace_back(px, ny);
        inRun = m;
      }
    }
  }
}

// ---- Text ---------------------------------------------------------------------------------

void Kit::text(const char* s, int n) {
  if (s == nullptr || n <= 0) return;
  const std::uint8_t* font = romFont(fontHeight_);
  const int h = fontHeight_;
  // Negative justification starts at the current point, 0 centres on it, and positive ends on it.
  // For 3 characters at x 100 the text begins at 100, 88 or 77, and in the last case its final
  // column is 100.
  int left = curX_;
  if (justifyX_ == 0)
    left = curX_ - 4 * n;
  else if (justifyX_ > 0)
    left = curX_ - 8 * n + 1;
  // By default the last row of the glyph lies on the current y: height 16 at y 100 covers rows 85
  // to 100.
  int top = curY_ - h + 1;
  if (justifyY_ == 0)
    top = curY_ - h / 2;
  else if (justifyY_ > 0)
    top = curY_;

  for (int i = 0; i < n; ++i) {
    // Through unsigned char, so that characters from 0x80 up select glyphs 128 to 255 and not a
    // place before the font.
    const std::uint8_t* glyph = font + std::size_t(static_cast<unsigned char>(s[i])) * h;
    const int gx = left + 8 * i;
    for (int r = 0; r < h; ++r) {
      const std::uint8_t bits = glyph[r];
      if (bits == 0) continue;
      for (int c = 0; c < 8; ++c)
        if (bits & (0x80 >> c)) plot(gx + c, top + r);
    }
  }
  // Only text that starts at the current point advances it, so that successive calls join up.
  if (justifyX_ < 0) curX_ += 8 * n;
}

// ---- Transfers and images -----------------------------------------------------------------

void Kit::transfer(int x1, int x2, int y1, int y2, int destX, int destYBottom, int fromPage,
                   int toPage) {
  VgaDevice& vga = host_.vga();
  if (fromPage < 0 || toPage < 0 || fromPage >= vga.pageCount() || toPage >= vga.pageCount())
    return;
  // The destination is given by its bottom row, the source by its top and bottom.
  const int destTop = destYBottom - (y2 - y1);
  // Offsets from the source's corner to the destination's.
  const int ox = destX - x1, oy = destTop - y1;
  // Source clipped to the screen, then cut to what lands on the screen.
  const int sx1 = std::max({x1, 0, -ox}), sx2 = std::min({x2, maxX(), maxX() - ox});
  // The -oy limit drops rows that would land above the screen: with oy at -10 and y1 at 0, copying
  // starts at source row 10, which lands on row 0.
  const int sy1 = std::max({y1, 0, -oy}), sy2 = std::min({y2, maxY(), maxY() - oy});
  if (sx1 > sx2 || sy1 > sy2) return;
  const int w = sx2 - sx1 + 1, h = sy2 - sy1 + 1;
  // Through a copy, so overlapping rectangles on one page come out as they were.
  std::vector<std::uint8_t> copy(std::size_t(w) * std::size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      copy[std::size_t(y) * w + x] = vga.pixel(fromPage, sx1 + x, sy1 + y);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      vga.setPixel(toPage, sx1 + ox + x, sy1 + oy + y, copy[std::size_t(y) * w + x]);
}

// Copies to the same place on the hidden page, and restoreRect() brings it back. The hidden page
// must be the same in both calls. The order of arguments is both x values, then both y values.
void Kit::saveRect(int x1, int x2, int y1, int y2) {
  transfer(x1, x2, y1, y2, x1, y2, activePage_, hiddenPage_);
}

void Kit::restoreRect(int x1, int x2, int y1, int y2) {
  transfer(x1, x2, y1, y2, x1, y2, hiddenPage_, activePage_);
}

// One byte per pixel; 0 stands for a size without room, which getImage() and putImage() treat as
// nothing to do.
std::size_t Kit::imageSize(int width, int height) const {
  if (width <= 0 || height <= 0) return 0;
  return std::size_t(width) * std::size_t(height);
}

void Kit::getImage(std::vector<std::uint8_t>& buffer, int width, int height) {
  // Sized and zeroed before the page check, so if the page does not exist the buffer still has the
  // full size.
  buffer.assign(imageSize(width, height), 0);
  if (buffer.empty()) return;
  VgaDevice& vga = host_.vga();
  if (activePage_ >= vga.pageCount()) return;
  // The current point is the lower left corner of the image, while the buffer begins with the top
  // row. putImage() uses the same layout.
  const int top = curY_ - height + 1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      buffer[std::size_t(y) * width + x] = vga.pixel(activePage_, curX_ + x, top + y);
}

void Kit::putImage(const std::vector<std::uint8_t>& buffer, int width, int height) {
  const std::size_t size = imageSize(width, height);
  // A buffer shorter than the given size is refused as a whole, so nothing is read past its end.
  if (size == 0 || buffer.size() < size) return;
  VgaDevice& vga = host_.vga();
  if (activePage_ >= vga.pageCount()) return;
  const int top = curY_ - height + 1;
  for (int y = 0; y < height; ++y) {
    const int py = top + y;
    if (py < 0 || py > maxY()) continue;
    for (int x = 0; x < width; ++x) {
      const int px = curX_ + x;
      if (px >= 0 && px <= maxX())
        vga.setPixel(activePage_, px, py, buffer[std::size_t(y) * width + x] & 0x0F);
    }
  }
}

PixelRunsResult Kit::drawPixelRuns(std::span<const std::uint8_t> runs, std::size_t runCount,
                                   int width, int height) {
  VgaDevice& vga = host_.vga();
  const bool pageThere = activePage_ < vga.pageCount();
  return forEachPixelRun(runs, runCount, width, height,
                         [&](int x, int row, int length, std::uint8_t colour) {
                           // Picture row 0 lies on the current y and higher rows go upwards.
                           const int y = curY_ - row;
                           // Skips this run and lets decoding go on, so the result depends on the
                           // data and not on what was visible.
                           if (!pageThere || y < clipY1_ || y > clipY2_) return;
                           const int from = std::max(curX_ + x, clipX1_);
                           // The end is inclusive: a run of 4 at x 5 with the current point at 10
                           // covers 15 to 18.
                           const int to = std::min(curX_ + x + length - 1, clipX2_);
                           for (int px = from; px <= to; ++px)
                             vga.setPixel(activePage_, px, y, colour & 0x0F);
                         });
}

// ---- DAC, time, sound, mouse --------------------------------------------------------------

void Kit::setDacs(int first, int count, const std::uint8_t* rgb) {
  VgaDevice& vga = host_.vga();
  for (int i = 0; i < count; ++i) {
    const int index = first + i;
    if (index < 0 || index > 255) continue;
    // The triple is chosen by i and not by index, so skipped entries still use up their bytes:
    // with first at -2, the third triple goes to DAC 0.
    const std::uint8_t* c = rgb + 3 * i;
    vga.setDac(index,
               Rgb6{std::uint8_t(c[0] & 63), std::uint8_t(c[1] & 63), std::uint8_t(c[2] & 63)});
  }
}

void Kit::getDacs(int first, int count, std::uint8_t* rgb) const {
  const VgaDevice& vga = host_.vga();
  for (int i = 0; i < count; ++i) {
    const int index = first + i;
    // Indexes outside the DAC yield a default colour, so all 3 * count bytes are written.
    const Rgb6 c = (index >= 0 && index <= 255) ? vga.dac(index) : Rgb6{};
    rgb[3 * i] = c.r;
    rgb[3 * i + 1] = c.g;
    rgb[3 * i + 2] = c.b;
  }
}

void Kit::waitTicks(int ticks) {
  // The test comes before the conversion, as a negative count would turn into a huge unsigned one.
  if (ticks > 0) host_.waitTicks(std::uint32_t(ticks));
}

void Kit::tone(int hz, int ticks) {
  if (ticks <= 0) return;
  // Silence still takes its time, so a program runs at the same pace with the sound off.
  if (soundOff_ || hz <= 0)
    host_.waitTicks(std::uint32_t(ticks));
  else
    host_.toneForTicks(std::uint32_t(hz), std::uint32_t(ticks));
}

// Looking for the mouse is a full driver reset, so ranges, pointer shape and event handler set
// before it are lost.
bool Kit::initMouse() { return host_.mouse().reset() > 0; }

}  // namespace host
