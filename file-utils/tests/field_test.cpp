/*
 * Scripts keys into editField and checks the text it returns, callStatus, the drawn row and the
 * bells, then exercises the cursor and attribute helpers. Tests that need keys call startConsole,
 * which replaces the console made by SetUp; the field functions take no console argument and work
 * on the current one. Columns and rows passed to editField and readScreenAttribute count from 1,
 * while row() and the screen's cursor count from 0, so field row 5 is read back as row 4.
 */
#include "file-utils/field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "file-utils/screen.h"
#include "file-utils/tests/fixture.h"

using namespace fileutils;
using namespace fileutils::tests;

namespace {

class FieldInput : public ConsoleTest {
 protected:
  // Goes through shown(), which empties the renderer's transcript, so this counts the bells since
  // the last call and a second call would give 0.
  int bells() {
    const auto t = shown();
    return static_cast<int>(std::count(t.begin(), t.end(), "bell"));
  }
};

// Both sequences begin with the Escape byte. The "a" typed before them in the table must survive,
// which shows they are not taken for the Escape key.
constexpr char kUp[] = "\x1b[A";
constexpr char kF1[] = "\x1bOP";

// Scripted keys into a field at column 10, row 5, attribute 9Fh.
TEST_F(FieldInput, ScriptedKeys) {
  struct Case {
    const char* name;
    std::string keys;
    std::size_t maxLength;
    char caseMode;
    std::string result;
    int status;
    std::string echo;  // row 4 (the fifth) afterwards
    int bells;
  };
  const std::string blank = "{9F} ";
  // Column 10 leaves nine cells of 07h before the field, hence the nine blanks in the echoes.
  // Rubbed-out cells keep 9Fh: "abc", two backspaces and "d" leave "{9F}ad " with one blank.
  const Case cases[] = {
      {"one key upper-cased", "y\r", 1, 'U', "Y", 0, "{07}" + std::string(9, ' ') + "{9F}Y", 0},
      {"full field rings", "yn\r", 1, 'U', "Y", 0, "{07}" + std::string(9, ' ') + "{9F}Y", 1},
      {"empty", "\r", 3, 'U', "", 0, "", 0},
      {"escape takes all back",
       "ab\x1b"
       "c\r",
       5, 'x', "c", 0, "{07}" + std::string(9, ' ') + "{9F}c ", 0},
      {"escape on empty is silent", "\x1b\r", 5, 'x', "", 0, "", 0},
      {"backspace on empty rings", "\x7f\r", 5, 'x', "", 0, "", 1},
      {"backspace",
       "abc\x7f\x7f"
       "d\r",
       5, 'x', "ad", 0, "{07}" + std::string(9, ' ') + "{9F}ad ", 0},
      {"lower mode", "AbC\r", 5, 'L', "abc", 0, "{07}" + std::string(9, ' ') + "{9F}abc", 0},
      {"arrows, function keys and tab do nothing", std::string("a") + kUp + kF1 + "\t" + "b\r", 5,
       'U', "AB", 0, "{07}" + std::string(9, ' ') + "{9F}AB", 0},
      {"control characters are typed", "\x01\r", 2, 'U', "\x01", 0,
       "{07}" + std::string(9, ' ') + "{9F}☺", 0},
      {"code page characters", "ä\r", 2, 'U', "\x84", 0, "{07}" + std::string(9, ' ') + "{9F}ä", 0},
      {"end of input cancels", "ab", 5, 'U', "", kInputEnded,
       "{07}" + std::string(9, ' ') + "{9F}AB", 0},
      {"end of input on an empty field", "", 1, 'U', "", kInputEnded, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startConsole(c.keys);
    // Discards what starting the console sent, so that bells() below counts the field's own.
    shown();
    // "old" and 99 match no expected result, so a call that left either one untouched would fail.
    std::string buffer = "old";
    callStatus = 99;
    editField(10, 5, 0x9F, c.maxLength, c.caseMode, buffer);
    EXPECT_EQ(buffer, c.result);
    EXPECT_EQ(callStatus, c.status);
    EXPECT_EQ(row(4), c.echo);
    EXPECT_EQ(bells(), c.bells);
  }
}

TEST_F(FieldInput, CursorEndsAfterTheEcho) {
  // The literal is split because a hex escape swallows every hex digit after it: "\x1bc" would not
  // be Escape and then c.
  startConsole(
      "ab\x1b"
      "c\r");
  std::string buffer;
  editField(10, 5, 0x9F, 5, 'U', buffer);
  EXPECT_EQ(screen().cursor(0).row, 4);
  // Field column 10 is cursor column 9; the single "c" left after Escape moves the cursor on to
  // 10.
  EXPECT_EQ(screen().cursor(0).column, 10);
}

TEST_F(FieldInput, BadArgumentsReadNoKey) {
  struct Case {
    int column, row;
    std::size_t maxLength;
  };
  // Each case breaks one argument only: a column outside 1 to 80, a row outside 1 to 25, or a
  // length of 0.
  for (const Case& c :
       {Case{81, 5, 1}, Case{0, 5, 1}, Case{10, 0, 1}, Case{10, 26, 1}, Case{10, 5, 0}}) {
    SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
    startConsole("y\r");
    std::string buffer = "old";
    editField(c.column, c.row, 0x9F, c.maxLength, 'U', buffer);
    EXPECT_EQ(callStatus, 1);
    EXPECT_EQ(buffer, "");
    // The key is still there for the next read.
    editField(1, 1, 0x9F, 1, 'U', buffer);
    EXPECT_EQ(buffer, "Y");
  }
}

TEST_F(FieldInput, LongerThanTheOldByteLimit) {
  startConsole(std::string(300, 'k') + "\r");
  std::string buffer;
  // 300 is beyond 255; a length kept in one byte would wrap to 44 and cut the text.
  editField(1, 1, 0x07, 300, 'U', buffer);
  EXPECT_EQ(buffer, std::string(300, 'K'));
}

TEST_F(FieldInput, SilentWithoutTheBell) {
  // Backspace on an empty field and a second y in a full one would each ring if the bell were on.
  startConsole("\x7fyy\r");
  bellEnabled = 0;
  std::string buffer;
  editField(1, 1, 0x07, 1, 'U', buffer);
  bellEnabled = 1;
  EXPECT_EQ(buffer, "Y");
  EXPECT_EQ(bells(), 0);
}

TEST_F(FieldInput, HideAndRestoreTheCursor) {
  restoreTextCursor();  // before any hide: the saved shape of program start
  EXPECT_EQ(screen().cursor(0).startLine, 11);
  EXPECT_EQ(screen().cursor(0).endLine, 12);
  screen().setCursorShape(6, 7);
  hideTextCursor();
  EXPECT_EQ(screen().cursor(0).startLine, 20);
  EXPECT_EQ(screen().cursor(0).endLine, 0);
  EXPECT_FALSE(screen().view().cursorVisible);
  // The second hide overwrites the saved 6 and 7 with the hidden shape, so one restore no longer
  // brings the cursor back.
  hideTextCursor();  // saves the hidden shape
  restoreTextCursor();
  EXPECT_EQ(screen().cursor(0).startLine, 20);
}

TEST_F(FieldInput, CursorRightStopsAtTheLastColumn) {
  // Columns here count from 0: 77 + 5 would be 82 and is held at 79.
  for (auto [from, by, to] :
       {std::tuple{77, 5, 79}, std::tuple{10, 5, 15}, std::tuple{79, 1, 79}}) {
    screen().setCursorPosition(0, 3, static_cast<std::uint8_t>(from));
    cursorRight(by);
    EXPECT_EQ(screen().cursor(0).column, to);
    EXPECT_EQ(screen().cursor(0).row, 3);
  }
}

TEST_F(FieldInput, ReadScreenAttribute) {
  // Row 6, column 4 from 0 is the cell read below as column 5, row 7. The read must leave the
  // cursor where it was.
  screen().setCursorPosition(0, 6, 4);
  screen().writeCharacterAndAttribute(0, 'x', 0x5E, 1);
  EXPECT_EQ(readScreenAttribute(5, 7), 0x5E);
  EXPECT_EQ(screen().cursor(0).row, 6);
  EXPECT_EQ(screen().cursor(0).column, 4);
  EXPECT_EQ(readScreenAttribute(1, 1), 0x07);
}

}  // namespace
