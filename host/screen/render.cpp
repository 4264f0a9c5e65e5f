#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/fonts/fonts.h"
#include "host/input/mouse.h"
#include "host/screen/presenter.h"
#include "host/vga/vga.h"

namespace host {
namespace {

constexpr std::uint32_t kOffsetMask = VgaDevice::kPlaneBytes - 1;

// Spreads the 8 bits of a plane byte into 8 pixel bytes, leftmost pixel (MSB) in byte 0
// of the numeric value; OR-ing four shifted spreads gives 8 pixel values at once.
struct SpreadTable {
  std::array<std::uint64_t, 256> bits{};
  constexpr SpreadTable() {
    for (int b = 0; b < 256; ++b) {
      std::uint64_t w = 0;
      for (int i = 0; i < 8; ++i)
        if (b & (0x80 >> i)) w |= std::uint64_t{1} << (8 * i);
      bits[b] = w;
    }
  }
};
constexpr SpreadTable kSpread;

// A glyph row's 8 bits as 8 all-ones/all-zeros words, to pick foreground or background
// without a branch.
struct BitMaskTable {
  std::array<std::array<std::uint32_t, 8>, 256> masks{};
  constexpr BitMaskTable() {
    for (int b = 0; b < 256; ++b)
      for (int i = 0; i < 8; ++i) masks[b][i] = (b & (0x80 >> i)) ? 0xFFFFFFFFu : 0u;
  }
};
constexpr BitMaskTable kBitMasks;

inline void storePixels(std::uint64_t w, std::uint8_t* dst) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(dst, &w, 8);
  } else {
    for (int i = 0; i < 8; ++i) dst[i] = static_cast<std::uint8_t>(w >> (8 * i));
  }
}

struct PointerOverlay {
  bool on = false;
  int left = 0, top = 0;
  const std::array<std::uint16_t, 32>* masks = nullptr;
};

PointerOverlay pointerOverlay(const MouseDriver* mouse) {
  PointerOverlay p;
  if (!mouse || !mouse->pointerVisible()) return p;
  const PointerShape& shape = mouse->pointerShape();
  const MouseStatus st = mouse->status();
  p.on = true;
  p.left = st.x - shape.hotX;
  p.top = st.y - shape.hotY;
  p.masks = &shape.masks;
  return p;
}

// The pointer changes pixel values, not colours, as the driver's AND/XOR on video memory would.
inline void applyPointerRow(const PointerOverlay& p, int y, int width, std::uint8_t* values) {
  const int r = y - p.top;
  if (!p.on || r < 0 || r >= 16) return;
  const std::uint16_t screenMask = (*p.masks)[r];
  const std::uint16_t cursorMask = (*p.masks)[16 + r];
  for (int c = 0; c < 16; ++c) {
    const int x = p.left + c;
    if (x < 0 || x >= width) continue;
    const std::uint16_t bit = static_cast<std::uint16_t>(0x8000u >> c);
    const std::uint8_t andV = (screenMask & bit) ? 0x0F : 0x00;
    const std::uint8_t xorV = (cursorMask & bit) ? 0x0F : 0x00;
    values[x] = static_cast<std::uint8_t>((values[x] & andV) ^ xorV);
  }
}

// The CRT controller's address and scan-line counting, shared by both kinds of modes: the
// row pitch (offset register 13h, in words), the start address, the preset row scan, the
// maximum scan line with double scanning, and the line compare that restarts the picture
// from address 0 on the line after it (the split screen), dropping the panning when the
// attribute controller's mode control bit 5 asks for it.
struct ScanWalk {
  std::uint32_t rowStart = 0, pitch = 0;
  int scan = 0, scansPerRow = 1, repeat = 1, repeated = 0;
  int lineCompare = 0;
  int pan = 0;
  bool panResetsAtSplit = false;

  ScanWalk(const VgaDevice& vga, std::uint32_t start, std::uint32_t pitchUnits, int panning) {
    const std::uint8_t r09 = vga.crtcRegister(0x09);
    rowStart = start;
    pitch = pitchUnits;
    scan = vga.crtcRegister(0x08) & 0x1F;
    scansPerRow = (r09 & 0x1F) + 1;
    repeat = (r09 & 0x80) ? 2 : 1;
    lineCompare = vga.crtcRegister(0x18) | (vga.crtcRegister(0x07) & 0x10) << 4 | (r09 & 0x40) << 3;
    pan = panning;
    panResetsAtSplit = (vga.attributeRegister(0x10) & 0x20) != 0;
  }
  // Called before each displayed line y.
  void beginLine(int y) {
    if (y == lineCompare + 1) {
      rowStart = 0;
      scan = 0;
      repeated = 0;
      if (panResetsAtSplit) pan = 0;
    }
  }
  void endLine() {
    if (++repeated < repeat) return;
    repeated = 0;
    if (++scan < scansPerRow) return;
    scan = 0;
    rowStart += pitch;
  }
};

constexpr int kMaxFrameWidth = 256 * 18, kMaxFrameHeight = 2048;

void renderPlanar(const VgaDevice& vga, const MouseDriver* mouse, Frame& out) {
  const int width = out.width, height = out.height;
  const int bytesPerRow = width / 8 + 1;  // one more for the panned-in pixels
  std::vector<std::uint8_t> values(static_cast<std::size_t>(bytesPerRow) * 8 + 8);
  const int page = vga.visiblePage();
  const std::uint8_t* p0 = vga.plane(page, 0);
  const std::uint8_t* p1 = vga.plane(page, 1);
  const std::uint8_t* p2 = vga.plane(page, 2);
  const std::uint8_t* p3 = vga.plane(page, 3);
  const std::array<std::uint32_t, 16> palette = vga.resolvedPalette();
  if (!p0 || !p1 || !p2 || !p3) {
    std::fill(out.argb.begin(), out.argb.end(), palette[0]);
    return;
  }
  const PointerOverlay pointer = pointerOverlay(mouse);

  // Byte mode: the offset register counts words of two bytes.
  ScanWalk walk(vga, vga.displayStart(), 2u * vga.crtcRegister(0x13),
                vga.attributeRegister(0x13) & 0x07);
  std::uint32_t* dst = out.argb.data();
  for (int y = 0; y < height; ++y) {
    walk.beginLine(y);
    std::uint8_t* v = values.data();
    for (int xb = 0; xb < bytesPerRow; ++xb) {
      const std::uint32_t o = (walk.rowStart + static_cast<std::uint32_t>(xb)) & kOffsetMask;
      const std::uint64_t w = kSpread.bits[p0[o]] | (kSpread.bits[p1[o]] << 1) |
                              (kSpread.bits[p2[o]] << 2) | (kSpread.bits[p3[o]] << 3);
      storePixels(w, v + 8 * xb);
    }
    v += walk.pan;
    applyPointerRow(pointer, y, width, v);
    for (int x = 0; x < width; ++x) dst[x] = palette[v[x]];
    dst += width;
    walk.endLine();
  }
}

// Horizontal panning in dots: with 9-dot cells the value 8 means none and 0-7 shift by 1-8.
int textPanning(const VgaDevice& vga, bool nineDots) {
  const int value = vga.attributeRegister(0x13) & 0x0F;
  if (!nineDots) return value & 0x07;
  return value >= 8 ? 0 : value + 1;
}

void renderText(const VgaDevice& vga, Frame& out) {
  const std::uint8_t clocking = vga.sequencerRegister(1);
  const bool nineDots = (clocking & 0x01) == 0;
  const int dotWidth = (clocking & 0x08) ? 2 : 1;  // half the dot clock: each dot twice
  const int glyphDots = nineDots ? 9 : 8;
  const int columns = out.width / (glyphDots * dotWidth) + 1;  // one more for the panning
  const int scansPerRow = (vga.crtcRegister(0x09) & 0x1F) + 1;
  const int fontHeight = romFont(scansPerRow) ? scansPerRow : 16;
  const std::uint8_t* font = romFont(fontHeight);
  const std::array<std::uint32_t, 16> palette = vga.resolvedPalette();

  const std::uint8_t modeControl = vga.attributeRegister(0x10);
  const bool blinkEnabled = (modeControl & 0x08) != 0;
  const bool lineGraphics = (modeControl & 0x04) != 0;
  const bool characterOn = vga.characterPhaseOn();
  const std::uint8_t cursorStart = vga.crtcRegister(0x0A),
                     cursorEnd = vga.crtcRegister(0x0B) & 0x1F;
  // Bit 5 of the start register switches it off; a start below the end draws none.
  const bool cursorShown =
      (cursorStart & 0x20) == 0 && (cursorStart & 0x1F) <= cursorEnd && vga.cursorPhaseOn();
  const std::uint32_t cursorAddress =
      static_cast<std::uint32_t>(vga.crtcRegister(0x0E) << 8 | vga.crtcRegister(0x0F));

  // Word mode: the offset register counts two character positions.
  ScanWalk walk(vga, vga.displayStart(), 2u * vga.crtcRegister(0x13), textPanning(vga, nineDots));
  const std::uint8_t* cells = vga.textCells().bytes();
  constexpr std::uint32_t kCellMask = TextCells::kBytes / 2 - 1;
  std::vector<std::uint32_t> dots(static_cast<std::size_t>(columns) * glyphDots);
  std::uint32_t* dst = out.argb.data();
  for (int y = 0; y < out.height; ++y) {
    walk.beginLine(y);
    const int scan = walk.scan;
    const bool cursorLine =
        cursorShown && scan >= (cursorStart & 0x1F) && scan <= static_cast<int>(cursorEnd);
    std::uint32_t* d = dots.data();
    for (int col = 0; col < columns; ++col, d += glyphDots) {
      const std::uint32_t address = (walk.rowStart + static_cast<std::uint32_t>(col)) & kCellMask;
      const std::uint8_t ch = cells[2 * address], attr = cells[2 * address + 1];
      const std::uint32_t fg = palette[attr & 0x0F];
      const std::uint32_t bg = palette[blinkEnabled ? (attr >> 4) & 0x07 : attr >> 4];
      unsigned bits = scan < fontHeight ? font[ch * fontHeight + scan] : 0;
      if (blinkEnabled && (attr & 0x80) && !characterOn) bits = 0;
      // The ninth dot repeats the eighth for the line-drawing characters, else background.
      unsigned ninth = lineGraphics && ch >= 0xC0 && ch <= 0xDF ? bits & 1 : 0;
      if (cursorLine && address == (cursorAddress & kCellMask)) bits = 0xFF, ninth = 1;
      const auto& mask = kBitMasks.masks[bits];
      const std::uint32_t diff = fg ^ bg;
      for (int i = 0; i < 8; ++i) d[i] = bg ^ (diff & mask[i]);
      if (nineDots) d[8] = ninth ? fg : bg;
    }
    const std::uint32_t* from = dots.data() + walk.pan;
    if (dotWidth == 1) {
      std::copy_n(from, out.width, dst);
    } else {
      for (int x = 0; x < out.width; ++x) dst[x] = from[x / 2];
    }
    dst += out.width;
    walk.endLine();
  }
}

}  // namespace

void renderFrame(const VgaDevice& vga, const MouseDriver* mouse, Frame& out) {
  const bool graphics = vga.isGraphicsMode();
  const VgaDevice::DisplayTiming timing = vga.displayTiming();
  // Graphics: 8 pixels a character; text: the cell's dots, doubled at half the dot clock.
  const int dots = graphics ? 8 : timing.dotsPerCharacter;
  out.width = std::min(timing.horizontalDisplay * dots, kMaxFrameWidth);
  out.height = std::min(timing.verticalDisplay, kMaxFrameHeight);
  out.argb.resize(static_cast<std::size_t>(out.width) * out.height);
  if (vga.screenOff()) {
    std::fill(out.argb.begin(), out.argb.end(), 0xFF000000u);
  } else if (graphics) {
    renderPlanar(vga, mouse, out);
  } else {
    renderText(vga, out);
  }
}

}  // namespace host
