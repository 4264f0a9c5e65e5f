// crossmere's drawing layer: mode 12h (640x480, 16 colours) drawn straight into video memory
// at A000h, with the sequencer and graphics controller programmed for each operation, as the
// game did on the VGA. Every routine goes through the current host's VGA device: port writes
// and byte reads and writes, the latches doing the masking.
//
// Coordinates: x is a byte column (8 pixels) for picture blits, save and restore, the masked
// sprite and byte fills; x is a pixel for text, glyphs, lines, pixels and pixel rectangles;
// y is always a pixel row. Nothing is clipped: an address is y * 80 + (x >> 3) taken modulo
// 64 KiB, as the 16-bit offset wrapped on the PC, so a position off the screen lands in other
// video memory (or the unseen part of the plane) and never outside it. Pixel x within its
// byte is x & 7, also for negative x.
//
// Resting state, in which every routine starts and which every routine leaves behind: write
// mode 0, bit mask FFh, map mask 0Fh, set/reset disabled (and function select 0). The read
// map select is left at whatever plane was read last. The routines do not touch the mouse
// pointer: callers hide it around drawing.
//
// Picture layouts (all w bytes by h rows, w * h * 4 bytes):
//  - row-interleaved planar (blits, the masked sprite): each row's w bytes of plane 0, then
//    of plane 1, 2 and 3;
//  - byte-interleaved (saveRect, restoreRect): for each row, for each byte column, the four
//    bytes of planes 0 to 3.
// A sprite mask holds w bytes a row; a set bit marks a pixel the sprite draws.
#pragma once

#include <array>
#include <cstdint>

namespace crossmere {

// The 8x16 font copied from the video BIOS by enterGraphicsMode: 256 glyphs of 16 rows, one
// byte a row from the top, leftmost pixel in bit 7. All zero until then.
extern std::array<std::uint8_t, 256 * 16> gFontTable;

// ---- Mode and adapter.
// BIOS video mode 12h, then the BIOS's 8x16 font (function 11h/30h, BH = 6) into gFontTable.
// False, with nothing changed, when the host cannot show a graphics screen.
[[nodiscard]] bool enterGraphicsMode();
// BIOS video mode 3.
void enterTextMode();
// 4 when the adapter is a VGA (the colour page state call, 10h/1Ah, changes BX = FFFFh);
// else 3 when the EGA information call (12h, BL = 10h) leaves BH at FFh too, else 2.
int detectVideo();

// ---- Pictures and screen rectangles (x in byte columns).
void blitPlanar(int x, int y, const std::uint8_t* picture, int w, int h);
// Byte columns x1 to x2 - 1, rows y1 to y2 - 1, into (x2 - x1) * (y2 - y1) * 4 bytes.
void saveRect(int x1, int y1, int x2, int y2, std::uint8_t* buffer);
void restoreRect(int x, int y, const std::uint8_t* buffer, int w, int h);
// The picture's pixels where the mask has a bit set; the screen's elsewhere.
void drawMaskedSprite(int x, int y, const std::uint8_t* picture, const std::uint8_t* mask, int w,
                      int h);

// ---- Text (x in pixels), transparent: pixels between the strokes keep their colour.
// A leading "^" centres the rest of the text in a field of `field` characters from x (every
// line at the same x: x + 4 * field - 4 * L, L the characters after the "^"); "\n" goes down
// 16 rows to the line start. The text ends at its NUL.
void drawText(int x, int y, const char* text, int colour, int field);
void drawGlyphAligned(int x, int y, std::uint8_t ch, int colour);    // x a multiple of 8
void drawGlyphUnaligned(int x, int y, std::uint8_t ch, int colour);  // any x

// ---- Fills.
// Whole bytes: byte columns x1 to x2 - 1, rows y1 to y2 - 1.
void fillBytes(int x1, int y1, int x2, int y2, int colour);
// Pixel corners in any order, both included.
void fillRect(int x1, int y1, int x2, int y2, int colour);
// One row of fillRect at a byte offset in video memory, in the set/reset colour that
// fillRect programmed (the caller programs set/reset and restores the resting state):
// one byte under both masks; a left and a right byte under their masks; a left byte,
// `middle` whole bytes and a right byte.
void fillSpanByte(std::uint16_t offset, std::uint8_t leftMask, std::uint8_t rightMask);
void fillSpanTwoBytes(std::uint16_t offset, std::uint8_t leftMask, std::uint8_t rightMask);
void fillSpanBytes(std::uint16_t offset, std::uint8_t leftMask, std::uint8_t rightMask, int middle);

// ---- Lines and pixels (pixels). A line has 1 + max(|dx|, |dy|) pixels, both ends drawn.
void drawLine(int x1, int y1, int x2, int y2, int colour);
// The two Bresenham loops of drawLine, in the set/reset colour drawLine programmed: from
// (x, y), dx and dy the (non-negative) distances, step the x direction (+1 or -1).
void drawLineXMajor(int x, int y, int dx, int dy, int step);
void drawLineYMajor(int x, int y, int dx, int dy, int step);
// One pixel in the set/reset colour already programmed (set/reset enabled by the caller).
void plotPixel(int x, int y);

// ---- Not used by the game, kept with the layer.
void setPaletteRegisters(const std::uint8_t* table);  // 16 bytes, one BIOS 10h/00h call each
void waitRetraceStart();  // while 3DAh shows vertical retrace, then until it shows it again
void waitRetraceEnd();    // while retrace is off, then until it is off again
void blitPlanarXor(int x, int y, const std::uint8_t* picture, int w, int h);
// Plain bytes, w a row, written to every plane (the map mask is 0Fh at rest).
void blitBytes(int x, int y, const std::uint8_t* data, int w, int h);
void blitBytesXor(int x, int y, const std::uint8_t* data, int w, int h);
// Within video memory through the latches (write mode 1, all planes at once), rows from the
// top down; the reverse form takes the bottom rows' positions and goes up, for overlapping
// copies downwards.
void copyScreenRect(int sx, int sy, int dx, int dy, int w, int h);
void copyScreenRectReverse(int sx, int sy, int dx, int dy, int w, int h);
// Opaque glyphs: glyph pixels in fg, every other pixel of the byte(s) touched in bg.
void drawGlyphOpaqueAligned(int x, int y, std::uint8_t ch, int fg, int bg);
void drawGlyphOpaqueUnaligned(int x, int y, std::uint8_t ch, int fg, int bg);
void drawTextOpaque(int x, int y, const char* text, int fg, int bg, int field);
// One glyph, aligned or unaligned by x.
void drawChar(int x, int y, std::uint8_t ch, int colour);
void drawCharOpaque(int x, int y, std::uint8_t ch, int fg, int bg);
void setPixel(int x, int y, int colour);
// Like fillSpanBytes with the middle bytes under `middleMask` instead of FFh.
void fillPatternSpanBytes(std::uint16_t offset, std::uint8_t leftMask, std::uint8_t rightMask,
                          std::uint8_t middleMask, int middle);
// A pixel rectangle through a two-row pattern: rows with odd y take pattern[0] as bit mask,
// rows with even y pattern[1] (edge bytes also under their edge masks).
void fillPatternRect(int x1, int y1, int x2, int y2, const std::uint8_t* pattern, int colour);
// `count` DAC registers from `first`, from RGB triples of 6-bit values (BIOS 10h/12h).
void setDacBlock(const std::uint8_t* table, int first, int count);
// Attribute mode control (index 10h): set bit 7 (palette bits 5-4 from the colour select),
// or clear bit 4.
void setPaletteSelectBit();
void clearModeControlBit4();

// The fade: 16 steps of 16 RGB triples; step 0 is the game's palette.
using FadeTable = std::array<std::array<std::array<std::uint8_t, 3>, 16>, 16>;
extern FadeTable gFadeTable;
// Steps 1 to 15 from step 0, each component 4 lower than the step before (not below 0),
// then setPaletteSelectBit and step 15 into the DAC.
void buildFadeTable();
// DAC registers 0 to 15 through the steps 15 to 0 (in) or 0 to 15 (out), 25 ms apart.
void fadeIn();
void fadeOut();

}  // namespace crossmere
