/*
 * Turns BASIC-style screen calls into pixels, bit planes and text cells of the host's VGA device.
 * A mode set chooses how printing, clearing and the row and column limits work, then puts the
 * cursor and last point back to their starting places. Drawing calls go through beginDrawing,
 * which raises any error of mode, coordinate or colour before a pixel changes, then draw through
 * plot and store the last point for a later draw. Stored images pass through getImage and
 * putImage, which share one word layout and leave the last point alone.
 */
#include "host/basic/display.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "host/basic/error.h"
#include "host/basic/format.h"
#include "host/core/host.h"
#include "host/fonts/fonts.h"
#include "host/text/video_bios.h"

namespace host::basic {

namespace {

constexpr int kWidth = 640, kHeight = 480;
// These cells must agree with columns() and rows() in graphics mode: 640 / 8 = 80 and 480 / 16 =
// 30.
constexpr int kCellWidth = 8, kCellHeight = 16;
constexpr int kPage = 0;

// The range check also bounds later int arithmetic: the difference of two accepted coordinates is
// at most 65535.
void checkCoordinates(std::initializer_list<int> values) {
  for (int v : values)
    if (v < -32768 || v > 32767) raise(ErrorCode::kOverflow);
}

// n / d rounded to the nearest integer, halves away from zero (d > 0).
long long roundedQuotient(long long n, long long d) {
  // Doubling keeps the half in integers. Division truncates toward zero, so a negative n is
  // negated first and its result negated back: 3 / 2 gives (6 + 2) / 4 = 2, and -3 / 2 gives -2.
  return n >= 0 ? (2 * n + d) / (2 * d) : -((-2 * n + d) / (2 * d));
}

// The byte of a stored image's byte stream (see imageWords), low byte of each word first.
std::uint8_t imageByte(std::span<const std::int16_t> words, std::size_t index) {
  const auto word = static_cast<std::uint16_t>(words[2 + index / 2]);
  return static_cast<std::uint8_t>(index % 2 == 0 ? word & 0xFF : word >> 8);
}

// Only sets bits and never clears one, so the image words must be zeroed beforehand. Bit 0 is the
// leftmost pixel: index 3, bit 2 puts 0x20 into the high byte of words[3], after the two size
// words.
void setImageBit(std::span<std::int16_t> words, std::size_t index, int bit) {
  auto word = static_cast<std::uint16_t>(words[2 + index / 2]);
  word |= static_cast<std::uint16_t>((0x80 >> bit) << (index % 2 == 0 ? 0 : 8));
  words[2 + index / 2] = static_cast<std::int16_t>(word);
}

}  // namespace

Display::Display(Host& host) : host_(host) {}

// ---- Modes ----------------------------------------------------------------------------

void Display::setGraphicsMode() {
  // Raising here leaves graphics_, the cursor and the last point as they were.
  if (!host_.openScreen()) raise(ErrorCode::kIllegalFunctionCall);
  host_.service<VideoBios>().screen().setMode(VgaDevice::kMode640x480x16);
  graphics_ = true;
  resetPositions();
}

void Display::setTextMode(int columns) {
  if (columns != 40 && columns != 80) raise(ErrorCode::kIllegalFunctionCall);
  // The window shows the text modes too; without one the cells are still kept.
  (void)host_.openScreen();
  TextScreen& bios = host_.service<VideoBios>().screen();
  bios.setMode(columns == 40 ? VgaDevice::kModeText40 : VgaDevice::kModeText80);
  // The programs draw their own cursor ("_") where they want one.
  bios.setCursorShape(0x20, 0);
  graphics_ = false;
  textColumns_ = columns;
  resetPositions();
}

void Display::resetPositions() {
  row_ = column_ = 1;
  endAt(kWidth / 2, kHeight / 2);
}

void Display::clear() {
  VgaDevice& vga = host_.vga();
  if (graphics_) {
    // A pixel's colour is spread over the planes, so each must be zeroed to reach colour 0.
    for (int p = 0; p < VgaDevice::kPlanes; ++p)
      std::memset(vga.planeForWriting(kPage, p), 0, VgaDevice::kBytesPerRow * kHeight);
  } else {
    for (int r = 0; r < rows(); ++r)
      for (int c = 0; c < columns(); ++c) vga.setTextCell(r, c, ' ' | (colour_ << 8));
  }
  resetPositions();
}

void Display::setColour(int colour) {
  if (colour < 0 || colour > 15) raise(ErrorCode::kIllegalFunctionCall);
  colour_ = colour;
}

// ---- Text -----------------------------------------------------------------------------

void Display::locate(int row, int column) {
  // Column columns() + 1, where print may leave the cursor, is refused here, so passing row() and
  // column() back can raise after a full line.
  if (row < 1 || row > rows() || column < 1 || column > columns())
    raise(ErrorCode::kIllegalFunctionCall);
  row_ = row;
  column_ = column;
}

// Makes no range check: print wraps or stops before calling it. The unsigned parameter keeps bytes
// from 80h up as positive glyph indexes.
void Display::putCharacter(int row, int column, unsigned char c) {
  VgaDevice& vga = host_.vga();
  if (!graphics_) {
    vga.setTextCell(row - 1, column - 1, static_cast<std::uint16_t>(c | (colour_ << 8)));
    return;
  }
  const std::uint8_t* glyph = romFont(kCellHeight) + std::size_t(c) * kCellHeight;
  const int left = (column - 1) * kCellWidth, top = (row - 1) * kCellHeight;
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x)
      vga.setPixel(kPage, left + x, top + y,
                   static_cast<std::uint8_t>((glyph[y] & (0x80 >> x)) ? colour_ : 0));
}

void Display::print(std::string_view text) {
  for (const char c : text) {
    // The wrap waits for the next character, so text that exactly fills a row leaves the cursor on
    // it. From column 1 of 80, 85 characters fill one row and end at column 6 of the next.
    if (column_ > columns()) {
      if (row_ == rows()) return;
      ++row_;
      column_ = 1;
    }
    putCharacter(row_, column_, static_cast<unsigned char>(c));
    ++column_;
  }
}

void Display::printLine(std::string_view text) {
  print(text);
  // Because print delays its wrap, a full row followed by this step moves down one row, not two.
  // On the last row the next print overwrites from column 1.
  row_ = std::min(row_ + 1, rows());
  column_ = 1;
}

void Display::printNumber(int value) { print(formatNumber(value)); }

void Display::printUsing(std::string_view picture, int value) {
  print(formatUsing(picture, value));
}

// ---- Drawing --------------------------------------------------------------------------

void Display::requireGraphics() const {
  if (!graphics_) raise(ErrorCode::kIllegalFunctionCall);
}

int Display::drawingColour(int colour) const {
  // Must come before the range check, which would reject the value -1.
  if (colour == kCurrentColour) return colour_;
  if (colour < 0 || colour > 15) raise(ErrorCode::kIllegalFunctionCall);
  return colour;
}

void Display::plot(int x, int y, int colour) {
  host_.vga().setPixel(kPage, x, y, static_cast<std::uint8_t>(colour));
}

void Display::drawLine(int x1, int y1, int x2, int y2, int colour) {
  // One pixel a step along the longer axis; the other coordinate is the exact one rounded,
  // so both end points are drawn and a line looks the same drawn either way.
  const long long dx = x2 - x1, dy = y2 - y1;
  // Taking the longer axis leaves no gaps in the line. Zero steps is handled apart, since steps is
  // the divisor below. The products need long long: 65535 * 65535 does not fit in 32 bits.
  const long long steps = std::max(std::llabs(dx), std::llabs(dy));
  if (steps == 0) {
    plot(x1, y1, colour);
    return;
  }
  for (long long i = 0; i <= steps; ++i)
    plot(x1 + static_cast<int>(roundedQuotient(dx * i, steps)),
         y1 + static_cast<int>(roundedQuotient(dy * i, steps)), colour);
}

void Display::fillClipped(int x1, int y1, int x2, int y2, int colour) {
  // Corners may come in any order. A range wholly off the screen becomes empty: x from 700 to 800
  // gives left 700 and right 639, so nothing is plotted.
  const int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), kWidth - 1);
  const int top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), kHeight - 1);
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) plot(x, y, colour);
}

int Display::beginDrawing(std::initializer_list<int> coordinates, int colour) const {
  requireGraphics();
  checkCoordinates(coordinates);
  return drawingColour(colour);
}

void Display::pset(int x, int y, int colour) {
  plot(x, y, beginDrawing({x, y}, colour));
  endAt(x, y);
}

void Display::line(int x1, int y1, int x2, int y2, int colour) {
  drawLine(x1, y1, x2, y2, beginDrawing({x1, y1, x2, y2}, colour));
  endAt(x2, y2);
}

void Display::box(int x1, int y1, int x2, int y2, int colour) {
  const int c = beginDrawing({x1, y1, x2, y2}, colour);
  fillClipped(x1, y1, x2, y1, c);
  fillClipped(x1, y2, x2, y2, c);
  fillClipped(x1, y1, x1, y2, c);
  fillClipped(x2, y1, x2, y2, c);
  endAt(x2, y2);
}

void Display::fillBox(int x1, int y1, int x2, int y2, int colour) {
  fillClipped(x1, y1, x2, y2, beginDrawing({x1, y1, x2, y2}, colour));
  endAt(x2, y2);
}

void Display::circle(int x, int y, int radius, int colour) {
  const int c = beginDrawing({x, y, radius}, colour);
  if (radius < 0) raise(ErrorCode::kIllegalFunctionCall);
  // The midpoint rule, one octant mirrored eight ways: every pixel is the one nearest the
  // true circle in its column or row.
  int u = radius, v = 0, error = 1 - radius;
  // The sign of error tells whether u stays or steps inward. Radius 3 visits (3,0), (3,1) and
  // (2,2), then stops as v passes u; radius 0 plots just the centre.
  while (u >= v) {
    for (const auto& [px, py] : {std::pair{u, v}, std::pair{v, u}}) {
      plot(x + px, y + py, c);
      plot(x - px, y + py, c);
      plot(x + px, y - py, c);
      plot(x - px, y - py, c);
    }
    ++v;
    if (error < 0) {
      error += 2 * v + 1;
    } else {
      --u;
      error += 2 * (v - u) + 1;
    }
  }
  endAt(x, y);
}

void Display::draw(std::string_view commands) {
  requireGraphics();
  std::size_t i = 0;
  while (i < commands.size()) {
    const char command = static_cast<char>(std::toupper(static_cast<unsigned char>(commands[i++])));
    if (command == ' ' || command == ';') continue;
    int dx = 0, dy = 0;
    switch (command) {
      case 'U': dy = -1; break;
      case 'D': dy = 1; break;
      case 'L': dx = -1; break;
      case 'R': dx = 1; break;
      case 'E': dx = 1, dy = -1; break;
      case 'F': dx = 1, dy = 1; break;
      case 'G': dx = -1, dy = 1; break;
      case 'H': dx = -1, dy = -1; break;
      default: raise(ErrorCode::kIllegalFunctionCall);
    }
    long long count = 0;
    bool digits = false;
    // A count must follow its letter directly: in "U 5" the U moves one pixel and the 5 then
    // raises. The cap stops long digit strings from overflowing, yet 100000 still leaves the
    // coordinate range from any valid start. An explicit 0 stays 0 and redraws the current point.
    while (i < commands.size() && std::isdigit(static_cast<unsigned char>(commands[i]))) {
      count = std::min(count * 10 + (commands[i++] - '0'), 100000LL);
      digits = true;
    }
    if (!digits) count = 1;
    // Each move starts where the last ended: from (320,240), "R10E5" goes to (330,240), then
    // (335,235).
    const long long x = lastX_ + dx * count, y = lastY_ + dy * count;
    if (x < -32768 || x > 32767 || y < -32768 || y > 32767) raise(ErrorCode::kOverflow);
    drawLine(lastX_, lastY_, static_cast<int>(x), static_cast<int>(y), colour_);
    endAt(static_cast<int>(x), static_cast<int>(y));
  }
}

// ---- Stored images --------------------------------------------------------------------

std::size_t Display::imageWords(int width, int height) {
  if (width <= 0 || height <= 0) return 2;
  // Width 10 and height 3 need 2 bytes per plane row, 3 * 4 * 2 = 24 bytes in all, so 2 + 12 = 14
  // words.
  const std::size_t bytes = std::size_t(height) * 4 * std::size_t((width + 7) / 8);
  return 2 + (bytes + 1) / 2;
}

void Display::getImage(int x1, int y1, int x2, int y2, std::span<std::int16_t> into) {
  requireGraphics();
  checkCoordinates({x1, y1, x2, y2});
  const int left = std::min(x1, x2), top = std::min(y1, y2);
  const int width = std::abs(x2 - x1) + 1, height = std::abs(y2 - y1) + 1;
  const std::size_t words = imageWords(width, height);
  if (into.size() < words) raise(ErrorCode::kIllegalFunctionCall);
  // setImageBit relies on this zeroing. Elements beyond the image's own words are left untouched.
  std::fill(into.begin(), into.begin() + std::ptrdiff_t(words), std::int16_t{0});
  into[0] = static_cast<std::int16_t>(width);
  into[1] = static_cast<std::int16_t>(height);
  const std::size_t rowBytes = std::size_t((width + 7) / 8);
  const VgaDevice& vga = host_.vga();
  for (int v = 0; v < height; ++v)
    for (int u = 0; u < width; ++u) {
      const std::uint8_t value = vga.pixel(kPage, left + u, top + v);
      for (int p = 0; p < 4; ++p)
        if (value & (1 << p))
          setImageBit(into, (std::size_t(v) * 4 + std::size_t(p)) * rowBytes + std::size_t(u / 8),
                      u % 8);
    }
}

void Display::putImage(int x, int y, std::span<const std::int16_t> image, PutMode mode) {
  requireGraphics();
  checkCoordinates({x, y});
  // The two size words must exist before they are read.
  if (image.size() < 2) raise(ErrorCode::kIllegalFunctionCall);
  const int width = image[0], height = image[1];
  if (width <= 0 || height <= 0 || image.size() < imageWords(width, height))
    raise(ErrorCode::kIllegalFunctionCall);
  const std::size_t rowBytes = std::size_t((width + 7) / 8);
  VgaDevice& vga = host_.vga();
  for (int v = 0; v < height; ++v) {
    const int py = y + v;
    if (py < 0 || py >= kHeight) continue;
    for (int u = 0; u < width; ++u) {
      const int px = x + u;
      if (px < 0 || px >= kWidth) continue;
      std::uint8_t value = 0;
      for (int p = 0; p < 4; ++p) {
        const std::size_t index =
            (std::size_t(v) * 4 + std::size_t(p)) * rowBytes + std::size_t(u / 8);
        if (imageByte(image, index) & (0x80 >> (u % 8))) value |= std::uint8_t(1 << p);
      }
      // XOR makes a second identical put restore the screen: 5 over 12 gives 9, and 5 over 9 gives
      // 12 again. In replace mode pixels of value 0 are written too, so the image is opaque.
      if (mode == PutMode::kXor) value ^= vga.pixel(kPage, px, py);
      vga.setPixel(kPage, px, py, value);
    }
  }
}

}  // namespace host::basic
