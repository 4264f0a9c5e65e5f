/*
 * Runs real message boxes from start to end and checks their layout, title and result.
 * messageBox() does not return until the box is closed, so show() queues the input beforehand, and
 * look(), hooked into the application's idle probe, notes the box's state in seen while it is
 * open. The tests then compare seen and the returned command. Scripts therefore begin with a wait,
 * which gives the box an idle moment before a key ends it.
 */
#include "window-library/message_box.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/core/host.h"
#include "window-library/application.h"
#include "window-library/button.h"
#include "window-library/editor_variants.h"
#include "window-library/event.h"
#include "window-library/screen.h"
#include "window-library/tests/library_fixture.h"
#include "window-library/text_view.h"
#include "window-library/window.h"

namespace winlib {

namespace {

// What the box looked like while it ran.
struct Seen {
  bool shown = false;
  std::string title;
  Point dialogSize;
  Point editorSize;
  // Starts as true, so that a false can only have come from an editor look() has found.
  bool editorSelectable = true;
  std::vector<std::string> labels;
  std::vector<Point> buttonAt;
  std::string current;  // the current button's label
  std::string firstLine;
};

// glyphant's status line: colour 3, set (5, 8, 0, 1). The box's text is then in S2 = 0.
class MessageBoxTest : public DesktopTest {
 protected:
  Seen seen;
  std::string png;  // when set, the first look also dumps the frame there

  void SetUp() override {
    DesktopTest::SetUp();
    // The box depends on this view: without a status line messageBox() gives up and returns
    // cancel, as a test below shows.
    auto* status = new StatusLine(Rect(0, 450, 640, 30), 3, {5, 8, 0, 1});
    app->insert(status);
    gStatusLine = status;
    app->idleProbe = [this] { look(); };
  }

  void look() {
    auto* d = dynamic_cast<Dialog*>(gModalView);
    // Notes only the first look of each run; the probe is called again and again while the box
    // waits. Idle calls with no dialog open are passed over as well.
    if (seen.shown || d == nullptr) return;
    seen.shown = true;
    seen.title = d->title;
    seen.dialogSize = d->size;
    // Walks the children in their order in the window, so labels and buttonAt share one index,
    // which centreOf() uses too.
    for (View* c = d->client->first; c != nullptr; c = c->next) {
      if (auto* b = dynamic_cast<Button*>(c)) {
        seen.labels.push_back(b->title);
        seen.buttonAt.push_back(b->origin);
        if (d->client->current == b) seen.current = b->title;
      } else if (auto* e = dynamic_cast<FramedEditor*>(c)) {
        seen.editorSize = e->size;
        seen.editorSelectable = (e->options & kOptSelectable) != 0;
        const Point s = e->toScreen(Point(4, 2));
        // Reads as many characters as the editor has in its first line, in colour 0, the one the
        // status line's set gives the text.
        seen.firstLine = readText(h.vga(), s.x, s.y, static_cast<int>(e->lineLengths[0]), 0);
      }
    }
    if (!png.empty()) (void)h.dumpFrame(png);
  }

  Command show(const std::string& steps, std::string_view text, std::uint16_t flags,
               std::string_view title = {}) {
    // Cleared so that look() records the new box; otherwise the results of the previous run would
    // stay.
    seen = Seen{};
    play(steps);
    return messageBox(text, flags, title);
  }

  // Works from the positions in seen, so a box with the same flags and text must have been shown
  // before. Buttons are 65 wide, which puts the middle column at + 32.
  std::string centreOf(int button) {
    // The box is centred on the desktop: 320 wide, client at (6, 33) inside it.
    const int dialogX = (desktop->size.x - 319) >> 1;
    const int dialogY = (desktop->size.y - seen.dialogSize.y) >> 1;
    const Point p = desktop->toScreen(Point(dialogX + 6 + seen.buttonAt[button].x + 32,
                                            dialogY + 33 + seen.buttonAt[button].y + 16));
    return std::to_string(p.x) + " " + std::to_string(p.y);
  }
};

TEST_F(MessageBoxTest, ButtonsStandInTheirOrderWithEqualGaps) {
  struct Case {
    const char* name;
    std::uint16_t flags;
    std::vector<std::string> labels;
    std::vector<int> x;
  };
  const Case cases[] = {
      // (308 - 4 * 65) / 5 = 9: x = 9, 9 + 74, ...
      {"all four",
       kMbYes | kMbNo | kMbOk | kMbCancel,
       {"~Y~es", "~N~o", "~O~k", "~C~ancel"},
       {9, 83, 157, 231}},
      // (308 - 130) / 3 = 59.
      {"Yes and No", kMbYes | kMbNo, {"~Y~es", "~N~o"}, {59, 183}},
      // (308 - 65) / 2 = 121.
      {"Ok", kMbOk, {"~O~k"}, {121}},
      {"Cancel and Ok: the order is fixed", kMbCancel | kMbOk, {"~O~k", "~C~ancel"}, {59, 183}},
      {"none", 0, {}, {}},
  };
  // The gap is what the buttons leave of 308, divided by their number plus one and rounded down.
  // For two it is 59, and the second stands at 59 + 65 + 59 = 183. Esc gives cancel even where no
  // Cancel button exists, and the first button is current.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(show("wait 2\nkey Esc", "One line.", c.flags | kMbInformation), kCmdCancel);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.labels, c.labels);
    std::vector<int> xs;
    for (Point p : seen.buttonAt) {
      xs.push_back(p.x);
      EXPECT_EQ(p.y, 39);  // the editor's last row 20, + 19
    }
    EXPECT_EQ(xs, c.x);
    EXPECT_EQ(seen.current, c.labels.empty() ? "" : c.labels.front());
  }
}

TEST_F(MessageBoxTest, TheBoxIsAsHighAsItsText) {
  struct Case {
    const char* name;
    std::string text;
    int editorLastRow;  // (lines) * 16 + 4
    int dialogLastRow;  // editor's last row + 100 high, less 1
  };
  // In the wrapped case "seven" ends at column 33 and "eight" would run to 39, so the break falls
  // at the space between them and "eight nine ten" makes the second line.
  const Case cases[] = {
      {"one line", "Sorry, that's not it.", 20, 119},
      {"two lines by Enter", "First.\rSecond.", 36, 135},
      // 48 characters in 36 columns: the line ends at the last space at or before column 36.
      {"two lines by wrap", "one two three four five six seven eight nine ten", 36, 135},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(show("wait 2\nkey Esc", c.text, kMbOk), kCmdCancel);
    EXPECT_EQ(seen.editorSize, Point(299, c.editorLastRow));
    EXPECT_EQ(seen.dialogSize, Point(319, c.dialogLastRow));
    EXPECT_FALSE(seen.editorSelectable);
  }
}

TEST_F(MessageBoxTest, KeysAndClicksEndItWithTheirCommand) {
  struct Case {
    const char* name;
    std::uint16_t flags;
    std::string steps;  // {b0}, {b1}: the centre of the first or second button
    Command result;
  };
  const Case cases[] = {
      {"y", kMbYes | kMbNo, "key y\nwait 4", kCmdYes},
      {"n", kMbYes | kMbNo, "key n\nwait 4", kCmdNo},
      {"Enter on the first button", kMbYes | kMbNo, "key Enter\nwait 4", kCmdYes},
      {"Tab, Enter", kMbYes | kMbNo, "key Tab\nkey Enter\nwait 4", kCmdNo},
      {"Alt+O", kMbOk | kMbCancel, "key Alt+O\nwait 4", kCmdOk},
      {"Esc without a Cancel button", kMbOk, "key Esc", kCmdCancel},
      {"no buttons: Enter does nothing, Esc ends", 0, "key Enter\nwait 2\nkey Esc", kCmdCancel},
      {"a click on Ok", kMbOk | kMbCancel, "click left {b0}\nwait 2", kCmdOk},
      {"a click on Cancel", kMbOk | kMbCancel, "click left {b1}\nwait 2", kCmdCancel},
      {"a click on No", kMbYes | kMbNo, "click left {b1}\nwait 2", kCmdNo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string steps = c.steps;
    if (steps.find("{b") != std::string::npos) {
      // A first run to learn where the buttons stand.
      ASSERT_EQ(show("wait 2\nkey Esc", "Save the changes?", c.flags), kCmdCancel);
      // The third character of the mark is the button's index: "{b1}" gives 1. A script holds one
      // of the two marks, and the other is simply not found.
      for (const char* mark : {"{b0}", "{b1}"})
        if (const auto at = steps.find(mark); at != std::string::npos)
          steps.replace(at, 4, centreOf(mark[2] - '0'));
    }
    EXPECT_EQ(show("wait 2\n" + steps, "Save the changes?", c.flags), c.result);
  }
}

TEST_F(MessageBoxTest, TitlesByTheLowBitsAndTheUnusedValuesStayInTheTable) {
  EXPECT_EQ(show("wait 2\nkey Esc", "x", kMbOk | kMbOwnTitle, "You solved it!"), kCmdCancel);
  EXPECT_EQ(seen.title, "You solved it!");
  const char* expected[] = {"Warning",        "Error",          "Information",    "Confirmation",
                            "You solved it!", "You solved it!", "You solved it!", "You solved it!"};
  // Value 0 has a title too, so flags without any title bits give "Warning". Values 5 to 7 take
  // their text from the table and ignore the argument.
  for (std::uint16_t bits = 0; bits < 8; ++bits) {
    SCOPED_TRACE(bits);
    EXPECT_EQ(messageBoxTitle(bits), expected[bits]);
    EXPECT_EQ(show("wait 2\nkey Esc", "x", static_cast<std::uint16_t>(kMbOk | bits), "ignored"),
              kCmdCancel);
    // The title argument counts only with the bits 4.
    EXPECT_EQ(seen.title, bits == kMbOwnTitle ? "ignored" : expected[bits]);
    if (bits == kMbOwnTitle) {
      EXPECT_EQ(show("wait 2\nkey Esc", "x", kMbOk | kMbOwnTitle, "You solved it!"), kCmdCancel);
    }
  }
}

TEST_F(MessageBoxTest, WhatCannotBeShownIsCancelWithoutABox) {
  play("wait 1");  // a box waiting for input would end the run instead of passing
  // Ten lines do not fit the nine.
  EXPECT_EQ(messageBox("1\r2\r3\r4\r5\r6\r7\r8\r9\r10", kMbOk), kCmdCancel);
  EXPECT_FALSE(seen.shown);
  destroyView(gStatusLine);
  EXPECT_EQ(messageBox("Hello", kMbOk), kCmdCancel);
  EXPECT_FALSE(seen.shown);
}

// The box as it is shown, dumped to PNG: its text read back off the screen.
TEST_F(MessageBoxTest, AFrameOfTheBox) {
  TempDir dir;
  // Set before show(), because the dump is made in the first look, while the box is open.
  png = (dir.path() / "message_box.png").string();
  EXPECT_EQ(
      show("wait 2\nkey Enter\nwait 4", "The glyphant has been changed. Save it before you go on?",
           kMbConfirmation | kMbYes | kMbNo | kMbCancel),
      kCmdYes);
  EXPECT_EQ(seen.title, "Confirmation");
  // 36 columns: the space after "... Save" (35 characters) ends the first line.
  EXPECT_EQ(seen.firstLine, "The glyphant has been changed. Save");
  // Checks that a file with some content was written, not what the picture shows. A missing file
  // fails as well, since file_size() throws.
  EXPECT_GT(std::filesystem::file_size(png), 100u);
}

}  // namespace

}  // namespace winlib
