#include "host/basic/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace host::basic {
namespace {

std::vector<float> draws(RandomSource& source, int n) {
  std::vector<float> out;
  for (int i = 0; i < n; ++i) out.push_back(source.next());
  return out;
}

TEST(Random, ValuesLieInZeroToOneAndAreWholeSteps) {
  RandomSource source;
  source.randomize(28810.274f);
  float lowest = 1, highest = 0;
  for (int i = 0; i < 200000; ++i) {
    const float r = source.next();
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
    // A multiple of 2^-24: exact in a single, so floor(r * 16) stays below 16.
    ASSERT_EQ(std::ldexp(r, 24), std::floor(std::ldexp(r, 24)));
    ASSERT_LT(static_cast<int>(std::floor(r * 16.0f)), 16);
    lowest = std::min(lowest, r);
    highest = std::max(highest, r);
  }
  // Spread over the range, not stuck in a corner of it.
  EXPECT_LT(lowest, 0.001f);
  EXPECT_GT(highest, 0.999f);
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
  RandomSource a, b;
  EXPECT_EQ(draws(a, 10), draws(b, 10));  // unseeded: the same on every run
  a.randomize(28810.274f);
  b.randomize(28810.274f);
  EXPECT_EQ(draws(a, 10), draws(b, 10));
  // A tick later (1 / 18.2 s) is another sequence.
  b.randomize(28810.274f + 1 / 18.2f);
  a.randomize(28810.274f);
  EXPECT_NE(draws(a, 10), draws(b, 10));
}

}  // namespace
}  // namespace host::basic
