#include "host/text/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>

#include "host/text/cell_width.h"
#include "host/text/console.h"
#include "host/text/tests/vt_screen.h"

namespace host {
namespace {

using test::VtScreen;

std::string readAvailable(int fd) {
  std::string got;
  char buf[4096];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0 || (p.revents & POLLIN) == 0) break;
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<std::size_t>(n));
  }
  return got;
}

void writeString(int fd, std::string_view s) {
  ASSERT_EQ(::write(fd, s.data(), s.size()), static_cast<ssize_t>(s.size()));
}

// A pseudo-terminal of the given size; the test plays the terminal on the master side.
// Whether `out` holds an SGR sequence (ESC [ digits and semicolons m).
bool hasSgr(const std::string& out) {
  for (std::size_t at = out.find("\x1b["); at != std::string::npos;
       at = out.find("\x1b[", at + 1)) {
    std::size_t i = at + 2;
    while (i < out.size() && ((out[i] >= '0' && out[i] <= '9') || out[i] == ';')) ++i;
    if (i < out.size() && out[i] == 'm') return true;
  }
  return false;
}

struct Pty {
  int master = -1, slave = -1;
  Pty(int rows, int columns) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(columns);
    EXPECT_EQ(::openpty(&master, &slave, nullptr, nullptr, &ws), 0);
    // Bytes the test types are not echoed back into what it reads.
    termios t;
    ::tcgetattr(slave, &t);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(slave, TCSANOW, &t);
  }
  ~Pty() {
    if (master >= 0) ::close(master);
    if (slave >= 0) ::close(slave);
  }
  void type(std::string_view s) { writeString(master, s); }
  std::string output() { return readAvailable(master); }
  bool canonical() {
    termios t;
    ::tcgetattr(slave, &t);
    return (t.c_lflag & ICANON) != 0;
  }
  bool echoes() {
    termios t;
    ::tcgetattr(slave, &t);
    return (t.c_lflag & ECHO) != 0;
  }
  void setEcho(bool on) {
    termios t;
    ::tcgetattr(slave, &t);
    if (on)
      t.c_lflag |= ECHO;
    else
      t.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(slave, TCSANOW, &t);
  }
};

std::unique_ptr<TextConsole> consoleOn(int in, int out, bool colour = true,
                                       int replyMillis = 2000) {
  TerminalSetup setup;
  setup.inputFd = in;
  setup.outputFd = out;
  setup.colour = colour;
  setup.positionReplyMillis = replyMillis;
  setup.handleSignals = false;
  TerminalParts parts = openTerminal(setup);
  return std::make_unique<TextConsole>(std::move(parts.renderer), std::move(parts.keys),
                                       std::make_unique<VirtualClock>());
}

// A console as a program has it: with the signal handlers.
std::unique_ptr<TextConsole> consoleWithSignals(int in, int out) {
  TerminalSetup setup;
  setup.inputFd = in;
  setup.outputFd = out;
  TerminalParts parts = openTerminal(setup);
  return std::make_unique<TextConsole>(std::move(parts.renderer), std::move(parts.keys),
                                       std::make_unique<VirtualClock>());
}

// Writes text at the console's cursor in an attribute and moves the cursor after it.
void put(TextConsole& c, std::string_view text, std::uint8_t attribute) {
  TextScreen& s = c.screen();
  for (const char ch : text) {
    const TextScreen::Cursor at = s.cursor(0);
    s.writeCharacterAndAttribute(0, static_cast<std::uint8_t>(ch), attribute, 1);
    s.setCursorPosition(0, at.row, static_cast<std::uint8_t>(at.column + 1));
  }
}

void newLine(TextConsole& c) {
  c.screen().teletype('\r');
  c.screen().teletype('\n');
}

TEST(TerminalRenderer, DrawsInPlaceBelowThePromptInColour) {
  Pty pty(10, 100);
  VtScreen vt(10, 100, 3, 0);
  vt.setLine(1, "$ ls");
  vt.setLine(2, "$ demo");
  pty.type("\x1b[4;1R");  // the answer to the cursor query, waiting in the input
  auto console = consoleOn(pty.slave, pty.slave);
  put(*console, "Hello", 0x1E);
  put(*console, " you", 0x07);
  newLine(*console);
  put(*console, "World", 0x4F);
  console->finish();
  const std::string out = pty.output();
  vt.feed(out);
  EXPECT_EQ(vt.queries, 1);
  EXPECT_EQ(vt.line(1), "$ ls");
  EXPECT_EQ(vt.line(2), "$ demo");  // the screen's row 0, the prompt's line, is left alone
  EXPECT_EQ(vt.line(3), "Hello you");
  EXPECT_EQ(vt.line(4), "World");
  EXPECT_EQ(vt.cell(3, 0).sgr, "0;93;44");
  EXPECT_EQ(vt.cell(3, 6).sgr, "");  // 07h is the terminal's default
  EXPECT_EQ(vt.cell(4, 4).sgr, "0;97;41");
  // At the end: default colours, the cursor shown, at the start of the next line.
  EXPECT_EQ(vt.sgr(), "");
  EXPECT_TRUE(vt.cursorVisible);
  EXPECT_EQ(vt.row(), 5);
  EXPECT_EQ(vt.column(), 0);
  EXPECT_EQ(out.find("\x1b[H"), std::string::npos);  // nothing absolute, no alternate screen
  EXPECT_EQ(out.find("\x1b[?1049"), std::string::npos);
}

TEST(TerminalRenderer, LongOutputStaysInTheScrollback) {
  Pty pty(10, 80);
  VtScreen vt(10, 80, 8, 0);
  vt.setLine(7, "$ demo");
  pty.type("\x1b[9;1R");
  auto console = consoleOn(pty.slave, pty.slave);
  for (int i = 0; i < 40; ++i) {
    const std::string text = "line " + std::to_string(i) + "\r\n";
    console->dosWriteStandardOutput(text.data(), text.size());
    vt.feed(pty.output());  // keep the pty's buffer from filling up
  }
  console->finish();
  vt.feed(pty.output());
  const std::vector<std::string> all = vt.allLines();
  const auto first = std::find(all.begin(), all.end(), "line 0");
  ASSERT_NE(first, all.end());
  EXPECT_EQ(*(first - 1), "$ demo");
  for (int i = 0; i < 40; ++i) {
    ASSERT_LT(first + i, all.end());
    EXPECT_EQ(*(first + i), "line " + std::to_string(i));
  }
  // The cursor waits on the blank line after the last one, for the shell's prompt.
  EXPECT_EQ(vt.line(vt.row()), "");
  EXPECT_EQ(vt.line(vt.row() - 1), "line 39");
  EXPECT_EQ(vt.column(), 0);
}

TEST(TerminalRenderer, OnlyChangesAreDrawn) {
  Pty pty(10, 80);
  pty.type("\x1b[2;1R");
  auto console = consoleOn(pty.slave, pty.slave);
  put(*console, "copying LETTER.TXT", 0x0E);
  console->flush();
  pty.output();
  put(*console, " 1,234 bytes", 0x0B);
  console->flush();
  const std::string out = pty.output();
  EXPECT_EQ(out.find("LETTER"), std::string::npos);
  EXPECT_NE(out.find("\x1b[19G\x1b[0;96;40m 1,234 bytes"), std::string::npos) << out;
  console->flush();
  EXPECT_EQ(pty.output(), "");
}

TEST(TerminalRenderer, ClipsAtTheTerminalsWidthAndNeverWraps) {
  for (const int width : {60, 80}) {
    SCOPED_TRACE(width);
    Pty pty(10, width);
    VtScreen vt(10, width, 2, 0);
    pty.type("\x1b[3;1R");
    auto console = consoleOn(pty.slave, pty.slave);
    std::string full;
    for (int i = 0; i < 80; ++i) full += static_cast<char>('0' + i % 10);
    put(*console, full, 0x1F);
    newLine(*console);
    put(*console, "next", 0x07);
    console->finish();
    vt.feed(pty.output());
    EXPECT_EQ(vt.line(2), full.substr(0, static_cast<std::size_t>(width)));
    EXPECT_EQ(vt.line(3), "next");
    EXPECT_EQ(vt.row(), 4);
  }
}

TEST(TerminalRenderer, SendsNoControlBytesFromTheCells) {
  Pty pty(10, 80);
  VtScreen vt(10, 80, 0, 0);
  pty.type("\x1b[1;1R");
  auto console = consoleOn(pty.slave, pty.slave);
  TextScreen& s = console->screen();
  for (int code = 0; code < 256; ++code) {
    s.setCursorPosition(0, static_cast<std::uint8_t>(1 + code / 64),
                        static_cast<std::uint8_t>(code % 64));
    s.writeCharacterAndAttribute(0, static_cast<std::uint8_t>(code), 0x07, 1);
  }
  console->finish();
  vt.feed(pty.output());  // fails on any control byte or unknown sequence
  EXPECT_EQ(vt.line(0).rfind(" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼ !\"#", 0), 0u) << vt.line(0);
  EXPECT_NE(vt.line(1).find("~⌂"), std::string::npos);
  EXPECT_EQ(vt.bells, 0);
}

TEST(TerminalRenderer, NoColourSequencesWithNoColor) {
  Pty pty(10, 80);
  VtScreen vt(10, 80, 0, 0);
  pty.type("\x1b[1;1R");
  auto console = consoleOn(pty.slave, pty.slave, false);
  put(*console, "error", 0xCF);
  console->finish();
  const std::string out = pty.output();
  EXPECT_FALSE(hasSgr(out)) << out;
  EXPECT_TRUE(hasSgr("x\x1b[?25lx\x1b[0;31m"));
  vt.feed(out);
  EXPECT_EQ(vt.line(0), "error");

  ::setenv("NO_COLOR", "1", 1);
  EXPECT_FALSE(colourFromEnvironment());
  ::setenv("NO_COLOR", "", 1);
  EXPECT_TRUE(colourFromEnvironment());
  ::unsetenv("NO_COLOR");
  EXPECT_TRUE(colourFromEnvironment());
}

// Writes a UTF-8 text at the console's cursor as the utilities' screen layer does: each
// character in the cells cellWidth gives it.
void putUtf8(TextConsole& c, std::string_view text, std::uint8_t attribute) {
  while (!text.empty()) {
    const ScreenGlyph g = nextGlyph(text);
    for (int cell = 0; cell < g.cells; ++cell) put(c, std::string(1, static_cast<char>(g.code)), attribute);
    text.remove_prefix(g.bytes);
  }
}

struct MenuName {
  const char* label;
  const char* name;
  const char* shown;  // what the terminal shows of it
};
void PrintTo(const MenuName& m, std::ostream* os) { *os << m.label; }

// Each name padded to 16 cells after "A-> " puts the drive in terminal column 16 (from 0):
// "A-> " is 4 cells, so 12 are left for the name and its blanks.
const MenuName kMenuNames[] = {
    {"Ascii", "LETTERS", "LETTERS"},
    {"Umlauts", "\xC3\x84RGER", "ÄRGER"},             // Ä: 2 bytes, 1 cell
    {"Wide", "\xE6\x97\xA5\xE6\x9C\xAC", "????"},  // 2 wide characters: 4 cells
    {"Combining", "CAFE\xCC\x81", "CAFE"},            // the mark takes no cell
    {"InvalidByte", "A\xFF" "B", "A\u00A0B"},          // FFh alone: one cell
};

class MenuColumns : public ::testing::TestWithParam<MenuName> {};

TEST_P(MenuColumns, TheDriveLinesUpOnTheTerminal) {
  Pty pty(10, 80);
  VtScreen vt(10, 80, 0, 0);
  pty.type("\x1b[1;1R");
  auto console = consoleOn(pty.slave, pty.slave);
  std::string line = std::string("A-> ") + GetParam().name;
  padToCells(line, 16);
  putUtf8(*console, line + "D:\\DATA", 0x1E);
  console->finish();
  vt.feed(pty.output());
  EXPECT_EQ(vt.cell(0, 16).glyph, "D");
  EXPECT_EQ(vt.line(0), std::string("A-> ") + GetParam().shown +
                            std::string(12 - cellWidth(GetParam().name), ' ') + "D:\\DATA");
}

INSTANTIATE_TEST_SUITE_P(Names, MenuColumns, ::testing::ValuesIn(kMenuNames),
                         [](const auto& info) { return std::string(info.param.label); });

struct MonoCase {
  std::uint8_t attribute;
  const char* sgr;  // the SGR parameters the cell is drawn with; "" the default
};
void PrintTo(const MonoCase& c, std::ostream* os) { *os << "attribute_" << int(c.attribute); }

// A monochrome adapter's attributes: bit 3 intensity (1), foreground 1 on black underline
// (4), bit 7 blink (5), 70h reverse (7), black on black hidden (8); colours mean nothing.
const MonoCase kMonoCases[] = {
    {0x07, ""},      {0x0F, "0;1"},   {0x01, "0;4"},   {0x09, "0;1;4"},
    {0x70, "0;7"},   {0x78, "0;1;7"}, {0x87, "0;5"},   {0xF0, "0;5;7"},
    {0x00, "0;8"},   {0x0E, "0;1"},   {0x1E, "0;1"},   {0x4F, "0;1"},
    {0x17, ""},
};

class MonochromeAttributes : public ::testing::TestWithParam<MonoCase> {};

TEST_P(MonochromeAttributes, ShowAsIntensityUnderlineReverseAndBlink) {
  Pty pty(10, 80);
  VtScreen vt(10, 80, 0, 0);
  pty.type("\x1b[1;1R");
  auto console = consoleOn(pty.slave, pty.slave);
  console->screen().useMonochromeAdapter();
  ASSERT_EQ(console->screen().videoMode().mode, 7);
  put(*console, "X", GetParam().attribute);
  console->finish();
  const std::string out = pty.output();
  vt.feed(out);
  ASSERT_EQ(vt.cell(0, 0).glyph, "X") << out;
  const std::string expected = GetParam().sgr;
  EXPECT_EQ(vt.cell(0, 0).sgr, expected) << out;
  EXPECT_EQ(out.find("\x1b[0;3"), std::string::npos) << "a colour in " << out;
  EXPECT_EQ(vt.sgr(), "");  // handed back in the default colours
}

INSTANTIATE_TEST_SUITE_P(Table, MonochromeAttributes, ::testing::ValuesIn(kMonoCases),
                         [](const auto& info) {
                           char name[16];
                           std::snprintf(name, sizeof name, "Attribute%02X", info.param.attribute);
                           return std::string(name);
                         });

TEST(TerminalRenderer, WithoutAnAnswerItStillDrawsBelowTheCursor) {
  Pty pty(10, 80);
  VtScreen vt(10, 80, 2, 0);
  vt.setLine(1, "$ demo");
  auto console = consoleOn(pty.slave, pty.slave, true, 0);  // no query at all
  put(*console, "A", 0x07);
  newLine(*console);
  put(*console, "B", 0x07);
  console->flush();
  console->screen().setCursorPosition(0, 1, 1);
  put(*console, "a", 0x07);  // back up one line: still known to be on the terminal
  console->finish();
  vt.feed(pty.output());
  EXPECT_EQ(vt.queries, 0);
  EXPECT_EQ(vt.line(1), "$ demo");
  EXPECT_EQ(vt.line(2), "Aa");
  EXPECT_EQ(vt.line(3), "B");
}

TEST(TerminalRenderer, AStartOnAPartLineUsesTheNextLine) {
  Pty pty(10, 80);
  VtScreen vt(10, 80, 4, 3);
  vt.setLine(4, "abc");
  pty.type("\x1b[5;4R");
  auto console = consoleOn(pty.slave, pty.slave);
  put(*console, "out", 0x07);
  console->finish();
  vt.feed(pty.output());
  EXPECT_EQ(vt.line(4), "abc");
  EXPECT_EQ(vt.line(5), "out");
}

TEST(PlainRenderer, APipeGetsThePlainLines) {
  int out[2], in[2];
  ASSERT_EQ(::pipe(out), 0);
  ASSERT_EQ(::pipe(in), 0);
  writeString(in[1], "y");
  ::close(in[1]);
  {
    auto console = consoleOn(in[0], out[1]);
    for (int i = 0; i < 30; ++i) {
      put(*console, "line " + std::to_string(i), static_cast<std::uint8_t>(0x10 + i % 7));
      newLine(*console);
    }
    put(*console, "Overwrite \x1b[31m? ", 0x0E);
    EXPECT_EQ(console->readKey(), (KeyRead{false, 0x1579}));
    put(*console, "Y", 0x9F);
    newLine(*console);
    put(*console, " Have a nice day!", 0x07);
    EXPECT_TRUE(console->readKey().endOfInput);
  }
  ::close(out[1]);
  std::string expected;
  for (int i = 0; i < 30; ++i) expected += "line " + std::to_string(i) + "\n";
  expected += "Overwrite ←[31m? Y\n Have a nice day!\n";
  EXPECT_EQ(readAvailable(out[0]), expected);
  ::close(out[0]);
  ::close(in[0]);
}

TEST(PlainRenderer, RowsScrolledInScreenMemoryAreNotLost) {
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  {
    auto console = consoleOn(-1, out[1]);
    TextScreen& s = console->screen();
    int row = 1;
    for (int i = 0; i < 40; ++i) {
      // Written straight into screen memory, scrolled by moving the rows there.
      if (row == 25) {
        for (int at = 0; at < 2 * 80 * 24; at += 2)
          s.writeWord(0xB800, static_cast<std::uint16_t>(at),
                      s.readWord(0xB800, static_cast<std::uint16_t>(at + 160)));
        for (int at = 2 * 80 * 24; at < 2 * 80 * 25; at += 2)
          s.writeWord(0xB800, static_cast<std::uint16_t>(at), 0x0720);
        row = 24;
      }
      const std::string text = "line " + std::to_string(i);
      for (std::size_t k = 0; k < text.size(); ++k)
        s.writeWord(0xB800, static_cast<std::uint16_t>(2 * (80 * row + k)),
                    static_cast<std::uint16_t>(0x0E00 | static_cast<std::uint8_t>(text[k])));
      ++row;
    }
    s.setCursorPosition(0, static_cast<std::uint8_t>(row), 0);
  }
  ::close(out[1]);
  std::string expected;
  for (int i = 0; i < 40; ++i) expected += "line " + std::to_string(i) + "\n";
  EXPECT_EQ(readAvailable(out[0]), expected);
  ::close(out[0]);
}

TEST(TerminalKeys, FromTheTerminalInRawModeForTheWholeRun) {
  Pty pty(10, 80);
  EXPECT_TRUE(pty.canonical());
  pty.type("\x1b[3;1R");
  auto console = consoleOn(pty.slave, pty.slave);
  // Typed while the program is busy, before any key is awaited: not a whole line, so only a
  // terminal already out of its line mode hands these over; and it echoes none of them.
  EXPECT_FALSE(pty.canonical());
  pty.type("y\x1b[B\x1b[21~");
  EXPECT_EQ(console->readKey(), (KeyRead{false, 0x1579}));
  EXPECT_FALSE(pty.canonical());
  EXPECT_EQ(console->readKey(), (KeyRead{false, 0x5000}));
  EXPECT_EQ(console->peekKey(), (KeyRead{false, 0x4400}));
  EXPECT_EQ(console->readKey(), (KeyRead{false, 0x4400}));
  EXPECT_EQ(console->peekKey(), std::nullopt);
  pty.type("\x1b");  // a lone Esc is told from a sequence by the short wait
  EXPECT_EQ(console->readKey(), (KeyRead{false, 0x011B}));
  EXPECT_FALSE(pty.canonical());
  console.reset();  // the end of the run hands the terminal back
  EXPECT_TRUE(pty.canonical());
  console = consoleOn(pty.slave, pty.slave, true, 0);
  ::close(pty.master);  // the terminal hangs up: the end of input
  pty.master = -1;
  EXPECT_TRUE(console->readKey().endOfInput);
}

TEST(TerminalKeys, KeysTypedWhileBusyAreNotEchoed) {
  Pty pty(10, 80);
  pty.setEcho(true);  // the terminal as a shell leaves it
  pty.type("\x1b[3;1R");
  auto console = consoleOn(pty.slave, pty.slave);
  EXPECT_FALSE(pty.echoes());
  put(*console, "beeping", 0x0E);
  console->flush();
  (void)pty.output();
  pty.type("n");  // while the program beeps, before it reads the key
  ::usleep(20000);
  EXPECT_EQ(pty.output(), "");  // the terminal echoed nothing
  EXPECT_EQ(console->peekKey(), (KeyRead{false, 0x316E}));
  EXPECT_EQ(console->readKey(), (KeyRead{false, 0x316E}));
  console.reset();
  EXPECT_TRUE(pty.echoes());  // handed back as it was
  EXPECT_TRUE(pty.canonical());
}

TEST(TerminalKeys, KeysTypedBeforeTheCursorAnswerAreKept) {
  Pty pty(10, 80);
  pty.type("q\x1b[3;1R\x1b[A");
  auto console = consoleOn(pty.slave, pty.slave);
  EXPECT_EQ(console->readKey(), (KeyRead{false, 0x1071}));
  EXPECT_EQ(console->readKey(), (KeyRead{false, 0x4800}));
}

TEST(TerminalKeys, FromAPipe) {
  int in[2], out[2];
  ASSERT_EQ(::pipe(in), 0);
  ASSERT_EQ(::pipe(out), 0);
  auto console = consoleOn(in[0], out[1]);
  writeString(in[1], "y\n\x1b[A\x1b");
  std::thread later([&] {
    // Whether the rest comes before or after the wait for a lone Esc, the keys are the same.
    writeString(in[1], "OP");
    ::close(in[1]);
  });
  EXPECT_EQ(console->readKey(), (KeyRead{false, 0x1579}));
  EXPECT_EQ(console->readKey(), (KeyRead{false, 0x1C0D}));
  EXPECT_EQ(console->readKey(), (KeyRead{false, 0x4800}));
  later.join();
  const KeyRead k = console->readKey();
  if (k.keyWord == 0x011B) {
    EXPECT_EQ(console->readKey(), (KeyRead{false, 0x184F}));  // O
    EXPECT_EQ(console->readKey(), (KeyRead{false, 0x1950}));  // P
  } else {
    EXPECT_EQ(k, (KeyRead{false, 0x3B00}));  // F1
  }
  EXPECT_TRUE(console->readKey().endOfInput);
  EXPECT_TRUE(console->peekKey()->endOfInput);
  console.reset();
  ::close(in[0]);
  ::close(out[0]);
  ::close(out[1]);
}

TEST(TerminalSignals, InterruptRestoresTheTerminal) {
  Pty pty(10, 80);
  pty.type("\x1b[3;1R");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TerminalSetup setup;
    setup.inputFd = setup.outputFd = pty.slave;
    TerminalParts parts = openTerminal(setup);  // with the signal handlers
    TextConsole console(std::move(parts.renderer), std::move(parts.keys),
                        std::make_unique<VirtualClock>());
    console.screen().setCursorShape(0x20, 0);
    put(console, "working", 0x1E);
    console.readKey();
    ::_exit(99);
  }
  VtScreen vt(10, 80, 2, 0);
  // Wait (bounded) until the child reads a key in raw mode with its screen drawn: raw mode
  // comes first, so a slow child (a sanitizer build) may not have drawn yet.
  for (int i = 0; i < 10000 && (pty.canonical() || vt.line(2) != "working" || vt.cursorVisible);
       ++i) {
    vt.feed(pty.output());
    ::usleep(1000);
  }
  ASSERT_FALSE(pty.canonical());
  vt.feed(pty.output());
  ASSERT_EQ(vt.line(2), "working");
  EXPECT_FALSE(vt.cursorVisible);
  EXPECT_EQ(vt.sgr(), "0;93;44");
  ::kill(child, SIGINT);
  int status = 0;
  pid_t done = 0;
  for (int i = 0; i < 10000 && done == 0; ++i) {
    done = ::waitpid(child, &status, WNOHANG);
    if (done == 0) ::usleep(1000);
  }
  if (done == 0) {
    ::kill(child, SIGKILL);  // the interrupt did not end it
    ::waitpid(child, &status, 0);
    FAIL() << "still running after SIGINT";
  }
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGINT);
  EXPECT_TRUE(pty.canonical());
  vt.feed(pty.output());
  EXPECT_TRUE(vt.cursorVisible);
  EXPECT_EQ(vt.sgr(), "");
  EXPECT_EQ(vt.line(2), "working");
  EXPECT_EQ(vt.row(), 3);
  EXPECT_EQ(vt.column(), 0);
}

// Ends a child the test did not see end, so a failed test never leaves one behind.
struct ChildGuard {
  pid_t pid;
  bool reaped = false;
  ~ChildGuard() {
    if (reaped) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
};

// Waits (bounded) for the child's status change; false when none came.
bool waitChild(pid_t child, int& status, int options) {
  for (int i = 0; i < 10000; ++i) {
    const pid_t done = ::waitpid(child, &status, WNOHANG | options);
    if (done == child) return true;
    ::usleep(1000);
  }
  return false;
}

TEST(TerminalSignals, StopHandsTheTerminalBackAndContinueTakesItAgain) {
  Pty pty(10, 80);
  pty.type("\x1b[3;1R");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A group of its own, whose parent is in another group of the session: never an orphaned
    // group, which the kernel would not stop (however the test runner starts the test).
    ::setpgid(0, 0);
    KeyRead k;
    {
      auto console = consoleWithSignals(pty.slave, pty.slave);
      put(*console, "working", 0x1E);
      k = console->readKey();
    }  // the end of the run hands the terminal back
    ::_exit(k.character() == 'x' ? 42 : 1);
  }
  ChildGuard guard{child};
  for (int i = 0; i < 10000 && pty.canonical(); ++i) ::usleep(1000);
  ASSERT_FALSE(pty.canonical());
  std::string drawn;
  for (int i = 0; i < 1000 && drawn.find("working") == std::string::npos; ++i) {
    ::usleep(10000);  // drawn, waiting for the key
    drawn += pty.output();
  }
  ::kill(child, SIGTSTP);
  int status = 0;
  ASSERT_TRUE(waitChild(child, status, WUNTRACED));
  ASSERT_TRUE(WIFSTOPPED(status));
  EXPECT_TRUE(pty.canonical());  // the shell gets its terminal as it was
  const std::string atStop = pty.output();
  EXPECT_NE(atStop.find("\x1b[0m"), std::string::npos) << atStop;  // default colours
  ::kill(child, SIGCONT);
  for (int i = 0; i < 10000 && pty.canonical(); ++i) ::usleep(1000);
  EXPECT_FALSE(pty.canonical());
  // Drawn again, with its colours, once it is back.
  std::string again;
  for (int i = 0; i < 1000 && again.find("working") == std::string::npos; ++i) {
    ::usleep(10000);
    again += pty.output();
  }
  EXPECT_NE(again.find("\x1b[0;93;44mworking"), std::string::npos) << again;
  pty.type("x");
  ASSERT_TRUE(waitChild(child, status, 0));
  guard.reaped = true;
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 42);
  EXPECT_TRUE(pty.canonical());
}

TEST(TerminalSignals, AnInterruptWritesWhatAPipeHasNotGot) {
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  int in[2];
  ASSERT_EQ(::pipe(in), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(out[0]);
    auto console = consoleWithSignals(in[0], out[1]);
    const std::string text = "GETTING C:\\BIG.DAT\r\nhalf";
    console->dosWriteStandardOutput(text.data(), text.size());
    console->screen().present();  // an ordinary present: a pipe gets nothing yet
    ::write(out[1], "|", 1);     // tells the test it got here
    for (;;) ::pause();          // a long copy
  }
  ChildGuard guard{child};
  ::close(out[1]);
  char mark = 0;
  ASSERT_EQ(::read(out[0], &mark, 1), 1);
  EXPECT_EQ(mark, '|');
  ::kill(child, SIGTERM);
  int status = 0;
  ASSERT_TRUE(waitChild(child, status, 0));
  guard.reaped = true;
  EXPECT_TRUE(WIFSIGNALED(status));
  std::string got;
  char buf[256];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) got.append(buf, n);
  EXPECT_EQ(got, "GETTING C:\\BIG.DAT\nhalf\n");
  ::close(out[0]);
  ::close(in[0]);
  ::close(in[1]);
}

}  // namespace
}  // namespace host
