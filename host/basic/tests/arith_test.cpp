/*
 * Runs nearest and floorToInt over one table of halves, near halves, whole and negative values.
 */
#include "host/basic/arith.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* name;
  float value;
  int nearest;
  int floor;
};

// Halves go to the even neighbour: 39 / 2 = 19.5 -> 20, 37 / 2 = 18.5 -> 18, 1 / 2 -> 0;
// below zero the same rule: -2.5 -> -2, -3.5 -> -4.
const Case kCases[] = {
    {"half_up_to_even", 39.0f / 2, 20, 19}, {"half_down_to_even", 37.0f / 2, 18, 18},
    {"half_of_one", 1.0f / 2, 0, 0},        {"just_above_half", 18.51f, 19, 18},
    {"just_below_half", 19.49f, 19, 19},    {"whole", 240.0f, 240, 240},
    {"negative_half_even", -2.5f, -2, -3},  {"negative_half_odd", -3.5f, -4, -4},
    {"negative_fraction", -0.25f, 0, -1},
};

TEST(BasicArith, NearestAndFloor) {
  for (const Case& c : kCases) {
    // Names the row in a failure message, as the EXPECT checks let the loop go on.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(host::basic::nearest(c.value), c.nearest);
    // Floor goes down, not towards zero: -0.25 gives -1.
    EXPECT_EQ(host::basic::floorToInt(c.value), c.floor);
  }
}

}  // namespace
