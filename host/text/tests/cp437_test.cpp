/*
 * Checks the code page 437 tables in both directions: codes to UTF-8 glyphs, and typed Unicode
 * characters back to codes. The directions are not mirror images, since the pictures of control
 * codes are shown but have no way back.
 */
#include "host/text/cp437.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(Cp437, GlyphsOfSampleCodes) {
  struct Case {
    std::uint8_t code;
    const char* utf8;
  };
  const Case cases[] = {
      {0x00, " "}, {0x01, "☺"}, {0x02, "☻"}, {0x03, "♥"},      {0x07, "•"}, {0x08, "◘"},
      {0x0A, "◙"}, {0x0D, "♪"}, {0x1A, "→"}, {0x1B, "←"},      {0x1F, "▼"}, {0x20, " "},
      {0x41, "A"}, {0x7E, "~"}, {0x7F, "⌂"}, {0x80, "Ç"},      {0x82, "é"}, {0x9B, "¢"},
      {0xB0, "░"}, {0xB3, "│"}, {0xC9, "╔"}, {0xCD, "═"},      {0xDB, "█"}, {0xE1, "ß"},
      {0xE3, "π"}, {0xF8, "°"}, {0xFE, "■"}, {0xFF, "\u00A0"},
  };
  for (const Case& c : cases) EXPECT_EQ(cp437ToUtf8(c.code), c.utf8) << int(c.code);
}

TEST(Cp437, NoCodeGivesAControlByte) {
  for (int code = 0; code < 256; ++code) {
    const std::string_view g = cp437ToUtf8(static_cast<std::uint8_t>(code));
    // An empty glyph would pass the byte loop below without a single check.
    ASSERT_FALSE(g.empty()) << code;
    for (const char c : g) {
      // Where char is signed, a UTF-8 byte such as E2h is negative and would fail the comparison
      // with 20h.
      const auto b = static_cast<std::uint8_t>(c);
      EXPECT_TRUE(b >= 0x20 && b != 0x7F) << "code " << code;
    }
  }
}

TEST(Cp437, EscapeInANameIsShownHarmless) {
  EXPECT_EQ(cp437StringToUtf8("A\x1b[31mB\a"), "A←[31mB•");
}

TEST(Cp437, TypedCharactersBackToCodes) {
  EXPECT_EQ(unicodeToCp437(U'é'), 0x82);
  EXPECT_EQ(unicodeToCp437(U'A'), 0x41);
  EXPECT_EQ(unicodeToCp437(U'█'), 0xDB);
  EXPECT_EQ(unicodeToCp437(U'€'), std::nullopt);
  // The pictures of the control codes are not typed characters.
  EXPECT_EQ(unicodeToCp437(U'☺'), std::nullopt);
  EXPECT_EQ(unicodeToCp437(U'⌂'), std::nullopt);
  // Every glyph of 0x20-0xFE comes back to its own code.
  for (int code = 0x20; code < 0xFF; ++code) {
    // 7Fh shows as ⌂, which has no code on the way back, as checked above.
    if (code == 0x7F) continue;
    const std::string_view g = cp437ToUtf8(static_cast<std::uint8_t>(code));
    char32_t cp = 0;
    const auto b0 = static_cast<std::uint8_t>(g[0]);
    if (g.size() == 1) cp = b0;
    // é is C3 A9: 03h << 6 gives C0h, and with 29h that is E9h.
    if (g.size() == 2) cp = (b0 & 0x1F) << 6 | (g[1] & 0x3F);
    // █ is E2 96 88: 2000h, 580h and 08h together give 2588h.
    if (g.size() == 3) cp = (b0 & 0x0F) << 12 | (g[1] & 0x3F) << 6 | (g[2] & 0x3F);
    EXPECT_EQ(unicodeToCp437(cp), code);
  }
}

}  // namespace
}  // namespace host
