// The directory search over a large cache file: 100,000 records, letters that match one
// directory. Goal: under 50 ms a search.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "file-utils/cache.h"
#include "file-utils/field.h"
#include "file-utils/screen.h"
#include "file-utils/search.h"
#include "host/dos/dos.h"
#include "host/text/console.h"
#include "host/time/clock.h"

using namespace fileutils;

namespace fs = std::filesystem;

namespace {

constexpr int kRecords = 100000;

// A drive C: whose cache lists kRecords directories, one of them (existing) named TARGET.
class LargeCache {
 public:
  // The run-wide state is reset before it is set up, since resetDirectoryCache() replaces the
  // whole state and would drop the start drive, the hook and the read buffer given below.
  LargeCache() {
    std::random_device random;
    base_ = fs::temp_directory_path() / ("file-utils-search-bench-" + std::to_string(random()));
    fs::create_directories(base_ / "PROJECTS" / "TARGET");
    base_ = fs::canonical(base_);
    {
      // The inner block closes the stream, so the whole file is on disk before a search opens it.
      std::ofstream out(base_ / "ZKD3.FIL", std::ios::binary);
      for (int i = 0; i < kRecords; ++i) {
        // The match sits at record 50,000, so a reader going from the top passes half the file
        // first.
        if (i == kRecords / 2) {
          out << "TARGET\r\n\\PROJECTS\\TARGET\r\n";
          continue;
        }
        const std::string name = "DIR" + std::to_string(i);
        // For i = 100 the record is DIR100, then \AREA3\SUB9\DIR100; such directories exist only
        // as text.
        out << name << "\r\n\\AREA" << i % 97 << "\\SUB" << i % 13 << "\\" << name << "\r\n";
      }
    }
    host::DriveMap drives;
    drives.set('C', base_.string());
    dos_ = std::make_unique<host::Dos>(drives, base_.string());
    console_ = std::make_unique<host::TextConsole>(std::make_unique<host::FakeRenderer>(),
                                                   std::make_unique<host::ByteKeySource>(""),
                                                   std::make_unique<host::VirtualClock>());
    resetVideoState();
    resetFieldState();
    videoInit();
    resetDirectoryCache();
    directoryCache().startDrive = 'C';
    // With this set, ensureCurrentDirInCache() returns at once and adds no record to the file.
    directoryCache().listed = true;
    // Stands in for the real check of the root, so cacheLocation() can choose the ZKD3.FIL written
    // above.
    directoryCache().rootWritable = [](const std::string&) { return true; };
    allocateCacheBuffer();
  }
  ~LargeCache() {
    (void)directoryCache().file.close();  // only read by the bench
    resetDirectoryCache();
    resetDirectorySearch();
    // Both go before the directory they were set up on is removed.
    console_.reset();
    dos_.reset();
    fs::remove_all(base_);
  }

 private:
  fs::path base_;
  std::unique_ptr<host::Dos> dos_;
  std::unique_ptr<host::TextConsole> console_;
};

void BM_SearchByPartialName(benchmark::State& state) {
  LargeCache drive;
  for (auto _ : state) {
    // Inside the timed loop, so each search's time includes this reset.
    resetDirectorySearch();
    if (findDirectory("C:", "TARG*", "*.*") != kSearchDecided) {
      state.SkipWithError("the search did not decide");
      break;
    }
    benchmark::DoNotOptimize(chosenDirectory().data());
  }
  // Counts the full 100,000 records per search, wherever the match lies.
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_SearchByPartialName)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
