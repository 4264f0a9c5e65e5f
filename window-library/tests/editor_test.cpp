#include "window-library/editor.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "host/core/host.h"
#include "window-library/application.h"
#include "window-library/event.h"
#include "window-library/screen.h"
#include "window-library/tests/library_fixture.h"

namespace winlib {

namespace {

using E = Editor;

constexpr int kEditorColour = 11;
const EditorColours kColours{0, 4, 15, 6};  // text 0, second segments 4, cursor flips 6

// 165 pixels wide: (165 - 1 - 4) / 8 = 20 columns.
constexpr int kWidth20 = 165;

// A key sequence: key codes and typed characters (a character's key code is the character).
std::vector<KeyCode> keys(std::initializer_list<std::vector<KeyCode>> parts) {
  std::vector<KeyCode> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
std::vector<KeyCode> typed(const std::string& s) {
  std::vector<KeyCode> out;
  for (unsigned char c : s) out.push_back(c == '\r' ? E::kKeyEnter : KeyCode{c});
  return out;
}
std::vector<KeyCode> k(KeyCode code) { return {code}; }

const std::string kLetters25 = "abcdefghijklmnopqrstuvwxy";

struct KeyCase {
  const char* name;
  std::string start;  // set with setText; the cursor starts at offset 0
  std::vector<KeyCode> keys;
  std::string text;                // afterwards
  std::vector<std::string> lines;  // the layout, line 0 first
  int line, column;                // the cursor
  int maxLines = 3;
  int maxLength = 60;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class EditorTest : public DesktopTest {
 protected:
  // Not in the view tree: keys change the text and the layout, nothing is drawn.
  std::unique_ptr<Editor> loose(int lines, int length, int width = kWidth20) {
    return std::make_unique<Editor>(Rect(0, 0, width, 16 * lines + 4), kEditorColour, kColours,
                                    lines, length, '\x01', 0, 9);
  }
  static std::vector<std::string> layout(const Editor& e) {
    std::vector<std::string> out;
    (void)e.getLines(out);
    return out;
  }
};

class EditorKeyTest : public EditorTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EditorKeyTest, TextAndCursorAfterTheKeys) {
  const KeyCase& c = GetParam();
  auto e = loose(c.maxLines, c.maxLength);
  ASSERT_TRUE(e->setText(c.start));
  for (KeyCode key : c.keys) (void)e->handleKey(key);
  EXPECT_EQ(e->text, c.text);
  EXPECT_EQ(layout(*e), c.lines);
  EXPECT_EQ(e->cursorLine, c.line);
  EXPECT_EQ(e->cursorColumn, c.column);
  // The offset always follows from line and column.
  EXPECT_EQ(e->cursorOffset, e->lineStarts[e->cursorLine] + e->cursorColumn);
  EXPECT_LE(e->cursorOffset, static_cast<int>(e->text.size()));
}

// 20 columns, 3 lines, 60 characters unless a case says otherwise.
const KeyCase kKeyCases[] = {
    // "hello world " is 12, "abcdefgh" 8: 20 fit; "ij" pushes the word to line 1, which
    // starts after the space at 11: "abcdefghij" is 10 long, the cursor at offset 22 - 12.
    {"TypingPastColumn20MovesTheWordDown",
     "",
     typed("hello world abcdefghij"),
     "hello world abcdefghij",
     {"hello world", "abcdefghij"},
     1,
     10},
    // No space: split after exactly 20; offset 25 is column 5 of line 1 (start 20).
    {"A25LetterWordIsSplitAfter20",
     "",
     typed(kLetters25),
     kLetters25,
     {"abcdefghijklmnopqrst", "uvwxy"},
     1,
     5},
    // A space typed at column 20 ends the line; the cursor stands at the empty line 1.
    {"ASpaceAtColumn20StartsTheNextLine",
     "",
     typed("abcdefghijklmnopqrst "),
     "abcdefghijklmnopqrst ",
     {"abcdefghijklmnopqrst", ""},
     1,
     0},
    {"EnterStartsANewLine", "", typed("ab\rcd"), "ab\rcd", {"ab", "cd"}, 1, 2},
    // Two lines only: the second Enter would need a third.
    {"EnterOnTheLastAllowedLineIsRefused", "", typed("ab\rcd\r"), "ab\rcd", {"ab", "cd"}, 1, 2, 2},
    {"InsertModeAtTheMaximumLengthTakesNothing",
     "",
     typed("abcdef"),
     "abcde",
     {"abcde"},
     0,
     5,
     3,
     5},
    {"OverwriteReplacesThenExtends",
     "abc",
     keys({k(E::kKeyInsert), typed("XYZW")}),
     "XYZW",
     {"XYZW"},
     0,
     4},
    {"OverwriteInsideAFullTextReplaces",
     "abc",
     keys({k(E::kKeyInsert), typed("X")}),
     "Xbc",
     {"Xbc"},
     0,
     1,
     3,
     3},
    {"OverwriteAtTheEndOfAFullTextTakesNothing",
     "abc",
     keys({k(E::kKeyInsert), k(E::kKeyEnd), typed("d")}),
     "abc",
     {"abc"},
     0,
     3,
     3,
     3},
    {"DeleteRemovesTheCharacterUnderTheCursor", "abc", k(E::kKeyDelete), "bc", {"bc"}, 0, 0},
    {"DeleteAtTheVeryEndRemovesNothing",
     "abc",
     keys({k(E::kKeyEnd), k(E::kKeyDelete)}),
     "abc",
     {"abc"},
     0,
     3},
    {"BackspaceTakesTheCharacterBefore",
     "abc",
     keys({k(E::kKeyEnd), k(E::kKeyBackspace)}),
     "ab",
     {"ab"},
     0,
     2},
    {"BackspaceAtTheVeryStartRemovesNothing", "abc", k(E::kKeyBackspace), "abc", {"abc"}, 0, 0},
    // Down to (1, 0) = offset 3, Left to the end of line 0 = offset 2, the carriage return.
    {"BackspaceAtALineStartJoinsTheLines",
     "ab\rcd",
     keys({k(E::kKeyDown), k(E::kKeyBackspace)}),
     "abcd",
     {"abcd"},
     0,
     2},
    // (1, 0) and the end of line 0 are both offset 20: the character before is 't' at 19;
    // 24 letters split after 20 again, and offset 19 is column 19 of line 0.
    {"BackspaceAfterASplitWordTakesTheCharacterBefore",
     kLetters25,
     keys({k(E::kKeyDown), k(E::kKeyBackspace)}),
     "abcdefghijklmnopqrsuvwxy",
     {"abcdefghijklmnopqrsu", "vwxy"},
     0,
     19},
    // Line 1 starts at 3; everything from there goes, the carriage return ends line 0 still,
    // so an empty line 1 is left with the cursor on it.
    {"CtrlYOnTheLastLineRemovesIt",
     "ab\rcd",
     keys({k(E::kKeyPgDn), k(E::kKeyEnd), k(E::kKeyCtrlY)}),
     "ab\r",
     {"ab", ""},
     1,
     0},
    {"CtrlYOnAnEarlierLineMovesTheRestUp",
     "ab\rcd\ref",
     keys({k(E::kKeyRight), k(E::kKeyCtrlY)}),
     "cd\ref",
     {"cd", "ef"},
     0,
     1},
    // The cursor at offset 8 of a line of 8; the 2 characters left cannot hold it: it is
    // clamped to offset 2, the end of the text.
    {"CtrlYKeepsTheCursorInsideAShorterText",
     "abcdefgh\rxy",
     keys({k(E::kKeyEnd), k(E::kKeyCtrlY)}),
     "xy",
     {"xy"},
     0,
     2},
    {"LeftAtTheVeryStartStays", "ab", k(E::kKeyLeft), "ab", {"ab"}, 0, 0},
    {"LeftFromALineStartGoesToThePreviousEnd",
     "ab\rcd",
     keys({k(E::kKeyDown), k(E::kKeyLeft)}),
     "ab\rcd",
     {"ab", "cd"},
     0,
     2},
    {"RightPastALineEndGoesToTheNextLine",
     "ab\rcd",
     keys({k(E::kKeyEnd), k(E::kKeyRight)}),
     "ab\rcd",
     {"ab", "cd"},
     1,
     0},
    {"RightAtTheEndOfTheLastLineStays",
     "ab\rcd",
     keys({k(E::kKeyPgDn), k(E::kKeyEnd), k(E::kKeyRight)}),
     "ab\rcd",
     {"ab", "cd"},
     1,
     2},
    // (0, 6), Down: line 1 has 2 characters; Up keeps the 2.
    {"DownAndUpKeepTheColumnAtMostTheLineLength",
     "abcdef\rxy",
     keys({k(E::kKeyEnd), k(E::kKeyDown), k(E::kKeyUp)}),
     "abcdef\rxy",
     {"abcdef", "xy"},
     0,
     2},
    {"PgDnGoesToTheLastLine",
     "abc\rd\refgh",
     keys({k(E::kKeyEnd), k(E::kKeyPgDn)}),
     "abc\rd\refgh",
     {"abc", "d", "efgh"},
     2,
     3},
    {"PgUpGoesToLineZero",
     "abc\rd\refgh",
     keys({k(E::kKeyPgDn), k(E::kKeyEnd), k(E::kKeyPgUp)}),
     "abc\rd\refgh",
     {"abc", "d", "efgh"},
     0,
     3},
    {"HomeAndEnd",
     "abc",
     keys({k(E::kKeyEnd), k(E::kKeyLeft), k(E::kKeyHome), k(E::kKeyRight)}),
     "abc",
     {"abc"},
     0,
     1},
    // "one two  three": words at 0, 4 and 9. From 14 back to 9, then to 4.
    {"CtrlLeftGoesToWordStarts",
     "one two  three",
     keys({k(E::kKeyEnd), k(E::kKeyCtrlLeft), k(E::kKeyCtrlLeft)}),
     "one two  three",
     {"one two  three"},
     0,
     4},
    {"CtrlLeftFromTheFirstWordGoesToZero",
     "one two",
     keys({k(E::kKeyRight), k(E::kKeyRight), k(E::kKeyCtrlLeft)}),
     "one two",
     {"one two"},
     0,
     0},
    // From 0 over "one" and its space to 4, then over "two" and both spaces to 9.
    {"CtrlRightGoesOverTheWordAndItsSpaces",
     "one two  three",
     keys({k(E::kKeyCtrlRight), k(E::kKeyCtrlRight)}),
     "one two  three",
     {"one two  three"},
     0,
     9},
    {"TypingInsertsAtTheCursor", "ac", keys({k(E::kKeyRight), typed("b")}), "abc", {"abc"}, 0, 2},
    // 3 lines of 20: "aaaa...(20) bbbb...(20) cccc...(19)" fills them; one more letter on
    // line 0 would push a word onto a fourth line, so it is taken back.
    {"AnEditThatNoLongerFitsIsUndone",
     std::string(20, 'a') + " " + std::string(20, 'b') + " " + std::string(19, 'c'),
     typed("x"),
     std::string(20, 'a') + " " + std::string(20, 'b') + " " + std::string(19, 'c'),
     {std::string(20, 'a'), std::string(20, 'b'), std::string(19, 'c')},
     0,
     0,
     3,
     80},
    {"KeysWithoutACharacterAreIgnored", "ab", k(0x3B00 /* F1 */), "ab", {"ab"}, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Keys, EditorKeyTest, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, KeysThatAreNotHandledGoOnToTheDialog) {
  struct Case {
    const char* name;
    KeyCode key;
    bool handled;
  };
  // "ab\rcd": the cursor on line 0.
  const Case cases[] = {
      {"Esc", E::kKeyEsc, false},
      {"Tab", E::kKeyTab, false},
      {"Shift-Tab", 0x0F00, false},
      {"Up on line 0", E::kKeyUp, false},
      {"F1", 0x3B00, false},
      {"Down", E::kKeyDown, true},
      {"Down on the last line", E::kKeyDown, false},
      {"Up", E::kKeyUp, true},
      {"letter", 'x', true},
      {"Insert", E::kKeyInsert, true},
  };
  auto e = loose(3, 60);
  ASSERT_TRUE(e->setText("ab\rcd"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(e->handleKey(c.key), c.handled);
  }
}

TEST_F(EditorTest, EditingKeysMarkTheViewModified) {
  struct Case {
    const char* name;
    KeyCode key;
    bool modifies;
  };
  const Case cases[] = {
      {"letter", 'x', true},           {"Backspace at the start", E::kKeyBackspace, true},
      {"Delete", E::kKeyDelete, true}, {"Ctrl-Y", E::kKeyCtrlY, true},
      {"Right", E::kKeyRight, false},  {"Insert", E::kKeyInsert, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto e = loose(3, 60);
    ASSERT_TRUE(e->setText("ab"));
    (void)e->handleKey(c.key);
    EXPECT_EQ((e->state & kStateModified) != 0, c.modifies);
  }
}

TEST_F(EditorTest, LayoutOfSetText) {
  struct Case {
    const char* name;
    int width;
    std::string text;
    bool fits;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"empty", kWidth20, "", true, {""}},
      // A carriage return right after 20 characters ends that line: no empty line between.
      {"full line then Enter",
       kWidth20,
       "abcdefghijklmnopqrst\rz",
       true,
       {"abcdefghijklmnopqrst", "z"}},
      {"the last space at or before column 20",
       kWidth20,
       "aaaa bbbb cccc dddd eeee",
       true,
       {"aaaa bbbb cccc dddd", "eeee"}},
      // Three lines of 20 and one character more.
      {"too long", kWidth20, std::string(61, 'a'), false, {}},
      {"too many breaks", kWidth20, "a\rb\rc\rd", false, {}},
      // 8 wide: (8 - 1 - 4) / 8 is 0; one column is laid out all the same.
      {"narrower than a character", 8, "abc", true, {"a", "b", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto e = loose(3, 80, c.width);
    EXPECT_EQ(e->setText(c.text), c.fits);
    if (c.fits) {
      EXPECT_EQ(layout(*e), c.lines);
    } else {
      EXPECT_FALSE(e->reflow());  // asked again, the answer stays
    }
  }
}

TEST_F(EditorTest, SetTextCutsAtTheMaximumLengthAndKeepsTheCursorInside) {
  auto e = loose(3, 5);
  ASSERT_TRUE(e->setText("abcdefgh"));
  EXPECT_EQ(e->text, "abcde");
  e->setCursor(5, 0);
  ASSERT_TRUE(e->setText("ab"));
  EXPECT_EQ(e->cursorOffset, 2);
  EXPECT_EQ(e->cursorColumn, 2);
}

// ---- On the screen ------------------------------------------------------------------------

class ShownEditorTest : public EditorTest {
 protected:
  Editor* shown = nullptr;

  // Inserted into the desktop, current and focused.
  Editor* show(int fontHeight, int lines = 3) {
    const int r = fontHeight != 0 ? fontHeight : 16;
    shown = new Editor(Rect(100, 100, kWidth20, r * lines + 4), kEditorColour, kColours, lines, 60,
                       '\x01', fontHeight, 9);
    desktop->insert(shown);
    return shown;
  }
  std::vector<std::uint8_t> page0() {
    std::vector<std::uint8_t> out;
    for (int y = 0; y <= gMaxY; ++y)
      for (int x = 0; x <= gMaxX; ++x) out.push_back(h.vga().pixel(0, x, y));
    return out;
  }
  static int differences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
  }
};

// Two cursor draws leave no trace, whatever the shape: the first flips exactly the cursor's
// pixels, the second flips them back.
TEST_F(ShownEditorTest, TwoCursorDrawsLeaveNoTrace) {
  struct Case {
    const char* name;
    int fontHeight;
    bool insert;
    int column;
    int flipped;  // pixels the cursor covers
  };
  const Case cases[] = {
      {"insert, 16-pixel rows: a line of 11", 0, true, 1, 11},
      {"insert, 14-pixel rows: a line of 9", 14, true, 1, 9},
      {"insert, 8-pixel rows: a line of 5", 8, true, 1, 5},
      {"overwrite, 16: a block of 8 x (11 + 1)", 0, false, 1, 96},
      {"overwrite, 14: 8 x 10", 14, false, 1, 80},
      {"overwrite, 8: 8 x 6", 8, false, 1, 48},
      // At column 20 (not below the 20 columns) even overwrite draws a line.
      {"overwrite past the last column: a line", 0, false, 20, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor* e = show(c.fontHeight);
    ASSERT_TRUE(e->state & kStateFocused);
    ASSERT_TRUE(e->setText("abcdefghijklmnopqrst"));
    e->redraw();
    e->insertMode = c.insert ? 1 : 0;
    e->hideCursor();
    e->setCursor(c.column, 0);
    const auto before = page0();
    e->showCursor();
    const auto drawn = page0();
    e->hideCursor();
    EXPECT_EQ(differences(before, drawn), c.flipped);
    EXPECT_EQ(page0(), before);
    destroyView(e);
  }
}

TEST_F(ShownEditorTest, SegmentsBetweenSeparatorsAlternateColours) {
  Editor* e = show(0);
  ASSERT_TRUE(
      e->setText("ab\x01"
                 "cd\x01"
                 "ef"));
  e->redraw();
  e->hideCursor();
  // Lines are written from x + 2; the separators take no room.
  const Point s = e->toScreen(Point(2, 0));
  EXPECT_EQ(readText(h.vga(), s.x, s.y, 6, kColours[0]), "ab  ef");
  EXPECT_EQ(readText(h.vga(), s.x, s.y, 6, kColours[1]), "  cd  ");
}

TEST_F(ShownEditorTest, TypedTextAppearsOnTheScreen) {
  Editor* e = show(0);
  e->redraw();
  play("type hello\nkey Enter\ntype you");
  runUntilIdle();
  e->hideCursor();
  EXPECT_EQ(e->text, "hello\ryou");
  const Point s = e->toScreen(Point(2, 0));
  EXPECT_EQ(readText(h.vga(), s.x, s.y, 5, kColours[0]), "hello");
  EXPECT_EQ(readText(h.vga(), s.x, s.y + 16, 3, kColours[0]), "you");
}

// The cursor toggles every blink period on the idle broadcast while the editor is focused,
// and goes when it loses the focus.
TEST_F(ShownEditorTest, TheCursorBlinksOnTheClockOnlyWhileFocused) {
  Editor* e = show(0);
  e->redraw();
  const auto toggleTicks = [&](int ticks) {
    std::vector<std::uint32_t> at;
    std::int16_t last = e->cursorShown;
    const std::uint32_t end = h.clock().biosTicks() + static_cast<std::uint32_t>(ticks);
    play("wait " + std::to_string(ticks + 4));
    for (int guard = 0; guard < 10000 && h.clock().biosTicks() < end; ++guard) {
      Event ev;
      app->getEvent(ev);
      app->handleEvent(ev);
      if (e->cursorShown != last) {
        at.push_back(h.clock().biosTicks());
        last = e->cursorShown;
      }
    }
    return at;
  };
  const auto focused = toggleTicks(40);
  ASSERT_GE(focused.size(), 3u);
  for (std::size_t i = 1; i < focused.size(); ++i)
    EXPECT_EQ(focused[i] - focused[i - 1], 9u) << "toggle " << i;

  e->setState(kStateFocused, false, true);
  EXPECT_EQ(e->cursorShown, 0);
  EXPECT_TRUE(toggleTicks(30).empty());
}

TEST_F(ShownEditorTest, AClickPlacesTheCursor) {
  struct Case {
    const char* name;
    int x, y;  // in the editor
    int line, column;
  };
  // "abcdef\rxy": column = x / 8, line = y / 16, at most the last line and its length.
  const Case cases[] = {
      {"inside line 0", 3 * 8 + 5, 4, 0, 3},
      {"past the end of line 1", 150, 16 + 3, 1, 2},
      {"below the last line", 8, 40, 1, 1},
  };
  Editor* e = show(0);
  ASSERT_TRUE(e->setText("abcdef\rxy"));
  e->redraw();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Point p = e->toScreen(Point(c.x, c.y));
    play("click left " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nwait 2");
    runUntilIdle();
    EXPECT_EQ(e->cursorLine, c.line);
    EXPECT_EQ(e->cursorColumn, c.column);
  }
}

}  // namespace

}  // namespace winlib
