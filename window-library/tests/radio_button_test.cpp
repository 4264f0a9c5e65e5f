#include "window-library/toggle_item.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/core/host.h"
#include "host/kit/kit.h"
#include "window-library/application.h"
#include "window-library/colour_sets.h"
#include "window-library/control_group.h"
#include "window-library/event.h"
#include "window-library/screen.h"
#include "window-library/tests/library_fixture.h"
#include "window-library/window.h"

namespace winlib {

namespace {

// Every entry its own colour, none the dialog's (11) or the group's (7): background while
// focused 12, mark pair 1/2 (3/4 focused), label 5, hot letter 6, disabled 8, focused label
// 9 and hot letter 10.
const ToggleColours kColours{12, 1, 2, 3, 4, 5, 6, 8, 9, 10};
constexpr int kItemColour = 7;
constexpr Command kFirst = 3324, kSecond = 3325, kThird = 3326;

// Takes the application's broadcasts of the program's commands (1000 and up) and keeps them
// with their information pointers.
class NoticeRecorder : public View {
 public:
  NoticeRecorder() : View(0, 0, 1, 1, 0) {}
  std::vector<std::pair<Command, void*>> notices;
  void draw() override {}
  void handleEvent(Event& event) override {
    if (event.what == kEventBroadcast && event.code >= 1000)
      notices.emplace_back(event.code, event.infoPointer);
  }
};

// Records whether it was on when it went.
class WatchedButton : public RadioButton {
 public:
  WatchedButton(std::vector<int>& log, int y, std::string_view title, Command command)
      : RadioButton(Rect(4, y, 120, 20), kItemColour, kColours, title, command, 0, 0), log_(log) {}
  ~WatchedButton() override { log_.push_back(on); }

 private:
  std::vector<int>& log_;
};

// A dialog with a titled group of three radio buttons "~A~lpha", "~B~eta", "~G~amma" (one
// under the other, 24 pixels apart); the application's notices are recorded.
class RadioTest : public DesktopTest {
 protected:
  Dialog* dialog = nullptr;
  ControlGoup* group = nullptr;
  RadioButton* buttons[3] = {};
  NoticeRecorder* recorder = nullptr;
  std::vector<int> destroyed;

  void SetUp() override {
    DesktopTest::SetUp();
    recorder = new NoticeRecorder;
    app->insert(recorder);
  }

  // `onAtStart`: which buttons are on before they are inserted. `after` goes into the dialog
  // after the group and is then its current view.
  void build(std::vector<int> onAtStart = {}, View* after = nullptr) {
    dialog = new Dialog(100, 100, 400, 200, 11, "Radio", gFrameColors);
    group = new ControlGoup(Rect(20, 10, 140, 100), kItemColour, 15, 13, 14, "Drives", 0);
    const char* titles[3] = {"~A~lpha", "~B~eta", "~G~amma"};
    const Command commands[3] = {kFirst, kSecond, kThird};
    for (int i = 0; i < 3; ++i) {
      buttons[i] = new WatchedButton(destroyed, 24 + 24 * i, titles[i], commands[i]);
      for (int j : onAtStart)
        if (j == i) buttons[i]->on = 1;
    }
    for (RadioButton* b : buttons) group->insert(b);
    dialog->insert(group);
    if (after != nullptr) dialog->insert(after);
    desktop->insert(dialog);
    recorder->notices.clear();
  }

  std::vector<int> onStates() const { return {buttons[0]->on, buttons[1]->on, buttons[2]->on}; }
  std::vector<std::pair<Command, void*>> run(const std::string& steps) {
    recorder->notices.clear();
    play(steps);
    runUntilIdle();
    return recorder->notices;
  }
  std::vector<std::pair<Command, void*>> noticeOf(Command command) const {
    return {{command, static_cast<void*>(group)}};
  }
  static std::string centreOf(View* v) {
    const Point p = v->toScreen(Point(v->size.x / 2, v->size.y / 2));
    return std::to_string(p.x) + " " + std::to_string(p.y);
  }
};

TEST_F(RadioTest, InsertingKeepsOneChoice) {
  struct Case {
    const char* what;
    std::vector<int> onAtStart;
    std::vector<int> expected;
  };
  const Case cases[] = {
      // The first goes in with none on: 102 turns the current child (itself) on; the later
      // ones find it on.
      {"none on: the first inserted", {}, {1, 0, 0}},
      {"the second on", {1}, {0, 1, 0}},
      {"the third on", {2}, {0, 0, 1}},
      // Each button inserted on takes the choice from the one before.
      {"first and third on: the later one", {0, 2}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    build(c.onAtStart);
    EXPECT_EQ(onStates(), c.expected);
    destroyView(dialog);
  }
}

// A press turns its own button on; the 101 that follows turns the others off.
TEST_F(RadioTest, Broadcast101FromAButtonOfTheGroupMovesTheChoiceAndTellsTheApplication) {
  build();
  buttons[2]->press(true);
  recorder->notices.clear();
  (void)sendMessage(group, kEventBroadcast, kBroadcastRadioSelected, buttons[2]);
  EXPECT_EQ(onStates(), (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(recorder->notices, noticeOf(kThird));
  EXPECT_EQ(dialog->client->current, group);
}

TEST_F(RadioTest, A101NamingAnythingButTheGroupsOwnButtonsChangesNothing) {
  build();
  // A second group in the same dialog, its one button on.
  auto* other = new ControlGoup(Rect(200, 10, 140, 60), kItemColour, 15, 13, 14, "", 0);
  auto* stranger = new RadioButton(Rect(4, 10, 120, 20), kItemColour, kColours, "~X~", 4000, 0, 0);
  other->insert(stranger);
  dialog->insert(other);
  Plain* plain = new Plain;
  dialog->insert(plain);
  ASSERT_EQ(onStates(), (std::vector<int>{1, 0, 0}));

  struct Case {
    const char* what;
    std::uint16_t kind;
    void* info;
  };
  const Case cases[] = {
      {"broadcast naming another group's button", kEventBroadcast, stranger},
      {"broadcast naming another view", kEventBroadcast, plain},
      {"broadcast naming the group", kEventBroadcast, group},
      {"broadcast naming nothing", kEventBroadcast, nullptr},
      {"command naming another group's button", kEventCommand, stranger},
      {"command naming another view", kEventCommand, plain},
      {"command naming the group", kEventCommand, group},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    recorder->notices.clear();
    EXPECT_EQ(sendMessage(group, c.kind, kBroadcastRadioSelected, c.info), nullptr);
    EXPECT_EQ(onStates(), (std::vector<int>{1, 0, 0}));
    EXPECT_TRUE(recorder->notices.empty());
    EXPECT_EQ(stranger->on, 1);
  }
}

TEST_F(RadioTest, Command101FromAButtonOfTheGroupIsAnnouncedAndConsumed) {
  build();
  recorder->notices.clear();
  EXPECT_NE(sendMessage(group, kEventCommand, kBroadcastRadioSelected, buttons[1]), nullptr);
  EXPECT_EQ(recorder->notices, noticeOf(kSecond));
}

TEST_F(RadioTest, Broadcast102TurnsOnTheCurrentButton) {
  build();
  buttons[0]->on = 0;
  ASSERT_EQ(group->current, buttons[2]);  // the last selectable one inserted
  (void)sendMessage(group, kEventBroadcast, kBroadcastRadioNone, group);
  EXPECT_EQ(onStates(), (std::vector<int>{0, 0, 1}));
}

// The group is the dialog's current view and its current button is the third.
TEST_F(RadioTest, UpAndDownMoveTheChoiceWithWrapAround) {
  build();
  struct Step {
    const char* key;
    int chosen;
    Command command;
  };
  const Step steps[] = {
      {"Down", 0, kFirst},  // from the last, round to the first
      {"Down", 1, kSecond},
      {"Up", 0, kFirst},
      {"Up", 2, kThird},  // from the first, round to the last
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.key);
    EXPECT_EQ(run(std::string("key ") + s.key), noticeOf(s.command));
    std::vector<int> expected(3, 0);
    expected[static_cast<std::size_t>(s.chosen)] = 1;
    EXPECT_EQ(onStates(), expected);
    EXPECT_EQ(group->current, buttons[s.chosen]);
  }
}

TEST_F(RadioTest, SpacePressesTheFocusedButton) {
  build();
  ASSERT_TRUE(buttons[2]->state & kStateFocused);
  EXPECT_EQ(run("key Space"), noticeOf(kThird));
  EXPECT_EQ(onStates(), (std::vector<int>{0, 0, 1}));
}

TEST_F(RadioTest, AClickPressesTheButtonUnderThePointer) {
  build();
  EXPECT_EQ(run("click left " + centreOf(buttons[1]) + "\nwait 2"), noticeOf(kSecond));
  EXPECT_EQ(onStates(), (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(group->current, buttons[1]);
}

// Another view is current: the plain hot letter reaches the buttons in the dialog's late
// stage, unless the current view used the key; Alt+letter needs no late stage.
TEST_F(RadioTest, HotLettersWorkInTheOwnersLateStage) {
  struct Case {
    const char* what;
    bool eater;
    const char* keys;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"plain letter, a view that takes no keys current", false, "key g", {0, 0, 1}},
      {"upper-case letter", false, "key Shift+b", {0, 1, 0}},
      {"Alt+letter", false, "key Alt+G", {0, 0, 1}},
      {"a letter no button has", false, "key x", {1, 0, 0}},
      {"plain letter, a view that uses every key current", true, "key g", {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    View* current = c.eater ? static_cast<View*>(new KeyEater) : new Plain;
    build({}, current);
    ASSERT_EQ(dialog->client->current, current);
    (void)run(c.keys);
    EXPECT_EQ(onStates(), c.expected);
    if (c.expected != std::vector<int>{1, 0, 0}) {
      EXPECT_EQ(dialog->client->current, group);
    }
    destroyView(dialog);
  }
}

TEST_F(RadioTest, ADisabledButtonIsPassedOverAndIgnoresSpaceClicksAndItsLetter) {
  build();
  app->disableCommand(kSecond);
  EXPECT_EQ(buttons[1]->disabled, 1);
  EXPECT_FALSE(buttons[1]->options & kOptSelectable);
  EXPECT_TRUE(run("key b\nkey Alt+B\nclick left " + centreOf(buttons[1]) + "\nwait 2").empty());
  EXPECT_EQ(onStates(), (std::vector<int>{1, 0, 0}));
  // Up from the third skips the second.
  EXPECT_EQ(run("key Up"), noticeOf(kFirst));

  app->enableCommand(kSecond);
  EXPECT_EQ(buttons[1]->disabled, 0);
  EXPECT_EQ(run("key b"), noticeOf(kSecond));
}

TEST_F(RadioTest, RemovingTheButtonThatIsOnTurnsTheNewCurrentOneOn) {
  build({2});
  ASSERT_EQ(group->current, buttons[2]);
  destroyView(buttons[2]);
  EXPECT_EQ(destroyed, std::vector<int>{1});
  EXPECT_EQ(group->current, buttons[1]);
  EXPECT_EQ(buttons[1]->on, 1);
  EXPECT_EQ(buttons[0]->on, 0);
}

TEST_F(RadioTest, DestroyingTheGroupTurnsNoOtherButtonOn) {
  build({1});
  destroyView(dialog);
  EXPECT_EQ(destroyed, (std::vector<int>{0, 1, 0}));  // first to last, as they were
}

// ---- Drawing ---------------------------------------------------------------------------

// One button in a bare group at the top of the screen, no application: its mark and label.
class RadioDrawTest : public LibraryTest {
 protected:
  std::unique_ptr<Group> root;
  RadioButton* button = nullptr;
  static constexpr int kX = 100, kY = 100;

  void make(int fontHeight) {
    root = std::make_unique<Group>(0, 0, 640, 480, 0);
    root->setState(kStateVisible, true, false);
    button = new RadioButton(Rect(kX, kY, 160, 20), kItemColour, kColours, "~A~lpha", 1000, 0,
                             fontHeight);
    root->insert(button);
  }
  int at(int x, int y) { return h.vga().pixel(0, x, y); }
};

// The diamond's box: s = 6, 11, 13 for rows 8, 14, 16, its left x = kX + (r + 8 - s) / 2 and
// top y = kY + (19 - s) / 2.
struct MarkCase {
  const char* what;
  int fontHeight;
  int s;
  int left, top;  // hand-worked: 16: 100 + (24 - 13) / 2 = 105, 100 + 6 / 2 = 103
  // The inside of the on mark, rows from the box's top: first and last x from its left.
  std::vector<std::array<int, 3>> fill;
};

const MarkCase kMarks[] = {
    // n = 3: no smaller diamonds, only the last line (2, 3)..(4, 3).
    {"row 8", 8, 6, 100 + 5, 100 + 6, {{3, 2, 4}}},
    // n = 5, m = 2, 1 from (4, 3): the rows 3..7 narrow by one each side away from row 5.
    {"row 14", 14, 11, 100 + 5, 100 + 4, {{3, 4, 5}, {4, 3, 6}, {5, 2, 7}, {6, 3, 6}, {7, 4, 5}}},
    // n = 6, m = 3, 2, 1 from (5, 3).
    {"row 16",
     16,
     13,
     100 + 5,
     100 + 3,
     {{3, 5, 6}, {4, 4, 7}, {5, 3, 8}, {6, 2, 9}, {7, 3, 8}, {8, 4, 7}, {9, 5, 6}}},
};

TEST_F(RadioDrawTest, TheDiamondMarkOnAndOff) {
  for (const MarkCase& c : kMarks) {
    SCOPED_TRACE(c.what);
    for (int on = 0; on < 2; ++on) {
      SCOPED_TRACE(on ? "on" : "off");
      make(c.fontHeight);
      button->on = static_cast<std::int16_t>(on);
      button->draw();
      const int n = c.s >> 1;
      // Unfocused: a = 1, b = 2, swapped while on. The left half (and the left vertex) is a,
      // the middle column and the right half b, as b's edges are drawn last.
      const int a = on ? 2 : 1, b = on ? 1 : 2;
      std::vector<std::vector<int>> filled(static_cast<std::size_t>(2 * n + 1));
      for (int dy = -n; dy <= n; ++dy) {
        for (int dx = -n; dx <= n; ++dx) {
          const int x = c.left + n + dx, y = c.top + n + dy;
          const int colour = at(x, y);
          const int ring = std::abs(dx) + std::abs(dy);
          if (ring == n) {
            EXPECT_EQ(colour, dx < 0 ? a : b) << dx << "," << dy;
            // The outline mirrors into itself across both axes.
            EXPECT_NE(at(c.left + n - dx, y), kItemColour);
            EXPECT_NE(at(x, c.top + n - dy), kItemColour);
          } else if (ring > n) {
            EXPECT_EQ(colour, kItemColour) << dx << "," << dy;
          } else if (colour == a) {
            filled[static_cast<std::size_t>(dy + n)].push_back(dx + n);
          } else {
            EXPECT_EQ(colour, kItemColour) << dx << "," << dy;
          }
        }
      }
      std::vector<std::vector<int>> expected(filled.size());
      if (on)
        for (const auto& [row, from, to] : c.fill)
          for (int x = from; x <= to; ++x) expected[static_cast<std::size_t>(row)].push_back(x);
      EXPECT_EQ(filled, expected);
      // The inside mirrors into itself top to bottom.
      for (std::size_t row = 0; row < filled.size(); ++row)
        EXPECT_EQ(filled[row], filled[filled.size() - 1 - row]);
    }
  }
}

TEST_F(RadioDrawTest, TheLabelLeavesOutItsMarksAndShowsTheHotLetter) {
  make(16);
  button->draw();
  // Label from x 100 + 16 + 8 = 124; its bottom at (16 + 19) / 2 = 17, so its top at 102.
  EXPECT_EQ(readText(h.vga(), 124, 102, 1, 6), "A");
  EXPECT_EQ(readText(h.vga(), 132, 102, 4, 5), "lpha");
  // Focused: the background, the mark pair and the label colours change.
  button->setState(kStateFocused, true, true);
  EXPECT_EQ(at(kX + 150, kY + 10), 12);
  EXPECT_EQ(readText(h.vga(), 124, 102, 1, 10), "A");
  EXPECT_EQ(readText(h.vga(), 132, 102, 4, 9), "lpha");
  EXPECT_EQ(at(105, 103 + 6), 3);  // the left vertex in c3
  // Disabled: all of it in c7.
  button->state = static_cast<ViewState>(button->state & ~kStateFocused);
  button->disabled = 1;
  button->draw();
  EXPECT_EQ(readText(h.vga(), 124, 102, 5, 8), "Alpha");
}

// A group at (40, 60) of 200 x 120 in a bare root: sunken bevel (style 2: c1 = 13 on top and
// left, c0 = 15 on the bottom and right), two pixels wide, and the title line.
class GroupDrawTest : public LibraryTest {
 protected:
  std::unique_ptr<ControlGoup> group;
  static constexpr int kX = 40, kY = 60, kW1 = 199, kH1 = 119;

  void make(std::string_view title) {
    group =
        std::make_unique<ControlGoup>(Rect(kX, kY, 200, 120), kItemColour, 15, 13, 14, title, 0);
    group->setState(kStateVisible, true, false);
    group->insert(
        new RadioButton(Rect(10, 60, 160, 20), kItemColour, kColours, "~O~ne", 1000, 0, 0));
    group->draw();
  }
  int at(int x, int y) { return h.vga().pixel(0, x, y); }
};

TEST_F(GroupDrawTest, WithATitle) {
  make("Drives");
  EXPECT_TRUE(expectBevel(h.vga(), 0, Rect(kX, kY, kX + kW1, kY + kH1), 2, 13, 15));
  // "Drives" centred: x = 40 + (199 - 48) / 2 = 115; rows 2..17 (bottom at r + 1 = 17).
  EXPECT_EQ(readText(h.vga(), 115, kY + 2, 6, 14), "Drives");
  // The rule: band at rows r + 3, r + 4 = 19, 20 in c1, a line at 21 in c0, x 42..237.
  for (int x = kX + 2; x <= kX + kW1 - 2; ++x) {
    EXPECT_EQ(at(x, kY + 19), 13) << x;
    EXPECT_EQ(at(x, kY + 20), 13) << x;
    EXPECT_EQ(at(x, kY + 21), 15) << x;
  }
  EXPECT_EQ(at(kX + 100, kY + 22), kItemColour);
  // The button below it: its mark's left vertex at x 10 + 5 + 40, y 60 + 3 + 6 + 60.
  EXPECT_EQ(at(kX + 15, kY + 69), 2);  // on (the only button), so a = c2
}

TEST_F(GroupDrawTest, WithoutATitle) {
  make("");
  EXPECT_TRUE(expectBevel(h.vga(), 0, Rect(kX, kY, kX + kW1, kY + kH1), 2, 13, 15));
  // Inside the bevel, above the button, only the group's colour.
  for (int y = kY + 2; y < kY + 60; ++y)
    for (int x = kX + 2; x <= kX + kW1 - 2; ++x) ASSERT_EQ(at(x, y), kItemColour) << x << "," << y;
}

}  // namespace

}  // namespace winlib
