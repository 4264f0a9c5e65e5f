// libFuzzer target for the run-length picture decoder: any runs, any run count, any size,
// never a piece outside the picture or a read past the runs.
// Input: [width][height][run count lo][run count hi] then the runs; width and height are
// signed bytes, so sizes without room are tried too.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "host/kit/pixel_runs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const int width = static_cast<std::int8_t>(data[0]);
  const int height = static_cast<std::int8_t>(data[1]);
  const std::size_t runCount = data[2] | static_cast<std::size_t>(data[3]) << 8;
  const std::span<const std::uint8_t> runs(data + 4, size - 4);
  const bool room = width > 0 && height > 0;
  std::vector<std::uint8_t> canvas(room ? static_cast<std::size_t>(width * height) : 0);
  std::size_t pixels = 0;
  const host::PixelRunsResult result = host::forEachPixelRun(
      runs, runCount, width, height, [&](int x, int row, int length, std::uint8_t colour) {
        if (length < 1 || x < 0 || row < 0 || row >= height || x + length > width) __builtin_trap();
        for (int i = 0; i < length; ++i) canvas.at(std::size_t(row) * width + x + i) = colour;
        pixels += static_cast<std::size_t>(length);
      });
  if (pixels > canvas.size()) __builtin_trap();
  if (result == host::PixelRunsResult::kPastBuffer && runCount <= runs.size() / 2) __builtin_trap();
  return 0;
}
