// The full rescan of a drive against `find -type d` over the same tree, in the same run, so
// the ratio does not depend on the machine: a rescan, cache file written, should cost at
// most half a find (the walk reads directories on a few threads).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "file-utils/cache.h"
#include "file-utils/screen.h"
#include "host/dos/dos.h"
#include "host/text/console.h"
#include "host/time/clock.h"

using namespace fileutils;

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kTop = 50, kMiddle = 9, kLeaves = 110;  // 50 + 450 + 49,500 = 50,000

// The drive's tree, made once for the whole run and removed at its end.
class Tree {
 public:
  Tree() {
    std::random_device random;
    root_ = fs::temp_directory_path() / ("cache-bench-" + std::to_string(random()));
    for (int t = 0; t < kTop; ++t) {
      const fs::path top = root_ / ("Projects " + std::to_string(t));
      for (int m = 0; m < kMiddle; ++m) {
        const fs::path middle = top / ("SRC" + std::to_string(m));
        for (int l = 0; l < kLeaves; ++l)
          fs::create_directories(middle / ("leaf-" + std::to_string(l) + ".d"));
      }
    }
    root_ = fs::canonical(root_);
  }
  ~Tree() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

Tree& tree() {
  static Tree t;
  return t;
}

double seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// `find ROOT -type d`, started without a shell, its output thrown away.
double timeFind(const std::string& root) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::string program = "find", type = "-type", d = "d";
  std::string rootArg = root;
  char* argv[] = {program.data(), rootArg.data(), type.data(), d.data(), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, "find", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  const auto end = std::chrono::steady_clock::now();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds(end - start) : -1;
}

void BM_RescanAgainstFind(benchmark::State& state) {
  const std::string root = tree().root().string();
  host::DriveMap drives;
  drives.set('C', root);
  host::Dos dos(drives, root);
  host::TextConsole console(std::make_unique<host::FakeRenderer>(),
                            std::make_unique<host::ByteKeySource>(""),
                            std::make_unique<host::VirtualClock>());
  resetVideoState();
  videoInit();
  resetDirectoryCache();
  directoryCache().startDrive = 'C';

  double rescanTotal = 0, findTotal = 0;
  for (auto _ : state) {
    directoryCache().resetRescans();
    const auto start = std::chrono::steady_clock::now();
    if (rebuildDirectoryCache("C:") != 0) {
      state.SkipWithError("the rescan failed");
      return;
    }
    const double rescan = seconds(std::chrono::steady_clock::now() - start);
    const double find = timeFind(root);
    if (find < 0) {
      state.SkipWithError("find did not run");
      break;
    }
    state.SetIterationTime(rescan);
    rescanTotal += rescan;
    findTotal += find;
  }
  resetDirectoryCache();
  const double n = static_cast<double>(state.iterations());
  if (n > 0 && findTotal > 0) {
    state.counters["directories"] = kTop + kTop * kMiddle + kTop * kMiddle * kLeaves;
    state.counters["rescan_ms"] = rescanTotal / n * 1000;
    state.counters["find_ms"] = findTotal / n * 1000;
    state.counters["ratio"] = rescanTotal / findTotal;
  }
}
BENCHMARK(BM_RescanAgainstFind)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
