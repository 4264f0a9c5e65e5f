/*
 * Drives push buttons in a small dialog with scripted mouse and key input, then checks the
 * commands they post, the view that is current and the colours on the screen. build() puts a
 * finished dialog on the desktop; run() plays a script until the application is idle and hands
 * back the commands it caught on the way. Colours are read back pixel by pixel from the screen. A
 * test with several cases either keeps one dialog for all of them, so each case must leave the
 * buttons at rest, or destroys its dialog before it builds the next.
 */
#include "window-library/button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/core/host.h"
#include "host/kit/kit.h"
#include "window-library/application.h"
#include "window-library/event.h"
#include "window-library/screen.h"
#include "window-library/tests/library_fixture.h"
#include "window-library/window.h"

namespace winlib {

namespace {

const FrameColours kFrameColours{15, 10, 15, 4, 10};
// Label 0, hot letter 4, disabled 8, outlines 1 on a button of colour 11.
const ButtonColours kColours{15, 10, 0, 4, 8, 1, 14};
// The face colour is in none of the entries of kColours, so a pixel count for a label, outline or
// disabled colour cannot pick up the button's face.
constexpr int kButtonColour = 11;
constexpr Command kOk = 1001, kCancel = 1002;

// Counts the calls of the hook that a button runs while it is held down; it takes the place of OK
// in the dialog.
class HeldButton : public Button {
 public:
  using Button::Button;
  int rounds = 0;
  void whileHeld() override { ++rounds; }
};

// A dialog, not run modally, with a default "~O~K" and a "~C~ancel" button; the commands
// the buttons post are collected instead of dispatched.
class ButtonTest : public DesktopTest {
 protected:
  // The three pointers are set by build(), and another build() overwrites them, so a test that
  // builds in a loop has to destroy the old dialog first.
  Dialog* dialog = nullptr;
  Button* ok = nullptr;
  Button* cancel = nullptr;
  std::vector<Command> posted;
  // Runs parallel to `posted`: entry i is the info pointer that came with command i.
  std::vector<void*> postedInfo;

  // The dialog is complete before it goes on the desktop, so its contents become active with
  // it. `last` (if any) is inserted after the buttons and is the current view.
  void build(View* last = nullptr, Button* okButton = nullptr) {
    dialog = new Dialog(100, 100, 400, 150, kButtonColour, "Buttons", kFrameColours);
    // A button passed in replaces OK altogether and brings its own command and default flag;
    // Cancel is the same in each test and is not a default button.
    ok = okButton != nullptr
             ? okButton
             : new Button(Rect(20, 20, 80, 32), kButtonColour, "~O~K", kOk, kColours, true, 0);
    cancel =
        new Button(Rect(110, 20, 80, 32), kButtonColour, "~C~ancel", kCancel, kColours, false, 0);
    // The order of insertion decides which view is current: Cancel comes after OK, so it is the
    // current one unless `last` follows it.
    dialog->insert(ok);
    dialog->insert(cancel);
    if (last != nullptr) dialog->insert(last);
    desktop->insert(dialog);
  }

  // Both lists are emptied first, so the result belongs to this script alone. It is a copy, while
  // postedInfo keeps its entries until the next run.
  std::vector<Command> run(const std::string& steps) {
    posted.clear();
    postedInfo.clear();
    play(steps);
    runUntilIdle(*app, [this](const Event& e) {
      // Returning false leaves keys and mouse events to the views, which need them to work the
      // buttons; only commands are taken out.
      if (e.what != kEventCommand) return false;
      posted.push_back(e.code);
      postedInfo.push_back(e.infoPointer);
      return true;
    });
    return posted;
  }

  // Gives "x y" in screen coordinates, the form in which the scripts take a position.
  static std::string centreOf(View* v) {
    const Point p = v->toScreen(Point(v->size.x / 2, v->size.y / 2));
    return std::to_string(p.x) + " " + std::to_string(p.y);
  }
  // The size is taken as the offset of the last column and row, so both loops include their upper
  // end.
  int countPixels(View* v, int colour) {
    const Point s = v->toScreen(Point(0, 0));
    int n = 0;
    for (int y = s.y; y <= s.y + v->size.y; ++y)
      for (int x = s.x; x <= s.x + v->size.x; ++x) n += h.vga().pixel(0, x, y) == colour;
    return n;
  }
};

// The 4 and 5 are the lengths of the two marks. A replacement must not contain its own mark, or
// the search would find it again without end.
std::string fill(std::string s, const std::string& in, const std::string& out) {
  for (std::size_t p; (p = s.find("{in}")) != std::string::npos;) s.replace(p, 4, in);
  for (std::size_t p; (p = s.find("{out}")) != std::string::npos;) s.replace(p, 5, out);
  return s;
}

TEST_F(ButtonTest, AMouseClickPostsOnlyWhenReleasedOverTheButton) {
  struct Case {
    const char* what;
    const char* steps;
    bool posts;
  };
  const Case cases[] = {
      {"click", "click left {in}\nwait 2", true},
      {"press, slide off, release",
       "move {in}\ndown left\nwait 2\nmove {out}\nwait 2\nup left\nwait 2", false},
      {"press, slide off and back, release",
       "move {in}\ndown left\nwait 2\nmove {out}\nwait 2\nmove {in}\nwait 2\nup left\nwait 2",
       true},
      {"press beside it, release over it",
       "move {out}\ndown left\nwait 2\nmove {in}\nwait 2\nup left\nwait 2", false},
  };
  build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cancel is 80 wide, so 120 to the right of its origin is about 40 past its edge. OK lies on
    // the other side, so sliding off Cancel does not land on another button.
    const std::string out = std::to_string(cancel->toScreen(Point(0, 0)).x + 120) + " " +
                            std::to_string(cancel->toScreen(Point(0, 0)).y + 10);
    const auto commands = run(fill(c.steps, centreOf(cancel), out));
    if (c.posts) {
      // An assertion that stops the test, because the next check reads the first entry of
      // postedInfo.
      ASSERT_EQ(commands, std::vector<Command>{kCancel});
      EXPECT_EQ(postedInfo[0], dialog->client);  // the owner goes with the command
    } else {
      EXPECT_TRUE(commands.empty());
    }
    // Also holds after a release outside the button; the next case starts with the same button and
    // needs it up.
    EXPECT_EQ(cancel->pressed, 0);
  }
}

TEST_F(ButtonTest, WhileHeldRunsOnlyWhileThePointerIsOverThePressedButton) {
  auto* held = new HeldButton(Rect(20, 20, 80, 32), kButtonColour, "~O~K", kOk, kColours, true, 0);
  build(nullptr, held);
  run("move " + centreOf(held) + "\ndown left\nwait 8\nup left\nwait 2");
  // Saved before the counter is reset, as the second run counts in the same field.
  const int heldInside = held->rounds;
  held->rounds = 0;
  // Waits as long as the first run, so that the two counts can be compared; only the position of
  // the pointer differs.
  run("move " + centreOf(held) + "\ndown left\nmove 50 400\nwait 8\nup left\nwait 2");
  EXPECT_GT(heldInside, 0);
  EXPECT_LT(held->rounds, heldInside);  // only the rounds before the pointer left
}

struct KeyCase {
  const char* keys;
  std::vector<Command> posted;
};

// Cancel is the current (focused) button; OK is the default one.
TEST_F(ButtonTest, KeysThatPressAFocusedButtonOrByHotLetter) {
  // Space and Enter come first, before a hot letter presses OK, so they meet Cancel as the current
  // view whatever such a press does to the selection. A letter that belongs to neither button
  // posts nothing.
  const KeyCase cases[] = {
      {"key Space", {kCancel}}, {"key Enter", {kCancel}}, {"key Alt+O", {kOk}}, {"key o", {kOk}},
      {"key Shift+o", {kOk}},   {"key Alt+C", {kCancel}}, {"key c", {kCancel}}, {"key x", {}},
      {"key Alt+X", {}},
  };
  build();
  ASSERT_EQ(dialog->client->current, cancel);
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(run(c.keys), c.posted);
  }
}

// A current view that uses every key keeps the plain letters and Enter; Alt+letter comes
// first, in the early stage.
TEST_F(ButtonTest, ACurrentViewThatTakesKeysKeepsPlainLettersAndEnter) {
  const KeyCase cases[] = {
      {"key o", {}},
      {"key Enter", {}},
      {"key Space", {}},
      {"key Alt+O", {kOk}},
  };
  build(new KeyEater);
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(run(c.keys), c.posted);
  }
}

// Enter goes to the default button only: a button that is neither focused nor the default
// must not take it.
TEST_F(ButtonTest, EnterPressesTheDefaultButtonWhenTheCurrentViewDoesNotUseIt) {
  build(new Plain);
  EXPECT_EQ(run("key Enter"), std::vector<Command>{kOk});
  // Space has no such way to the default button: it presses a focused button only.
  EXPECT_TRUE(run("key Space").empty());
}

TEST_F(ButtonTest, EnterWithoutADefaultButtonPressesNothing) {
  // The same dialog with the default flag of OK off, so that neither button is the default.
  build(new Plain,
        new Button(Rect(20, 20, 80, 32), kButtonColour, "~O~K", kOk, kColours, false, 0));
  EXPECT_TRUE(run("key Enter").empty());
}

TEST_F(ButtonTest, HotLetterIsTheCharacterAfterTheFirstMark) {
  struct Case {
    const char* title;
    char hot;
  };
  // The letter is returned in upper case, as "E~x~it" gives X. A closing mark is not needed, but
  // with no mark, or nothing after it, the result is 0.
  const Case cases[] = {{"~O~K", 'O'}, {"E~x~it", 'X'}, {"Plain", 0},
                        {"Ab~", 0},    {"Ab~c", 'C'},   {"~", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Button b(Rect(0, 0, 80, 32), kButtonColour, c.title, kOk, kColours, false, 0);
    EXPECT_EQ(b.hotLetter(), c.hot);
  }
}

// Labels that end at or right after the mark draw what they have and nothing beyond.
TEST_F(ButtonTest, LabelsDrawTheirHotLetterInItsOwnColour) {
  struct Case {
    const char* title;
    bool hotPixels, textPixels;
  };
  // "~W" consists of its hot letter alone, so no pixel has the normal text colour; a lone mark
  // draws neither.
  const Case cases[] = {{"~O~K", true, true}, {"Plain", false, true}, {"Ab~", false, true},
                        {"Ab~c", true, true}, {"~", false, false},    {"~W", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    build();
    // The title is set directly in the field, so the button is redrawn by hand below before its
    // pixels are counted.
    ok->title = c.title;
    cancel->select();
    ok->redraw();
    EXPECT_EQ(countPixels(ok, kColours[3]) > 0, c.hotPixels);
    EXPECT_EQ(countPixels(ok, kColours[2]) > 0, c.textPixels);
    // Takes this case's dialog off the desktop before the next build() overwrites the pointers.
    destroyView(dialog);
  }
}

TEST_F(ButtonTest, OwnFontIsUsedAndTheDefaultComesBack) {
  build();
  // The last argument, 0 for the other buttons, asks for a font of its own here.
  auto* small =
      new Button(Rect(200, 20, 80, 32), kButtonColour, "~S~mall", 1003, kColours, false, 8);
  dialog->insert(small);
  small->redraw();
  EXPECT_GT(countPixels(small, kColours[2]), 0);
  // The kit's current font is shared by whatever draws next, so the button has to put the usual
  // one back.
  EXPECT_EQ(host::kit().fontHeight(), gRowHeight);
}

TEST_F(ButtonTest, ADisabledCommandGreysTheButtonAndMovesTheSelectionOn) {
  build();
  // OK must be current before its command is disabled, otherwise there would be no selection to
  // move on.
  ok->select();
  ASSERT_EQ(dialog->client->current, ok);

  app->disableCommand(kOk);
  EXPECT_FALSE(ok->options & kOptSelectable);
  EXPECT_EQ(dialog->client->current, cancel);
  // The test asks for no redraw, so disabling the command has to repaint the button by itself.
  EXPECT_GT(countPixels(ok, kColours[4]), 0);
  EXPECT_EQ(countPixels(ok, kColours[2]), 0);
  EXPECT_EQ(countPixels(ok, kColours[3]), 0);
  EXPECT_TRUE(run("key Alt+O").empty());
  EXPECT_TRUE(run("key o").empty());
  EXPECT_TRUE(run("click left " + centreOf(ok) + "\nwait 2").empty());
  EXPECT_EQ(dialog->client->current, cancel);  // a click does not select it either

  app->enableCommand(kOk);
  EXPECT_TRUE(ok->options & kOptSelectable);
  EXPECT_EQ(countPixels(ok, kColours[4]), 0);
  EXPECT_EQ(run("key Alt+O"), std::vector<Command>{kOk});
}

TEST_F(ButtonTest, DefaultButtonShowsItsOutlineWhileTheCurrentViewDoesNotUseEnter) {
  auto* plain = new Plain;
  build(plain);
  const Point s = ok->toScreen(Point(0, 0));
  // Reads the screen anew at each call, at the left edge of OK ten rows down, where either the
  // outline (1) or the face (11) shows.
  auto outline = [&] { return h.vga().pixel(0, s.x, s.y + 10); };
  EXPECT_EQ(outline(), kColours[5]);
  // Cancel uses Enter itself once it is current, so OK gives up its outline although it is still
  // the default button.
  cancel->select();
  EXPECT_EQ(outline(), kButtonColour);
  plain->select();
  EXPECT_EQ(outline(), kColours[5]);
}

TEST_F(ButtonTest, FocusedButtonShowsItsFocusRectangle) {
  build();
  const Point s = cancel->toScreen(Point(0, 0));
  // Five pixels in from the left edge is on the focus rectangle, colour 10; without the focus the
  // face, 11, shows there.
  EXPECT_EQ(h.vga().pixel(0, s.x + 5, s.y + 10), kColours[1]);
  ok->select();
  EXPECT_EQ(h.vga().pixel(0, s.x + 5, s.y + 10), kButtonColour);
}

}  // namespace

}  // namespace winlib
