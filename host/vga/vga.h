// The VGA adapter as programs see it: I/O ports, video memory at segment A000h with the
// graphics controller's latches and write/read modes, the attribute controller and the DAC.
// It holds the true state of the screen; colours become RGB only when a frame is presented.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace host {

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

  // Modes this adapter sets: 0x12 (18, 640x480x16, two pages) and 0x03 (80x25 text).
  static constexpr int kModeText80 = 0x03;
  static constexpr int kMode640x480x16 = 0x12;

  VgaDevice();  // starts in text mode 3, as a PC boots

  // ---- BIOS-level mode set: clears memory, resets every register to the mode's defaults and
  // loads the default palette and DAC. Returns false (and changes nothing) for other modes.
  bool setMode(int mode);
  int mode() const { return mode_; }
  bool isGraphicsMode() const { return mode_ == kMode640x480x16; }
  int width() const;   // 640 in mode 12h; 640 in text mode (80 columns of 8 pixels)
  int height() const;  // 480 in mode 12h; 400 in text mode (25 rows of 16 pixels)
  int pageCount() const;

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

  // ---- Text mode 3: cells at B800h, character then attribute, 80x25.
  std::uint16_t textCell(int row, int column) const;
  void setTextCell(int row, int column, std::uint16_t charAndAttribute);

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

  // Bumped by every change that can alter the presented picture (memory of the visible page,
  // palette, DAC, mode, visible page, display start). The presenter compares it.
  std::uint64_t generation() const { return generation_; }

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

  int mode_ = kModeText80;
  int cpuPage_ = 0;
  int visiblePage_ = 0;
  std::vector<Page> pages_;
  std::vector<std::uint16_t> text_;  // 80x25 cells (B800h)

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
  std::uint8_t dacWriteIndex_ = 0, dacReadIndex_ = 0;
  int dacWriteComponent_ = 0, dacReadComponent_ = 0;
  std::uint8_t dacPending_[3]{};
  std::uint8_t dacState_ = 0;  // port 3C7h read: 0 = write mode, 3 = read mode
  std::array<Rgb6, 256> dac_{};
  std::array<std::uint8_t, 4> latch_{};
  std::uint32_t statusReads_ = 0;  // makes the retrace bits of port 3DAh toggle
  std::uint64_t generation_ = 1;
};

}  // namespace host
