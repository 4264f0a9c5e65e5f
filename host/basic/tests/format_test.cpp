/*
 * Checks, by tables of values and expected text, the two ways a number becomes text:
 * formatNumber's plain form and formatUsing's picture with # places.
 */
#include "host/basic/format.h"

#include <gtest/gtest.h>

namespace host::basic {
namespace {

// A minus sign stands where a positive number has its blank, so 5 and -3 both give three
// characters.
TEST(Format, NumbersHaveASignPlaceAndATrailingBlank) {
  struct Case {
    const char* name;
    int value;
    const char* want;
  };
  const Case cases[] = {
      {"one digit", 5, " 5 "},
      {"negative", -3, "-3 "},
      {"zero", 0, " 0 "},
      {"default score", 1000, " 1000 "},
      {"largest", 32767, " 32767 "},
      {"smallest", -32768, "-32768 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(formatNumber(c.value), c.want);
  }
}

TEST(Format, PicturesRightAlignInTheirPlaces) {
  struct Case {
    const char* name;
    const char* picture;
    int value;
    const char* want;
  };
  // Padding stays inside the field: 42 in "[###]" gets one blank after the bracket. A picture
  // without # is followed by the plain form, "n=" and then " 7 ".
  const Case cases[] = {
      {"one digit in five", "#####", 5, "    5"},
      {"five in five", "#####", 32767, "32767"},
      {"zero", "#####", 0, "    0"},
      // The minus sign takes a place: "-3" in four is two blanks and "-3".
      {"negative", "####", -3, "  -3"},
      // Six digits do not fit five: all of them, behind "%".
      {"too wide", "#####", 123456, "%123456"},
      {"count of four", "####", 9999, "9999"},
      {"text around the field", "[###]", 42, "[ 42]"},
      {"no field", "n=", 7, "n= 7 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(formatUsing(c.picture, c.value), c.want);
  }
}

}  // namespace
}  // namespace host::basic
