#include "file-utils/strings.h"

#include <gtest/gtest.h>

#include <string>

using namespace fileutils;

namespace {

// A status that a routine must overwrite, so a routine that forgets to set it shows.
constexpr std::uint8_t kStale = 77;

TEST(Substring, CutsAndReports) {
  struct Case {
    const char* source;
    std::size_t start, count;
    const char* expected;
    int status;
  };
  const Case cases[] = {
      {"ABCDEF", 2, 3, "CDE", 0},
      {"ABCDEF", 4, 5, "EF", 1},   // source ends first: what was there
      {"ABCDEF", 6, 1, "", 1},     // start at the end
      {"ABCDEF", 60, 1, "", 1},
      {"ABCDEF", 0, 0, "", 1},     // nothing asked for
      {"ABCDEF", 0, 6, "ABCDEF", 0},
      {"", 0, 1, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " from " + std::to_string(c.start));
    std::string out = "old";
    callStatus = kStale;
    substring(c.source, out, c.start, c.count);
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(callStatus, c.status);
  }
}

// The padding family: the text as changed and the status, or unchanged and 1.
TEST(Padding, WidthsAndRefusals) {
  enum Op { kCentre, kLeft, kRight, kInsert };
  struct Case {
    Op op;
    const char* text;
    char fill;
    std::size_t position;  // insertChar only
    std::size_t width;
    const char* expected;
    int status;
  };
  const Case cases[] = {
      {kCentre, "AB", '.', 0, 7, "...AB..", 0},  // odd surplus to the left
      {kCentre, "AB", '.', 0, 6, "..AB..", 0},
      {kCentre, "", '-', 0, 3, "---", 0},
      {kCentre, "ABC", '.', 0, 3, "ABC", 1},
      {kCentre, "ABCD", '.', 0, 2, "ABCD", 1},
      {kLeft, "DIR", '\\', 0, 4, "\\DIR", 0},
      {kLeft, "DIR", ' ', 0, 3, "DIR", 1},
      {kRight, "NAME", ' ', 0, 4, "NAME", 1},
      {kRight, "NAME", ' ', 0, 6, "NAME  ", 0},
      {kRight, "DIR", '\\', 0, 4, "DIR\\", 0},
      {kInsert, "1234567", ',', 4, 8, "1234,567", 0},
      {kInsert, "12345678", ',', 4, 8, "12345678", 1},  // already that wide
      {kInsert, "ABC", '-', 3, 5, "ABC--", 0},          // at the end
      {kInsert, "ABC", '-', 4, 5, "ABC", 1},            // beyond the end
      {kInsert, "ABC", '-', 0, 4, "-ABC", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "' width " + std::to_string(c.width) + " op " +
                 std::to_string(c.op));
    std::string s = c.text;
    callStatus = kStale;
    switch (c.op) {
      case kCentre: centreString(s, c.fill, c.width); break;
      case kLeft: padLeft(s, c.fill, c.width); break;
      case kRight: padRight(s, c.fill, c.width); break;
      case kInsert: insertChar(s, c.fill, c.position, c.width); break;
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

TEST(Splitting, TextAfterLastAndCopyUntil) {
  struct Case {
    bool after;  // textAfterLast, else copyUntilChar
    const char* source;
    char c;
    const char* expected;
    int status;
  };
  const Case cases[] = {
      {true, "C:\\DIR\\FILE.TXT", '\\', "FILE.TXT", 0},
      {true, "C:\\DIR\\FILE.TXT", '.', "TXT", 0},
      {true, "FILE", '.', "FILE", 1},
      {true, "DIR\\", '\\', "", 0},
      {true, "", '.', "untouched", 1},
      {true, "my.archive.tar.gz", '.', "gz", 0},
      {false, "DB+LETTERS+OLD", '+', "DB", 0},
      {false, "DB", '+', "DB", 1},
      {false, "+X", '+', "", 0},
      {false, "", '+', "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " " + c.c);
    std::string out = "untouched";
    callStatus = kStale;
    if (c.after)
      textAfterLast(c.source, out, c.c);
    else
      copyUntilChar(c.source, out, c.c);
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(callStatus, c.status);
  }
}

// The originals looked back only 255 characters for the separator.
TEST(Splitting, TextAfterLastSearchesALongPath) {
  const std::string path = "C:\\" + std::string(400, 'd') + "\\" + std::string(300, 'n');
  std::string out;
  callStatus = kStale;
  textAfterLast(path, out, '\\');
  EXPECT_EQ(out, std::string(300, 'n'));
  EXPECT_EQ(callStatus, 0);
}

TEST(Finding, FindCharFromAndCount) {
  struct Case {
    const char* text;
    std::size_t start;
    std::ptrdiff_t expected;
  };
  const Case cases[] = {{"A+B+C", 0, 1}, {"A+B+C", 1, 1}, {"A+B+C", 2, 3},
                        {"A+B+C", 4, -1}, {"A+B+C", 5, -1}, {"A+B+C", 9, -1},
                        {"", 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.start));
    callStatus = kStale;
    EXPECT_EQ(findCharFrom(c.text, '+', c.start), c.expected);
    EXPECT_EQ(callStatus, c.expected >= 0 ? 0 : 1);
  }
  std::string far(70000, 'a');
  far += '+';
  EXPECT_EQ(findCharFrom(far, '+', 300), 70000);

  EXPECT_EQ(countChar("*.*", '*'), 2u);
  EXPECT_EQ(countChar("", '*'), 0u);
  EXPECT_EQ(countChar(std::string(300, '\\'), '\\'), 300u);  // past the 8-bit counter
}

TEST(Stripping, StripChar) {
  struct Case {
    const char* text;
    char c;
    const char* expected;
    int status;
  };
  const Case cases[] = {
      {"*.*", '*', ".", 0},   {"\\DB\\X\\", '\\', "DBX", 0}, {"***", '*', "", 0},
      {"ABC", '*', "ABC", 0}, {"", '*', "", 1},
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

TEST(FarRoutines, CompareCopyAppendUpper) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  const Case cases[] = {
      {"AB", "ABC", -1}, {"ABC", "AB", 1}, {"a", "B", 1}, {"AB", "AB", 0},
      {"", "", 0},       {"", "A", -1},
      {"\xC3\x84", "Z", 1},  // bytes compare unsigned: 0xC3 is above 'Z'
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(farStrcmp(c.a, c.b), c.expected);
  }

  std::string s = "old";
  EXPECT_EQ(&farStrcpy(s, "C:\\"), &s);
  EXPECT_EQ(farStrcat(s, "DIR"), "C:\\DIR");
  EXPECT_EQ(farStrlen(s), 6u);
  callStatus = kStale;
  std::string mixed = "c:\\Ärger\\note.txt";
  EXPECT_EQ(farStrupr(mixed), "C:\\ÄRGER\\NOTE.TXT");  // only a-z change
  EXPECT_EQ(callStatus, kStale);
  EXPECT_EQ(toUpperChar('z'), 'Z');
  EXPECT_EQ(toUpperChar('{'), '{');
  EXPECT_EQ(toUpperChar('\xE4'), '\xE4');
}

}  // namespace
