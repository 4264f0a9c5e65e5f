/*
 * Draws pictures, text, fills and lines by programming the VGA's sequencer and graphics controller
 * and then touching video memory one byte at a time. A typical routine sets its registers, turns
 * coordinates into offsets with address(), writes through latchAndWrite or poke, and puts the
 * registers back. Those registers are state shared by all the routines, so one left changed would
 * alter the next drawing. Glyphs come from gFontTable, which enterGraphicsMode has to fill first.
 * The fades load the DAC from gFadeTable and need buildFadeTable before them.
 */
#include "word-tiles/planar.h"

#include "host/core/host.h"
#include "host/text/video_bios.h"

namespace crossmere {

// Until the table is filled every glyph row is a zero bit mask, so transparent text changes no
// pixel and opaque text paints only its background.
std::array<std::uint8_t, 256 * 16> gFontTable{};

// Only step 0 is listed; the other 15 start as zeros, which is black, until buildFadeTable derives
// them. Components are DAC values from 0 to 63.
FadeTable gFadeTable{{{{{0, 0, 0},
                        {0, 0, 42},
                        {0, 38, 0},
                        {0, 42, 0},
                        {42, 0, 0},
                        {42, 0, 42},
                        {42, 21, 0},
                        {44, 44, 44},
                        {32, 32, 32},
                        {21, 21, 63},
                        {21, 56, 21},
                        {21, 63, 63},
                        {63, 21, 21},
                        {63, 21, 63},
                        {63, 63, 21},
                        {63, 63, 63}}}}};

namespace {

constexpr std::uint16_t kSequencer = 0x3C4;
constexpr std::uint16_t kGraphics = 0x3CE;
constexpr std::uint16_t kAttribute = 0x3C0;
// Bit 3 is set during vertical retrace. Reading the port also resets the attribute controller's
// index/data flip-flop.
constexpr std::uint16_t kInputStatus = 0x3DA;
constexpr std::uint8_t kMapMask = 2;
constexpr std::uint8_t kSetReset = 0, kEnableSetReset = 1, kFunction = 3, kReadMap = 4,
                       kModeRegister = 5, kBitMask = 8;
// Function select bits 4-3 = 11: the written byte is XORed with the latches.
constexpr std::uint8_t kFunctionXor = 0x18;
constexpr int kRow = 80;

host::VgaDevice& vga() { return host::Host::current().vga(); }

// An OUT of a register's index and value as one 16-bit write, as the game's code did.
void sequencer(std::uint8_t index, std::uint8_t value) {
  // The low byte reaches the index port and the high byte the data port just above it:
  // mapMask(0x0F) sends 0F02h.
  vga().out16(kSequencer, static_cast<std::uint16_t>(value << 8 | index));
}
void graphics(std::uint8_t index, std::uint8_t value) {
  vga().out16(kGraphics, static_cast<std::uint16_t>(value << 8 | index));
}
void mapMask(std::uint8_t planes) { sequencer(kMapMask, planes); }
void bitMask(std::uint8_t mask) { graphics(kBitMask, mask); }
// The whole mode register is written, so read mode goes to 0 as well, the mode in which peek
// returns the plane chosen by the read map select.
void writeMode(std::uint8_t mode) { graphics(kModeRegister, mode); }

// The 16-bit offset of a byte column and row: it wraps as the segment offset did.
std::uint16_t address(int byteColumn, int y) {
  // Row 479, column 79 gives 38399, the last visible byte; row -1, column 0 gives -80, which wraps
  // to FFB0h.
  return static_cast<std::uint16_t>(y * kRow + byteColumn);
}
std::uint8_t peek(std::uint16_t offset) { return vga().readMemory(offset); }
void poke(std::uint16_t offset, std::uint8_t value) { vga().writeMemory(offset, value); }
// A read loads the latches, so the write keeps the screen's pixels outside the bit mask.
void latchAndWrite(std::uint16_t offset, std::uint8_t value) {
  (void)peek(offset);  // only the latch load matters
  poke(offset, value);
}

// ch is unsigned, so the highest index is 255 * 16 + 15 = 4095, the last element of the table.
const std::uint8_t* glyph(std::uint8_t ch) { return &gFontTable[ch * 16u]; }

// A glyph row over two bytes at pixel shift s (1 to 7).
std::uint8_t leftPart(std::uint8_t row, int s) { return static_cast<std::uint8_t>(row >> s); }
// Row FFh at shift 3 splits into 1Fh on the left and E0h here. A shift of 0 would give 0, leaving
// the second byte untouched.
std::uint8_t rightPart(std::uint8_t row, int s) {
  return static_cast<std::uint8_t>((row << (8 - s)) & 0xFF);
}

// The edge masks of fillRect: pixels from x1 to the byte's right edge, and from the byte's
// left edge up to and including x2.
std::uint8_t leftEdge(int x1) { return static_cast<std::uint8_t>(0xFF >> (x1 & 7)); }
// The extra 1 bits above the low byte fill in from the left: x2 & 7 = 2 gives 3FE0h, cut to E0h,
// pixels 0 to 2; 7 gives FFh.
std::uint8_t rightEdge(int x2) { return static_cast<std::uint8_t>((0xFF80 >> (x2 & 7)) & 0xFF); }

// With set/reset enabled on all four planes, write mode 0 takes the colour from here and ignores
// the CPU's byte, which is why the spans can write FFh for any colour. Callers must disable it
// afterwards.
void setResetColour(int colour) {
  graphics(kSetReset, static_cast<std::uint8_t>(colour & 0x0F));
  graphics(kEnableSetReset, 0x0F);
}

// Calls span once a row with the offset of the left byte, both edge masks and the distance in
// bytes between the edges. For x 5 to 18 the bytes are 0 and 2, the masks 07h and E0h and the
// distance 2: 3 + 8 + 3 = 14 pixels.
template <class Span>
void forEachRectRow(int x1, int y1, int x2, int y2, Span span) {
  // The swaps come before the masks are derived, since each mask belongs to its own side.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const int left = x1 >> 3, right = x2 >> 3;
  const std::uint8_t leftMask = leftEdge(x1), rightMask = rightEdge(x2);
  for (int y = y1; y <= y2; ++y) span(y, address(left, y), leftMask, rightMask, right - left);
}

// The text loop of drawText and drawTextOpaque: centring, line breaks, one glyph a cell.
template <class Draw>
void textLoop(int x, int y, const char* text, int field, Draw draw) {
  int lineStart = x;
  if (*text == '^') {
    ++text;
    // The count runs to the NUL, newlines included. "^AB" at x = 100 in a field of 10 starts at
    // 100 + 40 - 8 = 132; a text longer than the field starts left of x.
    int length = 0;
    while (text[length] != '\0') ++length;
    lineStart = x + (field * 8) / 2 - (length * 8) / 2;
  }
  int cx = lineStart;
  for (; *text != '\0'; ++text) {
    if (*text == '\n') {
      y += 16;
      cx = lineStart;
      continue;
    }
    // The cast keeps characters above 7Fh from becoming negative where char is signed.
    draw(cx, y, static_cast<std::uint8_t>(*text));
    cx += 8;
  }
}

void setAttributeModeControl(std::uint8_t set, std::uint8_t clear) {
  host::VgaDevice& v = vga();
  (void)v.in8(kInputStatus);  // resets the flip-flop to the index
  // Index 10h with the palette address source bit kept on, so the display stays lit.
  v.out8(kAttribute, 0x30);
  // Reading 3C1h does not toggle the flip-flop, so the next write to 3C0h is still taken as the
  // data for index 10h.
  const std::uint8_t value = v.in8(kAttribute + 1);
  v.out8(kAttribute, static_cast<std::uint8_t>((value | set) & ~clear));
}

void loadFadeStep(int step) { setDacBlock(&gFadeTable[step][0][0], 0, 16); }

}  // namespace

// ---- Mode and adapter --------------------------------------------------------------------

bool enterGraphicsMode() {
  if (!host::Host::current().openScreen()) return false;
  host::TextScreen& bios = host::videoBios();
  host::VideoRegisters r;
  r.ax = 0x0012;
  bios.interrupt10(r);
  r = {};
  r.ax = 0x1130;
  r.bx = 0x0600;
  bios.interrupt10(r);
  // The BIOS answers with the font's address in ES:BP. The 4096 bytes are copied so that glyph()
  // can reach them by plain indexing.
  for (std::size_t i = 0; i < gFontTable.size(); ++i)
    gFontTable[i] = bios.readByte(r.es, static_cast<std::uint16_t>(r.bp + i));
  return true;
}

void enterTextMode() {
  host::VideoRegisters r;
  r.ax = 0x0003;
  host::videoBios().interrupt10(r);
}

// Both calls are recognised by a marker: a BIOS without the function leaves the register as
// loaded. The VGA call is asked first because a VGA answers the EGA call too.
int detectVideo() {
  host::TextScreen& bios = host::videoBios();
  host::VideoRegisters r;
  r.ax = 0x101A;
  r.bx = 0xFFFF;
  bios.interrupt10(r);
  if (r.bx != 0xFFFF) return 4;
  r = {};
  r.ax = 0x1200;
  r.bx = 0xFF10;
  bios.interrupt10(r);
  return r.bh() == 0xFF ? 3 : 2;
}

// ---- Pictures and rectangles -------------------------------------------------------------

void blitPlanar(int x, int y, const std::uint8_t* picture, int w, int h) {
  // The map mask lets one plane through at a time. No latch load is needed because the bit mask at
  // rest is FFh, so whole bytes are replaced. With w = 4, plane 2 of row 1 starts at picture byte
  // 16 + 8 = 24.
  for (int row = 0; row < h; ++row) {
    const std::uint16_t start = address(x, y + row);
    for (int p = 0; p < 4; ++p) {
      mapMask(static_cast<std::uint8_t>(1 << p));
      for (int b = 0; b < w; ++b) poke(static_cast<std::uint16_t>(start + b), *picture++);
    }
  }
  mapMask(0x0F);
}

void saveRect(int x1, int y1, int x2, int y2, std::uint8_t* buffer) {
  for (int y = y1; y < y2; ++y) {
    for (int x = x1; x < x2; ++x) {
      for (int p = 0; p < 4; ++p) {
        // A read returns one plane only, so the four are selected in turn at the same address.
        graphics(kReadMap, static_cast<std::uint8_t>(p));
        *buffer++ = peek(address(x, y));
      }
    }
  }
}

// Takes a size where saveRect takes an end corner: saveRect(10, 20, 14, 30, b) fills 160 bytes,
// and restoreRect(10, 20, b, 4, 10) puts them back.
void restoreRect(int x, int y, const std::uint8_t* buffer, int w, int h) {
  for (int row = 0; row < h; ++row) {
    for (int b = 0; b < w; ++b) {
      for (int p = 0; p < 4; ++p) {
        mapMask(static_cast<std::uint8_t>(1 << p));
        latchAndWrite(address(x + b, y + row), *buffer++);
      }
    }
  }
  mapMask(0x0F);
}

// One mask byte serves all four planes of a byte column, so mask moves on once per column, while
// picture stays at the row's start and is indexed by plane. With w = 2, plane 3 of column 1 is
// byte 7, the last of the row's 8.
void drawMaskedSprite(int x, int y, const std::uint8_t* picture, const std::uint8_t* mask, int w,
                      int h) {
  for (int row = 0; row < h; ++row) {
    for (int b = 0; b < w; ++b) {
      bitMask(*mask++);
      const std::uint16_t at = address(x + b, y + row);
      for (int p = 0; p < 4; ++p) {
        mapMask(static_cast<std::uint8_t>(1 << p));
        latchAndWrite(at, picture[p * w + b]);
      }
    }
    picture += 4 * w;
  }
  mapMask(0x0F);
  bitMask(0xFF);
}

// ---- Text --------------------------------------------------------------------------------

void drawText(int x, int y, const char* text, int colour, int field) {
  textLoop(x, y, text, field,
           [colour](int cx, int cy, std::uint8_t ch) { drawChar(cx, cy, ch, colour); });
}

void drawGlyphAligned(int x, int y, std::uint8_t ch, int colour) {
  // In write mode 2 the low four bits of the CPU byte are a colour spread over the planes, and the
  // bit mask picks the pixels: colour 5 sets planes 0 and 2 and clears 1 and 3.
  writeMode(2);
  const std::uint8_t* rows = glyph(ch);
  for (int r = 0; r < 16; ++r) {
    bitMask(rows[r]);
    latchAndWrite(address(x >> 3, y + r), static_cast<std::uint8_t>(colour));
  }
  writeMode(0);
  bitMask(0xFF);
}

// At x = 13 the shift is 5: three glyph columns go into byte 1 and five into byte 2. In the row's
// last byte column, at + 1 is the first byte of the next row.
void drawGlyphUnaligned(int x, int y, std::uint8_t ch, int colour) {
  const int s = x & 7;
  writeMode(2);
  const std::uint8_t* rows = glyph(ch);
  for (int r = 0; r < 16; ++r) {
    const std::uint16_t at = address(x >> 3, y + r);
    bitMask(leftPart(rows[r], s));
    latchAndWrite(at, static_cast<std::uint8_t>(colour));
    bitMask(rightPart(rows[r], s));
    latchAndWrite(static_cast<std::uint16_t>(at + 1), static_cast<std::uint8_t>(colour));
  }
  writeMode(0);
  bitMask(0xFF);
}

// The aligned form needs 16 writes, the unaligned one 32.
void drawChar(int x, int y, std::uint8_t ch, int colour) {
  if ((x & 7) == 0)
    drawGlyphAligned(x, y, ch, colour);
  else
    drawGlyphUnaligned(x, y, ch, colour);
}

// ---- Fills -------------------------------------------------------------------------------

void fillBytes(int x1, int y1, int x2, int y2, int colour) {
  writeMode(2);
  bitMask(0xFF);
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x) latchAndWrite(address(x, y), static_cast<std::uint8_t>(colour));
  writeMode(0);
}

void fillSpanByte(std::uint16_t offset, std::uint8_t leftMask, std::uint8_t rightMask) {
  // Both edges lie in the same byte, so only pixels in both masks count: x 10 to 13 gives 3Fh &
  // FCh = 3Ch, pixels 2 to 5.
  bitMask(static_cast<std::uint8_t>(leftMask & rightMask));
  latchAndWrite(offset, 0xFF);
}

void fillSpanTwoBytes(std::uint16_t offset, std::uint8_t leftMask, std::uint8_t rightMask) {
  bitMask(leftMask);
  latchAndWrite(offset, 0xFF);
  bitMask(rightMask);
  latchAndWrite(static_cast<std::uint16_t>(offset + 1), 0xFF);
}

// offset advances with each write, so after the middle bytes it stands on the right edge's byte.
// With middle = 0 the two edges are adjacent.
void fillPatternSpanBytes(std::uint16_t offset, std::uint8_t leftMask, std::uint8_t rightMask,
                          std::uint8_t middleMask, int middle) {
  bitMask(leftMask);
  latchAndWrite(offset++, 0xFF);
  bitMask(middleMask);
  for (int i = 0; i < middle; ++i) latchAndWrite(offset++, 0xFF);
  bitMask(rightMask);
  latchAndWrite(offset, 0xFF);
}

void fillSpanBytes(std::uint16_t offset, std::uint8_t leftMask, std::uint8_t rightMask,
                   int middle) {
  fillPatternSpanBytes(offset, leftMask, rightMask, 0xFF, middle);
}

void fillRect(int x1, int y1, int x2, int y2, int colour) {
  setResetColour(colour);
  forEachRectRow(x1, y1, x2, y2,
                 [](int, std::uint16_t at, std::uint8_t left, std::uint8_t right, int apart) {
                   // An apart of 0 or 1 leaves no whole byte between the edges; from 2 on there
                   // are apart - 1 of them.
                   if (apart == 0)
                     fillSpanByte(at, left, right);
                   else if (apart == 1)
                     fillSpanTwoBytes(at, left, right);
                   else
                     fillSpanBytes(at, left, right, apart - 1);
                 });
  bitMask(0xFF);
  // Unless set/reset is disabled, later blits would paint this colour instead of their own bytes.
  graphics(kEnableSetReset, 0);
  mapMask(0x0F);
}

void fillPatternRect(int x1, int y1, int x2, int y2, const std::uint8_t* pattern, int colour) {
  setResetColour(colour);
  forEachRectRow(
      x1, y1, x2, y2,
      [pattern](int y, std::uint16_t at, std::uint8_t left, std::uint8_t right, int apart) {
        // The row is chosen by screen y, not by distance from the top edge, so the patterns of
        // neighbouring rectangles line up. Pixels whose pattern bit is clear keep their colour: a
        // left mask 07h with pattern AAh leaves 02h.
        const std::uint8_t p = (y & 1) ? pattern[0] : pattern[1];
        const auto l = static_cast<std::uint8_t>(left & p),
                   r = static_cast<std::uint8_t>(right & p);
        if (apart == 0)
          fillSpanByte(at, l, r);
        else if (apart == 1)
          fillSpanTwoBytes(at, l, r);
        else
          fillPatternSpanBytes(at, l, r, p, apart - 1);
      });
  bitMask(0xFF);
  graphics(kEnableSetReset, 0);
  mapMask(0x0F);
}

// ---- Lines and pixels --------------------------------------------------------------------

void plotPixel(int x, int y) {
  // Pixel 13 is bit mask 04h in byte 1.
  bitMask(static_cast<std::uint8_t>(0x80 >> (x & 7)));
  latchAndWrite(address(x >> 3, y), 0xFF);
}

void drawLineXMajor(int x, int y, int dx, int dy, int step) {
  // The sign of error says whether the ideal line has passed the midpoint between two rows;
  // doubling keeps it in integers. For dx = 5, dy = 2 from (0, 0) it runs -1, 3, -3, 1, -5, -1,
  // and y steps before x = 2 and x = 4, ending at (5, 2).
  int error = 2 * dy - dx;
  plotPixel(x, y);
  for (int i = 0; i < dx; ++i) {
    if (error >= 0) {
      ++y;
      error += 2 * dy - 2 * dx;
    } else {
      error += 2 * dy;
    }
    x += step;
    plotPixel(x, y);
  }
}

// The same method with the axes exchanged. With dx = dy error never changes and is not negative,
// so x steps every time; with dx = 0 and dy above 0 it stays negative and x never does.
void drawLineYMajor(int x, int y, int dx, int dy, int step) {
  int error = 2 * dx - dy;
  plotPixel(x, y);
  for (int i = 0; i < dy; ++i) {
    if (error >= 0) {
      x += step;
      error += 2 * dx - 2 * dy;
    } else {
      error += 2 * dx;
    }
    ++y;
    plotPixel(x, y);
  }
}

void drawLine(int x1, int y1, int x2, int y2, int colour) {
  setResetColour(colour);
  // Both loops only move y downwards, so the upper end must come first. The x ends are swapped
  // along with it to keep the same line.
  if (y1 > y2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  int dx = x2 - x1;
  const int dy = y2 - y1;
  int step = 1;
  if (dx <= 0) {
    step = -1;
    dx = -dx;
  }
  // Exact diagonals, vertical lines and single points take the y loop.
  if (dx > dy)
    drawLineXMajor(x1, y1, dx, dy, step);
  else
    drawLineYMajor(x1, y1, dx, dy, step);
  graphics(kEnableSetReset, 0);
  bitMask(0xFF);
}

void setPixel(int x, int y, int colour) {
  setResetColour(colour);
  plotPixel(x, y);
  graphics(kEnableSetReset, 0);
  bitMask(0xFF);
}

// ---- The rest of the layer ---------------------------------------------------------------

void setPaletteRegisters(const std::uint8_t* table) {
  host::TextScreen& bios = host::videoBios();
  for (int i = 0; i < 16; ++i) {
    host::VideoRegisters r;
    r.ax = 0x1000;
    // BL is the palette register and BH its value.
    r.bx = static_cast<std::uint16_t>(table[i] << 8 | i);
    bios.interrupt10(r);
  }
}

void waitRetraceStart() {
  host::VgaDevice& v = vga();
  while (v.in8(kInputStatus) & 0x08) {
  }
  // Without the first loop, a call made during a retrace would return at once with only a part of
  // it left.
  while (!(v.in8(kInputStatus) & 0x08)) {
  }
}

void waitRetraceEnd() {
  host::VgaDevice& v = vga();
  while (!(v.in8(kInputStatus) & 0x08)) {
  }
  while (v.in8(kInputStatus) & 0x08) {
  }
}

// The XOR takes its other operand from the latches, so every write needs the read before it.
// Drawing the same picture twice at one place restores the screen.
void blitPlanarXor(int x, int y, const std::uint8_t* picture, int w, int h) {
  graphics(kFunction, kFunctionXor);
  for (int row = 0; row < h; ++row) {
    const std::uint16_t start = address(x, y + row);
    for (int p = 0; p < 4; ++p) {
      mapMask(static_cast<std::uint8_t>(1 << p));
      for (int b = 0; b < w; ++b) latchAndWrite(static_cast<std::uint16_t>(start + b), *picture++);
    }
  }
  graphics(kFunction, 0);
  mapMask(0x0F);
}

void blitBytes(int x, int y, const std::uint8_t* data, int w, int h) {
  for (int row = 0; row < h; ++row)
    for (int b = 0; b < w; ++b) poke(address(x + b, y + row), *data++);
}

// The same byte goes into all four planes, so a set bit turns colour c into 15 - c, 5 into 10 for
// example.
void blitBytesXor(int x, int y, const std::uint8_t* data, int w, int h) {
  graphics(kFunction, kFunctionXor);
  for (int row = 0; row < h; ++row)
    for (int b = 0; b < w; ++b) latchAndWrite(address(x + b, y + row), *data++);
  graphics(kFunction, 0);
}

namespace {
// rowStep +1 walks down from the top rows, -1 up from the bottom rows.
void copyRows(int sx, int sy, int dx, int dy, int w, int h, int rowStep) {
  // One read and one write move eight pixels in all planes; write mode 1 ignores both the CPU byte
  // and the bit mask. Going up with sy = 12, dy = 14, h = 3 copies row 12 to 14 first, before row
  // 12 is itself overwritten. Within a row the bytes go left to right in both directions.
  writeMode(1);
  for (int row = 0; row < h; ++row) {
    const int down = row * rowStep;
    for (int b = 0; b < w; ++b) {
      (void)peek(address(sx + b, sy + down));  // the source's four planes into the latches
      poke(address(dx + b, dy + down), 0);     // write mode 1 writes the latches
    }
  }
  writeMode(0);
}
}  // namespace

void copyScreenRect(int sx, int sy, int dx, int dy, int w, int h) {
  copyRows(sx, sy, dx, dy, w, h, 1);
}

void copyScreenRectReverse(int sx, int sy, int dx, int dy, int w, int h) {
  copyRows(sx, sy, dx, dy, w, h, -1);
}

void drawGlyphOpaqueAligned(int x, int y, std::uint8_t ch, int fg, int bg) {
  writeMode(2);
  const std::uint8_t* rows = glyph(ch);
  for (int r = 0; r < 16; ++r) {
    const std::uint16_t at = address(x >> 3, y + r);
    bitMask(rows[r]);
    latchAndWrite(at, static_cast<std::uint8_t>(fg));
    // The two masks are complements, so together they cover all eight pixels and nothing of the
    // old byte remains.
    bitMask(static_cast<std::uint8_t>(~rows[r]));
    latchAndWrite(at, static_cast<std::uint8_t>(bg));  // reloads the latches with the fg pixels
  }
  writeMode(0);
  bitMask(0xFF);
}

void drawGlyphOpaqueUnaligned(int x, int y, std::uint8_t ch, int fg, int bg) {
  const int s = x & 7;
  writeMode(2);
  const std::uint8_t* rows = glyph(ch);
  for (int r = 0; r < 16; ++r) {
    const std::uint16_t at = address(x >> 3, y + r);
    for (int half = 0; half < 2; ++half) {
      const std::uint16_t o = static_cast<std::uint16_t>(at + half);
      const std::uint8_t m = half == 0 ? leftPart(rows[r], s) : rightPart(rows[r], s);
      bitMask(m);
      latchAndWrite(o, static_cast<std::uint8_t>(fg));
      bitMask(static_cast<std::uint8_t>(~m));
      latchAndWrite(o, static_cast<std::uint8_t>(bg));
    }
  }
  writeMode(0);
  bitMask(0xFF);
}

void drawCharOpaque(int x, int y, std::uint8_t ch, int fg, int bg) {
  if ((x & 7) == 0)
    drawGlyphOpaqueAligned(x, y, ch, fg, bg);
  else
    drawGlyphOpaqueUnaligned(x, y, ch, fg, bg);
}

void drawTextOpaque(int x, int y, const char* text, int fg, int bg, int field) {
  textLoop(x, y, text, field,
           [fg, bg](int cx, int cy, std::uint8_t ch) { drawCharOpaque(cx, cy, ch, fg, bg); });
}

// data takes the place of the ES:DX pointer of the BIOS call, and the table must hold count * 3
// bytes.
void setDacBlock(const std::uint8_t* table, int first, int count) {
  host::VideoRegisters r;
  r.ax = 0x1012;
  r.bx = static_cast<std::uint16_t>(first);
  r.cx = static_cast<std::uint16_t>(count);
  r.data = table;
  host::videoBios().interrupt10(r);
}

// Once palette bits 5-4 come from the colour select register, and while that register is 0, the 16
// colours refer to DAC registers 0 to 15, the ones the fade loads.
void setPaletteSelectBit() { setAttributeModeControl(0x80, 0); }
void clearModeControlBit4() { setAttributeModeControl(0, 0x10); }

void buildFadeTable() {
  for (int step = 1; step < 16; ++step)
    for (int c = 0; c < 16; ++c)
      for (int k = 0; k < 3; ++k) {
        // Computed as int so that going below 0 can be seen before the cast. 42 reaches 2 at step
        // 10 and 0 at step 11; 63 is still 3 at step 15, so the last step is nearly black. Each
        // step reads the one before, so they must be built in rising order.
        const int v = gFadeTable[step - 1][c][k] - 4;
        gFadeTable[step][c][k] = static_cast<std::uint8_t>(v < 0 ? 0 : v);
      }
  setPaletteSelectBit();
  // Starting dark lets the picture be drawn unseen and then shown by fadeIn.
  loadFadeStep(15);
}

namespace {
void fadeThrough(int first, int direction) {
  for (int i = 0; i < 16; ++i) {
    // The wait falls between steps, none before the first or after the last: 15 * 25 = 375 ms of
    // delay for a fade, during which the call does not return.
    if (i > 0) host::Host::current().delayMillis(25);
    loadFadeStep(first + i * direction);
  }
}
}  // namespace

void fadeIn() { fadeThrough(15, -1); }
void fadeOut() { fadeThrough(0, 1); }

}  // namespace crossmere
