/*
 * Runs a Host without window or audio device and checks how its parts meet in the pump: timer
 * hooks, mouse callbacks, script steps, sound changes and presents. Time is the virtual clock,
 * which moves on when the program waits or polls repeatedly, so the tests can compare exact ticks
 * and microseconds. Input comes from a parsed script or straight through the mouse's host calls.
 */
#include "host/core/host.h"

#include <gtest/gtest.h>
#include <png.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "host/core/script.h"
#include "host/testing/temporary_directory.h"

namespace host {
namespace {

std::uint64_t ticks(Host& h) { return h.clock().ticksSinceOrigin(); }

TEST(Pump, TimerHookRunsOncePerTickAndChains) {
  Host h(HostOptions::forTests());
  int first = 0, second = 0;
  h.setTimerHook([&] { ++first; });
  // Setting a hook hands back the one before it, and null leaves none installed. The new hook
  // holds its own copy of `saved`, so `first` can count only through the chain; 5 for both shows
  // one run of each per tick.
  Host::TimerHook saved = h.setTimerHook(nullptr);
  h.setTimerHook([&, saved] {
    saved();  // the previous handler first, as a chained vector would
    ++second;
  });
  h.waitTicks(5);
  EXPECT_EQ(second, 5);
  EXPECT_EQ(first, 5);
}

TEST(Pump, HooksWaitWhileInterruptsAreOffAndRunWhenEnabled) {
  Host h(HostOptions::forTests());
  int runs = 0;
  h.setTimerHook([&] { ++runs; });
  h.disableInterrupts();
  h.waitTicks(3);
  EXPECT_EQ(runs, 0);
  h.enableInterrupts();
  // The three ticks that passed with interrupts off are all made up, not merged into one run, and
  // that happens inside enableInterrupts() without a further wait.
  EXPECT_EQ(runs, 3);
}

TEST(Pump, HookIsNotReenteredByPollsInsideIt) {
  Host h(HostOptions::forTests());
  int depth = 0, maxDepth = 0, runs = 0;
  h.setTimerHook([&] {
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    ++runs;
    // A poll from inside the hook neither pumps nor waits.
    const std::uint64_t before = h.clock().nowMicros();
    h.keyWaiting();
    h.mouseStatus();
    h.biosTicks();
    EXPECT_EQ(h.clock().nowMicros(), before);
    --depth;
  });
  h.waitTicks(4);
  EXPECT_EQ(runs, 4);
  EXPECT_EQ(maxDepth, 1);
}

TEST(Pump, MouseCallbackRunsFromThePump) {
  Host h(HostOptions::forTests());
  std::vector<MouseCallbackArgs> seen;
  h.mouse().reset();
  // The mask names only the press and release of the left button, so the move makes no call of its
  // own. It shows up as the position in the first call.
  h.mouse().setEventHandler(kMouseLeftPressed | kMouseLeftReleased,
                            [&](const MouseCallbackArgs& a) { seen.push_back(a); });
  h.mouse().hostMoveTo(10, 20);
  h.mouse().hostButton(kMouseLeft, true);
  h.mouse().hostButton(kMouseLeft, false);
  EXPECT_TRUE(seen.empty());  // nothing runs until the program polls or waits
  h.pump();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].condition, kMouseLeftPressed);
  EXPECT_EQ(seen[0].buttons, kMouseLeft);
  EXPECT_EQ(seen[0].x, 10);
  EXPECT_EQ(seen[1].condition, kMouseLeftReleased);
}

TEST(Polls, RepeatedEmptyPollsWaitForTheNextTick) {
  Host h(HostOptions::forTests());
  const std::uint64_t start = ticks(h);
  EXPECT_FALSE(h.keyWaiting());
  EXPECT_EQ(ticks(h), start);  // a single look does not wait
  EXPECT_FALSE(h.keyWaiting());
  EXPECT_EQ(ticks(h), start + 1);

  // A loop reading the tick count ends instead of spinning on a virtual clock.
  const std::uint32_t target = h.biosTicks() + 10;
  // Two reads in a row let one tick pass, so ten ticks take about 20 reads; 25 leaves some room.
  int reads = 0;
  while (h.biosTicks() < target) ++reads;
  EXPECT_LE(reads, 25);
}

TEST(Polls, ReadKeyWaitsForScriptedKeys) {
  Host h(HostOptions::forTests());
  std::string error;
  ASSERT_TRUE(h.script().parse("wait 10\ntype Hi\nkey Enter\n", &error)) << error;
  // The high byte is the BIOS scan code and the low byte the ASCII code: 23h and 48h for 'H', then
  // 17h and 69h for 'i', 1Ch and 0Dh for Enter.
  EXPECT_EQ(h.readKey(), 0x2348);  // 'H' with Shift
  EXPECT_GE(ticks(h), 10u);
  EXPECT_EQ(h.readKey(), 0x1769);
  EXPECT_EQ(h.readKey(), 0x1C0D);
}

TEST(Polls, ScriptUsedUpEndsTheRun) {
  HostOptions o = HostOptions::forTests();
  o.scriptGraceTicks = 20;
  Host h(o);
  std::string error;
  ASSERT_TRUE(h.script().parse("key a\n", &error)) << error;
  EXPECT_EQ(h.readKey(), 0x1E61);
  // Two empty polls wait one tick, so the 20 ticks of grace take about 40 polls; a run that
  // goes on far past that fails here instead of waiting for the test's time-out.
  constexpr int kPollLimit = 1000;
  try {
    // The end of the run arrives as a ProgramExit thrown out of a poll, so leaving this loop
    // normally means that it did not come.
    for (int i = 0; i < kPollLimit; ++i) h.keyWaiting();
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code, kScriptExhaustedExit);
    EXPECT_GE(ticks(h), 20u);
    return;
  }
  FAIL() << "the run went on after the script was used up (" << ticks(h) << " ticks)";
}

TEST(Polls, MouseStatusFollowsTheScript) {
  Host h(HostOptions::forTests());
  h.mouse().reset();
  std::string error;
  ASSERT_TRUE(h.script().parse("move 100 50\ndown left\n", &error)) << error;
  MouseStatus st{};
  // The script moves at tick 0 and presses at tick 1, so the first looks may find no button. The
  // limit keeps a lost press from looping forever.
  for (int i = 0; i < 10 && st.buttons == 0; ++i) st = h.mouseStatus();
  EXPECT_EQ(st.buttons, kMouseLeft);
  EXPECT_EQ(st.x, 100);
  EXPECT_EQ(st.y, 50);
}

TEST(Close, WindowCloseRunsTheHookOrEndsTheProgram) {
  {
    Host h(HostOptions::forTests());
    int closes = 0;
    h.setCloseHook([&] { ++closes; });
    std::string error;
    ASSERT_TRUE(h.script().parse("close\n", &error));
    h.pump();
    EXPECT_EQ(closes, 1);
  }
  {
    Host h(HostOptions::forTests());
    std::string error;
    ASSERT_TRUE(h.script().parse("close\n", &error));
    try {
      h.pump();
      FAIL() << "closing the window without a hook ends the program";
    } catch (const ProgramExit& e) {
      EXPECT_EQ(e.code, 0);
    }
  }
}

TEST(Sound, TonesAreRecordedOnTheClock) {
  Host h(HostOptions::forTests());
  h.toneForTicks(440, 3);
  h.toneForMillis(1000, 100);
  ASSERT_NE(h.soundRecorder(), nullptr);
  const auto& c = h.soundRecorder()->changes;
  // Each tone makes two changes, on and off: 440 Hz at 0, off after 3 ticks, 1000 Hz, and off 100
  // ms later.
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[0].hz, 440u);
  EXPECT_EQ(c[1].hz, 0u);
  EXPECT_EQ(c[1].atMicros, microsAtTick(3));
  EXPECT_EQ(c[2].hz, 1000u);
  EXPECT_EQ(c[3].atMicros - c[2].atMicros, 100000u);
}

TEST(Sound, QueuedTonesReturnAtOnceAndPlayOutWithTheirLengths) {
  Host h(HostOptions::forTests());
  // Queueing takes no time on the clock; only waitForQueuedTones() below moves it. Each tone must
  // start where the one before ends, so tone k begins at k * 5493 us, for example tone 2 at 10986.
  for (std::uint32_t k = 0; k < 34; ++k) h.queueTone(238 + 3 * k, microsForTicks(0.1));
  EXPECT_EQ(h.clock().nowMicros(), 0u);
  EXPECT_EQ(h.speaker().queuedTones(0), 34u);
  h.waitForQueuedTones();
  // 34 tones of 0.1 tick, 5493 us each: 186762 us.
  EXPECT_EQ(h.clock().nowMicros(), 186762u);
  const std::vector<RecordingSink::Tone> tones = h.soundRecorder()->tones();
  ASSERT_EQ(tones.size(), 34u);
  for (std::uint32_t k = 0; k < 34; ++k)
    EXPECT_EQ(tones[k], (RecordingSink::Tone{238 + 3 * k, k * 5493, 5493})) << "tone " << k;
  EXPECT_FALSE(h.speaker().isOn());
}

// Stamps each change with the clock's time when it reached the sink.
class ArrivalSink final : public SoundSink {
 public:
  explicit ArrivalSink(const Clock& clock) : clock_(clock) {}
  void setTone(std::uint32_t, std::uint64_t atMicros) override {
    // The difference is unsigned, so a change handed over too early wraps to a huge number and
    // fails the test just as a late one does.
    lateness.push_back(clock_.nowMicros() - atMicros);
  }
  std::vector<std::uint64_t> lateness;

 private:
  const Clock& clock_;
};

TEST(Sound, TheWaitsWakeForEachQueuedChangeSoTheAudioGetsItInTime) {
  Host h(HostOptions::forTests());
  auto sink = std::make_unique<ArrivalSink>(h.clock());
  // Taken before the move below, which leaves `sink` null. The speaker owns the object from then
  // on, so this pointer is good only while the speaker keeps it.
  ArrivalSink* arrivals = sink.get();
  h.speaker().setSink(std::move(sink));
  // The four notes last 28 ms, well inside the two ticks of about 55 ms each, so a wait that woke
  // only on ticks would deliver their changes late. The 0 Hz note is a rest and gives an off
  // change.
  for (std::uint32_t hz : {440u, 0u, 660u, 880u}) h.queueTone(hz, 7000);
  h.waitTicks(2);  // a tick wait
  for (std::uint32_t hz : {440u, 550u}) h.queueTone(hz, 3000);
  for (int i = 0; i < 4; ++i) (void)h.keyWaiting();  // a polling loop; no key comes
  // Five changes from the first four notes (440, off, 660, 880, off), three from the last two.
  EXPECT_EQ(arrivals->lateness, std::vector<std::uint64_t>(8, 0));
}

TEST(Present, OnlyWhenThePictureChanged) {
  Host h(HostOptions::forTests());
  ASSERT_TRUE(h.openScreen());
  ASSERT_TRUE(h.vga().setMode(0x12));
  h.waitTicks(2);
  HeadlessScreen* screen = h.headlessScreen();
  ASSERT_NE(screen, nullptr);
  // Later counts are compared with this one, as the number of presents during start-up is not
  // fixed here.
  const int presents = screen->presentCount();
  EXPECT_GE(presents, 1);
  h.waitTicks(10);
  EXPECT_EQ(screen->presentCount(), presents);
  h.vga().setPixel(0, 5, 5, 12);
  h.waitTicks(2);
  EXPECT_EQ(screen->presentCount(), presents + 1);
  EXPECT_EQ(screen->lastFrame().at(5, 5), h.vga().resolvedPalette()[12]);
}

// Returns one word per pixel, row by row from the top, or an empty vector when the file cannot be
// read. If the header cannot be read, `w` and `hgt` keep the caller's values, so the caller starts
// them at 0.
std::vector<std::uint32_t> readPngRgb(const std::string& path, int& w, int& hgt) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  std::vector<std::uint32_t> out;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return out;
  img.format = PNG_FORMAT_BGRA;  // little-endian words read back as 0xAARRGGBB
  w = static_cast<int>(img.width);
  hgt = static_cast<int>(img.height);
  out.resize(static_cast<std::size_t>(w) * hgt);
  if (!png_image_finish_read(&img, nullptr, out.data(), 0, nullptr)) out.clear();
  return out;
}

TEST(Present, DumpedPngMatchesThePage) {
  const host::test_support::TemporaryDirectory temp("pchost-host-test");
  const std::filesystem::path dir = temp.path();
  HostOptions o = HostOptions::forTests();
  o.frameDir = dir.string();
  Host h(o);
  ASSERT_TRUE(h.vga().setMode(0x12));
  // The pattern uses all 16 colours, and its steps of 7 and 5 pixels do not line up with the 8
  // pixels of a VGA byte, so shifted or swapped data would show. Pixel (20, 12) gets 2 + 2 = 4.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      h.vga().setPixel(0, x, y, static_cast<std::uint8_t>((x / 7 + y / 5) & 15));
  h.vga().setDac(3, Rgb6{63, 0, 21});  // a DAC change shows without touching memory
  std::string error;
  // The name is relative to frameDir, and the step is due at tick 0, so the first pump writes the
  // file.
  ASSERT_TRUE(h.script().parse("dump frame.png\n", &error));
  h.pump();
  int w = 0, hgt = 0;
  const auto pixels = readPngRgb((dir / "frame.png").string(), w, hgt);
  ASSERT_EQ(w, 640);
  ASSERT_EQ(hgt, 480);
  const auto palette = h.vga().resolvedPalette();
  // Counted and checked once, as a check per pixel could print 307200 failures. The alpha byte is
  // forced on, so only the colours are compared.
  int mismatches = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if ((pixels[static_cast<std::size_t>(y) * 640 + x] | 0xFF000000u) !=
          palette[h.vga().pixel(0, x, y)])
        ++mismatches;
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace host
