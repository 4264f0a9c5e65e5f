/*
 * Checks how HostOptions and DosSettings are read from PCHOST_ environment variables, comparing
 * the parsed fields and the exact text on stderr. The tests that need an environment go through
 * readWith, which clears the variables of interest, applies the case's own values, runs the reader
 * with stderr captured and then lets ScopedEnv restore everything. Most cases sit in tables: a row
 * holds the input and the expected outcome, and for HostOptions just the changes from a
 * default-constructed object. The parsers parseDosVersion and parseDriveSetting are also called
 * directly. The environment and the stderr capture belong to the whole process, so these tests
 * must not run in parallel threads.
 */
#include "host/core/settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host/core/tests/scoped_env.h"

namespace host {
namespace {

using Env = std::vector<std::pair<const char*, const char*>>;

// Every variable fromEnvironment reads, so a setting of the machine running the tests does
// not leak into a case.
constexpr const char* kHostVariables[] = {"PCHOST_SCRIPT", "PCHOST_SCREEN",       "PCHOST_CLOCK",
                                          "PCHOST_SCALE",  "PCHOST_SCRIPT_GRACE", "PCHOST_SOUND",
                                          "PCHOST_FRAMES"};

// Runs read with only `env` set among the variables; the result and what went to stderr.
template <class Read>
auto readWith(const std::vector<const char*>& variables, const Env& env, Read read,
              std::string& warnings) {
  // Declared before the reader runs and destroyed on return, so the old environment comes back
  // after result and warnings are complete, also when read throws.
  ScopedEnv scope;
  // A variable that is in both lists is saved twice: its original value here, then "unset" by the
  // next loop. ScopedEnv undoes in reverse order, so the original is the last one put back.
  for (const char* name : variables) scope.set(name, nullptr);
  // A null value leaves the variable removed; the Unset row of the version table relies on that.
  for (const auto& [name, value] : env) scope.set(name, value);
  // Started only after the environment is ready and ended right after read, so warnings holds what
  // the reader itself printed.
  testing::internal::CaptureStderr();
  auto result = read();
  warnings = testing::internal::GetCapturedStderr();
  return result;
}

// One row of the table: the variables to set and what fromEnvironment must make of them.
struct HostCase {
  const char* name;
  Env env;
  // A null function means that nothing differs from the defaults.
  std::function<void(HostOptions&)> expect;  // the changes from the defaults
  std::string warning;                       // the whole of stderr
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages;
// without it the struct would be shown as raw bytes.
void PrintTo(const HostCase& c, std::ostream* out) { *out << c.name; }

class HostOptionsFromEnvironment : public testing::TestWithParam<HostCase> {};

TEST_P(HostOptionsFromEnvironment, ReadsEachSettingAndKeepsTheDefaultForBadOnes) {
  const HostCase& c = GetParam();
  std::string warnings;
  // The two iterators pick the vector's range constructor and copy the whole array of names. A
  // variable left out of that array would keep the value of the machine running the test.
  const HostOptions got = readWith(
      {std::begin(kHostVariables), std::end(kHostVariables)}, c.env,
      [] { return HostOptions::fromEnvironment("prog"); }, warnings);
  // Starting from a default-constructed object also checks that fromEnvironment with nothing set
  // agrees with the defaults of the struct.
  HostOptions want;
  want.title = "prog";
  // Calling an empty std::function would throw std::bad_function_call, so rows with nullptr skip
  // the step.
  if (c.expect) c.expect(want);
  EXPECT_EQ(got.screen, want.screen);
  EXPECT_EQ(got.scale, want.scale);
  EXPECT_EQ(got.sound, want.sound);
  EXPECT_EQ(got.virtualClock, want.virtualClock);
  EXPECT_EQ(got.scriptPath, want.scriptPath);
  EXPECT_EQ(got.frameDir, want.frameDir);
  EXPECT_EQ(got.scriptGraceTicks, want.scriptGraceTicks);
  EXPECT_EQ(got.title, want.title);
  EXPECT_FALSE(got.recordSound);
  // Compared as a whole, so a missing, extra or reordered warning fails the case; rows with good
  // values expect an empty string.
  EXPECT_EQ(warnings, c.warning);
}

using S = HostOptions::Screen;

// Rows cover three layers: the plain defaults, what one setting implies for another, and explicit
// values, which win over the implied ones. A script implies headless, and headless implies the
// virtual clock, but PCHOST_SCREEN=window or PCHOST_CLOCK=real stops the chain at that point.
const HostCase kHostCases[] = {
    {"Defaults", {}, nullptr, ""},
    {"EmptyValuesCountAsUnset", {{"PCHOST_SCREEN", ""}, {"PCHOST_SCALE", ""}}, nullptr, ""},
    {"ScriptImpliesHeadlessAndVirtualClock",
     {{"PCHOST_SCRIPT", "/runs/a.txt"}},
     [](HostOptions& o) {
       o.scriptPath = "/runs/a.txt";
       o.screen = S::Headless;
       o.virtualClock = true;
     },
     ""},
    {"ScriptInAnExplicitWindowKeepsTheRealClock",
     {{"PCHOST_SCRIPT", "a.txt"}, {"PCHOST_SCREEN", "window"}},
     [](HostOptions& o) { o.scriptPath = "a.txt"; },
     ""},
    {"HeadlessImpliesVirtualClock",
     {{"PCHOST_SCREEN", "headless"}},
     [](HostOptions& o) {
       o.screen = S::Headless;
       o.virtualClock = true;
     },
     ""},
    {"HeadlessWithTheRealClock",
     {{"PCHOST_SCREEN", "headless"}, {"PCHOST_CLOCK", "real"}},
     [](HostOptions& o) { o.screen = S::Headless; },
     ""},
    {"ExplicitValues",
     {{"PCHOST_SCALE", "3"},
      {"PCHOST_SOUND", "off"},
      {"PCHOST_CLOCK", "virtual"},
      {"PCHOST_FRAMES", "/frames"},
      {"PCHOST_SCRIPT_GRACE", "40"}},
     [](HostOptions& o) {
       o.scale = 3;
       o.sound = false;
       o.virtualClock = true;
       o.frameDir = "/frames";
       o.scriptGraceTicks = 40;
     },
     ""},
    {"SoundSwitchWords", {{"PCHOST_SOUND", "no"}}, [](HostOptions& o) { o.sound = false; }, ""},
    {"RangeEnds",
     {{"PCHOST_SCALE", "16"}, {"PCHOST_SCRIPT_GRACE", "0"}},
     [](HostOptions& o) {
       // 16 and 0 are the outermost accepted values; the rows below show 17 and -1 refused.
       o.scale = 16;
       o.scriptGraceTicks = 0;
     },
     ""},
    {"BadScreen",
     {{"PCHOST_SCREEN", "tv"}},
     nullptr,
     "warning: PCHOST_SCREEN=tv is not window or headless; the default is used\n"},
    {"BadClock",
     {{"PCHOST_CLOCK", "fast"}},
     nullptr,
     "warning: PCHOST_CLOCK=fast is not real or virtual; the default is used\n"},
    {"BadClockKeepsTheHeadlessDefault",
     {{"PCHOST_SCREEN", "headless"}, {"PCHOST_CLOCK", "fast"}},
     [](HostOptions& o) {
       // The refused clock word falls back to what headless implies, the virtual clock, and not to
       // the real clock of a default-constructed object.
       o.screen = S::Headless;
       o.virtualClock = true;
     },
     "warning: PCHOST_CLOCK=fast is not real or virtual; the default is used\n"},
    {"ScaleAboveRange",
     {{"PCHOST_SCALE", "17"}},
     nullptr,
     "warning: PCHOST_SCALE=17 is not a number in range; the default is used\n"},
    {"ScaleWithTrailingText",
     {{"PCHOST_SCALE", "2x"}},
     nullptr,
     "warning: PCHOST_SCALE=2x is not a number in range; the default is used\n"},
    {"NegativeGrace",
     {{"PCHOST_SCRIPT_GRACE", "-1"}},
     nullptr,
     "warning: PCHOST_SCRIPT_GRACE=-1 is not a number in range; the default is used\n"},
    {"BadSound",
     {{"PCHOST_SOUND", "maybe"}},
     nullptr,
     "warning: PCHOST_SOUND=maybe is not on or off; the default is used\n"},
    {"EachBadValueIsReportedAndTheGoodOnesKept",
     {{"PCHOST_SCREEN", "tv"}, {"PCHOST_SCALE", "2"}, {"PCHOST_SOUND", "maybe"}},
     [](HostOptions& o) { o.scale = 2; },
     "warning: PCHOST_SCREEN=tv is not window or headless; the default is used\n"
     "warning: PCHOST_SOUND=maybe is not on or off; the default is used\n"},
};

// The row's name becomes part of the test name, so it must be unique within the table and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, HostOptionsFromEnvironment, testing::ValuesIn(kHostCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HostOptions, ForTestsIsHeadlessVirtualAndRecorded) {
  const HostOptions o = HostOptions::forTests();
  EXPECT_EQ(o.screen, S::Headless);
  EXPECT_TRUE(o.virtualClock);
  EXPECT_FALSE(o.sound);
  EXPECT_TRUE(o.recordSound);
}

// ---- DOS settings

struct VersionCase {
  const char* name;
  const char* value;  // null: unset
  DosVersion want;
  // Whether a warning is expected. An empty value gives the default without one, just like an
  // unset variable.
  bool warns;
};

void PrintTo(const VersionCase& c, std::ostream* out) { *out << c.name; }

class DosVersionSetting : public testing::TestWithParam<VersionCase> {};

TEST_P(DosVersionSetting, IsReadAsDosWritesItWithSixTwentyTwoByDefault) {
  const VersionCase& c = GetParam();
  std::string warnings;
  const DosSettings s = readWith(
      {"PCHOST_DOS_VERSION"}, {{"PCHOST_DOS_VERSION", c.value}},
      [] { return DosSettings::fromEnvironment(); }, warnings);
  EXPECT_EQ(s.version, c.want);
  if (c.warns) {
    // c.value is not null here, since the one row with a null value has warns false; adding a null
    // pointer to a string would be undefined.
    EXPECT_EQ(warnings, std::string("warning: PCHOST_DOS_VERSION=") + c.value +
                            " is not a version like 6.22; 6.22 is used\n");
  } else {
    EXPECT_EQ(warnings, "");
  }

  // The parser alone leaves its output alone when it refuses.
  if (c.value != nullptr) {
    // 1.2 is no expected result in the table, so a parser that writes to its output before
    // refusing is noticed.
    DosVersion parsed{1, 2};
    const bool accepted = parseDosVersion(c.value, parsed);
    // The empty string is where setting and parser differ: the setting silently takes the default,
    // while the parser refuses it. Hence acceptance needs both no warning and a non-empty text.
    EXPECT_EQ(accepted, !c.warns && *c.value != '\0');
    // The parentheses keep the preprocessor from splitting the braces at their comma into two
    // macro arguments.
    EXPECT_EQ(parsed, accepted ? c.want : (DosVersion{1, 2}));
  }
}

// The minor part has one or two digits, and a single digit counts tens: "3.3" is {3, 30} and
// "10.1" is {10, 10}. Refused texts expect 6.22, the default.
const VersionCase kVersionCases[] = {
    {"Unset", nullptr, {6, 22}, false},
    {"Empty", "", {6, 22}, false},
    {"ThreeThirty", "3.30", {3, 30}, false},
    {"ThreeTwenty", "3.20", {3, 20}, false},
    {"OneMinorDigitIsTenths", "3.3", {3, 30}, false},
    {"FiveZero", "5.00", {5, 0}, false},
    {"TwoMajorDigits", "10.1", {10, 10}, false},
    {"Word", "six", {6, 22}, true},
    {"NoMinor", "3.", {6, 22}, true},
    {"NoMajor", ".30", {6, 22}, true},
    {"ThreeMinorDigits", "3.300", {6, 22}, true},
    {"ThreeMajorDigits", "100.1", {6, 22}, true},
    {"Dash", "3-30", {6, 22}, true},
    {"Sign", "+3.30", {6, 22}, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, DosVersionSetting, testing::ValuesIn(kVersionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DriveSetting, EntriesInOrderWithTheProblemsOfMalformedOnes) {
  // The semicolons cut this into nine pieces, two of them empty (after the first entry and at the
  // end). Empty pieces are skipped without a problem, which leaves seven entries.
  const auto entries = parseDriveSetting("c=/home/me;;D=/;X;7=/a;E=rel;F=;G=/mnt/usb/;");
  struct Want {
    const char* text;
    // Raised to upper case when accepted, 0 when refused; text keeps the entry as it was typed.
    char letter;
    const char* directory;
    const char* problem;
  };
  const Want want[] = {
      {"c=/home/me", 'C', "/home/me", ""},
      {"D=/", 'D', "/", ""},
      {"X", 0, "", "not LETTER=DIRECTORY"},
      {"7=/a", 0, "", "not LETTER=DIRECTORY"},
      {"E=rel", 0, "", "the directory is not an absolute path"},
      {"F=", 0, "", "the directory is not an absolute path"},
      {"G=/mnt/usb/", 'G', "/mnt/usb/", ""},
  };
  // An assertion that ends the test, because the loop indexes want by the number of entries.
  ASSERT_EQ(entries.size(), std::size(want));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(want[i].text);
    EXPECT_EQ(entries[i].text, want[i].text);
    EXPECT_EQ(entries[i].letter, want[i].letter);
    EXPECT_EQ(entries[i].directory, want[i].directory);
    EXPECT_EQ(entries[i].problem, want[i].problem);
  }
  EXPECT_TRUE(parseDriveSetting("").empty());
  EXPECT_TRUE(parseDriveSetting(";;").empty());
}

TEST(DriveSetting, IsReadFromTheEnvironmentOnlyWhenGiven) {
  std::string warnings;
  const DosSettings unset = readWith(
      {"PCHOST_DRIVES"}, {}, [] { return DosSettings::fromEnvironment(); }, warnings);
  EXPECT_FALSE(unset.drivesGiven);
  const DosSettings empty = readWith(
      {"PCHOST_DRIVES"}, {{"PCHOST_DRIVES", ""}}, [] { return DosSettings::fromEnvironment(); },
      warnings);
  // An empty value counts as not given, so drivesGiven tells whether there is any text to build a
  // map from.
  EXPECT_FALSE(empty.drivesGiven);
  const DosSettings given = readWith(
      {"PCHOST_DRIVES"}, {{"PCHOST_DRIVES", "C=/tmp;Q"}},
      [] { return DosSettings::fromEnvironment(); }, warnings);
  // A malformed entry does not undo this: Q stays in the list with its problem text beside the
  // good C.
  EXPECT_TRUE(given.drivesGiven);
  ASSERT_EQ(given.drives.size(), 2u);
  EXPECT_EQ(given.drives[0].letter, 'C');
  EXPECT_EQ(given.drives[1].problem, "not LETTER=DIRECTORY");
  // Drive problems are reported where the map is built, with the directories checked.
  EXPECT_EQ(warnings, "");
}

// PCHOST_PRINTER: two words, and anything else a file.
TEST(PrinterSetting, WordsPickTheSpoolerOrNothingAndAnythingElseIsAFile) {
  using Kind = PrinterSettings::Kind;
  struct Case {
    const char* name;
    const char* value;
    Kind kind;
    // Stays at the default PRN.TXT for the spooler and for off, since only a value taken as a file
    // name replaces it.
    const char* path;
  };
  const Case cases[] = {
      {"Unset", nullptr, Kind::File, "PRN.TXT"},
      {"Empty", "", Kind::File, "PRN.TXT"},
      {"Spooler", "lp", Kind::Spooler, "PRN.TXT"},
      {"Off", "off", Kind::Off, "PRN.TXT"},
      {"AbsoluteFile", "/tmp/out.prn", Kind::File, "/tmp/out.prn"},
      {"AFileNamedLp", "./lp", Kind::File, "./lp"},
      {"WordsAreExact", "OFF", Kind::File, "OFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string warnings;
    const DosSettings s = readWith(
        {"PCHOST_PRINTER"}, c.value != nullptr ? Env{{"PCHOST_PRINTER", c.value}} : Env{},
        [] { return DosSettings::fromEnvironment(); }, warnings);
    EXPECT_EQ(s.printer.kind, c.kind);
    EXPECT_EQ(s.printer.path, c.path);
    // No value is refused here, as whatever is not one of the two words is a file name.
    EXPECT_EQ(warnings, "");
  }
}

TEST(ScopedEnv, PutsBackWhatWasThere) {
  ::setenv("PCHOST_TEST_KEPT", "before", 1);
  ::unsetenv("PCHOST_TEST_NEW");
  {
    ScopedEnv scope("PCHOST_TEST_KEPT", "during");
    scope.set("PCHOST_TEST_NEW", "x");
    // Second change of the same variable: saved_ now holds "before" and then "during" for it.
    // Undone from the back, it ends as "before"; undone from the front, it would end as "during".
    scope.set("PCHOST_TEST_KEPT", nullptr);
    EXPECT_EQ(::getenv("PCHOST_TEST_KEPT"), nullptr);
  }
  ASSERT_NE(::getenv("PCHOST_TEST_KEPT"), nullptr);
  EXPECT_STREQ(::getenv("PCHOST_TEST_KEPT"), "before");
  // It did not exist before the scope, so it must be removed again, not left behind as an empty
  // string.
  EXPECT_EQ(::getenv("PCHOST_TEST_NEW"), nullptr);
  ::unsetenv("PCHOST_TEST_KEPT");
}

}  // namespace
}  // namespace host
