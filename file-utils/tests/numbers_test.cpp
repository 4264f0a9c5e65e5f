/*
 * Checks the conversion of integers to text in a given radix and the commas put between thousands.
 * Both tests run tables that reach the ends of the 64-bit range, and the second feeds longToText's
 * result to groupThousands.
 */
#include "file-utils/numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

using namespace fileutils;

namespace {

TEST(NumberText, Radices) {
  struct Case {
    std::int64_t value;
    int radix;
    const char* expected;
  };
  // Negative values print as a sign and a magnitude in radix 16 too. The minimum has no positive
  // counterpart in 64 bits, so simply negating it would overflow. Radices 1 and 0 give no digits,
  // which leaves "" for 12 and "-" for -12.
  const Case cases[] = {
      {-32768, 10, "-32768"},
      {0, 10, "0"},
      {255, 16, "FF"},
      {-1, 10, "-1"},
      {1234567, 10, "1234567"},
      {65536, 10, "65536"},
      {5, 2, "101"},
      {35, 36, "Z"},
      {4294967296LL, 10, "4294967296"},  // 2^32: past the old 32-bit routine
      {std::numeric_limits<std::int64_t>::max(), 10, "9223372036854775807"},
      {std::numeric_limits<std::int64_t>::min(), 10, "-9223372036854775808"},
      {std::numeric_limits<std::int64_t>::min(), 16, "-8000000000000000"},
      {12, 1, ""},
      {-12, 0, "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " radix " + std::to_string(c.radix));
    std::string buffer = "old";
    EXPECT_EQ(longToText(c.value, c.radix, buffer), c.expected);
    // The result must be the caller's own string, with its earlier content replaced.
    EXPECT_EQ(&intToText(c.value, c.radix, buffer), &buffer);
    EXPECT_EQ(buffer, c.expected);
  }
}

// Byte counts as the summary lines print them.
TEST(NumberText, ThousandsCommas) {
  struct Case {
    std::int64_t value;
    const char* expected;
  };
  // Groups count from the right and the sign is no digit: "-123" has four characters but takes no
  // comma.
  const Case cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {1234567, "1,234,567"},
      {123456789, "123,456,789"},
      {1234567890, "1,234,567,890"},  // two inserts at fixed places gave 1234,567,890
      {2147483648LL, "2,147,483,648"},
      {4294967296LL, "4,294,967,296"},
      {4294967297LL, "4,294,967,297"},
      {1099511627776LL, "1,099,511,627,776"},
      {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
      {-1234, "-1,234"},
      {-123, "-123"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    std::string text;
    longToText(c.value, 10, text);
    EXPECT_EQ(groupThousands(text), c.expected);
  }
}

}  // namespace
