#include "host/vga/vga.h"

#include <algorithm>
#include <cmath>

#include "host/time/clock.h"

namespace host {

namespace {

// ---- BIOS register tables (the standard VGA parameter tables for the two modes).

struct ModeTable {
  int pages;
  std::uint8_t misc;
  std::array<std::uint8_t, 5> sequencer;
  std::array<std::uint8_t, 25> crtc;
  std::array<std::uint8_t, 9> graphics;
  std::array<std::uint8_t, 21> attribute;
};

constexpr ModeTable kText80Table{
    1,
    0x67,
    {0x03, 0x00, 0x03, 0x00, 0x02},
    {0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00, 0x4F, 0x0D, 0x0E, 0x00,
     0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x0E, 0x00, 0xFF},
    {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A,
     0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x0C, 0x00, 0x0F, 0x08, 0x00},
};

// 40 columns: 8-dot cells at half the dot clock (sequencer 1 = 09h) from the 25.175 MHz
// clock, 50 characters of 16 dots a line: the same 31.47 kHz lines and 449-line frames as
// mode 3. Panning 0 is no shift with 8-dot cells.
constexpr ModeTable kText40Table{
    1,
    0x63,
    {0x03, 0x09, 0x03, 0x00, 0x02},
    {0x2D, 0x27, 0x28, 0x90, 0x2B, 0xA0, 0xBF, 0x1F, 0x00, 0x4F, 0x0D, 0x0E, 0x00,
     0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x14, 0x1F, 0x96, 0xB9, 0xA3, 0xFF},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x0E, 0x00, 0xFF},
    {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A,
     0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x0C, 0x00, 0x0F, 0x00, 0x00},
};

constexpr ModeTable k640x480Table{
    2,  // page 1 is a second full set of planes where the window library composes
    0xE3,
    {0x03, 0x01, 0x0F, 0x00, 0x06},
    {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0x0B, 0x3E, 0x00, 0x40, 0x00, 0x00, 0x00,
     0x00, 0x00, 0x00, 0xEA, 0x8C, 0xDF, 0x28, 0x00, 0xE7, 0x04, 0xE3, 0xFF},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x0F, 0xFF},
    {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A,
     0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x01, 0x00, 0x0F, 0x00, 0x00},
};

static_assert(k640x480Table.pages <= VgaDevice::kMaxPages);

// Bits a register really holds; the others read back as 0, as on the hardware.
constexpr std::array<std::uint8_t, 8> kSequencerBits{0x03, 0x3D, 0x0F, 0x3F, 0x0E, 0, 0, 0};
constexpr std::array<std::uint8_t, 16> kGraphicsBits{0x0F, 0x0F, 0x0F, 0x1F, 0x03, 0x7B, 0x0F, 0x0F,
                                                     0xFF, 0,    0,    0,    0,    0,    0,    0};

std::uint8_t attributeBits(int index) {
  if (index < 16) return 0x3F;
  switch (index) {
    case 0x10: return 0xEF;  // bit 4 is reserved
    case 0x11: return 0xFF;
    case 0x12: return 0x3F;
    case 0x13: return 0x0F;
    case 0x14: return 0x0F;
    default: return 0;
  }
}

// The VGA BIOS's 256-colour table: 16 CGA colours, 16 greys, then three intensities x three
// saturations of a 24-step hue wheel, then 8 blacks. Each wheel runs blue -> magenta -> red
// -> yellow -> green -> cyan -> back towards blue over five levels lo..hi.
std::array<Rgb6, 256> buildDefaultDac() {
  std::array<Rgb6, 256> t{};
  // 0-63: the EGA colours rgbRGB (bit 0 blue, 1 green, 2 red at 2/3; bits 3-5 at 1/3).
  for (int i = 0; i < 64; ++i) {
    auto c = [&](int hi, int lo) {
      return static_cast<std::uint8_t>(((i >> hi) & 1) * 42 + ((i >> lo) & 1) * 21);
    };
    t[i] = Rgb6{c(2, 5), c(1, 4), c(0, 3)};
  }
  // 64-255 as in the 256-colour table; 64 falls in the first intensity's second wheel.
  static constexpr std::uint8_t kLevels[9][5] = {
      {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
      {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
      {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
  };
  // Level index (0..4) of r, g, b for each of the 24 wheel steps.
  static constexpr std::uint8_t kWheel[24][3] = {
      {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
      {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
      {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
  };
  for (int i = 64; i < 248; ++i) {
    const int k = i - 32;  // position in the 216 wheel entries
    const auto& lv = kLevels[k / 24];
    const auto& w = kWheel[k % 24];
    t[i] = Rgb6{lv[w[0]], lv[w[1]], lv[w[2]]};
  }
  // 248-255 stay black.
  return t;
}

const std::array<Rgb6, 256>& defaultDacTable() {
  static const std::array<Rgb6, 256> table = buildDefaultDac();
  return table;
}

constexpr std::uint8_t rotateRight(std::uint8_t v, int n) {
  n &= 7;
  return n == 0 ? v : static_cast<std::uint8_t>((v >> n) | (v << (8 - n)));
}

constexpr std::uint8_t expand(unsigned bits, int p) { return (bits >> p) & 1 ? 0xFF : 0x00; }

const ModeTable& tableFor(int mode) {
  switch (mode) {
    case 0x00:
    case 0x01: return kText40Table;
    case 0x02:
    case 0x03: return kText80Table;
    default: return k640x480Table;
  }
}

bool knownMode(int mode) { return (mode >= 0x00 && mode <= 0x03) || mode == 0x12; }

}  // namespace

VgaDevice::VgaDevice() { setMode(kModeText80); }

Rgb6 VgaDevice::defaultDac(int index) { return defaultDacTable()[index & 0xFF]; }

std::uint32_t VgaDevice::toArgb(Rgb6 c) {
  auto s = [](std::uint8_t v) -> std::uint32_t {
    v &= 0x3F;
    return static_cast<std::uint32_t>((v << 2) | (v >> 4));
  };
  return 0xFF000000u | (s(c.r) << 16) | (s(c.g) << 8) | s(c.b);
}

// ---------------------------------------------------------------------------------------------
// Mode set

bool VgaDevice::setMode(int mode) {
  const bool keep = (mode & kKeepMemory) != 0;
  mode &= ~kKeepMemory;
  if (!knownMode(mode)) return false;
  const std::uint64_t before = generation();
  mode_ = mode;
  const ModeTable& t = tableFor(mode);
  pages_.resize(static_cast<std::size_t>(t.pages));
  for (Page& page : pages_) {
    for (auto& plane : page.planes) {
      if (!keep || plane.size() != kPlaneBytes) plane.assign(kPlaneBytes, 0);
    }
  }
  text_.setColumns(mode <= 0x01 ? 40 : 80);
  // Text memory lives in planes 0 and 1 on the hardware, so the graphics mode's clear wipes
  // it; the text modes fill it with blanks in the normal attribute.
  if (!keep) text_.fill(isGraphicsMode() ? 0 : TextCells::kBlank);
  cpuPage_ = 0;
  visiblePage_ = 0;
  resetRegisters();
  bump();
  // Leaving a text mode drops its blink phases from generation(); it must still move on.
  const std::uint64_t now = generation();
  if (now <= before) generation_ += before - now + 1;
  return true;
}

void VgaDevice::resetRegisters() {
  const ModeTable& t = tableFor(mode_);
  miscOutput_ = t.misc;
  featureControl_ = 0;
  subsystemEnable_ = 0x01;
  sequencerIndex_ = 0;
  sequencer_.fill(0);
  std::copy(t.sequencer.begin(), t.sequencer.end(), sequencer_.begin());
  graphicsIndex_ = 0;
  graphics_.fill(0);
  std::copy(t.graphics.begin(), t.graphics.end(), graphics_.begin());
  crtcIndex_ = 0;
  crtc_ = t.crtc;
  attribute_ = t.attribute;
  // The BIOS ends a mode set with the flip-flop at index and the palette address source on.
  attributeIndex_ = 0x20;
  attributeFlipFlopData_ = false;
  pelMask_ = 0xFF;
  dacAddress_ = 0;
  dacComponent_ = 0;
  dacPending_[0] = dacPending_[1] = dacPending_[2] = 0;
  dacState_ = 0;
  dac_ = defaultDacTable();
  latch_.fill(0);
  statusReads_ = 0;
  lastStatus_ = -1;
}

int VgaDevice::width() const { return 640; }
int VgaDevice::height() const { return mode_ == kMode640x480x16 ? 480 : 400; }
int VgaDevice::pageCount() const { return static_cast<int>(pages_.size()); }

// ---------------------------------------------------------------------------------------------
// Ports

void VgaDevice::out16(std::uint16_t port, std::uint16_t value) {
  out8(port, static_cast<std::uint8_t>(value & 0xFF));
  out8(static_cast<std::uint16_t>(port + 1), static_cast<std::uint8_t>(value >> 8));
}

void VgaDevice::writeAttribute(int index, std::uint8_t value) {
  if (index > 0x14) return;
  attribute_[index] = value & attributeBits(index);
  bump();
}

void VgaDevice::writeCrtc(int index, std::uint8_t value) {
  if (index >= static_cast<int>(crtc_.size())) return;
  // CR11 bit 7 write-protects registers 0-7, all but the line compare bit 8 of CR07.
  if ((crtc_[0x11] & 0x80) && index <= 7) {
    if (index != 7) return;
    value = static_cast<std::uint8_t>((crtc_[7] & ~0x10) | (value & 0x10));
  }
  crtc_[index] = value;
  bump();
}

void VgaDevice::out8(std::uint16_t port, std::uint8_t value) {
  switch (port) {
    case 0x3C0:
      if (!attributeFlipFlopData_) {
        const bool wasOn = paletteAddressSource();
        attributeIndex_ = value & 0x3F;
        if (wasOn != paletteAddressSource()) bump();
      } else {
        // Palette registers stay writable while the source bit is on (the "type 2" VGA).
        writeAttribute(attributeIndex_ & 0x1F, value);
      }
      attributeFlipFlopData_ = !attributeFlipFlopData_;
      return;
    case 0x3C2:
      miscOutput_ = value;
      bump();  // the clock select changes the timing
      return;
    case 0x3C3: subsystemEnable_ = value & 0x01; return;
    case 0x3C4: sequencerIndex_ = value & 0x07; return;
    case 0x3C5:
      sequencer_[sequencerIndex_] = value & kSequencerBits[sequencerIndex_];
      if (sequencerIndex_ == 1) bump();  // dot width, half clock, screen off
      return;
    case 0x3C6:
      pelMask_ = value;
      bump();
      return;
    case 0x3C7:
    case 0x3C8:
      dacAddress_ = value;
      dacComponent_ = 0;
      dacState_ = port == 0x3C7 ? 3 : 0;
      return;
    case 0x3C9:
      dacPending_[dacComponent_++] = value & 0x3F;
      if (dacComponent_ == 3) {
        dac_[dacAddress_] = Rgb6{dacPending_[0], dacPending_[1], dacPending_[2]};
        ++dacAddress_;  // wraps at 256
        dacComponent_ = 0;
        bump();
      }
      return;
    case 0x3CE: graphicsIndex_ = value & 0x0F; return;
    case 0x3CF: graphics_[graphicsIndex_] = value & kGraphicsBits[graphicsIndex_]; return;
    case 0x3D4:
      if (colourAddressing()) crtcIndex_ = value & 0x3F;
      return;
    case 0x3D5:
      if (colourAddressing()) writeCrtc(crtcIndex_, value);
      return;
    case 0x3DA:
      if (colourAddressing()) featureControl_ = value;
      return;
    case 0x3B4:
      if (!colourAddressing()) crtcIndex_ = value & 0x3F;
      return;
    case 0x3B5:
      if (!colourAddressing()) writeCrtc(crtcIndex_, value);
      return;
    case 0x3BA:
      if (!colourAddressing()) featureControl_ = value;
      return;
    default:
      // 3C1h is the read port of the attribute controller; the IBM VGA ignores writes to it.
      return;
  }
}

VgaDevice::DisplayTiming VgaDevice::displayTiming() const {
  DisplayTiming t;
  // Clock select 1 is the 28.322 MHz crystal; 0 (and the external clocks) 25.175 MHz.
  t.dotClockHz = ((miscOutput_ >> 2) & 0x03) == 1 ? 28.322e6 : 25.175e6;
  t.dotsPerCharacter = ((sequencer_[1] & 0x01) ? 8 : 9) * ((sequencer_[1] & 0x08) ? 2 : 1);
  const int overflow = crtc_[0x07];
  t.horizontalTotal = crtc_[0x00] + 5;
  t.horizontalDisplay = crtc_[0x01] + 1;
  t.verticalTotal = (crtc_[0x06] | (overflow & 0x01) << 8 | (overflow & 0x20) << 4) + 2;
  t.verticalDisplay = (crtc_[0x12] | (overflow & 0x02) << 7 | (overflow & 0x40) << 3) + 1;
  t.verticalRetraceStart = crtc_[0x10] | (overflow & 0x04) << 6 | (overflow & 0x80) << 2;
  // The retrace ends at the first line whose low four bits equal register 11h's.
  const int length = ((crtc_[0x11] & 0x0F) - t.verticalRetraceStart) & 0x0F;
  t.verticalRetraceEnd = t.verticalRetraceStart + (length == 0 ? 16 : length);
  return t;
}

std::uint64_t VgaDevice::frameNumber() const {
  if (!clock_) return 0;
  const double frame = displayTiming().framePeriodMicros();
  return static_cast<std::uint64_t>(static_cast<double>(clock_->nowMicros()) / frame);
}

// Bit 3 while the beam is in vertical retrace; bit 0 while it draws nothing (past the
// shown characters of a line, or below the shown lines).
std::uint8_t VgaDevice::statusAt(const DisplayTiming& t, std::uint64_t micros) {
  const double line = t.linePeriodMicros();
  const double inFrame = std::fmod(static_cast<double>(micros), t.framePeriodMicros());
  const int scanLine = static_cast<int>(inFrame / line);
  const double inLine = inFrame - scanLine * line;
  const bool retrace = scanLine >= t.verticalRetraceStart && scanLine < t.verticalRetraceEnd;
  const bool blank =
      scanLine >= t.verticalDisplay || inLine >= line * t.horizontalDisplay / t.horizontalTotal;
  return static_cast<std::uint8_t>((retrace ? 0x08 : 0) | (blank ? 0x01 : 0));
}

std::uint8_t VgaDevice::readInputStatus1() {
  attributeFlipFlopData_ = false;
  if (!clock_) {
    // No beam without a clock: vertical retrace (bit 3) and display disabled (bit 0) flip
    // on every read, so a loop waiting for either edge ends after at most three reads.
    ++statusReads_;
    return (statusReads_ & 1) ? 0x09 : 0x00;
  }
  const DisplayTiming timing = displayTiming();
  std::uint64_t now = clock_->nowMicros();
  std::uint8_t status = statusAt(timing, now);
  // A virtual clock stands still while a program polls the port, so a read that would give
  // the same value as the one before lets the beam run on to the next change: a loop paced by
  // the retrace then takes its real time on the virtual clock. A whole frame bounds the walk.
  if (clock_->isVirtual() && status == lastStatus_) {
    const std::uint64_t limit =
        now + static_cast<std::uint64_t>(std::ceil(timing.framePeriodMicros())) + 1;
    while (status == lastStatus_ && now < limit) status = statusAt(timing, ++now);
    clock_->sleepUntil(now);
  }
  lastStatus_ = status;
  return status;
}

std::uint8_t VgaDevice::in8(std::uint16_t port) {
  switch (port) {
    case 0x3C0: return attributeIndex_;
    case 0x3C1: {
      const int index = attributeIndex_ & 0x1F;
      return index <= 0x14 ? attribute_[index] : 0x00;
    }
    case 0x3C2: return 0x10;  // input status 0: switch sense high, no retrace interrupt
    case 0x3C3: return subsystemEnable_;
    case 0x3C4: return sequencerIndex_;
    case 0x3C5: return sequencer_[sequencerIndex_];
    case 0x3C6: return pelMask_;
    case 0x3C7: return dacState_;
    case 0x3C8: return dacAddress_;
    case 0x3C9: {
      const Rgb6& c = dac_[dacAddress_];
      const std::uint8_t v = dacComponent_ == 0 ? c.r : dacComponent_ == 1 ? c.g : c.b;
      if (++dacComponent_ == 3) {
        dacComponent_ = 0;
        ++dacAddress_;
      }
      return v;
    }
    case 0x3CA: return featureControl_;
    case 0x3CC: return miscOutput_;
    case 0x3CE: return graphicsIndex_;
    case 0x3CF: return graphics_[graphicsIndex_];
    case 0x3D4: return colourAddressing() ? crtcIndex_ : 0xFF;
    case 0x3D5:
      if (!colourAddressing()) return 0xFF;
      return crtcIndex_ < crtc_.size() ? crtc_[crtcIndex_] : 0xFF;
    case 0x3DA: return colourAddressing() ? readInputStatus1() : 0xFF;
    case 0x3B4: return colourAddressing() ? 0xFF : crtcIndex_;
    case 0x3B5:
      if (colourAddressing()) return 0xFF;
      return crtcIndex_ < crtc_.size() ? crtc_[crtcIndex_] : 0xFF;
    case 0x3BA: return colourAddressing() ? 0xFF : readInputStatus1();
    default: return 0xFF;
  }
}

// ---------------------------------------------------------------------------------------------
// Video memory through the graphics controller

std::uint8_t VgaDevice::readMemory(std::uint32_t offset) {
  if (!ramEnabled()) return 0xFF;
  const std::size_t o = offset & 0xFFFF;
  Page& page = pages_[static_cast<std::size_t>(cpuPage_)];
  for (int p = 0; p < kPlanes; ++p) latch_[p] = page.planes[p][o];
  if ((graphics_[5] & 0x08) == 0) return latch_[graphics_[4] & 0x03];
  // Read mode 1: a bit is set where every plane not marked "don't care" matches its bit of
  // the colour compare value.
  const unsigned compare = graphics_[2], care = graphics_[7];
  std::uint8_t differ = 0;
  for (int p = 0; p < kPlanes; ++p) {
    differ |= static_cast<std::uint8_t>((latch_[p] ^ expand(compare, p)) & expand(care, p));
  }
  return static_cast<std::uint8_t>(~differ);
}

void VgaDevice::writeMemory(std::uint32_t offset, std::uint8_t value) {
  if (!ramEnabled()) return;
  const std::size_t o = offset & 0xFFFF;
  Page& page = pages_[static_cast<std::size_t>(cpuPage_)];
  const unsigned mapMask = sequencer_[2] & 0x0F;
  const int writeMode = graphics_[5] & 0x03;
  if (writeMode == 1) {
    for (int p = 0; p < kPlanes; ++p) {
      if (mapMask & (1u << p)) page.planes[p][o] = latch_[p];
    }
    touched(cpuPage_);
    return;
  }
  const std::uint8_t rotated = rotateRight(value, graphics_[3] & 0x07);
  const int function = (graphics_[3] >> 3) & 0x03;
  const unsigned setReset = graphics_[0], enableSetReset = graphics_[1];
  const std::uint8_t mask =
      writeMode == 3 ? static_cast<std::uint8_t>(rotated & graphics_[8]) : graphics_[8];
  for (int p = 0; p < kPlanes; ++p) {
    if (!(mapMask & (1u << p))) continue;
    std::uint8_t source;
    if (writeMode == 0) {
      source = (enableSetReset >> p) & 1 ? expand(setReset, p) : rotated;
    } else if (writeMode == 2) {
      source = expand(value, p);
    } else {
      source = expand(setReset, p);
    }
    const std::uint8_t l = latch_[p];
    switch (function) {
      case 1: source &= l; break;
      case 2: source |= l; break;
      case 3: source ^= l; break;
      default: break;
    }
    page.planes[p][o] = static_cast<std::uint8_t>((source & mask) | (l & ~mask));
  }
  touched(cpuPage_);
}

void VgaDevice::setCpuPage(int page) {
  if (validPage(page)) cpuPage_ = page;
}

void VgaDevice::setVisiblePage(int page) {
  if (!validPage(page) || page == visiblePage_) return;
  visiblePage_ = page;
  bump();
}

void VgaDevice::touched(int page) {
  if (page == visiblePage_) bump();
}

// ---------------------------------------------------------------------------------------------
// Pixel level

std::uint8_t VgaDevice::pixel(int page, int x, int y) const {
  if (!validPage(page) || x < 0 || y < 0 || x >= width() || y >= height()) return 0;
  const std::size_t o =
      static_cast<std::size_t>(y) * kBytesPerRow + static_cast<std::size_t>(x >> 3);
  const int bit = 7 - (x & 7);
  const Page& pg = pages_[static_cast<std::size_t>(page)];
  std::uint8_t colour = 0;
  for (int p = 0; p < kPlanes; ++p)
    colour |= static_cast<std::uint8_t>(((pg.planes[p][o] >> bit) & 1) << p);
  return colour;
}

void VgaDevice::setPixel(int page, int x, int y, std::uint8_t colour) {
  if (!validPage(page) || x < 0 || y < 0 || x >= width() || y >= height()) return;
  const std::size_t o =
      static_cast<std::size_t>(y) * kBytesPerRow + static_cast<std::size_t>(x >> 3);
  const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
  Page& pg = pages_[static_cast<std::size_t>(page)];
  for (int p = 0; p < kPlanes; ++p) {
    std::uint8_t& b = pg.planes[p][o];
    b = (colour >> p) & 1 ? static_cast<std::uint8_t>(b | bit)
                          : static_cast<std::uint8_t>(b & ~bit);
  }
  touched(page);
}

const std::uint8_t* VgaDevice::plane(int page, int p) const {
  if (!validPage(page) || p < 0 || p >= kPlanes) return nullptr;
  return pages_[static_cast<std::size_t>(page)].planes[p].data();
}

std::uint8_t* VgaDevice::planeForWriting(int page, int p) {
  if (!validPage(page) || p < 0 || p >= kPlanes) return nullptr;
  touched(page);
  return pages_[static_cast<std::size_t>(page)].planes[p].data();
}

// ---------------------------------------------------------------------------------------------
// Text mode cells

std::uint16_t VgaDevice::textCell(int row, int column) const { return text_.cell(0, row, column); }

void VgaDevice::setTextCell(int row, int column, std::uint16_t charAndAttribute) {
  text_.setCell(0, row, column, charAndAttribute);
}

std::uint64_t VgaDevice::blinkPhases() const {
  return isGraphicsMode() ? 0 : frameNumber() / kCursorBlinkFrames;
}

// Three counters that only grow: the device's own, the text cells' and the blink phases.
std::uint64_t VgaDevice::generation() const {
  return generation_ + text_.generation() + blinkPhases();
}

// ---------------------------------------------------------------------------------------------
// Registers

std::uint8_t VgaDevice::sequencerRegister(int index) const {
  return index >= 0 && index < static_cast<int>(sequencer_.size()) ? sequencer_[index] : 0;
}
std::uint8_t VgaDevice::graphicsRegister(int index) const {
  return index >= 0 && index < static_cast<int>(graphics_.size()) ? graphics_[index] : 0;
}
std::uint8_t VgaDevice::attributeRegister(int index) const {
  return index >= 0 && index < static_cast<int>(attribute_.size()) ? attribute_[index] : 0;
}
std::uint8_t VgaDevice::crtcRegister(int index) const {
  return index >= 0 && index < static_cast<int>(crtc_.size()) ? crtc_[index] : 0;
}

void VgaDevice::setPaletteRegister(int index, std::uint8_t value) {
  if (index < 0 || index > 0x14) return;
  // As the BIOS does it: reset the flip-flop, index, data, then the source bit back on.
  writeAttribute(index, value);
  attributeIndex_ = 0x20;
  attributeFlipFlopData_ = false;
}

void VgaDevice::setDac(int index, Rgb6 colour) {
  const std::uint8_t i = static_cast<std::uint8_t>(index);
  dac_[i] =
      Rgb6{static_cast<std::uint8_t>(colour.r & 0x3F), static_cast<std::uint8_t>(colour.g & 0x3F),
           static_cast<std::uint8_t>(colour.b & 0x3F)};
  // The BIOS loads it through 3C8h/3C9h, which leaves the address past it.
  dacAddress_ = static_cast<std::uint8_t>(i + 1);
  dacComponent_ = 0;
  dacState_ = 0;
  bump();
}

Rgb6 VgaDevice::dac(int index) const { return dac_[static_cast<std::uint8_t>(index)]; }

std::array<std::uint32_t, 16> VgaDevice::resolvedPalette() const {
  std::array<std::uint32_t, 16> out{};
  if (!paletteAddressSource()) {
    out.fill(0xFF000000u);
    return out;
  }
  const std::uint8_t planeEnable = attribute_[0x12] & 0x0F;
  const std::uint8_t modeControl = attribute_[0x10];
  const std::uint8_t colourSelect = attribute_[0x14];
  for (int v = 0; v < 16; ++v) {
    std::uint8_t index = attribute_[v & planeEnable] & 0x3F;
    if (modeControl & 0x80)
      index = static_cast<std::uint8_t>((index & 0x0F) | ((colourSelect & 0x03) << 4));
    index = static_cast<std::uint8_t>(index | ((colourSelect & 0x0C) << 4));
    out[v] = toArgb(dac_[index & pelMask_]);
  }
  return out;
}

std::uint16_t VgaDevice::displayStart() const {
  return static_cast<std::uint16_t>((crtc_[0x0C] << 8) | crtc_[0x0D]);
}

}  // namespace host
