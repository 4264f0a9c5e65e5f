#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "host/input/mouse.h"
#include "host/screen/presenter.h"
#include "host/time/clock.h"
#include "host/vga/vga.h"

namespace {

void fillRandom(host::VgaDevice& vga) {
  std::mt19937 rng(1);
  for (int p = 0; p < host::VgaDevice::kPlanes; ++p) {
    std::uint8_t* plane = vga.planeForWriting(0, p);
    for (std::size_t i = 0; i < host::VgaDevice::kPlaneBytes; ++i)
      plane[i] = static_cast<std::uint8_t>(rng());
  }
}

// One changed 640x480 frame per iteration, with the pointer shown, as the pump presents it.
void BM_RenderFrame(benchmark::State& state) {
  host::VgaDevice vga;
  vga.setMode(host::VgaDevice::kMode640x480x16);
  fillRandom(vga);
  host::MouseDriver mouse;
  mouse.reset();
  mouse.show();
  mouse.setPosition(320, 240);
  host::Frame frame;
  std::uint32_t i = 0;
  for (auto _ : state) {
    vga.planeForWriting(0, static_cast<int>(i & 3))[i % (80 * 480)] ^= 0x5A;
    ++i;
    host::renderFrame(vga, &mouse, frame);
    benchmark::DoNotOptimize(frame.argb.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMicrosecond);

// A changed text mode 3 frame: 80x25 cells of 9 dots (720x400) with the cursor shown and
// blinking characters, the clock moving a frame each time.
void BM_RenderTextMode3Frame(benchmark::State& state) {
  host::VirtualClock clock;
  host::VgaDevice vga;
  vga.setClock(&clock);
  vga.setMode(host::VgaDevice::kModeText80);
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c)
      vga.setTextCell(r, c, static_cast<std::uint16_t>(((r * 80 + c) & 0xFF) | 0x9E00));
  host::Frame frame;
  std::uint16_t ch = 0;
  for (auto _ : state) {
    vga.setTextCell(0, 0, static_cast<std::uint16_t>(0x1E00 | (ch++ & 0xFF)));
    clock.advanceMicros(14268);
    host::renderFrame(vga, nullptr, frame);
    benchmark::DoNotOptimize(frame.argb.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 720 * 400);
}
BENCHMARK(BM_RenderTextMode3Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
