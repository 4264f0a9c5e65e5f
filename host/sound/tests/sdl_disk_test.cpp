// The SDL sink's real output: SDL's disk audio driver writes every sample the device plays to
// a file, and the 34 water-balloon tones of 0.1 tick must be found in it, each in its own
// stretch of samples. The file is analysed, not the timing: the changes are stamped with clock
// times as a program on a virtual clock would make them, all at once.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/sound/speaker.h"
#include "host/sound/tests/fixture.h"
#include "host/testing/temporary_directory.h"

// In the fixture's namespace, so its helpers need no using-declarations.
namespace host::sound_test {
namespace {

// Sets an environment variable for a scope and puts the old value back.
class EnvironmentSetting {
 public:
  EnvironmentSetting(const char* name, const std::string& value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~EnvironmentSetting() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  EnvironmentSetting(const EnvironmentSetting&) = delete;
  EnvironmentSetting& operator=(const EnvironmentSetting&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

std::vector<std::int16_t> readSamples(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  std::vector<std::int16_t> s(bytes.size() / 2);  // the device's format: native 16-bit
  if (!s.empty()) std::memcpy(s.data(), bytes.data(), s.size() * 2);
  return s;
}

constexpr int kRate = 44100;                 // the sink's rate
constexpr std::uint64_t kToneMicros = 5493;  // 0.1 tick

// Sample offset of a clock time from the first tone: micros * 0.0441, rounded.
std::size_t offsetOf(std::uint64_t micros) {
  return std::size_t((micros * kRate + 500000) / 1000000);
}

TEST(SdlSoundSink, TheDiskDriverGetsEachOfTheWaterBalloonsTonesInItsOwnFiveMilliseconds) {
  test_support::TemporaryDirectory dir("pchost-sound");
  const std::string file = dir.string() + "/speaker.raw";
  const EnvironmentSetting driver("SDL_AUDIODRIVER", "disk");
  const EnvironmentSetting output("SDL_DISKAUDIOFILE", file);
  // 30 ms for each 512-sample buffer (11.6 ms of sound): the device plays slower than real
  // time, so the changes are all queued long before their samples are due.
  const EnvironmentSetting pace("SDL_DISKAUDIODELAY", "30");

  const std::size_t span = offsetOf(34 * kToneMicros);  // 34 * 242.24 = 8236 samples
  std::vector<std::int16_t> s;
  {
    std::unique_ptr<SoundSink> sink = openSdlSoundSink();
    ASSERT_NE(sink, nullptr) << "no disk audio driver";
    for (std::uint32_t k = 0; k < 34; ++k) sink->setTone(238 + 3 * k, k * kToneMicros);
    sink->setTone(0, 34 * kToneMicros);
    // Bounded wait until the file holds the tones and a little silence after them.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
      s = readSamples(file);
      const std::size_t start = firstSound(s);
      if (start < s.size() && s.size() >= start + span + 2048) break;
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the disk driver wrote too little";
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }  // closing the device flushes the file
  s = readSamples(file);

  const std::size_t start = firstSound(s);
  ASSERT_LT(start + span + 1024, s.size());
  const auto runs = runsOf(s);
  for (std::uint32_t k = 0; k < 34; ++k) {
    const ExpectedTone tone{238 + 3 * k, start + offsetOf(k * kToneMicros),
                            start + offsetOf((k + 1) * kToneMicros)};
    expectTone(s, runs, kRate, tone, "tone " + std::to_string(k));
  }
  expectTone(s, runs, kRate, {0, start + span, start + span + 1024}, "after the last tone");
}

}  // namespace
}  // namespace host::sound_test
