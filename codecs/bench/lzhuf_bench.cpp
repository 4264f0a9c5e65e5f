// Decoding 1 MiB of typical picture data (goal: at least 50 MB/s of output) and encoding the
// same 1 MiB (goal: under a second), through both longest matches. Picture data are planar
// 16-colour screens as the games store them (see tests/sample_data.h).
#include <benchmark/benchmark.h>

#include <vector>

#include "codecs/lzhuf_decode.h"
#include "codecs/lzhuf_encode.h"
#include "codecs/tests/sample_data.h"

namespace {

using codecs::LongestMatch;

constexpr std::size_t kBytes = 1 << 20;

const std::vector<std::uint8_t>& pictures() {
  static const std::vector<std::uint8_t> data = codecs::sample::picture(kBytes);
  return data;
}

LongestMatch longestMatch(const benchmark::State& state) {
  return state.range(0) == 30 ? LongestMatch::F30 : LongestMatch::F60;
}

void BM_DecodeWhole(benchmark::State& state) {
  const LongestMatch f = longestMatch(state);
  const std::vector<std::uint8_t> stream = codecs::lzhEncode(pictures(), f);
  std::vector<std::uint8_t> out(kBytes);
  for (auto _ : state) {
    benchmark::DoNotOptimize(codecs::lzhExpand(stream, out, f));
    benchmark::ClobberMemory();
  }
  if (out != pictures()) state.SkipWithError("decoded bytes differ");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
  state.counters["ratio"] = static_cast<double>(stream.size()) / kBytes;
}

// The pull decoder in crossmere's request size of a tile.
void BM_DecodePull512(benchmark::State& state) {
  const LongestMatch f = longestMatch(state);
  const std::vector<std::uint8_t> file = codecs::lzhEncodeSized(pictures(), f);
  std::vector<std::uint8_t> out(kBytes);
  for (auto _ : state) {
    codecs::MemorySource source(file);
    codecs::LzhReader reader(f);
    if (codecs::lzhOpen(reader, source) != 0) state.SkipWithError("open failed");
    for (std::size_t at = 0; at < kBytes; at += 512)
      if (codecs::lzhRead(reader, std::span(out).subspan(at, 512)) != 0)
        state.SkipWithError("read failed");
    benchmark::ClobberMemory();
  }
  if (out != pictures()) state.SkipWithError("decoded bytes differ");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}

void BM_Encode(benchmark::State& state) {
  const LongestMatch f = longestMatch(state);
  for (auto _ : state) benchmark::DoNotOptimize(codecs::lzhEncode(pictures(), f));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}

BENCHMARK(BM_DecodeWhole)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePull512)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encode)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
