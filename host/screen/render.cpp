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

constexpr int kTextColumns = 80, kTextRows = 25, kCellWidth = 8, kCellHeight = 16;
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

void renderPlanar(const VgaDevice& vga, const MouseDriver* mouse, Frame& out) {
  const int width = vga.width(), height = vga.height();
  const int bytesPerRow = width / 8;
  std::vector<std::uint8_t> values(static_cast<std::size_t>(width) + 8);  // one row of values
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

  std::uint32_t rowStart = vga.displayStart();
  std::uint32_t* dst = out.argb.data();
  for (int y = 0; y < height; ++y) {
    std::uint8_t* v = values.data();
    for (int xb = 0; xb < bytesPerRow; ++xb) {
      const std::uint32_t o = (rowStart + static_cast<std::uint32_t>(xb)) & kOffsetMask;
      const std::uint64_t w = kSpread.bits[p0[o]] | (kSpread.bits[p1[o]] << 1) |
                              (kSpread.bits[p2[o]] << 2) | (kSpread.bits[p3[o]] << 3);
      storePixels(w, v + 8 * xb);
    }
    applyPointerRow(pointer, y, width, v);
    for (int x = 0; x < width; ++x) dst[x] = palette[v[x]];
    dst += width;
    rowStart += static_cast<std::uint32_t>(VgaDevice::kBytesPerRow);
  }
}

void renderText(const VgaDevice& vga, Frame& out) {
  const std::uint8_t* font = romFont(kCellHeight);
  const std::array<std::uint32_t, 16> palette = vga.resolvedPalette();
  const int width = out.width;
  for (int row = 0; row < kTextRows; ++row) {
    std::array<std::uint8_t, kTextColumns> glyph{};
    std::array<std::uint32_t, kTextColumns> fg{}, bg{};
    for (int col = 0; col < kTextColumns; ++col) {
      const std::uint16_t cell = vga.textCell(row, col);
      const std::uint8_t attr = static_cast<std::uint8_t>(cell >> 8);
      glyph[col] = static_cast<std::uint8_t>(cell & 0xFF);
      fg[col] = palette[attr & 0x0F];
      bg[col] = palette[(attr >> 4) & 0x07];  // bit 7 is blink: drawn steady, background dim
    }
    for (int line = 0; line < kCellHeight; ++line) {
      std::uint32_t* dst =
          out.argb.data() + static_cast<std::size_t>(row * kCellHeight + line) * width;
      for (int col = 0; col < kTextColumns; ++col) {
        const auto& mask = kBitMasks.masks[font[glyph[col] * kCellHeight + line]];
        const std::uint32_t b = bg[col], diff = fg[col] ^ bg[col];
        for (int i = 0; i < kCellWidth; ++i) dst[i] = b ^ (diff & mask[i]);
        dst += kCellWidth;
      }
    }
  }
}

}  // namespace

void renderFrame(const VgaDevice& vga, const MouseDriver* mouse, Frame& out) {
  const bool graphics = vga.isGraphicsMode();
  out.width = graphics ? vga.width() : kTextColumns * kCellWidth;
  out.height = graphics ? vga.height() : kTextRows * kCellHeight;
  out.argb.resize(static_cast<std::size_t>(out.width) * out.height);
  if (graphics)
    renderPlanar(vga, mouse, out);
  else
    renderText(vga, out);
}

}  // namespace host
