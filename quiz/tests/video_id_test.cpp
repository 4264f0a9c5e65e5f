// Video identification against made-up machines: BIOS answers and adapters at the ports.
#include <gtest/gtest.h>

#include <set>

#include "host/core/host.h"
#include "host/text/video_bios.h"
#include "quiz/tests/fixture.h"
#include "quiz/video_id.h"

namespace ponderoo::tests {
namespace {

// A machine: the display combination call (supported or not, BL, BH), the EGA information
// call (supported or not, CL), the CRT controllers that answer, whether 3BAh's bit 7 moves
// (a Hercules card) and its bits 4-6, and the current video mode.
struct Machine {
  bool combination = false;
  std::uint8_t active = 0, inactive = 0;
  bool ega = false;
  std::uint8_t switches = 0;
  std::set<std::uint16_t> crtcs;
  bool retraceMoves = false;
  std::uint8_t herculesId = 0;
  std::uint8_t mode = 3;
};

class FakeHardware final : public VideoHardware {
 public:
  explicit FakeHardware(Machine m) : m_(std::move(m)) {}
  void interrupt10(host::VideoRegisters& r) override {
    if (r.ah() == 0x1A && m_.combination) {
      r.ax = 0x001A;
      r.bx = static_cast<std::uint16_t>(m_.inactive << 8 | m_.active);
    } else if (r.ah() == 0x12 && r.bl() == 0x10 && m_.ega) {
      r.bx = 0x0003;
      r.cx = m_.switches;
    } else if (r.ah() == 0x0F) {
      r.ax = static_cast<std::uint16_t>(0x5000 | m_.mode);
    }
  }
  std::uint8_t readPort(std::uint16_t port) override {
    if (port == 0x3BA) {
      toggle_ = !toggle_;
      return static_cast<std::uint8_t>((m_.retraceMoves && toggle_ ? 0x80 : 0) | m_.herculesId);
    }
    if (m_.crtcs.count(static_cast<std::uint16_t>(port - 1)) != 0) return registers_[port];
    return 0xFF;
  }
  void writePort(std::uint16_t port, std::uint8_t value) override { registers_[port] = value; }

 private:
  Machine m_;
  bool toggle_ = false;
  std::uint8_t registers_[0x400] = {};
};

struct IdCase {
  const char* name;
  Machine machine;
  VideoSlot first, second;
};
void PrintTo(const IdCase& c, std::ostream* os) { *os << c.name; }

class IdentifyVideo : public ::testing::TestWithParam<IdCase> {};

TEST_P(IdentifyVideo, FindsTheActiveSubsystemFirst) {
  FakeHardware hw(GetParam().machine);
  VideoSlots slots;
  const std::uint16_t code = identifyVideo(hw, &slots);
  EXPECT_EQ(slots[0], GetParam().first);
  EXPECT_EQ(slots[1], GetParam().second);
  EXPECT_EQ(code, GetParam().first.subsystem);
}

Machine combination(std::uint8_t active, std::uint8_t inactive = 0) {
  Machine m;
  m.combination = true;
  m.active = active;
  m.inactive = inactive;
  m.crtcs = {0x3D4, 0x3B4};  // the probes must not be asked
  return m;
}
Machine ega(std::uint8_t switches, std::set<std::uint16_t> crtcs, std::uint8_t mode) {
  Machine m;
  m.ega = true;
  m.switches = switches;
  m.crtcs = std::move(crtcs);
  m.mode = mode;
  return m;
}

INSTANTIATE_TEST_SUITE_P(
    Machines, IdentifyVideo,
    ::testing::Values(
        IdCase{"VgaColour", combination(8), {kVideoVga, kDisplayAnalogColour}, {}},
        IdCase{"VgaMonochrome", combination(7), {kVideoVga, kDisplayAnalogMono}, {}},
        IdCase{"Mcga", combination(12), {kVideoMcga, kDisplayAnalogColour}, {}},
        IdCase{"VgaBesideCga",
               combination(8, 2),
               {kVideoVga, kDisplayAnalogColour},
               {kVideoCga, kDisplayCgaColour}},
        // Code 13 is beyond the table: an empty slot, and no probe runs after the call.
        IdCase{"CodeBeyondTable", combination(13), {}, {}},
        // An MDA slot is emptied and the monochrome probe finds it again (still MDA: its
        // status bit never moves).
        IdCase{"MdaFoundAgain", combination(1), {kVideoMda, kDisplayMono}, {}},
        // Switches 9 >> 1 = 4: EGA colour; the CGA probe is off, the mono card is found; in
        // colour mode 3 the EGA stays first.
        IdCase{"EgaColourAndMono",
               ega(9, {0x3D4, 0x3B4}, 3),
               {kVideoEga, kDisplayEgaColour},
               {kVideoMda, kDisplayMono}},
        // The same machine in monochrome mode 7: the mono card comes first.
        IdCase{"EgaColourMonoMode",
               ega(9, {0x3D4, 0x3B4}, 7),
               {kVideoMda, kDisplayMono},
               {kVideoEga, kDisplayEgaColour}},
        // Switches 4 >> 1 = 2: EGA mono; the mono probe is off and the CGA is found; in
        // colour mode the CGA (not mono) goes first.
        IdCase{"EgaMonoAndCga",
               ega(4, {0x3D4, 0x3B4}, 3),
               {kVideoCga, kDisplayCgaColour},
               {kVideoEga, kDisplayMono}},
        IdCase{"Nothing", Machine{}, {}, {}}),
    CaseName{});

TEST(IdentifyVideoTest, HerculesCardsByTheirStatusBits) {
  struct Row {
    std::uint8_t id;
    VideoSlot want;
  };
  for (const Row& row :
       {Row{0x10, {kVideoHerculesPlus, kDisplayMono}},
        Row{0x50, {kVideoInColor, kDisplayEgaColour}}, Row{0x00, {kVideoHercules, kDisplayMono}}}) {
    Machine m;
    m.crtcs = {0x3B4};
    m.retraceMoves = true;
    m.herculesId = row.id;
    FakeHardware hw(m);
    VideoSlots slots;
    EXPECT_EQ(identifyVideo(hw, &slots), row.want.subsystem);
    EXPECT_EQ(slots[0], row.want) << "id " << int(row.id);
  }
}

TEST(IdentifyVideoTest, EgaSwitchIndexStaysInsideTheTable) {
  // Table 2, 3, 1, 2, 3, 1, 0, 0 by switches >> 1: 0x09 >> 1 = 4 -> 3; 0xFF >> 1 = 127,
  // kept to 7 -> 0; 0x1A >> 1 = 13, kept to 5 -> 1.
  EXPECT_EQ(egaDisplayForSwitches(0x09), kDisplayEgaColour);
  EXPECT_EQ(egaDisplayForSwitches(0xFF), kDisplayNone);
  EXPECT_EQ(egaDisplayForSwitches(0x1A), kDisplayMono);
}

TEST(IdentifyVideoTest, TheHeadlessHostIsAVga) {
  host::Host h(host::HostOptions::forTests());
  EXPECT_EQ(identifyVideo(), kVideoVga);
}

}  // namespace
}  // namespace ponderoo::tests
