// The VGA adapter as programs see it: I/O ports, video memory at segment A000h with the
// graphics controller's latches and write/read modes, the attribute controller and the DAC.
// It holds the true state of the screen; colours become RGB only when a frame is presented.
// The text modes show the one text-cell model (host/text/text_cells.h) at B800h.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/text/text_cells.h"

namespace host {

class Clock;

struct Rgb6 {
  std::uint8_t r = 0, g = 0, b = 0;  // 6-bit DAC components, 0..63
  bool operator==(const Rgb6&) const = default;
};

class VgaDevice {
 public:
  static constexpr std::size_t kPlaneBytes = 0x10000;  // 64 KiB a plane; offsets wrap at 16 bits
  static constexpr int kPlanes = 4;
  static constexpr int kBytesPerRow = 80;  // 640 pixels in the planar modes
  static constexpr int kMaxPages = 8;

  // Modes this adapter sets: 0x12 (18, 640x480x16, two pages), 0x02 and 0x03 (80x25 text,
  // 9-dot cells: 720x400) and 0x00 and 0x01 (40x25 text, 8-dot cells at half the dot clock,
  // so a cell is 16 dots wide: 640x400).
  static constexpr int kModeText40 = 0x01;
  static constexpr int kModeText80 = 0x03;
  static constexpr int kMode640x480x16 = 0x12;
  // Mode-set bit 7: keep video memory as it is.
  static constexpr int kKeepMemory = 0x80;

  VgaDevice();  // starts in text mode 3, as a PC boots

  // ---- BIOS-level mode set: clears memory (unless kKeepMemory is set in `mode`), resets
  // every register to the mode's defaults and loads the default palette and DAC. Returns
  // false (and changes nothing) for other modes. mode() is without bit 7.
  bool setMode(int mode);
  int mode() const { return mode_; }
  bool isGraphicsMode() const { return mode_ == kMode640x480x16; }
  // The pixel-level geometry (pixel(), setPixel()): 640x480 in mode 12h; 640x400 in the text
  // modes. What the monitor shows follows the registers instead (see displayTiming()).
  int width() const;
  int height() const;
  int pageCount() const;

  // ---- Time. The status port's retrace bits and the blinking of the text cursor and of
  // characters follow this clock (not owned; it must outlive the device). Without one the
  // retrace bits flip on every read and nothing blinks.
  void setClock(Clock* clock) { clock_ = clock; }

  // The display timing the CRT controller, the sequencer and the clock select of the
  // miscellaneous output register give (the standard tables: mode 3 at 28.322 MHz, 100
  // characters of 9 dots a line, 449 lines: 70.09 Hz; mode 12h at 25.175 MHz, 100 x 8 dots,
  // 525 lines: 59.94 Hz). Counts in characters and scan lines.
  struct DisplayTiming {
    double dotClockHz = 0;
    int dotsPerCharacter = 0;                              // 8 or 9, doubled at half the dot clock
    int horizontalTotal = 0;                               // characters a line, blanking included
    int horizontalDisplay = 0;                             // characters shown a line
    int verticalTotal = 0;                                 // scan lines a frame
    int verticalDisplay = 0;                               // scan lines shown
    int verticalRetraceStart = 0, verticalRetraceEnd = 0;  // [start, end) in scan lines
    double linePeriodMicros() const {
      return horizontalTotal * dotsPerCharacter / dotClockHz * 1e6;
    }
    double framePeriodMicros() const { return linePeriodMicros() * verticalTotal; }
  };
  DisplayTiming displayTiming() const;
  // Input status 1 (port 3DAh) bits 3 and 0 at that time since the clock's origin.
  std::uint8_t statusAtMicros(std::uint64_t micros) const {
    return statusAt(displayTiming(), micros);
  }
  // Frames begun since the clock's origin (0 without a clock).
  std::uint64_t frameNumber() const;
  // The text cursor shows for 8 frames and hides for 8; blinking characters show for 16
  // frames and hide for 16.
  static constexpr int kCursorBlinkFrames = 8;
  static constexpr int kCharacterBlinkFrames = 16;
  bool cursorPhaseOn() const { return (frameNumber() / kCursorBlinkFrames) % 2 == 0; }
  bool characterPhaseOn() const { return (frameNumber() / kCharacterBlinkFrames) % 2 == 0; }

  // Sequencer register 1 bit 5: the screen is blanked (black) while it is set.
  bool screenOff() const { return (sequencer_[1] & 0x20) != 0; }
  // Miscellaneous output bit 1: while clear the CPU reaches no video memory (reads give
  // FFh, writes are dropped); the picture is still shown.
  bool ramEnabled() const { return (miscOutput_ & 0x02) != 0; }

  // ---- I/O ports (3C0-3CF, 3D4/3D5, 3DA, 3B4/3B5, 3BA). Unknown ports read 0xFF.
  void out8(std::uint16_t port, std::uint8_t value);
  // A 16-bit OUT writes the low byte to port and the high byte to port + 1.
  void out16(std::uint16_t port, std::uint16_t value);
  std::uint8_t in8(std::uint16_t port);
  // Graphics controller Enable Set/Reset (index 1) back to all four planes, as the window
  // library's and glyphant's drawing expect after a mode set or a foreign write: the 16-bit
  // OUT 3CEh <- 0F01h, so the controller's index is left at 1 as that OUT leaves it.
  void enableSetResetOnAllPlanes() { out16(0x3CE, 0x0F01); }

  // ---- Video memory at A000h:offset through the graphics controller (latches, write modes
  // 0-3, read modes 0-1, map mask). Targets the CPU page (page 0 unless changed).
  std::uint8_t readMemory(std::uint32_t offset);
  void writeMemory(std::uint32_t offset, std::uint8_t value);
  void setCpuPage(int page);
  int cpuPage() const { return cpuPage_; }

  // ---- The page shown on the screen (the kit's visual page).
  void setVisiblePage(int page);
  int visiblePage() const { return visiblePage_; }

  // ---- Pixel level, for the graphics stand-ins (kit, BGI, BASIC). No register effects.
  std::uint8_t pixel(int page, int x, int y) const;            // out of range reads 0
  void setPixel(int page, int x, int y, std::uint8_t colour);  // out of range ignored
  // Raw planes of a page (kPlaneBytes each), for the presenter and fast paths.
  const std::uint8_t* plane(int page, int p) const;
  std::uint8_t* planeForWriting(int page, int p);  // marks the page changed

  // ---- Text modes: the cells at B800h, character then attribute. textCell/setTextCell
  // address page 0 at the mode's width (40 or 80 columns); outside it reads 0.
  std::uint16_t textCell(int row, int column) const;
  void setTextCell(int row, int column, std::uint16_t charAndAttribute);
  const TextCells& textCells() const { return text_; }
  TextCells& textCells() { return text_; }

  // ---- Registers, read back.
  std::uint8_t sequencerRegister(int index) const;
  std::uint8_t graphicsRegister(int index) const;
  std::uint8_t attributeRegister(int index) const;  // 0-15 palette, 10h mode control, ...
  std::uint8_t crtcRegister(int index) const;
  std::uint8_t latch(int p) const { return latch_[p]; }

  // BIOS-style palette access (video function 10h), same effect as the port sequences.
  void setPaletteRegister(int index, std::uint8_t value);
  void setDac(int index, Rgb6 colour);
  Rgb6 dac(int index) const;

  // The 16 pixel values resolved to 0xAARRGGBB through colour plane enable, the palette
  // registers (with mode control bit 7 and colour select), the PEL mask and the DAC.
  // All black while the attribute controller's palette address source bit is clear.
  std::array<std::uint32_t, 16> resolvedPalette() const;

  // Changes with every change that can alter the presented picture (memory of the visible
  // page, text cells, palette, DAC, mode, visible page, display registers) and, in the text
  // modes, with each blink phase; it never goes back. The presenter compares it.
  std::uint64_t generation() const;

  // CRTC start address (registers 0Ch, 0Dh): the byte offset of the screen's first row.
  std::uint16_t displayStart() const;

  // ---- Additions beyond the lead's API (read-only views of state the ports also expose).
  std::uint8_t pelMask() const { return pelMask_; }
  std::uint8_t miscOutput() const { return miscOutput_; }
  // Attribute controller index bit 5: clear while a program loads the palette registers,
  // which blanks the display.
  bool paletteAddressSource() const { return (attributeIndex_ & 0x20) != 0; }
  // True while the attribute controller's next 3C0h write is data (false: an index).
  bool attributeFlipFlopIsData() const { return attributeFlipFlopData_; }
  // The DAC contents a mode set loads: 0-63 the EGA rgbRGB colours (component = 42 for the
  // primary bit + 21 for the secondary bit), 64-255 the rest of the VGA BIOS's 256-colour
  // table (the hue wheels, then 8 blacks).
  static Rgb6 defaultDac(int index);
  // 6-bit DAC colour to 0xFFRRGGBB. Each component scales by bit replication,
  // (v << 2) | (v >> 4): 0 -> 0, 21 -> 0x55, 42 -> 0xAA, 63 -> 0xFF.
  static std::uint32_t toArgb(Rgb6 colour);

 private:
  struct Page {
    std::vector<std::uint8_t> planes[kPlanes];
  };
  void resetRegisters();
  void touched(int page);
  void bump() { ++generation_; }
  bool validPage(int page) const { return page >= 0 && page < static_cast<int>(pages_.size()); }
  bool colourAddressing() const { return (miscOutput_ & 0x01) != 0; }
  void writeAttribute(int index, std::uint8_t value);
  void writeCrtc(int index, std::uint8_t value);
  std::uint8_t readInputStatus1();
  static std::uint8_t statusAt(const DisplayTiming& timing, std::uint64_t micros);
  std::uint64_t blinkPhases() const;

  Clock* clock_ = nullptr;
  int mode_ = kModeText80;
  int cpuPage_ = 0;
  int visiblePage_ = 0;
  std::vector<Page> pages_;
  TextCells text_;  // B800h

  std::uint8_t sequencerIndex_ = 0;
  std::array<std::uint8_t, 8> sequencer_{};
  std::uint8_t graphicsIndex_ = 0;
  std::array<std::uint8_t, 16> graphics_{};
  std::uint8_t attributeIndex_ = 0x20;  // includes the palette address source bit
  bool attributeFlipFlopData_ = false;
  std::array<std::uint8_t, 21> attribute_{};
  std::uint8_t crtcIndex_ = 0;
  std::array<std::uint8_t, 25> crtc_{};
  std::uint8_t miscOutput_ = 0x63;
  std::uint8_t featureControl_ = 0;
  std::uint8_t subsystemEnable_ = 0x01;  // port 3C3h
  std::uint8_t pelMask_ = 0xFF;
  // The DAC has one address register and one component counter for reads and writes alike;
  // 3C7h and 3C8h both load it, and only say which way the next accesses go.
  std::uint8_t dacAddress_ = 0;
  int dacComponent_ = 0;
  std::uint8_t dacPending_[3]{};
  std::uint8_t dacState_ = 0;  // port 3C7h read: 0 = write mode, 3 = read mode
  std::array<Rgb6, 256> dac_{};
  std::array<std::uint8_t, 4> latch_{};
  std::uint32_t statusReads_ = 0;  // without a clock: makes the retrace bits toggle
  int lastStatus_ = -1;            // the value the status port gave last
  std::uint64_t generation_ = 1;
};

}  // namespace host
