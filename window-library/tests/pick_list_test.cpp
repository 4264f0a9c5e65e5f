#include "window-library/pick_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/core/host.h"
#include "window-library/application.h"
#include "window-library/colour_sets.h"
#include "window-library/event.h"
#include "window-library/screen.h"
#include "window-library/scroll_bar.h"
#include "window-library/sorted_array.h"
#include "window-library/tests/library_fixture.h"
#include "window-library/window.h"

namespace winlib {

namespace {

// Bevel 15/10, rows in 9 (also the selected current row's background), current text 14, on
// a list of colour 7.
const PickListColours kColours{15, 10, 9, 14};
constexpr int kListColour = 7;
constexpr int kRowPitch = 17;  // the 16-pixel font + 1

std::string nameOf(int i) {
  std::string s = "item00";
  s[4] = static_cast<char>('0' + i / 10);
  s[5] = static_cast<char>('0' + i % 10);
  return s;
}

// Counts its deletions into a shared log, to show what the array owns.
class LoggedItem : public PickItem {
 public:
  LoggedItem(int id, std::vector<int>* log) : id_(id), log_(log) {}
  ~LoggedItem() override { log_->push_back(id_); }
  bool isLessThan(const PickItem& other) const override {
    return id_ < static_cast<const LoggedItem&>(other).id_;
  }
  bool isEqual(const PickItem& other) const override {
    return id_ == static_cast<const LoggedItem&>(other).id_;
  }

 private:
  int id_;
  std::vector<int>* log_;
};

// The file dialog's layout: a dialog holding a 10-row list of 110 x 174 with its bar of
// 14 x 174 beside it, and another selectable view (stands for the name field) that is
// current at the start. The list's broadcasts are collected instead of dispatched.
class PickListTest : public DesktopTest {
 protected:
  PickItems items{11};
  Dialog* dialog = nullptr;
  ScrollBar* bar = nullptr;
  PickList* list = nullptr;
  View* other = nullptr;
  struct Posted {
    std::uint16_t code;
    void* info;
    bool operator==(const Posted&) const = default;
  };
  std::vector<Posted> posted;

  void SetUp() override {
    DesktopTest::SetUp();
    fill(30);
    dialog = new Dialog(40, 20, 400, 300, 11, "Files", gFrameColors);
    bar = new ScrollBar(Rect(132, 20, 14, 174), 11, std::span(gScrollColors).first<6>());
    list = new PickList(Rect(20, 20, 110, 174), kListColour, kColours, &items, 10, bar);
    other = new View(200, 20, 100, 20, 11);
    other->options = kOptSelectable;
    dialog->insert(bar);
    dialog->insert(list);
    dialog->insert(other);
    desktop->insert(dialog);
  }

  // Items "item00".."item(n-1)", inserted out of order.
  void fill(int n) {
    items.clear();
    for (int i = 0; i < n; ++i) (void)items.insert(std::make_unique<DirEntry>(nameOf((i * 7) % n)));
  }

  std::vector<Posted> run(const std::string& steps) {
    posted.clear();
    play(steps);
    runUntilIdle(*app, [this](const Event& e) {
      if (e.what != kEventBroadcast ||
          (e.code != kBroadcastPickChanged && e.code != kBroadcastPickChosen))
        return false;
      posted.push_back({e.code, e.infoPointer});
      return true;
    });
    return posted;
  }

  // The list made current, the selecting idle gone by.
  void makeCurrent() {
    list->select();
    run("wait 2");
  }

  void place(int top, int current) {
    list->top = static_cast<std::int16_t>(top);
    list->setCurrent(current);
    bar->value = static_cast<std::int16_t>(top);
    list->redraw();
  }

  Point corner() { return list->toScreen(Point(0, 0)); }
  int rowTop(int k) { return corner().y + 2 + k * kRowPitch; }
  // The text of shown row k in one colour; its cells' bottom is the row's last line.
  std::string rowText(int k, int colour) {
    return readText(h.vga(), corner().x + 4, rowTop(k) + 1, 6, colour);
  }
  std::string clickOnRow(int k, int dx = 20) {
    return "click left " + std::to_string(corner().x + dx) + " " +
           std::to_string(corner().y + 4 + k * kRowPitch + 8);
  }
};

TEST_F(PickListTest, KeysMoveTheCurrentRowAndScrollWithTheBar) {
  struct Case {
    const char* name;
    int top, current;
    const char* keys;
    int wantCurrent, wantTop;
    std::vector<std::uint16_t> announced;
  };
  const std::vector<std::uint16_t> moved{kBroadcastPickChanged, kBroadcastPickChanged};
  // 30 items, 10 rows: the last page starts at 20.
  const Case cases[] = {
      {"End on the last page", 20, 25, "key End", 29, 20, {kBroadcastPickChanged}},
      {"End from the first page", 0, 3, "key End", 29, 20, {kBroadcastPickChanged}},
      // 5 -> the page's last row 9; from the last row 9 + 9 = 18, shown last (top 18 - 9).
      {"PgDn twice", 0, 5, "key PgDn PgDn", 18, 9, moved},
      // 15 -> the page's first row 10; from the first row 10 - 9 = 1, shown first.
      {"PgUp twice", 10, 15, "key PgUp PgUp", 1, 1, moved},
      {"PgDn near the end", 20, 29 - 1, "key PgDn", 29, 20, {kBroadcastPickChanged}},
      {"Down off the page", 0, 9, "key Down", 10, 1, {kBroadcastPickChanged}},
      {"Down within the page", 0, 4, "key Down", 5, 0, {kBroadcastPickChanged}},
      {"Up off the page", 5, 5, "key Up", 4, 4, {kBroadcastPickChanged}},
      // Current above the page (3 < 10): 4 shown on the last row, top max(0, 4 - 9).
      {"Down from above the page", 10, 3, "key Down", 4, 0, {kBroadcastPickChanged}},
      // Current below the page (15 > 9): the new current row becomes the first.
      {"Down from below the page", 0, 15, "key Down", 16, 16, {kBroadcastPickChanged}},
      {"Home", 12, 15, "key Home", 0, 0, {kBroadcastPickChanged}},
      {"Home on the first page", 0, 4, "key Home", 0, 0, {kBroadcastPickChanged}},
      {"Up at the first item", 0, 0, "key Up", 0, 0, {}},
      {"Down at the last item", 20, 29, "key Down", 29, 20, {}},
      {"Enter chooses", 0, 4, "key Enter", 4, 0, {kBroadcastPickChosen}},
  };
  makeCurrent();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    place(c.top, c.current);
    run(c.keys);
    std::vector<std::uint16_t> codes;
    for (const Posted& p : posted) {
      codes.push_back(p.code);
      EXPECT_EQ(p.info, list);
    }
    EXPECT_EQ(codes, c.announced);
    EXPECT_EQ(list->current, c.wantCurrent);
    EXPECT_EQ(list->top, c.wantTop);
    EXPECT_EQ(bar->value, c.wantTop);  // the bar keeps in step
    EXPECT_EQ(rowText(0, kColours[c.wantCurrent == c.wantTop ? 3 : 2]), nameOf(c.wantTop));
  }
}

TEST_F(PickListTest, TheCurrentRowIsHighlightedWhileSelected) {
  makeCurrent();
  run("key Down");
  // Row 1 is current: its text in colour 3 on colour 2, the others in colour 2 on the list's.
  for (int k = 0; k < 10; ++k) {
    SCOPED_TRACE(k);
    const bool isCurrent = k == 1;
    EXPECT_EQ(rowText(k, kColours[isCurrent ? 3 : 2]), nameOf(k));
    EXPECT_EQ(h.vga().pixel(0, corner().x + 3, rowTop(k)), isCurrent ? kColours[2] : kListColour);
  }
  // The bevel is kept by the rows: dark on the top and left, light on the bottom and right.
  EXPECT_EQ(h.vga().pixel(0, corner().x, rowTop(1) + 5), kColours[1]);
  EXPECT_EQ(h.vga().pixel(0, corner().x + list->size.x, rowTop(1) + 5), kColours[0]);

  // Not selected: the current row keeps its text colour on the list's own colour.
  other->select();
  list->redraw();
  EXPECT_EQ(rowText(1, kColours[3]), nameOf(1));
  EXPECT_EQ(h.vga().pixel(0, corner().x + 3, rowTop(1)), kListColour);
}

TEST_F(PickListTest, ALongNameEndsAtTheRowsEdge) {
  items.clear();
  (void)items.insert(std::make_unique<DirEntry>(std::string(40, 'W')));
  list->refresh();
  list->redraw();
  // The right bevel (x + 108, x + 109) keeps its light colour over the whole row.
  for (int y = rowTop(0); y <= rowTop(0) + 16; ++y)
    EXPECT_EQ(h.vga().pixel(0, corner().x + list->size.x - 1, y), kColours[0]) << y;
}

TEST_F(PickListTest, AFirstClickMakesTheRowCurrentASecondChoosesIt) {
  // Not current yet: the click selects the list and makes row 3 current without choosing.
  EXPECT_EQ(run(clickOnRow(3)), (std::vector<Posted>{{kBroadcastPickChanged, list}}));
  EXPECT_EQ(list->current, 3);
  EXPECT_TRUE(list->state & kStateSelected);
  EXPECT_EQ(rowText(3, kColours[3]), nameOf(3));
  // On the current row a moment later: chosen, 15001 before 15000.
  EXPECT_EQ(run(clickOnRow(3)),
            (std::vector<Posted>{{kBroadcastPickChosen, list}, {kBroadcastPickChanged, list}}));
  EXPECT_EQ(rowText(3, kColours[3]), nameOf(3));  // drawn current again after the flashes
}

TEST_F(PickListTest, TheClickThatSelectsTheListDoesNotChoose) {
  // Row 0 is already the current item: the selecting click only clears justSelected.
  EXPECT_EQ(run(clickOnRow(0)), (std::vector<Posted>{{kBroadcastPickChanged, list}}));
  EXPECT_EQ(list->justSelected, 0);
  EXPECT_EQ(run(clickOnRow(0)),
            (std::vector<Posted>{{kBroadcastPickChosen, list}, {kBroadcastPickChanged, list}}));
  // Made current from the keyboard: the idle clears justSelected, so one click chooses.
  other->select();
  list->select();
  EXPECT_EQ(list->justSelected, 1);
  run("wait 1");
  EXPECT_EQ(list->justSelected, 0);
  EXPECT_EQ(run(clickOnRow(0)),
            (std::vector<Posted>{{kBroadcastPickChosen, list}, {kBroadcastPickChanged, list}}));
}

TEST_F(PickListTest, AClickOnAScrolledListHitsTheShownItem) {
  makeCurrent();
  place(12, 15);
  // Row 4 of the page shown from 12.
  EXPECT_EQ(run(clickOnRow(4)), (std::vector<Posted>{{kBroadcastPickChanged, list}}));
  EXPECT_EQ(list->current, 16);
}

TEST_F(PickListTest, AClickAboveOrLeftOfTheRowsIsIgnored) {
  makeCurrent();
  place(12, 15);
  const Point s = corner();
  struct Case {
    const char* name;
    int dx, dy;  // from the list's corner, inside its bevel margin
  };
  const Case cases[] = {
      {"above the first row", 40, 2},
      {"left of the second row", 2, 4 + kRowPitch + 5},
      {"in the left corner", 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(
        run("click left " + std::to_string(s.x + c.dx) + " " + std::to_string(s.y + c.dy)).empty());
    EXPECT_EQ(list->current, 15);
    EXPECT_EQ(list->top, 12);
  }
}

TEST_F(PickListTest, TheBarScrollsTheList) {
  makeCurrent();
  // The bar's bottom arrow, held: 1 at the press, then after the 9-tick delay.
  const Point b = bar->toScreen(Point(7, 166));
  run("move " + std::to_string(b.x) + " " + std::to_string(b.y) + "\ndown left\nwait 3\nup left");
  EXPECT_EQ(bar->value, 1);
  EXPECT_EQ(list->top, 1);
  EXPECT_EQ(rowText(0, kColours[2]), nameOf(1));
  EXPECT_EQ(rowText(9, kColours[2]), nameOf(10));
  // Another bar's broadcast is not this list's business.
  ScrollBar stranger(Rect(0, 0, 14, 174), 11, std::span(gScrollColors).first<6>());
  stranger.value = 7;
  sendMessage(list, kEventBroadcast, kBroadcastScrolled, &stranger);
  EXPECT_EQ(list->top, 1);
}

TEST_F(PickListTest, RefreshFollowsTheItems) {
  struct Case {
    const char* name;
    int count, current;
    int result, wantCurrent, wantMax, wantPage;
    bool selectable;
  };
  const Case cases[] = {
      {"many", 30, 40, 1, 29, 20, 9, true},             // max 30 - 10, page min(30, 10) - 1
      {"fewer than the rows", 4, 2, 1, 2, 0, 3, true},  // max(0, 4 - 10), 4 - 1
      {"one", 1, -1, 1, 0, 0, 0, true},
      {"none", 0, 3, 0, -1, 0, 0, false},  // the bar keeps what it had: 0 from "one"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fill(c.count);
    list->setCurrent(c.current);
    EXPECT_EQ(list->refresh(), c.result);
    EXPECT_EQ(list->count, c.count);
    EXPECT_EQ(list->currentIndex(), c.wantCurrent);
    EXPECT_EQ(bar->maxValue, c.wantMax);
    EXPECT_EQ(bar->pageStep, c.wantPage);
    EXPECT_EQ(bar->arrowStep, 1);
    EXPECT_EQ((list->options & kOptSelectable) != 0, c.selectable);
  }
}

TEST_F(PickListTest, EnterOnAnEmptyListAnnouncesNothing) {
  makeCurrent();
  items.clear();
  list->refresh();
  list->redraw();
  EXPECT_TRUE(run("key Enter").empty());
  EXPECT_TRUE(run("key Down End PgDn").empty());
  // Only the bevel and empty rows.
  EXPECT_EQ(rowText(0, kColours[2]), "      ");
  EXPECT_EQ(rowText(0, kColours[3]), "      ");
  EXPECT_TRUE(run(clickOnRow(0)).empty());
}

TEST_F(PickListTest, DrawsFromTheLiveItemsBeforeTheNextRefresh) {
  makeCurrent();
  place(0, 5);
  // The owner empties the array (the items are deleted) and has not refreshed yet.
  items.clear();
  list->redraw();
  // Row 5, the current one, is all text colour 2 behind; no text in 3 there.
  for (int k = 0; k < 10; ++k) EXPECT_EQ(rowText(k, kColours[k == 5 ? 3 : 2]), "      ") << k;
  EXPECT_TRUE(run(clickOnRow(7)).empty());
  EXPECT_TRUE(run("key Enter").empty());  // current 5 is past the items there are

  // Refilled with fewer items than before: what is there now is drawn.
  (void)items.insert(std::make_unique<DirEntry>("beta"));
  (void)items.insert(std::make_unique<DirEntry>("alpha"));
  list->redraw();
  EXPECT_EQ(readText(h.vga(), corner().x + 4, rowTop(0) + 1, 5, kColours[2]), "alpha");
  EXPECT_EQ(readText(h.vga(), corner().x + 4, rowTop(1) + 1, 4, kColours[2]), "beta");
  EXPECT_EQ(rowText(2, kColours[2]), "      ");
}

TEST_F(PickListTest, TheLastPageStaysFull) {
  place(20, 25);
  // 25 items left: the page shown from 20 would end past them; it starts at 25 - 10.
  fill(25);
  list->redraw();
  EXPECT_EQ(list->top, 15);
  EXPECT_EQ(rowText(0, kColours[2]), nameOf(15));
  EXPECT_EQ(rowText(9, kColours[2]), nameOf(24));
}

TEST_F(PickListTest, SelectItemScrollsJustEnoughToShowIt) {
  list->selectItem(items.at(25), true);
  EXPECT_EQ(list->current, 25);
  EXPECT_EQ(list->top, 16);  // 25 on the last row: 25 - 10 + 1
  list->selectItem(items.at(20), true);
  EXPECT_EQ(list->top, 16);  // already shown
  list->selectItem(items.at(3), true);
  EXPECT_EQ(list->top, 3);
  EXPECT_EQ(bar->value, 3);
  DirEntry stranger("item03");  // equal, but not one of the list's items
  list->selectItem(&stranger, true);
  EXPECT_EQ(list->current, 3);
}

TEST(DirEntryTest, OrdersAndComparesByteForByte) {
  struct Case {
    const char* a;
    const char* b;
    bool less, equal;
  };
  const Case cases[] = {
      {"a", "b", true, false},
      {"B", "a", true, false},  // 'B' 0x42 before 'a' 0x61: no case folding
      {"ab", "a", false, false},
      {"a", "ab", true, false},
      {"z", "\xe9t\xe9", true, false},  // bytes compare unsigned, as strcmp does
      {"same", "same", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    const DirEntry a(c.a), b(c.b);
    EXPECT_EQ(a.isLessThan(b), c.less);
    EXPECT_EQ(a.isEqual(b), c.equal);
    EXPECT_EQ(a.text(), c.a);
    EXPECT_EQ(a.className(), "DirEntry");
  }
}

TEST(SortedArrayTest, KeepsItsItemsInOrderAndOwnsThem) {
  std::vector<int> deleted;
  {
    SortedArray<PickItem> array(11);
    for (int id : {5, 1, 4, 2, 3}) (void)array.insert(std::make_unique<LoggedItem>(id, &deleted));
    ASSERT_EQ(array.size(), 5u);
    EXPECT_EQ(array.insert(nullptr), std::nullopt);
    EXPECT_EQ(array.at(5), nullptr);  // past the end reads as null
    // In order: the item at i equals a probe of id i + 1.
    std::vector<int> probeLog;
    for (int i = 0; i < 5; ++i) {
      const LoggedItem probe(i + 1, &probeLog);
      EXPECT_TRUE(array.at(static_cast<std::size_t>(i))->isEqual(probe)) << i;
    }
    EXPECT_EQ(array.indexOf(array.at(3)), 3u);
    const LoggedItem outsider(3, &probeLog);
    EXPECT_EQ(array.indexOf(&outsider), std::nullopt);  // by identity, not by order
    array.clear();
    EXPECT_EQ(deleted, (std::vector<int>{5, 4, 3, 2, 1}));  // the last one first
    EXPECT_TRUE(array.empty());
    (void)array.insert(std::make_unique<LoggedItem>(9, &deleted));
  }
  EXPECT_EQ(deleted.back(), 9);  // the array's end deletes what it still holds
}

}  // namespace

}  // namespace winlib
