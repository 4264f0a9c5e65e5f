// Start-up: switch matching, the colour file, palette values, the text screens and the
// colour file's failures.
#include <gtest/gtest.h>

#include <cerrno>

#include "host/bgi/bgi.h"
#include "host/core/tests/scoped_env.h"
#include "quiz/tests/fixture.h"

namespace ponderoo::tests {
namespace {

struct SwitchCase {
  const char* name;
  const char* argument;
  int want;
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class MatchSwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(MatchSwitch, MatchesPrefixesAfterLeadingNonLetters) {
  const std::vector<std::string> table = {"VER", "NOMOUSE", "NOSOUND", "S", "VIRAZAROZEZ"};
  EXPECT_EQ(matchSwitch(GetParam().argument, table), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, MatchSwitch,
    ::testing::Values(SwitchCase{"Ver", "/VER", kSwitchVersion},
                      SwitchCase{"VersionIsVer", "/VERSION", kSwitchVersion},
                      SwitchCase{"LowerCase", "/nomouse", kSwitchNoMouse},
                      SwitchCase{"Dash", "-nosound", kSwitchNoSound},
                      SwitchCase{"LoneS", "-s", kSwitchSound},
                      SwitchCase{"SoundOffIsS", "/SOUNDOFF", kSwitchSound},
                      SwitchCase{"SilentIsS", "/SILENT", kSwitchSound},
                      SwitchCase{"NoSlash", "ver", kSwitchVersion},
                      SwitchCase{"DigitsBefore", "12nomouse", kSwitchNoMouse},
                      SwitchCase{"HiddenWord", "/virazarozez", kSwitchAlwaysRight},
                      // "NOM" is shorter than both words that begin so.
                      SwitchCase{"TooShort", "/NOM", -1}, SwitchCase{"LoneSlash", "/", -1},
                      SwitchCase{"Digits", "123", -1}, SwitchCase{"Empty", "", -1},
                      SwitchCase{"OtherWord", "/x", -1}),
    CaseName{});

TEST(SwitchTableTest, TheHiddenWordComesFromTheSetting) {
  {
    host::ScopedEnv unset("PCHOST_PONDEROO_KEY", nullptr);
    EXPECT_EQ(switchTable().back(), "VIRAZAROZEZ");
  }
  host::ScopedEnv key("PCHOST_PONDEROO_KEY", "OPENSESAME");
  const std::vector<std::string> table = switchTable();
  EXPECT_EQ(matchSwitch("/opensesame", table), kSwitchAlwaysRight);
  EXPECT_EQ(matchSwitch("/virazarozez", table), -1);
}

struct ColourCase {
  const char* name;
  std::string text;
  std::uint8_t face;             // token 3
  PaletteEntry entry0, entry15;  // tokens 17-19 and 62-64
};
void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

std::string tokens(int from, int count, const char* separator = " ") {
  std::string s;
  for (int i = 0; i < count; ++i) s += std::to_string(from + i) + separator;
  return s;
}

class ColourFileParser : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourFileParser, ReadsSixteenColoursAndSixteenTriples) {
  const ColourFile f = parseColourFile(bytesOf(GetParam().text));
  EXPECT_EQ(f.colours.face, GetParam().face);
  EXPECT_EQ(f.palette[0], GetParam().entry0);
  EXPECT_EQ(f.palette[15], GetParam().entry15);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ColourFileParser,
    ::testing::Values(
        // Tokens 1..64 hold the numbers 1..64: face is 3, entry 0 is 17 18 19, entry 15 is
        // tokens 62 63 64.
        ColourCase{"Blanks", tokens(1, 64), 3, {17, 18, 19}, {62, 63, 64}},
        ColourCase{"LineFeeds", tokens(1, 64, "\n"), 3, {17, 18, 19}, {62, 63, 64}},
        ColourCase{"CrLf", tokens(1, 64, "\r\n"), 3, {17, 18, 19}, {62, 63, 64}},
        ColourCase{"RunsOfSeparators", tokens(1, 64, "  \n \n"), 3, {17, 18, 19}, {62, 63, 64}},
        // A leading blank is an empty first token (0): every value moves on by one token.
        ColourCase{"LeadingBlank", " " + tokens(1, 63), 2, {16, 17, 18}, {61, 62, 63}},
        // 256 is kept modulo 256: 0; 300 -> 44.
        ColourCase{"Modulo256",
                   "1 2 256 " + tokens(4, 13) + "300 1 2 " + tokens(20, 45),
                   0,
                   {44, 1, 2},
                   {62, 63, 64}},
        // "1234" counts by its first three characters, 123; the 4 is passed over.
        ColourCase{
            "LongTokenBounded", "1 2 1234 " + tokens(4, 61), 123, {17, 18, 19}, {62, 63, 64}},
        // A tab separates nothing: "7\t9" is one token read as 7.
        ColourCase{"TabInsideToken", "1 2 7\t9 " + tokens(4, 61), 7, {17, 18, 19}, {62, 63, 64}},
        // Trailing letters end the number: "5x" is 5.
        ColourCase{"DigitsThenLetter", "1 2 5x " + tokens(4, 61), 5, {17, 18, 19}, {62, 63, 64}},
        // Only 20 tokens: the rest are 0.
        ColourCase{"ShortFile", tokens(1, 20), 3, {17, 18, 19}, {0, 0, 0}},
        ColourCase{"Empty", "", 0, {0, 0, 0}, {0, 0, 0}}),
    CaseName{});

TEST(ColourFileTest, RolesInTokenOrder) {
  const ColourFile f = parseColourFile(bytesOf(tokens(1, 64)));
  const InterfaceColours& c = f.colours;
  const std::uint8_t got[16] = {c.highlight,    c.shadow,   c.face,         c.groove,
                                c.thermometer,  c.prompt,   c.answer,       c.choosingFill,
                                c.choosingText, c.message,  c.questionArea, c.printing,
                                c.title,        c.warranty, c.help,         c.score};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(got[i], i + 1) << "token " << i + 1;
}

struct PaletteCase {
  const char* name;
  std::uint16_t red, green, blue;
  std::uint8_t want;
};
void PrintTo(const PaletteCase& c, std::ostream* os) { *os << c.name; }

class RgbToPaletteValue : public ::testing::TestWithParam<PaletteCase> {};

TEST_P(RgbToPaletteValue, TopTwoBitsOfEachComponent) {
  EXPECT_EQ(rgbToPaletteValue(GetParam().red, GetParam().green, GetParam().blue), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(
    Triples, RgbToPaletteValue,
    ::testing::Values(
        PaletteCase{"Black", 0, 0, 0, 0}, PaletteCase{"LowComponentsAddNothing", 63, 63, 63, 0},
        // 64 = bit 6 only: blue -> bit 3 (8), green -> bit 4 (16), red -> bit 5 (32).
        PaletteCase{"LowIntensityBlue", 0, 0, 64, 0x08},
        PaletteCase{"LowIntensityGreen", 0, 64, 0, 0x10},
        PaletteCase{"LowIntensityRed", 64, 0, 0, 0x20},
        // 128 = bit 7 only: blue bit 0, green bit 1, red bit 2.
        PaletteCase{"HighIntensityBlue", 0, 0, 128, 0x01},
        PaletteCase{"HighIntensityRed", 191, 0, 0, 0x04},
        // 255: both bits of every component, 0x3F.
        PaletteCase{"White", 255, 255, 255, 0x3F},
        // 170 = 1010 1010b: bit 7 set, bit 6 clear -> EGA's 0x01 for blue (CGA blue).
        PaletteCase{"Cga170Blue", 0, 0, 170, 0x01},
        // 85 = 0101 0101b: bit 6 only. Red 170 (4) + green 85 (16) -> 0x14, EGA brown.
        PaletteCase{"Brown", 170, 85, 0, 0x14},
        // Bits above 7 are not looked at: 256 is 0.
        PaletteCase{"NinthBitIgnored", 256, 256, 256, 0}),
    CaseName{});

TEST_F(ProgramTest, HelpScreenOnlyForAFirstSlashQuestionMark) {
  EXPECT_EQ(run({"/?"}), 0);
  EXPECT_EQ(exitText(), helpText());
  EXPECT_NE(exitText().find("/NOSOUND - defaults to no sound\n"), std::string::npos);
  EXPECT_EQ(exitText().find("VIRAZAROZEZ"), std::string::npos);  // not listed
}

TEST_F(ProgramTest, VersionScreenWhereverTheSwitchStands) {
  EXPECT_EQ(run({"/ver", "/nosound"}), 0);
  EXPECT_EQ(exitText(), versionText());
  resetProgramState();
  EXPECT_EQ(run({"/nosound", "/VERSION"}), 0);
  EXPECT_EQ(exitText(), versionText());
  EXPECT_NE(versionText().find("100% IBM"), std::string::npos);
}

TEST_F(ProgramTest, MissingOrEmptyColourFileIsFatal) {
  setDataDirectories({dir_.path()});
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(exitText(), "ERROR : Can't find PALETTE file!\n");
  EXPECT_FALSE(host::bgi().graphicsOn());
  resetProgramState();
  setDataDirectories({dir_.path()});
  write("INFO.PDR", "");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(exitText(), "ERROR : Can't find PALETTE file!\n");
}

TEST_F(ProgramTest, UnreadableColourFileIsFatal) {
  // Refused at the open, or failing at a read, with no device error to ask about.
  for (const host::FaultOp op : {host::FaultOp::Open, host::FaultOp::Read}) {
    SCOPED_TRACE(op == host::FaultOp::Open ? "open" : "read");
    resetProgramState();
    setDataDirectories({dir_.path()});
    write("INFO.PDR", tokens(1, 64));
    faults_.clear();
    faults_.inject({op, "INFO.PDR", EACCES, -1});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(exitText(), "ERROR : Can't open PALETTE file!\n\n");
  }
}

TEST_F(ProgramTest, PaletteRegistersFromTheColourFile) {
  // Entry i of the file is (i * 16, 255 - i * 16, 128): the registers hold their values.
  std::string text = tokens(1, 16);
  for (int i = 0; i < 16; ++i)
    text += std::to_string(i * 16) + " " + std::to_string(255 - i * 16) + " 128 ";
  write("INFO.PDR", text);
  gPalette = parseColourFile(bytesOf(text)).palette;
  ASSERT_TRUE(host::bgi().initGraph());
  applyPalette();
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(h.vga().attributeRegister(i),
              rgbToPaletteValue(static_cast<std::uint16_t>(i * 16),
                                static_cast<std::uint16_t>(255 - i * 16), 128))
        << "register " << i;
}

}  // namespace
}  // namespace ponderoo::tests
