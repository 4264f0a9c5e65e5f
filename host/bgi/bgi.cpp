#include "host/bgi/bgi.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "host/core/host.h"
#include "host/fonts/fonts.h"
#include "host/text/video_bios.h"

namespace host {

namespace {

constexpr int kPage = 0;  // the VGA driver's 640x480 mode has one page
constexpr int kScreenWidth = Bgi::kMaxX + 1, kScreenHeight = Bgi::kMaxY + 1;

// The attribute controller's index/data flip-flop must not be disturbed between the
// index and the value: no "interrupt" runs while this lives.
class InterruptsOff {
 public:
  explicit InterruptsOff(Host& host) : host_(host) { host_.disableInterrupts(); }
  ~InterruptsOff() { host_.enableInterrupts(); }
  InterruptsOff(const InterruptsOff&) = delete;
  InterruptsOff& operator=(const InterruptsOff&) = delete;

 private:
  Host& host_;
};

// The pixel count of an inclusive span between two coordinates, in 64 bits so that no
// pair of ints overflows.
long long spanLength(int a, int b) { return std::llabs(static_cast<long long>(b) - a) + 1; }

// a / b (b > 0) rounded to the nearest integer, halves away from zero.
long long roundedQuotient(long long a, long long b) {
  return a >= 0 ? (2 * a + b) / (2 * b) : -((-2 * a + b) / (2 * b));
}

}  // namespace

Bgi::Bgi(Host& host) : host_(host) {}

Bgi& bgi() { return Host::current().service<Bgi>(); }

// ---- Start-up and close -------------------------------------------------------------------

bool Bgi::initGraph() {
  if (!host_.openScreen()) return false;
  VgaDevice& vga = host_.vga();
  if (!graphicsOn_) modeBefore_ = vga.mode();
  // Through the video BIOS, so its mode data say 12h as on the PC.
  host_.service<VideoBios>().screen().setMode(VgaDevice::kMode640x480x16);
  if (vga.mode() != VgaDevice::kMode640x480x16) return false;
  graphicsOn_ = true;
  colour_ = 15;
  fillColour_ = 15;
  curX_ = 0;
  curY_ = 0;
  return true;
}

void Bgi::closeGraph() {
  if (!graphicsOn_) return;
  graphicsOn_ = false;
  host_.service<VideoBios>().screen().setMode(static_cast<std::uint8_t>(modeBefore_));
}

// ---- Drawing ------------------------------------------------------------------------------

void Bgi::plot(int x, int y, int colour) {
  host_.vga().setPixel(kPage, x, y, static_cast<std::uint8_t>(colour));
}

void Bgi::bar(int x1, int y1, int x2, int y2) {
  if (!graphicsOn_) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kMaxX);
  y2 = std::min(y2, kMaxY);
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) plot(x, y, fillColour_);
}

void Bgi::line(int x1, int y1, int x2, int y2) {
  if (!graphicsOn_) return;
  // One pixel a step along the longer axis, the other coordinate rounded to the nearest
  // pixel of the true line; each step stands alone, so only the steps whose long-axis
  // coordinate is on the screen are walked, however far off the end points lie.
  const long long dx = static_cast<long long>(x2) - x1, dy = static_cast<long long>(y2) - y1;
  const bool alongX = std::llabs(dx) >= std::llabs(dy);
  const long long steps = std::max(std::llabs(dx), std::llabs(dy));
  const long long start = alongX ? x1 : y1;
  const long long limit = alongX ? kMaxX : kMaxY;
  const bool forward = (alongX ? dx : dy) >= 0;
  const long long first = std::max(0LL, forward ? -start : start - limit);
  const long long last = std::min(steps, forward ? limit - start : start);
  for (long long i = first; i <= last; ++i) {
    const long long x = steps == 0 ? x1 : x1 + roundedQuotient(dx * i, steps);
    const long long y = steps == 0 ? y1 : y1 + roundedQuotient(dy * i, steps);
    if (x >= 0 && x <= kMaxX && y >= 0 && y <= kMaxY)
      plot(static_cast<int>(x), static_cast<int>(y), colour_);
  }
}

void Bgi::outTextXY(int x, int y, std::string_view text) {
  if (!graphicsOn_ || y > kMaxY || y <= -kCharHeight) return;  // no row on the screen
  const std::uint8_t* font = romFont(kCharHeight);
  long long left = x;
  for (const char ch : text) {
    if (left > kMaxX) break;  // the rest lies right of the screen
    if (left + kCharWidth > 0) {
      const std::uint8_t* glyph = font + static_cast<std::size_t>(static_cast<unsigned char>(ch)) *
                                             static_cast<std::size_t>(kCharHeight);
      for (int r = 0; r < kCharHeight; ++r)
        for (int c = 0; c < kCharWidth; ++c)
          if (glyph[r] & (0x80 >> c)) plot(static_cast<int>(left + c), y + r, colour_);
    }
    left += kCharWidth;
  }
}

void Bgi::outText(std::string_view text) {
  outTextXY(curX_, curY_, text);
  curX_ += textWidth(text);
}

// ---- Image blocks -------------------------------------------------------------------------

std::size_t Bgi::imageSize(int x1, int y1, int x2, int y2) {
  const long long w = spanLength(x1, x2), h = spanLength(y1, y2);
  if (w > kBgiImageMaxSide || h > kBgiImageMaxSide) return 0;
  return bgiImageBytes(static_cast<int>(w), static_cast<int>(h));
}

std::vector<std::uint8_t> Bgi::getImage(int x1, int y1, int x2, int y2) const {
  if (imageSize(x1, y1, x2, y2) == 0) return {};
  const long long left = std::min(x1, x2), top = std::min(y1, y2);
  const VgaDevice& vga = host_.vga();
  return makeBgiImage(static_cast<int>(spanLength(x1, x2)), static_cast<int>(spanLength(y1, y2)),
                      [&](int x, int y) -> std::uint8_t {
                        const long long sx = left + x, sy = top + y;
                        if (!graphicsOn_ || sx < 0 || sx > kMaxX || sy < 0 || sy > kMaxY) return 0;
                        return vga.pixel(kPage, static_cast<int>(sx), static_cast<int>(sy));
                      });
}

bool Bgi::putImage(int left, int top, std::span<const std::uint8_t> block) {
  if (!graphicsOn_) return false;
  return forEachBgiImagePixel(block, left, top, kScreenWidth, kScreenHeight,
                              [this](int x, int y, std::uint8_t colour) { plot(x, y, colour); });
}

// ---- Palette ------------------------------------------------------------------------------

void Bgi::writePaletteRegister(int index, std::uint8_t value) {
  if (index < 0 || index > 15) return;
  InterruptsOff quiet(host_);
  VgaDevice& vga = host_.vga();
  (void)vga.in8(0x3DA);  // read for its effect: the flip-flop expects an index
  vga.out8(0x3C0, static_cast<std::uint8_t>(index));
  vga.out8(0x3C0, value);
  (void)vga.in8(0x3DA);
  vga.out8(0x3C0, 0x20);  // palette address source on: the display shows again
}

void Bgi::setDacEntry(int index, Rgb6 colour) {
  if (index < 0 || index > 255) return;
  host_.vga().setDac(index, colour);
}

}  // namespace host
