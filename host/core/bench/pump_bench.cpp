// An idle program polls the keyboard in a loop; the pump must sleep between ticks instead of
// spinning. Compare the CPU column with the wall time: the goal is under 1% of a core.
#include <benchmark/benchmark.h>

#include "host/core/host.h"

namespace {

void BM_IdlePumpSecond(benchmark::State& state) {
  host::HostOptions options = host::HostOptions::forTests();
  options.virtualClock = false;  // a real second, sleeping between ticks
  host::Host h(options);
  for (auto _ : state) {
    const std::uint64_t end = h.clock().nowMicros() + 1'000'000;
    while (h.clock().nowMicros() < end) benchmark::DoNotOptimize(h.keyWaiting());
  }
}
BENCHMARK(BM_IdlePumpSecond)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IdlePumpSecondWithHooks(benchmark::State& state) {
  host::HostOptions options = host::HostOptions::forTests();
  options.virtualClock = false;
  host::Host h(options);
  int ticks = 0;
  h.setTimerHook([&] { ++ticks; });
  h.mouse().setEventHandler(0x7E, [](const host::MouseCallbackArgs&) {});
  for (auto _ : state) {
    const std::uint64_t end = h.clock().nowMicros() + 1'000'000;
    while (h.clock().nowMicros() < end) benchmark::DoNotOptimize(h.mouseStatus());
  }
  state.counters["ticks"] = ticks;
}
BENCHMARK(BM_IdlePumpSecondWithHooks)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
