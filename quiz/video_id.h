// Which video subsystem is active, found before graphics start: up to two subsystems with
// the displays attached to them, by the BIOS display combination call, the EGA information
// call and direct probes of the colour and monochrome CRT controllers. Start-up refuses to
// run unless the active one is a VGA.
//
// On the host the display combination call answers "VGA with an analog colour display" when
// a screen can be opened and "none" otherwise (host/text/text_screen.h), so a headless run
// and a window both identify a VGA and a machine without a display is refused.
#pragma once

#include <array>
#include <cstdint>

#include "host/text/text_screen.h"

namespace ponderoo {

// Subsystem codes.
inline constexpr std::uint8_t kVideoNone = 0, kVideoMda = 1, kVideoCga = 2, kVideoEga = 3,
                              kVideoMcga = 4, kVideoVga = 5, kVideoHercules = 0x80,
                              kVideoHerculesPlus = 0x81, kVideoInColor = 0x82;
// Display codes.
inline constexpr std::uint8_t kDisplayNone = 0, kDisplayMono = 1, kDisplayCgaColour = 2,
                              kDisplayEgaColour = 3, kDisplayAnalogMono = 4,
                              kDisplayAnalogColour = 5;

struct VideoSlot {
  std::uint8_t subsystem = kVideoNone;  // kVideoNone: the slot is empty
  std::uint8_t display = kDisplayNone;
  bool operator==(const VideoSlot&) const = default;
};

// What the probes reach: the video BIOS by register record and the adapters' ports.
class VideoHardware {
 public:
  virtual ~VideoHardware() = default;
  virtual void interrupt10(host::VideoRegisters& registers) = 0;
  virtual std::uint8_t readPort(std::uint16_t port) = 0;
  virtual void writePort(std::uint16_t port, std::uint8_t value) = 0;
};

// The host's video BIOS and ports.
class HostVideoHardware final : public VideoHardware {
 public:
  explicit HostVideoHardware(host::TextScreen& screen) : screen_(screen) {}
  void interrupt10(host::VideoRegisters& r) override { screen_.interrupt10(r); }
  std::uint8_t readPort(std::uint16_t port) override { return screen_.readPort(port); }
  void writePort(std::uint16_t port, std::uint8_t value) override {
    screen_.writePort(port, value);
  }

 private:
  host::TextScreen& screen_;
};

// The two slots, the active subsystem first.
using VideoSlots = std::array<VideoSlot, 2>;

// The active subsystem's code (high byte 0); the slots when asked for.
std::uint16_t identifyVideo(VideoHardware& hardware, VideoSlots* slots = nullptr);
// On the current host's video BIOS.
std::uint16_t identifyVideo();

// The display of an EGA from its switch settings (CL). The index is the switches shifted
// right by one and kept to 0-7, as the table has eight entries: a BIOS answering with a CL
// above 0Fh would otherwise read past it.
std::uint8_t egaDisplayForSwitches(std::uint8_t switches);

}  // namespace ponderoo
