// The BGI-style graphics ponderoo draws with: start-up in the VGA's 640x480 16-colour mode
// and close, drawing colour and solid fill, filled bars, lines, text in the 8x8 ROM font,
// image blocks (image_block.h) got from and put to the screen, and the palette writes the
// program makes itself. It draws at pixel level on the host's VGA device, on page 0.
//
// Coordinates are pixels from the screen's top-left corner (0, 0) to (639, 479);
// rectangles name both corners, which are included, as the BGI's do. Everything is clipped
// to the screen. Colours are 0-15 (higher bits are dropped). Before initGraph and after
// closeGraph nothing is drawn.
//
// The BGI name of each operation is given beside it, so code written after the BGI reads
// across. The mouse pointer is never part of video memory (the presenter draws it over the
// picture), so getImage never picks it up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "host/bgi/image_block.h"
#include "host/vga/vga.h"

namespace host {

class Host;

class Bgi {
 public:
  static constexpr int kMaxX = 639, kMaxY = 479;  // getmaxx, getmaxy
  static constexpr int kCharWidth = 8, kCharHeight = 8;

  explicit Bgi(Host& host);  // made by the host on first use (Host::service)
  Bgi(const Bgi&) = delete;
  Bgi& operator=(const Bgi&) = delete;

  // ---- Start-up and close.
  // initgraph with the VGA driver in its 640x480 16-colour mode (BIOS mode 12h): opens the
  // host's screen, sets the mode through the video BIOS (a clear screen, the BIOS palette),
  // and resets the drawing state: colour 15, solid fill in colour 15, current position
  // (0, 0). False, with nothing changed, when no screen can be opened. Called again while
  // graphics are on, it starts them afresh; closeGraph still goes back to the first mode.
  [[nodiscard]] bool initGraph();
  // closegraph: back to the video mode that was set before initGraph. Harmless when
  // graphics are not on (called twice, or before initGraph).
  void closeGraph();
  bool graphicsOn() const { return graphicsOn_; }

  // ---- Drawing state.
  void setColor(int colour) { colour_ = colour & 0x0F; }  // setcolor: lines and text
  int color() const { return colour_; }
  // setfillstyle(SOLID_FILL, colour): the only fill style there is here.
  void setSolidFill(int colour) { fillColour_ = colour & 0x0F; }
  int fillColor() const { return fillColour_; }
  // moveto, getx, gety: the current position, where outText draws. Any values, also off
  // the screen.
  void moveTo(int x, int y) {
    curX_ = x;
    curY_ = y;
  }
  int currentX() const { return curX_; }
  int currentY() const { return curY_; }

  // ---- Drawing (copy mode: pixels are replaced).
  // bar: the rectangle filled in the fill colour, no outline; corners in any order.
  void bar(int x1, int y1, int x2, int y2);
  // line: one pixel wide in the drawing colour, both end points drawn. The current
  // position stays.
  void line(int x1, int y1, int x2, int y2);
  // outtextxy: text in the 8x8 ROM font (code page 437) with its first cell's top-left
  // pixel at (x, y), cells side by side; only the glyphs' pixels are drawn, in the drawing
  // colour (no background). The current position stays.
  void outTextXY(int x, int y, std::string_view text);
  // outtext: the same at the current position, which then moves right by textWidth(text).
  void outText(std::string_view text);
  // textwidth: 8 pixels a character.
  static int textWidth(std::string_view text) { return static_cast<int>(text.size()) * kCharWidth; }

  // ---- Image blocks (image_block.h for the layout).
  // imagesize: bytes of a block of the rectangle, 4 + 4 * h * ((w + 7) / 8) with
  // w = |x2 - x1| + 1 and h = |y2 - y1| + 1; 0 when a side exceeds 65536 pixels.
  static std::size_t imageSize(int x1, int y1, int x2, int y2);
  // getimage: a block of the rectangle as video memory holds it (corners in any order);
  // pixels off the screen, or while graphics are off, read as colour 0. Empty when
  // imageSize is 0.
  [[nodiscard]] std::vector<std::uint8_t> getImage(int x1, int y1, int x2, int y2) const;
  // putimage(left, top, block, COPY_PUT): draws the block with its top-left pixel at
  // (left, top), the part off the screen cut away. False, with nothing drawn, when the
  // block is shorter than its header says (never read past its end) or graphics are off.
  // Bytes past the block's rows are ignored, as a picture may carry them.
  [[nodiscard]] bool putImage(int left, int top, std::span<const std::uint8_t> block);

  // ---- Palette.
  // One attribute-controller palette register (0-15; other indexes are ignored), through
  // the ports with interrupts off: reset the flip-flop (3DAh), index and value to 3C0h,
  // then 20h so the display is on again. The value's low 6 bits select a DAC entry.
  void writePaletteRegister(int index, std::uint8_t value);
  // One DAC entry (0-255; others are ignored) from 6-bit components (higher bits dropped).
  void setDacEntry(int index, Rgb6 colour);

 private:
  void plot(int x, int y, int colour);

  Host& host_;
  bool graphicsOn_ = false;
  int modeBefore_ = VgaDevice::kModeText80;
  int colour_ = 15, fillColour_ = 15;
  int curX_ = 0, curY_ = 0;
};

// The BGI of the current host; throws std::logic_error when no host is current.
Bgi& bgi();

}  // namespace host
