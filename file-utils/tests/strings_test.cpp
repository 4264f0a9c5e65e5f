#include "file-utils/strings.h"

#include <gtest/gtest.h>

#include <string>

using namespace fileutils;

namespace {

// A status that a routine must overwrite, so a routine that forgets to set it shows.
constexpr std::uint8_t kStale = 77;

// The padding family: the text as changed and the status, or unchanged and 1.
TEST(Padding, WidthsAndRefusals) {
  enum Op { kCentre, kRight };
  struct Case {
    Op op;
    const char* text;
    char fill;
    std::size_t width;
    const char* expected;
    int status;
  };
  const Case cases[] = {
      {kCentre, "AB", '.', 7, "...AB..", 0},  // odd surplus to the left
      {kCentre, "AB", '.', 6, "..AB..", 0},  {kCentre, "", '-', 3, "---", 0},
      {kCentre, "ABC", '.', 3, "ABC", 1},    {kCentre, "ABCD", '.', 2, "ABCD", 1},
      {kRight, "NAME", ' ', 4, "NAME", 1},   {kRight, "NAME", ' ', 6, "NAME  ", 0},
      {kRight, "DIR", '\\', 4, "DIR\\", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "' width " + std::to_string(c.width) + " op " +
                 std::to_string(c.op));
    std::string s = c.text;
    callStatus = kStale;
    switch (c.op) {
      case kCentre: centreString(s, c.fill, c.width); break;
      case kRight: padRight(s, c.fill, c.width); break;
    }
    EXPECT_EQ(s, c.expected);
    EXPECT_EQ(callStatus, c.status);
  }
}

// Lines wider than a screen line: the originals stopped at 255; nothing stops here.
TEST(Padding, WidthsBeyondAByte) {
  std::string s(300, 'x');
  padRight(s, '*', 1000);
  EXPECT_EQ(s.size(), 1000u);
  EXPECT_EQ(s.substr(300), std::string(700, '*'));
  centreString(s, ' ', 1003);
  EXPECT_EQ(s.size(), 1003u);
  EXPECT_EQ(s.front(), ' ');
  EXPECT_EQ(s.substr(0, 3), "  x");
}

TEST(Splitting, CopyUntil) {
  struct Case {
    const char* source;
    char c;
    const char* expected;
    int status;
  };
  const Case cases[] = {
      {"DB+LETTERS+OLD", '+', "DB", 0},
      {"DB", '+', "DB", 1},
      {"+X", '+', "", 0},
      {"", '+', "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " " + c.c);
    std::string out = "untouched";
    callStatus = kStale;
    copyUntilChar(c.source, out, c.c);
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(callStatus, c.status);
  }
}

TEST(Finding, FindCharFrom) {
  struct Case {
    const char* text;
    std::size_t start;
    std::ptrdiff_t expected;
  };
  const Case cases[] = {{"A+B+C", 0, 1},  {"A+B+C", 1, 1},  {"A+B+C", 2, 3}, {"A+B+C", 4, -1},
                        {"A+B+C", 5, -1}, {"A+B+C", 9, -1}, {"", 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.start));
    callStatus = kStale;
    EXPECT_EQ(findCharFrom(c.text, '+', c.start), c.expected);
    EXPECT_EQ(callStatus, c.expected >= 0 ? 0 : 1);
  }
  std::string far(70000, 'a');
  far += '+';
  EXPECT_EQ(findCharFrom(far, '+', 300), 70000);
}

TEST(Stripping, StripChar) {
  struct Case {
    const char* text;
    char c;
    const char* expected;
    int status;
  };
  const Case cases[] = {
      {"*.*", '*', ".", 0}, {"\\DB\\X\\", '\\', "DBX", 0},
      {"***", '*', "", 0},  {"ABC", '*', "ABC", 0},
      {"", '*', "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string s = c.text;
    callStatus = kStale;
    stripChar(s, c.c);
    EXPECT_EQ(s, c.expected);
    EXPECT_EQ(callStatus, c.status);
  }
}

TEST(UpperCase, OnlyAToZChange) {
  callStatus = kStale;
  std::string mixed = "c:\\Ärger\\note.txt";
  EXPECT_EQ(farStrupr(mixed), "C:\\ÄRGER\\NOTE.TXT");  // only a-z change
  EXPECT_EQ(callStatus, kStale);
  EXPECT_EQ(toUpperChar('z'), 'Z');
  EXPECT_EQ(toUpperChar('{'), '{');
  EXPECT_EQ(toUpperChar('\xE4'), '\xE4');
}

}  // namespace
