#include "window-library/scroller.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/core/host.h"
#include "host/kit/kit.h"
#include "window-library/event.h"
#include "window-library/group.h"
#include "window-library/screen.h"
#include "window-library/scroll_bar.h"
#include "window-library/tests/library_fixture.h"

namespace winlib {

namespace {

// Frame 15/8, text 1 on colour 7; the bar as in the scroll bar tests.
const TextScrollerColours kColours{15, 8, 1, 0, 0};
const ScrollBarColours kBarColours{15, 10, 14, 4, 0, 11};
constexpr int kColour = 7;
constexpr int kText = 1;

// A lines table over strings the test owns, so a test can change a text after it is drawn
// and see which rows were drawn again (the scroller copies neither table nor texts).
class Lines {
 public:
  explicit Lines(std::vector<std::string> texts) : texts_(std::move(texts)) { point(); }
  // `count` lines "line 00 abc" .. with lower-case letters.
  static Lines numbered(int count) {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i)
      texts.push_back("line " + std::string(1, char('0' + i / 10)) + char('0' + i % 10) + " abc");
    return Lines(texts);
  }
  const char* const* table() const { return table_.data(); }
  const std::string& text(int i) const { return texts_[static_cast<std::size_t>(i)]; }
  // Rewrites every text in place (same length, so the pointers stay): "LINE 00 ABC".
  void shout() {
    for (std::string& t : texts_)
      for (char& c : t)
        if ('a' <= c && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }

 private:
  void point() {
    table_.clear();
    for (const std::string& t : texts_) table_.push_back(t.c_str());
    table_.push_back(nullptr);
  }
  std::vector<std::string> texts_;
  std::vector<const char*> table_;
};

// A group at (100, 40) of the desktop (screen (100, 60)) holding a text scroller at (10, 10)
// and its vertical bar at (212, 10): the scroller's screen corner is (110, 70), its text
// area starts at x 110 + margin.
class ScrollerTest : public DesktopTest {
 protected:
  static constexpr int kSx = 110, kSy = 70;
  Group* holder = nullptr;
  ScrollBar* bar = nullptr;
  TextScroller* scroller = nullptr;

  void build(const Lines& lines, int height, int margin, int fontHeight, int width = 200,
             int holderHeight = 300) {
    holder = new Group(100, 40, 300, holderHeight, kColour);
    desktop->insert(holder);
    bar = new ScrollBar(Rect(212, 10, 14, height), kColour, kBarColours);
    holder->insert(bar);
    scroller = new TextScroller(Rect(10, 10, width, height), kColour, kColours, lines.table(),
                                nullptr, bar, margin, fontHeight);
    holder->insert(scroller);
    scroller->redraw();
  }

  // The text of row k (counted from the top of the text area), 16-pixel font, margin 3: its
  // bottom is 3 + 16 (k + 1) below the scroller's top, its cells start 15 rows above that.
  std::string rowText(int k, int count) {
    const int bottom = kSy + 3 + 16 * (k + 1);
    return readText(h.vga(), kSx + 3, bottom - 15, count, kText);
  }

  // Page 0 inside the scroller's frame.
  std::vector<std::uint8_t> areaPixels() {
    std::vector<std::uint8_t> out;
    for (int y = kSy; y <= kSy + scroller->size.y; ++y)
      for (int x = kSx; x <= kSx + scroller->size.x; ++x) out.push_back(h.vga().pixel(0, x, y));
    return out;
  }

  // As the bar does when its value changes.
  void scrollBarTo(int value) {
    bar->value = static_cast<std::int16_t>(value);
    sendMessage(holder, kEventBroadcast, kBroadcastScrolled, bar);
  }

  void run(const std::string& steps) {
    play(steps);
    runUntilIdle();
  }
};

TEST_F(ScrollerTest, LimitsFollowTheLinesAndTheVisibleRows) {
  struct Case {
    const char* name;
    int lines, height, margin, font;
    int largest, pageStep;
  };
  const Case cases[] = {
      // h1 = 99; 99 - 2 * 3 = 93 pixels, 93 / 16 = 5 rows; 12 - 5 = 7.
      {"five rows of twelve lines", 12, 100, 3, 16, 7, 5},
      {"fewer lines than rows", 3, 100, 3, 16, 0, 5},
      {"as many lines as rows", 5, 100, 3, 16, 0, 5},
      {"no lines", 0, 100, 3, 16, 0, 5},
      {"default font", 12, 100, 3, 0, 7, 5},         // the screen's 16-pixel rows
      {"8-pixel font", 12, 100, 3, 8, 1, 11},        // 93 / 8 = 11 rows
      {"14-pixel font", 12, 100, 3, 14, 6, 6},       // 93 / 14 = 6 rows
      {"wide margin", 12, 100, 10, 16, 8, 4},        // 99 - 20 = 79, 79 / 16 = 4 rows
      {"shorter than a row", 12, 20, 3, 16, 12, 0},  // 19 - 6 = 13 < 16: no row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Lines lines = Lines::numbered(c.lines);
    build(lines, c.height, c.margin, c.font);
    EXPECT_EQ(scroller->largestLine, c.largest);
    EXPECT_EQ(bar->maxValue, c.largest);
    EXPECT_EQ(bar->pageStep, c.pageStep);
    EXPECT_EQ(bar->arrowStep, 1);
    EXPECT_EQ(host::kit().fontHeight(), gRowHeight);  // measured in its font, then put back
    destroyView(holder);
  }
}

TEST_F(ScrollerTest, LargestColumnCountsTheLongestLineWithItsMark) {
  // w1 = 199; 199 - 6 = 193 pixels, 193 / 8 = 24 columns. The centred line is 1 + 29 = 30
  // bytes: 30 - 24 = 6.
  const Lines lines({"short", "\3" + std::string(29, 'c'), std::string(27, 'x')});
  build(lines, 100, 3, 16);
  EXPECT_EQ(scroller->largestColumn, 6);
  const Lines narrow({"short", "tiny"});
  scroller->lines = narrow.table();
  scroller->setLimits();
  EXPECT_EQ(scroller->largestColumn, 0);
}

TEST_F(ScrollerTest, ResizingTheOwnerRecomputesTheLimits) {
  const Lines lines = Lines::numbered(12);
  build(lines, 100, 3, 16, 200, 200);  // room to grow by 200 in the desktop's 440
  ASSERT_EQ(bar->maxValue, 7);
  struct Case {
    const char* name;
    int grow;
    int largest, pageStep;
  };
  const Case cases[] = {
      {"taller", 32, 5, 7},                 // h1 131: 131 - 6 = 125, 125 / 16 = 7 rows; 12 - 7 = 5
      {"shorter", -48, 8, 4},               // h1 83: 83 - 6 = 77, 77 / 16 = 4 rows; 12 - 4 = 8
      {"tall enough for all", 200, 0, 17},  // h1 283: 277 / 16 = 17 rows, more than 12
  };
  int expectedHeight = 99;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    holder->resizeBy(0, c.grow);
    expectedHeight += c.grow;
    ASSERT_EQ(scroller->size.y, expectedHeight);
    EXPECT_EQ(bar->pageStep, c.pageStep);
    EXPECT_EQ(bar->maxValue, c.largest);
  }
}

TEST_F(ScrollerTest, DrawsOneLinePerRowInsideASunkenFrame) {
  const Lines lines = Lines::numbered(12);
  build(lines, 100, 3, 16);
  // Rows end 19, 35, 51, 67 and 83 pixels below the top; the sixth would end at 99, past the
  // bottom limit 99 - 3 = 96.
  for (int k = 0; k < 5; ++k) EXPECT_EQ(rowText(k, 11), lines.text(k)) << "row " << k;
  // Sunken: dark top and left, light bottom and right, margin pixels wide.
  EXPECT_TRUE(expectBevel(h.vga(), 0, Rect(kSx, kSy, kSx + 199, kSy + 99), 3, 8, 15));
  EXPECT_EQ(host::kit().activePage(), 0);
}

TEST_F(ScrollerTest, RowsUseTheViewsOwnFont) {
  struct Case {
    const char* name;
    int font;
  };
  const Case cases[] = {{"8 pixels", 8}, {"14 pixels", 14}, {"16 pixels", 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Lines lines = Lines::numbered(4);
    build(lines, 100, 3, c.font);
    // Row k ends at 3 + font (k + 1), its cells start font - 1 rows above.
    for (int k = 0; k < 4; ++k) {
      const int top = kSy + 3 + c.font * (k + 1) - (c.font - 1);
      EXPECT_EQ(readText(h.vga(), kSx + 3, top, 11, kText, c.font), lines.text(k)) << k;
    }
    EXPECT_EQ(host::kit().fontHeight(), gRowHeight);
    destroyView(holder);
  }
}

TEST_F(ScrollerTest, CentredLineStaysCentredWhateverTheLeftColumn) {
  // Text width 199 - 6 = 193: centre x = 113 + (193 + 1) / 2 = 210; the 6 characters of
  // "CENTRE" start 4 * 6 = 24 pixels left of it, at 186.
  const Lines lines({"\3CENTRE", "abcdefgh"});
  build(lines, 100, 3, 16);
  struct Case {
    const char* name;
    int column;
    const char* plain;  // what row 1 shows at the text area's left
  };
  const Case cases[] = {
      {"left column 0", 0, "abcdefgh"},
      {"left column 3", 3, "defgh   "},
      {"past the line's end", 12, "        "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scroller->scrollTo(c.column, 0);
    scroller->redraw();
    EXPECT_EQ(readText(h.vga(), 186, kSy + 4, 6, kText), "CENTRE");
    EXPECT_EQ(rowText(1, 8), c.plain);
  }
}

TEST_F(ScrollerTest, LongLinesAreCutAtTheVisibleColumns) {
  // 24 columns fit (193 / 8): the 25th character is not drawn, not even clipped in part.
  const Lines lines({std::string(24, 'a') + "zzz"});
  build(lines, 100, 3, 16, 200);
  EXPECT_EQ(rowText(0, 24), std::string(24, 'a'));
  for (int x = kSx + 3 + 24 * 8; x <= kSx + 196; ++x)  // to the text area's right, 113 + 193
    for (int y = kSy + 4; y < kSy + 19; ++y) ASSERT_NE(h.vga().pixel(0, x, y), kText) << x;
}

TEST_F(ScrollerTest, ScrollingByOneRowCopiesTheRowsAndDrawsOnlyTheNewLine) {
  struct Case {
    const char* name;
    int from, to;
    // Row k after the scroll: the line it shows and whether it was drawn again (its text in
    // capitals) or moved on the screen (still in small letters).
    std::vector<std::pair<int, bool>> rows;
  };
  const Case cases[] = {
      {"one down", 0, 1, {{1, false}, {2, false}, {3, false}, {4, false}, {5, true}}},
      {"one up", 4, 3, {{3, true}, {4, false}, {5, false}, {6, false}, {7, false}}},
      {"down to the end", 6, 7, {{7, false}, {8, false}, {9, false}, {10, false}, {11, true}}},
      {"up to the top", 1, 0, {{0, true}, {1, false}, {2, false}, {3, false}, {4, false}}},
      {"a page", 0, 5, {{5, true}, {6, true}, {7, true}, {8, true}, {9, true}}},
      {"two up", 3, 1, {{1, true}, {2, true}, {3, true}, {4, true}, {5, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lines lines = Lines::numbered(12);
    build(lines, 100, 3, 16);
    scrollBarTo(c.from);
    ASSERT_EQ(scroller->topLine, c.from);

    // The copy gives the same screen as a full redraw at the new place.
    scrollBarTo(c.to);
    EXPECT_EQ(scroller->topLine, c.to);
    const std::vector<std::uint8_t> scrolled = areaPixels();
    scroller->drawLines();
    EXPECT_EQ(scrolled, areaPixels());

    // Which rows were drawn: change the texts behind the scroller's back, then scroll.
    scrollBarTo(c.from);
    lines.shout();
    scrollBarTo(c.to);
    for (int k = 0; k < 5; ++k) {
      const auto [line, drawn] = c.rows[static_cast<std::size_t>(k)];
      std::string wanted = lines.text(line);
      if (!drawn)
        for (char& ch : wanted)
          if ('A' <= ch && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
      EXPECT_EQ(rowText(k, 11), wanted) << "row " << k;
    }
    EXPECT_EQ(host::kit().activePage(), 0);
    destroyView(holder);
  }
}

TEST_F(ScrollerTest, ArrowPressesScrollByOneRowAsAFullRedrawWould) {
  const Lines lines = Lines::numbered(12);
  build(lines, 100, 3, 16);
  // The bar's screen corner is (312, 70); d = 12: the bottom arrow box is y 70 + 99 - 12 =
  // 157 to 168, the top one 71 to 82.
  run("move 318 162\ndown left\nup left\nwait 2");
  EXPECT_EQ(bar->value, 1);
  EXPECT_EQ(scroller->topLine, 1);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(rowText(k, 11), lines.text(k + 1)) << "row " << k;
  std::vector<std::uint8_t> scrolled = areaPixels();
  scroller->drawLines();
  EXPECT_EQ(scrolled, areaPixels());

  run("move 318 76\ndown left\nup left\nwait 2");
  EXPECT_EQ(bar->value, 0);
  EXPECT_EQ(scroller->topLine, 0);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(rowText(k, 11), lines.text(k)) << "row " << k;
  scrolled = areaPixels();
  scroller->drawLines();
  EXPECT_EQ(scrolled, areaPixels());
}

TEST_F(ScrollerTest, FollowsOnlyItsOwnBars) {
  const Lines lines = Lines::numbered(12);
  build(lines, 100, 3, 16);
  ScrollBar* stranger = new ScrollBar(Rect(240, 10, 14, 100), kColour, kBarColours);
  holder->insert(stranger);
  stranger->maxValue = 7;
  stranger->value = 4;
  sendMessage(holder, kEventBroadcast, kBroadcastScrolled, stranger);
  EXPECT_EQ(scroller->topLine, 0);
  sendMessage(holder, kEventBroadcast, kBroadcastScrolled, nullptr);  // no horizontal bar
  EXPECT_EQ(scroller->topLine, 0);
  scrollBarTo(4);
  EXPECT_EQ(scroller->topLine, 4);
}

TEST_F(ScrollerTest, HiddenScrollerStoresThePositionWithoutDrawing) {
  const Lines lines = Lines::numbered(12);
  build(lines, 100, 3, 16);
  scroller->hide();
  const std::vector<std::uint8_t> before = areaPixels();
  scrollBarTo(1);
  EXPECT_EQ(scroller->topLine, 1);
  EXPECT_EQ(areaPixels(), before);
}

TEST_F(ScrollerTest, ClipBelowAllTheLinesDrawsNothingAndReadsNoFurther) {
  // Past the table's null pointer sits a text the scroller must never reach.
  const Lines lines({"one", "two"});
  std::vector<const char*> table{lines.table()[0], lines.table()[1], nullptr,
                                 "beyond",         "beyond",         nullptr};
  holder = new Group(100, 40, 300, 300, kColour);
  desktop->insert(holder);
  // At holder y -60: screen y 0 to 99, clipped by the holder to y 60 to 99. The rows end at
  // y 19, 35 (the two lines) and 51; the first row inside the clip would end at 67: line 3
  // from the top, line 4 after a scroll by one.
  scroller = new TextScroller(Rect(10, -60, 200, 100), kColour, kColours, table.data(), nullptr,
                              nullptr, 3, 16);
  holder->insert(scroller);
  scroller->redraw();
  for (int y = 60; y <= 99; ++y)
    for (int x = 113; x <= 306; ++x) ASSERT_NE(h.vga().pixel(0, x, y), kText) << x << ", " << y;

  // A one-row scroll takes the same path over the clip.
  ScrollBar* vertical = new ScrollBar(Rect(212, 10, 14, 100), kColour, kBarColours);
  holder->insert(vertical);
  scroller->verticalBar = vertical;
  vertical->maxValue = 1;
  vertical->value = 1;
  sendMessage(holder, kEventBroadcast, kBroadcastScrolled, vertical);
  EXPECT_EQ(scroller->topLine, 1);
  for (int y = 60; y <= 99; ++y)
    for (int x = 113; x <= 306; ++x) ASSERT_NE(h.vga().pixel(0, x, y), kText) << x << ", " << y;
}

}  // namespace

}  // namespace winlib
