// The graphics kit of the window library, by role: modes and pages, colour and write mode,
// clipping, points, lines, rectangles, polygons, flood fill, ROM-font text, images, DAC,
// tick waits and tones. It draws at pixel level on the host's VGA device.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "host/kit/pixel_runs.h"
#include "host/vga/vga.h"

namespace host {

class Host;

class Kit {
 public:
  enum class WriteMode { Replace, Xor };

  explicit Kit(Host& host);

  // ---- Modes: 18 (0x12, 640x480, 16 colours, 2 pages) and 3 (80x25 text); others are
  // refused. setMode(-1) takes over the current mode without changing it. A graphics mode
  // opens the host's screen; false when the mode cannot be set (no screen). A real mode set
  // makes page 0 active and the clip the whole screen.
  bool setMode(int mode);
  int mode() const;
  // Whether the mode can be set with that many video pages (mode 18: up to 2 pages, when the
  // screen can be opened; text mode 3: 1 page).
  bool testMode(int mode, int pages) const;
  int maxX() const;
  int maxY() const;

  // ---- Fonts and text metrics: ROM fonts of height 8, 14 or 16 (others keep the current).
  void setFontHeight(int height);
  int fontHeight() const { return fontHeight_; }
  int columnsToPixels(int columns) const { return columns * 8; }
  int rowsToPixels(int rows) const { return rows * fontHeight_; }
  int pixelsToColumn(int x) const { return x / 8; }
  int pixelsToRow(int y) const { return y / fontHeight_; }

  // ---- Pages. The mode has pageCount() of them (mode 18: 0 and 1; text mode 3: 0 only).
  // A page the mode does not have is refused: the page set before stays, so a caller that
  // may ask for one checks pageCount() first. A mode set makes page 0 active again.
  void setActivePage(int page);  // where drawing goes
  int activePage() const { return activePage_; }
  void setVisualPage(int page);  // what the screen shows
  int visualPage() const;
  void setHiddenPage(int page);  // the other side of saveRect/restoreRect
  int hiddenPage() const { return hiddenPage_; }
  int pageCount() const;

  // ---- Drawing state.
  void setColor(int colour) { colour_ = colour & 0x0F; }
  int color() const { return colour_; }
  void setWriteMode(WriteMode mode) { writeMode_ = mode; }
  WriteMode writeMode() const { return writeMode_; }
  // Inclusive clip rectangle (clamped to the screen). Every drawing operation stays inside.
  // The corners are not swapped: x1 > x2 or y1 > y2 is an empty clip (nothing is drawn).
  void setClip(int x1, int y1, int x2, int y2);
  int clipX1() const { return clipX1_; }
  int clipY1() const { return clipY1_; }
  int clipX2() const { return clipX2_; }
  int clipY2() const { return clipY2_; }
  // Text justification: x -1 left (text starts at the current x), 0 centred (starts at
  // x - 4n), 1 right (its last pixel column is at x); y -1 bottom (the cells' bottom row is at
  // the current y), 0 centred (top row at y - height / 2), 1 top (top row at y).
  void setJustify(int x, int y) {
    justifyX_ = x;
    justifyY_ = y;
  }

  // ---- Current point and lines (end points included, clipped, colour and write mode).
  void moveTo(int x, int y) {
    curX_ = x;
    curY_ = y;
  }
  void moveRel(int dx, int dy) {
    curX_ += dx;
    curY_ += dy;
  }
  int currentX() const { return curX_; }
  int currentY() const { return curY_; }
  void lineTo(int x, int y);  // from the current point; the point moves there
  void lineRel(int dx, int dy);
  // A relative line drawn through a 16-bit pattern (bit 15 first, repeating): set bits draw.
  void dashRel(int dx, int dy, std::uint16_t pattern);
  void point(int x, int y);

  // ---- Areas (clipped, colour and write mode).
  void fillRect(int x1, int y1, int x2, int y2);  // corners in any order, both included
  // Outline whose border is `width` pixels thick, inside the rectangle.
  void boxOutline(int x1, int y1, int x2, int y2, int width = 1);
  // Filled polygon, closed from the last vertex to the first. Rule: a pixel is filled when
  // its centre is inside by the even-odd rule (a centre on an edge counts as inside), plus
  // every pixel of the edges drawn as lines, so a polygon always covers its own outline.
  // Each pixel is drawn once, also in exclusive-or mode.
  void fillPolygon(std::span<const int> xy);  // x0, y0, x1, y1, ...
  // 4-connected flood fill from (x, y) with the current colour: replaces the region of
  // pixels of the seed's colour connected through horizontal and vertical neighbours, stops
  // at other colours and at the clip; nothing when the seed already has the current colour
  // or lies outside the clip. The region always takes the colour: the write mode is ignored.
  void floodFill(int x, int y);

  // ---- Text in the current ROM font at the current point, justified; transparent (only
  // the glyph pixels are drawn, in the current colour). Left-justified text moves the
  // current point right by 8 pixels per character; other justifications leave it.
  void text(const char* s, int n);

  // ---- Page transfer and images. Rectangles are inclusive; destinations are given by
  // their lower-left corner, as the kit does. Both clip only to the screen (not to the clip
  // rectangle) and replace pixels whatever the write mode. A rectangle with x1 > x2 or
  // y1 > y2 copies nothing.
  // Copies a rectangle from one page to another (or within one page, safe when overlapping).
  void transfer(int x1, int x2, int y1, int y2, int destX, int destYBottom, int fromPage,
                int toPage);
  // Copy a rectangle from the active page to the hidden page and back, same place.
  void saveRect(int x1, int x2, int y1, int y2);
  void restoreRect(int x1, int x2, int y1, int y2);
  // Bytes needed for an image of w x h pixels (one colour value a pixel, plus nothing else).
  // The image holds its rows from the top, each from the left; 0 for an empty size.
  std::size_t imageSize(int width, int height) const;
  // Get and put at the current point (the image's lower-left corner), on the active page.
  // Get reads pixels off the screen as 0; put draws nothing from a buffer that is too short.
  void getImage(std::vector<std::uint8_t>& buffer, int width, int height);
  void putImage(const std::vector<std::uint8_t>& buffer, int width, int height);
  // Run-length picture (pixel_runs.h) of width x height pixels with its lower-left corner
  // at the current point, the first row at the current y and the next ones above it, on the
  // active page. Clipped to the clip rectangle; its pixels replace what was there whatever
  // the write mode (colour values taken modulo 16). The current point stays. Pixels a
  // damaged picture puts past its width and height, or runs past the end of the buffer,
  // are not drawn, and the result says so.
  PixelRunsResult drawPixelRuns(std::span<const std::uint8_t> runs, std::size_t runCount,
                                int width, int height);

  // ---- DAC: 6-bit r, g, b triples for `count` registers from `first`.
  void setDacs(int first, int count, const std::uint8_t* rgb);
  void getDacs(int first, int count, std::uint8_t* rgb) const;

  // ---- Time and sound through the host.
  void waitTicks(int ticks);
  // A tone for a number of ticks; silent (but still waiting) while sound is off.
  void tone(int hz, int ticks);
  void setSoundOff(bool off) { soundOff_ = off; }
  bool soundOff() const { return soundOff_; }

  // ---- Mouse set-up: whether a mouse driver answered (reset reports buttons).
  bool initMouse();

 private:
  void plot(int x, int y);  // one pixel on the active page, clipped, with the write mode

  Host& host_;
  int fontHeight_ = 16;
  int activePage_ = 0, hiddenPage_ = 1;
  int colour_ = 15;
  WriteMode writeMode_ = WriteMode::Replace;
  int clipX1_ = 0, clipY1_ = 0, clipX2_ = 639, clipY2_ = 479;
  int justifyX_ = -1, justifyY_ = -1;
  int curX_ = 0, curY_ = 0;
  bool soundOff_ = false;
};

// The kit of the current host.
Kit& kit();

}  // namespace host
