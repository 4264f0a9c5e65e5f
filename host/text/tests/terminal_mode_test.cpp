/*
 * Checks the monochrome decision in two layers: the terminfo lookup for a type name, then the full
 * decision from NO_COLOR, the output descriptor and TERM. The second layer needs a real terminal
 * descriptor, so its fixture opens a pseudo-terminal, and pipes stand for output that is no
 * terminal.
 */
#include "host/text/terminal_mode.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

namespace host {
namespace {

struct TypeCase {
  const char* term;
  bool lacksColours;
};
void PrintTo(const TypeCase& c, std::ostream* os) { *os << (*c.term ? c.term : "empty"); }

// The colours of each type as Debian's ncurses-base lists them (infocmp): dumb, vt100 and
// vt220 have none (-1), xterm, screen and linux 8, xterm-256color 256.
const TypeCase kTypes[] = {
    {"dumb", true},
    {"vt100", true},
    {"vt220", true},
    {"xterm", false},
    {"screen", false},
    {"linux", false},
    {"xterm-256color", false},
    {"", false},
    {"no-such-terminal-type", false},
};

class TerminalType : public ::testing::TestWithParam<TypeCase> {};

TEST_P(TerminalType, ColoursFromTerminfo) {
  EXPECT_EQ(terminalTypeLacksColours(GetParam().term), GetParam().lacksColours);
}

// Test names may hold only letters, digits and underscores, so "xterm-256color" becomes
// "xterm_256color", and the empty type needs a name of its own.
INSTANTIATE_TEST_SUITE_P(Types, TerminalType, ::testing::ValuesIn(kTypes), [](const auto& info) {
  std::string n = *info.param.term ? info.param.term : "empty";
  for (char& c : n) {
    if (c == '-') c = '_';
  }
  return n;
});

// NO_COLOR and TERM as the process has them, put back after each test.
class MonochromeTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    save("NO_COLOR", noColor_);
    save("TERM", term_);
    // Comes after both saves: TearDown runs even when this assertion fails, and then restores the
    // true values.
    ASSERT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
  }
  void TearDown() override {
    restore("NO_COLOR", noColor_);
    restore("TERM", term_);
    ::close(master_);
    ::close(slave_);
  }
  static void save(const char* name, std::optional<std::string>& into) {
    // An unset variable leaves the optional empty, which restore() turns into unsetenv; one set to
    // "" stays distinct. The string is a copy, since setenv may replace what getenv points to.
    if (const char* v = std::getenv(name)) into = v;
  }
  static void restore(const char* name, const std::optional<std::string>& v) {
    if (v)
      ::setenv(name, v->c_str(), 1);
    else
      ::unsetenv(name);
  }
  std::optional<std::string> noColor_, term_;
  int master_ = -1, slave_ = -1;
};

TEST_F(MonochromeTerminal, NoColorOnATerminalOrAPipe) {
  ::setenv("TERM", "xterm-256color", 1);
  ::setenv("NO_COLOR", "1", 1);
  EXPECT_TRUE(monochromeTerminal(slave_));
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  // NO_COLOR is looked at before the descriptor, so it holds for a pipe too.
  EXPECT_TRUE(monochromeTerminal(p[1]));
  ::setenv("NO_COLOR", "", 1);  // empty counts as unset
  EXPECT_FALSE(monochromeTerminal(slave_));
  EXPECT_FALSE(monochromeTerminal(p[1]));
  ::close(p[0]);
  ::close(p[1]);
}

TEST_F(MonochromeTerminal, TheTerminalsTypeCountsOnlyOnATerminal) {
  ::unsetenv("NO_COLOR");
  ::setenv("TERM", "dumb", 1);
  EXPECT_TRUE(monochromeTerminal(slave_));
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  EXPECT_FALSE(monochromeTerminal(p[1]));  // plain text anyway; the colours stay
  ::close(p[0]);
  ::close(p[1]);
  ::setenv("TERM", "vt100", 1);
  EXPECT_TRUE(monochromeTerminal(slave_));
  ::setenv("TERM", "xterm", 1);
  EXPECT_FALSE(monochromeTerminal(slave_));
  ::unsetenv("TERM");
  // Without TERM the type is a null pointer, which counts as unknown and keeps the colours.
  EXPECT_FALSE(monochromeTerminal(slave_));
}

}  // namespace
}  // namespace host
