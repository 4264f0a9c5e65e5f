#include "file-utils/wildcard.h"

#include <gtest/gtest.h>

#include <string>

using namespace fileutils;

namespace {

// Marked characters spelled inside a pattern.
const std::string mQ = markChar('?');
const std::string mDot = markChar('.');
const std::string mStar = markChar('*');

// Shows the marks in a failure message.
std::string visible(const std::string& s) {
  std::string out;
  for (char c : s) out += c == kWildMark ? std::string("<m>") : std::string(1, c);
  return out;
}

struct MatchCase {
  std::string pattern, name;
  int expected;
};

TEST(WildMatch, Table) {
  const MatchCase cases[] = {
      {"DB*", "DBASE", 1},
      {"DB*", "DB", 1},
      {"DB*", "ADB", 0},
      {"*", "", 1},
      {"*", "ANY.THING", 1},
      {"*.TXT", "LETTER.TXT", 1},
      {"*.TXT", "A.B.TXT", 1},  // an unmarked star crosses "."
      {"FILE.*", "FILE", 0},
      {"FILE.*", "FILE.", 1},
      {"*.*", "NOEXT", 0},
      {"A?C", "ABC", 1},
      {"A?C", "AC", 0},
      {"A?C", "ABCD", 0},
      {"a*", "ABC", 0},  // exact bytes
      {"", "", 1},
      {"", "A", 0},
      // Long names with several dots.
      {"*.TAR.GZ", "BACKUP.2024.01.TAR.GZ", 1},
      {"BACKUP.*.GZ", "BACKUP.2024.01.TAR.GZ", 1},
      {"*.GZ", "X.GZ.BAK", 0},
      {"*.*.*", "A.B", 0},
      {"*.*.*", "A.B.C.D", 1},
      {"?.?.?", "A.B.C", 1},
      // Names with blanks.
      {"MY *.TXT", "MY LETTER.TXT", 1},
      {"MY?FILE", "MY FILE", 1},
      {"* *", "NOBLANK", 0},
      {"* ", "TRAILING ", 1},
      // UTF-8 names: bytes compare whole, "?" is one byte.
      {"ÄR*", "ÄRGER.TXT", 1},
      {"*.TXT", "ÜBERSICHT.TXT", 1},
      {"??RGER.TXT", "ÄRGER.TXT", 1},
      {"?RGER.TXT", "ÄRGER.TXT", 0},
      {"ÄRGER", "ÖRGER", 0},
      {"\xC3\x84*", "C\x04X", 0},  // the same bytes on their low seven bits only
      // Bytes from 80h up that once were marked wildcards: "¿" ends in BFh (a marked "?"),
      // "ª" in AAh (a marked "*"), "®" in AEh (a marked ".").
      {"A¿", "A¿", 1},
      {"A¿", "A\xC2X", 0},
      {"Aª", "AXYZ", 0},
      {"Aª", "Aª", 1},
      {"BRAND®", "BRAND", 0},
      // Marks.
      {"AB" + mQ, "AB", 1},
      {"AB" + mQ, "ABC", 1},
      {"AB" + mQ, "ABCD", 0},
      {"A" + mQ + ".TXT", "A.TXT", 1},
      {"A?.TXT", "A.TXT", 0},
      {"NOTE" + mDot, "NOTE", 1},
      {"NOTE" + mDot, "NOTE.", 1},
      {"NOTE.", "NOTE", 0},
      {mStar + ".TXT", "LETTER.TXT", 1},
      {mStar + ".TXT", "A.B.TXT", 0},  // an all-marked run stops at the first "."
      {mStar, "NAME", 1},
      {mStar, "NAME.EXT", 0},
      {mStar + "*", "NAME.EXT", 1},  // one unmarked star lets the run cross
      {mQ + mQ + mQ + mQ + mQ + mQ + mQ + mQ + mDot + mQ + mQ + mQ, "NOTE", 1},
      {mQ + mQ + mQ + mQ + mQ + mQ + mQ + mQ + mDot + mQ + mQ + mQ, "LETTER.TX", 1},
      {mQ + mQ + mQ + mQ + mQ + mQ + mQ + mQ + mDot + mQ + mQ + mQ, "TOOLONGNAME", 0},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(visible(c.pattern) + " vs " + c.name);
    EXPECT_EQ(wildMatch(c.pattern, c.name), c.expected);
  }
}

// Every star tries every stretch; without remembering failures this pattern would take
// about 200^8 steps on the name.
TEST(WildMatch, ManyStarsOnALongName) {
  const std::string name(200, 'A');
  EXPECT_EQ(wildMatch("*A*A*A*A*A*A*A*A*B", name), 0);
  EXPECT_EQ(wildMatch("*A*A*A*A*A*A*A*A*", name), 1);
}

TEST(MatchedPrefixLength, Table) {
  const MatchCase cases[] = {
      {"DATA*.DBF", "DATA1994.DBF", 8},
      {"*.TXT", "A.B.TXT", 3},  // the longest stretch that still lets the rest match
      {"*", "", 0},
      {"A?C", "ABC", 2},
      {"A?", "A", -1},
      {"A" + mQ, "A", 1},
      {"A" + mQ, "A.B", 1},
      {"A" + mQ, "AB", 2},
      {"AB", "AB", 2},
      {"AB", "ABC", -1},
      {"AX*", "AB", -1},
      {mStar + ".TXT", "A.B.TXT", -1},
      {"ÄR*.TXT", "ÄRGER.TXT", 6},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(visible(c.pattern) + " vs " + c.name);
    EXPECT_EQ(matchedPrefixLength(c.pattern, c.name), c.expected);
  }
}

TEST(NameTests, PlainDosNameAndWildcards) {
  struct Case {
    std::string name;
    int plain, wild;
  };
  const Case cases[] = {
      {"LETTER.TXT", 1, 0}, {"A?C", 1, 1},       {"NAME.", 0, 0},         {"TOOLONGNAME.TXT", 0, 0},
      {".TXT", 0, 0},       {"A.TEXT", 0, 0},    {"*.TXT", 0, 1},         {"A.B", 1, 0},
      {"A?", 1, 1},         {"", 0, 0},          {"A.B.C", 0, 0},         {"12345678.123", 1, 0},
      {"MY FILE", 1, 0},    {"ÄRGER.TXT", 1, 0}, {"ÄRGERLICH.TXT", 0, 0},  // bytes count
      {"A¿.Aª", 1, 0},      {mQ, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(visible(c.name));
    EXPECT_EQ(isPlainDosName(c.name), c.plain);
    EXPECT_EQ(hasWildcards(c.name), c.wild);
  }
}

TEST(CollapseStars, Table) {
  const std::pair<std::string, std::string> cases[] = {
      {"A***B", "A*B"},
      {"**.**", "*.*"},
      {"*", "*"},
      {"NONE", "NONE"},
      {mStar + mStar + "X", mStar + "X"},  // all marked: the kept star is marked
      {mStar + "*" + mStar, "*"},
      {"*" + mStar + "." + mStar, "*." + mStar},
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(visible(in));
    std::string s = in;
    collapseStars(s);
    EXPECT_EQ(visible(s), visible(out));
  }
}

TEST(MapWildName, Table) {
  struct Case {
    std::string source, found, destination;
    int result;
    std::string output;  // the caller's output starts as "KEEP"
  };
  const Case cases[] = {
      {"*.TXT", "LETTER.TXT", "*.BAK", 0, "LETTER.BAK"},
      {"DATA*.DBF", "DATA1994.DBF", "OLD*.DBF", 0, "OLD1994.DBF"},
      {"*.TXT", "LETTER.TXT", "X?.BAK", -1, "KEEP"},  // wildcards do not pair
      {"*.TXT", "LETTER.DOC", "*.BAK", -1, ""},       // the source does not cover the name
      {"*.TXT", "LETTER.TXT", "", -1, "KEEP"},
      {"A?C.TXT", "ABC.TXT", "X?Y.DOC", 0, "XBY.DOC"},  // the plain 8.3 path
      {"*.*", "NOTE.", "*.BAK", 0, "NOTE.BAK"},
      {"*.*", "LETTER.TXT", "*.BAK", 0, "LETTER.BAK"},
      {"***.TXT", "LETTER.TXT", "**.BAK", 0, "LETTER.BAK"},
      {"?*.TXT", "ABC.TXT", "?*.BAK", 0, "ABC.BAK"},
      {"A*B*.TXT", "AXXBYY.TXT", "C*D*.DOC", 0, "CXXDYY.DOC"},
      {"*.TXT", "LETTER.TXT", "COPY OF *.TXT", 0, "COPY OF LETTER.TXT"},
      // Long names with several dots.
      {"*.GZ", "BACKUP.2024.TAR.GZ", "*.GZ.OLD", 0, "BACKUP.2024.TAR.GZ.OLD"},
      {"*.TAR.GZ", "SITE.2024.TAR.GZ", "*.TGZ", 0, "SITE.2024.TGZ"},
      {"REPORT.*.TXT", "REPORT.MARCH.2024.TXT", "OLD.*.TXT", 0, "OLD.MARCH.2024.TXT"},
      {"*",
       "A.VERY.LONG.NAME.WITH.MANY.DOTS.AND.MORE.THAN.EIGHTY.CHARACTERS.IN.ALL."
       "AS.LINUX.ALLOWS",
       "*.BAK", 0,
       "A.VERY.LONG.NAME.WITH.MANY.DOTS.AND.MORE.THAN.EIGHTY.CHARACTERS.IN.ALL."
       "AS.LINUX.ALLOWS.BAK"},
      // Names with blanks.
      {"MY *.TXT", "MY LETTER.TXT", "YOUR *.TXT", 0, "YOUR LETTER.TXT"},
      {"* COPY.DOC", "A B COPY.DOC", "*.DOC", 0, "A B.DOC"},
      {"A?C", "A C", "X?Z", 0, "X Z"},
      // UTF-8 names keep every byte.
      {"*.TXT", "ÄRGER.TXT", "*.BAK", 0, "ÄRGER.BAK"},
      {"ÄR*.TXT", "ÄRGER.TXT", "ÖR*.TXT", 0, "ÖRGER.TXT"},
      {"*.TXT", "ÜBERSICHTSPLAN.TXT", "*.ALT", 0, "ÜBERSICHTSPLAN.ALT"},
      {"??RGER.TXT", "ÄRGER.TXT", "??RGER.BAK", 0, "ÄRGER.BAK"},
      {"*.TXT", "BRAND®.TXT", "*.OLD", 0, "BRAND®.OLD"},
      {"*.TXT", "¿QUÉ.TXT", "*.OLD", 0, "¿QUÉ.OLD"},
      // Marks: a marked "." at the end goes, one inside loses its mark.
      {"*", "NOTE", "*" + mDot, 0, "NOTE"},
      {"*", "NOTE", "*" + mDot + "BAK", 0, "NOTE.BAK"},
      {mStar + ".TXT", "LETTER.TXT", "*.BAK", -1, "KEEP"},  // marked and unmarked differ
      {mStar + ".TXT", "LETTER.TXT", mStar + ".BAK", 0, "LETTER.BAK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(visible(c.source) + " " + c.found + " " + visible(c.destination));
    std::string source = c.source, destination = c.destination, output = "KEEP";
    EXPECT_EQ(mapWildName(source, c.found, destination, output), c.result);
    EXPECT_EQ(output, c.output);
  }
}

TEST(MapWildName, CollapsesTheCallersPatterns) {
  std::string source = "A***.TXT", destination = "B**.TXT", output;
  ASSERT_EQ(mapWildName(source, "AXY.TXT", destination, output), 0);
  EXPECT_EQ(output, "BXY.TXT");
  EXPECT_EQ(source, "A*.TXT");
  EXPECT_EQ(destination, "B*.TXT");
}

TEST(MapByQuestionMarks, Table) {
  struct Case {
    std::string found, destination;
    int result;
    std::string output;
  };
  const Case cases[] = {
      {"LETTER.TXT", "??????.BAK", 0, "LETTER.BAK"},
      {"AB.C", "X???????.???", 0, "XB.C"},
      {"NOTE", "????????.???", -1, "NOTE."},  // not plain, but kept
      {"LETTER.TXT", "X?????.TXT", 0, "XETTER.TXT"},
      {"LETTER.TXT", "??.?", 0, "LE.T"},
      {"ÄRGER.TXT", "??????.BAK", 0, "ÄRGER.BAK"},
      {"NOTE", "????????" + mDot + "???", 0, "NOTE"},  // a marked dot at the end goes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.found + " " + visible(c.destination));
    std::string output = "KEEP";
    EXPECT_EQ(mapByQuestionMarks(c.found, c.destination, output), c.result);
    EXPECT_EQ(output, c.output);
  }
}

}  // namespace
