// The file copy against the system's cp on a 1 GiB file: both report MB/s, and the end of
// the run prints their ratios (to a new name the copy is meant to reach at least 0.9 of cp's
// rate).
//
// To a new name neither the copy nor cp flushes to the disk. Replacing an existing file the
// copy flushes before its rename, so that row is set against cp followed by a flush.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "file-utils/copy.h"
#include "host/dos/dos.h"

using namespace fileutils;

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kFileBytes = 1ull << 30;

struct Place {
  fs::path dir;
  std::unique_ptr<host::Dos> dos;
};

bool gMade = false;

Place& place() {
  static Place p = [] {
    gMade = true;
    Place made;
    std::random_device random;
    made.dir = fs::temp_directory_path() / ("copy-bench-" + std::to_string(random()));
    fs::create_directories(made.dir);
    made.dir = fs::canonical(made.dir);
    std::ofstream out(made.dir / "SOURCE.BIN", std::ios::binary);
    std::vector<char> block(1 << 20);
    std::mt19937_64 gen(42);
    for (auto& c : block) c = static_cast<char>(gen());
    for (std::uint64_t written = 0; written < kFileBytes; written += block.size()) {
      block[0] = static_cast<char>(written >> 20);  // no two blocks alike
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    out.close();
    host::DriveMap drives;
    drives.set('C', made.dir.string());
    made.dos = std::make_unique<host::Dos>(drives, made.dir.string());
    return made;
  }();
  return p;
}

double gCopyRate = 0, gCopyReplaceRate = 0, gCpRate = 0, gCpFlushedRate = 0;

double megabytesPerSecond(double seconds) {
  return static_cast<double>(kFileBytes) / 1e6 / seconds;
}

void BM_CopyFileData(benchmark::State& state) {
  const bool replacing = state.range(0) != 0;
  Place& p = place();
  CopyRun run;
  run.program = CopyProgram::Trax1;
  if (allocateCopyBuffer(run) != 0) {
    state.SkipWithError("no copy buffer");
    return;
  }
  double best = 0;
  fs::remove(p.dir / "TARGET.BIN");
  if (replacing && copyFileData(run, "C:\\SOURCE.BIN", "C:\\TARGET.BIN") != kCopyDone) {
    state.SkipWithError("the first copy failed");
    return;
  }
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (copyFileData(run, "C:\\SOURCE.BIN", "C:\\TARGET.BIN") != kCopyDone) {
      state.SkipWithError("the copy failed");
      break;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::max(best, megabytesPerSecond(took.count()));
    if (!replacing) {
      state.PauseTiming();
      fs::remove(p.dir / "TARGET.BIN");
      state.ResumeTiming();
    }
  }
  if (replacing) fs::remove(p.dir / "TARGET.BIN");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileBytes));
  state.counters["MB/s best"] = best;
  (replacing ? gCopyReplaceRate : gCopyRate) = best;
}

// cp to a new name; and cp over an existing file, then that file flushed to the disk as
// copyFileData does when it replaces a file.
bool flushFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool flushed = ::fsync(fd) == 0;
  ::close(fd);
  return flushed;
}

void BM_SystemCp(benchmark::State& state) {
  const bool flush = state.range(0) != 0;
  Place& p = place();
  const std::string source = (p.dir / "SOURCE.BIN").string();
  const std::string target = (p.dir / "TARGET.BIN").string();
  double best = 0;
  // With the flush cp replaces a file, as the copy's flushed row does: freeing the old
  // file's blocks is timed on both sides.
  fs::remove(target);
  if (flush) fs::copy_file(source, target);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
      const char* argv[] = {"cp", source.c_str(), target.c_str(), nullptr};
      ::execvp("cp", const_cast<char* const*>(argv));
      ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
      state.SkipWithError("cp failed");
      break;
    }
    if (flush && !flushFile(target)) {
      state.SkipWithError("the flush failed");
      break;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::max(best, megabytesPerSecond(took.count()));
    if (!flush) {
      state.PauseTiming();
      fs::remove(target);
      state.ResumeTiming();
    }
  }
  fs::remove(target);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileBytes));
  state.counters["MB/s best"] = best;
  (flush ? gCpFlushedRate : gCpRate) = best;
}

BENCHMARK(BM_SystemCp)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("flushed")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_CopyFileData)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("replacing")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (gCopyRate > 0 && gCpRate > 0)
    std::printf("copyFileData to a new name %.0f MB/s, cp %.0f MB/s, ratio %.2f (goal >= 0.90)\n",
                gCopyRate, gCpRate, gCopyRate / gCpRate);
  if (gCopyReplaceRate > 0 && gCpFlushedRate > 0)
    std::printf(
        "copyFileData replacing (flushed) %.0f MB/s, cp with the flush %.0f MB/s, "
        "ratio %.2f\n",
        gCopyReplaceRate, gCpFlushedRate, gCopyReplaceRate / gCpFlushedRate);
  if (gMade) {
    Place& p = place();
    p.dos.reset();
    std::error_code ignored;
    fs::remove_all(p.dir, ignored);
  }
  return 0;
}
