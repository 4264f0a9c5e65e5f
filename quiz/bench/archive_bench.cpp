// Unpacking the 30 pictures ponderoo loads behind its "Decompressing graphics, please wait."
// panel, each through its own open, directory scan and close, from the GRAPHICS.PDR the
// build made. Goal: under 50 ms for all 30.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "host/dos/dos.h"
#include "quiz/graphics_archive.h"

namespace {

const char* const kScreenPictures[] = {
    "VGA_BK1.PIC",  "VGA_BK2.PIC",  "VGA_BK3.PIC",  "VGA_BAR.PIC",  "VGA_MAN1.PIC", "VGA_MAN2.PIC",
    "VGA_MAN3.PIC", "VGA_MAN4.PIC", "VGA_MAN5.PIC", "VGA_MAN6.PIC", "VGA_MAN7.PIC", "VGA_MAN8.PIC",
    "VGA_HVLG.PIC", "VGA_F1U.PIC",  "VGA_F2ON.PIC", "VGA_F2OF.PIC", "VGA_F4U.PIC",  "VGA_F5U.PIC",
    "VGA_F9U.PIC",  "VGA_ESCU.PIC", "VGA_F1D.PIC",  "VGA_F2D.PIC",  "VGA_F4D.PIC",  "VGA_F5D.PIC",
    "VGA_F9D.PIC",  "VGA_ESCD.PIC", "VGA_ECUP.PIC", "VGA_ECDN.PIC", "VGA_CAUP.PIC", "VGA_CADN.PIC"};

void BM_LoadScreenPictures(benchmark::State& state) {
  const std::filesystem::path archive = PONDEROO_ARCHIVE;
  const std::string dir = std::filesystem::canonical(archive.parent_path()).string();
  host::DriveMap drives;
  if (!drives.set('C', dir)) {
    state.SkipWithError("no directory for the archive");
    return;
  }
  host::Dos dos(drives, dir);
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const char* name : kScreenPictures) {
      const ponderoo::ArchiveLoad got = ponderoo::LoadHLIBFile(dos, "GRAPHICS.PDR", name);
      if (!got.loaded()) {
        state.SkipWithError(name);
        return;
      }
      bytes += got.bytes.size();
      benchmark::DoNotOptimize(got.bytes.data());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_LoadScreenPictures)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
