/*
 * Works out which video adapters a machine has by asking its BIOS and testing ports, and reports
 * the active one first. The probes run from the newest BIOS call to raw port tests; each finding
 * goes into one of two slots, and a successful probe turns off later ones that would only find the
 * same adapter again. A last step may swap the slots to suit the current video mode.
 */
#include "quiz/video_id.h"

#include <utility>

#include "host/text/video_bios.h"

namespace ponderoo {

namespace {

constexpr std::uint16_t kColourCrtc = 0x3D4, kMonoCrtc = 0x3B4, kMonoStatus = 0x3BA;

// Display combination code -> subsystem, display; codes beyond 12 are none.
constexpr VideoSlot kCombinations[13] = {
    {kVideoNone, kDisplayNone},         {kVideoMda, kDisplayMono},
    {kVideoCga, kDisplayCgaColour},     {kVideoNone, kDisplayNone},
    {kVideoEga, kDisplayEgaColour},     {kVideoEga, kDisplayMono},
    {kVideoNone, kDisplayNone},         {kVideoVga, kDisplayAnalogMono},
    {kVideoVga, kDisplayAnalogColour},  {kVideoNone, kDisplayNone},
    {kVideoMcga, kDisplayEgaColour},    {kVideoMcga, kDisplayAnalogMono},
    {kVideoMcga, kDisplayAnalogColour},
};

constexpr std::uint8_t kEgaDisplays[8] = {kDisplayCgaColour, kDisplayEgaColour, kDisplayMono,
                                          kDisplayCgaColour, kDisplayEgaColour, kDisplayMono,
                                          kDisplayNone,      kDisplayNone};

VideoSlot combination(std::uint8_t code) { return code < 13 ? kCombinations[code] : VideoSlot{}; }

class Identification {
 public:
  explicit Identification(VideoHardware& hw) : hw_(hw) {}

  // The order matters: a probe can clear the flags of those after it, and each flag is read only
  // when its turn comes.
  VideoSlots run() {
    if (enabled_[0]) probeDisplayCombination();
    if (enabled_[1]) probeEga();
    if (enabled_[2]) probeCga();
    if (enabled_[3]) probeMonochrome();
    orderActiveDisplay();
    return slots_;
  }

 private:
  enum Probe { kCombination, kEga, kCga, kMono };

  // Fills the first slot while it is empty, else the second. Two slots suffice because an EGA
  // finding disables one of the two port probes.
  void recordDisplay(std::uint8_t subsystem, std::uint8_t display) {
    VideoSlot& slot = slots_[0].subsystem == kVideoNone ? slots_[0] : slots_[1];
    slot = {subsystem, display};
  }

  void probeDisplayCombination() {
    host::VideoRegisters r;
    r.ax = 0x1A00;
    hw_.interrupt10(r);
    // AL comes back as 0x1A only if the BIOS knows the call; otherwise all the other probes stay
    // enabled.
    if (r.al() != 0x1A) return;
    if (r.bh() != 0) slots_[1] = combination(r.bh());
    slots_[0] = combination(r.bl());
    enabled_[kEga] = enabled_[kCga] = enabled_[kMono] = false;
    // An MDA-class adapter may be a Hercules card, which only the monochrome probe tells.
    if (slots_[0].subsystem == kVideoMda) {
      slots_[0] = {};
      enabled_[kMono] = true;
    } else if (slots_[1].subsystem == kVideoMda) {
      slots_[1] = {};
      enabled_[kMono] = true;
    }
  }

  void probeEga() {
    host::VideoRegisters r;
    r.ax = 0x1200;
    r.bx = 0x0010;
    hw_.interrupt10(r);
    // BL still holding 0x10 means that the call went unanswered, so there is no EGA information to
    // use.
    if (r.bl() == 0x10) return;
    const std::uint8_t display = egaDisplayForSwitches(r.cl());
    recordDisplay(kVideoEga, display);
    // The EGA occupies the ports of the adapter it emulates.
    if (display == kDisplayMono)
      enabled_[kMono] = false;
    else
      enabled_[kCga] = false;
  }

  void probeCga() {
    if (probeCrtc(kColourCrtc)) recordDisplay(kVideoCga, kDisplayCgaColour);
  }

  void probeMonochrome() {
    if (!probeCrtc(kMonoCrtc)) return;
    const std::uint8_t first = hw_.readPort(kMonoStatus) & 0x80;
    bool changed = false;
    // The wait is bounded, so a card whose bit 7 never moves ends as an MDA instead of hanging the
    // program.
    for (int i = 0; i < 32768 && !changed; ++i)
      changed = (hw_.readPort(kMonoStatus) & 0x80) != first;
    if (!changed) {
      recordDisplay(kVideoMda, kDisplayMono);
      return;
    }
    switch (hw_.readPort(kMonoStatus) & 0x70) {
      case 0x10: recordDisplay(kVideoHerculesPlus, kDisplayMono); break;
      case 0x50: recordDisplay(kVideoInColor, kDisplayEgaColour); break;
      default: recordDisplay(kVideoHercules, kDisplayMono); break;
    }
  }

  // Tests for a CRT controller by writing 0x66 to a cursor register and reading it back. The old
  // value is restored, so an existing cursor stays put; an empty port reading 0xFF fails the
  // comparison.
  bool probeCrtc(std::uint16_t port) {
    hw_.writePort(port, 0x0F);  // cursor location low
    const std::uint8_t old = hw_.readPort(port + 1);
    hw_.writePort(port + 1, 0x66);
    const std::uint8_t back = hw_.readPort(port + 1);
    hw_.writePort(port + 1, old);
    return back == 0x66;
  }

  void orderActiveDisplay() {
    if (slots_[1].subsystem == kVideoNone) return;
    for (const VideoSlot& s : slots_)
      if (s.subsystem == kVideoMcga || s.subsystem == kVideoVga) return;
    host::VideoRegisters r;
    r.ax = 0x0F00;
    hw_.interrupt10(r);
    // Modes 7 and 0x0F both pass this mask, while mode 3 gives 3 and counts as colour.
    const bool monoMode = (r.al() & 7) == 7;
    const bool firstMono = slots_[0].display == kDisplayMono;
    if (monoMode != firstMono) std::swap(slots_[0], slots_[1]);
  }

  VideoHardware& hw_;
  VideoSlots slots_{};
  bool enabled_[4] = {true, true, true, true};
};

}  // namespace

std::uint8_t egaDisplayForSwitches(std::uint8_t switches) {
  // The shift drops the lowest switch, and the mask keeps the index within the eight entries.
  return kEgaDisplays[(switches >> 1) & 7];
}

std::uint16_t identifyVideo(VideoHardware& hardware, VideoSlots* slots) {
  const VideoSlots found = Identification(hardware).run();
  if (slots != nullptr) *slots = found;
  return found[0].subsystem;
}

std::uint16_t identifyVideo() {
  HostVideoHardware hardware(host::videoBios());
  return identifyVideo(hardware);
}

}  // namespace ponderoo
