#pragma once
// The numbers of the BASIC-style run time: single precision throughout (the folders that use it
// build with -ffp-contract=off so no fused multiply-add changes a result), and the conversion of
// a single to an integer rounds halves to the even neighbour, as that run time did: 19.5 -> 20,
// 18.5 -> 18, 0.5 -> 0.
#include <cmath>
#include <cstdint>

namespace host::basic {

// The nearest integer, halves to even. The caller keeps v inside the 16-bit range it uses.
[[nodiscard]] inline int nearest(float v) {
  const float down = std::floor(v);
  const float rest = v - down;
  int n = static_cast<int>(down);
  if (rest > 0.5f || (rest == 0.5f && (n & 1) != 0)) ++n;
  return n;
}

// The largest integer not above v.
[[nodiscard]] inline int floorToInt(float v) { return static_cast<int>(std::floor(v)); }

}  // namespace host::basic
