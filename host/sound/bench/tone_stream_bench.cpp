// The audio callback's cost: rendering one 512-sample buffer (11.6 ms of sound) must stay far
// below the buffer's own time. Goal: under 20 us a buffer, also with a change every 88 samples
// (2 ms tones, the densest the programs make).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "host/sound/tone_stream.h"

namespace {

constexpr std::size_t kBuffer = 512;

void BM_RenderSteadyTone(benchmark::State& state) {
  host::ToneStream stream(host::ToneStreamConfig{});
  stream.setTone(440, 0);
  std::vector<std::int16_t> out(kBuffer);
  for (auto _ : state) {
    stream.render(out.data(), out.size());
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_RenderSteadyTone)->Unit(benchmark::kMicrosecond);

void BM_RenderTwoMillisecondTones(benchmark::State& state) {
  host::ToneStream stream(host::ToneStreamConfig{});
  std::vector<std::int16_t> out(kBuffer);
  std::uint64_t micros = 0;
  std::uint32_t hz = 3000;
  for (auto _ : state) {
    // About six changes fall into each buffer; made as the program would, ahead of the audio.
    for (int i = 0; i < 6; ++i, micros += 2000)
      stream.setTone(hz = hz == 3000 ? 8000 : 3000, micros);
    stream.render(out.data(), out.size());
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_RenderTwoMillisecondTones)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
