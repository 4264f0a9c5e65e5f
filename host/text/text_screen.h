// The colour text screen of a VGA in mode 3 as the BIOS and programs see it: eight pages of
// 80x25 cells in screen memory at B800h (character byte, attribute byte), the BIOS video
// calls (interrupt 10h), the BIOS data bytes about the display and the few adapter ports a
// text program touches. What the visible page shows goes to a renderer.
//
// The cells are the one text-cell model (text_cells.h). A screen made over a VGA device
// writes the device's cells and programs its registers as the VGA BIOS does (mode, cursor,
// display start, palette, DAC), so the window's text modes show what the calls wrote; its
// ports are the device's. A screen of its own (the terminal's) knows only the 80-column modes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "host/text/renderer.h"
#include "host/text/text_cells.h"
#include "host/time/clock.h"
#include "host/vga/vga.h"

namespace host {

// Interrupt 10h's registers in and out, for programs written against the register-record
// style of call. `data` stands for the far buffer ES:DX (10h/12h: the DAC triples) or ES:BP
// (13h: the string); font pointers come back in es:bp as host memory addresses.
struct VideoRegisters {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0, es = 0, bp = 0;
  const std::uint8_t* data = nullptr;
  std::uint8_t ah() const { return static_cast<std::uint8_t>(ax >> 8); }
  std::uint8_t al() const { return static_cast<std::uint8_t>(ax); }
  std::uint8_t bh() const { return static_cast<std::uint8_t>(bx >> 8); }
  std::uint8_t bl() const { return static_cast<std::uint8_t>(bx); }
  std::uint8_t ch() const { return static_cast<std::uint8_t>(cx >> 8); }
  std::uint8_t cl() const { return static_cast<std::uint8_t>(cx); }
  std::uint8_t dh() const { return static_cast<std::uint8_t>(dx >> 8); }
  std::uint8_t dl() const { return static_cast<std::uint8_t>(dx); }
};

class TextScreen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;
  static constexpr int kPages = 8;
  static constexpr std::uint16_t kSegment = 0xB800;
  static constexpr std::uint16_t kPageBytes = 0x1000;
  static constexpr std::uint32_t kMemoryBytes = 0x8000;
  // While the program runs on, its changes are shown at most this often, and at each scroll
  // of the whole screen; they are always shown before a key is awaited and at the end.
  static constexpr std::uint64_t kPresentIntervalMicros = 100000;

  // `clock` gives the BIOS tick count (0:046Ch) and paces presents; null counts 0 ticks and
  // presents only when asked.
  explicit TextScreen(const Clock* clock = nullptr);
  // Over a VGA device (not owned; it must outlive the screen): also the 40-column modes and
  // mode 12h. The device is put in text mode 3.
  TextScreen(VgaDevice& vga, const Clock* clock);
  TextScreen(const TextScreen&) = delete;
  TextScreen& operator=(const TextScreen&) = delete;

  // The renderer starts from the screen as it is now (see TextRenderer::start).
  void setRenderer(TextRenderer* renderer);

  // Makes the display a monochrome display adapter's, before anything is drawn: mode 7,
  // screen memory at B000h, the CRT controller at 3B4h (status 3BAh), display combination
  // 01h, and attributes shown as intensity, underline, reverse and blink (ScreenView).
  // For a terminal without colours, or with NO_COLOR set.
  void useMonochromeAdapter();
  bool monochrome() const { return monochrome_; }

  // ---- Interrupt 10h. Pages are 0-7; a call naming another page does nothing.
  struct Cursor {
    std::uint8_t row = 0, column = 0;
    std::uint8_t startLine = 6, endLine = 7;
  };
  struct VideoMode {
    std::uint8_t mode = 3, columns = 80, page = 0;
  };
  struct EgaInfo {
    std::uint8_t monochrome = 0;  // BH
    std::uint8_t memory = 3;      // BL: 256 KB
    std::uint8_t features = 0;    // CH
    std::uint8_t switches = 9;    // CL
  };
  struct DisplayCombination {
    std::uint8_t function = 0x1A;  // AL: the call is supported
    std::uint8_t active = 0x08;    // BL: VGA with an analog colour display
    std::uint8_t alternate = 0;    // BH: none
  };

  // 00h. Modes 2 and 3 (80x25 text) are set, over a VGA also 0 and 1 (40x25 text) and 12h;
  // bit 7 keeps screen memory. Other modes are not available here and change nothing.
  void setMode(std::uint8_t mode);
  // 01h: CH and CL as given (start line bit 5 switches the cursor off).
  void setCursorShape(std::uint8_t startLine, std::uint8_t endLine);
  // 02h. The position is stored as given, also outside the screen.
  void setCursorPosition(std::uint8_t page, std::uint8_t row, std::uint8_t column);
  // 03h.
  Cursor cursor(std::uint8_t page) const;
  // 05h.
  void selectPage(std::uint8_t page);
  // 06h and 07h on the active page: the window's corners are clipped to the screen; 0 lines,
  // or at least the window's height, blanks the whole window in the fill attribute.
  void scrollUp(std::uint8_t lines, std::uint8_t fillAttribute, std::uint8_t top, std::uint8_t left,
                std::uint8_t bottom, std::uint8_t right);
  void scrollDown(std::uint8_t lines, std::uint8_t fillAttribute, std::uint8_t top,
                  std::uint8_t left, std::uint8_t bottom, std::uint8_t right);
  // 08h: attribute in the high byte, character in the low byte, at the page's cursor.
  std::uint16_t readCharacterAndAttribute(std::uint8_t page) const;
  // 09h and 0Ah: `count` cells from the cursor on, which stays where it is. As on the PC the
  // cells run on into the next rows of screen memory.
  void writeCharacterAndAttribute(std::uint8_t page, std::uint8_t character, std::uint8_t attribute,
                                  std::uint16_t count);
  void writeCharacter(std::uint8_t page, std::uint8_t character, std::uint16_t count);
  // 0Eh: BEL rings, BS moves left (not past column 0), LF moves down, CR to column 0; other
  // bytes are written in the cell's present attribute and the cursor advances, wrapping at
  // column 80. Below the last row the page scrolls up one line, filled in the attribute of
  // the cursor's cell.
  void teletype(std::uint8_t character, std::uint8_t page);
  void teletype(std::uint8_t character) { teletype(character, activePage()); }
  // 0Fh.
  VideoMode videoMode() const;
  // 10h/08h: the overscan (border) colour.
  std::uint8_t borderColour() const { return 0; }
  // 12h/10h.
  EgaInfo egaInformation() const {
    EgaInfo info;
    info.monochrome = monochrome_ ? 1 : 0;
    return info;
  }
  // 12h/34h: AL 0 switches cursor emulation on, 1 off (bit 0 of 0:0487h set when off).
  // Returns AL, 12h for a supported call.
  std::uint8_t setCursorEmulation(std::uint8_t al);
  // 1Ah/00h. Active 01h (monochrome) on the monochrome adapter; else 08h (VGA, analog
  // colour) when the display check says a screen can be shown (always, without a check),
  // else 00h (none).
  DisplayCombination displayCombination() const;
  void setDisplayCheck(std::function<bool()> canShowScreen) {
    displayCheck_ = std::move(canShowScreen);
  }
  // 13h: `length` characters from `text` at row, column of the page. Mode bit 1: the text
  // holds character, attribute pairs; else every character takes `attribute`. BEL, BS, LF
  // and CR act as in teletype. Mode bit 0: the cursor stays after the string, else it goes
  // back where it was.
  void writeString(std::uint8_t mode, std::uint8_t page, std::uint8_t attribute, std::uint8_t row,
                   std::uint8_t column, const std::uint8_t* text, std::size_t length);
  // 10h/00h: one palette register (index 0-15, or 11h the border), as the BIOS loads it.
  void setPaletteRegister(std::uint8_t index, std::uint8_t value);
  // 10h/12h: `count` DAC registers from `first` from RGB triples of 6-bit values.
  void setDacBlock(std::uint16_t first, std::uint16_t count, const std::uint8_t* triples);
  // 10h/1Ah: BL the paging mode (mode control bit 7), BH the colour page (colour select).
  struct ColourPageState {
    std::uint8_t pagingMode = 0, page = 0;
  };
  ColourPageState colourPageState() const;
  // 11h/30h: where a font is, as the BIOS answers: segment:offset of ES:BP in the memory
  // readByte serves (the video ROM at C000h), bytes a character (CX) and rows less one (DL).
  // BH 2: 8x14; 3: 8x8 (first half); 4: 8x8 (second half); 6: 8x16; 0, 1 and 5: the same
  // as 4, 3 and 2.
  struct FontPointer {
    std::uint16_t segment = 0, offset = 0, bytesPerCharacter = 0;
    std::uint8_t rowsMinusOne = 0;
  };
  FontPointer fontPointer(std::uint8_t which) const;
  // The calls above by register record (AH the function): 00h-03h, 05h-0Ah, 0Eh, 0Fh,
  // 10h/00h, 10h/08h, 10h/12h, 10h/1Ah, 11h/30h, 12h/10h, 12h/34h, 13h, 1Ah/00h. Others
  // leave the registers as they are, as a BIOS without the call would.
  void interrupt10(VideoRegisters& r);

  std::uint8_t activePage() const;

  // ---- Memory: segment:offset of the 1 MB address space. Screen memory is B800:0000-7FFF,
  // the BIOS data area 0:0400-04FF (40:0000-00FF); the tick count 0:046Ch-046Fh follows the
  // clock. Elsewhere reads give FFh and writes are dropped. Words are little-endian.
  // A program that scrolls the visible page itself, moving the rows up in screen memory from
  // the top, is seen to scroll as with the BIOS call: the rows leaving the top stay in a
  // terminal's scrollback and reach a pipe.
  std::uint8_t readByte(std::uint16_t segment, std::uint16_t offset) const;
  void writeByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value);
  std::uint16_t readWord(std::uint16_t segment, std::uint16_t offset) const;
  void writeWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value);

  // ---- Ports. Over a VGA the device's ports. Else 3D4h/3D5h: the colour CRT controller's
  // index and registers; 3DAh: the input status, whose display-enable and vertical-retrace
  // bits change on every read, so no wait for retrace ever lasts; 3B4h, 3B5h and 3BAh (no
  // monochrome adapter) and other ports read FFh.
  std::uint8_t readPort(std::uint16_t port);
  void writePort(std::uint16_t port, std::uint8_t value);

  // ---- For renderers and tests.
  // A cell of a page: character in the low byte, attribute in the high byte.
  std::uint16_t cell(int page, int row, int column) const;
  ScreenView view() const;  // the active page
  // Counts every change to what the screen shows (cells, page, cursor).
  std::uint64_t generation() const { return generation_; }
  // Hands the visible page to the renderer.
  void present(PresentReason reason = PresentReason::Update);
  // Hands the final screen to the renderer; nothing is presented after this.
  void finish();

 private:
  std::uint32_t linear(std::uint16_t segment, std::uint16_t offset) const {
    return (static_cast<std::uint32_t>(segment) << 4) + offset;
  }
  std::uint16_t biosWord(std::uint16_t at) const { return bda_[at] | (bda_[at + 1] << 8); }
  void setBiosWord(std::uint16_t at, std::uint16_t v) {
    bda_[at] = static_cast<std::uint8_t>(v);
    bda_[at + 1] = static_cast<std::uint8_t>(v >> 8);
  }
  std::uint32_t cursorOffset(std::uint8_t page) const;
  int columns() const { return cells_->columns(); }
  std::uint32_t pageBytes() const { return cells_->pageBytes(); }
  const std::uint8_t* memory() const { return cells_->bytes(); }
  std::uint8_t* writableMemory() { return cells_->bytesForWriting(); }
  bool ramEnabled() const { return vga_ == nullptr || vga_->ramEnabled(); }
  void setBiosModeData(std::uint8_t mode);
  void writeCrtc(std::uint8_t index, std::uint8_t value);
  void programCursorShape();
  void programCursorPosition();
  void programDisplayStart();
  void scroll(bool up, int lines, std::uint8_t fill, int top, int left, int bottom, int right);
  void scrollPageUp(int page, std::uint8_t fill);  // the whole page by one line
  void changed(bool visiblePageTouched);
  void keepPresented(const ScreenView& v);
  int scrolledSincePresented() const;

  std::unique_ptr<TextCells> ownCells_;
  TextCells* cells_;
  VgaDevice* vga_ = nullptr;
  std::function<bool()> displayCheck_;
  std::array<std::uint8_t, 256> bda_{};  // 0:0400-04FF
  std::array<std::uint8_t, 32> crtc_{};
  std::uint8_t crtcIndex_ = 0;
  std::uint8_t status_ = 0;
  const Clock* clock_;
  bool monochrome_ = false;
  TextRenderer* renderer_ = nullptr;
  std::uint64_t generation_ = 0;
  std::uint64_t presentedGeneration_ = ~0ull;
  std::uint64_t lastPresentMicros_ = 0;
  bool finished_ = false;
  // What the renderer was last given, to recognise a scroll a program made by moving the
  // cells in screen memory itself.
  std::array<std::uint8_t, 2 * kRows * kColumns> presented_{};
  ScreenView presentedView_;
  int presentedPage_ = -1;
  bool changedBelowTop_ = false;  // the visible page changed outside row 0 since then
};

}  // namespace host
