#include "host/dos/dos_names.h"

#include "host/dos/file_system_calls.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <string>

namespace host {
namespace {

// The stand-in names of files being written: hidden, beside their target, never twice the
// same, and short enough for NAME_MAX (255) however long the target's name is.
TEST(HiddenTemporaryPath, SitsBesideItsTargetHiddenAndUnique) {
  const std::string pid = std::to_string(::getpid());
  struct Case {
    const char* dir;
    const char* prefix;  // what the path starts with
  } const cases[] = {
      {"", ".a.txt."}, {"/", "/.a.txt."}, {"/x", "/x/.a.txt."}, {"/x/", "/x/.a.txt."}};
  for (const Case& c : cases) {
    const std::string path = hiddenTemporaryPath(c.dir, "a.txt", ".new");
    EXPECT_EQ(path.rfind(std::string(c.prefix) + pid + "-", 0), 0u) << path;
    EXPECT_EQ(path.substr(path.size() - 4), ".new") << path;
  }
  EXPECT_NE(hiddenTemporaryPath("/x", "a", ".tmp"), hiddenTemporaryPath("/x", "a", ".tmp"));
  // 1 dot + 200 of the name + dot, pid, dash, counter and suffix: well under 255.
  EXPECT_LE(hiddenTemporaryPath("", std::string(300, 'n'), ".tmp").size(), 230u);
}

struct PatternCase {
  const char* pattern;
  const char* name;
  bool expected;
};

TEST(DosPattern, Table) {
  const PatternCase cases[] = {
      // "*.*" is everything, with or without a dot.
      {"*.*", "README", true},
      {"*.*", "letter.doc", true},
      {"*.*", ".profile", true},
      {"*.*", "a.b.c", true},
      {"*.*", ".", true},
      {"*.*", "..", true},
      // "*" alone (and "*.") is names without an extension.
      {"*", "README", true},
      {"*", "letter.doc", false},
      {"*", ".profile", false},
      {"*", "..", true},
      {"*.", "README", true},
      {"*.", "letter.doc", false},
      // The extension is what follows the last dot, on both sides.
      {"*.TXT", "a.b.txt", true},
      {"*.B", "a.b.txt", false},
      {"A.B.*", "a.b.txt", true},
      {"*.TXT", "notes.txt.bak", false},
      // ASCII case folding only.
      {"LETTER.DOC", "letter.doc", true},
      {"\xC3\x84*", "\xC3\xA4x", false},
      {"\xC3\x84*", "\xC3\x84x", true},
      // "?" is one byte, or nothing at the end of a part.
      {"A?.TXT", "A.TXT", true},
      {"A?.TXT", "AB.TXT", true},
      {"A?.TXT", "ABC.TXT", false},
      {"?A", "A", false},
      {"FILE.T??", "file.t", true},
      {"FILE.*", "FILE", true},
      {"DB*", "dbase", true},
      {"DB*", "adb", false},
      // Stars backtrack without blowing up.
      {"*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaac",
       false},
      {"*X*Y", "aXbXcY", true},
  };
  for (const PatternCase& c : cases)
    EXPECT_EQ(dosPatternMatch(c.pattern, c.name), c.expected) << c.pattern << " vs " << c.name;
}

TEST(DosNames, WritableNames) {
  EXPECT_TRUE(isDosWritableName("letter.doc"));
  EXPECT_TRUE(isDosWritableName("with space"));
  EXPECT_TRUE(isDosWritableName("caf\xC3\xA9"));
  EXPECT_TRUE(isDosWritableName("a:b"));
  for (const std::string& bad :
       {std::string(), std::string("back\\slash"), std::string("cr\r"), std::string("lf\nx"),
        std::string("tab\t"), std::string("del\x7F"), std::string("nul\0x", 5)})
    EXPECT_FALSE(isDosWritableName(bad)) << bad;
}

struct StampCase {
  int year, month, day, hour, minute, second;
  std::uint16_t date, time;
};

TEST(DosStampPacking, ClampsToTheDosRange) {
  constexpr std::uint16_t kFirstDate = (0 << 9) | (1 << 5) | 1;
  constexpr std::uint16_t kLastDate = (127 << 9) | (12 << 5) | 31;
  constexpr std::uint16_t kLastTime = (23 << 11) | (59 << 5) | 29;
  const StampCase cases[] = {
      {1970, 1, 1, 0, 0, 0, kFirstDate, 0},
      {1979, 12, 31, 23, 59, 59, kFirstDate, 0},
      {1980, 1, 1, 0, 0, 0, kFirstDate, 0},
      {1980, 1, 1, 0, 0, 1, kFirstDate, 0},  // two-second steps, rounded down
      {1980, 1, 1, 0, 0, 3, kFirstDate, 1},
      {1994, 6, 15, 16, 0, 0, (14 << 9) | (6 << 5) | 15, 16 << 11},
      {2026, 5, 17, 13, 45, 31, (46 << 9) | (5 << 5) | 17, (13 << 11) | (45 << 5) | 15},
      {2107, 12, 31, 23, 59, 59, kLastDate, kLastTime},
      {2108, 1, 1, 0, 0, 0, kLastDate, kLastTime},
      {2400, 7, 1, 12, 0, 0, kLastDate, kLastTime},
  };
  for (const StampCase& c : cases) {
    const DosStamp s = packDosStamp(c.year, c.month, c.day, c.hour, c.minute, c.second);
    EXPECT_EQ(s.date, c.date) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(s.time, c.time) << c.hour << ":" << c.minute << ":" << c.second;
  }
}

TEST(DosStampPacking, FileTimesAreLocalTime) {
  const char* old = std::getenv("TZ");
  const std::string saved = old != nullptr ? old : "";
  ::setenv("TZ", "UTC0", 1);
  ::tzset();
  // 1980-01-01 00:00:00 UTC, then 2107-12-31 23:59:59 UTC and a moment before 1980.
  EXPECT_EQ(packDosStamp(FileTime{315532800, 0}), (DosStamp{0, (1 << 5) | 1}));
  EXPECT_EQ(packDosStamp(FileTime{4354819199, 999999999}),
            (DosStamp{(23 << 11) | (59 << 5) | 29, (127 << 9) | (12 << 5) | 31}));
  EXPECT_EQ(packDosStamp(FileTime{-1, 0}), (DosStamp{0, (1 << 5) | 1}));
  ::setenv("TZ", "XYZ-2", 1);  // two hours east of UTC
  ::tzset();
  EXPECT_EQ(packDosStamp(FileTime{315532800, 0}), (DosStamp{2 << 11, (1 << 5) | 1}));
  if (old != nullptr)
    ::setenv("TZ", saved.c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
}

}  // namespace
}  // namespace host
