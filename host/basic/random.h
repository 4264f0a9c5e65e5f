#pragma once
// RND and RANDOMIZE: a seeded pseudo-random source of singles in [0, 1). Every value is a
// whole multiple of 2^-24 below 1, so it is exact in single precision and never rounds up to
// 1.0 (floor(random * n) stays below n). The same seed gives the same sequence; a program
// that never seeds gets the same sequence on every run, as BASIC's did.
#include <cstdint>
#include <random>

namespace host::basic {

class RandomSource {
 public:
  static constexpr std::uint32_t kStartSeed = 0x54554D42;

  RandomSource() : engine_(kStartSeed) {}

  // RANDOMIZE seed: tumbleon seeds with the time of day; every bit of the single counts, so
  // two times a tick apart give different sequences.
  void randomize(float seed);
  // RND: the next value, 0 <= value < 1.
  float next();

 private:
  std::mt19937 engine_;
};

}  // namespace host::basic
