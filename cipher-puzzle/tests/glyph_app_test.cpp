#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cipher-puzzle/glyph_app.h"
#include "cipher-puzzle/glyph_window.h"
#include "cipher-puzzle/grid.h"
#include "cipher-puzzle/help_text.h"
#include "cipher-puzzle/tests/fixture.h"
#include "host/kit/kit.h"
#include "window-library/colour_sets.h"
#include "window-library/help_window.h"
#include "window-library/menu.h"
#include "window-library/menu_bar.h"
#include "window-library/text_view.h"

namespace glyphant {

namespace {

using namespace winlib;

// New, as the menu or the start-up posts it.
void postNew(Application& app) {
  Event e;
  e.what = kEventCommand;
  e.code = kCmdNewPuzzle;
  app.postEvent(e);
}

// A pixel near the middle of the line between two dots of the grid's current shape is in
// the line colour (13) or the shade (12): the code's path runs there. The 3 by 3 square
// allows for where the line's steps fall.
bool lineNearMiddle(host::VgaDevice& vga, char from, char to) {
  auto* app = dynamic_cast<GlyphApp*>(gApplication);
  GridWindow* grid = app->puzzleWindow->grid;
  const Point corner = grid->toScreen(Point(0, 0));
  const GridGeometry& g = *gGridGeometries[gGridShape];
  const int a = from - 'A', b = to - 'A';
  const int mx = corner.x + grid->offsetX + (g.dotX[a] + g.dotX[b]) / 2;
  const int my = corner.y + grid->offsetY + (g.dotY[a] + g.dotY[b]) / 2;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int p = vga.pixel(0, mx + dx, my + dy);
      if (p == GridWindow::kLineColour || p == GridWindow::kShadeColour) return true;
    }
  return false;
}

struct MenuEntry {
  const char* text;  // null: a separator
  Command command;
  KeyCode key;
  HelpContext help;
  const char* keyText;
};

struct MenuTitle {
  const char* text;
  KeyCode key;
  HelpContext help;
  std::vector<MenuEntry> entries;
};

TEST_F(GlyphAppTest, TheFourMenusAsTheBarHoldsThem) {
  const MenuEntry separator{nullptr, 0, 0, 0, nullptr};
  const std::vector<MenuTitle> want = {
      {"~F~ile",
       0x2100,
       1019,
       {{"~N~ew", 1003, 0x310E, 1020, "Ctrl-N"},
        {"~L~oad", 1004, 0x260C, 1021, "Ctrl-L"},
        {"~S~ave", 1008, 0x1F13, 1022, "Ctrl-S"},
        {"Save ~A~s", 1009, 0x1E01, 1023, "Ctrl-A"},
        separator,
        {"~P~rint", 1007, 0x1910, 1033, "Ctrl-P"},
        separator,
        {"E~x~it", 1, 0x2D00, 1003, "Alt-X"}}},
      {"~O~ptions",
       0x1800,
       1024,
       {{"~E~nter/Edit Name", 1006, 0, 1031, ""},
        separator,
        {"~S~olve Glyphant", 1005, 0, 1032, ""}}},
      {"~G~rid",
       0x2200,
       1025,
       {{"~T~riangle", 1012, 0, 1026, ""},
        {"~C~ircle", 1013, 0, 1027, ""},
        {"~S~quare", 1014, 0, 1028, ""}}},
      {"~H~elp",
       0x2300,
       1004,
       {{"~A~bout", 1000, 0x4300, 1000, "F9"}, separator, {"~H~elp", 1002, 0x3B00, 1002, "F1"}}},
  };
  ASSERT_NE(gMenuBar, nullptr);
  MenuItem* title = gMenuBar->menu->first;
  for (const MenuTitle& t : want) {
    ASSERT_NE(title, nullptr) << t.text;
    EXPECT_EQ(title->text, t.text);
    EXPECT_TRUE(title->isSubMenu()) << t.text;
    EXPECT_EQ(title->keyCode, t.key) << t.text;
    EXPECT_EQ(title->helpContext, t.help) << t.text;
    ASSERT_NE(title->subMenu(), nullptr) << t.text;
    MenuItem* item = title->subMenu()->first;
    for (const MenuEntry& e : t.entries) {
      const std::string where = std::string(t.text) + " / " + (e.text ? e.text : "-");
      ASSERT_NE(item, nullptr) << where;
      if (e.text == nullptr) {
        EXPECT_FALSE(item->hasText()) << where;
      } else {
        EXPECT_EQ(item->text, e.text) << where;
        EXPECT_EQ(item->command, e.command) << where;
        EXPECT_EQ(item->keyCode, e.key) << where;
        EXPECT_EQ(item->helpContext, e.help) << where;
        ASSERT_NE(item->keyText(), nullptr) << where;
        EXPECT_EQ(*item->keyText(), e.keyText) << where;
      }
      item = item->next;
    }
    EXPECT_EQ(item, nullptr) << t.text;
    title = title->next;
  }
  EXPECT_EQ(title, nullptr);
}

TEST_F(GlyphAppTest, BarStatusLineAndDesktopInTheirPlaces) {
  struct Case {
    const char* name;
    View* view;
    Point origin, size;  // size as the view keeps it: width - 1, height - 1
    int colour;
  } cases[] = {
      {"menu bar", gMenuBar, {0, 0}, {639, 29}, 3},
      {"status line", gStatusLine, {0, 450}, {639, 29}, 3},  // gMaxY - 29 = 479 - 29
      {"desktop", gDesktop, {0, 30}, {639, 419}, 2},         // height gMaxY - 59 = 420
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.view, nullptr) << c.name;
    EXPECT_EQ(c.view->owner, app.get()) << c.name;
    EXPECT_EQ(c.view->origin, c.origin) << c.name;
    EXPECT_EQ(c.view->size, c.size) << c.name;
    EXPECT_EQ(c.view->colour, c.colour) << c.name;
  }
  EXPECT_EQ(gMenuBar->colours, (MenuColours{5, 8, 0, 1, 2, 15, 1}));
  EXPECT_EQ(gStatusLine->colours, (std::array<std::uint16_t, 4>{5, 8, 0, 1}));
}

TEST_F(GlyphAppTest, StatusHintsOfTheProgramsContexts) {
  struct Case {
    HelpContext context;
    const char* hint;
  } cases[] = {
      {1000, "Access program information & credits"},
      {1005, "Continue with program"},  // the first of the file dialog's
      {1014, "Select disk drive"},
      {1018, "Cancel file operations and continue"},  // the last of them
      {1019, "File-related commands (New, Exit)"},
      {1023, "Save the current glyphant with a different name"},
      {1029, "Enter the solution for this glyphant"},
      {1030, "Enter the text for this glyphant"},
      {1033, "Print a contest entry form"},
      {0, "Glyphant  (C) 1995 Dara Quint"},
      {kHelpKeyDrag, "Press Enter to Place, ESC to Cancel"},  // the library's own
      {999, ""},
      {1034, ""},
      {0xFFFF, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(app->helpText(c.context), c.hint) << c.context;
}

TEST_F(GlyphAppTest, WithoutAPuzzleItsCommandsAreGreyed) {
  for (Command c :
       {kCmdSave, kCmdSaveAs, kCmdEnterText, kCmdSolve, kCmdTriangle, kCmdCircle, kCmdSquare})
    EXPECT_FALSE(enabled(c)) << c;
  for (Command c : {kCmdNewPuzzle, kCmdLoadPuzzle, kCmdAbout, kCmdShowHelp, kCmdQuit})
    EXPECT_TRUE(enabled(c)) << c;
}

// A user's first puzzle: New, the text, the grid from the menu, the quit question.
TEST_F(GlyphAppTest, NewPuzzleTextGridAndQuit) {
  postNew(*app);
  EXPECT_FALSE(runSteps("wait 4\ntype Hello World\nkey Enter\nwait 4\n"));
  ASSERT_NE(app->puzzleWindow, nullptr);
  EXPECT_EQ(app->puzzleWindow->title, "NONAME");
  EXPECT_EQ(boxes, (std::vector<Box>{{"Enter Glyphant Text", "Hello World"}}));
  EXPECT_STREQ(gPuzzleText, "Hello World");
  EXPECT_STREQ(gPuzzleCode, "HELLOWORLD");
  EXPECT_TRUE(app->puzzleWindow->state & kStateModified);
  for (Command c : {kCmdSave, kCmdSaveAs, kCmdEnterText, kCmdTriangle, kCmdCircle, kCmdSquare})
    EXPECT_TRUE(enabled(c)) << c;
  EXPECT_FALSE(enabled(kCmdSolve));
  // The code's path on the triangle, shown once the dialog has gone: H to E, L to O, W to O.
  EXPECT_TRUE(lineNearMiddle(h.vga(), 'H', 'E'));
  EXPECT_TRUE(lineNearMiddle(h.vga(), 'W', 'O'));
  EXPECT_FALSE(lineNearMiddle(h.vga(), 'A', 'Z'));  // not on the path

  EXPECT_FALSE(runSteps("key Alt+G\nwait 2\nkey C\nwait 4\n"));
  EXPECT_EQ(gGridShape, kGridCircle);
  EXPECT_TRUE(lineNearMiddle(h.vga(), 'H', 'E'));

  EXPECT_TRUE(runSteps("key Alt+X\nwait 4\nkey N\nwait 4\n"));
  ASSERT_EQ(boxes.size(), 2u);
  // The first line keeps the second of the two spaces after the full stop.
  EXPECT_EQ(boxes[1], (Box{"Confirmation", "This glyphant has not been saved. "}));
  EXPECT_EQ(app->puzzleWindow, nullptr);
  EXPECT_STREQ(gPuzzleText, "");
}

TEST_F(GlyphAppTest, CancelledTextChangesNothingAndSaveStaysGreyed) {
  postNew(*app);
  EXPECT_FALSE(runSteps("wait 4\ntype abc\nkey Esc\nwait 4\n"));
  ASSERT_NE(app->puzzleWindow, nullptr);
  EXPECT_STREQ(gPuzzleText, "");
  EXPECT_FALSE(app->puzzleWindow->state & kStateModified);
  EXPECT_FALSE(enabled(kCmdSave));
  EXPECT_FALSE(enabled(kCmdSaveAs));
  EXPECT_TRUE(enabled(kCmdEnterText));
  // The same dialog from the Options menu; this time the text is taken.
  EXPECT_FALSE(runSteps("key Alt+O\nwait 2\nkey E\nwait 4\ntype THE CODE\nkey Enter\nwait 4\n"));
  EXPECT_STREQ(gPuzzleText, "THE CODE");
  EXPECT_TRUE(enabled(kCmdSave));
  EXPECT_TRUE(enabled(kCmdSaveAs));
  // And again: it starts with the text, and the menus come back after it.
  EXPECT_FALSE(runSteps("key Alt+O\nwait 2\nkey E\nwait 4\nkey End\ntype S\nkey Enter\nwait 4\n"));
  EXPECT_STREQ(gPuzzleText, "THE CODES");
  EXPECT_TRUE(enabled(0));
}

TEST_F(GlyphAppTest, HelpInTheTextDialogShowsHelpThenTheSameDialog) {
  postNew(*app);
  // The help window's OK takes the first Enter.
  EXPECT_FALSE(runSteps(
      "wait 4\ntype ab\nkey Alt+H\nwait 6\nkey Enter\nwait 4\ntype cd\nkey Enter\nwait 4\n"));
  EXPECT_EQ(app->helpWindows, 1);
  const std::vector<Box> shown = {
      {"Enter Glyphant Text", "ab"}, {"Glyphant Help", ""}, {"Enter Glyphant Text", "abcd"}};
  EXPECT_EQ(boxes, shown);
  EXPECT_STREQ(gPuzzleText, "abcd");
  // Grey all the while the dialog ran, also after the help, and back at the end.
  EXPECT_FALSE(seen.menusLive);
  EXPECT_TRUE(enabled(0));
}

TEST_F(GlyphAppTest, SolveWithAWrongAndARightGuess) {
  openLoaded("Hello, World");
  EXPECT_TRUE(enabled(kCmdSolve));
  EXPECT_FALSE(enabled(kCmdEnterText));
  EXPECT_FALSE(enabled(kCmdSave));
  EXPECT_FALSE(
      runSteps("wait 2\nkey Alt+O\nwait 2\nkey S\nwait 4\ntype hello word\nkey Enter\nwait 6\n"
               "key Enter\nwait 4\n"));
  EXPECT_TRUE(enabled(kCmdSolve));
  // Only the letters count, in their order, whatever the case and what lies between.
  EXPECT_FALSE(
      runSteps("key Alt+O\nwait 2\nkey S\nwait 4\ntype h-e-l-l-o w o r l d\nkey Enter\nwait 6\n"
               "key Enter\nwait 4\n"));
  EXPECT_EQ(boxes, (std::vector<Box>{{"Solve this Glyphant", "hello word"},
                                     {"Unsolved", "Sorry, that's not it."},
                                     {"Solve this Glyphant", "h-e-l-l-o w o r l d"},
                                     {"You solved it!", "You solved this glyphant!"}}));
  EXPECT_FALSE(enabled(kCmdSolve));
  EXPECT_FALSE(app->puzzleWindow->state & kStateModified);
  EXPECT_FALSE(seen.menusLive);
}

TEST_F(GlyphAppTest, ChangingTheGrid) {
  struct Case {
    const char* name;
    const char* text;
    int shape;
    bool changed;
    bool modified;
    std::uint8_t shapeAfter;
  } cases[] = {
      {"the shape shown", "ABC", kGridTriangle, false, false, kGridTriangle},
      {"another, with a text", "ABC", kGridSquare, true, true, kGridSquare},
      {"another, no text yet", "", kGridCircle, true, false, kGridCircle},
      {"out of range", "ABC", 3, false, false, kGridTriangle},
      {"negative", "ABC", -1, false, false, kGridTriangle},
  };
  for (const Case& c : cases) {
    resetPuzzle();
    std::strcpy(gPuzzleText, c.text);
    ASSERT_TRUE(app->openPuzzleWindow("")) << c.name;
    GlyphWindow* w = app->puzzleWindow;
    EXPECT_EQ(w->changeGrid(c.shape), c.changed) << c.name;
    EXPECT_EQ((w->state & kStateModified) != 0, c.modified) << c.name;
    EXPECT_EQ(gGridShape, c.shapeAfter) << c.name;
    app->closePuzzleWindow();
    queue.flush();  // the text dialog a new puzzle posts
  }
}

TEST_F(GlyphAppTest, QuitAsksOnlyForAModifiedPuzzle) {
  struct Case {
    const char* name;
    const char* answer;
    bool quits;
  } cases[] = {
      {"No quits without saving", "key N", true},
      {"Cancel keeps it running", "key C", false},
      {"Esc is Cancel", "key Esc", false},
      // There is nowhere to save it yet, so nothing is lost by staying.
      {"Yes without a save stays", "key Y", false},
  };
  for (const Case& c : cases) {
    boxes.clear();
    app->modalResult = 0;
    postNew(*app);
    EXPECT_FALSE(runSteps("wait 4\ntype abc\nkey Enter\nwait 4\n")) << c.name;
    EXPECT_EQ(runSteps("key Alt+X\nwait 4\n" + std::string(c.answer) + "\nwait 4\n"), c.quits)
        << c.name;
    ASSERT_EQ(boxes.size(), 2u) << c.name;
    EXPECT_EQ(boxes[1].title, "Confirmation") << c.name;
    EXPECT_EQ(app->puzzleWindow == nullptr, c.quits) << c.name;
    if (app->puzzleWindow != nullptr) app->closePuzzleWindow();
  }
  // With nothing typed there is nothing to lose.
  boxes.clear();
  app->modalResult = 0;
  postNew(*app);
  EXPECT_TRUE(runSteps("wait 4\nkey Esc\nwait 2\nkey Alt+X\nwait 4\n"));
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(GlyphAppTest, F6MovesThePuzzleWindowByKeys) {
  postNew(*app);
  EXPECT_FALSE(runSteps("wait 4\nkey Esc\nwait 2\n"));
  ASSERT_NE(app->puzzleWindow, nullptr);
  // Centred: (639 - 637) / 2 = 1 across, (419 - 419) / 2 = 0 down.
  EXPECT_EQ(app->puzzleWindow->origin, Point(1, 0));
  EXPECT_FALSE(runSteps("key F6\nwait 2\nkey Left\nkey Enter\nwait 2\n"));
  EXPECT_EQ(app->puzzleWindow->origin, Point(0, 0));
  EXPECT_FALSE(runSteps("key F6\nwait 2\nkey Right Right\nkey Esc\nwait 2\n"));
  EXPECT_EQ(app->puzzleWindow->origin, Point(0, 0));  // Esc puts it back
}

TEST_F(GlyphAppTest, ClosingThePuzzleEmptiesItAndGreysItsCommands) {
  openLoaded("Zebra");
  EXPECT_STREQ(gPuzzleCode, "ZEBRA");
  EXPECT_FALSE(app->openPuzzleWindow("ANOTHER"));  // one at a time
  EXPECT_EQ(app->puzzleWindow->title, "LOADED");
  app->closePuzzleWindow();
  EXPECT_EQ(app->puzzleWindow, nullptr);
  EXPECT_STREQ(gPuzzleText, "");
  EXPECT_STREQ(gPuzzleCode, "");
  EXPECT_FALSE(enabled(kCmdSolve));
  EXPECT_EQ(h.vga().pixel(0, 320, 240), 2);  // the desktop shows again
}

TEST_F(GlyphAppTest, SetTitleKeepsACopyOrNoname) {
  openLoaded("Zebra");
  GlyphWindow* w = app->puzzleWindow;
  std::string name = "PUZZLE1";
  w->setTitle(name);
  name = "changed";
  EXPECT_EQ(w->title, "PUZZLE1");
  w->setTitle("");
  EXPECT_EQ(w->title, "NONAME");
}

TEST_F(GlyphAppTest, ValidityOfThePuzzleWindow) {
  GlyphWindow good("X", 11, gFrameColors);
  EXPECT_TRUE(good.isValid(0));
  EXPECT_TRUE(good.isValid(kQuitResult));
  // A grid that could not keep its colours makes the window unfit for command 0 only.
  good.grid->colours.reset();
  EXPECT_FALSE(good.isValid(0));
  EXPECT_TRUE(good.isValid(kQuitResult));
}

// The program's desktop: 640 by 420, so localRect() is (0, 0, 639, 419); rows of 16 pixels.
TEST_F(GlyphAppTest, TextWindowSizeFollowsTheTextWithinTheDesktop) {
  ASSERT_EQ(gDesktop->localRect(), Rect(0, 0, 639, 419));
  ASSERT_EQ(host::kit().rowsToPixels(1), 16);
  const std::string longLine(100, 'w');
  const char* const shortText[] = {"one", "two", "0123456789", nullptr};
  const char* const tooWide[] = {"x", longLine.c_str(), nullptr};
  const char* const none[] = {nullptr};
  struct Case {
    const char* name;
    const char* const* lines;
    Rect bounds;  // x, y, width, height
  } cases[] = {
      // 159 rows are 2544 + 35 pixels, more than the desktop's 419; (61 + 2) * 8 + 30 = 534.
      {"the help text", kHelpLines, {0, 0, 534, 419}},
      // (3 + 4) * 16 + 35 = 147 high; (10 + 2) * 8 + 30 = 126 wide.
      {"a short text", shortText, {0, 0, 126, 147}},
      // (100 + 2) * 8 + 30 = 846 would reach past the screen: the desktop's 639;
      // (2 + 4) * 16 + 35 = 131 high.
      {"a line wider than the desktop", tooWide, {0, 0, 639, 131}},
      // 4 * 16 + 35 = 99; no longest line keeps the desktop's width.
      {"no lines", none, {0, 0, 639, 99}},
      {"no table", nullptr, {0, 0, 639, 99}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(textWindowBounds(c.lines, gDesktop->localRect()), c.bounds);
  }
}

// F1: the help window over the help text, titled "Glyphant Help", in the program's colours;
// every line fits inside its text area; OK closes it and the menus come back.
TEST_F(GlyphAppTest, HelpShowsTheHelpTextWindow) {
  struct Seen {
    bool shown = false;
    std::string title;
    Point size;
    const char* const* lines = nullptr;
    FrameColours frame{};
    std::uint16_t colour = 0;
    int textWidth = 0;
    bool menusGrey = false;
  } seenWindow;
  onTick = [&] {
    auto* w = dynamic_cast<Helpwindow*>(gModalView);
    if (w == nullptr || seenWindow.shown) return;
    seenWindow.shown = true;
    seenWindow.title = w->title;
    seenWindow.size = w->size;
    seenWindow.lines = w->lines;
    seenWindow.frame = w->frame->colours;
    seenWindow.colour = w->colour;
    seenWindow.menusGrey = !app->isCommandEnabled(0);
    for (View* c = w->client->first; c != nullptr; c = c->next)
      if (dynamic_cast<TextScroller*>(c) != nullptr) seenWindow.textWidth = c->size.x + 1;
  };
  EXPECT_FALSE(runSteps("key F1\nwait 6\nkey Enter\nwait 4\n"));
  ASSERT_TRUE(seenWindow.shown);
  EXPECT_EQ(seenWindow.title, "Glyphant Help");
  // 534 by 419 as built: as high as the desktop, 63 columns and 30 pixels wide.
  EXPECT_EQ(seenWindow.size, Point(533, 418));
  EXPECT_EQ(seenWindow.lines, kHelpLines);
  EXPECT_EQ(seenWindow.frame, gFrameColors);
  EXPECT_EQ(seenWindow.colour, 11);
  EXPECT_TRUE(seenWindow.menusGrey);
  // Each line with the sunken margin of 3 on both sides.
  for (const char* const* line = kHelpLines; *line != nullptr; ++line) {
    SCOPED_TRACE(*line);
    EXPECT_LE(8 * static_cast<int>(std::strlen(*line)) + 2 * 3, seenWindow.textWidth);
  }
  EXPECT_EQ(gModalView, nullptr);
  EXPECT_TRUE(enabled(0));
  EXPECT_EQ(app->helpWindows, 1);
}

}  // namespace

}  // namespace glyphant
