#include "host/basic/random.h"

#include <bit>

namespace host::basic {

void RandomSource::randomize(float seed) { engine_.seed(std::bit_cast<std::uint32_t>(seed)); }

float RandomSource::next() {
  // The top 24 bits over 2^24: the largest value is 1 - 2^-24.
  return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace host::basic
